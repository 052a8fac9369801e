/*
 * Turns integers and doubles into the text used for message parameters. Integers are plain
 * decimal; doubles go through a formatter and are then patched to a fixed style of exponent and
 * decimal point.
 */
#include "ParameterText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "orvextools/modp.h"

namespace Orvex {
namespace Support {
namespace ParameterText {

namespace {

template <typename T>
orvex_wstring Decimal(T in_value)
{
    // Twenty characters are the most a 64-bit value needs, sign included, so the conversion cannot
    // run out of room. No terminator is written, hence the explicit length.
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
    // The number formatter's text: seventeen significant digits, exponents of three digits.
    if (std::isnan(in_value))
    {
        return orvex_wstring("NaN");
    }
    if (std::isinf(in_value))
    {
        return orvex_wstring(in_value > 0 ? "INFINITY" : "-INFINITY");
    }
    char buffer[32];
    int length = modp_dtoa3(in_value, buffer, 17);
    if (length < 0)
    {
        length = std::snprintf(buffer, sizeof(buffer), "%.17g", in_value);
    }
    // Only a two-digit exponent has its 'e' four from the end. The move also shifts the byte after
    // the text, which the 32-byte buffer has room for.
    if ((length > 4) && ('e' == buffer[length - 4]))
    {
        // e+20 becomes e+020.
        std::memmove(buffer + length - 1, buffer + length - 2, 3);
        buffer[length - 2] = '0';
        ++length;
    }
    else if ((length > 0) && ('.' == buffer[length - 1]))
    {
        // A bare trailing point is dropped: "5." becomes "5".
        return orvex_wstring(buffer, length - 1);
    }
    // Runs after the widening, so it can count on three exponent digits: "1.e+020" has length 7,
    // with 'e' at 2 and '.' at 1, and becomes "1e+020".
    if ((length > 6) && ('e' == buffer[length - 5]) && ('.' == buffer[length - 6]))
    {
        std::memmove(buffer + length - 6, buffer + length - 5, 6);
        --length;
    }
    return orvex_wstring(buffer, length);
}

} // namespace ParameterText
} // namespace Support
} // namespace Orvex
