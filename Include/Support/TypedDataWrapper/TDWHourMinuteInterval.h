// Hour-to-minute interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWHOURMINUTEINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWHOURMINUTEINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWHourMinuteInterval
{
public:
    // Zero, not negative.
    TDWHourMinuteInterval() : m_hour(0), m_minute(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_hour;
    std::uint32_t m_minute;
    bool m_isNegative;
};

static_assert(sizeof(TDWHourMinuteInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
