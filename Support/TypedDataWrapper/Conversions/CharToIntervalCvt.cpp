// Text into intervals, and the cells of the text-to-interval converters.
#include "Support/TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlIntervals.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlValueTypes.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"

namespace Orvex { namespace Support {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// Nine digits reach at most 999,999,999, which fits in 32 bits; ten digits might not. The fraction
// has the same limit.
const std::uint32_t LEADING_DIGITS = 9;
using SqlToSqlImpl::DAY_TIME_UNITS;

bool IsDecimalDigit(char in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

// Gives 0 when in_from is at or past in_end, so callers may start just behind a separator that
// ends the text.
std::uint32_t CountDigits(const char* in_text, std::uint32_t in_from, std::uint32_t in_end)
{
    std::uint32_t at = in_from;
    while ((at < in_end) && IsDecimalDigit(in_text[at]))
    {
        ++at;
    }
    return at - in_from;
}

// Checks neither characters nor overflow: callers pass digits already counted and limited to
// LEADING_DIGITS.
std::uint32_t ConvertDigitStringToNum(const char* in_text, std::uint32_t in_count)
{
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        value = value * 10 + static_cast<std::uint32_t>(in_text[i] - '0');
    }
    return value;
}

AutoPtr<ConversionResult> IntervalOverflow(Overflow in_specifier)
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(in_specifier);
}

// The text after the sign with its trailing blanks dropped; false when nothing is left.
bool TrimInterval(const char*& io_text, std::uint32_t& io_length, bool& out_isNegative)
{
    // LTrimAndGetSign returns true for a value that is not negative, hence the negation.
    out_isNegative = !LTrimAndGetSign(io_text, io_length);
    while ((io_length > 0) && (' ' == io_text[io_length - 1]))
    {
        --io_length;
    }
    return io_length > 0;
}

}

namespace SqlToSqlImpl {

// Parses up to five parts in the order day, hour, minute, second, fraction, starting at the slot
// that the punctuation implies. "5 10:20:30.5" starts at the day and "7.5" at the second.
// out_value must arrive freshly initialised, because fieldCount is only incremented and
// isDigitsOnly is only set to true.
AutoPtr<ConversionResult> CharToDaySecondInterval(const char* in_text, std::uint32_t in_length,
    DaySecondValueStruct& out_value, std::int16_t in_precision)
{
    const char* text = in_text;
    std::uint32_t length = in_length;
    out_value.isNegative = !LTrimAndGetSign(text, length);
    if (0 == length)
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const std::uint32_t firstNonDigit = CountDigits(text, 0, length);
    while ((length > 0) && (' ' == text[length - 1]))
    {
        --length;
    }
    // The slot of the first field, from the first character after its digits.
    std::uint8_t slot = 0;
    if (firstNonDigit >= length)
    {
        out_value.isDigitsOnly = true;
    }
    else if ('.' == text[firstNonDigit])
    {
        slot = 3;
    }
    else if (':' == text[firstNonDigit])
    {
        // One colon is ambiguous, so the character after the second number decides. In "10:20.5"
        // it is a point, which makes 10 minutes and 20.5 seconds; "10:20" and "10:20:30" start
        // with the hour.
        const std::uint32_t after = firstNonDigit + 1 + CountDigits(text, firstNonDigit + 1, length);
        slot = ((after < length) && ('.' == text[after])) ? 2 : 1;
    }
    else if (' ' != text[firstNonDigit])
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // Kept for FoldDayTime, and used below to tell the leading field from the later ones.
    out_value.entry = slot;
    std::uint32_t* const slots[4] = {&out_value.day, &out_value.hour, &out_value.minute, &out_value.second};
    // The character that must follow each slot if the text goes on.
    static const char SEPARATORS[4] = {' ', ':', ':', '.'};
    std::uint32_t at = 0;
    for (;; ++slot)
    {
        if (4 == slot)
        {
            // The fraction is the rest of the text.
            const std::uint32_t digits = CountDigits(text, at, length);
            // Reached only with text left over, so a fraction without digits fails here too.
            if (at + digits != length)
            {
                return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
            }
            if (digits > LEADING_DIGITS)
            {
                return IntervalOverflow(Overflow::INVALID);
            }
            out_value.fraction = ConvertDigitStringToNum(text + at, digits);
            out_value.fractionDigits = static_cast<std::uint8_t>(digits);
            ++out_value.fieldCount;
            break;
        }
        const std::uint32_t digits = CountDigits(text, at, length);
        if (0 == digits)
        {
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        // The first field may be long and overflows beyond nine digits; the later ones are limited
        // to two digits, and a longer one is a malformed text.
        if (slot == out_value.entry)
        {
            if (digits > LEADING_DIGITS)
            {
                return IntervalOverflow(SqlToSqlImpl::OverflowBySign(out_value.isNegative));
            }
        }
        else if (digits > 2)
        {
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        *slots[slot] = ConvertDigitStringToNum(text + at, digits);
        ++out_value.fieldCount;
        at += digits;
        if (at == length)
        {
            break;
        }
        if (SEPARATORS[slot] != text[at])
        {
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        // A separator may end the text: "5:" is accepted as 5 hours with one field counted.
        if (++at == length)
        {
            break;
        }
    }
    // Scales a short fraction to the target's precision. With precision 3, ".5" becomes 500, and
    // ".05" (value 5, two digits) becomes 50. A longer fraction is left as it is, and
    // CharToInterval cuts it.
    if ((out_value.fractionDigits > 0) && (out_value.fractionDigits < in_precision))
    {
        out_value.fraction *= static_cast<std::uint32_t>(Impl::orvex_pow10(in_precision - out_value.fractionDigits));
    }
    return AutoPtr<ConversionResult>();
}

// Accepts "years" or "years-months". A lone number goes into year with isSingleField set, because
// only the target type tells whether it counts years or months.
AutoPtr<ConversionResult> CharToYearMonthInterval(const char* in_text, std::uint32_t in_length,
    YearMonthValueStruct& out_value)
{
    const char* text = in_text;
    std::uint32_t length = in_length;
    if (!TrimInterval(text, length, out_value.isNegative))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const std::uint32_t yearDigits = CountDigits(text, 0, length);
    if (0 == yearDigits)
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (yearDigits > LEADING_DIGITS)
    {
        return IntervalOverflow(SqlToSqlImpl::OverflowBySign(out_value.isNegative));
    }
    out_value.year = ConvertDigitStringToNum(text, yearDigits);
    if (yearDigits == length)
    {
        out_value.isSingleField = true;
        out_value.month = 0;
        return AutoPtr<ConversionResult>();
    }
    if ('-' != text[yearDigits])
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    out_value.isSingleField = false;
    const std::uint32_t monthDigits = CountDigits(text, yearDigits + 1, length);
    // The month needs one or two digits that run to the end of the text, so "5-" is rejected,
    // unlike a trailing separator in the day-time form.
    if ((0 == monthDigits) || (monthDigits > 2) || (yearDigits + 1 + monthDigits != length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    out_value.month = ConvertDigitStringToNum(text + yearDigits + 1, monthDigits);
    if (out_value.month > 11)
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    return AutoPtr<ConversionResult>();
}

}

namespace {

// The day-time slots folded into the fields of in_kind: the total in its last whole unit, split
// into its fields; slots finer than that unit must divide into it and a fraction needs seconds.
// False when a part would be lost.
bool FoldDayTime(const SqlToSqlImpl::DaySecondValueStruct& in_value, TDWType in_target, Impl::IntervalKind in_kind,
    std::uint64_t& out_leading, Impl::IntervalFields& out_fields)
{
    // 64-bit, because 999,999,999 days counted in seconds far exceed 32 bits.
    std::uint64_t slots[4] = {in_value.day, in_value.hour, in_value.minute, in_value.second};
    const bool isHourMinute = (1 == in_value.entry) && (2 == in_value.fieldCount);
    if (in_value.isDigitsOnly && (in_kind.first > 0))
    {
        // A bare number is the leading field of a target led by the hour, minute or second.
        slots[0] = 0;
        // The parser put the lone number into day. For an hour-to-minute target, "90" is thereby
        // moved to the hour slot and means 90 hours.
        slots[in_kind.first] = in_value.day;
    }
    else if (isHourMinute && ((TDW_SQL_INTERVAL_MINUTE_TO_SECOND == in_target) || (TDW_SQL_INTERVAL_SECOND == in_target)))
    {
        // "h:m" is minutes and seconds for these two.
        slots[3] = slots[2];
        // The seconds slot was filled from the minutes just before; the other order would
        // overwrite the minutes first.
        slots[2] = slots[1];
        slots[1] = 0;
    }
    const std::int32_t last = in_kind.last;
    const std::uint64_t lastUnit = DAY_TIME_UNITS[last];
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < 4; ++i)
    {
        if (i <= last)
        {
            // Coarser slots are multiplied up to the last unit. "1 2:30" into hour-to-minute gives
            // 1440 + 120 + 30 = 1590 minutes.
            total += slots[i] * (DAY_TIME_UNITS[i] / lastUnit);
        }
        else
        {
            const std::uint64_t per = lastUnit / DAY_TIME_UNITS[i];
            // Finer slots must make whole units. Into an hour target, "1:60" gives 2 hours, but
            // "1:30" fails because 30 minutes would be lost.
            if (0 != slots[i] % per)
            {
                return false;
            }
            total += slots[i] / per;
        }
    }
    if (!Impl::HasSeconds(in_kind) && (0 != in_value.fraction))
    {
        return false;
    }
    // Peels fields off from the finest upwards; what remains is the leading field, which has no
    // upper limit here. The 1590 minutes above leave 1590 % 60 = 30 as the minute and 26 as the
    // hour.
    for (std::int32_t j = last; j > in_kind.first; --j)
    {
        const std::uint64_t radix = DAY_TIME_UNITS[j - 1] / DAY_TIME_UNITS[j];
        out_fields.field[j] = static_cast<std::uint32_t>(total % radix);
        total /= radix;
    }
    // The full 64-bit total is returned separately, since the 32-bit field below can lose high
    // bits. The precision check relies on this value.
    out_leading = total;
    out_fields.field[in_kind.first] = static_cast<std::uint32_t>(total);
    out_fields.fraction = in_value.fraction;
    return true;
}

// Maps years and months onto the target's fields. For a month target, "3-4" gives 12 * 3 + 4 = 40,
// while a bare "40" is already 40 months. A year target refuses the two-part form even for "3-0".
bool FoldYearMonth(const SqlToSqlImpl::YearMonthValueStruct& in_value, TDWType in_target, std::uint64_t& out_leading,
    Impl::IntervalFields& out_fields)
{
    switch (in_target)
    {
        case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
            out_leading = in_value.year;
            out_fields.field[1] = in_value.month;
            break;
        case TDW_SQL_INTERVAL_MONTH:
            out_leading = in_value.isSingleField ? in_value.year : (12ull * in_value.year + in_value.month);
            break;
        default:
            if (!in_value.isSingleField)
            {
                return false;
            }
            out_leading = in_value.year;
            break;
    }
    out_fields.field[Impl::SqlIntervalKind(in_target).first] = static_cast<std::uint32_t>(out_leading);
    return true;
}

// Parses the text, folds it into the target's fields, cuts the fraction, writes the interval and
// then checks it. A parse error or a failed fold returns before the buffer is touched.
AutoPtr<ConversionResult> CharToInterval(const char* in_text, std::uint32_t in_length, TDWType in_target,
    const SqlTypeMetadata& in_targetMeta, unsigned char* io_interval)
{
    const Impl::IntervalKind kind = Impl::SqlIntervalKind(in_target);
    const bool hasSeconds = Impl::HasSeconds(kind);
    const std::int16_t precision = hasSeconds ? in_targetMeta.GetPrecision() : 0;
    Impl::IntervalFields fields;
    std::uint64_t leading = 0;
    std::uint32_t fractionDigits = 0;
    if (kind.isYearMonth)
    {
        SqlToSqlImpl::YearMonthValueStruct value;
        AutoPtr<ConversionResult> result = SqlToSqlImpl::CharToYearMonthInterval(in_text, in_length, value);
        if (!result.IsNull())
        {
            return result;
        }
        fields.isNegative = value.isNegative;
        if (!FoldYearMonth(value, in_target, leading, fields))
        {
            return IntervalOverflow(Overflow::INVALID);
        }
    }
    else
    {
        SqlToSqlImpl::DaySecondValueStruct value;
        AutoPtr<ConversionResult> result = SqlToSqlImpl::CharToDaySecondInterval(in_text, in_length, value, precision);
        if (!result.IsNull())
        {
            return result;
        }
        fields.isNegative = value.isNegative;
        fractionDigits = value.fractionDigits;
        if (!FoldDayTime(value, in_target, kind, leading, fields))
        {
            return IntervalOverflow(Overflow::INVALID);
        }
    }
    // Digits beyond the target's precision are cut, never rounded.
    const bool isCut = hasSeconds && (0 != fields.fraction) && (fractionDigits > static_cast<std::uint32_t>(precision));
    if (isCut)
    {
        // With precision 3, ".1239" has four digits, so 1239 / 10 leaves 123, and the cut is
        // reported at the end unless an error comes first.
        fields.fraction /= static_cast<std::uint32_t>(Impl::orvex_pow10(static_cast<std::int32_t>(fractionDigits) - precision));
    }
    // Written ahead of the checks, so the buffer holds the fields even when an error is returned
    // below; callers must go by the result.
    Impl::WriteSqlInterval(fields, kind, io_interval);
    const std::int32_t leadingPrecision = in_targetMeta.GetIntervalPrecision();
    // Comes before the validity check, so a leading field that is too large is reported as an
    // overflow with its sign and not as malformed text.
    if (SqlToSqlImpl::ExceedsLeadingPrecision(leading, leadingPrecision))
    {
        return IntervalOverflow(SqlToSqlImpl::OverflowBySign(fields.isNegative));
    }
    if (!SqlToSqlImpl::IsValidInterval(fields, kind, leading))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (isCut)
    {
        return SqlToSqlImpl::Truncated(SqlToSqlImpl::TruncationBySign(fields.isNegative));
    }
    return AutoPtr<ConversionResult>();
}

}

// The target type is a template argument, and the metadata must name the same one, because it
// picks the fields while the metadata supplies the precisions.
template <typename Text, TDWType T>
AutoPtr<ConversionResult> CharToIntervalCvt<Text, T>::Convert(SqlData& in_source, SqlData& in_target)
{
    if constexpr (std::is_same<Text, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(T == in_target.GetMetadata()->GetTDWType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    SqlToSqlImpl::SourceText text;
    if (!text.Read<Text>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    unsigned char* interval = in_target.GetBuffer();
    ORVEX_ASSERT_THROW(interval);
    in_target.SetConvertedLength(sizeof(SqlReprOf<T>));
    return CharToInterval(text.text, text.length, T, *in_target.GetMetadata(), interval);
}

// Instantiates the narrow and the wide converter for one interval type; the list macro below
// applies it to its types.
#define ORVEX_SQLTOSQL_CHAR_TO_INTERVAL(type)                                                      \
    template class CharToIntervalCvt<char*, type>;                                                \
    template class CharToIntervalCvt<wchar_t*, type>;
ORVEX_SQLTOSQL_INTERVAL_TYPES(ORVEX_SQLTOSQL_CHAR_TO_INTERVAL)
#undef ORVEX_SQLTOSQL_CHAR_TO_INTERVAL

namespace {

// The source is reduced to its text representation, but the target stays a type code, since the
// converter needs to know which fields the interval has.
template <TDWType S, TDWType T>
struct TextToIntervalCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Builder = &SqlToSqlBuilder<CharToIntervalCvt<SqlReprOf<S>, T>>;
};

}

namespace Impl {

// Each cell of the family pairs a text type with an interval type; other cells of the table are
// not filled here.
void FillSqlToSqlTextToIntervalCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::TEXT_TO_INTERVAL>, TextToIntervalCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
