#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"
#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl {

namespace {

static_assert(sizeof(TDWSingleFieldInterval) == 8 && sizeof(TDWYearMonthInterval) == 12 &&
        sizeof(TDWDaySecondInterval) == 24,
    "interval images: 32-bit fields, then the negative flag");

// Units of the finest field in one unit of each field.
constexpr std::uint64_t DAY_TIME_UNITS[4] = {86400, 3600, 60, 1};
constexpr std::uint64_t YEAR_MONTH_UNITS[2] = {12, 1};

bool HasSeconds(IntervalKind in_kind) { return !in_kind.isYearMonth && (3 == in_kind.last); }

} // namespace

IntervalFields ReadSqlInterval(const void* in_source, IntervalKind in_kind)
{
    IntervalFields value;
    const unsigned char* bytes = static_cast<const unsigned char*>(in_source);
    std::size_t at = 0;
    for (std::int32_t i = in_kind.first; i <= in_kind.last; ++i)
    {
        std::memcpy(&value.field[i], bytes + at, 4);
        at += 4;
    }
    if (HasSeconds(in_kind))
    {
        std::memcpy(&value.fraction, bytes + at, 4);
        at += 4;
    }
    value.isNegative = 0 != bytes[at];
    return value;
}

void ConvertIntervalToInterval(const IntervalFields& in_value, IntervalKind in_source, IntervalKind in_target,
    std::int32_t in_code, std::int16_t in_sqlSecondsPrecision, std::int16_t in_cSecondsPrecision,
    std::int32_t in_cLeadingPrecision, unsigned char* out_target, IConversionListener& in_listener)
{
    const std::uint64_t* units = in_source.isYearMonth ? YEAR_MONTH_UNITS : DAY_TIME_UNITS;
    std::uint32_t target[4] = {0, 0, 0, 0};
    bool dropped = false;
    bool tooWide = false;
    const std::int32_t ls = in_source.first;
    const std::int32_t es = in_source.last;
    const std::int32_t lt = in_target.first;
    const std::int32_t et = in_target.last;
    if (lt == ls)
    {
        target[lt] = in_value.field[ls];
    }
    else if (lt > ls)
    {
        // Fold the coarser source fields into the finer leading field.
        std::uint64_t sum = 0;
        for (std::int32_t i = ls; (i <= lt) && (i <= es); ++i)
        {
            sum += static_cast<std::uint64_t>(in_value.field[i]) * (units[i] / units[lt]);
        }
        tooWide = sum > 0xFFFFFFFFu;
        target[lt] = static_cast<std::uint32_t>(sum);
    }
    else
    {
        // Split the leading value over the coarser target fields.
        std::uint64_t rest = in_value.field[ls];
        for (std::int32_t g = lt; (g <= ls) && (g <= et); ++g)
        {
            const std::uint64_t per = units[g] / units[ls];
            target[g] = static_cast<std::uint32_t>(rest / per);
            rest %= per;
        }
        if (et < ls)
        {
            dropped = dropped || (0 != rest);
        }
    }
    for (std::int32_t i = ((ls > lt) ? ls : lt) + 1; i <= es; ++i)
    {
        if ((i >= lt) && (i <= et))
        {
            target[i] = in_value.field[i];
        }
        else
        {
            dropped = dropped || (0 != in_value.field[i]);
        }
    }
    std::uint32_t fraction = 0;
    if (HasSeconds(in_source) && HasSeconds(in_target))
    {
        const std::int32_t p = in_sqlSecondsPrecision;
        const std::int32_t q = in_cSecondsPrecision;
        if (p == q)
        {
            fraction = in_value.fraction;
        }
        else if (p < q)
        {
            fraction = static_cast<std::uint32_t>(in_value.fraction * orvex_pow10(q - p));
        }
        else
        {
            const std::uint64_t divisor = orvex_pow10(p - q);
            fraction = static_cast<std::uint32_t>(in_value.fraction / divisor);
            dropped = dropped || (0 != (in_value.fraction % divisor));
        }
    }
    else if (HasSeconds(in_source))
    {
        dropped = dropped || (0 != in_value.fraction);
    }
    if (nullptr != out_target)
    {
        StartInterval(out_target, TDW_C_INTERVAL_DAY, in_value.isNegative);
        std::memcpy(out_target, &in_code, sizeof(in_code));
        for (std::int32_t i = 0; i < (in_target.isYearMonth ? 2 : 4); ++i)
        {
            StoreUInt32(out_target, 8 + 4 * static_cast<std::size_t>(i), target[i]);
        }
        StoreUInt32(out_target, 24, fraction);
    }
    if (dropped)
    {
        PostFractionalTruncation(in_listener, in_value.isNegative
                ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
    if (tooWide || (DecimalDigitCount(target[lt]) > in_cLeadingPrecision))
    {
        PostIntervalOverflow(in_listener, in_value.isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                              : TypeConversionOverflowSpecifier::TOO_LARGE);
    }
}

void FillSqlToCIntervalCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::INTERVAL_TO_INTERVAL>(io_table);
}

}}} // namespace Orvex::Support::Impl
