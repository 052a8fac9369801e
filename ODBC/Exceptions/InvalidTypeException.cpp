#include "Exceptions/InvalidTypeException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

InvalidTypeException::InvalidTypeException(const orvex_wstring& in_messageKey) : ODBCInternalException(in_messageKey) {}

InvalidTypeException::InvalidTypeException(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) :
    ODBCInternalException(in_messageKey, in_parameters)
{
}

InvalidTypeException::~InvalidTypeException() {}

} // namespace ODBC
} // namespace Orvex
