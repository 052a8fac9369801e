// Time of day with a fraction in nanoseconds.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIME_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TDWHourSecondInterval;

class TDWTime
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 10;
    static const std::int32_t SECONDS_PER_DAY = 86400;

    // 00:00:00 with fraction 0.
    TDWTime() : Hour(0), Minute(0), Second(0), Fraction(0) {}
    // OV_ERR_INVALID_DATETIME_VALUE for an invalid time.
    TDWTime(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction);
    // Text "hh:mm:ss[.f{1,9}]"; with the flag set an invalid result raises
    // OV_ERR_INVALID_TIME_VALUE, otherwise bad text leaves the invalid marker (all ones).
    TDWTime(const char* in_text, bool in_throwOnError);
    TDWTime(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    TDWTime(const std::string& in_text, bool in_throwOnError);
    TDWTime(const orvex_wstring& in_text, bool in_throwOnError);
    // From a key of GetSortKey.
    TDWTime(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_throwOnInvalid);

    void Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const orvex_wstring& in_text, bool in_throwOnError);

    // Hour below 24, minute below 60, second below 62 (leap seconds), fraction below 10^9.
    static bool Validate(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
        std::uint32_t in_fraction)
    {
        return (in_hour < 24) && (in_minute < 60) && (in_second < 62) && (in_fraction < 1000000000u);
    }
    bool IsValid() const { return Validate(Hour, Minute, Second, Fraction); }

    // "hh:mm:ss", then a point and the first in_precision of the nine fraction digits (cut, not
    // rounded) unless the precision is 0 or the fraction is 0 without in_keepZeroFraction.
    // InvalidOperationException for a time that is not valid; InvalidArgumentException for a
    // precision above 9.
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;

    bool operator==(const TDWTime& in_other) const;
    bool operator!=(const TDWTime& in_other) const { return !(*this == in_other); }
    bool operator<(const TDWTime& in_other) const;
    bool operator<=(const TDWTime& in_other) const { return !(in_other < *this); }
    bool operator>(const TDWTime& in_other) const { return in_other < *this; }
    bool operator>=(const TDWTime& in_other) const { return !(*this < in_other); }

    // The difference, its fraction in nanoseconds.
    TDWHourSecondInterval operator-(const TDWTime& in_other) const;

    // Moves by in_seconds and in_nanoseconds (which takes the sign of the second count);
    // out_dayOverflow receives the whole days crossed.
    TDWTime AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds, std::int64_t& out_dayOverflow) const;
    TDWTime AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const;
    TDWTime SubtractSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const;

    std::uint32_t GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const;
    // Over hour, minute and second (six bytes) at in_data; a null address gives the seed.
    std::uint64_t Hash(const unsigned char* in_data, std::uint32_t in_seed) const;

    std::uint16_t Hour;
    std::uint16_t Minute;
    std::uint16_t Second;
    std::uint32_t Fraction;
};

static_assert(sizeof(TDWTime) == 12, "three 16-bit fields, padding, the fraction");

}} // namespace Orvex::Support

#endif
