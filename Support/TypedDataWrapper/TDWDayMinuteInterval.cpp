/*
 * Compiles the shared interval templates for TDWDayMinuteInterval and connects its day, hour and
 * minute fields to them. Each constructor shown starts from the default one, so InitFromFields and
 * Set work on an object that is already set up.
 */
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWDayMinuteInterval>;
template class TDWIntervalWholeText<TDWDayMinuteInterval>;
template class TDWWholeInterval<TDWDayMinuteInterval>;

TDWDayMinuteInterval::TDWDayMinuteInterval(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, bool in_isNegative) : TDWDayMinuteInterval()
{
    // The helpers know a field only by its position, so this array and the one in Validate keep
    // the same day, hour, minute order.
    const std::uint32_t fields[] = { in_day, in_hour, in_minute };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWDayMinuteInterval)

TDWDayMinuteInterval::TDWDayMinuteInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
    : TDWDayMinuteInterval()
{
    Set(in_value, in_leadingFieldPrecision, in_throwOnError);
}

bool TDWDayMinuteInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute)
{
    const std::uint32_t fields[] = { in_day, in_hour, in_minute };
    return TDWIntervalDetail::ValidateFields<TDWDayMinuteInterval>(fields);
}

}} // namespace Orvex::Support
