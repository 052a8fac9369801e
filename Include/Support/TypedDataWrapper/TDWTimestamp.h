// Date and time of day with a fraction in nanoseconds, in the layout of the ODBC timestamp
// structure.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIMESTAMP_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIMESTAMP_H

#include <cstdint>
#include <string>

namespace Orvex { namespace Support {

class TDWTimestamp
{
public:
    // 1900-01-01 00:00:00 with fraction 0.
    TDWTimestamp() : Year(1900), Month(1), Day(1), Hour(0), Minute(0), Second(0), Fraction(0) {}

    // The date part valid as a date and the time part as a time.
    bool IsValid() const;

    // "YYYY-MM-DD hh:mm:ss", then a point and the first p fraction digits (cut, not rounded),
    // p being the precision clamped to 9, unless p is 0 or the fraction is 0 without
    // in_keepZeroFraction; a terminating zero byte follows. out_buffer holds p + 23 bytes.
    // InvalidOperationException for a timestamp that is not valid.
    void ToCharArray(char* out_buffer, std::uint16_t in_precision, bool in_keepZeroFraction) const;
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;

    std::int16_t Year;
    std::uint16_t Month;
    std::uint16_t Day;
    std::uint16_t Hour;
    std::uint16_t Minute;
    std::uint16_t Second;
    std::uint32_t Fraction;
};

static_assert(sizeof(TDWTimestamp) == 16, "the ODBC timestamp structure");

}} // namespace Orvex::Support

#endif
