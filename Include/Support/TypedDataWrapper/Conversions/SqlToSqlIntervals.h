// What the SQL-to-SQL interval converters share: the units of the day-time fields, the validity of
// interval fields, and the two routines of the interval-to-interval casts.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLINTERVALS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLINTERVALS_H

#include <cstdint>

#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support { namespace SqlToSqlImpl {

// Seconds in a day, an hour, a minute and a second.
const std::uint64_t DAY_TIME_UNITS[4] = {86400, 3600, 60, 1};
const std::uint32_t INTERVAL_LEADING_LIMIT = 999999999u;

// The leading field (in_leading, exactly) at most 999,999,999 and each lower field within its unit.
bool IsValidInterval(const Impl::IntervalFields& in_fields, Impl::IntervalKind in_kind, std::uint64_t in_leading);

// Whether a leading field of in_value does not fit the leading precision (or 32 bits).
inline bool ExceedsLeadingPrecision(std::uint64_t in_value, std::int32_t in_leadingPrecision)
{
    return (in_value > 0xFFFFFFFFull) || (static_cast<std::int64_t>(DigitCount(in_value)) > in_leadingPrecision);
}

// The value of the source interval re-expressed in the target's fields: leading field checked
// against the target's leading precision (22015 by the sign, before any other result). The first
// drops no fraction digits: a non-zero part the target has no field for is 22015 INVALID. The
// second is for pairs with seconds on both sides: the fraction rescaled between the two
// precisions, digits cut 01S07.
AutoPtr<ConversionResult> ConvertInterval(SqlData& in_source, SqlData& io_target);
AutoPtr<ConversionResult> ConvertIntervalWithSeconds(SqlData& in_source, SqlData& io_target);

}}} // namespace Orvex::Support::SqlToSqlImpl

#endif
