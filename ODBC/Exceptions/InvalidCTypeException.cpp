#include "Exceptions/InvalidCTypeException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

InvalidCTypeException::InvalidCTypeException(const orvex_wstring& in_messageKey) : InvalidTypeException(in_messageKey) {}

InvalidCTypeException::InvalidCTypeException(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) :
    InvalidTypeException(in_messageKey, in_parameters)
{
}

InvalidCTypeException::~InvalidCTypeException() {}

} // namespace ODBC
} // namespace Orvex
