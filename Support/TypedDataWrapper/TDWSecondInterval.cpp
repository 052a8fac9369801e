/*
 * Instantiates the shared interval templates for the seconds type and passes its second and
 * fraction to the common helpers as a two-element array.
 */
#include "Support/TypedDataWrapper/TDWSecondInterval.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWSecondInterval>;
template class TDWSecondsInterval<TDWSecondInterval>;

TDWSecondInterval::TDWSecondInterval(std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative) : TDWSecondInterval()
{
    // The leading field comes first, then the fraction; Validate builds its array in the same
    // order.
    const std::uint32_t fields[] = { in_second, in_fraction };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWSecondInterval)

TDWSecondInterval::TDWSecondInterval(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
    : TDWSecondInterval()
{
    Set(in_value, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
}

// Checks the bare arguments without needing an interval object, leaving the limits to
// ValidateFields.
bool TDWSecondInterval::Validate(std::uint32_t in_second, std::uint32_t in_fraction)
{
    const std::uint32_t fields[] = { in_second, in_fraction };
    return TDWIntervalDetail::ValidateFields<TDWSecondInterval>(fields);
}

}} // namespace Orvex::Support
