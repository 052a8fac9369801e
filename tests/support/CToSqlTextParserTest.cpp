// The text readers shared by both conversion directions: accept/reject tables with the exact
// outcome of each case, for application input (flag true) and SQL data (flag false).
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/UnicodeStringTypesConversion.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "CToSqlParserTestSupport.h"

using namespace Orvex::Support;
using CToSqlParserTest::Recorder;
using namespace std::string_literals;

namespace
{
    // Runs one read with a new recorder and returns its last outcome, empty when nothing was
    // posted. out_value is passed straight through, so its start value shows whether the reader
    // wrote to it.
    template <typename T>
    std::string ReadInteger(const std::string& in_text, bool in_isInput, T& out_value)
    {
        Recorder recorder;
        StringTypesConversion::StringToInteger<T>(
            in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_isInput, out_value, recorder);
        return recorder.Last();
    }

    // One row: the text, its origin, the int after the call and the outcome. Rejected rows list 0,
    // the value the int starts with.
    struct IntegerCase
    {
        const char* text;
        bool isInput;
        long long value;
        const char* outcome;
    };

    // Spaces around the number are skipped, but a tab, an inner blank or a second sign makes the
    // text invalid. A non-zero fraction is cut toward zero and reported according to the flag,
    // while a zero fraction as in "4.000" is no loss.
    TEST(CToSqlTextParser, IntegersIntoInt)
    {
        // The exponent is applied before the cut: "12e-1" is 1.2 and reads as 1 with 22001.
        // Infinity keywords count as out of range in the direction of their sign, NaN as invalid,
        // and "in" is too short to be a keyword.
        const IntegerCase cases[] = {
            {"  42  ", true, 42, ""},
            {"+7", true, 7, ""},
            {"4.5", true, 4, "22001"},
            {"4.5", false, 4, "01S07 ROUNDED_DOWN"},
            {"-4.5", false, -4, "01S07 ROUNDED_UP"},
            {"-4.5", true, -4, "22001"},
            {"4.000", true, 4, ""},
            {"1e3", true, 1000, ""},
            {"12e-1", true, 1, "22001"},
            {"2147483647", true, 2147483647, ""},
            {"-2147483648", true, -2147483648LL, ""},
            {"2147483648", true, 0, "22003 TOO_LARGE"},
            {"-2147483649", true, 0, "22003 TOO_SMALL"},
            {"inf", true, 0, "22003 TOO_LARGE"},
            {"Infin", true, 0, "22003 TOO_LARGE"},
            {" NaN ", true, 0, "22003 INVALID"},
            {"-INF", true, 0, "22003 TOO_SMALL"},
            {"in", true, 0, "22018"},
            {"", true, 0, "22018"},
            {"   ", false, 0, "22018"},
            {"12a", true, 0, "22018"},
            {"1 2", true, 0, "22018"},
            {"\t1", true, 0, "22018"},
            {"--1", true, 0, "22018"},
        };
        for (const IntegerCase& c : cases)
        {
            // Reset for every row, so that a value from the row before cannot pass for this one's.
            int value = 0;
            EXPECT_EQ(c.outcome, ReadInteger<int>(c.text, c.isInput, value)) << c.text;
            EXPECT_EQ(c.value, value) << c.text;
        }
    }

    // Tries the edges of the widths: the limit itself must be accepted and the next value beyond
    // it refused.
    TEST(CToSqlTextParser, IntegerWidthsAndSigns)
    {
        unsigned char u8 = 0;
        EXPECT_EQ("22003 TOO_LARGE", ReadInteger<unsigned char>("300", true, u8));
        EXPECT_EQ("", ReadInteger<unsigned char>("255", true, u8));
        EXPECT_EQ(255, u8);
        signed char s8 = 0;
        EXPECT_EQ("22003 TOO_SMALL", ReadInteger<signed char>("-129", true, s8));
        EXPECT_EQ("", ReadInteger<signed char>("-128", true, s8));
        EXPECT_EQ(-128, s8);
        // Starts at 5 so that the 0 expected after "-0.5" has to come from the reader and cannot
        // be left over.
        unsigned int u32 = 5;
        EXPECT_EQ("22003 TOO_SMALL", ReadInteger<unsigned int>("-1", true, u32));
        // A negative value of magnitude below 1 is 0 with the fraction dropped.
        EXPECT_EQ("22001", ReadInteger<unsigned int>("-0.5", true, u32));
        EXPECT_EQ(0u, u32);
        unsigned long long u64 = 0;
        EXPECT_EQ("", ReadInteger<unsigned long long>("18446744073709551615", true, u64));
        EXPECT_EQ(18446744073709551615ULL, u64);
        EXPECT_EQ("22003 TOO_LARGE", ReadInteger<unsigned long long>("18446744073709551616", true, u64));
        long long s64 = 0;
        // The magnitude here is 2^63, one more than the largest long long, so a reader that first
        // built the positive number in that type would overflow.
        EXPECT_EQ("", ReadInteger<long long>("-9223372036854775808", true, s64));
        EXPECT_EQ(std::numeric_limits<long long>::min(), s64);
        short s16 = 0;
        EXPECT_EQ("22003 TOO_LARGE", ReadInteger<short>("32768", true, s16));
        unsigned short u16 = 0;
        // The fraction is zero, so nothing is lost and the upper limit is still accepted.
        EXPECT_EQ("", ReadInteger<unsigned short>("65535.0", true, u16));
        EXPECT_EQ(65535, u16);
    }

    // One row: isDouble picks an 8-byte or a 4-byte result, and value is compared only where
    // outcome is empty.
    struct ApproxCase
    {
        const char* text;
        bool isDouble;
        double value;
        const char* outcome;
    };

    TEST(CToSqlTextParser, FloatingPoint)
    {
        const double inf = std::numeric_limits<double>::infinity();
        // The limits depend on the width: 1e39 is beyond float's maximum of about 3.4e38 but fits
        // a double, whose maximum is about 1.8e308. Values too small become 0 without an outcome,
        // and this covers 1e-320, which a double could hold as a subnormal. A spelled-out infinity
        // is a value and not an overflow.
        const ApproxCase cases[] = {
            {" 1.5 ", true, 1.5, ""},
            {"-2.25e2", true, -225.0, ""},
            {"1e-50", false, 0.0, ""},
            {"1e-320", true, 0.0, ""},
            {"1e39", false, 0.0, "22003 TOO_LARGE"},
            {"-1e39", false, 0.0, "22003 TOO_SMALL"},
            {"1e39", true, 1e39, ""},
            {"1e309", true, 0.0, "22003 TOO_LARGE"},
            {"-infinity", true, -inf, ""},
            {"INF", false, inf, ""},
            {"abc", true, 0.0, "22018"},
            {"", true, 0.0, "22018"},
            {"  ", false, 0.0, "22018"},
        };
        for (const ApproxCase& c : cases)
        {
            Recorder recorder;
            // Raw bytes that hold either width; the reader is told which one by its last argument.
            unsigned char out[8] = {};
            std::int32_t length = 8;
            StringTypesConversion::ConvertCharToApproxNum(
                c.text, static_cast<std::int32_t>(std::strlen(c.text)), out, length, recorder, c.isDouble);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            double value = 0;
            if (c.isDouble)
            {
                // Copied instead of read through a cast pointer, since a byte array need not be
                // aligned for a double.
                std::memcpy(&value, out, 8);
            }
            else
            {
                float single = 0;
                std::memcpy(&single, out, 4);
                value = single;
            }
            // For a refused text the output bytes are not looked at.
            if (std::string(c.outcome).empty())
            {
                // The expected value is rounded to float first for the narrow rows. A constant
                // such as 0.1 would otherwise differ from the float widened back to double.
                EXPECT_EQ(c.isDouble ? c.value : static_cast<double>(static_cast<float>(c.value)), value) << c.text;
            }
        }
        Recorder recorder;
        double nan = 0;
        std::int32_t length = 8;
        StringTypesConversion::ConvertCharToApproxNum("nan", 3, &nan, length, recorder, true);
        // NaN compares unequal even to itself, so it cannot be a row of the table above.
        EXPECT_TRUE(std::isnan(nan));
        EXPECT_EQ("", recorder.Last());
        // A null output only checks the text.
        StringTypesConversion::ConvertCharToApproxNum("2", 1, nullptr, length, recorder, true);
        // The recorder is the one used for "nan", so an empty outcome here also shows that neither
        // call posted.
        EXPECT_EQ("", recorder.Last());
    }

    // The number is cut to its integral part, which must be 0 or 1, so "1.5" is still a 1 but "2"
    // is too large. A negative non-zero value is refused even when it would cut to 0: "-0.1" is
    // too small here, whereas the integer reader takes "-0.5" as 0. Empty text is 22003 INVALID
    // here, not 22018.
    TEST(CToSqlTextParser, Bit)
    {
        const struct
        {
            const char* text;
            int bit;
            const char* outcome;
        } cases[] = {
            {"0", 0, ""},
            {" 1 ", 1, ""},
            {"1.0", 1, ""},
            {"0.00", 0, ""},
            {"1e0", 1, ""},
            {"0.4", 0, "01S07 ROUNDED_UP"},
            {"1.5", 1, "01S07 ROUNDED_DOWN"},
            {"2", 9, "22003 TOO_LARGE"},
            {"-0.1", 9, "22003 TOO_SMALL"},
            {"", 9, "22003 INVALID"},
            {"inf", 9, "22003 INVALID"},
            {"NaN", 9, "22003 INVALID"},
            {"x", 9, "22018"},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            // 9 is no bit value, so finding it afterwards in the refused rows proves that the
            // reader left the output alone.
            std::uint8_t bit = 9;
            StringTypesConversion::ConvertCharToBit(c.text, static_cast<std::int32_t>(std::strlen(c.text)), bit, recorder);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            EXPECT_EQ(c.bit, bit) << c.text;
        }
    }

    // A decimal is taken as it stands, without a dropped fraction, and up to 134 digits: 134
    // sevens pass and 135 are INVALID. The exponent is worked into the value, so "1e2" equals 100.
    TEST(CToSqlTextParser, ExactDecimals)
    {
        const struct
        {
            std::string text;
            bool ok;
            // A null pointer means that the row checks only the return value and the outcome.
            const char* value;
            const char* outcome;
        } cases[] = {
            {"  12.340 ", true, "12.340", ""},
            {"-0.5", true, "-0.5", ""},
            {"1e2", true, "100", ""},
            {"inf", false, "", "22003 TOO_LARGE"},
            {"NaN", false, "", "22003 INVALID"},
            {"-Infinity", false, "", "22003 TOO_SMALL"},
            {std::string(135, '7'), false, "", "22003 INVALID"},
            {std::string(134, '7'), true, nullptr, ""},
            {"12,5", false, "", "22018"},
            {"", false, "", "22018"},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            TDWExactNumericType value;
            // The reader sets these to the first and the last character of the number inside the
            // text, both inclusive. For "  12.340 " they point at offsets 2 and 7.
            const char* start = nullptr;
            const char* end = nullptr;
            const bool ok = StringTypesConversion::DoConvertCharToSqlExactNumeric(
                c.text.data(), static_cast<std::uint32_t>(c.text.size()), value, recorder, start, end);
            EXPECT_EQ(c.ok, ok) << c.text;
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            // The null test has to come before the std::string below is built, which must not be
            // given a null pointer.
            if (ok && (nullptr != c.value))
            {
                EXPECT_EQ(TDWExactNumericType(std::string(c.value), true), value) << c.text;
                // Works out the same span on its own by stripping spaces. It relies on a non-blank
                // character being there, which holds for each accepted row.
                std::string trimmed = c.text.substr(c.text.find_first_not_of(' '));
                trimmed.erase(trimmed.find_last_not_of(' ') + 1);
                // The constructor takes an end past the last character, hence end + 1.
                EXPECT_EQ(trimmed, std::string(start, end + 1)) << c.text;
            }
        }
    }

    // One row of a date read. Refused texts expect 0 in all three parts, the values the outputs
    // start with; the year is signed for texts such as "-0044-03-15".
    struct DateCase
    {
        std::string text;
        bool isInput;
        int year;
        int month;
        int day;
        const char* outcome;
    };

    // Takes a plain date, a {d '...'} clause or a timestamp in either form. A non-zero time of day
    // is dropped: application input gets 22008 and SQL data 01S07, and the date is delivered in
    // both cases. A midnight time loses nothing and posts nothing.
    TEST(CToSqlTextParser, Dates)
    {
        // Blanks may surround a plain date but not come before an escape clause. That mistake and
        // the empty text are 22018 for application input and 22003 INVALID for SQL data. Years run
        // here from -9999 to 9999, and year 0 is refused.
        const DateCase cases[] = {
            {"{d '2020-02-29'}", true, 2020, 2, 29, ""},
            {"2020-02-29", true, 2020, 2, 29, ""},
            {" 2020-02-29 ", true, 2020, 2, 29, ""},
            {"-0044-03-15", true, -44, 3, 15, ""},
            {"{ts '2020-02-29 10:00:00'}", true, 2020, 2, 29, "22008"},
            {"{ts '2020-02-29 10:00:00'}", false, 2020, 2, 29, "01S07 ROUNDED_DOWN"},
            {"2020-02-29 00:00:00.000", true, 2020, 2, 29, ""},
            {" {d '2020-02-29'}", true, 0, 0, 0, "22018"},
            {" {d '2020-02-29'}", false, 0, 0, 0, "22003 INVALID"},
            {"10:00:00", true, 0, 0, 0, "22018"},
            {"2021-02-29", true, 0, 0, 0, "22018"},
            // Century years are leap years only when divisible by 400.
            {"2000-02-29", true, 2000, 2, 29, ""},
            {"1900-02-29", true, 0, 0, 0, "22018"},
            {"2100-02-29", true, 0, 0, 0, "22018"},
            {"2020-04-31", true, 0, 0, 0, "22018"},
            {"2020-13-01", true, 0, 0, 0, "22018"},
            {"2020-00-10", true, 0, 0, 0, "22018"},
            {"9999-12-31", true, 9999, 12, 31, ""},
            {"-9999-01-01", true, -9999, 1, 1, ""},
            {"0000-01-01", true, 0, 0, 0, "22018"},
            {"{d '2020-02-29}", true, 0, 0, 0, "22018"},
            {"{t '10:00:00'}", true, 0, 0, 0, "22018"},
            {"x", true, 0, 0, 0, "22018"},
            {"", true, 0, 0, 0, "22018"},
            {"", false, 0, 0, 0, "22003 INVALID"},
        };
        for (const DateCase& c : cases)
        {
            // New for each row, so that an outcome posted for an earlier text cannot show up here.
            Recorder recorder;
            std::int16_t year = 0;
            std::uint16_t month = 0;
            std::uint16_t day = 0;
            StringTypesConversion::StringToDate(
                c.text.data(), static_cast<std::int32_t>(c.text.size()), c.isInput, year, month, day, recorder);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            EXPECT_EQ(c.year, year) << c.text;
            EXPECT_EQ(c.month, month) << c.text;
            EXPECT_EQ(c.day, day) << c.text;
        }
    }

    // Reads a plain time, a {t '...'} clause or the time part of a timestamp, whose date is
    // ignored without an outcome. A date alone has no time to give and is refused.
    TEST(CToSqlTextParser, Times)
    {
        const struct
        {
            std::string text;
            bool isInput;
            // The number of fraction digits the target keeps; non-zero digits beyond it count as
            // lost.
            std::int16_t precision;
            int hour;
            int minute;
            int second;
            // Counted in billionths of a second, so ".5" is 500000000. With precision 3, ".123456"
            // from SQL data is cut to 123000000 with 01S07, while application input gets 22008 and
            // the uncut 123456000. ".120000" at precision 2 loses only zeros and posts nothing.
            std::uint32_t fraction;
            const char* outcome;
        } cases[] = {
            {"{t '23:59:59'}", true, 0, 23, 59, 59, 0, ""},
            {" 23:59:61 ", true, 0, 23, 59, 61, 0, ""},
            {"{ts '2020-02-29 10:11:12'}", true, 0, 10, 11, 12, 0, ""},
            {"2020-02-29", true, 0, 0, 0, 0, 0, "22018"},
            {"00:00:00", true, 0, 0, 0, 0, 0, ""},
            {"10:00:00.123456", true, 3, 10, 0, 0, 123456000, "22008"},
            {"10:00:00.123456", false, 3, 10, 0, 0, 123000000, "01S07 ROUNDED_DOWN"},
            {"10:00:00.120000", true, 2, 10, 0, 0, 120000000, ""},
            {"12:00:00.5", true, 0, 12, 0, 0, 500000000, "22008"},
            {"24:00:00", true, 0, 0, 0, 0, 0, "22018"},
            {"{", true, 0, 0, 0, 0, 0, "22018"},
            {"{t '10:00'}", true, 0, 0, 0, 0, 0, "22018"},
            {"", true, 0, 0, 0, 0, 0, "22018"},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            std::uint16_t hour = 0;
            std::uint16_t minute = 0;
            std::uint16_t second = 0;
            std::uint32_t fraction = 0;
            StringTypesConversion::StringToTime(c.text.data(), static_cast<std::int32_t>(c.text.size()), c.isInput,
                c.precision, hour, minute, second, fraction, recorder);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            EXPECT_EQ(c.hour, hour) << c.text;
            EXPECT_EQ(c.minute, minute) << c.text;
            EXPECT_EQ(c.second, second) << c.text;
            EXPECT_EQ(c.fraction, fraction) << c.text;
        }
    }

    // A plain date becomes midnight of that day, yet the same date in a {d '...'} clause is
    // refused. Lost fraction digits follow the rule of the time reader: ".1234" at precision 3
    // stays 123400000 with 22008 for input and becomes 123000000 with 01S07 for SQL data.
    TEST(CToSqlTextParser, Timestamps)
    {
        const struct
        {
            std::string text;
            bool isInput;
            std::int16_t precision;
            // Refused rows expect a default-constructed timestamp, which is what the output starts
            // as.
            TDWTimestamp value;
            const char* outcome;
        } cases[] = {
            {"2020-02-29 10:00:00.5", true, 3, TDWTimestamp(2020, 2, 29, 10, 0, 0, 500000000), ""},
            {"{ts '2020-02-29 10:00:00'}", true, 0, TDWTimestamp(2020, 2, 29, 10, 0, 0, 0), ""},
            {"2020-02-29", true, 0, TDWTimestamp(2020, 2, 29, 0, 0, 0, 0), ""},
            {"2020-02-29 10:00:00.1234", true, 3, TDWTimestamp(2020, 2, 29, 10, 0, 0, 123400000), "22008"},
            {"2020-02-29 10:00:00.1234", false, 3, TDWTimestamp(2020, 2, 29, 10, 0, 0, 123000000),
                "01S07 ROUNDED_DOWN"},
            {"{d '2020-02-29'}", true, 0, TDWTimestamp(), "22018"},
            {"{d '2020-02-29'}", false, 0, TDWTimestamp(), "22018"},
            {"{x '2020-02-29 10:00:00.1'}", true, 0, TDWTimestamp(), "22018"},
            {"{x '2020-02-29 10:00:00.1'}", false, 0, TDWTimestamp(), "22003 INVALID"},
            // A text shorter than the escape clause is read as plain text.
            {"{x '2020-02-29 10:00:00'}", false, 0, TDWTimestamp(), "22018"},
            {"2020-13-01 00:00:00", true, 0, TDWTimestamp(), "22018"},
            {"", false, 0, TDWTimestamp(), "22003 INVALID"},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            TDWTimestamp value;
            StringTypesConversion::StringToTimestamp(
                c.text.data(), static_cast<std::int32_t>(c.text.size()), c.isInput, c.precision, &value, recorder);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            EXPECT_EQ(c.value, value) << c.text;
        }
    }

    // Three forms are accepted: the bare text, the text in braces and the {guid '...'} clause,
    // with blanks allowed around the whole. Inside the clause the spacing is strict: the blank
    // after guid is required and one before the closing brace is refused.
    TEST(CToSqlTextParser, Guids)
    {
        // Upper and lower case are mixed on purpose of the comparison: both must give the same
        // digits.
        const std::string bare = "01234567-89ab-CDEF-0123-456789abcdef";
        // The last two groups of the text, 0123 and 456789abcdef, joined and taken two digits at a
        // time in their written order.
        const std::uint8_t data4[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
        const TDWGuid expected(0x01234567u, 0x89AB, 0xCDEF, data4);
        const struct
        {
            std::string text;
            bool ok;
        } cases[] = {
            {"{guid '" + bare + "'}", true},
            {"  " + bare + " ", true},
            {"{" + bare + "}", true},
            {bare.substr(1), false},
            {"{guid'" + bare + "'}", false},
            {"{guid '" + bare + "' }", false},
            {"{guid '" + bare + "'}  ", true},
            {"", false},
            {"   ", false},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            TDWGuid value;
            // Starts at -1, which must survive a refused text; an accepted one sets it to the size
            // of the structure.
            std::int32_t length = -1;
            StringTypesConversion::ConvertCharToSqlGuid(
                c.text.data(), static_cast<std::int32_t>(c.text.size()), &value, length, recorder);
            // Each refusal has the same outcome, whether the text is empty, too short or badly
            // quoted.
            EXPECT_EQ(c.ok ? "" : "22003 INVALID", recorder.Last()) << c.text;
            EXPECT_EQ(c.ok ? static_cast<std::int32_t>(sizeof(TDWGuid)) : -1, length) << c.text;
            if (c.ok)
            {
                EXPECT_EQ(expected, value) << c.text;
            }
        }
    }

    // Two digits make one byte, in either case and with an optional 0x or 0X in front. Trailing
    // blanks are ignored, but a leading one is refused.
    TEST(CToSqlTextParser, Hexadecimal)
    {
        const struct
        {
            std::string text;
            // Goes in as the room in bytes and is replaced by the result length. Refused rows
            // expect it back unchanged, which is why their length is 8.
            std::int32_t capacity;
            std::string bytes;
            // Negative when the output was cut: "ABCDEF" decodes to three bytes, two fit, and the
            // reader reports -2 along with 01004.
            std::int32_t length;
            const char* outcome;
        } cases[] = {
            {"0x0A1b", 8, "\x0A\x1B"s, 2, ""},
            {"0X0a1B  ", 8, "\x0A\x1B"s, 2, ""},
            {"ABCDEF", 2, "\xAB\xCD"s, -2, "01004"},
            {"", 8, "", 0, ""},
            {"   ", 8, "", 0, ""},
            {"0xZZ", 8, "", 8, "22018"},
            // The prefix is removed from texts of three or more characters only.
            {"0x", 8, "", 8, "22018"},
            // An odd digit or an inner blank would be dropped silently: both are refused.
            {"ABC", 8, "", 8, "22018"},
            {"AB CD", 8, "", 8, "22018"},
            {" AB", 8, "", 8, "22018"},
        };
        for (const auto& c : cases)
        {
            Recorder recorder;
            // Eight bytes back every capacity used in the table, the largest being 8.
            unsigned char out[8] = {};
            std::int32_t length = c.capacity;
            StringTypesConversion::ConvertHexaStringToBinary(
                c.text.data(), static_cast<std::int32_t>(c.text.size()), out, length, false, recorder);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text;
            EXPECT_EQ(c.length, length) << c.text;
            // Compares as many bytes as the row lists, so a row with an empty list makes no claim
            // about the output.
            EXPECT_EQ(c.bytes, std::string(reinterpret_cast<const char*>(out), c.bytes.size())) << c.text;
        }
        // The full-length form reports the whole decoded length when cut.
        Recorder recorder;
        // Room for two of the three bytes that six digits decode to. With the flag set to true the
        // length comes back as 3, where the table's call with false gives -2.
        unsigned char out[2] = {};
        std::int32_t length = 2;
        StringTypesConversion::ConvertHexaStringToBinary("ABCDEF", 6, out, length, true, recorder);
        EXPECT_EQ(3, length);
        EXPECT_EQ("01004", recorder.Last());
        // A null output only validates.
        Recorder check;
        // Must still be 5 after both calls, as validation alone does not write a length.
        length = 5;
        StringTypesConversion::ConvertHexaStringToBinary("A1G2", 4, nullptr, length, false, check);
        EXPECT_EQ("22018", check.Last());
        StringTypesConversion::ConvertHexaStringToBinary("A1B2", 4, nullptr, length, false, check);
        // The recorder is shared by both calls, so one post in total means that the valid text
        // added none to the 22018 of the first.
        EXPECT_EQ(1u, check.m_posts.size());
        EXPECT_EQ(5, length);
    }

    // Narrowing keeps a character only if its code point fits into one byte, and refuses the whole
    // text otherwise.
    TEST(CToSqlTextParser, WideTextNarrowing)
    {
        // U+00E9 narrows to the byte E9 in each wide encoding; U+20AC is refused.
        const struct
        {
            EncodingType encoding;
            // These texts contain zero bytes, so they are written with the s suffix; built from a
            // plain literal, the string would end at the first zero.
            std::string text;
            bool ok;
        } cases[] = {
            {ENC_UTF16_LE, "a\0\xE9\0"s, true},
            {ENC_UTF16_BE, "\0a\0\xE9"s, true},
            {ENC_UTF32_LE, "a\0\0\0\xE9\0\0\0"s, true},
            {ENC_UTF32_BE, "\0\0\0a\0\0\0\xE9"s, true},
            {ENC_UTF16_LE, "a\0\xAC\x20"s, false},
            {ENC_UTF32_BE, "\0\0\0a\0\1\0\xE9"s, false},
        };
        for (const auto& c : cases)
        {
            const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(
                c.text.data(), static_cast<std::int32_t>(c.text.size()), c.encoding);
            // Fatal, because the lines below read through the pointer and must not run when it is
            // unexpectedly null.
            ASSERT_EQ(c.ok, !narrow.IsNull()) << c.encoding;
            if (c.ok)
            {
                // Two characters and the terminator, which the reported length includes.
                ASSERT_EQ(3u, narrow.GetLength());
                EXPECT_EQ("a\xE9"s, std::string(narrow.Get(), 2));
                EXPECT_EQ('\0', narrow[2]);
            }
        }
        // Every wide reader posts 22018 for text that cannot be narrowed.
        Recorder recorder;
        double value = 0;
        std::int32_t length = 8;
        // The temporary string lives until the end of the full expression, so its data() stays
        // valid during the call.
        StringTypesConversion::ConvertWCharToApproxNum("1\0\xAC\x20"s.data(), 4, &value, length, ENC_UTF16_LE,
            recorder, true);
        EXPECT_EQ("22018", recorder.Last());
        // The literal is split before the 5 because "\05" would be read as a single octal escape.
        // The six bytes are "1.5" in UTF-16 LE.
        StringTypesConversion::ConvertWCharToApproxNum("1\0.\0" "5\0"s.data(), 6, &value, length, ENC_UTF16_LE,
            recorder, true);
        // Still one post, the refusal above, so the valid text added none.
        EXPECT_EQ(1u, recorder.m_posts.size());
        EXPECT_EQ(1.5, value);
        unsigned char bytes[4] = {};
        // The room in the output, set again because the calls above used the same variable.
        length = 4;
        // Four bytes of UTF-16 narrow to the two digits "AB", which decode to the single byte
        // 0xAB, hence length 1.
        StringTypesConversion::ConvertCWCharToSqlBinary("A\0B\0"s.data(), 4, bytes, length, ENC_UTF16_LE, recorder);
        EXPECT_EQ(1, length);
        EXPECT_EQ(0xAB, bytes[0]);
        StringTypesConversion::ConvertCWCharToSqlBinary("A\0\xAC\x20"s.data(), 4, bytes, length, ENC_UTF16_LE, recorder);
        EXPECT_EQ("22018", recorder.Last());
    }

    // Case does not matter. An infinity may be shortened to any beginning of INFINITY with at
    // least three letters, so "iNfIn" matches, while "in" is too short and "INFINITYX" too long.
    // NaN has to match in full, and a leading minus is part of the infinity keyword.
    TEST(CToSqlTextParser, Keywords)
    {
        const struct
        {
            const char* text;
            StringTypesConversion::NumberKeyword keyword;
        } cases[] = {
            {"inf", StringTypesConversion::KEYWORD_POS_INFINITY},
            {"INFINITY", StringTypesConversion::KEYWORD_POS_INFINITY},
            {"iNfIn", StringTypesConversion::KEYWORD_POS_INFINITY},
            {"INFINITYX", StringTypesConversion::KEYWORD_NONE},
            {"nan", StringTypesConversion::KEYWORD_NAN},
            {"NaNa", StringTypesConversion::KEYWORD_NONE},
            {"-inf", StringTypesConversion::KEYWORD_NEG_INFINITY},
            {"-INFINITY", StringTypesConversion::KEYWORD_NEG_INFINITY},
            {"-in", StringTypesConversion::KEYWORD_NONE},
            {"in", StringTypesConversion::KEYWORD_NONE},
            {"i", StringTypesConversion::KEYWORD_NONE},
        };
        for (const auto& c : cases)
        {
            // The length is passed without the terminator, and it decides between a shortened
            // keyword and no match.
            EXPECT_EQ(c.keyword,
                StringTypesConversion::MatchKeyword(c.text, static_cast<std::uint32_t>(std::strlen(c.text))))
                << c.text;
        }
    }
}
