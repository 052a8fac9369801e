// The interval values: accept/reject tables over the thirteen kinds, text, keys, hashes, arithmetic.
#include "Support/ErrorException.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"
#include "Support/TypedDataWrapper/ISortKeyGetter.h"

#include "Support/TypedDataWrapper/TDWHash.h"

#include <gtest/gtest.h>

#include <gmp.h>

#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace {

// Turns the outcome of an action into text that can be compared: the message key of an
// ErrorException, "assert" for a runtime_error, or an empty string when nothing was thrown. An
// exception of another type passes through and fails the test.
std::string KeyOf(const std::function<void()>& in_action)
{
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

// The key goes into a string with its explicit length because it may contain zero bytes.
// std::string compares characters as unsigned bytes, so < on two results gives the same order as
// memcmp.
template <class T>
std::string SortKey(const T& in_value)
{
    unsigned char key[T::SORTKEY_LENGTH];
    in_value.GetSortKey(key, sizeof(key));
    return std::string(reinterpret_cast<const char*>(key), sizeof(key));
}

std::string Hex(const std::string& in_bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned, since a negative char would shift to a negative index into
    // the digits.
    for (unsigned char c : in_bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One row: a kind, a text, the leading and fractional precision (-1: the short form), the error
// key with the raising flag ("" when accepted) and, when accepted, the value's text at the
// precision given (or its own).
struct Row
{
    const char* kind;
    const char* text;
    int leading;
    int fraction;
    const char* error;
    const char* printed;
};

template <class T>
std::string Printed(const T& in_value, int)
{
    return in_value.ToString();
}

// A negative precision prints the fraction as the value holds it. Otherwise the text has
// in_fraction digits, and the false flag drops a zero fraction, so "1 2:3:4" at precision 6 prints
// as "1 02:03:04".
template <class T>
std::string PrintedSeconds(const T& in_value, int in_fraction)
{
    return (in_fraction < 0) ? in_value.ToString() : in_value.ToString(static_cast<std::uint16_t>(in_fraction), false);
}

// For kinds without a fraction; the row's fraction is ignored. A raising Set leaves by its
// exception, so "invalid" is returned only when a rejected text was set quietly.
template <class T>
std::string RunWhole(const Row& in_row, bool in_throw)
{
    T value;
    if (in_row.leading < 0)
    {
        value.Set(in_row.text, static_cast<std::uint32_t>(std::strlen(in_row.text)), in_throw);
    }
    else
    {
        value.Set(in_row.text, static_cast<std::uint32_t>(std::strlen(in_row.text)),
            static_cast<std::uint32_t>(in_row.leading), in_throw);
    }
    return value.IsValid() ? value.ToString() : "invalid";
}

// The counterpart for kinds that end in seconds. The leading precision alone chooses the overload
// of Set, and the fraction is then used once more to choose how the value is printed.
template <class T>
std::string RunSeconds(const Row& in_row, bool in_throw)
{
    T value;
    if (in_row.leading < 0)
    {
        value.Set(in_row.text, static_cast<std::uint32_t>(std::strlen(in_row.text)), in_throw);
    }
    else
    {
        value.Set(in_row.text, static_cast<std::uint32_t>(std::strlen(in_row.text)),
            static_cast<std::uint32_t>(in_row.leading), static_cast<std::uint32_t>(in_row.fraction), in_throw);
    }
    return value.IsValid() ? PrintedSeconds(value, in_row.fraction) : "invalid";
}

// Picks the class for the row's kind. The five single-field kinds share one class, and a name not
// listed falls through to the seconds class, so a misspelled kind in the table would be run as
// SECOND.
std::string RunRow(const Row& in_row, bool in_throw)
{
    // Held as a string so that == compares the characters and not two pointers.
    const std::string kind = in_row.kind;
    if (("YEAR" == kind) || ("MONTH" == kind) || ("DAY" == kind) || ("HOUR" == kind) || ("MINUTE" == kind))
    {
        return RunWhole<TDWSingleFieldInterval>(in_row, in_throw);
    }
    if ("YEAR TO MONTH" == kind)
    {
        return RunWhole<TDWYearMonthInterval>(in_row, in_throw);
    }
    if ("DAY TO HOUR" == kind)
    {
        return RunWhole<TDWDayHourInterval>(in_row, in_throw);
    }
    if ("DAY TO MINUTE" == kind)
    {
        return RunWhole<TDWDayMinuteInterval>(in_row, in_throw);
    }
    if ("HOUR TO MINUTE" == kind)
    {
        return RunWhole<TDWHourMinuteInterval>(in_row, in_throw);
    }
    if ("DAY TO SECOND" == kind)
    {
        return RunSeconds<TDWDaySecondInterval>(in_row, in_throw);
    }
    if ("HOUR TO SECOND" == kind)
    {
        return RunSeconds<TDWHourSecondInterval>(in_row, in_throw);
    }
    if ("MINUTE TO SECOND" == kind)
    {
        return RunSeconds<TDWMinuteSecondInterval>(in_row, in_throw);
    }
    return RunSeconds<TDWSecondInterval>(in_row, in_throw);
}

}

TEST(IntervalTextTest, AcceptRejectOverTheThirteenKinds)
{
    // The leading precision counts digits, so "123" at precision 2 is LeadingPrecisionExceeded. A
    // value above 999999999 is out of range whatever the precision: "1000000000" breaks the
    // precision at 9, but at 14 it passes that check and gets the invalid-value key of its kind.
    // Accepted text is normalized, as in "5-3" to "5-03" and "-0" to "0". A fractional precision
    // of 10 is refused even for a one-digit fraction.
    const Row rows[] = {
        // single fields
        { "YEAR", "-5", 9, 0, "", "-5" }, { "MONTH", "-0", 9, 0, "", "0" }, { "DAY", "+12", 2, 0, "", "12" },
        { "HOUR", "123", 2, 0, "LeadingPrecisionExceeded", "" }, { "MINUTE", "1000000000", 9, 0, "LeadingPrecisionExceeded", "" },
        { "DAY", "1000000000", 14, 0, "InvalidSingleFieldIntervalValue", "" }, { "YEAR", "", 9, 0, "InvalidSingleFieldIntervalValue", "" },
        { "MONTH", "-", 9, 0, "InvalidSingleFieldIntervalValue", "" }, { "HOUR", "1 2", 9, 0, "InvalidSingleFieldIntervalValue", "" },
        { "MINUTE", "4294967296", 14, 0, "InvalidSingleFieldIntervalValue", "" },
        // year to month
        { "YEAR TO MONTH", "5-03", 9, 0, "", "5-03" }, { "YEAR TO MONTH", "-5-3", 9, 0, "", "-5-03" },
        { "YEAR TO MONTH", "+0-00", 9, 0, "", "0-00" }, { "YEAR TO MONTH", "-0-00", 9, 0, "", "0-00" },
        { "YEAR TO MONTH", "5-12", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "5", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "5-", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "-03", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "5 -03", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "5-03-1", 9, 0, "InvalidYearMonthIntervalValue", "" },
        { "YEAR TO MONTH", "100-00", 2, 0, "LeadingPrecisionExceeded", "" }, { "YEAR TO MONTH", "99-11", 2, 0, "", "99-11" },
        { "YEAR TO MONTH", "999999999-11", 9, 0, "", "999999999-11" },
        { "YEAR TO MONTH", "1000000000-00", 9, 0, "LeadingPrecisionExceeded", "" },
        // day to hour, day to minute, hour to minute
        { "DAY TO HOUR", "-123 23", 9, 0, "", "-123 23" }, { "DAY TO HOUR", "1 24", 9, 0, "InvalidDayHourIntervalValue", "" },
        { "DAY TO HOUR", "1", 9, 0, "InvalidDayHourIntervalValue", "" }, { "DAY TO HOUR", "1  2", 9, 0, "InvalidDayHourIntervalValue", "" },
        { "DAY TO MINUTE", "1 2:3", 9, 0, "", "1 02:03" }, { "DAY TO MINUTE", "1 2", 9, 0, "InvalidDayMinuteIntervalValue", "" },
        { "DAY TO MINUTE", "1 2:60", 9, 0, "InvalidDayMinuteIntervalValue", "" },
        { "HOUR TO MINUTE", "-25:59", 9, 0, "", "-25:59" }, { "HOUR TO MINUTE", "1:60", 9, 0, "InvalidHourMinuteIntervalValue", "" },
        { "HOUR TO MINUTE", "123:4", 2, 0, "LeadingPrecisionExceeded", "" }, { "HOUR TO MINUTE", "123:4", -1, 0, "", "123:04" },
        { "HOUR TO MINUTE", "100:05", 9, 0, "", "100:05" },
        // day to second, precision form
        { "DAY TO SECOND", "1 02:03:04.5", 9, 6, "", "1 02:03:04.500000" }, { "DAY TO SECOND", "1 2:3:4", 9, 6, "", "1 02:03:04" },
        { "DAY TO SECOND", "-1 2:3:4.567", 9, 6, "", "-1 02:03:04.567000" }, { "DAY TO SECOND", "-0 0:0:0", 9, 6, "", "0 00:00:00" },
        { "DAY TO SECOND", "123 1:2:3", 2, 6, "LeadingPrecisionExceeded", "" }, { "DAY TO SECOND", "99 1:2:3", 2, 6, "", "99 01:02:03" },
        { "DAY TO SECOND", "300000000 1:2:3", 14, 6, "", "300000000 01:02:03" },
        { "DAY TO SECOND", "1000000000 1:2:3", 14, 6, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", "1 1:2:3.1234567", 9, 6, "FractionalPrecisionExceeded", "" },
        { "DAY TO SECOND", "1 2:3:4.5", 9, 0, "FractionalPrecisionExceeded", "" },
        { "DAY TO SECOND", "1 2:3:4.5", 9, 10, "FractionalPrecisionExceeded", "" },
        { "DAY TO SECOND", "1 25:2:3", 9, 6, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", " 1 2:3:4", 9, 6, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", "1 2:3:4 ", 9, 6, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", "1 2:3:4.", 9, 6, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", "1 +2:3:4.5", 9, 6, "", "1 02:03:04.500000" },
        { "DAY TO SECOND", "-", 9, 6, "InvalidDaySecondIntervalValue", "" },
        // day to second, short form: the fraction digits as written and required
        { "DAY TO SECOND", "1 02:03:04.5", -1, -1, "", "1 02:03:04.5" },
        { "DAY TO SECOND", "1 2:3:4", -1, -1, "InvalidDaySecondIntervalValue", "" },
        { "DAY TO SECOND", "+0 0:0:0", -1, -1, "InvalidDaySecondIntervalValue", "" },
        // hour to second, minute to second, second
        { "HOUR TO SECOND", "100:00:01.25", 9, 2, "", "100:00:01.25" }, { "HOUR TO SECOND", "1:2", 9, 2, "InvalidHourSecondIntervalValue", "" },
        { "HOUR TO SECOND", "1:60:00", 9, 2, "InvalidHourSecondIntervalValue", "" },
        { "MINUTE TO SECOND", "61:02.1", -1, -1, "", "61:02.1" }, { "MINUTE TO SECOND", "1.5", 9, 6, "InvalidMinuteSecondIntervalValue", "" },
        { "MINUTE TO SECOND", "1:60", 9, 6, "InvalidMinuteSecondIntervalValue", "" },
        { "SECOND", "5", 9, 6, "", "5" }, { "SECOND", "5.25", 9, 6, "", "5.250000" }, { "SECOND", "-5.25", -1, -1, "", "-5.25" },
        { "SECOND", "5.", 9, 6, "InvalidSecondIntervalValue", "" }, { "SECOND", ".5", 9, 6, "InvalidSecondIntervalValue", "" },
        { "SECOND", "1000000000", 14, 6, "InvalidSecondIntervalValue", "" },
    };
    for (const Row& row : rows)
    {
        // Filled through the lambda's reference capture, since KeyOf hands back only the error.
        std::string printed;
        EXPECT_EQ(row.error, KeyOf([&] { printed = RunRow(row, true); })) << row.kind << " '" << row.text << "'";
        // An empty error text marks an accepted row; a rejected row is run a second time with the
        // raising flag off.
        if ('\0' == row.error[0])
        {
            EXPECT_EQ(row.printed, printed) << row.kind << " '" << row.text << "'";
        }
        else
        {
            // Quietly: never raises; the value is left invalid (or out of range).
            EXPECT_EQ("", KeyOf([&] { printed = RunRow(row, false); })) << row.kind << " '" << row.text << "'";
            // The second run has overwritten the variable, so this sees the quiet result.
            EXPECT_EQ("invalid", printed) << row.kind << " '" << row.text << "'";
        }
    }
    // The parameter of a short-form failure is the text after its sign.
    try
    {
        // This constructor takes no precision and so follows the short form, which demands a
        // fraction; the text has none and must raise.
        TDWDaySecondInterval value("+0 0:0:0", true);
        ADD_FAILURE();
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("InvalidDaySecondIntervalValue", e.GetMessageKeyOrText().GetAsUTF8());
    }
    TDWDaySecondInterval quiet;
    // A quiet failure does not wipe the parsed fields: the hour stays 25 and only IsValid tells
    // that the value is unusable. The 8 is the length of the text.
    quiet.Set("1 25:2:3", 8u, 9u, 6u, false);
    EXPECT_EQ(25u, quiet.m_hour);
    EXPECT_FALSE(quiet.IsValid());
    TDWDaySecondInterval sign;
    // With no digits after it, the minus is still recorded, and the day is left at the largest
    // 32-bit number.
    sign.Set("-", 1u, 9u, 6u, false);
    EXPECT_TRUE(sign.m_isNegative);
    EXPECT_EQ(4294967295u, sign.m_day);
}

TEST(IntervalTextTest, FormattingAndHelpers)
{
    // The fraction is a plain count whose weight depends on the precision it is printed with. The
    // same 5 gives ".5" in its own form, ".000005" at six digits and ".05" at two.
    const TDWDaySecondInterval value(1, 2, 3, 4, 5, false);
    EXPECT_EQ("1 02:03:04.5", value.ToString());
    EXPECT_EQ("1 02:03:04.000005", value.ToString(6, false));
    EXPECT_EQ("1 02:03:04.05", value.ToString(2, true));
    // 500000 has six digits and cannot be shown in two, so it is refused instead of being cut.
    EXPECT_EQ("InvalidArgument", KeyOf([] { (void)TDWDaySecondInterval(1, 2, 3, 4, 500000, false).ToString(2, false); }));
    // The last argument decides what happens to a zero fraction: false leaves it out, true prints
    // it as zeros.
    EXPECT_EQ("-1 02:03:04", TDWDaySecondInterval(1, 2, 3, 4, 0, true).ToString(6, false));
    EXPECT_EQ("-1 02:03:04.000000", TDWDaySecondInterval(1, 2, 3, 4, 0, true).ToString(6, true));
    EXPECT_EQ("-5", TDWSecondInterval(5, 0, true).ToString(6, false));
    EXPECT_EQ("-5.25", TDWSecondInterval(5, 25, true).ToString());
    EXPECT_EQ("-7", TDWSingleFieldInterval(7, true).ToString());
    // Setting the fields directly bypasses the constructor's check. Printing then fails with
    // InvalidOperation, whereas the constructor refuses the same hour with the key of its kind.
    TDWDayHourInterval bad;
    bad.m_day = 1;
    bad.m_hour = 24;
    EXPECT_EQ("InvalidOperation", KeyOf([&] { (void)bad.ToString(); }));
    EXPECT_EQ("InvalidDayHourIntervalValue", KeyOf([] { TDWDayHourInterval value(1, 24, false); }));

    char buffer[5];
    // The text is read through the returned pointer, which need not be the start of the buffer.
    // The flag at the end asks for zero padding to the width, here two digits.
    EXPECT_STREQ("5", GetLeadingIntervalField(5, false, 2, buffer, 4, false));
    EXPECT_STREQ("05", GetLeadingIntervalField(5, false, 2, buffer, 4, true));
    // The sign, two digits and the terminator fill the four bytes given, so the text must begin at
    // the start of the buffer.
    char* negative = GetLeadingIntervalField(5, true, 2, buffer, 4, true);
    EXPECT_STREQ("-05", negative);
    EXPECT_EQ(buffer, negative);
    EXPECT_STREQ("000", GetLeadingIntervalField(0, false, 3, buffer, 5, true));
    // Three digits exceed the width of two, and with sign and terminator they would need five
    // bytes where four are given.
    EXPECT_EQ("assert", KeyOf([&] { GetLeadingIntervalField(123, true, 2, buffer, 4, true); }));

    // Pointer and length are both advanced past the blanks and the sign. The result is false for a
    // minus and true for a plus or no sign.
    const char* text = "  -12";
    std::uint32_t length = 5;
    EXPECT_FALSE(LTrimAndGetSign(text, length));
    EXPECT_EQ(std::string("12"), std::string(text, length));
    // Blanks after the sign are kept, so the remaining text is " 3".
    text = " + 3";
    length = 4;
    EXPECT_TRUE(LTrimAndGetSign(text, length));
    EXPECT_EQ(std::string(" 3"), std::string(text, length));
    // A tab is not trimmed. It hides the minus behind it, so the text counts as unsigned and its
    // length stays 3.
    text = "\t-1";
    length = 3;
    EXPECT_TRUE(LTrimAndGetSign(text, length));
    EXPECT_EQ(3u, length);

    // The size includes the sign and the terminator: 1 for the sign, 2 day digits, 9 for "
    // hh:mm:ss", 7 for the point and six digits, and 1 for the terminator make 20. Precision 0
    // drops the point too, giving 13.
    EXPECT_EQ(20u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_DAY_TO_SECOND>(2, 6));
    EXPECT_EQ(13u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_DAY_TO_SECOND>(2, 0));
    EXPECT_EQ(7u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_YEAR_TO_MONTH>(2, 0));
    // A kind without seconds ignores the fractional precision: sign, two digits and terminator.
    EXPECT_EQ(4u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_MONTH>(2, 3));
}

// Comparing two keys as bytes must give the same answer as comparing the values, for equality as
// well as order, and a value must be recoverable from its key. Random pairs are followed by fixed
// keys that pin the byte layout.
TEST(IntervalValueTest, SortKeysOrderEveryKind)
{
    std::mt19937 rng(17);
    // Only 0, 1 and 2 are drawn, so zeros, equal values and ties in the leading fields come up
    // often; wide random numbers would mostly differ in the first field.
    const auto small = [&rng]() { return static_cast<std::uint32_t>(rng() % 3); };
    for (int round = 0; round < 2000; ++round)
    {
        const bool n1 = (0 != rng() % 2);
        const bool n2 = (0 != rng() % 2);
        // A generic lambda serves every interval class. A failed ASSERT leaves only the lambda,
        // and the remaining checks still run.
        const auto check = [&](const auto& a, const auto& b) {
            ASSERT_EQ(a < b, SortKey(a) < SortKey(b));
            ASSERT_EQ(a == b, SortKey(a) == SortKey(b));
            // decltype of the parameter is a const reference; decay strips it so that T can be
            // constructed and its static length read.
            typedef typename std::decay<decltype(a)>::type T;
            const std::string key = SortKey(a);
            ASSERT_TRUE(a == T(reinterpret_cast<const unsigned char*>(key.data()), T::SORTKEY_LENGTH, true));
        };
        check(TDWSingleFieldInterval(small(), n1), TDWSingleFieldInterval(small(), n2));
        check(TDWYearMonthInterval(small(), small(), n1), TDWYearMonthInterval(small(), small(), n2));
        check(TDWDayHourInterval(small(), small(), n1), TDWDayHourInterval(small(), small(), n2));
        check(TDWDayMinuteInterval(small(), small(), small(), n1), TDWDayMinuteInterval(small(), small(), small(), n2));
        check(TDWHourMinuteInterval(small(), small(), n1), TDWHourMinuteInterval(small(), small(), n2));
        check(TDWDaySecondInterval(small(), small(), small(), small(), small(), n1),
            TDWDaySecondInterval(small(), small(), small(), small(), small(), n2));
        check(TDWHourSecondInterval(small(), small(), small(), small(), n1),
            TDWHourSecondInterval(small(), small(), small(), small(), n2));
        check(TDWMinuteSecondInterval(small(), small(), small(), n1), TDWMinuteSecondInterval(small(), small(), small(), n2));
        check(TDWSecondInterval(small(), small(), n1), TDWSecondInterval(small(), small(), n2));
    }
    // One sign byte, 01 for a positive value, is followed by each field as a big-endian 32-bit
    // number.
    EXPECT_EQ("010000000100000002", Hex(SortKey(TDWDayHourInterval(1, 2, false))));
    // A negative value has sign byte 00 and complemented fields: 2 becomes FFFFFFFD. A larger
    // magnitude thus gives a smaller key, and -2 sorts before -1.
    EXPECT_EQ("00FFFFFFFDFFFFFFFD", Hex(SortKey(TDWDayHourInterval(2, 2, true))));
    EXPECT_EQ("00FFFFFFFEFFFFFFFD", Hex(SortKey(TDWYearMonthInterval(1, 2, true))));
    EXPECT_LT(SortKey(TDWYearMonthInterval(1, 2, true)), SortKey(TDWYearMonthInterval()));
    // The key of a negative zero. Reading it back keeps the minus, unlike the constructor from
    // fields, which drops the sign of a zero further down.
    const unsigned char negativeZero[9] = { 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_TRUE(TDWDayHourInterval(negativeZero, 9, true).m_isNegative);
    // One byte short of the nine that the key needs.
    unsigned char short8[8];
    EXPECT_EQ("assert", KeyOf([&] { TDWDayHourInterval().GetSortKey(short8, 8); }));
    // A non-zero sign byte other than 1 is also read as positive.
    const unsigned char seven[5] = { 7, 0, 0, 0, 1 };
    EXPECT_FALSE(TDWSingleFieldInterval(seven, 5, true).m_isNegative);
    // Zero has no sign, also after negation.
    TDWDaySecondInterval zero;
    -zero;
    EXPECT_EQ(TDWDaySecondInterval(), zero);
    EXPECT_TRUE(TDWDayHourInterval(1, 0, true) < TDWDayHourInterval());
    EXPECT_TRUE(TDWDayHourInterval(2, 0, true) < TDWDayHourInterval(1, 0, true));
    EXPECT_FALSE(TDWDayHourInterval(0u, 0u, true).m_isNegative);
    // The hash input: the fields little-endian and the sign byte.
    const TDWDayHourInterval oneOne(1, 1, false);
    // A null pointer contributes nothing, so the seed comes back unchanged.
    EXPECT_EQ(77u, oneOne.Hash(nullptr, 77));
    // Nine packed bytes: day 1 and hour 1, lowest byte first, then the sign. Matching this hash
    // shows that padding in the object does not enter the result.
    const unsigned char packed[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 0 };
    EXPECT_EQ(TDWHash::Murmur3Low64(packed, 9, 0), oneOne.Hash(reinterpret_cast<const unsigned char*>(&oneOne), 0));
    const TDWDayHourInterval negatedOneOne(1, 1, true);
    const unsigned char packedNegative[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    EXPECT_EQ(TDWHash::Murmur3Low64(packedNegative, 9, 0),
        negatedOneOne.Hash(reinterpret_cast<const unsigned char*>(&negatedOneOne), 0));
    EXPECT_NE(oneOne.Hash(reinterpret_cast<const unsigned char*>(&oneOne), 0),
        TDWDayHourInterval(1, 1, true).Hash(reinterpret_cast<const unsigned char*>(&oneOne), 1));
    // Invalidating changes the fields but leaves the sign as it was.
    TDWSecondInterval invalid(5, 0, true);
    invalid.SetToInvalidValue();
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_TRUE(invalid.m_isNegative);
    // The static check refuses a ten-digit fraction, while a value built with the same fraction
    // still reports itself valid. The two are not interchangeable.
    EXPECT_FALSE(TDWDaySecondInterval::Validate(1, 1, 1, 1, 1000000000u));
    EXPECT_TRUE(TDWDaySecondInterval(1, 1, 1, 1, 1000000000u, false).IsValid());
}

// The last argument of Add, Subtract, DoMultiply and DoDivide is the number of fraction digits,
// and it gives the fraction field its unit: at 1 the field counts tenths of a second, at 9
// billionths. Both operands and the result use that same unit.
TEST(IntervalValueTest, Arithmetic)
{
    // 1 23:59:59.9 plus 0.2 seconds carries through every field up to the day and leaves one
    // tenth.
    EXPECT_EQ(TDWDaySecondInterval(2, 0, 0, 0, 1, false),
        TDWDaySecondInterval(1, 23, 59, 59, 9, false).Add(TDWDaySecondInterval(0, 0, 0, 0, 2, false), 1));
    EXPECT_EQ(TDWDaySecondInterval(0, 0, 0, 0, 5, false),
        TDWDaySecondInterval(0, 0, 0, 1, 0, false).Add(TDWDaySecondInterval(0, 0, 0, 0, 5, true), 1));
    // 0.5 minus 1.0 crosses zero, so the result takes the minus and keeps a positive magnitude of
    // five tenths.
    EXPECT_EQ(TDWDaySecondInterval(0, 0, 0, 0, 5, true),
        TDWDaySecondInterval(0, 0, 0, 0, 5, false).Subtract(TDWDaySecondInterval(0, 0, 0, 1, 0, false), 1));
    // 100000 days are 8640000000 seconds, more than 32 bits hold, so the sum needs a wider
    // intermediate.
    EXPECT_EQ(TDWDaySecondInterval(100000, 0, 0, 1, 0, false),
        TDWDaySecondInterval(100000, 0, 0, 0, 0, false).Add(TDWDaySecondInterval(0, 0, 0, 1, 0, false), 0));
    // Nine fraction digits are the limit; 10 is refused even for two zeros.
    EXPECT_EQ("assert", KeyOf([] { (void)TDWDaySecondInterval().Add(TDWDaySecondInterval(), 10); }));
    // Twice 600000000 is 1200000000, which fits the 32-bit field but exceeds the 999999999 days
    // allowed. The + operator raises, whereas += stores the sum and leaves the value invalid, so
    // its caller has to check.
    const TDWDayHourInterval big(600000000, 0, false);
    EXPECT_EQ("InvalidDayHourIntervalValue", KeyOf([&] { (void)(big + big); }));
    TDWDayHourInterval sum(big);
    sum += big;
    EXPECT_EQ(1200000000u, sum.m_day);
    EXPECT_FALSE(sum.IsValid());
    // Opposite values cancel to a zero without a sign, also when adding in place.
    TDWDayHourInterval self(3, 4, false);
    self += TDWDayHourInterval(3, 4, true);
    EXPECT_FALSE(self.m_isNegative);
    EXPECT_EQ(TDWDayHourInterval(), TDWDayHourInterval(3, 4, false) + TDWDayHourInterval(3, 4, true));
    // 1.5 seconds times 3 is 4.5, where the fraction of 15 tenths carries one second.
    EXPECT_EQ(TDWSecondInterval(4, 5, false), TDWSecondInterval(1, 5, false).DoMultiply(3ll, 1));
    EXPECT_EQ(TDWSecondInterval(4, 5, true), TDWSecondInterval(1, 5, false).DoMultiply(-3ll, 1));
    EXPECT_FALSE(TDWSecondInterval().DoMultiply(-2ll, 1).m_isNegative);
    // The product is 1000000000 days, one more than the largest valid count.
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWDaySecondInterval(500000000, 0, 0, 0, 0, false).DoMultiply(2ll, 0); }));
    // One second is ten tenths; divided by 3 that leaves three, the rest being cut off and not
    // rounded.
    EXPECT_EQ(TDWSecondInterval(0, 3, false), TDWSecondInterval(1, 0, false).DoDivide(3ll, 1));
    // The divisor is 2 to the power 32 plus 1. Cut to 32 bits it would be 1 and the result would
    // wrongly stay 7 seconds.
    EXPECT_EQ(TDWSecondInterval(), TDWSecondInterval(7, 0, false).DoDivide((1ll << 32) + 1, 0));
    EXPECT_EQ(TDWSecondInterval(0, 700000000, false), TDWSecondInterval(7, 0, false).DoDivide(10ll, 9));
    // One day is 24 hours, times 1.5 is 36, hence 1 day 12 hours. The next factor gives 7.2 hours
    // and is truncated to 7.
    EXPECT_EQ(TDWDayHourInterval(1, 12, false), TDWDayHourInterval(1, 0, false).Multiply(1.5));
    EXPECT_EQ(TDWDayHourInterval(0, 7, false), TDWDayHourInterval(1, 0, false).Multiply(0.3));
    // The factor itself is limited: 1000000000 is refused although zero times it would be zero.
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWSingleFieldInterval().Multiply(1000000000ll); }));
    EXPECT_EQ(TDWSingleFieldInterval(999999999, false), TDWSingleFieldInterval(999999999, false).Multiply(1ll));
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWSingleFieldInterval(500000000, false).Multiply(2ll); }));
    // 4.5 is truncated to 4, since a single field has nowhere to keep a fraction.
    EXPECT_EQ(TDWSingleFieldInterval(4, false), TDWSingleFieldInterval(3, false) * TDWExactNumericType("1.5", true));
    // A zero interval divided by the default exact numeric yields zero, while one second divided
    // by it must fail. For the latter only the presence of an error is checked, not its key.
    EXPECT_EQ(TDWDaySecondInterval(), TDWDaySecondInterval().Divide(TDWExactNumericType(), 6));
    EXPECT_NE("", KeyOf([] { (void)TDWDaySecondInterval(0, 0, 0, 1, 0, false).Divide(TDWExactNumericType(), 6); }));
    // Negative zero compares equal to zero and is refused as a divisor as well.
    EXPECT_EQ("assert", KeyOf([] { (void)TDWSingleFieldInterval(3, false).Divide(-0.0); }));
    // Division by zero is refused, never a trap.
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWDaySecondInterval(1, 0, 0, 0, 0, false).DoDivide(0ll, 6); }));
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWYearMonthInterval(1, 6, false).Divide(0ll); }));
    // Year-month.
    EXPECT_EQ(TDWYearMonthInterval(3, 9, false), TDWYearMonthInterval(1, 6, false).Multiply(2.5));
    // The calculation runs in months: 1-06 is 18 months, times -3 is -54, hence -4-06.
    EXPECT_EQ(TDWYearMonthInterval(4, 6, true), TDWYearMonthInterval(1, 6, false).Multiply(-3ll));
    // 18 months divided by 4 is 4.5 and is truncated to 4.
    EXPECT_EQ(TDWYearMonthInterval(0, 4, false), TDWYearMonthInterval(1, 6, false).Divide(4ll));
    EXPECT_EQ(TDWYearMonthInterval(0, 6, true), TDWYearMonthInterval(1, 6, false) + TDWYearMonthInterval(2, 0, true));
    EXPECT_EQ("IntervalArithOverflow", KeyOf([] { (void)TDWYearMonthInterval(999999999, 0, false).Multiply(2ll); }));
    // 900000001 years are more than ten thousand million months, so the total must not be kept in
    // 32 bits.
    EXPECT_EQ(TDWYearMonthInterval(900000001, 0, false),
        TDWYearMonthInterval(900000000, 0, false) + TDWYearMonthInterval(1, 0, false));
    // Large fraction intermediates stay exact.
    EXPECT_EQ(TDWSecondInterval(5, 0, false), TDWSecondInterval(0, 500000000, false).DoMultiply(10ull, 9));
}

TEST(IntervalParserTest, LiteralTable)
{
    struct Case
    {
        const char* text;
        bool parses;
        // Runs from 0 to 12, one number for each of the thirteen kinds. -1 means that the grammar
        // accepted the two fields but they form no kind, as in MONTH TO YEAR.
        int type;
        bool negative;
        // 2 when the literal gives no precision; the flag after it tells a written 2 from this
        // default.
        int leading;
        bool leadingSet;
        // Without a written precision this is 6 for the kinds that end in seconds and 0 for the
        // others.
        int fraction;
        bool fractionSet;
        const char* value;
    };
    // Keywords match in any case, and braces are optional but must be paired. The quoted text is
    // handed over as written, so the doubled quote in 'it''s' stays doubled and a value that makes
    // no sense for YEAR still parses. A fraction precision of 65542 comes back as 32767, the
    // largest signed 16-bit number; wrapping would have given 6.
    const Case cases[] = {
        { "INTERVAL '1' DAY", true, 3, false, 2, false, 0, false, "1" },
        { "interval -'1 2:03:04.5' day(3) to second(6)", true, 9, true, 3, true, 6, true, "1 2:03:04.5" },
        { "{INTERVAL +'10' SECOND(4,2)}", true, 6, false, 4, true, 2, true, "10" },
        { "INTERVAL '5' SECOND", true, 6, false, 2, false, 6, false, "5" },
        { "INTERVAL '1:2' HOUR TO MINUTE", true, 10, false, 2, false, 0, false, "1:2" },
        { "INTERVAL '1' MONTH TO YEAR", true, -1, false, 2, false, 0, false, "1" },
        { "INTERVAL '1' HOUR TO DAY", true, -1, false, 2, false, 0, false, "1" },
        { "INTERVAL 'it''s' YEAR", true, 1, false, 2, false, 0, false, "it''s" },
        { "INTERVAL'1'DAY", true, 3, false, 2, false, 0, false, "1" },
        { "INTERVAL '1-2' YEAR TO MONTH", true, 2, false, 2, false, 0, false, "1-2" },
        { "INTERVAL '1' MONTH", true, 0, false, 2, false, 0, false, "1" },
        { "INTERVAL '1' HOUR", true, 4, false, 2, false, 0, false, "1" },
        { "INTERVAL '1' MINUTE(5)", true, 5, false, 5, true, 0, false, "1" },
        { "INTERVAL '1 2' DAY TO HOUR", true, 7, false, 2, false, 0, false, "1 2" },
        { "INTERVAL '1 2:3' DAY TO MINUTE", true, 8, false, 2, false, 0, false, "1 2:3" },
        { "INTERVAL '1:2:3' HOUR TO SECOND", true, 11, false, 2, false, 6, false, "1:2:3" },
        { "INTERVAL '1:2' MINUTE TO SECOND(3)", true, 12, false, 2, false, 3, true, "1:2" },
        { "INTERVAL '1' SECOND(3, 65542)", true, 6, false, 3, true, 32767, true, "1" },
        { "INTERVAL '1' DAYS", false, 0, false, 0, false, 0, false, "" },
        { "INTERVAL 1 DAY", false, 0, false, 0, false, 0, false, "" },
        { "INTERVAL '1' DAY extra", false, 0, false, 0, false, 0, false, "" },
        { "'1' DAY", false, 0, false, 0, false, 0, false, "" },
        { "INTERVAL '1' SECOND TO MINUTE", false, 0, false, 0, false, 0, false, "" },
        { "", false, 0, false, 0, false, 0, false, "" },
        { "INTERVAL '1 DAY", false, 0, false, 0, false, 0, false, "" },
        { "{INTERVAL '1' DAY", false, 0, false, 0, false, 0, false, "" },
        { "INTERVAL '1' DAY TO HOUR(2)", false, 0, false, 0, false, 0, false, "" },
    };
    // One facade serves every row, while the result object is new each time, so no field can carry
    // over from the row before.
    IntervalParserFacade facade;
    for (const Case& c : cases)
    {
        IntervalData data;
        // The parser gets a pointer and a length, and this string stays alive until the value text
        // has been compared.
        const std::string text(c.text);
        ASSERT_EQ(c.parses, facade.Parse(orvex_thirdparty_tcb::span<const char>(text.data(), text.size()), data)) << c.text;
        if (!c.parses)
        {
            continue;
        }
        EXPECT_EQ(c.type, data.m_intervalType) << c.text;
        EXPECT_EQ(c.negative, data.m_isNegative) << c.text;
        EXPECT_EQ(c.leading, data.m_leadingPrecision) << c.text;
        EXPECT_EQ(c.leadingSet, data.m_isLeadingPrecisionSet) << c.text;
        EXPECT_EQ(c.fraction, data.m_fractionalPrecision) << c.text;
        EXPECT_EQ(c.fractionSet, data.m_isFractionalPrecisionSet) << c.text;
        EXPECT_EQ(c.value, std::string(data.m_valueString.data(), data.m_valueString.size())) << c.text;
    }
    IntervalData data;
    // The number does not fit 32 bits. Such a precision raises an error instead of being capped or
    // making the parse return false.
    const std::string tooLarge = "INTERVAL '1' DAY(99999999999)";
    EXPECT_NE("", KeyOf([&] { facade.Parse(orvex_thirdparty_tcb::span<const char>(tooLarge.data(), tooLarge.size()), data); }));
}

// The encoding packs the input bits in groups of seven, each in a byte whose top bit is set, so
// the output holds no zero byte and keeps the byte order of the input.
TEST(SortKeyEncodingTest, EncodeDecode)
{
    struct Case
    {
        std::vector<unsigned char> in;
        std::string out;
    };
    // FF gives seven ones, FF, then the last bit padded with six zeros, C0. For 01 02 the groups
    // are 0000000, 1000000 and 10 padded to 1000000, giving 80 C0 C0. Seven input bytes fill eight
    // output bytes without padding.
    const Case cases[] = { { { 0x00 }, "8080" }, { { 0xFF }, "FFC0" }, { { 0x01, 0x02 }, "80C0C0" },
        { { 0, 1, 2, 3, 4, 5, 6 }, "8080A0A098908A86" }, { { 0x80, 0x80, 0x80 }, "C0A09080" } };
    for (const Case& c : cases)
    {
        unsigned char encoded[32];
        const std::uint32_t length = ISortKeyGetter::EncodeNulls(c.in.data(), static_cast<std::uint32_t>(c.in.size()),
            encoded, sizeof(encoded));
        EXPECT_EQ(c.out, Hex(std::string(reinterpret_cast<char*>(encoded), length)));
    }
    for (std::uint32_t n : { 0u, 1u, 7u, 8u, 14u, 15u })
    {
        // Eight bits per byte divided by seven, rounded up: 7 bytes need 8, 8 bytes need 10 and
        // none need 0. The length alone is used, so a null pointer will do.
        EXPECT_EQ((8 * n + 6) / 7, ISortKeyGetter::GetEncodeNullsBufferLength(nullptr, n));
    }
    std::mt19937 rng(23);
    for (int round = 0; round < 2000; ++round)
    {
        std::vector<unsigned char> a(1 + rng() % 20);
        for (auto& b : a)
        {
            // About a quarter of the bytes are forced to zero, the value the encoding has to keep
            // out of its output.
            b = static_cast<unsigned char>((rng() % 4 == 0) ? 0 : rng());
        }
        // A prefix of the first input, possibly the whole of it. Independent random inputs would
        // mostly differ in the first byte and would not test how a shorter input sorts against its
        // extension.
        std::vector<unsigned char> b(a.begin(), a.begin() + static_cast<long>(rng() % (a.size() + 1)));
        if (b.empty())
        {
            b.push_back(0);
        }
        if (rng() % 2)
        {
            // Half of the time the last byte is replaced, so the two inputs may part only at the
            // end of the shorter one.
            b.back() = static_cast<unsigned char>(rng());
        }
        // Twenty input bytes encode to at most 23, so 40 is ample.
        unsigned char ea[40];
        unsigned char eb[40];
        const std::uint32_t la = ISortKeyGetter::EncodeNulls(a.data(), static_cast<std::uint32_t>(a.size()), ea, 40);
        const std::uint32_t lb = ISortKeyGetter::EncodeNulls(b.data(), static_cast<std::uint32_t>(b.size()), eb, 40);
        for (std::uint32_t i = 0; i < la; ++i)
        {
            ASSERT_GE(ea[i], 0x80);
        }
        const std::string sa(reinterpret_cast<char*>(ea), la);
        const std::string sb(reinterpret_cast<char*>(eb), lb);
        // Both sides compare as unsigned bytes with the shorter prefix first, so the results can
        // be set against each other directly.
        ASSERT_EQ(a < b, sa < sb);
        unsigned char decoded[40];
        const std::uint32_t ld = ISortKeyGetter::DecodeNulls(ea, la, decoded, 40);
        ASSERT_EQ(a, std::vector<unsigned char>(decoded, decoded + ld));
    }
    // The 14 bits yield one byte, 01, and leave six ones where the encoder puts zero padding, so
    // no input encodes to this.
    const unsigned char bad[2] = { 0x80, 0xFF };
    unsigned char out[4];
    EXPECT_EQ("InvalidArgument", KeyOf([&] { ISortKeyGetter::DecodeNulls(bad, 2, out, 4); }));
    // A single encoded byte carries seven bits, too few for one byte of data, whereas a length of
    // zero decodes to nothing.
    EXPECT_EQ("assert", KeyOf([&] { ISortKeyGetter::DecodeNulls(bad, 1, out, 4); }));
    EXPECT_EQ(0u, ISortKeyGetter::DecodeNulls(bad, 0, out, 4));
}

TEST(IntervalValueTest, DaySecondArithmeticMatchesExactUnits)
{
    // The value as a signed count of 10^-6 seconds, computed independently of the class with GMP
    // (on every target: the sums pass 64 bits).
    struct Units
    {
        // GMP numbers own memory: each must be initialized before use and cleared exactly once.
        mpz_t v;
        // Adds up the fields as magnitudes and applies the sign last. One day, one second and a
        // fraction of 5 give 86401 * 1000000 + 5 = 86401000005.
        explicit Units(const TDWDaySecondInterval& in_value)
        {
            mpz_init_set_ui(v, in_value.m_day);
            mpz_mul_ui(v, v, 86400);
            mpz_add_ui(v, v, in_value.m_hour * 3600ul + in_value.m_minute * 60ul + in_value.m_second);
            mpz_mul_ui(v, v, 1000000);
            mpz_add_ui(v, v, in_value.m_fraction);
            if (in_value.m_isNegative)
            {
                mpz_neg(v, v);
            }
        }
        // A member-wise copy would share the number's memory, and both destructors would then
        // release it.
        Units(const Units&) = delete;
        Units& operator=(const Units&) = delete;
        ~Units() { mpz_clear(v); }
        bool operator==(const Units& in_other) const { return 0 == mpz_cmp(v, in_other.v); }
    };
    std::mt19937_64 rng(31);
    const auto random = [&rng]() {
        // Days stay below 400000000 so that the sum of two values remains under the limit of
        // 999999999 and no operation raises. The fraction stays below 1000000 to match the six
        // digits used in the calls.
        return TDWDaySecondInterval(static_cast<std::uint32_t>(rng() % 400000000), static_cast<std::uint32_t>(rng() % 24),
            static_cast<std::uint32_t>(rng() % 60), static_cast<std::uint32_t>(rng() % 60),
            static_cast<std::uint32_t>(rng() % 1000000), 0 == rng() % 2);
    };
    for (int round = 0; round < 3000; ++round)
    {
        const TDWDaySecondInterval a = random();
        const TDWDaySecondInterval b = random();
        const Units ua(a);
        const Units ub(b);
        // Built from a only to have an initialized number; its value is overwritten before each
        // use.
        Units expected(a);
        mpz_add(expected.v, ua.v, ub.v);
        ASSERT_TRUE(Units(a.Add(b, 6)) == expected);
        mpz_sub(expected.v, ua.v, ub.v);
        ASSERT_TRUE(Units(a.Subtract(b, 6)) == expected);
        // Between -1000 and 999; zero is skipped below because dividing by it raises.
        const long long m = static_cast<long long>(rng() % 2000) - 1000;
        if (0 != m)
        {
            // Truncated toward zero, as the integer division of C++.
            mpz_tdiv_q_ui(expected.v, ua.v, static_cast<unsigned long>(m < 0 ? -m : m));
            // The GMP function takes an unsigned divisor, so the magnitude is used there and the
            // sign applied afterwards. Truncation toward zero is symmetric, which makes the order
            // of these two steps irrelevant.
            if (m < 0)
            {
                mpz_neg(expected.v, expected.v);
            }
            ASSERT_TRUE(Units(a.DoDivide(m, 6)) == expected);
        }
        // -1, 0 or 1, so the product cannot leave the valid range.
        const long long factor = static_cast<long long>(rng() % 3) - 1;
        mpz_mul_si(expected.v, ua.v, static_cast<long>(factor));
        ASSERT_TRUE(Units(a.DoMultiply(factor, 6)) == expected);
        // Repeats the order check of the small values with wide ones, where the upper bytes of the
        // fields are in use.
        ASSERT_EQ(a < b, SortKey(a) < SortKey(b));
    }
}
