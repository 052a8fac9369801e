#include "ParameterText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Orvex {
namespace Support {
namespace ParameterText {

namespace {

template <typename T>
orvex_wstring Decimal(T in_value)
{
    char buffer[24];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), in_value);
    return orvex_wstring(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

orvex_wstring FromInt64(std::int64_t in_value)
{
    return Decimal(in_value);
}

orvex_wstring FromUInt64(std::uint64_t in_value)
{
    return Decimal(in_value);
}

orvex_wstring FromDouble(double in_value)
{
    // Seventeen significant digits, so that the text reads back as the same value; the special
    // values use the texts of the number formatter.
    if (std::isnan(in_value))
    {
        return orvex_wstring("NaN");
    }
    if (std::isinf(in_value))
    {
        return orvex_wstring(in_value > 0 ? "INFINITY" : "-INFINITY");
    }
    char buffer[32];
    int length = std::snprintf(buffer, sizeof(buffer), "%.17g", in_value);
    return orvex_wstring(buffer, length);
}

} // namespace ParameterText
} // namespace Support
} // namespace Orvex
