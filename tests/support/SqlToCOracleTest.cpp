// SQL-to-C number conversions against independent oracles: the C library's number readers and
// printf, and Python's decimal module for floating-point values into SQL_C_NUMERIC.
#include "Support/TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

using namespace Orvex::Support;
using SqlToCTest::B;

// Checks SQL integers, floating-point values, dates, timestamps and numerics converted to C text
// or SQL_C_NUMERIC by working out the expected result a second way. A test takes its values from a
// table of edge cases, a random generator with a fixed seed, or both, packs them into raw column
// bytes and passes these to Convert. It then compares the outcome's text, length or SQLSTATE, and
// often the bytes that should have stayed unwritten. The timestamp length test and the
// integer-width test also call functions in Impl directly. The two numeric tests write their rows
// to a temporary file, run a Python script over it and read the answers back line by line, so both
// sides must keep the same row order.
class SqlToCOracle : public SqlToCTest::SqlToCFixture
{
protected:
    // The text ends at the first zero byte, so a conversion that wrote no terminator shows up as
    // text running on into the EE filling.
    std::string Text(const SqlToCTest::Outcome& in_outcome)
    {
        return std::string(in_outcome.buffer.c_str());
    }

    // Nothing written past the text's terminator (the buffer was filled with EE).
    static bool UntouchedPastText(const SqlToCTest::Outcome& in_outcome)
    {
        // The first index after the terminator: for "12" it is 3, so bytes 0 to 2 belong to the
        // text and the rest must still be EE. When the text fills the buffer exactly, the search
        // starts at the end, finds nothing and the check passes.
        const std::size_t end = std::strlen(in_outcome.buffer.c_str()) + 1;
        return std::string::npos == in_outcome.buffer.find_first_not_of('\xEE', end);
    }
};

// Reads the text back with strtoll and strtoull, so a digit lost or a sign dropped gives another
// number. The reported length must be the character count without the terminator.
TEST_F(SqlToCOracle, IntegerTextReadsBack)
{
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i)
    {
        // Shifting by 0 to 63 bits spreads the values over all digit counts; unshifted 64-bit
        // values would nearly all have 18 or 19 digits. The shift acts on the signed value, so
        // negative numbers stay negative while they shrink.
        const std::int64_t value = static_cast<std::int64_t>(random()) >> (random() % 64);
        const SqlToCTest::Outcome signedText = Convert(SQL_BIGINT, false, B(value), SQL_C_CHAR, 32);
        EXPECT_EQ(value, std::strtoll(Text(signedText).c_str(), nullptr, 10));
        EXPECT_EQ(static_cast<SQLLEN>(Text(signedText).size()), signedText.length);
        // The same spread for unsigned values, where zeros are shifted in from the top and a shift
        // of 0 can leave the highest bit set.
        const std::uint64_t unsignedValue = random() >> (random() % 64);
        const SqlToCTest::Outcome unsignedText = Convert(SQL_BIGINT, true, B(unsignedValue), SQL_C_CHAR, 32);
        EXPECT_EQ(unsignedValue, std::strtoull(Text(unsignedText).c_str(), nullptr, 10));
        // Keeps the low 32 bits, so the INTEGER case may differ from the BIGINT value in both size
        // and sign.
        const std::int32_t small = static_cast<std::int32_t>(value);
        // The longest 32-bit text, "-2147483648", takes 11 characters and a terminator, which fits
        // in 16.
        char expected[16];
        std::snprintf(expected, sizeof(expected), "%" PRId32, small);
        EXPECT_EQ(expected, Text(Convert(SQL_INTEGER, false, B(small), SQL_C_CHAR, 16)));
    }
}

// Every integer SQL type, signed and unsigned, into SQL_C_CHAR and SQL_C_WCHAR: the text is
// std::to_chars's, the length its length (in UTF-16 bytes for the wide buffer); the limits and
// random values of every width.
TEST_F(SqlToCOracle, IntegerTextOfEveryTypeAgainstToChars)
{
    std::mt19937_64 random(43);
    // Checks one value in both character forms. The caller must pass bytes and a value that stand
    // for the same number, since the expected text comes from the value and the converted text
    // from the bytes. A failed ASSERT leaves only this lambda, so the loop below goes on to the
    // next type.
    const auto check = [&](std::int16_t in_sql, bool in_isUnsigned, const std::string& in_bytes, const auto in_value) {
        char expected[24];
        // to_chars writes no terminator, so the text is bounded by the returned end pointer. 24
        // bytes are enough for the longest 64-bit texts, which have 20 characters.
        const std::to_chars_result end = std::to_chars(expected, expected + sizeof(expected), in_value);
        const std::string text(expected, end.ptr);
        const SqlToCTest::Outcome narrow = Convert(in_sql, in_isUnsigned, in_bytes, SQL_C_CHAR, 24);
        ASSERT_EQ(text, Text(narrow)) << in_sql << (in_isUnsigned ? " unsigned" : "");
        ASSERT_EQ(static_cast<SQLLEN>(text.size()), narrow.length);
        ASSERT_TRUE(UntouchedPastText(narrow)) << text;
        // 20 characters in UTF-16 and their terminator need 42 bytes, so 64 leaves room for every
        // integer.
        const SqlToCTest::Outcome wide = Convert(in_sql, in_isUnsigned, in_bytes, SQL_C_WCHAR, 64);
        ASSERT_EQ(static_cast<SQLLEN>(2 * text.size()), wide.length);
        // The two zero bytes are the wide terminator. They are compared as part of the buffer but
        // are not counted in the length above.
        ASSERT_EQ(SqlToCTest::U16(text) + std::string(2, '\0'), wide.buffer.substr(0, 2 * text.size() + 2)) << text;
    };
    // Each width's limits are the low bits of one of these,
    // and the edges of the eight-digit groups.
    const std::vector<std::uint64_t> limits = {0, 1, ~0ull, 0x7F, 0x80, 0x7FFF, 0x8000, 0x7FFFFFFF, 0x80000000,
        0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 99999999, 100000000, 9999999999999999ull, 10000000000000000ull,
        10000000000000000000ull};
    for (std::size_t i = 0; i < 3000; ++i)
    {
        const std::uint64_t bits = random() >> (random() % 64);
        // The first 16 rounds take the limits, later ones alternate between the random bits and
        // their complement. Right-shifted bits begin with zeros and give small positive numbers;
        // the complement begins with ones and gives small negative ones when read as signed, so 5
        // becomes -6.
        const std::uint64_t flipped = (i < limits.size()) ? limits[i] : ((0 == i % 2) ? bits : ~bits);
        // One bit pattern feeds all eight calls, each keeping only its own low bits. 0x80, for
        // example, is -128 here, 128 as an unsigned TINYINT and also 128 in every wider type.
        check(SQL_TINYINT, false, B(static_cast<std::int8_t>(flipped)), static_cast<int>(static_cast<std::int8_t>(flipped)));
        check(SQL_TINYINT, true, B(static_cast<std::uint8_t>(flipped)), static_cast<unsigned>(static_cast<std::uint8_t>(flipped)));
        check(SQL_SMALLINT, false, B(static_cast<std::int16_t>(flipped)), static_cast<std::int16_t>(flipped));
        check(SQL_SMALLINT, true, B(static_cast<std::uint16_t>(flipped)), static_cast<std::uint16_t>(flipped));
        check(SQL_INTEGER, false, B(static_cast<std::int32_t>(flipped)), static_cast<std::int32_t>(flipped));
        check(SQL_INTEGER, true, B(static_cast<std::uint32_t>(flipped)), static_cast<std::uint32_t>(flipped));
        check(SQL_BIGINT, false, B(static_cast<std::int64_t>(flipped)), static_cast<std::int64_t>(flipped));
        check(SQL_BIGINT, true, B(flipped), flipped);
    }
}

// The permitted error depends on which form the text took, because the exponent form and the fixed
// form keep different numbers of digits.
TEST_F(SqlToCOracle, DoubleTextAgainstPrintfAndStrtod)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 4000; ++i)
    {
        // Magnitudes from 1e-300 to 1e300, both signs.
        const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
        // Choosing the exponent evenly from -300 to 300 gives small and large magnitudes equal
        // weight; a uniform draw over the whole range would almost never give a small one.
        const int exponent = static_cast<int>(random() % 601) - 300;
        double value = mantissa * std::pow(10.0, exponent);
        if (0 == random() % 2)
        {
            value = -value;
        }
        const SqlToCTest::Outcome outcome = Convert(SQL_DOUBLE, false, B(value), SQL_C_CHAR, 32);
        const std::string text = Text(outcome);
        EXPECT_EQ(static_cast<SQLLEN>(text.size()), outcome.length);
        EXPECT_TRUE(UntouchedPastText(outcome)) << text;
        const double back = std::strtod(text.c_str(), nullptr);
        const double magnitude = std::fabs(value);
        // The presence of an 'e' tells which form the converter chose, and only that form is
        // compared with printf character by character.
        if (std::string::npos != text.find('e'))
        {
            // The exponent form is printf's %.15g with at least three exponent digits.
            char expected[40];
            std::snprintf(expected, sizeof(expected), "%.15g", value);
            std::string widened(expected);
            const std::size_t e = widened.find('e');
            // A two-digit exponent such as "e+10" is four characters from the 'e' to the end. A
            // zero after the sign makes it "e+010", while "e-300" already has three digits and is
            // left alone.
            if (widened.size() - e == 4)
            {
                widened.insert(e + 2, "0");
            }
            EXPECT_EQ(widened, text) << value;
            // Rounding to 15 significant digits moves a value by at most 5e-15 of its size,
            // reached near a mantissa of 1, so 1e-14 leaves room for the rounding of strtod and of
            // this arithmetic.
            EXPECT_LE(std::fabs(back - value), magnitude * 1e-14) << text;
        }
        else if (magnitude >= 1.0)
        {
            // 15 significant digits.
            EXPECT_LE(std::fabs(back - value), magnitude * 1e-14) << text;
        }
        else
        {
            // 15 digits after the point.
            EXPECT_LE(std::fabs(back - value), 1e-15) << text;
        }
    }
}

// Outside the fixed range (beyond 2147483647, or below 1e-8 for DOUBLE, 1e-7 for a negative one
// and for REAL) the whole text is printf's %.15g (%.7g for REAL) with at least three exponent
// digits: values from every binary exponent with any bits, subnormals, short decimals whose zeros
// printf writes out ("5000000000"), values one unit of the last place either side of a decimal
// tie, and values either side of where the fixed range ends.
TEST_F(SqlToCOracle, GeneralFormAgainstPrintf)
{
    // Builds the expected text for either type, with the precision as an argument. printf leaves
    // out the exponent for numbers such as 5000000000, so the search for 'e' may find nothing and
    // the text is then returned as it is.
    const auto printfText = [](double in_value, int in_precision) {
        char text[48];
        std::snprintf(text, sizeof(text), "%.*g", in_precision, in_value);
        std::string widened(text);
        const std::size_t e = widened.find('e');
        if ((std::string::npos != e) && (widened.size() - e == 4))
        {
            widened.insert(e + 2, "0");
        }
        return widened;
    };
    // Tells whether a value belongs to the printf form, and so which values the loop at the end
    // checks. Infinities and NaN are left out along with zero. The lower limit depends on type and
    // sign: 5e-8 as a positive DOUBLE is in the fixed range, while -5e-8 and a REAL of 5e-8 are
    // not.
    const auto general = [](double in_value, bool in_isSingle) {
        const double magnitude = std::fabs(in_value);
        // Zero of either sign is "0", as for the fixed range.
        return std::isfinite(in_value) && (0.0 != magnitude) &&
            ((magnitude > 2147483647.0) || (magnitude < ((in_isSingle || (in_value < 0)) ? 1e-7 : 1e-8)));
    };
    std::vector<double> values;
    std::mt19937_64 random(19);
    for (int i = 0; i < 6000; ++i)
    {
        // Any 64 bits are taken as a double, which reaches every exponent evenly. Some patterns
        // are infinities or NaN, and these are filtered out later.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        values.push_back(value);
    }
    for (int i = 0; i < 3000; ++i)
    {
        // Up to 16 digits times a power of ten, and its neighbours.
        const std::uint64_t digits = random() % 10000000000000000ull >> (random() % 50);
        const double value = static_cast<double>(digits) * std::pow(10.0, static_cast<int>(random() % 600) - 300);
        values.push_back(value);
        // Where the product overflowed to infinity, this neighbour is the largest finite double;
        // where the digits were zero, the neighbour above is the smallest subnormal. The extremes
        // are therefore useful even when the value itself is filtered out.
        values.push_back(std::nextafter(value, 0.0));
        values.push_back(std::nextafter(value, HUGE_VAL));
    }
    for (int i = 0; i < 2000; ++i)
    {
        // 16 digits ending in 5: the neighbours fall either side of the 15-digit tie.
        const std::uint64_t digits = (100000000000000ull + random() % 900000000000000ull) * 10 + 5;
        const double value = static_cast<double>(digits) * std::pow(10.0, static_cast<int>(random() % 560) - 280);
        // With a power of 0, 1234567890123455 has the neighbours 1234567890123454.75 and
        // 1234567890123455.25. At 15 digits the first rounds to 1.23456789012345e+15 and the
        // second to 1.23456789012346e+15, so a converter that rounds from an inexact product would
        // give one of them wrongly.
        values.push_back(std::nextafter(value, 0.0));
        values.push_back(std::nextafter(value, HUGE_VAL));
    }
    for (const double denormal : {4.9406564584124654e-324, 2.2250738585072009e-308, 1.2345e-310})
    {
        values.push_back(denormal);
    }
    for (int i = 0; i < 2000; ++i)
    {
        // Either side of where the fixed form ends for DOUBLE, both signs.
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
        // The powers run from -16 to -7, so the magnitudes lie below 1e-6 and fall on both sides
        // of the 1e-8 and 1e-7 limits.
        values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 10) - 16));
    }
    for (const double edge : {1e-8, 1e-7, 1e-15})
    {
        // The comparison with the limit is strict: positive 1e-8 stays in the fixed form, the
        // double just below it takes the printf form, and -1e-8 takes the printf form already.
        for (const double value : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1.0)})
        {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    // Counts the conversions really compared, since the filter passes over many values.
    int checked = 0;
    for (const double value : values)
    {
        if (general(value, false))
        {
            ++checked;
            const SqlToCTest::Outcome outcome = Convert(SQL_DOUBLE, false, B(value), SQL_C_CHAR, 40);
            ASSERT_EQ(printfText(value, 15), Text(outcome)) << value;
            ASSERT_TRUE(UntouchedPastText(outcome)) << value;
        }
        // The expected text is made from the rounded float and not from the double, because the
        // rounded float is what the column bytes hold. A value too large for a float becomes
        // infinity and one too small becomes zero, and the filter drops both.
        const float single = static_cast<float>(value);
        if (general(single, true))
        {
            ++checked;
            const SqlToCTest::Outcome outcome = Convert(SQL_REAL, false, B(single), SQL_C_CHAR, 40);
            ASSERT_EQ(printfText(single, 7), Text(outcome)) << single;
            ASSERT_TRUE(UntouchedPastText(outcome)) << single;
        }
    }
    // Without this the test would still pass if the filter came to reject nearly everything.
    EXPECT_GT(checked, 15000);
}

// The part of the text a character buffer may not cut: up to the point, or the whole text for the
// exponent form, found by reading the text; for values of every size, with carries into a new
// integer digit ("9.9999999999999999" is "10"). Nothing is written past the terminator.
TEST_F(SqlToCOracle, DateTimeTextAgainstPrintf)
{
    // The ends of the calendar and of the clock, leap days and the last day of months, then
    // random values.
    struct Edge
    {
        // The fields are plain int so that a year can be negative and the values can go to printf
        // directly; they are narrowed to the column's types only when the bytes are built.
        int year, month, day, hour, minute, second;
        std::uint32_t fraction;
    };
    const Edge EDGES[] = {{1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999999999}, {2024, 2, 29, 0, 0, 0, 1},
        {2000, 2, 29, 12, 30, 45, 100000000}, {1970, 1, 1, 0, 0, 0, 0}, {1969, 12, 31, 23, 59, 59, 999999000},
        {1900, 4, 30, 9, 9, 9, 90909090}, {10, 10, 10, 10, 10, 10, 10}, {999, 9, 30, 1, 2, 3, 123456789}};
    const std::size_t edges = sizeof(EDGES) / sizeof(EDGES[0]);
    std::mt19937 random(7);
    // The first two passes go over the edges, the remaining 3000 rounds are random.
    for (std::size_t i = 0; i < 3000 + 2 * edges; ++i)
    {
        // Each edge with all nine fraction digits and with none.
        const bool isEdge = i < 2 * edges;
        const Edge& edge = EDGES[i % edges];
        // About one year in sixteen is made negative, to cover the leading minus sign.
        const int year = isEdge ? edge.year : static_cast<int>(random() % 10000) * ((0 == random() % 16) ? -1 : 1);
        const int month = isEdge ? edge.month : 1 + static_cast<int>(random() % 12);
        // Stopping at 28 keeps the day valid in every month and year; days 29 to 31 come from the
        // edges.
        const int day = isEdge ? edge.day : 1 + static_cast<int>(random() % 28);
        const int hour = isEdge ? edge.hour : static_cast<int>(random() % 24);
        const int minute = isEdge ? edge.minute : static_cast<int>(random() % 60);
        const int second = isEdge ? edge.second : static_cast<int>(random() % 60);
        // Fractions of every digit count, none of them zero but at the edges.
        const std::uint32_t fraction = isEdge ? edge.fraction : 1 + static_cast<std::uint32_t>(random() % 999999999u) /
            static_cast<std::uint32_t>(std::pow(10, random() % 9));
        const int precision = isEdge ? ((i < edges) ? 9 : 0) : static_cast<int>(random() % 10);
        char date[32];
        // The sign is written apart from the digits because %04d would count it as part of the
        // width. Year -44 must give "-0044", not "-044".
        std::snprintf(date, sizeof(date), "%s%04d-%02d-%02d", (year < 0) ? "-" : "", std::abs(year), month, day);
        char nine[16];
        // Nine digits with leading zeros put each digit at its decimal place: 90909090 becomes
        // "090909090", whose first digits can be taken directly as a shorter fraction.
        std::snprintf(nine, sizeof(nine), "%09u", static_cast<unsigned>(fraction));
        char stamp[64];
        // The fraction is cut, not rounded, and a zero fraction leaves out the point whatever the
        // precision. A fraction that is not zero keeps its digits even if they are all zeros: 10
        // at precision 3 ends in ".000".
        std::snprintf(stamp, sizeof(stamp), "%s %02d:%02d:%02d%s%.*s", date, hour, minute, second,
            ((precision > 0) && (0 != fraction)) ? "." : "", (0 != fraction) ? precision : 0, nine);
        // Only a lost digit other than zero counts as truncation. Fraction 120000000 at precision
        // 2 loses only zeros and posts nothing, while 10 at precision 3 loses "000010" and must
        // post 01004. At precision 9 nothing is left to search.
        const bool cut = std::string::npos != std::string(nine + precision).find_first_not_of('0');
        const std::string where = std::string(stamp) + " p" + std::to_string(precision);
        const SqlToCTest::Outcome dateText = Convert(SQL_TYPE_DATE, false,
            SqlToCTest::Date(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                static_cast<std::uint16_t>(day)),
            SQL_C_CHAR, 40);
        EXPECT_EQ(date, Text(dateText)) << where;
        EXPECT_EQ(static_cast<SQLLEN>(std::strlen(date)), dateText.length) << where;
        const SqlToCTest::Outcome stampText = Convert(SQL_TYPE_TIMESTAMP, false,
            SqlToCTest::Stamp(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                static_cast<std::uint16_t>(second), fraction),
            SQL_C_CHAR, 40, -1, SqlToCTest::KEEP_SCALE, -1, static_cast<std::int16_t>(precision));
        EXPECT_EQ(stamp, Text(stampText)) << where;
        EXPECT_EQ(static_cast<SQLLEN>(std::strlen(stamp)), stampText.length) << where;
        EXPECT_EQ(cut ? "01004" : "", stampText.state) << where;
        EXPECT_TRUE(UntouchedPastText(stampText)) << where;
    }
}

// A date as SQL_C_CHAR in buffers of every length from 0 to 40: the whole text against printf's
// where it fits with its terminator, else 22003 and nothing written; its SQL_C_WCHAR form (the
// shared text road) holds the same characters.
TEST_F(SqlToCOracle, DateTextInEveryBufferLength)
{
    // Years of one to four digits and a negative one; the minus sign makes the last text 11
    // characters where the others have 10.
    const int DATES[][3] = {{1, 1, 1}, {9999, 12, 31}, {2024, 2, 29}, {2000, 2, 29}, {1970, 1, 1}, {1900, 2, 28},
        {999, 9, 30}, {10, 10, 10}, {-44, 3, 15}};
    for (const auto& fields : DATES)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%s%04d-%02d-%02d", (fields[0] < 0) ? "-" : "", std::abs(fields[0]),
            fields[1], fields[2]);
        const std::string date = SqlToCTest::Date(static_cast<std::int16_t>(fields[0]),
            static_cast<std::uint16_t>(fields[1]), static_cast<std::uint16_t>(fields[2]));
        const SQLLEN length = static_cast<SQLLEN>(std::strlen(text));
        // This buffer is exactly large enough for the text and its two-byte terminator, so a wide
        // conversion that asked for more room would fail here.
        const SqlToCTest::Outcome wide = Convert(SQL_TYPE_DATE, false, date, SQL_C_WCHAR, 2 * (length + 1));
        ASSERT_EQ(2 * length, wide.length) << text;
        for (SQLLEN i = 0; i < length; ++i)
        {
            // The characters are all ASCII, so the low byte of each little-endian UTF-16 unit is
            // the character itself.
            EXPECT_EQ(text[i], wide.buffer[static_cast<std::size_t>(2 * i)]) << text;
        }
        for (SQLLEN capacity = 0; capacity <= 40; ++capacity)
        {
            const std::string where = std::string(text) + " in " + std::to_string(capacity);
            const SqlToCTest::Outcome narrow = Convert(SQL_TYPE_DATE, false, date, SQL_C_CHAR, capacity);
            EXPECT_TRUE(narrow.guardIntact) << where;
            // The comparison is strict because the terminator needs a byte too: "2024-02-29" has
            // 10 characters and fits from a capacity of 11.
            if (capacity > length)
            {
                EXPECT_EQ(text, Text(narrow)) << where;
                EXPECT_EQ(length, narrow.length) << where;
                EXPECT_EQ("", narrow.state) << where;
                EXPECT_TRUE(UntouchedPastText(narrow)) << where;
            }
            else
            {
                // A date is never cut to fit. Even at a capacity of 10, where only the terminator
                // lacks room, the result is an error and the buffer keeps its filling.
                EXPECT_EQ("22003", narrow.state) << where;
                EXPECT_EQ(std::string::npos, narrow.buffer.substr(0, static_cast<std::size_t>(capacity))
                    .find_first_not_of('\xEE')) << where;
            }
        }
    }
}

// A timestamp as SQL_C_CHAR, for every precision of the column and every buffer length from 0 to
// 40, against the shared text road (ConvertDateTimeToText) given the same fields: the same bytes,
// length and whether an outcome (01004, 22003) is posted.
TEST_F(SqlToCOracle, TimestampTextInEveryBufferLengthAgainstTheTextRoad)
{
    const int STAMPS[][7] = {{1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 999999999},
        {2024, 2, 29, 12, 30, 45, 123456000}, {1970, 1, 1, 0, 0, 0, 0}, {1969, 12, 31, 23, 59, 59, 100000000},
        {2000, 2, 29, 1, 2, 3, 5}, {-44, 3, 15, 6, 7, 8, 120000000}};
    for (const auto& f : STAMPS)
    {
        // The same fields are prepared twice, as structures for the direct call and as column
        // bytes for Convert, so any difference in the results comes from the conversions.
        TDWDate date;
        date.Year = static_cast<std::int16_t>(f[0]);
        date.Month = static_cast<std::uint16_t>(f[1]);
        date.Day = static_cast<std::uint16_t>(f[2]);
        TDWTime time;
        time.Hour = static_cast<std::uint16_t>(f[3]);
        time.Minute = static_cast<std::uint16_t>(f[4]);
        time.Second = static_cast<std::uint16_t>(f[5]);
        time.Fraction = static_cast<std::uint32_t>(f[6]);
        const std::string stamp = SqlToCTest::Stamp(date.Year, date.Month, date.Day, time.Hour, time.Minute,
            time.Second, time.Fraction);
        for (std::int16_t precision = 0; precision <= 9; ++precision)
        {
            // Walking through every capacity covers a buffer too small for the text, one that cuts
            // the fraction at each digit, and one with room to spare.
            for (SQLLEN capacity = 0; capacity <= 40; ++capacity)
            {
                const std::string where = std::to_string(f[0]) + " " + std::to_string(f[6]) + " p" +
                    std::to_string(precision) + " in " + std::to_string(capacity);
                const SqlToCTest::Outcome narrow = Convert(SQL_TYPE_TIMESTAMP, false, stamp, SQL_C_CHAR, capacity,
                    -1, SqlToCTest::KEEP_SCALE, -1, precision);
                // The expected buffer has the same size and filling as the converted one, so bytes
                // that neither side wrote compare as equal and a stray write by one of them shows.
                std::string expected(narrow.buffer.size(), '\xEE');
                std::int32_t length = 0;
                Impl::RunCellListener listener;
                // Called with the same precision and capacity as the conversion above. The length
                // comes back through a reference, and the listener records whether anything was
                // posted.
                Impl::ConvertDateTimeToText(&date, &time, precision, false, static_cast<std::int32_t>(capacity),
                    ENC_US_ASCII, false, reinterpret_cast<unsigned char*>(&expected[0]), length, listener);
                EXPECT_TRUE(narrow.guardIntact) << where;
                EXPECT_EQ(expected.substr(0, static_cast<std::size_t>(capacity)),
                    narrow.buffer.substr(0, static_cast<std::size_t>(capacity))) << where;
                // The lengths are compared at every capacity, so both sides must also report the
                // same length when the text was cut or did not fit.
                EXPECT_EQ(static_cast<SQLLEN>(length), narrow.length) << where;
                EXPECT_EQ(listener.m_posted, !narrow.state.empty()) << where << " " << narrow.state;
            }
        }
    }
}

// Checks the width FormatApproxNumber reports beside the text: the number of characters before the
// point, with the sign included, or the whole length when there is no point or the text has an
// exponent. "-0.5" has width 2, "123" has width 3, and a text such as "1e-020" counts in full.
TEST_F(SqlToCOracle, IntegerWidthIsWhereThePointIs)
{
    // Several of these round up into another digit. 99.99999999999999 becomes 100 at 15
    // significant digits, so its width is 3 and must be taken after rounding, not from the size of
    // the value.
    std::vector<double> values = {0.5, 0.99999999999999999, 9.9999999999999999, 99.99999999999999, 1.0, 1e-7,
        9.99999999e-8, 1.5e-8, 2147483647.0, 2147483646.9999999, 1e-15, 123.0};
    std::mt19937_64 random(29);
    for (int i = 0; i < 20000; ++i)
    {
        const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
        values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 40) - 20));
    }
    for (const double magnitude : values)
    {
        for (const double value : {magnitude, -magnitude})
        {
            // The flag switches between the REAL and DOUBLE formats while the value stays a
            // double, so both are tried on the same number.
            for (const bool single : {false, true})
            {
                char text[32];
                std::memset(text, 'X', sizeof(text));
                // No text has a width of -1, so a path that forgets to set the width fails the
                // comparison.
                std::int32_t width = -1;
                const std::int32_t length =
                    Impl::ApproxNumTypesConversion::FormatApproxNumber(value, single, text, width);
                const std::string written(text);
                ASSERT_EQ(static_cast<std::size_t>(length), written.size()) << value;
                // Nothing past the terminator: the text may be written straight into a buffer.
                ASSERT_EQ(std::string(sizeof(text) - length - 1, 'X'), std::string(text + length + 1, text + sizeof(text)))
                    << written;
                const std::size_t point = written.find('.');
                // The exponent is looked for first, because a text such as "1.5e-008" also has a
                // point but counts with its whole length.
                const std::int32_t expected = (std::string::npos != written.find('e'))
                    ? length
                    : ((std::string::npos == point) ? length : static_cast<std::int32_t>(point));
                ASSERT_EQ(expected, width) << written;
            }
        }
    }
}

// Doubles into SQL_C_NUMERIC: the shortest decimal that reads back as the double, cut to the
// scale, against Python's decimal module.
TEST_F(SqlToCOracle, DoubleToNumericAgainstPythonDecimal)
{
    // The test needs the interpreter at this exact path, and without it is reported as skipped,
    // not as failed.
    if (0 != std::system("test -x /usr/bin/python3"))
    {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    std::mt19937_64 random(11);
    struct Row
    {
        double value;
        int precision;
        int scale;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 600; ++i)
    {
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
        const int exponent = static_cast<int>(random() % 41) - 20;
        double value = mantissa * std::pow(10.0, exponent);
        // Every seventh value is rounded to two decimals, which gives short decimals that often
        // fit the scale exactly. Very small ones become zero, possibly with a minus sign.
        if (0 == i % 7)
        {
            value = std::round(value * 100.0) / 100.0;
        }
        // Precision runs from 1 to 38 and scale from -4 to 19, drawn separately, so the scale can
        // exceed the precision and many rows overflow.
        rows.push_back({value, 1 + static_cast<int>(random() % 38), static_cast<int>(random() % 24) - 4});
    }
    const char* dir = std::getenv("ORVEX_TEST_TMP");
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's files.
    const std::string base = std::string((nullptr != dir) ? dir : "/tmp") + "/sqltoc_numeric_" +
        std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(getpid());
    std::system(("mkdir -p \"" + std::string((nullptr != dir) ? dir : "/tmp") + "\"").c_str());
    {
        // The inner block closes the stream at its end, which flushes the rows to disk before
        // Python opens the file.
        std::ofstream input(base + ".in");
        input.precision(17);
        for (const Row& row : rows)
        {
            // The hexadecimal form carries every bit of the double, so Python starts from exactly
            // the value that is converted below.
            input << std::hexfloat << row.value << std::defaultfloat << " " << row.precision << " " << row.scale << "\n";
        }
    }
    {
        std::ofstream script(base + ".py");
        // The script cuts toward zero at the scale and prints the magnitude as an integer, the
        // sign and whether anything was lost. 12.345 at scale 2 gives "1234 1 cut" and needs
        // precision 4. 0.05 at scale 5 gives 5000 but needs 5 digits, since the scale counts too.
        // At scale -2, 1234 overflows because whole digits would be lost, while 1200 gives 12 and
        // needs 4. A zero prints sign 1 even when negative.
        script << "import decimal, sys\n"
                  "decimal.getcontext().prec = 200\n"
                  "for line in open(sys.argv[1]):\n"
                  "    h, p, s = line.split(); p = int(p); s = int(s)\n"
                  "    x = float.fromhex(h)\n"
                  "    d = decimal.Decimal(repr(x))\n"
                  "    neg = d < 0 or (d == 0 and repr(x).startswith('-') and False)\n"
                  "    q = d.copy_abs().quantize(decimal.Decimal(1).scaleb(-s), rounding=decimal.ROUND_DOWN)\n"
                  "    m = int(q.scaleb(s))\n"
                  "    lost = q != d.copy_abs()\n"
                  "    integral_lost = s < 0 and d.copy_abs().to_integral_value(rounding=decimal.ROUND_DOWN) != q\n"
                  "    digits = len(str(m)) if m else 1\n"
                  "    need = max(s, digits) if s >= 0 else digits - s\n"
                  "    if integral_lost or need > p or len(str(m)) > 38 and m:\n"
                  "        print('overflow'); continue\n"
                  "    print(m, 0 if d < 0 else 1, 'cut' if lost else 'exact')\n";
    }
    const std::string command = "/usr/bin/python3 " + base + ".py " + base + ".in > " + base + ".out";
    // A failed ASSERT ends the test before the files are removed, so the input, script and output
    // can still be looked at.
    ASSERT_EQ(0, std::system(command.c_str()));
    std::ifstream output(base + ".out");
    for (const Row& row : rows)
    {
        std::string line;
        // The script prints one line for each row, overflows included, which keeps the two sides
        // in step.
        ASSERT_TRUE(static_cast<bool>(std::getline(output, line)));
        // 19 bytes are the whole SQL_NUMERIC_STRUCT: precision, scale and sign take one byte each,
        // and the magnitude takes 16.
        const SqlToCTest::Outcome outcome = Convert(SQL_DOUBLE, false, B(row.value), SQL_C_NUMERIC, 19,
            static_cast<std::int16_t>(row.precision), static_cast<std::int16_t>(row.scale));
        std::ostringstream where;
        where.precision(17);
        where << row.value << " (" << std::hexfloat << row.value << std::defaultfloat << ") p" << row.precision << " s" << row.scale << ": " << line;
        if ("overflow" == line)
        {
            EXPECT_EQ("22003", outcome.state) << where.str();
            // After an overflow there is no magnitude to compare, so only the state is checked.
            continue;
        }
        std::istringstream fields(line);
        std::string magnitude;
        int sign = 0;
        std::string kind;
        fields >> magnitude >> sign >> kind;
        // 01S07 is expected only when digits other than zero were dropped after the point; an
        // exact result must leave the state empty.
        EXPECT_EQ(("cut" == kind) ? "01S07" : "", outcome.state) << where.str();
        // The 16 little-endian magnitude bytes as a decimal number.
        std::string bytes = outcome.buffer.substr(3, 16);
        // The 128-bit magnitude is too large for the standard integer types, so it is converted by
        // long multiplication on a digit string, starting from the highest byte. For the bytes 2,
        // 1 the string becomes "1", then 1 * 256 + 2 leaves 8 with carry 25, and the carry is put
        // in front to give "258".
        std::string decimal = "0";
        for (int i = 15; i >= 0; --i)
        {
            // decimal = decimal * 256 + byte
            int carry = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
            for (std::size_t k = decimal.size(); k-- > 0;)
            {
                const int d = (decimal[k] - '0') * 256 + carry;
                decimal[k] = static_cast<char>('0' + d % 10);
                carry = d / 10;
            }
            while (carry > 0)
            {
                decimal.insert(decimal.begin(), static_cast<char>('0' + carry % 10));
                carry /= 10;
            }
        }
        const std::size_t first = decimal.find_first_not_of('0');
        // When all 16 bytes are zero no other digit is found and the result is "0", as Python
        // prints it.
        decimal = (std::string::npos == first) ? "0" : decimal.substr(first);
        EXPECT_EQ(magnitude, decimal) << where.str();
        // 1 stands for positive and 0 for negative. The sign follows the source value, so -0.004
        // at scale 2 has magnitude 0 but still sign 0.
        EXPECT_EQ(sign, static_cast<unsigned char>(outcome.buffer[2])) << where.str();
        EXPECT_EQ(row.precision, static_cast<unsigned char>(outcome.buffer[0])) << where.str();
        // The scale is read as a signed byte because it can be negative; -4 read as unsigned would
        // be 252.
        EXPECT_EQ(row.scale, static_cast<signed char>(outcome.buffer[1])) << where.str();
    }
    std::remove((base + ".in").c_str());
    std::remove((base + ".py").c_str());
    std::remove((base + ".out").c_str());
}

// NUMERIC values into SQL_C_NUMERIC at generated precisions and scales, against Python's decimal.
TEST_F(SqlToCOracle, NumericToNumericAgainstPythonDecimal)
{
    if (0 != std::system("test -x /usr/bin/python3"))
    {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    std::mt19937_64 random(23);
    struct Row
    {
        std::string text;
        int precision;
        int scale;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 500; ++i)
    {
        // The numbers are built as text so that no floating-point rounding comes between the
        // generator and either side. They may have leading zeros, up to 24 whole digits and up to
        // 19 decimals.
        std::string text = (0 == random() % 2) ? "-" : "";
        const int integral = static_cast<int>(random() % 25);
        const int fraction = static_cast<int>(random() % 20);
        for (int k = 0; k < integral; ++k)
        {
            text += static_cast<char>('0' + random() % 10);
        }
        // Without whole digits a zero is written, so that the text never begins with the point.
        if (0 == integral)
        {
            text += '0';
        }
        if (fraction > 0)
        {
            text += '.';
            for (int k = 0; k < fraction; ++k)
            {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        rows.push_back({text, 1 + static_cast<int>(random() % 38), static_cast<int>(random() % 24) - 4});
    }
    const char* dir = std::getenv("ORVEX_TEST_TMP");
    const std::string folder = (nullptr != dir) ? dir : "/tmp";
    // The prefix differs from the one in the double test, so the two can share a folder within one
    // process.
    const std::string base = folder + "/sqltoc_exact_" + std::to_string(getpid());
    std::system(("mkdir -p \"" + folder + "\"").c_str());
    {
        std::ofstream input(base + ".in");
        for (const Row& row : rows)
        {
            input << row.text << " " << row.precision << " " << row.scale << "\n";
        }
    }
    {
        std::ofstream script(base + ".py");
        // The same rules as for doubles, but the decimal is read straight from the text. "-0.00"
        // is not below zero, so it is expected with sign 1.
        script << "import decimal, sys\n"
                  "decimal.getcontext().prec = 200\n"
                  "for line in open(sys.argv[1]):\n"
                  "    t, p, s = line.split(); p = int(p); s = int(s)\n"
                  "    d = decimal.Decimal(t)\n"
                  "    q = d.copy_abs().quantize(decimal.Decimal(1).scaleb(-s), rounding=decimal.ROUND_DOWN)\n"
                  "    m = int(q.scaleb(s))\n"
                  "    lost = q != d.copy_abs()\n"
                  "    integral_lost = s < 0 and d.copy_abs().to_integral_value(rounding=decimal.ROUND_DOWN) != q\n"
                  "    digits = len(str(m)) if m else 1\n"
                  "    need = max(s, digits) if s >= 0 else digits - s\n"
                  "    if integral_lost or need > p or (len(str(m)) > 38 and m):\n"
                  "        print('overflow'); continue\n"
                  "    print(m, 0 if d < 0 else 1, 'cut' if lost else 'exact')\n";
    }
    ASSERT_EQ(0, std::system(("/usr/bin/python3 " + base + ".py " + base + ".in > " + base + ".out").c_str()));
    std::ifstream output(base + ".out");
    for (const Row& row : rows)
    {
        std::string line;
        ASSERT_TRUE(static_cast<bool>(std::getline(output, line)));
        const TDWExactNumericType value(row.text, true);
        // A NUMERIC column is given to Convert as the object's own bytes, so the layout of
        // TDWExactNumericType is the input format here.
        const std::string bytes(reinterpret_cast<const char*>(&value), sizeof(value));
        const SqlToCTest::Outcome outcome = Convert(SQL_NUMERIC, false, bytes, SQL_C_NUMERIC, 19,
            static_cast<std::int16_t>(row.precision), static_cast<std::int16_t>(row.scale));
        const std::string where = row.text + " p" + std::to_string(row.precision) + " s" + std::to_string(row.scale) +
            ": " + line;
        if ("overflow" == line)
        {
            EXPECT_EQ("22003", outcome.state) << where;
            continue;
        }
        std::istringstream fields(line);
        std::string magnitude;
        int sign = 0;
        std::string kind;
        fields >> magnitude >> sign >> kind;
        EXPECT_EQ(("cut" == kind) ? "01S07" : "", outcome.state) << where;
        // Turns the little-endian magnitude, which begins at byte 3, into decimal text by the same
        // long multiplication as in the double test.
        std::string decimal = "0";
        for (int i = 15; i >= 0; --i)
        {
            int carry = static_cast<unsigned char>(outcome.buffer[3 + static_cast<std::size_t>(i)]);
            for (std::size_t k = decimal.size(); k-- > 0;)
            {
                const int d = (decimal[k] - '0') * 256 + carry;
                decimal[k] = static_cast<char>('0' + d % 10);
                carry = d / 10;
            }
            while (carry > 0)
            {
                decimal.insert(decimal.begin(), static_cast<char>('0' + carry % 10));
                carry /= 10;
            }
        }
        const std::size_t first = decimal.find_first_not_of('0');
        decimal = (std::string::npos == first) ? "0" : decimal.substr(first);
        EXPECT_EQ(magnitude, decimal) << where;
        // A negative value cut to zero keeps sign 0, as in Python's answer, which looks at the
        // value before the cut.
        EXPECT_EQ(sign, static_cast<unsigned char>(outcome.buffer[2])) << where;
    }
    // Reached only when no ASSERT has failed; a mismatch reported by EXPECT does not stop the
    // files from being removed.
    std::remove((base + ".in").c_str());
    std::remove((base + ".py").c_str());
    std::remove((base + ".out").c_str());
}
