#include "Support/TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>

#include "orvextools/digits.h"
#include "orvextools/modp.h"

namespace Orvex { namespace Support { namespace Impl {

namespace ApproxNumTypesConversion {

std::int32_t ShortestDigits(double in_value, bool in_isSingle, char (&out_digits)[32], std::int32_t& out_exponent)
{
    char text[48];
    const double magnitude = std::fabs(in_value);
    const std::to_chars_result end = in_isSingle
        ? std::to_chars(text, text + sizeof(text) - 1, static_cast<float>(magnitude), std::chars_format::scientific)
        : std::to_chars(text, text + sizeof(text) - 1, magnitude, std::chars_format::scientific);
    // d[.ddd]e[+-]xx, terminated for the exponent's reader.
    *end.ptr = '\0';
    std::int32_t count = 0;
    const char* at = text;
    for (; (at < end.ptr) && ('e' != *at); ++at)
    {
        if ('.' != *at)
        {
            out_digits[count++] = *at;
        }
    }
    const std::int32_t exponent = (at < end.ptr) ? std::atoi(at + 1) : 0;
    out_exponent = exponent - (count - 1);
    return count;
}

namespace {

// For a text of printf's "%g": at least three exponent digits ("1e+20" becomes "1e+020"), and
// out_integerWidth where the integer part ends, the whole text for the exponent form (cutting it
// would change its magnitude: it is delivered whole or not at all). Returns the length.
std::int32_t ExponentDigitsAndWidth(char (&io_text)[32], std::int32_t in_length, std::int32_t& out_integerWidth)
{
    std::int32_t point = -1;
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        if ('e' == io_text[i])
        {
            std::int32_t length = in_length;
            const std::int32_t at = i + 2;
            if (length - at == 2)
            {
                std::memmove(io_text + at + 1, io_text + at, 3);
                io_text[at] = '0';
                ++length;
            }
            out_integerWidth = length;
            return length;
        }
        if ('.' == io_text[i])
        {
            point = i;
        }
    }
    out_integerWidth = (point < 0) ? in_length : point;
    return in_length;
}

// 10^0 to 10^31 in long double, each correctly rounded (exact up to 10^27).
const long double SMALL_POWERS_OF_TEN[32] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L,
    1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
    1e28L, 1e29L, 1e30L, 1e31L};

// Ten to the power in_exponent (-352 to 351) in long double: a power of 10^32 times one of 10^0 to
// 10^31, each correctly rounded.
long double PowerOfTen(std::int32_t in_exponent)
{
    static const long double s_large[22] = {1e-352L, 1e-320L, 1e-288L, 1e-256L, 1e-224L, 1e-192L, 1e-160L, 1e-128L,
        1e-96L, 1e-64L, 1e-32L, 1e0L, 1e32L, 1e64L, 1e96L, 1e128L, 1e160L, 1e192L, 1e224L, 1e256L, 1e288L, 1e320L};
    const std::uint32_t biased = static_cast<std::uint32_t>(in_exponent + 352);
    return s_large[biased >> 5] * SMALL_POWERS_OF_TEN[biased & 31u];
}

// The x87 extended format: a 64-bit significand with its leading bit, stored first.
constexpr bool EXTENDED_LONG_DOUBLE = (64 == std::numeric_limits<long double>::digits) &&
    (16384 == std::numeric_limits<long double>::max_exponent) && (sizeof(long double) >= 10);

// The value's in_precision significant digits rounded to nearest, as an integer of exactly that
// many digits, and the decimal exponent of the first; false when the long double arithmetic comes
// too close to a tie to tell, or has not the 64-bit significand this needs (the caller then asks
// the library).
bool RoundedDigits(double in_magnitude, std::int32_t in_precision, std::uint64_t& out_digits, std::int32_t& out_exponent)
{
    if (!EXTENDED_LONG_DOUBLE)
    {
        return false;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_magnitude, sizeof(bits));
    const std::int32_t biasedBinary = static_cast<std::int32_t>(bits >> 52);
    if (0 == biasedBinary)
    {
        // Subnormal: rare enough for the library.
        return false;
    }
    // floor(log10(2) * e) for the binary exponent e, from 78913 / 2^18 (exact for |e| < 1650);
    // the decimal exponent is this or one more.
    std::int32_t exponent = ((biasedBinary - 1023) * 78913) >> 18;
    // in_precision is 7 or 15: an exact power.
    const long double high = SMALL_POWERS_OF_TEN[in_precision];
    long double scaled = static_cast<long double>(in_magnitude) * PowerOfTen(in_precision - 1 - exponent);
    if (scaled >= high)
    {
        ++exponent;
        scaled = static_cast<long double>(in_magnitude) * PowerOfTen(in_precision - 1 - exponent);
    }
    // Adding 2^63 leaves no fraction bit in the 64-bit significand, so the sum is rounded to the
    // nearest integer, and the significand's low 63 bits hold it: no rounding-mode switch, no call.
    // Four roundings of 2^-64 each stay well below a thousandth at 10^15: a fraction that near a
    // half may be either side.
    const long double shifted = scaled + 9223372036854775808.0L;
    const long double fraction = scaled - (shifted - 9223372036854775808.0L);
    if (std::fabs(fraction) > 0.499L)
    {
        return false;
    }
    std::uint64_t significand = 0;
    std::memcpy(&significand, &shifted, sizeof(significand));
    std::uint64_t digits = significand & 0x7FFFFFFFFFFFFFFFull;
    if (digits >= DECIMAL_POWERS[in_precision])
    {
        digits /= 10;
        ++exponent;
    }
    out_digits = digits;
    out_exponent = exponent;
    return true;
}

// printf's "%.*g" at in_precision digits in the C locale, for a finite value other than zero, with
// at least three exponent digits; out_integerWidth is where the integer part ends (the whole text
// for the exponent form).
std::int32_t GeneralFormat(double in_value, std::int32_t in_precision, char (&out_text)[32], std::int32_t& out_integerWidth)
{
    std::uint64_t rounded = 0;
    std::int32_t exponent = 0;
    if (!RoundedDigits(std::fabs(in_value), in_precision, rounded, exponent))
    {
        const std::to_chars_result end =
            std::to_chars(out_text, out_text + sizeof(out_text) - 1, in_value, std::chars_format::general, in_precision);
        *end.ptr = '\0';
        return ExponentDigitsAndWidth(out_text, static_cast<std::int32_t>(end.ptr - out_text), out_integerWidth);
    }
    // Trailing zeros are not written (the digits are not 0).
    std::int32_t count = in_precision;
    DropTrailingZeros(rounded, count);
    char* w = out_text;
    if (in_value < 0)
    {
        *w++ = '-';
    }
    if ((exponent < -4) || (exponent >= in_precision))
    {
        // The digits one place on, then the first moved before the point.
        WriteDecimalDigits(rounded, w + 1, count);
        w[0] = w[1];
        if (count > 1)
        {
            w[1] = '.';
            w += count + 1;
        }
        else
        {
            ++w;
        }
        *w++ = 'e';
        *w++ = (exponent < 0) ? '-' : '+';
        const std::uint32_t magnitude = static_cast<std::uint32_t>((exponent < 0) ? -exponent : exponent);
        *w++ = static_cast<char>('0' + magnitude / 100);
        WriteDigitPair(magnitude % 100, w);
        w += 2;
        *w = '\0';
        out_integerWidth = static_cast<std::int32_t>(w - out_text);
        return out_integerWidth;
    }
    char digits[24];
    WriteDecimalDigits(rounded, digits, count);
    if (exponent >= 0)
    {
        // The integer part has exponent + 1 digits, the zeros not written among them.
        const std::int32_t integral = exponent + 1;
        const std::int32_t written = (count < integral) ? count : integral;
        std::memcpy(w, digits, static_cast<std::size_t>(written));
        std::memset(w + written, '0', static_cast<std::size_t>(integral - written));
        w += integral;
        out_integerWidth = static_cast<std::int32_t>(w - out_text);
        if (count > integral)
        {
            *w++ = '.';
            std::memcpy(w, digits + integral, static_cast<std::size_t>(count - integral));
            w += count - integral;
        }
    }
    else
    {
        *w++ = '0';
        out_integerWidth = static_cast<std::int32_t>(w - out_text);
        *w++ = '.';
        std::memset(w, '0', static_cast<std::size_t>(-exponent - 1));
        w += -exponent - 1;
        std::memcpy(w, digits, static_cast<std::size_t>(count));
        w += count;
    }
    *w = '\0';
    return static_cast<std::int32_t>(w - out_text);
}

} // namespace

std::int32_t FormatApproxNumber(double in_value, bool in_isSingle, char (&out_text)[32], std::int32_t& out_integerWidth)
{
    const std::string* special = nullptr;
    if (std::isnan(in_value))
    {
        special = &NAN_STR;
    }
    else if (std::isinf(in_value))
    {
        special = (in_value > 0) ? &POS_INF_STR : &NEG_INF_STR;
    }
    if (nullptr != special)
    {
        std::memcpy(out_text, special->c_str(), special->size() + 1);
        out_integerWidth = static_cast<std::int32_t>(special->size());
        return out_integerWidth;
    }
    const std::int32_t precision = in_isSingle ? 7 : 15;
    const double magnitude = std::fabs(in_value);
    if (0.0 == magnitude)
    {
        // Either sign.
        out_text[0] = '0';
        out_text[1] = '\0';
        out_integerWidth = 1;
        return 1;
    }
    // Below 1e-8 (1e-7 with a sign) the fixed writer's text would not fit its buffer, and it would
    // take the exponent form by the library's far slower path.
    const double fixedFloor = (in_isSingle || (in_value < 0)) ? 1e-7 : 1e-8;
    if ((magnitude > 2147483647.0) || (magnitude < fixedFloor))
    {
        return GeneralFormat(in_value, precision, out_text, out_integerWidth);
    }
    const std::int32_t length = modp_dtoa3(in_value, out_text, static_cast<std::uint16_t>(precision));
    if (magnitude < 1e-7)
    {
        // So many zeros after the point may have taken the exponent form.
        return ExponentDigitsAndWidth(out_text, length, out_integerWidth);
    }
    // The fixed form: the integer part has the digits of the magnitude's, or one more when the
    // rounding carried into a new digit ("9.9999999999999999" is "10").
    std::int32_t width = ((in_value < 0) ? 1 : 0) +
        ((magnitude < 1.0) ? 1 : DecimalDigitCount(static_cast<std::uint64_t>(magnitude)));
    if ((width < length) && ('.' != out_text[width]))
    {
        ++width;
    }
    out_integerWidth = width;
    return length;
}

} // namespace ApproxNumTypesConversion

void FillSqlToCApproxNumCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::APPROX_TO_NUMBER>(io_table);
    FillSqlToCFamily<SqlToCFamily::APPROX_TO_TEXT>(io_table);
}

}}} // namespace Orvex::Support::Impl
