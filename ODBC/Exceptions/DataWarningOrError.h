// A problem with one data value, posted as an error or as a warning.
#ifndef ORVEX_ODBC_DATAWARNINGORERROR_H
#define ORVEX_ODBC_DATAWARNINGORERROR_H

#include "Support/ErrorException.h"

#include <cstdint>

namespace Orvex {
namespace ODBC {

// The outcome of one value conversion, as the output path reports it; only 1 has a name.
enum TypeConversionResult : std::int32_t
{
    TDW_CONV_SUCCESS = 1
};

class DataWarningOrError : public Support::ErrorException
{
public:
    DataWarningOrError(
        bool in_isError,
        Support::DiagState in_stateKey,
        const Support::orvex_wstring& in_messageKey,
        int in_rowNumber,
        int in_columnNumber);

    // State and error flag from the conversion outcome (SetDiagStateForConversionResult).
    DataWarningOrError(
        TypeConversionResult in_result,
        const Support::orvex_wstring& in_messageKey,
        int in_rowNumber,
        int in_columnNumber);

    ~DataWarningOrError() override;

    bool IsError() const { return m_isError; }

    void SetDiagStateForConversionResult(TypeConversionResult in_result);

private:
    bool m_isError;
};

} // namespace ODBC
} // namespace Orvex

#endif
