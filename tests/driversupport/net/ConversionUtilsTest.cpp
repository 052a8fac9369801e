// Epoch counts and calendar values, hexadecimal text, the current time and the JSON parse-error
// names. The calendar is checked against the C library's own UTC conversion where time_t holds
// the range.

#include "NetTestSupport.h"

#include "DriverSupport/DataConversion/DSConversionUtils.h"
#include "DriverSupport/DataConversion/DSRapidJsonErrors.h"

#include <ctime>
#include <sys/time.h>

namespace {

using Orvex::DriverSupport::DSConversionUtils;
using Orvex::Support::TDWDate;
using Orvex::Support::TDWTime;
using Orvex::Support::TDWTimestamp;

std::string Text(const TDWTimestamp& in_value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u %02u:%02u:%02u.%09u", in_value.Year, in_value.Month,
        in_value.Day, in_value.Hour, in_value.Minute, in_value.Second, in_value.Fraction);
    return buffer;
}

TEST(EpochDays, DateTable)
{
    const std::pair<std::int64_t, std::array<int, 3>> cases[] = {{0, {1970, 1, 1}}, {-1, {1969, 12, 31}},
        {11016, {2000, 2, 29}}, {11017, {2000, 3, 1}}, {-25508, {1900, 3, 1}}, {-719528, {0, 1, 1}},
        {2932896, {9999, 12, 31}}, {-141714, {1582, 1, 1}}};
    for (const auto& c : cases)
    {
        TDWDate date;
        DSConversionUtils::ConvertDaysToDate(c.first, date);
        EXPECT_EQ(c.second[0], date.Year) << c.first;
        EXPECT_EQ(c.second[1], date.Month) << c.first;
        EXPECT_EQ(c.second[2], date.Day) << c.first;
        std::int64_t back = 12345;
        EXPECT_TRUE(DSConversionUtils::ConvertDateToDays(date, back));
        EXPECT_EQ(c.first, back);
    }
    TDWDate negative;
    negative.Year = -1;
    std::int64_t untouched = 77;
    EXPECT_FALSE(DSConversionUtils::ConvertDateToDays(negative, untouched));
    EXPECT_EQ(77, untouched);
    // A month outside 1 to 12 has no table row: refused, count untouched.
    TDWDate badMonth;
    badMonth.Month = 13;
    EXPECT_FALSE(DSConversionUtils::ConvertDateToDays(badMonth, untouched));
    EXPECT_EQ(77, untouched);
}

TEST(EpochDays, RoundTripEveryDayFromYear0To9999)
{
    std::int64_t previous = -719529;
    for (std::int64_t day = -719528; day <= 2932896; ++day)
    {
        TDWDate date;
        DSConversionUtils::ConvertDaysToDate(day, date);
        std::int64_t back = 0;
        ASSERT_TRUE(DSConversionUtils::ConvertDateToDays(date, back));
        ASSERT_EQ(day, back);
        ASSERT_EQ(previous + 1, back);
        previous = back;
    }
}

TEST(EpochTimestamps, Table)
{
    struct Case
    {
        const char* m_kind;
        std::int64_t m_count;
        const char* m_text;
    };
    const Case cases[] = {{"us", -1, "1969-12-31 23:59:59.999999000"}, {"us", -1000000, "1969-12-31 23:59:59.000000000"},
        {"us", 86400000000LL, "1970-01-02 00:00:00.000000000"}, {"us", 1234567, "1970-01-01 00:00:01.234567000"},
        {"ms", 951782400000LL, "2000-02-29 00:00:00.000000000"}, {"ms", -62135596800000LL, "0001-01-01 00:00:00.000000000"},
        {"ms", -1, "1969-12-31 23:59:59.999000000"}, {"s", 2147483648LL, "2038-01-19 03:14:08.000000000"},
        {"s", -1, "1969-12-31 23:59:59.000000000"}};
    for (const Case& c : cases)
    {
        TDWTimestamp value;
        if (std::string("us") == c.m_kind)
        {
            DSConversionUtils::ConvertMicroSecondToTimestamp(c.m_count, value);
        }
        else if (std::string("ms") == c.m_kind)
        {
            DSConversionUtils::ConvertMsToTimestamp(c.m_count, value);
        }
        else
        {
            DSConversionUtils::ConvertSecToTimestamp(c.m_count, value);
        }
        EXPECT_EQ(c.m_text, Text(value)) << c.m_kind << " " << c.m_count;
    }
}

// The C library's UTC conversion is the oracle wherever time_t holds the instant.
TEST(EpochTimestamps, AgreeWithTheCLibrary)
{
    const std::int64_t step = 7919LL * 3600 + 1237;
    const std::int64_t first = (sizeof(time_t) >= 8) ? -62135596800LL : -2147483648LL;
    const std::int64_t last = (sizeof(time_t) >= 8) ? 253402300799LL : 2147483647LL;
    for (std::int64_t seconds = first; seconds <= last; seconds += step)
    {
        const time_t clock = static_cast<time_t>(seconds);
        struct tm parts;
        ASSERT_TRUE(gmtime_r(&clock, &parts));
        TDWTimestamp value;
        DSConversionUtils::ConvertSecToTimestamp(seconds, value);
        ASSERT_EQ(parts.tm_year + 1900, value.Year) << seconds;
        ASSERT_EQ(parts.tm_mon + 1, value.Month) << seconds;
        ASSERT_EQ(parts.tm_mday, value.Day) << seconds;
        ASSERT_EQ(parts.tm_hour, value.Hour) << seconds;
        ASSERT_EQ(parts.tm_min, value.Minute) << seconds;
        ASSERT_EQ(parts.tm_sec, value.Second) << seconds;
        value.Fraction = 999999999;
        std::int64_t manual = 0;
        std::int64_t viaText = 0;
        std::int64_t wholeSeconds = 0;
        ASSERT_TRUE(DSConversionUtils::ConvertTimestampToMsManually(value, manual));
        ASSERT_TRUE(DSConversionUtils::ConvertTimestampToMs(value, viaText)) << seconds;
        DSConversionUtils::ConvertTimestampToSec(value, wholeSeconds);
        ASSERT_EQ(seconds * 1000 + 999, manual);
        ASSERT_EQ(manual, viaText);
        ASSERT_EQ(seconds, wholeSeconds);
    }
}

TEST(EpochTimestamps, InvalidAndNegativeYears)
{
    TDWTimestamp yearZero;
    yearZero.Year = 0;
    yearZero.Month = 1;
    yearZero.Day = 1;
    std::int64_t ms = 5;
    EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMsManually(yearZero, ms));
    EXPECT_EQ(-62167219200000LL, ms);
    EXPECT_ANY_THROW(DSConversionUtils::ConvertTimestampToMs(yearZero, ms));
    TDWTimestamp negative;
    negative.Year = -5;
    ms = 5;
    EXPECT_FALSE(DSConversionUtils::ConvertTimestampToMsManually(negative, ms));
    EXPECT_EQ(5, ms);
    std::int64_t seconds = 0;
    DSConversionUtils::ConvertTimestampToSec(negative, seconds);
    TDWTimestamp back;
    DSConversionUtils::ConvertSecToTimestamp(seconds, back);
    EXPECT_EQ(-5, back.Year);
}

TEST(TimeOfDay, MillisecondsSinceMidnight)
{
    std::int64_t ms = 0;
    EXPECT_TRUE(DSConversionUtils::ConvertTimeToMsManually(TDWTime(23, 59, 59, 999000000), ms));
    EXPECT_EQ(86399999, ms);
    EXPECT_TRUE(DSConversionUtils::ConvertTimeToMsManually(TDWTime(0, 0, 0, 0), ms));
    EXPECT_EQ(0, ms);
    TDWTime impossible;
    impossible.Hour = 25;
    EXPECT_ANY_THROW(DSConversionUtils::ConvertTimeToMsManually(impossible, ms));
}

TEST(HexText, LowerCaseTwoDigitsPerByte)
{
    std::string out("untouched");
    DSConversionUtils::EncodeToHex(std::string(), out);
    EXPECT_EQ("untouched", out);
    DSConversionUtils::EncodeToHex(std::string("\x00\xAB\xFF", 3), out);
    EXPECT_EQ("00abff", out);
}

TEST(CurrentTime, WithinTheClockReadings)
{
    struct timeval before;
    struct timeval after;
    gettimeofday(&before, nullptr);
    const std::uint64_t ms = DSConversionUtils::GetCurrTimeAsNumMsSinceEpochUTC(nullptr);
    const std::uint64_t seconds = DSConversionUtils::GetCurrTimeAsUnixTimestamp(nullptr);
    gettimeofday(&after, nullptr);
    EXPECT_LE(static_cast<std::uint64_t>(before.tv_sec) * 1000 + before.tv_usec / 1000, ms);
    EXPECT_GE(static_cast<std::uint64_t>(after.tv_sec) * 1000 + after.tv_usec / 1000, ms);
    EXPECT_LE(static_cast<std::uint64_t>(before.tv_sec), seconds);
    EXPECT_GE(static_cast<std::uint64_t>(after.tv_sec), seconds);
}

TEST(JsonParseErrors, Names)
{
    using Orvex::DriverSupport::GetRapidJsonErrorAsWString;
    EXPECT_EQ("DSkParseErrorNone", GetRapidJsonErrorAsWString(0).GetAsUTF8());
    EXPECT_EQ("DSkParseErrorDocumentEmpty", GetRapidJsonErrorAsWString(rapidjson::kParseErrorDocumentEmpty).GetAsUTF8());
    EXPECT_EQ("DSkParseErrorNumberTooBig", GetRapidJsonErrorAsWString(rapidjson::kParseErrorNumberTooBig).GetAsUTF8());
    EXPECT_EQ("DSkParseErrorUnspecificSyntaxError",
        GetRapidJsonErrorAsWString(rapidjson::kParseErrorUnspecificSyntaxError).GetAsUTF8());
    EXPECT_EQ("DSkParseErrorNone", GetRapidJsonErrorAsWString(18).GetAsUTF8());
    EXPECT_EQ("DSkParseErrorNone", GetRapidJsonErrorAsWString(-3).GetAsUTF8());
    rapidjson::Document document;
    document.Parse("{\"a\":}");
    EXPECT_EQ("DSkParseErrorValueInvalid", GetRapidJsonErrorAsWString(document.GetParseError()).GetAsUTF8());
}

} // namespace
