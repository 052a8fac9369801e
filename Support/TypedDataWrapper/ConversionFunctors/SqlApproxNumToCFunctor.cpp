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
#include "orvextools/rounded_digits.h"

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
