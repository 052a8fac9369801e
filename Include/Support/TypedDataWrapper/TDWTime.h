// Time of day with a fraction in nanoseconds.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H

#include <cstdint>
#include <string>

namespace Orvex { namespace Support {

class TDWTime
{
public:
    // 00:00:00 with fraction 0.
    TDWTime() : Hour(0), Minute(0), Second(0), Fraction(0) {}

    // Hour below 24, minute below 60, second below 62 (leap seconds), fraction below 10^9.
    static bool Validate(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
        std::uint32_t in_fraction);
    bool IsValid() const { return Validate(Hour, Minute, Second, Fraction); }

    // "hh:mm:ss", then a point and the first in_precision of the nine fraction digits (cut, not
    // rounded) unless the precision is 0 or the fraction is 0 without in_keepZeroFraction.
    // InvalidOperationException for a time that is not valid; InvalidArgumentException for a
    // precision above 9.
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;

    std::uint16_t Hour;
    std::uint16_t Minute;
    std::uint16_t Second;
    std::uint32_t Fraction;
};

static_assert(sizeof(TDWTime) == 12, "three 16-bit fields, padding, the fraction");

}} // namespace Orvex::Support

#endif
