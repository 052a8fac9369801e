#include "Exceptions/NoDataException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

NoDataException::NoDataException(const orvex_wstring& in_messageKey) : ODBCInternalException(in_messageKey) {}

NoDataException::NoDataException(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) :
    ODBCInternalException(in_messageKey, in_parameters)
{
}

NoDataException::~NoDataException() {}

} // namespace ODBC
} // namespace Orvex
