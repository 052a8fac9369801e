/*
 * Joins parameters into one UTF-8 string of quoted, comma-separated items; the values a and b'c
 * give 'a', 'b''c', and an empty list gives empty text.
 */
#include "Support/MessageParamsToString.h"

#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {

std::string MessageParamsToString(const std::vector<orvex_wstring>& in_parameters)
{
    orvex_wstring text;
    const orvex_wstring quote("'");
    const orvex_wstring doubledQuote("''");
    for (std::size_t i = 0; i < in_parameters.size(); ++i)
    {
        if (i)
        {
            text += orvex_wstring(", ");
        }
        // Replace edits in place, so it works on a copy.
        orvex_wstring parameter(in_parameters[i]);
        parameter.Replace(quote, doubledQuote);
        text += quote;
        text += parameter;
        text += quote;
    }
    return text.GetAsUTF8();
}

} // namespace Support
} // namespace Orvex
