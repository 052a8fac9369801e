/*
 * Turns an interval into text or into a numeric struct. Both conversions clamp the seconds
 * precision to 0 to 9, render the fields as decimal digits with to_chars, and left-pad the
 * fraction with zeros to that precision. Text is then cut to the room given, while the numeric
 * path hands its digits and an exponent of minus the precision to WriteDecimalToNumericStruct,
 * which scales and range-checks them. A value that cannot be represented is posted and leaves the
 * target unwritten; a cut fraction is written with a warning.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToTextFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericStructWriter.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include <charconv>
#include <string>

namespace Orvex { namespace Support { namespace Impl { namespace IntervalToOtherTypesConversion {

namespace {

// Pads to at least two digits: 7 gives 07, while 123 is written in full.
void AppendTwoDigits(std::string& io_text, std::uint32_t in_value)
{
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), in_value);
    if (end.ptr - digits < 2)
    {
        io_text += '0';
    }
    io_text.append(digits, end.ptr);
}

} // namespace

// io_targetLength receives the full text length in bytes, without the terminator, even when the
// text is cut or does not fit; a rejected fraction returns before it is set.
void ConvertToText(const IntervalFields& in_value, IntervalKind in_kind, std::int32_t in_leadingPrecision,
    std::int16_t in_secondsPrecision, bool in_pad, std::int32_t in_capacity, EncodingType in_encoding,
    unsigned char* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    // The leading field: all its digits, zero-padded to the leading precision when asked.
    std::string text;
    if (in_value.isNegative)
    {
        text += '-';
    }
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), in_value.field[in_kind.first]);
    const std::int32_t count = static_cast<std::int32_t>(end.ptr - digits);
    if (in_pad && (count < in_leadingPrecision))
    {
        text.append(static_cast<std::size_t>(in_leadingPrecision - count), '0');
    }
    text.append(digits, end.ptr);
    // Indexed by field number, so a day-to-second value reads like 5 03:07:09. Entry 0 is not
    // reached, since the loop starts after the first field.
    static const char s_dayTimeSeparators[4] = {'\0', ' ', ':', ':'};
    for (std::int32_t i = in_kind.first + 1; i <= in_kind.last; ++i)
    {
        text += in_kind.isYearMonth ? '-' : s_dayTimeSeparators[i];
        AppendTwoDigits(text, in_value.field[i]);
    }
    const bool hasSeconds = HasSeconds(in_kind);
    std::int32_t point = -1;
    const std::int32_t fp = (in_secondsPrecision < 0) ? 0 : ((in_secondsPrecision > 9) ? 9 : in_secondsPrecision);
    if (hasSeconds && (fp > 0))
    {
        // Also keeps the zero count below from going negative: at fp 3, 1000 has four digits and
        // is rejected, while 50 is written as 050.
        if (in_value.fraction >= orvex_pow10(fp))
        {
            // More fraction digits than the value's precision allows.
            PostIntervalOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        point = static_cast<std::int32_t>(text.size());
        text += '.';
        char fraction[12];
        const std::to_chars_result fractionEnd = std::to_chars(fraction, fraction + sizeof(fraction), in_value.fraction);
        text.append(static_cast<std::size_t>(fp - (fractionEnd.ptr - fraction)), '0');
        text.append(fraction, fractionEnd.ptr);
    }
    const std::int32_t unit = CodeUnitSize(in_encoding);
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    io_targetLength = length * unit;
    const std::int32_t room = in_capacity / unit;
    std::int32_t kept = length;
    // The extra one is the terminator. For 12.345, room 5 keeps 12.3, room 3 keeps 12, and room 2
    // would lose an integer digit and is out of range.
    if (length + 1 > room)
    {
        // Only the point and the fraction digits may be cut; a cut right after the point keeps it.
        if ((point < 0) || (room - 1 < point))
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        kept = room - 1;
        PostFractionalTruncationWarning(in_value.isNegative, in_listener);
    }
    if (nullptr != in_target)
    {
        WriteAsciiAsCodeUnits(text.data(), kept, in_target, in_capacity, in_encoding, true);
    }
}

// Uses the field at in_kind.first and, for kinds with seconds, the fraction. The result is built
// in a local struct, so an overflow leaves in_target untouched.
void ConvertToNumeric(const IntervalFields& in_value, IntervalKind in_kind, std::int16_t in_secondsPrecision,
    std::int16_t in_precision, std::int16_t in_scale, unsigned char* in_target, IConversionListener& in_listener)
{
    const bool hasSeconds = HasSeconds(in_kind);
    const std::int32_t q = hasSeconds ? ((in_secondsPrecision < 0) ? 0 : ((in_secondsPrecision > 9) ? 9 : in_secondsPrecision)) : 0;
    if (hasSeconds && (in_value.fraction >= orvex_pow10(q)))
    {
        PostIntervalOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    // The value as digits: the field, then the fraction as q digits.
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + 12, in_value.field[in_kind.first]);
    std::int32_t count = static_cast<std::int32_t>(end.ptr - digits);
    if (q > 0)
    {
        char fraction[12];
        const std::to_chars_result fractionEnd = std::to_chars(fraction, fraction + sizeof(fraction), in_value.fraction);
        const std::int32_t fractionDigits = static_cast<std::int32_t>(fractionEnd.ptr - fraction);
        // For 12 seconds, fraction 50 and q 3 the buffer becomes 12050, which the exponent -3
        // below turns into 12.050. At most 12 plus 9 characters are used of the 24.
        std::memset(digits + count, '0', static_cast<std::size_t>(q - fractionDigits));
        std::memcpy(digits + count + (q - fractionDigits), fraction, static_cast<std::size_t>(fractionDigits));
        count += q;
    }
    const bool negative = in_value.isNegative;
    SQL_NUMERIC_STRUCT numeric;
    const NumericWriteOutcome outcome =
        WriteDecimalToNumericStruct(digits, count, -q, negative, in_precision, in_scale, numeric);
    if (NumericWriteOutcome::OVERFLOW == outcome)
    {
        PostOutOfRange(in_listener,
            negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    if (nullptr != in_target)
    {
        std::memcpy(in_target, &numeric, sizeof(numeric));
    }
    if (NumericWriteOutcome::TRUNCATED == outcome)
    {
        PostFractionalTruncationWarning(negative, in_listener);
    }
}

} // namespace IntervalToOtherTypesConversion

void FillSqlToCIntervalTextCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::INTERVAL_TO_TEXT_OR_NUMBER>(io_table);
}

}}} // namespace Orvex::Support::Impl
