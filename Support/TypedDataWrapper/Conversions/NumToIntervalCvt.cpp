// Numbers into intervals, and the cells of the number-to-interval converters.
#include "Support/TypedDataWrapper/Conversions/NumToIntervalCvt.h"

#include <cmath>
#include <type_traits>

#include <sqlext.h>

#include "Support/TypedDataWrapper/Conversions/NumToSecondIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

namespace {

// Used for negative values too: the limits apply to the magnitude, and the sign is stored apart
// from it.
AutoPtr<ConversionResult> TooLarge()
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier::TOO_LARGE);
}

// Cutting a fraction lowers the magnitude whatever the sign, so one specifier serves both
// directions.
AutoPtr<ConversionResult> FractionDropped()
{
    return SqlToSqlImpl::Truncated(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
}

// An exact number's integer part, truncated, as the single field or the seconds: 22015 TOO_LARGE
// beyond 32 bits, 999,999,999 or the leading precision, whatever the sign. A dropped fraction is
// 01S07; into SECOND the first fraction digits are the fraction, 01S07 when the scale exceeds
// the precision.
template <typename Interval>
AutoPtr<ConversionResult> ConvertExactToInterval(SqlData& in_source, SqlData& in_target)
{
    // Set ahead of the null test, so the converted length is the interval's size for a null source
    // as well.
    in_target.SetConvertedLength(sizeof(Interval));
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntervalType());
    Interval* targetValue = reinterpret_cast<Interval*>(in_target.GetBuffer());
    ORVEX_ASSERT_THROW(targetValue);
    const TDWExactNumericType& value = *reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer());
    bool overflow = false;
    // Held in 64 bits so that the negation below cannot overflow: -2147483648 becomes 2147483648,
    // which the limit then rejects.
    const std::int64_t integral = value.GetInt32(overflow);
    const std::uint64_t magnitude = static_cast<std::uint64_t>((integral < 0) ? -integral : integral);
    // All three tests come before the first write to the interval, so an overflow leaves it
    // unchanged. The digit count is compared with the leading precision: 1234 has four digits and
    // fails a precision of 3, while 999 passes.
    if (overflow || (magnitude > SqlToSqlImpl::INTERVAL_LEADING_LIMIT) ||
        (static_cast<std::int64_t>(SqlToSqlImpl::DigitCount(magnitude)) > in_target.GetMetadata()->GetIntervalPrecision()))
    {
        return TooLarge();
    }
    // Taken from the value and not from its integer part, which has lost the sign when it is 0.
    // For -0.5 the field is 0 and the flag is still set.
    targetValue->m_isNegative = !value.IsPositive();
    if constexpr (std::is_same<Interval, TDWSecondInterval>::value)
    {
        targetValue->m_second = static_cast<std::uint32_t>(magnitude);
        const std::int16_t precision = in_target.GetMetadata()->GetPrecision();
        ORVEX_ASSERT_THROW(0 <= precision);
        targetValue->m_fraction = 0;
        // With no digits after the decimal point, the zero stored above is the complete fraction.
        if (value.GetScale() <= 0)
        {
            return AutoPtr<ConversionResult>();
        }
        bool truncated = false;
        bool outOfRange = false;
        targetValue->m_fraction = value.GetFraction(truncated, outOfRange, static_cast<std::uint16_t>(precision));
        ORVEX_ASSERT_THROW(!outOfRange);
        // The scale decides, not the digits: a value held as 1.500 with scale 3 reports a dropped
        // fraction at precision 2, even though the digit lost is a zero.
        return (value.GetScale() > precision) ? FractionDropped() : AutoPtr<ConversionResult>();
    }
    else
    {
        targetValue->m_value = static_cast<std::uint32_t>(magnitude);
        return value.HasFraction() ? FractionDropped() : AutoPtr<ConversionResult>();
    }
}

// The magnitude of a float or double cut toward zero into the seconds or the single field; the
// negative flag set for a value below zero. 22015 TOO_LARGE beyond 999,999,999, the leading
// precision, and for a NaN.
template <typename S, typename Interval>
AutoPtr<ConversionResult> ConvertToInterval(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsApproximateNumericType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntervalType());
    in_target.SetConvertedLength(sizeof(Interval));
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    Interval* targetValue = reinterpret_cast<Interval*>(in_target.GetBuffer());
    ORVEX_ASSERT_THROW(targetValue);
    const S value = SqlToSqlImpl::ReadValue<S>(in_source);
    const bool isNegative = value < 0;
    const S magnitude = isNegative ? -value : value;
    // A NaN needs its own test because every ordered comparison with it is false, so it would slip
    // past the limit. An infinity is caught by the limit.
    if (std::isnan(magnitude) || (magnitude > static_cast<S>(SqlToSqlImpl::INTERVAL_LEADING_LIMIT)))
    {
        return TooLarge();
    }
    // Must follow the limit test, since casting a floating-point value outside the range of the
    // integer type is undefined. The cast cuts toward zero.
    const std::uint32_t whole = static_cast<std::uint32_t>(magnitude);
    if (static_cast<std::int64_t>(SqlToSqlImpl::DigitCount(whole)) > in_target.GetMetadata()->GetIntervalPrecision())
    {
        return TooLarge();
    }
    targetValue->m_isNegative = isNegative;
    // Works on the magnitude, so the fraction lies from 0 up to but not including 1 for negative
    // values too.
    const S fraction = magnitude - std::floor(magnitude);
    if constexpr (std::is_same<Interval, TDWSecondInterval>::value)
    {
        const std::int16_t precision = in_target.GetMetadata()->GetPrecision();
        // A negative precision counts as 0, which makes the scale 1 and the stored fraction 0.
        const S scale = static_cast<S>(static_cast<double>(Impl::orvex_pow10((precision < 0) ? 0 : precision)));
        targetValue->m_second = whole;
        // Digits beyond the precision are cut without a warning, unlike in the single-field
        // branch. 2.25 at precision 1 gives 2 seconds and 0.25 * 10 = 2.5, stored as 2, with a
        // plain success.
        targetValue->m_fraction = static_cast<std::uint32_t>(fraction * scale);
        return AutoPtr<ConversionResult>();
    }
    else
    {
        targetValue->m_value = whole;
        // -7.5 into days stores 7 with the negative flag and reports the dropped half.
        return (0 != fraction) ? FractionDropped() : AutoPtr<ConversionResult>();
    }
}

}

namespace SqlToSqlImpl {

// Gives code outside this file an entry to the exact conversion, whose template is local to it.
// The interval structure is fixed here, so the target must really be of that layout.
AutoPtr<ConversionResult> ConvertExactToSingleFieldInterval(SqlData& in_source, SqlData& in_target)
{
    return ConvertExactToInterval<TDWSingleFieldInterval>(in_source, in_target);
}

AutoPtr<ConversionResult> ConvertExactToSecondInterval(SqlData& in_source, SqlData& in_target)
{
    return ConvertExactToInterval<TDWSecondInterval>(in_source, in_target);
}

}

// SECOND is the one interval here with a fraction field, so it needs the other structure. The type
// T picks the layout at compile time; the buffer is reinterpreted without a check against the
// metadata's exact interval type.
template <typename S, TDWType T>
AutoPtr<ConversionResult> ApproxNumToSingleFieldIntervalCvt<S, T>::Convert(SqlData& in_source, SqlData& in_target)
{
    typedef typename std::conditional<TDW_SQL_INTERVAL_SECOND == T, TDWSecondInterval, TDWSingleFieldInterval>::type
        Interval;
    return ConvertToInterval<S, Interval>(in_source, in_target);
}

// Serves intervals of several fields, among which a single number cannot be divided. After
// checking the types it reports an interval overflow for whatever value arrives and writes nothing
// to the target.
AutoPtr<ConversionResult> NumToIntervalCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsApproximateNumericType() ||
        in_source.GetMetadata()->IsExactNumericType() || in_source.GetMetadata()->GetSqlType() == SQL_BIT);
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntervalType());
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier::INVALID);
}

// Instantiates the float and double converters for one interval type. The template's body is in
// this file, so an interval type without a line below is not available to other files.
#define ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(type)                                                    \
    template class ApproxNumToSingleFieldIntervalCvt<float, type>;                                \
    template class ApproxNumToSingleFieldIntervalCvt<double, type>;
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_DAY)
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_HOUR)
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_MINUTE)
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_MONTH)
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_SECOND)
ORVEX_SQLTOSQL_APPROX_TO_INTERVAL(TDW_SQL_INTERVAL_YEAR)
#undef ORVEX_SQLTOSQL_APPROX_TO_INTERVAL

namespace {

// The multi-field test comes first, so it applies to each kind of source. Approximate sources come
// before the SECOND test because their converter handles SECOND itself, whereas the remaining
// sources have a separate class for it.
template <TDWType S, TDWType T>
struct NumberToIntervalCellBuilder
{
    typedef SqlReprOf<S> Source;

    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsMultiField(T))
        {
            return &SqlToSqlBuilder<NumToIntervalCvt>;
        }
        else if constexpr (IsApprox(S))
        {
            return &SqlToSqlBuilder<ApproxNumToSingleFieldIntervalCvt<Source, T>>;
        }
        else if constexpr (TDW_SQL_INTERVAL_SECOND == T)
        {
            return &SqlToSqlBuilder<NumToSecondIntervalCvt<Source>>;
        }
        else
        {
            return &SqlToSqlBuilder<NumToSingleFieldIntervalCvt<Source, T>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

// Enters the converters of the number-to-interval family, with the choice for a pair made by
// NumberToIntervalCellBuilder.
void FillSqlToSqlNumberToIntervalCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::NUMBER_TO_INTERVAL>, NumberToIntervalCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
