// Intervals into intervals, and the cells of their converters.
#include "Support/TypedDataWrapper/Conversions/STSIntervalToIntervalCvt.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// The leading value comes as a separate 64-bit argument and is held just to the common limit,
// while each later field must stay below the radix of its place. The text conversion, and the
// exact one for kinds with seconds, call this before using the fields.
bool IsValidInterval(const Impl::IntervalFields& in_fields, Impl::IntervalKind in_kind, std::uint64_t in_leading)
{
    if (in_leading > INTERVAL_LEADING_LIMIT)
    {
        return false;
    }
    for (std::int32_t j = in_kind.first + 1; j <= in_kind.last; ++j)
    {
        // The radix is the ratio of neighbouring units: with units of 3600 and 60 it is 60, so 59
        // passes and 60 fails. For months it is 12, so 11 is the highest.
        const std::uint64_t radix = in_kind.isYearMonth ? 12 : (DAY_TIME_UNITS[j - 1] / DAY_TIME_UNITS[j]);
        if (in_fields.field[j] >= radix)
        {
            return false;
        }
    }
    return true;
}

namespace {

// The frame of both routines; in_withSeconds for the pairs with seconds on both sides.
AutoPtr<ConversionResult> ConvertIntervalPair(SqlData& in_source, SqlData& io_target, bool in_withSeconds)
{
    const unsigned char* in_sourceData = in_source.GetBuffer();
    unsigned char* io_targetData = io_target.GetBuffer();
    ORVEX_ASSERT_THROW(io_targetData);
    ORVEX_ASSERT_THROW(in_sourceData);
    const Impl::IntervalKind sourceKind = Impl::SqlIntervalKind(in_source.GetMetadata()->GetTDWType());
    const Impl::IntervalKind targetKind = Impl::SqlIntervalKind(io_target.GetMetadata()->GetTDWType());
    const Impl::IntervalFields value = Impl::ReadSqlInterval(in_sourceData, sourceKind);
    Impl::IntervalFields converted;
    converted.isNegative = value.isNegative;
    // The carry step fills converted.field for the target's kind. It returns the leading value
    // apart, for the precision check below, with a mark for a dropped part.
    const Impl::IntervalCarry carry = Impl::CarryIntervalFields(value, sourceKind, targetKind, converted.field);
    AutoPtr<ConversionResult> result;
    std::int16_t targetPrecision = 0;
    if (in_withSeconds)
    {
        const std::int16_t sourcePrecision = in_source.GetMetadata()->GetPrecision();
        targetPrecision = io_target.GetMetadata()->GetPrecision();
        // Held in 64 bits to give the scaling room before the cast at the end of this block.
        std::uint64_t fraction = value.fraction;
        if (sourcePrecision > targetPrecision)
        {
            // From precision 6 to 3 the cut is 1000: fraction 123456 becomes 123, and the
            // remainder 456 makes the result a truncation. A fraction of 123000 also becomes 123
            // but reports nothing.
            const std::uint64_t cut = Impl::orvex_pow10(sourcePrecision - targetPrecision);
            if (0 != fraction % cut)
            {
                result = Truncated(TruncationBySign(value.isNegative));
            }
            fraction /= cut;
        }
        else
        {
            // From precision 3 to 6, 123 becomes 123000; equal precisions multiply by 1.
            fraction *= Impl::orvex_pow10(targetPrecision - sourcePrecision);
        }
        converted.fraction = static_cast<std::uint32_t>(fraction);
    }
    else if (carry.dropped)
    {
        // Without seconds on both sides, a dropped part counts as a field overflow and not as a
        // truncation; the target is still written below.
        result = ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier::INVALID);
    }
    // The target is written before the leading check, so the fields and the length are in place
    // even when an overflow is returned.
    io_target.SetConvertedLength(static_cast<std::uint32_t>(Impl::WriteSqlInterval(converted, targetKind, io_targetData)));
    // An overflow of the leading field takes precedence over a result stored above.
    if (ExceedsLeadingPrecision(carry.leading, io_target.GetMetadata()->GetIntervalPrecision()))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(OverflowBySign(value.isNegative));
    }
    // At precision 3 on both sides a fraction of 1234 passes the scaling unchanged and is caught
    // here, since it reaches 1000. A truncation already found is kept.
    if (in_withSeconds && result.IsNull() && (converted.fraction >= Impl::orvex_pow10(targetPrecision)))
    {
        // A source fraction of more digits than its precision: more than the target holds.
        return Truncated(TruncationBySign(value.isNegative));
    }
    return result;
}

}

// For pairs that lack seconds on at least one side; neither precision of seconds is read.
AutoPtr<ConversionResult> ConvertInterval(SqlData& in_source, SqlData& io_target)
{
    return ConvertIntervalPair(in_source, io_target, false);
}

// Both types must have seconds, since the precision of each is read to rescale the fraction.
AutoPtr<ConversionResult> ConvertIntervalWithSeconds(SqlData& in_source, SqlData& io_target)
{
    return ConvertIntervalPair(in_source, io_target, true);
}

}

namespace {

// The family of each source type.
template <TDWType S, TDWType T>
struct IntervalToIntervalOf;
// The primary template above has no body, so a source type missing from this list stops the build
// instead of getting another type's converter.
#define ORVEX_SQLTOSQL_INTERVAL_FAMILY(Source, Name)                                                \
    template <TDWType T>                                                                          \
    struct IntervalToIntervalOf<Source, T>                                                        \
    {                                                                                             \
        typedef Name<T> Type;                                                                     \
    };
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY, STSIntervalDayToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_HOUR, STSIntervalDayHourToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_MINUTE, STSIntervalDayMinuteToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_DAY_TO_SECOND, STSIntervalDaySecondToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_HOUR, STSIntervalHourToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, STSIntervalHourMinuteToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_HOUR_TO_SECOND, STSIntervalHourSecondToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_MINUTE, STSIntervalMinuteToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, STSIntervalMinuteSecondToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_SECOND, STSIntervalSecondToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_MONTH, STSIntervalMonthToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_YEAR, STSIntervalYearToIntervalCvt)
ORVEX_SQLTOSQL_INTERVAL_FAMILY(TDW_SQL_INTERVAL_YEAR_TO_MONTH, STSIntervalYearMonthToIntervalCvt)
#undef ORVEX_SQLTOSQL_INTERVAL_FAMILY

template <TDWType S, TDWType T>
struct IntervalToIntervalCellBuilder
{
    // The family is instantiated with the target's type code itself, so each pair of types gets
    // its own converter class.
    static constexpr SqlToSqlBuilderFunc Builder = &SqlToSqlBuilder<typename IntervalToIntervalOf<S, T>::Type>;
};

}

namespace Impl {

void FillSqlToSqlIntervalToIntervalCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::INTERVAL_TO_INTERVAL>, IntervalToIntervalCellBuilder>(
        io_table);
}

}

}} // namespace Orvex::Support
