// One status record of a DiagManager.
#ifndef ORVEX_ODBC_DIAGRECORD_H
#define ORVEX_ODBC_DIAGRECORD_H

#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace ODBC {

class DiagRecord
{
public:
    DiagRecord() :
        m_ownMessageText(),
        m_messageText(&m_ownMessageText),
        m_rowNumber(-1),
        m_columnNumber(-1),
        m_stateKey(Support::DIAG_GENERAL_ERROR),
        m_sqlState(),
        m_rank(0),
        m_nativeErrorCode(0)
    {
    }

    DiagRecord(const DiagRecord&) = delete;
    DiagRecord& operator=(const DiagRecord&) = delete;

    const Support::orvex_wstring& GetMessageText() const { return *m_messageText; }
    bool ReferencesOwnText() const { return m_messageText == &m_ownMessageText; }

    Support::orvex_wstring m_ownMessageText;
    const Support::orvex_wstring* m_messageText;
    std::int32_t m_rowNumber;
    std::int32_t m_columnNumber;
    Support::DiagState m_stateKey;
    Support::SQLState m_sqlState;
    std::int32_t m_rank;
    std::int32_t m_nativeErrorCode;
};

} // namespace ODBC
} // namespace Orvex

#endif
