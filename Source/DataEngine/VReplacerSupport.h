// What the two escape replacers share: their errors, name comparison, the call text of an
// argument vector, the literal keywords and the walk over a table of scalar-function rules.
#ifndef ORVEX_VANTU_DATAENGINE_VREPLACERSUPPORT_H
#define ORVEX_VANTU_DATAENGINE_VREPLACERSUPPORT_H

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "Support/ODBCEscaper.h"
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

// "DATE ", "TIME " or "TIMESTAMP " for the literal escape of that kind.
const char* LiteralKeyword(Support::ODBCEscaper::ESC_TYPE in_type);

// "VInvalidEscapeInterval" with the function name and the interval keyword (elements 0 and 1).
[[noreturn]] void RaiseInterval(const std::vector<Support::orvex_wstring>& in_arguments);

// One scalar function of an {fn} escape: its name, the element counts it takes (the name
// included) and the text it becomes.
struct FunctionRule
{
    const Support::orvex_wstring* m_name;
    std::size_t m_minCount;
    std::size_t m_maxCount;
    Support::orvex_wstring (*m_output)(std::vector<Support::orvex_wstring>& a);
};

// The text of an {fn} escape whose element 0 is the name: "VUnsupportedOdbcEscape" without
// elements, "VUnsupportedScalarFn" for a refused name, else the first rule of the name, its count
// checked. False, out_text untouched, when no rule names the function.
bool ApplyFunctionRules(std::vector<Support::orvex_wstring>& io_arguments,
    std::initializer_list<const Support::orvex_wstring*> in_refused, const FunctionRule* in_rules,
    std::size_t in_ruleCount, Support::orvex_wstring& out_text);

}}}

#endif
