#include "DataEngine/VReplacerSupport.h"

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

}}}
