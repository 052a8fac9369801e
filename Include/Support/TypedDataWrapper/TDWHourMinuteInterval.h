// Hour-to-minute interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWHOURMINUTEINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWHOURMINUTEINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWHourMinuteInterval : public TDWWholeInterval<TDWHourMinuteInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 9;

    // Zero, not negative.
    TDWHourMinuteInterval() : m_hour(0), m_minute(0), m_isNegative(false) {}
    // Stores the fields; a value out of range raises the class's invalid-value error; a zero
    // value is not negative.
    TDWHourMinuteInterval(std::uint32_t in_hour, std::uint32_t in_minute, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWHourMinuteInterval(I in_hour, std::uint32_t in_minute, bool in_isNegative)
        : TDWHourMinuteInterval(static_cast<std::uint32_t>(in_hour), in_minute, in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWHourMinuteInterval);
    // Zero, then the precision form.
    TDWHourMinuteInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    // The range check on given fields.
    static bool Validate(std::uint32_t in_hour, std::uint32_t in_minute);
    using TDWIntervalCommon<TDWHourMinuteInterval>::operator-;
    using TDWWholeInterval<TDWHourMinuteInterval>::operator-;

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_hour;
    std::uint32_t m_minute;
    bool m_isNegative;
};

static_assert(sizeof(TDWHourMinuteInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
