/*
 * Converts between calendar values and signed counts from 1970-01-01, writes bytes as hexadecimal
 * and reads the system clock. Towards a calendar value, the millisecond and second converters
 * scale up to microseconds and share ConvertMicroSecondToTimestamp, which gets its date from
 * ConvertDaysToDate. In the other direction, DaysOfDate supplies the day count and SecondsOf joins
 * it with the clock fields. Division rounds down throughout that path, so that moments before 1970
 * still get a time of day from 00:00:00 upwards.
 */
#include "DriverSupport/DataConversion/DSConversionUtils.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include <sys/time.h>

#include <cstdio>
#include <string>

namespace Orvex {
namespace DriverSupport {

const std::uint16_t MONTHLY_CUMULATIVE_DAYS[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

namespace {

const char* const HEX_TABLE = "0123456789abcdef";
// What the sum in DaysOfDate yields for 1970-01-01 before this is subtracted: 365 * 1970 + 492 -
// 19 + 4 + 1 = 719528. That date therefore becomes day 0.
const std::int64_t DAYS_BEFORE_EPOCH = 719528;
const std::int64_t US_PER_SECOND = 1000000;
const std::int64_t US_PER_DAY = 86400LL * US_PER_SECOND;

// Division and remainder rounded towards minus infinity.
std::int64_t FloorDiv(std::int64_t in_a, std::int64_t in_b)
{
    // C++ division truncates towards zero, so a remainder combined with operands of different sign
    // needs one less: -1 / 86400 gives 0 and is corrected to -1.
    std::int64_t quotient = in_a / in_b;
    if ((in_a % in_b != 0) && ((in_a < 0) != (in_b < 0)))
    {
        --quotient;
    }
    return quotient;
}

// For a positive divisor the result lies between 0 and in_b - 1 even when in_a is negative:
// FloorMod(-1, 86400) is 86399.
std::int64_t FloorMod(std::int64_t in_a, std::int64_t in_b)
{
    return in_a - FloorDiv(in_a, in_b) * in_b;
}

bool IsLeapYear(std::int64_t in_year)
{
    return (0 == FloorMod(in_year, 400)) || (0 == FloorMod(in_year, 4) && 0 != FloorMod(in_year, 100));
}

// The day count of a date for any year; false for a month outside 1 to 12, whose table row does
// not exist.
bool DaysOfDate(std::int64_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::int64_t& out_days)
{
    if (in_month < 1 || in_month > 12)
    {
        return false;
    }
    const int leap = IsLeapYear(in_year) ? 1 : 0;
    // The year terms already include a leap year's own 29 February, while the table adds it from
    // March on, so leap takes it off once. 2000-03-01 gives 730000 + 500 - 20 + 5 - 1 + 60 + 1 -
    // 719528 = 11017.
    out_days = 365 * in_year + FloorDiv(in_year, 4) - FloorDiv(in_year, 100) + FloorDiv(in_year, 400) - leap +
               MONTHLY_CUMULATIVE_DAYS[leap][in_month - 1] + in_day - DAYS_BEFORE_EPOCH;
    return true;
}

std::int64_t SecondsOf(std::int64_t in_days, std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second)
{
    // The 16-bit fields are multiplied as int, which is wide enough: 65535 * 3600 is 235926000.
    return in_days * 86400 + in_hour * 3600 + in_minute * 60 + in_second;
}

} // namespace

void DSConversionUtils::ConvertDaysToDate(std::int64_t in_days, Support::TDWDate& out_date)
{
    // Shifts the count to start at 0000-03-01, which puts a leap day at the very end of its year.
    // Day 0 becomes z = 719468.
    const std::int64_t z = in_days + 719468;
    // An era is 400 years or 146097 days; subtracting 146096 first makes the truncating division
    // round down for a negative z. Day 0 lies in era 4 with doe = 135080.
    const std::int64_t era = ((z >= 0) ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that 365 divides evenly into years: (135080 - 92 + 3 - 0) / 365 =
    // 369, the year within the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March as 0, and five of them span 153 days. For day 0, doy is 306
    // and mp is 10, which gives 1 January. January and February belong to the following calendar
    // year, hence 369 + 1600 + 1 = 1970.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = (mp < 10) ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + ((month <= 2) ? 1 : 0);
    out_date.Year = static_cast<std::int16_t>(year);
    out_date.Month = static_cast<std::uint16_t>(month);
    out_date.Day = static_cast<std::uint16_t>(day);
}

bool DSConversionUtils::ConvertDateToDays(const Support::TDWDate& in_date, std::int64_t& out_days)
{
    if (in_date.Year < 0)
    {
        return false;
    }
    return DaysOfDate(in_date.Year, in_date.Month, in_date.Day, out_days);
}

void DSConversionUtils::ConvertMicroSecondToTimestamp(std::int64_t in_microseconds,
                                                      Support::TDWTimestamp& out_timestamp)
{
    // Both counts round down, so -1 microsecond is day -1 and second 86399 of it: 1969-12-31
    // 23:59:59 with a fraction of 999999000 nanoseconds.
    const std::int64_t seconds = FloorDiv(in_microseconds, US_PER_SECOND);
    const std::int64_t days = FloorDiv(in_microseconds, US_PER_DAY);
    Support::TDWDate date;
    ConvertDaysToDate(days, date);
    const std::int64_t secondOfDay = FloorMod(seconds, 86400);
    out_timestamp.Year = date.Year;
    out_timestamp.Month = date.Month;
    out_timestamp.Day = date.Day;
    out_timestamp.Hour = static_cast<std::uint16_t>(secondOfDay / 3600);
    out_timestamp.Minute = static_cast<std::uint16_t>((secondOfDay % 3600) / 60);
    out_timestamp.Second = static_cast<std::uint16_t>(secondOfDay % 60);
    out_timestamp.Fraction = static_cast<std::uint32_t>(FloorMod(in_microseconds, US_PER_SECOND) * 1000);
}

void DSConversionUtils::ConvertMsToTimestamp(std::int64_t in_milliseconds, Support::TDWTimestamp& out_timestamp)
{
    // The product is formed unsigned because signed overflow would be undefined behaviour; a count
    // too large for microseconds wraps instead.
    ConvertMicroSecondToTimestamp(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(in_milliseconds) * 1000u), out_timestamp);
}

void DSConversionUtils::ConvertSecToTimestamp(std::int64_t in_seconds, Support::TDWTimestamp& out_timestamp)
{
    ConvertMicroSecondToTimestamp(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(in_seconds) * 1000000u), out_timestamp);
    // A product that fits has no fraction anyway; one that wrapped need not be a multiple of a
    // million, and its remainder is dropped here.
    out_timestamp.Fraction = 0;
}

bool DSConversionUtils::ConvertTimestampToMs(const Support::TDWTimestamp& in_timestamp, std::int64_t& out_milliseconds)
{
    // Read back from the text form, which refuses a timestamp that is not valid.
    const std::string text = in_timestamp.ToString(9, true);
    if (!text.empty() && '-' == text[0])
    {
        return false;
    }
    int year = 0;
    unsigned int month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    const int read = std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u.%9u", &year, &month, &day, &hour, &minute,
        &second, &fraction);
    // The fraction is the seventh field and optional: with six fields read it keeps its initial 0.
    if (read < 6)
    {
        return false;
    }
    std::int64_t days = 0;
    if (!DaysOfDate(year, static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day), days))
    {
        return false;
    }
    // The fraction is read as nanoseconds, so 123456789 adds 123 milliseconds.
    out_milliseconds = SecondsOf(days, static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                                 static_cast<std::uint16_t>(second)) * 1000 + fraction / 1000000;
    return true;
}

// Works on the fields directly, without the text form. Year and month are checked; day and clock
// fields enter the sum as they are. 1970-01-02 00:00:01 with a fraction of 500000000 gives
// 86401500.
bool DSConversionUtils::ConvertTimestampToMsManually(const Support::TDWTimestamp& in_timestamp,
                                                     std::int64_t& out_milliseconds)
{
    if (in_timestamp.Year < 0)
    {
        return false;
    }
    std::int64_t days = 0;
    if (!DaysOfDate(in_timestamp.Year, in_timestamp.Month, in_timestamp.Day, days))
    {
        return false;
    }
    out_milliseconds = SecondsOf(days, in_timestamp.Hour, in_timestamp.Minute, in_timestamp.Second) * 1000 +
                       in_timestamp.Fraction / 1000000;
    return true;
}

// Drops the fraction and, unlike the millisecond versions, accepts negative years. With a month
// outside 1 to 12 out_seconds keeps its old value, so a caller should initialise it.
void DSConversionUtils::ConvertTimestampToSec(const Support::TDWTimestamp& in_timestamp, std::int64_t& out_seconds)
{
    std::int64_t days = 0;
    if (DaysOfDate(in_timestamp.Year, in_timestamp.Month, in_timestamp.Day, days))
    {
        out_seconds = SecondsOf(days, in_timestamp.Hour, in_timestamp.Minute, in_timestamp.Second);
    }
}

bool DSConversionUtils::ConvertTimeToMsManually(const Support::TDWTime& in_time, std::int64_t& out_milliseconds)
{
    // 1970-01-01 is day 0, so the result is the time of day alone: 01:02:03 gives 3723000. Its
    // year and month pass the checks, which is why the returned flag is not needed.
    const Support::TDWTimestamp timestamp(1970, 1, 1, in_time.Hour, in_time.Minute, in_time.Second, in_time.Fraction);
    ConvertTimestampToMsManually(timestamp, out_milliseconds);
    return true;
}

void DSConversionUtils::EncodeToHex(const std::string& in_bytes, std::string& out_hex)
{
    if (in_bytes.empty())
    {
        return;
    }
    out_hex.resize(in_bytes.size() * 2);
    for (std::string::size_type i = 0; i < in_bytes.size(); ++i)
    {
        // Without the unsigned cast, a byte from 0x80 up could be negative as a char and index in
        // front of the table.
        const unsigned char byte = static_cast<unsigned char>(in_bytes[i]);
        out_hex[2 * i] = HEX_TABLE[byte >> 4];
        out_hex[2 * i + 1] = HEX_TABLE[byte & 0x0F];
    }
}

std::uint64_t DSConversionUtils::GetCurrTimeAsNumMsSinceEpochUTC(Support::ILogger* in_logger)
{
    ENTRANCE_LOG(in_logger, "Orvex::DriverSupport", "DSConversionUtils", "GetCurrTimeAsNumMsSinceEpochUTC");
    struct timeval now;
    const int rc = gettimeofday(&now, nullptr);
    if (0 != rc)
    {
        ORVEX_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110,
            Support::orvex_wstring("DSgettimeofdayError"),
            std::vector<Support::orvex_wstring>{Support::orvex_wstring(std::to_string(rc).c_str())}));
    }
    // Microseconds are cut, not rounded: 1 second and 999999 microseconds give 1999.
    const std::uint64_t result = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<std::uint64_t>(now.tv_usec) / 1000u;
    DEBUG_LOG(in_logger, "Orvex::DriverSupport", "DSConversionUtils", "GetCurrTimeAsNumMsSinceEpochUTC",
        "The current time in number of milliseconds since Jan 1, 1970 (UTC) is: %llu",
        static_cast<unsigned long long>(result));
    return result;
}

std::uint64_t DSConversionUtils::GetCurrTimeAsUnixTimestamp(Support::ILogger* in_logger)
{
    ENTRANCE_LOG(in_logger, "Orvex::DriverSupport", "DSConversionUtils", "GetCurrTimeAsUnixTimestamp");
    return GetCurrTimeAsNumMsSinceEpochUTC(in_logger) / 1000u;
}

} // namespace DriverSupport
} // namespace Orvex
