// Day-to-minute interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYMINUTEINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYMINUTEINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWDayMinuteInterval : public TDWWholeInterval<TDWDayMinuteInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 13;

    // Zero, not negative.
    TDWDayMinuteInterval() : m_day(0), m_hour(0), m_minute(0), m_isNegative(false) {}
    // Stores the fields; a value out of range raises the class's invalid-value error; a zero
    // value is not negative.
    TDWDayMinuteInterval(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWDayMinuteInterval(I in_day, std::uint32_t in_hour, std::uint32_t in_minute, bool in_isNegative)
        : TDWDayMinuteInterval(static_cast<std::uint32_t>(in_day), in_hour, in_minute, in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWDayMinuteInterval);
    // Zero, then the precision form.
    TDWDayMinuteInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    // The range check on given fields.
    static bool Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute);
    using TDWIntervalCommon<TDWDayMinuteInterval>::operator-;
    using TDWWholeInterval<TDWDayMinuteInterval>::operator-;

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_day;
    std::uint32_t m_hour;
    std::uint32_t m_minute;
    bool m_isNegative;
};

static_assert(sizeof(TDWDayMinuteInterval) == 16, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
