#include "Exceptions/InvalidSQLTypeException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

InvalidSQLTypeException::InvalidSQLTypeException(const orvex_wstring& in_messageKey) : InvalidTypeException(in_messageKey) {}

InvalidSQLTypeException::InvalidSQLTypeException(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) :
    InvalidTypeException(in_messageKey, in_parameters)
{
}

InvalidSQLTypeException::~InvalidSQLTypeException() {}

} // namespace ODBC
} // namespace Orvex
