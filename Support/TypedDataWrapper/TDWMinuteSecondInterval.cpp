/*
 * Instantiates the shared interval templates for the minute-to-second type and adapts its separate
 * field arguments to the array form that the common helpers take.
 */
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWMinuteSecondInterval>;
template class TDWSecondsInterval<TDWMinuteSecondInterval>;

TDWMinuteSecondInterval::TDWMinuteSecondInterval(std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative) : TDWMinuteSecondInterval()
{
    // Same order as in Validate: minute, second, fraction. The helpers see only positions, so both
    // arrays must change together.
    const std::uint32_t fields[] = { in_minute, in_second, in_fraction };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWMinuteSecondInterval)

TDWMinuteSecondInterval::TDWMinuteSecondInterval(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
    : TDWMinuteSecondInterval()
{
    // The delegated default constructor has finished by now, so Set works on a fully constructed
    // object.
    Set(in_value, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
}

bool TDWMinuteSecondInterval::Validate(std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction)
{
    const std::uint32_t fields[] = { in_minute, in_second, in_fraction };
    return TDWIntervalDetail::ValidateFields<TDWMinuteSecondInterval>(fields);
}

}} // namespace Orvex::Support
