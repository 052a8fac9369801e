#pragma once

// Epoch counts to and from the SQL date and timestamp types (proleptic Gregorian, UTC), hexadecimal
// text of bytes and the current time.

#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

// Days before the first of each month, and of the whole year: row 0 common years, row 1 leap years.
extern const std::uint16_t MONTHLY_CUMULATIVE_DAYS[2][13];

class DSConversionUtils
{
public:
    static void ConvertDaysToDate(std::int64_t in_days, Support::TDWDate& out_date);

    // False for a negative year (the count is untouched).
    static bool ConvertDateToDays(const Support::TDWDate& in_date, std::int64_t& out_days);

    static void ConvertMicroSecondToTimestamp(std::int64_t in_microseconds, Support::TDWTimestamp& out_timestamp);
    static void ConvertMsToTimestamp(std::int64_t in_milliseconds, Support::TDWTimestamp& out_timestamp);
    static void ConvertSecToTimestamp(std::int64_t in_seconds, Support::TDWTimestamp& out_timestamp);

    // Through the timestamp's text form: an invalid timestamp raises that form's error.
    static bool ConvertTimestampToMs(const Support::TDWTimestamp& in_timestamp, std::int64_t& out_milliseconds);
    static bool ConvertTimestampToMsManually(const Support::TDWTimestamp& in_timestamp,
                                             std::int64_t& out_milliseconds);
    static void ConvertTimestampToSec(const Support::TDWTimestamp& in_timestamp, std::int64_t& out_seconds);

    // Milliseconds since midnight; an impossible time raises the timestamp's error.
    static bool ConvertTimeToMsManually(const Support::TDWTime& in_time, std::int64_t& out_milliseconds);

    // Two lower-case hexadecimal digits per byte; an empty input leaves the output as it was.
    static void EncodeToHex(const std::string& in_bytes, std::string& out_hex);

    static std::uint64_t GetCurrTimeAsNumMsSinceEpochUTC(Support::ILogger* in_logger);
    static std::uint64_t GetCurrTimeAsUnixTimestamp(Support::ILogger* in_logger);
};

} // namespace DriverSupport
} // namespace Orvex
