// Day-to-minute interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYMINUTEINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYMINUTEINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWDayMinuteInterval
{
public:
    // Zero, not negative.
    TDWDayMinuteInterval() : m_day(0), m_hour(0), m_minute(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_day;
    std::uint32_t m_hour;
    std::uint32_t m_minute;
    bool m_isNegative;
};

static_assert(sizeof(TDWDayMinuteInterval) == 16, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
