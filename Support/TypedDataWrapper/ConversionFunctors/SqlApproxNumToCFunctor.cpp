#include "Support/TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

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
    const int precision = in_isSingle ? 7 : 15;
    const double magnitude = std::fabs(in_value);
    std::int32_t length = 0;
    if ((0.0 != magnitude) && ((magnitude > 2147483647.0) || (magnitude < (in_isSingle ? 1e-7 : 1e-15))))
    {
        // The general format at P digits, as printf's "%.*g" gives it, without the C locale's cost.
        const std::to_chars_result end =
            std::to_chars(out_text, out_text + sizeof(out_text) - 1, in_value, std::chars_format::general, precision);
        *end.ptr = '\0';
        length = static_cast<std::int32_t>(end.ptr - out_text);
    }
    else
    {
        length = modp_dtoa3(in_value, out_text, static_cast<std::uint16_t>(precision));
    }
    const char* e = static_cast<const char*>(std::memchr(out_text, 'e', static_cast<std::size_t>(length)));
    if (nullptr != e)
    {
        // At least three exponent digits: "1e+20" becomes "1e+020".
        const std::int32_t at = static_cast<std::int32_t>(e - out_text) + 2;
        if (length - at == 2)
        {
            std::memmove(out_text + at + 1, out_text + at, 3);
            out_text[at] = '0';
            ++length;
        }
        // Cutting an exponent text would change its magnitude: it is delivered whole or not at all.
        out_integerWidth = length;
        return length;
    }
    const char* point = static_cast<const char*>(std::memchr(out_text, '.', static_cast<std::size_t>(length)));
    out_integerWidth = (nullptr == point) ? length : static_cast<std::int32_t>(point - out_text);
    return length;
}

} // namespace ApproxNumTypesConversion

void FillSqlToCApproxNumCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::APPROX_TO_NUMBER>(io_table);
    FillSqlToCFamily<SqlToCFamily::APPROX_TO_TEXT>(io_table);
}

}}} // namespace Orvex::Support::Impl
