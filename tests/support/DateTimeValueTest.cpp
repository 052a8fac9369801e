// Dates, times, timestamps and GUIDs: validation and parse tables, arithmetic, keys and hashes.
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace {

// The message key of the error an action raises, "" when none, "assert" for an assertion.
std::string KeyOf(const std::function<void()>& in_action)
{
    // An exception of any other type passes both handlers and reaches gtest, which fails the test,
    // so a result of "assert" means a std::runtime_error that the first handler did not take.
    try
    {
        in_action();
    }
    catch (const ErrorException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    catch (const std::runtime_error&)
    {
        return "assert";
    }
    return "";
}

// Writes two uppercase digits per byte, high nibble first and in memory order, so the bytes 87 E8
// read as "87E8" and expected keys can be written as plain text.
std::string Hex(const unsigned char* in_bytes, std::size_t in_length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < in_length; ++i)
    {
        out += digits[in_bytes[i] >> 4];
        out += digits[in_bytes[i] & 15];
    }
    return out;
}

// Gives the sort key as a std::string, whose operator< compares bytes as unsigned values from the
// front, the way a memcmp of raw keys would. The length is passed explicitly because keys contain
// zero bytes, which would otherwise end the string early.
template <class T>
std::string Key(const T& in_value)
{
    unsigned char key[T::SORTKEY_LENGTH];
    in_value.GetSortKey(key, sizeof(key));
    return std::string(reinterpret_cast<const char*>(key), sizeof(key));
}

}

TEST(DateValueTest, ParseAndValidationTable)
{
    struct Case
    {
        const char* text;
        const char* error; // with the raising flag: "" when accepted
        bool valid;        // after the quiet parse
    };
    // A wrong length or separator gives InvalidDateFormat. A text of the right shape with a bad
    // digit or an impossible day gives InvalidDateValue. There is no year 0, so a negative year y
    // follows the leap rule of y + 1: -0001 counts as 0 and -0005 as -4, both leap, while -2024
    // counts as -2023 and has no 29 February.
    const Case cases[] = { { "2024-02-29", "", true }, { "2023-02-29", "InvalidDateValue", false },
        { "-2024-02-29", "InvalidDateValue", false }, { "-0001-02-29", "", true }, { "-0005-02-29", "", true },
        { "-0002-02-29", "InvalidDateValue", false }, { "1900-02-29", "InvalidDateValue", false },
        { "2000-02-29", "", true }, { "0000-01-01", "InvalidDateValue", false }, { "9999-12-31", "", true },
        { "-9999-01-01", "", true }, { "+2024-02-29", "InvalidDateFormat", false },
        { " 2024-02-29", "InvalidDateFormat", false }, { "2024-02-29 ", "InvalidDateFormat", false },
        { "2024-2-29", "InvalidDateFormat", false }, { "2024/02/29", "InvalidDateFormat", false },
        { "20240-02-29", "InvalidDateFormat", false }, { "2024-02-2x", "InvalidDateValue", false },
        { "x024-02-29", "InvalidDateValue", false }, { "", "InvalidDateFormat", false },
        { "2024-13-45", "InvalidDateValue", false } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.error, KeyOf([&] { TDWDate date(c.text, true); })) << c.text;
        // The same text without the raising flag must not throw; the failure then shows only
        // through IsValid().
        const TDWDate quiet(c.text, false);
        EXPECT_EQ(c.valid, quiet.IsValid()) << c.text;
    }
    // After a format failure the quiet parse leaves marker values in the fields, 32767 and 65535,
    // which lie outside every accepted year and month.
    const TDWDate marker("2024/02/29", false);
    EXPECT_EQ(32767, marker.Year);
    EXPECT_EQ(65535, marker.Month);
    // The constructor from fields reports another key than the text parser does:
    // InvalidDatetimeValue, not InvalidDateValue.
    EXPECT_EQ("InvalidDatetimeValue", KeyOf([] { TDWDate date(2023, 2, 29); }));
    EXPECT_EQ("0005-01-01", TDWDate(5, 1, 1).ToString());
    EXPECT_EQ("-0044-03-15", TDWDate(-44, 3, 15).ToString());
    // An invalid date can be held but not formatted, so code that parses quietly has to check
    // IsValid() before it calls ToString().
    EXPECT_EQ("InvalidOperation", KeyOf([] { TDWDate date("2023-02-29", false); (void)date.ToString(); }));
}

TEST(DateValueTest, ArithmeticAgainstTheCalendar)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February and 1 March follows the
    // 28th directly.
    EXPECT_EQ(1.0, TDWDate(1900, 3, 1) - TDWDate(1900, 2, 28));
    // Year -1 is followed directly by year 1, so the last day of one and the first of the other
    // are one day apart.
    EXPECT_EQ(1.0, TDWDate(1, 1, 1) - TDWDate(-1, 12, 31));
    // Serial 0 falls on 1899-12-30: 1900-01-01 is 2, and the 36524 days of the following hundred
    // years lead to 36526. Earlier dates have negative serials.
    EXPECT_EQ(36526, TDWDate(2000, 1, 1).GetDaySerial());
    EXPECT_EQ(-693593, TDWDate(1, 1, 1).GetDaySerial());
    EXPECT_EQ(2958465, TDWDate(9999, 12, 31).GetDaySerial());
    EXPECT_EQ(TDWDate(1, 1, 1), TDWDate(-1, 12, 31) + 1);
    EXPECT_EQ(TDWDate(-1, 12, 31), TDWDate(1, 1, 1) - 1);
    // 1461 is 4 * 365 + 1, the distance between two 29 Februaries in neighbouring leap years; it
    // holds here only because year 0 is skipped.
    EXPECT_EQ(TDWDate(-1, 2, 29), TDWDate(4, 2, 29) - 1461);
    EXPECT_EQ("InvalidDateValue", KeyOf([] { (void)(TDWDate(9999, 12, 31) + 1); }));
    EXPECT_EQ("InvalidDateValue", KeyOf([] { (void)(TDWDate(-9999, 1, 1) - 1); }));
    // Unlike operator+, which raises at the same boundary, AddDays returns the year 10000, so its
    // callers have to check the range themselves.
    EXPECT_EQ(10000, TDWDate(9999, 12, 31).AddDays(1).Year);
    // A negative count moves backwards.
    EXPECT_EQ(TDWDate(2024, 2, 24), TDWDate(2024, 2, 29).AddDays(-5));
    // Year and month arithmetic reports leaving -9999 to 9999 as DatetimeFieldOverflow, while the
    // day operators above report InvalidDateValue.
    EXPECT_EQ("DatetimeFieldOverflow", KeyOf([] { (void)TDWDate(9999, 1, 1).AddYears(1); }));
    EXPECT_EQ("DatetimeFieldOverflow", KeyOf([] { (void)TDWDate(-9999, 1, 1).SubtractYears(1); }));
    EXPECT_EQ("DatetimeFieldOverflow", KeyOf([] { (void)TDWDate(2000, 1, 1).AddYears(8000); }));
    EXPECT_EQ(TDWDate(9999, 1, 1), TDWDate(2000, 1, 1).AddYears(7999));
    EXPECT_EQ(TDWDate(-1, 6, 1), TDWDate(1, 6, 1).SubtractYears(1));
    EXPECT_EQ(TDWDate(1, 1, 15), TDWDate(-1, 12, 15).AddMonths(1));
    // Three months back from March of year 1 is December of the year before, which is -1 since 0
    // does not exist.
    EXPECT_EQ(TDWDate(-1, 12, 15), TDWDate(1, 3, 15).SubtractMonths(3));
    // A day that the target month lacks is cut to the month's last day: 31 January plus one month
    // would be 31 February and becomes the 29th in 2024. The 28th results in 2023 below.
    EXPECT_EQ(TDWDate(2024, 2, 29), TDWDate(2024, 1, 31).AddMonths(1));
    EXPECT_EQ(TDWDate(2023, 2, 28), TDWDate(2023, 5, 31).SubtractMonths(3));
    EXPECT_EQ(TDWDate(2022, 12, 15), TDWDate(2024, 1, 15).SubtractMonths(13));
    EXPECT_EQ(TDWDate(2025, 2, 28), TDWDate(2024, 2, 29).AddYears(1));
    // Year -1 is a leap year and year 1 is not, so the skipped year 0 and the cut to the 28th both
    // apply.
    EXPECT_EQ(TDWDate(1, 2, 28), TDWDate(-1, 2, 29).AddYears(1));
    // Unary minus changes its operand in place, which is why the test discards the result and then
    // looks at the variable itself.
    TDWDate negated(-5, 1, 1);
    -negated;
    EXPECT_EQ(TDWDate(5, 1, 1), negated);
    // Negating 2024 gives -2024, which is not a leap year, so 29 February has no counterpart there
    // and the negation raises.
    EXPECT_EQ("InvalidDateValue", KeyOf([] { TDWDate leap(2024, 2, 29); -leap; }));

    // Day arithmetic against the C library's calendar for years 1970 to 2100; with a 32-bit
    // time_t the C library's calendar ends in 2038, so the starts stay below 2010 there.
    const unsigned span = (sizeof(std::time_t) >= 8) ? 100 : 40;
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round)
    {
        // Days stop at 28 so that each random year and month forms a valid date.
        const TDWDate start(static_cast<std::int16_t>(1970 + rng() % span), static_cast<std::uint16_t>(1 + rng() % 12),
            static_cast<std::uint16_t>(1 + rng() % 28));
        // The offset runs from -10000 to 9999 days, a little over 27 years either way, so the
        // results reach from 1942 to at most 2097.
        const int days = static_cast<int>(rng() % 20000) - 10000;
        std::tm tm = {};
        tm.tm_year = start.Year - 1900;
        tm.tm_mon = start.Month - 1;
        tm.tm_mday = start.Day + days;
        tm.tm_hour = 12;
        // Called for its side effect: timegm normalises the fields in place, working in UTC.
        // Starting on 28 January with 10 days added, tm_mday is 38 and comes back as 7 with tm_mon
        // moved to February.
        timegm(&tm);
        const TDWDate moved = start + days;
        ASSERT_EQ(tm.tm_year + 1900, moved.Year) << start.ToString() << " + " << days;
        ASSERT_EQ(tm.tm_mon + 1, moved.Month);
        ASSERT_EQ(tm.tm_mday, moved.Day);
        ASSERT_EQ(static_cast<double>(days), moved - start);
    }
}

TEST(DateValueTest, SortKeysAndHash)
{
    // Each field takes two bytes, high byte first, and the year is shifted by 32768 so that
    // negative years sort below positive ones. -5 becomes 32763, or 7FFB, and 2024 becomes 87E8.
    EXPECT_EQ("7FFB000C001F", Hex(reinterpret_cast<const unsigned char*>(Key(TDWDate(-5, 12, 31)).data()), 6));
    EXPECT_EQ("87E80002001D", Hex(reinterpret_cast<const unsigned char*>(Key(TDWDate(2024, 2, 29)).data()), 6));
    EXPECT_LT(Key(TDWDate(-1, 12, 31)), Key(TDWDate(1, 1, 1)));
    unsigned char small[5];
    // The key needs six bytes; a buffer of five must end in an assertion instead of a partial key.
    EXPECT_EQ("assert", KeyOf([&] { TDWDate().GetSortKey(small, 5); }));
    const std::string key = Key(TDWDate(2024, 2, 29));
    EXPECT_EQ(TDWDate(2024, 2, 29), TDWDate(reinterpret_cast<const unsigned char*>(key.data()), 6, true));
    // With a null pointer, Hash hands back its second argument unchanged.
    EXPECT_EQ(77u, TDWDate().Hash(nullptr, 77));
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round)
    {
        const auto random = [&rng] {
            TDWDate date;
            // The expression covers -9999 to 9999. Zero is replaced by 1 below because the fields
            // are written directly, without the check of the constructor.
            date.Year = static_cast<std::int16_t>(static_cast<int>(rng() % 19999) - 9999);
            if (0 == date.Year)
            {
                date.Year = 1;
            }
            date.Month = static_cast<std::uint16_t>(1 + rng() % 12);
            date.Day = static_cast<std::uint16_t>(1 + rng() % 28);
            return date;
        };
        const TDWDate a = random();
        const TDWDate b = random();
        // This is the contract of the keys: comparing their bytes must give the same order and the
        // same equality as comparing the dates.
        ASSERT_EQ(a < b, Key(a) < Key(b));
        ASSERT_EQ(a == b, Key(a) == Key(b));
    }
}

TEST(TimeValueTest, ParseAndFormatTables)
{
    struct Case
    {
        const char* text;
        const char* error;
        std::uint32_t fraction;
    };
    // Seconds up to 61 are accepted. The fraction is scaled to nanoseconds by position, so ".05"
    // is 50000000 and ".000000007" is 7. Ten fraction digits are a format error, while a point
    // with no digits after it is a value error.
    const Case cases[] = { { "00:00:00", "", 0 }, { "23:59:61.999999999", "", 999999999 },
        { "24:00:00", "InvalidTimeValue", 0 }, { "12:34:56.05", "", 50000000 }, { "12:34:56.000000007", "", 7 },
        { "1:02:03", "InvalidTimeFormat", 0 }, { "12:34:56.1234567890", "InvalidTimeFormat", 0 },
        { " 12:34:56", "InvalidTimeFormat", 0 }, { "12-34-56", "InvalidTimeFormat", 0 },
        { "12:34:56.", "InvalidTimeValue", 0 }, { "12:34:56 ", "InvalidTimeValue", 0 },
        { "12:3a:56", "InvalidTimeValue", 0 }, { "12:60:00", "InvalidTimeValue", 0 } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.error, KeyOf([&] { TDWTime time(c.text, true); })) << c.text;
        // Only accepted rows have a fraction to compare; parsing a rejected text again with the
        // raising flag would throw out of the test.
        if (0 == std::string(c.error).size())
        {
            EXPECT_EQ(c.fraction, TDWTime(c.text, true).Fraction) << c.text;
        }
    }
    // A text of the right shape keeps its fields even when one is out of range, here the hour 24.
    // A format error leaves 65535 instead, as the next text shows.
    TDWTime quiet("24:00:00", false);
    EXPECT_EQ(24, quiet.Hour);
    EXPECT_FALSE(quiet.IsValid());
    EXPECT_EQ(65535, TDWTime("12-34-56", false).Hour);
    // The first argument is the number of fraction digits and the second decides whether a zero
    // fraction is written. Surplus digits are cut, not rounded: 123987654 at three digits gives
    // .123. More than nine digits raise.
    EXPECT_EQ("12:34:56", TDWTime(12, 34, 56, 500000000).ToString(0, true));
    EXPECT_EQ("12:34:56", TDWTime(12, 34, 56, 0).ToString(3, false));
    EXPECT_EQ("12:34:56.000", TDWTime(12, 34, 56, 0).ToString(3, true));
    EXPECT_EQ("01:02:03.000000001", TDWTime(1, 2, 3, 1).ToString(9, false));
    EXPECT_EQ("12:00:00.123", TDWTime(12, 0, 0, 123987654).ToString(3, false));
    EXPECT_EQ("InvalidArgument", KeyOf([] { (void)TDWTime().ToString(10, false); }));
}

TEST(TimeValueTest, DifferenceSecondsKeys)
{
    // The difference holds a magnitude and a separate sign: 1 s minus 2 s is m_second 1 with
    // m_isNegative set. A zero difference is not negative.
    const TDWHourSecondInterval difference = TDWTime(0, 0, 1, 0) - TDWTime(0, 0, 2, 0);
    EXPECT_EQ(1u, difference.m_second);
    EXPECT_TRUE(difference.m_isNegative);
    EXPECT_FALSE((TDWTime(5, 0, 0, 0) - TDWTime(5, 0, 0, 0)).m_isNegative);
    // Receives the whole days by which the sum leaves 0 to 24 hours: 23 h plus 2 h is 01:00 with
    // days 1, and 1 h minus 2 h is 23:00 with days -1.
    std::int64_t days = 0;
    EXPECT_EQ(TDWTime(1, 0, 0, 0), TDWTime(23, 0, 0, 0).AddSeconds(7200, 0, days));
    EXPECT_EQ(1, days);
    EXPECT_EQ(TDWTime(23, 0, 0, 0), TDWTime(1, 0, 0, 0).AddSeconds(-7200, 0, days));
    EXPECT_EQ(-1, days);
    // The fraction takes the sign of the seconds, so -1 and 500000000 mean -1.5 s. From 0.2 s that
    // gives -1.3 s, which wraps to 23:59:58.7 on the day before.
    EXPECT_EQ(TDWTime(23, 59, 58, 700000000), TDWTime(0, 0, 0, 200000000).AddSeconds(-1, 500000000, days));
    EXPECT_EQ(-1, days);
    EXPECT_EQ(TDWTime(0, 0, 0, 500000000), TDWTime().SubtractSeconds(0, 500000000));
    // Exactly one day back leaves the time as it was and reports -1, so the borrow must not be
    // counted twice.
    EXPECT_EQ(TDWTime(10, 0, 0, 0), TDWTime(10, 0, 0, 0).AddSeconds(-86400, 0, days));
    EXPECT_EQ(-1, days);
    EXPECT_EQ(TDWTime(10, 0, 5, 0), TDWTime(10, 0, 0, 0).AddSeconds(86400 * 3 + 5, 0, days));
    EXPECT_EQ(3, days);
    // 59.5 s plus 1.6 s is 61.1 s: the fractions carry into the seconds first, and the seconds
    // then carry past midnight.
    EXPECT_EQ(TDWTime(0, 0, 1, 100000000), TDWTime(23, 59, 59, 500000000).AddSeconds(1, 600000000, days));
    EXPECT_EQ(1, days);
    // The fraction argument must stay below one second; a full 1000000000 is refused and not
    // carried.
    EXPECT_EQ("FractionalPrecisionExceeded", KeyOf([] { (void)TDWTime().AddSeconds(1, 1000000000u); }));
    const std::string key = Key(TDWTime(1, 2, 3, 4));
    // Hour, minute and second take two bytes each and the fraction takes four, all high byte
    // first.
    EXPECT_EQ("00010002000300000004", Hex(reinterpret_cast<const unsigned char*>(key.data()), 10));
    EXPECT_EQ(TDWTime(1, 2, 3, 4), TDWTime(reinterpret_cast<const unsigned char*>(key.data()), 10, true));
    // These two times differ only in the fraction and must still hash alike, so equal hashes do
    // not prove equal times.
    const TDWTime a(1, 2, 3, 4);
    const TDWTime b(1, 2, 3, 5);
    EXPECT_EQ(a.Hash(reinterpret_cast<const unsigned char*>(&a), 9), b.Hash(reinterpret_cast<const unsigned char*>(&b), 9));
}

TEST(TimestampValueTest, ParseFormatArithmetic)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // A date alone is accepted, even with a space after it. A 'T' between date and time breaks the
    // format, whereas "+024-01-01" has the right shape and fails on its first character as a
    // value.
    const Case cases[] = { { "2024-02-29", "" }, { "2024-02-29 ", "" }, { "2024-02-29 12:30:00.5", "" },
        { "-0044-03-15 12:00:00", "" }, { "2024-02-29T12:00:00", "InvalidTimestampFormat" },
        { "2024-1-01", "InvalidTimestampFormat" }, { "2024-01-1x", "InvalidTimestampValue" },
        { "+024-01-01", "InvalidTimestampValue" }, { "2023-02-29", "InvalidTimestampValue" },
        { "2024-13-01", "InvalidTimestampValue" }, { "2024-01-01 24:00:00", "InvalidTimestampValue" },
        { "2024", "InvalidTimestampFormat" }, { "9999-12-31 23:59:59.999999999", "" },
        { "0000-01-01 00:00:00", "InvalidTimestampValue" } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.error, KeyOf([&] { TDWTimestamp value(c.text, true); })) << c.text;
    }
    EXPECT_EQ(500000000u, TDWTimestamp("2024-02-29 12:30:00.5", true).Fraction);
    EXPECT_EQ("-0044-03-15 12:00:00", TDWTimestamp("-0044-03-15 12:00:00", true).ToString(0, false));
    // A text with only a time takes its date from the current day, so the expected year is read
    // from the local clock.
    const TDWTimestamp timeOnly("12:30:00", true);
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    EXPECT_EQ(local.tm_year + 1900, timeOnly.Year);
    EXPECT_EQ(12, timeOnly.Hour);
    const TDWTimestamp value(2024, 1, 2, 3, 4, 5, 6000000);
    EXPECT_EQ("2024-01-02 03:04:05.006", value.ToString(3, false));
    // The fraction is written whenever it is not zero, even if the digits kept are all zero:
    // 6000000 cut to two digits gives .00. A precision above nine is capped here, where TDWTime
    // raises.
    EXPECT_EQ("2024-01-02 03:04:05.00", value.ToString(2, false));
    EXPECT_EQ("2024-01-02 03:04:05.006000000", value.ToString(12, false));
    EXPECT_EQ(TDWTimestamp(2024, 2, 29, 10, 0, 0, 0), TDWTimestamp(2024, 1, 31, 10, 0, 0, 0).AddMonths(1));
    EXPECT_EQ(TDWTimestamp(2025, 2, 28, 0, 0, 0, 0), TDWTimestamp(2024, 2, 29, 0, 0, 0, 0).AddMonths(12));
    EXPECT_EQ("DatetimeFieldOverflow", KeyOf([] { (void)TDWTimestamp(9999, 12, 1, 0, 0, 0, 0).AddMonths(1); }));
    EXPECT_EQ(TDWTimestamp(2025, 1, 1, 0, 30, 0, 0), TDWTimestamp(2024, 12, 31, 23, 30, 0, 0).AddSeconds(3600, 0));
    EXPECT_EQ(TDWTimestamp(2024, 12, 30, 23, 30, 0, 0), TDWTimestamp(2024, 12, 31, 23, 30, 0, 0).AddSeconds(-86400, 0));
    // Subtraction counts calendar days and ignores the time of day: only a day and a second pass
    // here, but the date moves from the 28th over the 29th to the 1st, which is 2.
    EXPECT_EQ(2.0, TDWTimestamp(2024, 3, 1, 0, 0, 0, 0) - TDWTimestamp(2024, 2, 28, 23, 59, 59, 0));
    const std::string key = Key(TDWTimestamp(2024, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ("87E8000100020003000400050000" "0006", Hex(reinterpret_cast<const unsigned char*>(key.data()), 16));
    // Year -1 becomes 32767, or 7FFF, and year 1 becomes 8001, so the byte order holds across the
    // change of sign.
    EXPECT_EQ("7FFF", Hex(reinterpret_cast<const unsigned char*>(Key(TDWTimestamp(-1, 1, 1, 0, 0, 0, 0)).data()), 2));
    EXPECT_LT(Key(TDWTimestamp(-1, 1, 1, 0, 0, 0, 0)), Key(TDWTimestamp(1, 1, 1, 0, 0, 0, 0)));
    TDWTimestamp unchecked;
    // The second argument is the length of the text: 19 characters up to the seconds and 3 for
    // ".25".
    unchecked.UncheckedSet("2024-01-02 03:04:05.25", 22);
    EXPECT_EQ(TDWTimestamp(2024, 1, 2, 3, 4, 5, 250000000), unchecked);
}

TEST(GuidValueTest, ParseFormatOrder)
{
    const TDWGuid guid("00112233-4455-6677-8899-aabbccddeeff", true);
    EXPECT_TRUE(guid.IsValid());
    EXPECT_EQ("00112233-4455-6677-8899-AABBCCDDEEFF", guid.ToString());
    EXPECT_EQ(0x00112233u, guid.Data1);
    // Letter case, one pair of braces and spaces around the whole text do not matter.
    for (const char* same : { "{00112233-4455-6677-8899-aabbccddeeff}", "  {00112233-4455-6677-8899-aabbccddeeff}  ",
             " 00112233-4455-6677-8899-AABBCCDDEEFF " })
    {
        EXPECT_EQ(guid, TDWGuid(same, true)) << same;
    }
    // Spaces inside the braces, a single brace, a digit too few or too many and a shifted hyphen
    // are refused. Only spaces are trimmed, so a leading tab fails as well.
    for (const char* bad : { "{ 00112233-4455-6677-8899-aabbccddeeff }", "{00112233-4455-6677-8899-aabbccddeeff",
             "00112233-4455-6677-8899-aabbccddeeff}", "00112233-4455-6677-8899-aabbccddeef",
             "00112233-4455-6677-8899-aabbccddeeff0", "0011223-34455-6677-8899-aabbccddeeff",
             "00112233-4455-6677-8899-aabbccddeefg", "", "   ", "\t00112233-4455-6677-8899-aabbccddeeff" })
    {
        EXPECT_EQ("InvalidGuidValue", KeyOf([bad] { TDWGuid value(bad, true); })) << bad;
        EXPECT_FALSE(TDWGuid(bad, false).IsValid()) << bad;
    }
    EXPECT_EQ("InvalidGuidValue", KeyOf([] { TDWGuid value(static_cast<const char*>(nullptr), 0u, true); }));
    // A copy keeps the validity of its source.
    const TDWGuid empty;
    EXPECT_FALSE(TDWGuid(empty).IsValid());
    EXPECT_TRUE(TDWGuid(guid).IsValid());
    // The same sixteen bytes without the validity flag.
    TDWGuid invalidCopy;
    invalidCopy.Data1 = guid.Data1;
    invalidCopy.Data2 = guid.Data2;
    invalidCopy.Data3 = guid.Data3;
    std::copy(std::begin(guid.Data4), std::end(guid.Data4), std::begin(invalidCopy.Data4));
    // The flag takes part in each comparison: with an invalid operand they all give false, even <=
    // on equal bytes. Code must therefore not replace a <= b by !(a > b).
    EXPECT_FALSE(invalidCopy == guid);
    EXPECT_FALSE(invalidCopy < guid);
    EXPECT_FALSE(invalidCopy > guid);
    EXPECT_FALSE(invalidCopy <= guid);
    const std::string key = Key(guid);
    // The numeric fields are stored high byte first whatever the byte order of the machine, so the
    // key reads like the text without its hyphens.
    EXPECT_EQ("00112233445566778899AABBCCDDEEFF", Hex(reinterpret_cast<const unsigned char*>(key.data()), 16));
    EXPECT_EQ(guid, TDWGuid(reinterpret_cast<const unsigned char*>(key.data()), 16, false));
    unsigned char small[15];
    EXPECT_EQ("assert", KeyOf([&] { guid.GetSortKey(small, 15); }));
    // The buffer is large enough this time; the assertion comes from the missing validity, since
    // an invalid GUID has no key.
    EXPECT_EQ("assert", KeyOf([&] { unsigned char k[16]; empty.GetSortKey(k, 16); }));
    EXPECT_EQ(5u, guid.Hash(nullptr, 5));
    std::mt19937 rng(9);
    for (int round = 0; round < 1000; ++round)
    {
        std::uint8_t bytes[8];
        for (auto& b : bytes)
        {
            b = static_cast<std::uint8_t>(rng() % 3);
        }
        // Data1 and Data2 are drawn from three values only, so they are often equal and the
        // comparison has to go on to the later fields.
        const TDWGuid a(rng() % 3, static_cast<std::uint16_t>(rng() % 3), static_cast<std::uint16_t>(rng()), bytes);
        bytes[rng() % 8] = static_cast<std::uint8_t>(rng());
        const TDWGuid b(rng() % 3, static_cast<std::uint16_t>(rng() % 3), static_cast<std::uint16_t>(rng()), bytes);
        ASSERT_EQ(a < b, Key(a) < Key(b));
        ASSERT_EQ(a, TDWGuid(a.ToString(), true));
    }
}

// The hash of the value types is MurmurHash3 x64 128's first half: the reference vector.
#include "Support/TypedDataWrapper/TDWHash.h"

TEST(ValueHashTest, MurmurReferenceVector)
{
    const char* text = "The quick brown fox jumps over the lazy dog";
    // A mismatch here means the algorithm itself has changed, and every hash stored or compared
    // elsewhere would change with it.
    EXPECT_EQ(0xe34bbc7bbc071b6cull, TDWHash::Murmur3Low64(text, std::strlen(text), 0));
    EXPECT_EQ(0u, TDWHash::Murmur3Low64("", 0, 0));
    // The interval hash input: the fields little-endian and the sign byte.
    const unsigned char oneOne[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 0 };
    // The same nine bytes under seeds 0 and 1 must differ, which shows that the seed enters the
    // result.
    EXPECT_NE(TDWHash::Murmur3Low64(oneOne, 9, 0), TDWHash::Murmur3Low64(oneOne, 9, 1));
}
