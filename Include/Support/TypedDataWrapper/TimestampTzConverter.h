// Timestamp text with a UTC offset to a UTC timestamp and back, through one ICU date pattern.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TIMESTAMPTZCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TIMESTAMPTZCONVERTER_H

#include <cstdint>
#include <memory>

#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class ILogger;

// Fixed UTC offsets; 10 has no zone.
enum Timezone : std::int32_t
{
    TZ_GMT_MINUS_12_00 = 0,
    TZ_GMT_MINUS_11_00 = 1,
    TZ_GMT_MINUS_10_00 = 2,
    TZ_GMT_MINUS_9_30 = 3,
    TZ_GMT_MINUS_9_00 = 4,
    TZ_GMT_MINUS_8_00 = 5,
    TZ_GMT_MINUS_7_00 = 6,
    TZ_GMT_MINUS_6_00 = 7,
    TZ_GMT_MINUS_5_00 = 8,
    TZ_GMT_MINUS_4_30 = 9,
    TZ_UNASSIGNED_10 = 10,
    TZ_GMT_MINUS_3_30 = 11,
    TZ_GMT_MINUS_3_00 = 12,
    TZ_GMT_MINUS_2_00 = 13,
    TZ_GMT_MINUS_1_00 = 14,
    TZ_GMT = 15,
    TZ_GMT_PLUS_1_00 = 16,
    TZ_GMT_PLUS_2_00 = 17,
    TZ_GMT_PLUS_3_00 = 18,
    TZ_GMT_PLUS_3_30 = 19,
    TZ_GMT_PLUS_4_00 = 20,
    TZ_GMT_PLUS_4_30 = 21,
    TZ_GMT_PLUS_5_00 = 22,
    TZ_GMT_PLUS_5_30 = 23,
    TZ_GMT_PLUS_5_45 = 24,
    TZ_GMT_PLUS_6_00 = 25,
    TZ_GMT_PLUS_6_30 = 26,
    TZ_GMT_PLUS_7_00 = 27,
    TZ_GMT_PLUS_8_00 = 28,
    TZ_GMT_PLUS_8_30 = 29,
    TZ_GMT_PLUS_8_45 = 30,
    TZ_GMT_PLUS_9_00 = 31,
    TZ_GMT_PLUS_9_30 = 32,
    TZ_GMT_PLUS_10_00 = 33,
    TZ_GMT_PLUS_10_30 = 34,
    TZ_GMT_PLUS_11_00 = 35,
    TZ_GMT_PLUS_12_00 = 36,
    TZ_GMT_PLUS_12_45 = 37,
    TZ_GMT_PLUS_13_00 = 38,
    TZ_GMT_PLUS_14_00 = 39
};

class TimestampTzConverter
{
public:
    // in_pattern is an ICU date pattern; in_logger may be null and is not owned.
    TimestampTzConverter(const orvex_wstring& in_pattern, ILogger* in_logger);
    TimestampTzConverter(const TimestampTzConverter&) = delete;
    TimestampTzConverter& operator=(const TimestampTzConverter&) = delete;
    ~TimestampTzConverter();

    // The UTC timestamp of the text (millisecond precision); an offset in the text governs.
    TDWTimestamp ConvertStringToUTCTimestamp(const orvex_wstring& in_text) const;
    // in_timestamp read as UTC, written as the local time of in_zone. A zone outside the table
    // raises "InvalidTimezone".
    orvex_wstring ConvertTimestampToString(const TDWTimestamp& in_timestamp, Timezone in_zone) const;

private:
    struct Impl;

    orvex_wstring m_pattern;
    ILogger* m_logger;
    std::unique_ptr<Impl> m_impl;
};

}} // namespace Orvex::Support

#endif
