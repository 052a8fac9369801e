// What the two escape replacers share: their errors, name comparison and the call text of an
// argument vector.
#ifndef ORVEX_VANTU_DATAENGINE_VREPLACERSUPPORT_H
#define ORVEX_VANTU_DATAENGINE_VREPLACERSUPPORT_H

#include <vector>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Vantu { namespace ReplacerSupport {

// The message component of the warehouse driver.
const int VANTU_COMPONENT = 100;

// Raises an ErrorException (HY000, component 100, row and column -1).
[[noreturn]] void Raise(const char* in_messageKey);
[[noreturn]] void Raise(const char* in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters);

// Equal ignoring letter case, nothing trimmed.
bool IsName(const Support::orvex_wstring& in_text, const Support::orvex_wstring& in_name);

// Element 0 + "(" + the elements from 1 on joined with "," + ")".
Support::orvex_wstring CallText(const std::vector<Support::orvex_wstring>& in_arguments);

// The elements joined with in_separator (a null string for none).
Support::orvex_wstring JoinAll(const std::vector<Support::orvex_wstring>& in_arguments, const char* in_separator);

// "VInvalidEscapeParams" with the call text unless the vector has in_min to in_max elements.
void RequireCount(const std::vector<Support::orvex_wstring>& in_arguments, std::size_t in_min, std::size_t in_max);

// x becomes "CAST(" + x + " AS " + in_type + ")".
void WrapCast(Support::orvex_wstring& io_expression, const char* in_type);

}}}

#endif
