/*
 * Compiles the shared interval templates for TDWDaySecondInterval and connects its five fields,
 * day down to fraction, to them. It builds on TDWSecondsInterval, and its text constructor hands
 * Set two precisions, one for the leading field and one for the fraction. Construction delegates
 * to the default constructor before any field is filled in.
 */
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWDaySecondInterval>;
template class TDWSecondsInterval<TDWDaySecondInterval>;

TDWDaySecondInterval::TDWDaySecondInterval(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative) : TDWDaySecondInterval()
{
    // The fraction goes last, after the whole seconds; Validate lists the fields in the same order
    // because the helpers tell them apart by position.
    const std::uint32_t fields[] = { in_day, in_hour, in_minute, in_second, in_fraction };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWDaySecondInterval)

TDWDaySecondInterval::TDWDaySecondInterval(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
    : TDWDaySecondInterval()
{
    Set(in_value, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
}

bool TDWDaySecondInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction)
{
    const std::uint32_t fields[] = { in_day, in_hour, in_minute, in_second, in_fraction };
    return TDWIntervalDetail::ValidateFields<TDWDaySecondInterval>(fields);
}

}} // namespace Orvex::Support
