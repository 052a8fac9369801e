// Day-to-hour interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYHOURINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYHOURINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWDayHourInterval
{
public:
    // Zero, not negative.
    TDWDayHourInterval() : m_day(0), m_hour(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_day;
    std::uint32_t m_hour;
    bool m_isNegative;
};

static_assert(sizeof(TDWDayHourInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
