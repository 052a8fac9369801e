#include "StringErrors.h"

#include <stdexcept>

#include "Support/OrvexAbort.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support { namespace Impl {

void ThrowSupportGeneralError(const char* in_key, const std::vector<orvex_wstring>& in_params)
{
    std::string text(in_key);
    for (const orvex_wstring& param : in_params)
    {
        text += ' ';
        text += param.GetAsUTF8();
    }
    ORVEX_TRACE(1, "Throwing: %s", text.c_str());
    throw std::runtime_error(text);
}

void ThrowNumberCastError(const char* in_function, long in_line, const std::string& in_value,
    const char* in_sourceType, const char* in_destinationType, const char* in_file, const char* in_check)
{
    ORVEX_TRACE(1, "The cast failed: source value: (%s), source type: (%s), destination type: (%s). Failed Check: (%s).",
        in_value.c_str(), in_sourceType, in_destinationType, in_check);
    ThrowSupportGeneralError("NumberCastError",
        { orvex_wstring(in_value), orvex_wstring(in_sourceType), orvex_wstring(in_destinationType),
          orvex_wstring(in_check), orvex_wstring(in_function), orvex_wstring(std::to_string(in_line)),
          orvex_wstring(in_file) });
}

}}}
