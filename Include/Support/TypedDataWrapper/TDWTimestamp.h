// Date and time of day with a fraction in nanoseconds, in the layout of the ODBC timestamp
// structure.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIMESTAMP_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWTIMESTAMP_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TDWDate;
class TDWTime;

class TDWTimestamp
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 16;

    // 1900-01-01 00:00:00 with fraction 0.
    TDWTimestamp() : Year(1900), Month(1), Day(1), Hour(0), Minute(0), Second(0), Fraction(0) {}
    // OV_ERR_INVALID_DATETIME_VALUE for an invalid timestamp.
    TDWTimestamp(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
        std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction);
    // Text "[-]YYYY-MM-DD[ [hh:mm:ss[.f{1,9}]]]" or a time alone (today's local date); with the
    // flag set an invalid result raises OV_ERR_INVALID_TIMESTAMP_VALUE, otherwise bad text leaves
    // the invalid marker.
    TDWTimestamp(const char* in_text, bool in_throwOnError);
    TDWTimestamp(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    TDWTimestamp(const std::string& in_text, bool in_throwOnError);
    TDWTimestamp(const orvex_wstring& in_text, bool in_throwOnError);
    // From a key of GetSortKey.
    TDWTimestamp(const unsigned char* in_sortKeyBuff, std::uint32_t in_length, bool in_throwOnInvalid);

    void Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const orvex_wstring& in_text, bool in_throwOnError);
    // Text known to be "[-]YYYY-MM-DD hh:mm:ss[.f{1,9}]"; fields read from fixed positions.
    void UncheckedSet(const char* in_text, std::uint32_t in_length);

    static bool Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
        std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction);
    static bool Validate(const TDWTimestamp& in_value);
    // The date part valid as a date and the time part as a time.
    bool IsValid() const;

    // "YYYY-MM-DD hh:mm:ss", then a point and the first p fraction digits (cut, not rounded),
    // p being the precision clamped to 9, unless p is 0 or the fraction is 0 without
    // in_keepZeroFraction; a terminating zero byte follows. out_buffer holds p + 23 bytes.
    // InvalidOperationException for a timestamp that is not valid.
    void ToCharArray(char* out_buffer, std::uint16_t in_precision, bool in_keepZeroFraction) const;
    // A new array of p + 23 characters owned by the caller (delete[]).
    char* ToCharArray(std::uint16_t in_precision, bool in_keepZeroFraction) const;
    std::string ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const;

    bool operator==(const TDWTimestamp& in_other) const;
    bool operator!=(const TDWTimestamp& in_other) const { return !(*this == in_other); }
    bool operator<(const TDWTimestamp& in_other) const;
    bool operator<=(const TDWTimestamp& in_other) const { return !(in_other < *this); }
    bool operator>(const TDWTimestamp& in_other) const { return in_other < *this; }
    bool operator>=(const TDWTimestamp& in_other) const { return !(*this < in_other); }

    // Days between the two dates; the time of day does not enter.
    double operator-(const TDWTimestamp& in_other) const;
    TDWTimestamp operator+(std::int64_t in_days) const;
    TDWTimestamp operator-(std::int64_t in_days) const;
    // Negates the year in place; an invalid result raises OV_ERR_INVALID_TIMESTAMP_VALUE.
    TDWTimestamp& operator-();

    TDWTimestamp AddMonths(std::int64_t in_months) const;
    TDWTimestamp SubtractMonths(std::int64_t in_months) const;
    TDWTimestamp AddDays(std::int64_t in_days) const;
    TDWTimestamp SubtractDays(std::int64_t in_days) const;
    TDWTimestamp AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const;
    TDWTimestamp SubtractSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const;

    TDWDate GetDate() const;
    TDWTime GetTime() const;

    std::uint32_t GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const;
    // Over the sixteen bytes at in_data; a null address gives the seed.
    std::uint64_t Hash(const unsigned char* in_data, std::uint32_t in_seed) const;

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
