// A failure inside the ODBC layer: HY000, ODBC component, no row or column.
#ifndef ORVEX_ODBC_ODBCINTERNALEXCEPTION_H
#define ORVEX_ODBC_ODBCINTERNALEXCEPTION_H

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace ODBC {

class ODBCInternalException : public Support::ErrorException
{
public:
    explicit ODBCInternalException(const Support::orvex_wstring& in_messageKey);
    ODBCInternalException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters);
    explicit ODBCInternalException(Support::LocalizableDiagnostic in_diagnostic);

    ~ODBCInternalException() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
