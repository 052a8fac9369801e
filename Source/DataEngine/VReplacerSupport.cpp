#include "Source/DataEngine/VReplacerSupport.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

namespace Orvex { namespace Vantu { namespace ReplacerSupport {

using Support::orvex_wstring;

void Raise(const char* in_messageKey)
{
    ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, VANTU_COMPONENT, in_messageKey));
}

void Raise(const char* in_messageKey, const std::vector<orvex_wstring>& in_parameters)
{
    ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, VANTU_COMPONENT, in_messageKey, in_parameters));
}

bool IsName(const orvex_wstring& in_text, const orvex_wstring& in_name)
{
    return in_text.IsEqual(in_name, false);
}

orvex_wstring CallText(const std::vector<orvex_wstring>& in_arguments)
{
    if (in_arguments.empty())
    {
        return orvex_wstring("()");
    }
    const orvex_wstring list = orvex_wstring::Join(in_arguments.begin() + 1, in_arguments.end(), orvex_wstring(","));
    return in_arguments[0] + orvex_wstring("(") + list + orvex_wstring(")");
}

orvex_wstring JoinAll(const std::vector<orvex_wstring>& in_arguments, const char* in_separator)
{
    return orvex_wstring::Join(in_arguments.begin(), in_arguments.end(), orvex_wstring(in_separator));
}

void RequireCount(const std::vector<orvex_wstring>& in_arguments, std::size_t in_min, std::size_t in_max)
{
    if (in_arguments.size() < in_min || in_arguments.size() > in_max)
    {
        Raise("VInvalidEscapeParams", std::vector<orvex_wstring>(1, CallText(in_arguments)));
    }
}

void WrapCast(orvex_wstring& io_expression, const char* in_type)
{
    orvex_wstring wrapped = "CAST(" + io_expression + " AS " + orvex_wstring(in_type) + ")";
    io_expression.Swap(wrapped);
}

const char* LiteralKeyword(Support::ODBCEscaper::ESC_TYPE in_type)
{
    switch (in_type)
    {
        case Support::ODBCEscaper::DATE: return "DATE ";
        case Support::ODBCEscaper::TIME: return "TIME ";
        case Support::ODBCEscaper::TIMESTAMP: return "TIMESTAMP ";
        default: return "";
    }
}

void RaiseInterval(const std::vector<orvex_wstring>& in_arguments)
{
    std::vector<orvex_wstring> parameters;
    parameters.push_back(in_arguments[0]);
    parameters.push_back(in_arguments[1]);
    Raise("VInvalidEscapeInterval", parameters);
}

bool ApplyFunctionRules(std::vector<orvex_wstring>& io_arguments,
    std::initializer_list<const orvex_wstring*> in_refused, const FunctionRule* in_rules, std::size_t in_ruleCount,
    orvex_wstring& out_text)
{
    if (io_arguments.empty())
    {
        Raise("VUnsupportedOdbcEscape");
    }
    const orvex_wstring& name = io_arguments[0];
    for (const orvex_wstring* refused : in_refused)
    {
        if (IsName(name, *refused))
        {
            Raise("VUnsupportedScalarFn", std::vector<orvex_wstring>(1, name));
        }
    }
    for (const FunctionRule* rule = in_rules; rule != in_rules + in_ruleCount; ++rule)
    {
        if (IsName(name, *rule->m_name))
        {
            RequireCount(io_arguments, rule->m_minCount, rule->m_maxCount);
            out_text = rule->m_output(io_arguments);
            return true;
        }
    }
    return false;
}

}}}
