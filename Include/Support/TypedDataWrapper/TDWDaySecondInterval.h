// Day-to-second interval; the fraction counts 10^-p seconds, p the precision of its type.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYSECONDINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYSECONDINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWDaySecondInterval
{
public:
    // Zero, not negative.
    TDWDaySecondInterval()
        : m_day(0), m_hour(0), m_minute(0), m_second(0), m_fraction(0), m_isNegative(false)
    {
    }

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_day;
    std::uint32_t m_hour;
    std::uint32_t m_minute;
    std::uint32_t m_second;
    std::uint32_t m_fraction;
    bool m_isNegative;
};

static_assert(sizeof(TDWDaySecondInterval) == 24, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
