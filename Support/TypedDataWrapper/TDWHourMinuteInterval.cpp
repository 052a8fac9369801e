/*
 * Defines the constructors and field check of the hour-to-minute interval and instantiates the
 * shared templates that do its parsing, printing and arithmetic.
 */
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

// The template bodies are visible only where TDWIntervalImpl.h is included, so these
// instantiations supply the code that other units link against.
template class TDWIntervalCommon<TDWHourMinuteInterval>;
template class TDWIntervalWholeText<TDWHourMinuteInterval>;
template class TDWWholeInterval<TDWHourMinuteInterval>;

TDWHourMinuteInterval::TDWHourMinuteInterval(std::uint32_t in_hour, std::uint32_t in_minute, bool in_isNegative) : TDWHourMinuteInterval()
{
    // The order must match the MEMBERS table, leading field first.
    const std::uint32_t fields[] = { in_hour, in_minute };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWHourMinuteInterval)

TDWHourMinuteInterval::TDWHourMinuteInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
    : TDWHourMinuteInterval()
{
    Set(in_value, in_leadingFieldPrecision, in_throwOnError);
}

bool TDWHourMinuteInterval::Validate(std::uint32_t in_hour, std::uint32_t in_minute)
{
    const std::uint32_t fields[] = { in_hour, in_minute };
    return TDWIntervalDetail::ValidateFields<TDWHourMinuteInterval>(fields);
}

}} // namespace Orvex::Support
