/*
 * Defines the constructors and field check of the hour-to-second interval and instantiates the
 * shared templates for it. Being a class with a fraction, it takes its text and arithmetic from
 * TDWSecondsInterval.
 */
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

// These instantiations emit the member functions for other units, which do not see the template
// bodies.
template class TDWIntervalCommon<TDWHourSecondInterval>;
template class TDWSecondsInterval<TDWHourSecondInterval>;

TDWHourSecondInterval::TDWHourSecondInterval(std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative) : TDWHourSecondInterval()
{
    // The fraction comes last, where the shared code looks for it.
    const std::uint32_t fields[] = { in_hour, in_minute, in_second, in_fraction };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWHourSecondInterval)

TDWHourSecondInterval::TDWHourSecondInterval(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
    : TDWHourSecondInterval()
{
    Set(in_value, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
}

bool TDWHourSecondInterval::Validate(std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction)
{
    const std::uint32_t fields[] = { in_hour, in_minute, in_second, in_fraction };
    return TDWIntervalDetail::ValidateFields<TDWHourSecondInterval>(fields);
}

}} // namespace Orvex::Support
