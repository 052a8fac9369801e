#pragma once

#include "Support/DiagState.h"
#include "Support/SupportErrorType.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {

// A support error code resolved to its diagnostic state and message key. A code outside the
// catalogue raises the assertion exception (std::runtime_error).
class SupportError
{
public:
    explicit SupportError(SupportErrorType in_errType);
    SupportError(SupportErrorType in_errType, int in_rowNumber, int in_colNumber);

    DiagState GetDiagState() const { return m_diagState; }
    const orvex_wstring& GetMsgKey() const { return m_msgKey; }
    int GetRowNumber() const { return m_rowNumber; }
    int GetColNumber() const { return m_colNumber; }

private:
    void Init(SupportErrorType in_errType);

    DiagState m_diagState;
    int m_rowNumber;
    int m_colNumber;
    orvex_wstring m_msgKey;
};

// The keys of OV_ERR_INVALID_ARG and OV_ERR_INVALID_OPR, for raisers that name a key directly.
extern const orvex_wstring OV_EK_INVALID_ARG;
extern const orvex_wstring OV_EK_INVALID_OPR;

} // namespace Support
} // namespace Orvex
