// Time of day with a fraction in nanoseconds.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWTime
{
public:
    // 00:00:00 with fraction 0.
    TDWTime() : Hour(0), Minute(0), Second(0), Fraction(0) {}

    std::uint16_t Hour;
    std::uint16_t Minute;
    std::uint16_t Second;
    std::uint32_t Fraction;
};

static_assert(sizeof(TDWTime) == 12, "three 16-bit fields, padding, the fraction");

}} // namespace Orvex::Support

#endif
