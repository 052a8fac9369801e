// The fields of the C and SQL interval kinds, an interval value as plain fields, the SQL interval
// images (the fields as 32-bit words, the fraction for kinds with seconds, then the negative flag)
// and the carrying of fields from one kind into another of the same chain.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_INTERVALKIND_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_INTERVALKIND_H

#include <cstdint>

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support { namespace Impl {

// The fields of an interval kind: the first and last of day, hour, minute, second (0 to 3), or of
// year, month (0 to 1).
struct IntervalKind
{
    bool isYearMonth;
    std::int32_t first;
    std::int32_t last;
};

constexpr IntervalKind SqlIntervalKind(TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_INTERVAL_YEAR: return {true, 0, 0};
        case TDW_SQL_INTERVAL_MONTH: return {true, 1, 1};
        case TDW_SQL_INTERVAL_YEAR_TO_MONTH: return {true, 0, 1};
        case TDW_SQL_INTERVAL_DAY: return {false, 0, 0};
        case TDW_SQL_INTERVAL_DAY_TO_HOUR: return {false, 0, 1};
        case TDW_SQL_INTERVAL_DAY_TO_MINUTE: return {false, 0, 2};
        case TDW_SQL_INTERVAL_DAY_TO_SECOND: return {false, 0, 3};
        case TDW_SQL_INTERVAL_HOUR: return {false, 1, 1};
        case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return {false, 1, 2};
        case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return {false, 1, 3};
        case TDW_SQL_INTERVAL_MINUTE: return {false, 2, 2};
        case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return {false, 2, 3};
        default: return {false, 3, 3};
    }
}

// The thirteen C interval types stand in the order of the SQL ones.
static_assert((TDW_C_INTERVAL_SECOND - TDW_C_INTERVAL_DAY == TDW_SQL_INTERVAL_SECOND - TDW_SQL_INTERVAL_DAY) &&
        (TDW_C_INTERVAL_MONTH - TDW_C_INTERVAL_DAY == TDW_SQL_INTERVAL_MONTH - TDW_SQL_INTERVAL_DAY) &&
        (TDW_C_INTERVAL_YEAR_TO_MONTH - TDW_C_INTERVAL_DAY == 12) &&
        (TDW_SQL_INTERVAL_YEAR_TO_MONTH - TDW_SQL_INTERVAL_DAY == 12),
    "C and SQL interval types in the same order");

constexpr IntervalKind CIntervalKind(TDWType in_c)
{
    return ((TDW_C_INTERVAL_DAY <= in_c) && (in_c <= TDW_C_INTERVAL_YEAR_TO_MONTH))
        ? SqlIntervalKind(static_cast<TDWType>(TDW_SQL_INTERVAL_DAY + (in_c - TDW_C_INTERVAL_DAY)))
        : IntervalKind{false, 3, 3};
}

constexpr bool HasSeconds(IntervalKind in_kind) { return !in_kind.isYearMonth && (3 == in_kind.last); }

// An interval value as plain fields by index (day, hour, minute, second, or year, month), the
// fraction and the sign.
struct IntervalFields
{
    std::uint32_t field[4] = {0, 0, 0, 0};
    std::uint32_t fraction = 0;
    bool isNegative = false;
};

// A SQL interval value read from its image.
IntervalFields ReadSqlInterval(const void* in_source, IntervalKind in_kind);

// The image of the fields of in_kind at out_target; returns its size.
std::int32_t WriteSqlInterval(const IntervalFields& in_value, IntervalKind in_kind, void* out_target);

// What carrying the fields of one kind into another leaves.
struct IntervalCarry
{
    // The target's leading field before it is cut to 32 bits (a sum of finer fields may be wider).
    std::uint64_t leading;
    // A non-zero part that no target field holds: a coarser or finer field, the rest of a split, or
    // the fraction when the target has no seconds.
    bool dropped;
};

// Carries the fields of in_value (of kind in_source) into out_fields (of kind in_target, on the same
// chain, starting at 0): copied where both kinds have them, folded into a finer target leading
// field, or the source leading field split over coarser target fields. The fraction is not carried.
IntervalCarry CarryIntervalFields(const IntervalFields& in_value, IntervalKind in_source, IntervalKind in_target,
    std::uint32_t (&out_fields)[4]);

}}} // namespace Orvex::Support::Impl

#endif
