// Intervals into text, integers and exact numbers, and the cells of their converters.
#include "Support/TypedDataWrapper/Conversions/STSIntervalCvt.h"

#include <limits>

#include "Support/NumberCast.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlIntervals.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"

namespace Orvex { namespace Support {

namespace {

// The fields of the source interval, by the kind of its type.
Impl::IntervalFields ReadInterval(SqlData& in_source, Impl::IntervalKind& out_kind)
{
    // The kind goes back to the caller because it tells which entries of the field array count,
    // from first to last. A null source buffer throws here, before a field is read.
    out_kind = Impl::SqlIntervalKind(in_source.GetMetadata()->GetTDWType());
    const unsigned char* source = in_source.GetBuffer();
    ORVEX_ASSERT_THROW(source);
    return Impl::ReadSqlInterval(source, out_kind);
}

// The literal body into a scratch buffer: the leading field, then each field as its separator
// and two digits, then "." and exactly in_precision fraction digits. A fraction of more digits
// raises "NumToStrConvFailed".
AutoArrayPtr<char> ConvertToChar(const Impl::IntervalFields& in_value, Impl::IntervalKind in_kind,
    std::int32_t in_leadingPrecision, std::int16_t in_precision, bool in_pad, char*& out_strPtr, char*& out_end)
{
    // The cast throws for a leading precision that is negative or above 65535, before the value is
    // used to size the buffer.
    const std::uint16_t leading = orvex_number_cast_throw<std::uint16_t>(in_leadingPrecision, "ConvertToChar",
        __FILE__, __LINE__);
    const std::uint32_t fields = static_cast<std::uint32_t>(in_kind.last - in_kind.first);
    const bool hasSeconds = Impl::HasSeconds(in_kind);
    const std::uint32_t fraction = hasSeconds ? static_cast<std::uint32_t>(in_precision) + 1 : 0;
    // Room for a sign, the leading digits, three characters for each further field, the fraction
    // with its point, and a closing zero. For first 0, last 3, leading precision 2 and precision 3
    // that is 2 + 2 + 9 + 4 = 17 bytes, which holds the 16 characters of "-12 03:04:05.678" and
    // the zero.
    AutoArrayPtr<char> buffer(leading + 2u + 3u * fields + fraction);
    char* bufferPtr = buffer.Get();
    out_strPtr = GetLeadingIntervalField(in_value.field[in_kind.first], in_value.isNegative, in_leadingPrecision,
        bufferPtr, static_cast<std::uint16_t>(leading + 2), in_pad);
    ORVEX_ASSERT_THROW(out_strPtr >= bufferPtr);
    // The rest is written from this fixed place, whatever the number of leading digits. The text
    // runs from out_strPtr, which may lie past the start of the buffer, to out_end; no closing
    // zero marks its end for the caller.
    char* out = bufferPtr + leading + 1;
    for (std::int32_t j = in_kind.first + 1; j <= in_kind.last; ++j)
    {
        *out++ = in_kind.isYearMonth ? '-' : (((1 == j) && (0 == in_kind.first)) ? ' ' : ':');
        // Two digits are kept, so 7 gives "07"; IntervalToText has already refused fields at or
        // above their radix.
        const std::uint32_t field = in_value.field[j];
        *out++ = static_cast<char>('0' + (field / 10) % 10);
        *out++ = static_cast<char>('0' + field % 10);
    }
    if (hasSeconds && (in_precision > 0))
    {
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(in_precision));
        // The size passed counts a closing zero, which has its place in the buffer's last byte;
        // out then moves by the digits alone.
        NumberConverter::ConvertUInt32ToString(in_value.fraction, static_cast<std::uint32_t>(in_precision) + 1, out);
        out += in_precision;
    }
    out_end = out;
    return buffer;
}

}

namespace SqlToSqlImpl {

// The checks come first, so a bad interval leaves the target alone; then ConvertToChar builds the
// text in a scratch buffer and the wide or narrow writer copies it. A null result pointer means
// success, here and in the other conversions.
AutoPtr<ConversionResult> IntervalToText(SqlData& in_source, SqlData& io_target, bool in_isWide, bool in_pad)
{
    Impl::IntervalKind kind;
    const Impl::IntervalFields value = ReadInterval(in_source, kind);
    if (!IsValidInterval(value, kind, value.field[kind.first]))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier::INVALID);
    }
    const SqlTypeMetadata& metadata = *in_source.GetMetadata();
    const std::int32_t leadingPrecision = metadata.GetIntervalPrecision();
    // Leading 1234 at precision 3 has four digits and is refused here; the scratch buffer has room
    // for just leadingPrecision digits and a sign before the next field.
    if (static_cast<std::int64_t>(DigitCount(value.field[kind.first])) > leadingPrecision)
    {
        return ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT();
    }
    char* text = nullptr;
    char* end = nullptr;
    // text and end point into this buffer, so it has to live until the writer has copied the
    // characters.
    const AutoArrayPtr<char> buffer =
        ConvertToChar(value, kind, leadingPrecision, metadata.GetPrecision(), in_pad, text, end);
    const std::uint32_t length = static_cast<std::uint32_t>(end - text);
    const bool written =
        in_isWide ? ToUnicodeString(text, length, io_target) : WriteNarrowText(text, length, io_target);
    // Both writers set the converted length before they test the room, so the length needed is
    // recorded even on this failure.
    if (!written)
    {
        return OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    return AutoPtr<ConversionResult>();
}

// Takes the leading field as the number and a fraction of seconds as lost digits; fields after the
// leading one are not looked at. The converted length is set before the range checks, so it stands
// even when the value is refused.
template <typename T>
AutoPtr<ConversionResult> IntervalToInteger(SqlData& in_source, SqlData& io_target)
{
    io_target.SetConvertedLength(sizeof(T));
    Impl::IntervalKind kind;
    const Impl::IntervalFields value = ReadInterval(in_source, kind);
    const std::uint64_t magnitude = value.field[kind.first];
    const bool isNegative = value.isNegative;
    if (isNegative)
    {
        // A negative flag on zero still counts as negative.
        const std::uint64_t lowest = std::is_signed<T>::value
            ? static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1 : 0;
        // For signed char the limit is 127 + 1 = 128, so -128 passes and -129 is too small. An
        // unsigned target refuses every negative value.
        if (!std::is_signed<T>::value || (magnitude > lowest))
        {
            return OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        }
    }
    else if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
    {
        return OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    // The sign is applied in long long, wide enough for -128 or -2147483648 before the cast
    // narrows it to T.
    const long long signedValue = isNegative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    WriteValue<T>(io_target, static_cast<T>(signedValue));
    // The value is stored before the loss is reported: 5.25 seconds writes 5 and returns a
    // truncation, and -5.25 writes -5.
    if (Impl::HasSeconds(kind) && (0 != value.fraction))
    {
        return Truncated(TruncationBySign(isNegative));
    }
    return AutoPtr<ConversionResult>();
}

// The template's body is in this source file, so other files can link to just the types listed
// here; a new integer target needs its own line.
template AutoPtr<ConversionResult> IntervalToInteger<signed char>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<unsigned char>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<short>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<unsigned short>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<int>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<unsigned int>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<long long>(SqlData&, SqlData&);
template AutoPtr<ConversionResult> IntervalToInteger<unsigned long long>(SqlData&, SqlData&);

// Stores whole units directly, but turns seconds and their fraction into one scaled integer and
// then brings that to the target's scale. The range checks come before the target's buffer is
// fetched.
AutoPtr<ConversionResult> IntervalToExact(SqlData& in_source, SqlData& io_target)
{
    io_target.SetConvertedLength(sizeof(TDWExactNumericType));
    Impl::IntervalKind kind;
    const Impl::IntervalFields value = ReadInterval(in_source, kind);
    const bool hasSeconds = Impl::HasSeconds(kind);
    const std::uint32_t whole = value.field[kind.first];
    if (hasSeconds && !IsValidInterval(value, kind, whole))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier::INVALID);
    }
    const SqlTypeMetadata& target = *io_target.GetMetadata();
    const std::int32_t scale = target.GetScale();
    // The integer digits the target has room for; zero fits even where it has none.
    const std::int32_t room = target.GetPrecision() - scale;
    // At precision 5 and scale 2 there is room for 3 digits: 999 passes and 1000 is out of range.
    if ((0 != whole) && (static_cast<std::int64_t>(DigitCount(whole)) > room))
    {
        return OutOfRange(OverflowBySign(value.isNegative));
    }
    TDWExactNumericType* targetValue = reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer());
    ORVEX_ASSERT_THROW(targetValue);
    // Without seconds there is no fraction to scale. A negative flag on zero is stored with sign
    // 1, so no negative zero arises.
    if (!hasSeconds)
    {
        *targetValue = TDWExactNumericType(whole, 0, static_cast<std::int16_t>((value.isNegative && (0 != whole)) ? -1 : 1));
        return AutoPtr<ConversionResult>();
    }
    // Seconds and fraction at the source's precision, then at the target's scale.
    const std::int16_t precision = in_source.GetMetadata()->GetPrecision();
    // 12 seconds with fraction 345 at precision 3 become 12 * 1000 + 345 = 12345, which with scale
    // 3 stands for 12.345. The product is taken in 64 bits because it can pass the 32-bit range.
    const std::uint64_t magnitude =
        static_cast<std::uint64_t>(whole) * Impl::orvex_pow10(precision) + value.fraction;
    TDWExactNumericType exact(static_cast<unsigned long long>(magnitude), precision,
        static_cast<std::int16_t>((value.isNegative && (0 != magnitude)) ? -1 : 1));
    bool outOfRange = false;
    // Rescaling works on the local number, so the target's buffer is not written if the result is
    // out of range.
    exact.SetScale(static_cast<std::int16_t>(scale), outOfRange);
    if (outOfRange)
    {
        return OutOfRange(OverflowBySign(value.isNegative));
    }
    *targetValue = exact;
    // Truncation is judged from the two scales alone: precision 3 into scale 1 reports it whatever
    // the digits were.
    return (precision > scale) ? Truncated(TruncationBySign(value.isNegative)) : AutoPtr<ConversionResult>();
}

}

namespace {

// The family of each source type; the five single-field types share one.
template <TDWType S, typename T>
struct IntervalToTextOf
{
    // Source types without a specialization below fall back to this one, so a new type with
    // several fields needs its own entry in the list.
    typedef STSIntervalSingleFieldCvt<T> Type;
};
// Each use fixes the source type and leaves the target representation T open.
#define ORVEX_SQLTOSQL_INTERVAL_FAMILY(Source, Name)                                                \
    template <typename T>                                                                         \
    struct IntervalToTextOf<Source, T>                                                            \
    {                                                                                             \
        typedef Name<T> Type;                                                                     \
    };
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_SECOND, STSIntervalSecondCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_YEAR_TO_MONTH, STSIntervalYearMonthCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_HOUR, STSIntervalDayHourCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_MINUTE, STSIntervalDayMinuteCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_SECOND, STSIntervalDaySecondCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, STSIntervalHourMinuteCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_HOUR_TO_SECOND, STSIntervalHourSecondCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, STSIntervalMinuteSecondCvt)
#undef ORVEX_SQLTOSQL_INTERVAL_FAMILY

template <TDWType S, TDWType T>
struct IntervalToTextCellBuilder
{
    // The target type is first mapped to its representation, so targets with the same one share a
    // converter class.
    static constexpr SqlToSqlBuilderFunc Builder = &SqlToSqlBuilder<typename IntervalToTextOf<S, SqlReprOf<T>>::Type>;
};

}

namespace Impl {

void FillSqlToSqlIntervalToTextCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::INTERVAL_TO_TEXT_OR_NUMBER>, IntervalToTextCellBuilder>(
        io_table);
}

}

}} // namespace Orvex::Support
