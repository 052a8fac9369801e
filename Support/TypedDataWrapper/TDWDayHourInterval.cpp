/*
 * Compiles the shared interval templates for TDWDayHourInterval and binds its day and hour fields
 * to them. The constructors delegate to the default one first, then InitFromFields or Set fills in
 * the value.
 */
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWDayHourInterval>;
template class TDWIntervalWholeText<TDWDayHourInterval>;
template class TDWWholeInterval<TDWDayHourInterval>;

TDWDayHourInterval::TDWDayHourInterval(std::uint32_t in_day, std::uint32_t in_hour, bool in_isNegative) : TDWDayHourInterval()
{
    // Day comes before hour here and in Validate, since the shared helpers take the fields by
    // position; change both arrays together.
    const std::uint32_t fields[] = { in_day, in_hour };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWDayHourInterval)

TDWDayHourInterval::TDWDayHourInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
    : TDWDayHourInterval()
{
    Set(in_value, in_leadingFieldPrecision, in_throwOnError);
}

bool TDWDayHourInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour)
{
    const std::uint32_t fields[] = { in_day, in_hour };
    return TDWIntervalDetail::ValidateFields<TDWDayHourInterval>(fields);
}

}} // namespace Orvex::Support
