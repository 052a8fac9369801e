// Validation and text forms of the SQL value types.
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/LargeInteger.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// The raw layout: exponent at 0, magnitude words at 4, word count at 60, sign at 64, flag at 65.
std::vector<unsigned char> RawNumeric(
    std::int32_t in_exponent, const std::vector<std::uint32_t>& in_words, std::int8_t in_sign, int in_count = -1)
{
    // Starting from zeros leaves the flag at 65 and the unused words at zero, so a case deviates
    // from a valid value only where its arguments say so.
    std::vector<unsigned char> raw(sizeof(TDWExactNumericType), 0);
    // A negative in_count takes the count from in_words. An explicit one may contradict the words,
    // such as 15 for a single word or 1 for three words.
    const std::uint16_t count = static_cast<std::uint16_t>((in_count < 0) ? in_words.size() : in_count);
    std::memcpy(raw.data(), &in_exponent, 4);
    if (!in_words.empty())
    {
        // At most 14 words fit: 4 + 4 * 14 = 60 is where the count begins, and the buffer does not
        // grow for more.
        std::memcpy(raw.data() + 4, in_words.data(), 4 * in_words.size());
    }
    std::memcpy(raw.data() + 60, &count, 2);
    raw[64] = static_cast<unsigned char>(in_sign);
    return raw;
}

// Builds a value by laying the raw bytes over a default-constructed object. Validate is not
// involved, so callers have to pass a well-formed sign and word count themselves. The cast to
// void* states that overwriting the object bytewise is intended.
TDWExactNumericType Numeric(std::int32_t in_exponent, const std::vector<std::uint32_t>& in_words, std::int8_t in_sign)
{
    const std::vector<unsigned char> raw = RawNumeric(in_exponent, in_words, in_sign);
    TDWExactNumericType value;
    std::memcpy(static_cast<void*>(&value), raw.data(), raw.size());
    return value;
}

// Same technique as Numeric, for the bare magnitude: the words start at offset 0 and the count
// follows the 14 word slots at 4 * 14 = 56. An empty in_words gives count 0, which stands for
// zero.
LargeInteger Large(const std::vector<std::uint32_t>& in_words)
{
    unsigned char raw[sizeof(LargeInteger)] = {};
    const std::uint16_t count = static_cast<std::uint16_t>(in_words.size());
    if (!in_words.empty())
    {
        std::memcpy(raw, in_words.data(), 4 * in_words.size());
    }
    std::memcpy(raw + 56, &count, 2);
    LargeInteger value;
    std::memcpy(static_cast<void*>(&value), raw, sizeof(raw));
    return value;
}

// "key:p1,p2,..." of the ErrorException that in_call raises, the what() text of another
// exception, "" when nothing is raised.
std::string Raised(const std::function<void()>& in_call)
{
    try
    {
        // An exception that is neither an ErrorException nor a std::exception passes through and
        // fails the calling test.
        in_call();
    }
    catch (const ErrorException& e)
    {
        // The colon is added even without parameters, so a bare key reads "InvalidNumeric:". Each
        // parameter ends in a comma, which lets a test match a prefix up to a complete parameter.
        std::string text = e.GetMessageKeyOrText().GetAsUTF8() + ":";
        for (const orvex_wstring& parameter : e.GetMessageParams())
        {
            text += parameter.GetAsUTF8() + ",";
        }
        return text;
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

// 2^448 - 1, the largest magnitude that 14 words of 32 bits can hold. It has 135 decimal digits.
const char* const MAX_448 =
    "726838724295606890549323807888004534353641360687318060281490199180639288113397923326191050713763565560762521606266"
    "177933534601628614655";

TEST(TDWValueText, LargeIntegerText)
{
    const std::vector<std::uint32_t> max(14, 0xFFFFFFFFu);
    // 10^18 = 0x0DE0B6B3A7640000.
    const std::vector<std::uint32_t> e18 = {0xA7640000u, 0x0DE0B6B3u};
    // m_frac is the number of digits after the point. 123 with 5 is padded to ".00123", with no
    // zero before the point, and 10^18 has 19 digits, so 20 places need one padding zero. Zero is
    // "0" whatever the fraction, and a negative fraction acts like 0. The largest value with 50
    // places splits its 135 digits after the first 85. Words are given lowest first.
    struct Case
    {
        std::vector<std::uint32_t> m_words;
        std::int32_t m_frac;
        std::string m_text;
    } cases[] = {
        {{}, 2, "0"},
        {{123}, 2, "1.23"},
        {{123}, 5, ".00123"},
        {{123}, 0, "123"},
        {{123}, -1, "123"},
        {{1200}, 2, "12.00"},
        {{1000000000u}, 10, ".1000000000"},
        {e18, 20, ".01000000000000000000"},
        {max, 0, MAX_448},
        {max, 50, std::string(MAX_448, 85) + "." + std::string(MAX_448 + 85)},
    };
    for (const Case& c : cases)
    {
        // The longest text needs 135 digits, a point and the terminator, so 200 bytes leave room
        // for the '#' filling to reveal writes past the end.
        char buffer[200];
        std::memset(buffer, '#', sizeof(buffer));
        const std::int32_t length = Large(c.m_words).ToString(buffer, c.m_frac);
        // The returned length excludes the terminator. The next two checks pin down that exactly
        // one byte, the '\0', is written after the text.
        EXPECT_EQ(c.m_text, std::string(buffer, static_cast<std::size_t>(length)));
        EXPECT_EQ('\0', buffer[length]);
        EXPECT_EQ('#', buffer[length + 1]);
    }
}

TEST(TDWValueText, ExactNumericValidation)
{
    // An empty m_raised means the data is accepted. A zero word inside the count is allowed, but a
    // non-zero word beyond it is rejected, even when a zero word lies between, as in {5, 0, 9}
    // with count 1. The sign has to be 1 or -1.
    struct Case
    {
        const char* m_name;
        std::vector<unsigned char> m_raw;
        std::string m_raised;
    } cases[] = {
        {"valid", RawNumeric(-2, {5}, 1), ""},
        {"negative", RawNumeric(0, {5, 7}, -1), ""},
        {"top used word zero", RawNumeric(0, {5, 0}, 1), ""},
        {"count above 14", RawNumeric(0, {5}, 1, 15), "InvalidNumeric:"},
        {"word above the count", RawNumeric(0, {5, 0, 9}, 1, 1), "InvalidNumeric:"},
        {"sign 0", RawNumeric(0, {5}, 0), "InvalidNumeric:"},
        {"sign 2", RawNumeric(0, {5}, 2), "InvalidNumeric:"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_raised, Raised([&] { TDWExactNumericType::Validate(nullptr, c.m_raw.data(), 68); })) << c.m_name;
    }
    const std::vector<unsigned char> raw = RawNumeric(0, {5}, 1);
    // One byte short of the 68-byte size. Failed argument checks carry more text than the
    // condition, so only the expression or the parameter name is searched for.
    EXPECT_NE(std::string::npos, Raised([&] { TDWExactNumericType::Validate(nullptr, raw.data(), 67); })
                                     .find("sizeof(TDWExactNumericType) == in_length"));
    EXPECT_NE(std::string::npos, Raised([&] { TDWExactNumericType::Validate(nullptr, nullptr, 68); }).find("in_data"));
}

TEST(TDWValueText, ExactNumericText)
{
    // The value is sign * magnitude * 10^exponent: 123400 with -4 is "12.3400", trailing zeros
    // included. The leading-zero flag matters only when no digit stands before the point. Zero
    // loses its sign and any positive exponent, but a negative exponent keeps its places, and
    // "0.000" then has its leading zero even with the flag off.
    struct Case
    {
        TDWExactNumericType m_value;
        std::string m_plain;
        std::string m_leadingZero;
    } cases[] = {
        {Numeric(-4, {123400}, 1), "12.3400", "12.3400"},
        {Numeric(-2, {5}, 1), ".05", "0.05"},
        {Numeric(-1, {125}, -1), "-12.5", "-12.5"},
        {Numeric(-3, {5}, -1), "-.005", "-0.005"},
        {Numeric(3, {1}, 1), "1000", "1000"},
        {Numeric(0, {}, -1), "0", "0"},
        {Numeric(5, {}, 1), "0", "0"},
        {Numeric(-3, {}, -1), "0.000", "0.000"},
        {Numeric(0, std::vector<std::uint32_t>(14, 0xFFFFFFFFu), 1), MAX_448, MAX_448},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_plain, c.m_value.ToString(false));
        EXPECT_EQ(c.m_leadingZero, c.m_value.ToString(true));
    }
    // A 1 followed by 32767 zeros, so the text has to grow far beyond the digits of the magnitude.
    // Comparing the length is enough here.
    EXPECT_EQ(1u + 32767u, Numeric(32767, {1}, 1).ToString(true).size());
}

TEST(TDWValueText, DateTimeAndTimestampText)
{
    // Fills the fields without checking them, so that impossible dates can be built as well. The
    // arguments must fit the 16-bit fields, as 10000 still does.
    auto date = [](int y, unsigned m, unsigned d) {
        TDWDate value;
        value.Year = static_cast<std::int16_t>(y);
        value.Month = static_cast<std::uint16_t>(m);
        value.Day = static_cast<std::uint16_t>(d);
        return value;
    };
    EXPECT_EQ("2024-02-29", date(2024, 2, 29).ToString());
    // Years are padded to four digits, and a minus sign comes on top of those four.
    EXPECT_EQ("0005-01-01", date(5, 1, 1).ToString());
    EXPECT_EQ("-0044-03-15", date(-44, 3, 15).ToString());
    // There is no year 0, so years before it are shifted by one for the leap rule: -1 counts as 0
    // and -5 as -4, both leap years, while -2 counts as -1 and is not. 1900 fails as a century not
    // divisible by 400, and 2000 passes.
    const std::pair<TDWDate, bool> validity[] = {
        {date(-1, 2, 29), true}, {date(-5, 2, 29), true}, {date(-2, 2, 29), false}, {date(1900, 2, 29), false},
        {date(2000, 2, 29), true}, {date(0, 1, 1), false}, {date(9999, 12, 31), true}, {date(10000, 1, 1), false},
        {date(2024, 13, 1), false}, {date(2024, 4, 31), false}, {date(2024, 1, 0), false},
    };
    for (const auto& v : validity)
    {
        EXPECT_EQ(v.second, v.first.IsValid()) << v.first.Year << "-" << v.first.Month << "-" << v.first.Day;
    }
    // Formatting an invalid date raises instead of printing it. Only the key and the first two
    // parameters are compared; the rest is shown if the check fails.
    const std::string invalidDate = Raised([&] { date(2023, 2, 29).ToString(); });
    EXPECT_EQ(0u, invalidDate.find("InvalidOperation:ToString,TypedDataWrapper/TDWDate,")) << invalidDate;

    auto time = [](unsigned h, unsigned m, unsigned s, std::uint32_t f) {
        TDWTime value;
        value.Hour = static_cast<std::uint16_t>(h);
        value.Minute = static_cast<std::uint16_t>(m);
        value.Second = static_cast<std::uint16_t>(s);
        value.Fraction = f;
        return value;
    };
    // m_precision is the number of fraction digits, cut off and not rounded: 123987654 nanoseconds
    // at 3 give ".123". m_keep matters only when Fraction is exactly 0. A fraction of 5 is not
    // zero, so it prints ".000" at precision 3 even with m_keep false. Second 61 is a valid value.
    struct TimeCase
    {
        TDWTime m_value;
        std::uint16_t m_precision;
        bool m_keep;
        const char* m_text;
    } times[] = {
        {time(12, 34, 56, 500000000), 0, true, "12:34:56"},
        {time(12, 34, 56, 0), 3, false, "12:34:56"},
        {time(12, 34, 56, 0), 3, true, "12:34:56.000"},
        {time(1, 2, 3, 1), 9, false, "01:02:03.000000001"},
        {time(12, 0, 0, 123987654), 3, false, "12:00:00.123"},
        {time(12, 0, 0, 5), 3, false, "12:00:00.000"},
        {time(23, 59, 61, 999999999), 2, false, "23:59:61.99"},
    };
    for (const TimeCase& c : times)
    {
        EXPECT_EQ(c.m_text, c.m_value.ToString(c.m_precision, c.m_keep));
    }
    // Precision 10 is refused as an argument, while a bad field is refused as an invalid
    // operation. The fraction must stay below 10^9 even when precision 0 would not print it.
    EXPECT_EQ(0u, Raised([&] { time(1, 2, 3, 0).ToString(10, false); }).find("InvalidArgument:TypedDataWrapper/TDWTime,"));
    EXPECT_EQ(0u, Raised([&] { time(24, 0, 0, 0).ToString(0, false); }).find("InvalidOperation:ToString,"));
    EXPECT_EQ(0u, Raised([&] { time(1, 2, 3, 1000000000u).ToString(0, false); }).find("InvalidOperation:ToString,"));

    auto stamp = [&](int y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, std::uint32_t f) {
        TDWTimestamp value;
        value.Year = static_cast<std::int16_t>(y);
        value.Month = static_cast<std::uint16_t>(mo);
        value.Day = static_cast<std::uint16_t>(d);
        value.Hour = static_cast<std::uint16_t>(h);
        value.Minute = static_cast<std::uint16_t>(mi);
        value.Second = static_cast<std::uint16_t>(s);
        value.Fraction = f;
        return value;
    };
    // 6000000 nanoseconds are 6 milliseconds: three digits show ".006" and two show ".00".
    const TDWTimestamp sample = stamp(2024, 1, 2, 3, 4, 5, 6000000);
    EXPECT_EQ("2024-01-02 03:04:05.006", sample.ToString(3, false));
    EXPECT_EQ("2024-01-02 03:04:05.00", sample.ToString(2, false));
    // Unlike TDWTime, a timestamp accepts a precision above 9 and limits it to nine digits.
    EXPECT_EQ("2024-01-02 03:04:05.006000000", sample.ToString(12, false));
    // Precision 0 drops the point as well, even when zero fractions are to be kept.
    EXPECT_EQ("2024-01-02 03:04:05", sample.ToString(0, true));
    EXPECT_EQ("-0044-03-15 12:00:00", stamp(-44, 3, 15, 12, 0, 0, 0).ToString(0, false));
    EXPECT_EQ("-9999-12-31 23:59:61.000000000", stamp(-9999, 12, 31, 23, 59, 61, 0).ToString(9, true));
    EXPECT_EQ("2024-02-29 00:00:00", stamp(2024, 2, 29, 0, 0, 0, 0).ToString(3, false));
    // The error names ToCharArray although ToString was called, so ToString does its formatting
    // and checking through it.
    EXPECT_EQ(0u, Raised([&] { stamp(2023, 2, 29, 0, 0, 0, 0).ToString(3, false); }).find("InvalidOperation:ToCharArray,"));
    EXPECT_EQ(0u, Raised([&] { stamp(2024, 2, 29, 0, 60, 0, 0).ToString(3, false); }).find("InvalidOperation:"));

    // The longest text, with a negative year and nine fraction digits, has 30 characters, so 32
    // bytes hold it and its terminator.
    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    sample.ToCharArray(buffer, 1, false);
    EXPECT_STREQ("2024-01-02 03:04:05.0", buffer);
}

TEST(TDWValueText, GuidText)
{
    TDWGuid guid;
    EXPECT_EQ("00000000-0000-0000-0000-000000000000", guid.ToString());
    // The three integers print as numbers, highest digit first, whatever the byte order in memory.
    // Data4 prints byte by byte in storage order, with a dash after its second byte. Hex letters
    // are upper case.
    guid.Data1 = 0x00112233u;
    guid.Data2 = 0x4455;
    guid.Data3 = 0x6677;
    const unsigned char data4[8] = {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::memcpy(guid.Data4, data4, 8);
    EXPECT_EQ("00112233-4455-6677-8899-AABBCCDDEEFF", guid.ToString());

    // 36 characters, room for a terminator and one guard byte. Without termination exactly 36
    // bytes are written and both '#' stay; with it, byte 36 becomes '\0' and byte 37 must stay
    // untouched.
    char buffer[38];
    std::memset(buffer, '#', sizeof(buffer));
    guid.ToCharArray(buffer, false);
    EXPECT_EQ("00112233-4455-6677-8899-AABBCCDDEEFF##", std::string(buffer, 38));
    guid.ToCharArray(buffer, true);
    EXPECT_EQ('\0', buffer[36]);
    EXPECT_EQ('#', buffer[37]);
    EXPECT_NE(std::string::npos, Raised([&] { guid.ToCharArray(nullptr, true); }).find("in_target"));
}

} // namespace
