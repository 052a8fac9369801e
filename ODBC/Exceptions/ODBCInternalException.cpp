#include "Exceptions/ODBCInternalException.h"

#include "Support/ComponentId.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

ODBCInternalException::ODBCInternalException(const orvex_wstring& in_messageKey) :
    ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, in_messageKey, -1, -1)
{
}

ODBCInternalException::ODBCInternalException(
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters) :
    ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, in_messageKey, in_parameters, -1, -1)
{
}

ODBCInternalException::ODBCInternalException(LocalizableDiagnostic in_diagnostic) :
    ErrorException(DIAG_GENERAL_ERROR, std::move(in_diagnostic), -1, -1)
{
}

ODBCInternalException::~ODBCInternalException() {}

} // namespace ODBC
} // namespace Orvex
