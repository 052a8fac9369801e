// The exact numeric against a corpus computed by Python's decimal module, and its edge cases.
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

TDWExactNumericType N(const std::string& in_text)
{
    return TDWExactNumericType(in_text, true);
}

// Builds the string from pointer and length because keys contain zero bytes. Comparing such
// strings orders them as unsigned bytes, with a prefix before the longer string, which is the
// order a sort over the raw keys would give.
std::string Keyed(const TDWExactNumericType& in_value)
{
    unsigned char key[TDWExactNumericType::SORT_KEY_LENGTH];
    const std::uint32_t length = in_value.GetSortKey(key, sizeof(key));
    return std::string(reinterpret_cast<const char*>(key), length);
}

std::string Hex(const std::string& in_bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : in_bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool Throws(const std::function<void()>& in_action)
{
    try
    {
        in_action();
    }
    catch (const ErrorException&)
    {
        return true;
    }
    catch (const std::runtime_error&)
    {
        return true;
    }
    return false;
}

// Turns a raised ErrorException into the text ERR, the corpus's own mark for a failed operation,
// so that failure and result compare as strings. Other exceptions pass through and fail the test.
std::string Attempt(const std::function<std::string()>& in_action)
{
    try
    {
        return in_action();
    }
    catch (const ErrorException&)
    {
        return "ERR";
    }
}

std::string HexDouble(double in_value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%a", in_value);
    return text;
}

}

// A corpus line holds an operation, its operands and the expected result, parted by blanks.
// Operations with one operand carry their result in the second field, so expected stays empty for
// them.
TEST(ExactNumericTest, CorpusMatchesPythonDecimal)
{
    std::ifstream corpus(std::string(ORVEX_SOURCE_DIR) + "/tests/support/data/exact_numeric_corpus.txt");
    ASSERT_TRUE(corpus.good());
    std::string line;
    int checked = 0;
    while (std::getline(corpus, line))
    {
        std::istringstream fields(line);
        std::string op, a, b, expected;
        fields >> op >> a >> b;
        std::getline(fields >> std::ws, expected);
        if ("P" == op)
        {
            EXPECT_EQ(b, Attempt([&] { return N(a).ToString(true); })) << line;
        }
        else if ("C" == op)
        {
            EXPECT_EQ(std::stoi(expected), N(a).Compare(N(b))) << line;
            // string::compare promises only the sign of its result, so the outcome is folded to
            // -1, 0 or 1 before it is checked. Key order and numeric order must agree on the same
            // pair.
            EXPECT_EQ(std::stoi(expected), Keyed(N(a)).compare(Keyed(N(b))) < 0 ? -1 : (Keyed(N(a)) == Keyed(N(b)) ? 0 : 1))
                << line;
            if (0 == std::stoi(expected))
            {
                EXPECT_EQ(N(a).Hash(7), N(b).Hash(7)) << line;
            }
        }
        else if (("+" == op) || ("-" == op) || ("*" == op) || ("/" == op))
        {
            const std::string got = Attempt([&] {
                const TDWExactNumericType x = N(a);
                const TDWExactNumericType y = N(b);
                const TDWExactNumericType r = ("+" == op) ? x + y : ("-" == op) ? x - y : ("*" == op) ? x * y : x / y;
                return r.ToString(true);
            });
            EXPECT_EQ(expected, got) << line;
        }
        else if ("%" == op)
        {
            const std::string got = Attempt([&] { return (N(a) % N(b)).ToString(true); });
            // ERR is no number and cannot go through N, so a failure on either side is compared as
            // text. Otherwise the remainder is compared by value, which lets its count of trailing
            // zeros differ from the corpus.
            if ("ERR" == expected || "ERR" == got)
            {
                EXPECT_EQ(expected, got) << line;
            }
            else
            {
                EXPECT_EQ(0, N(got).Compare(N(expected))) << line << " got " << got;
            }
        }
        else if (("R" == op) || ("T" == op))
        {
            TDWExactNumericType value = N(a);
            const std::int16_t scale = static_cast<std::int16_t>(std::stoi(b));
            const std::string got = Attempt([&] {
                return (("R" == op) ? value.Round(scale) : value.Truncate(scale)).ToString(true);
            });
            EXPECT_EQ(expected, got) << line;
        }
        else if ("D" == op)
        {
            EXPECT_EQ(b, TDWExactNumericType(std::strtod(a.c_str(), nullptr)).ToString(true)) << line;
        }
        else if ("F" == op)
        {
            // strtof gives a float and so selects the float constructor, which works with fewer
            // digits than the double one: 0.1f becomes 0.100000001, 0.1 becomes
            // 0.10000000000000001.
            EXPECT_EQ(b, TDWExactNumericType(std::strtof(a.c_str(), nullptr)).ToString(true)) << line;
        }
        else if ("G" == op)
        {
            bool overflow = false;
            const double value = N(a).ToDouble(overflow);
            EXPECT_FALSE(overflow) << line;
            EXPECT_EQ(std::strtod(b.c_str(), nullptr), value) << line << " got " << HexDouble(value);
        }
        else if ("S" == op)
        {
            bool overflow = false;
            const float value = N(a).ToSingle(overflow);
            if ("ERR" == b)
            {
                EXPECT_TRUE(overflow) << line;
            }
            else
            {
                EXPECT_FALSE(overflow) << line;
                EXPECT_EQ(std::strtof(b.c_str(), nullptr), value) << line << " got " << HexDouble(value);
            }
        }
        else
        {
            ADD_FAILURE() << "unknown corpus line " << line;
        }
        ++checked;
    }
    // Without this floor an empty or cut corpus would pass, because the loop would simply check
    // less.
    EXPECT_GT(checked, 2000);
}

TEST(ExactNumericTest, ParseAndFormatTable)
{
    struct Case
    {
        const char* text;
        const char* plain;
        const char* withZero;
        int scale;
    };
    // Scale is the count of decimals less the exponent: 1.5E-2 gives 1 + 2 = 3 and 0.5e1 gives 1 -
    // 1 = 0. Trailing zeros of a whole number without a point lower it further, so 100 has -2 and
    // 100e2 has -4, while 1000. with its point stays at 0. The plain form drops the zero before
    // the point for .5 but keeps it for a zero value, 0.0.
    const Case cases[] = { { "00012.3400", "12.3400", "12.3400", 4 }, { "-0.0", "0.0", "0.0", 1 },
        { "0e5", "0", "0", -5 }, { "-0e-3", "0.000", "0.000", 3 }, { ".5", ".5", "0.5", 1 }, { "5.", "5", "5", 0 },
        { "100", "100", "100", -2 }, { "1000.", "1000", "1000", 0 }, { "1.5E-2", ".015", "0.015", 3 },
        { "0.5e1", "5", "5", 0 }, { "100e2", "10000", "10000", -4 }, { "-12.5", "-12.5", "-12.5", 1 } };
    for (const Case& c : cases)
    {
        const TDWExactNumericType value = N(c.text);
        EXPECT_EQ(c.plain, value.ToString(false)) << c.text;
        EXPECT_EQ(c.withZero, value.ToString(true)) << c.text;
        EXPECT_EQ(c.scale, value.GetScale()) << c.text;
    }
    // A sign alone is not a number.
    for (const char* bad : { "", ".", "-", "+", "-.", " 1", "1 ", "1,5", "0x10", "+-1", "1-", "e1", ".e1", "-e1",
             "1e", "1e+", "1e1.5", "1..2", "1e40000", "1e 5" })
    {
        EXPECT_TRUE(Throws([bad] { N(bad); })) << bad;
        TDWExactNumericType quiet(std::string(bad), false);
        EXPECT_FALSE(quiet.IsValid()) << bad;
    }
    EXPECT_NO_THROW(N(std::string(134, '9')));
    EXPECT_TRUE(Throws([] { N(std::string(135, '9')); }));
    // Trailing zeros become a negative scale, so this number stores a single digit and fits. The
    // same number with a point, on the next line, must keep all 135 digits and is refused.
    EXPECT_NO_THROW(N("1" + std::string(134, '0')));
    EXPECT_TRUE(Throws([] { N("1" + std::string(134, '0') + "."); }));
    EXPECT_EQ(135, N("0." + std::string(134, '0') + "1").GetScale());
    EXPECT_EQ(32768u, N("1e32767").ToString(false).size());
    // The size counts the terminating null: 1 + 1 for 0 and 5 + 1 for 0.000. It is an upper bound,
    // as -12.5 needs 6 and gets 8.
    EXPECT_EQ(2u, N("0").GetCharArraySize(false));
    EXPECT_EQ(6u, N("0.000").GetCharArraySize(false));
    EXPECT_EQ(8u, N("-12.5").GetCharArraySize(false));
    char scientific[TDWExactNumericType::SCIENTIFIC_BUFFER_SIZE];
    N("12.3400").ToCharArrayInScientific(scientific, sizeof(scientific));
    EXPECT_STREQ("123400e-4", scientific);
}

TEST(ExactNumericTest, SortKeysOrderAndEqualValuesHashAlike)
{
    EXPECT_EQ("0180000001" "2100", Hex(Keyed(N("1"))));
    // After its first byte the key of -1 is the bitwise complement of the key of 1: 80000001 turns
    // into 7FFFFFFE and 2100 into DEFF. That reverses the order among negatives, so -1.55 sorts
    // before -1.5.
    EXPECT_EQ("007FFFFFFE" "DEFF", Hex(Keyed(N("-1"))));
    EXPECT_EQ(Hex(Keyed(N("1.5"))), Hex(Keyed(N("1.50"))));
    EXPECT_EQ("0180000001" "266100", Hex(Keyed(N("1.55"))));
    EXPECT_EQ("017FFFFFFE" "2100", Hex(Keyed(N("0.001"))));
    EXPECT_EQ("0180000009" "23456789A100", Hex(Keyed(N("123456789"))));
    EXPECT_EQ("010000000000", Hex(Keyed(N("-0.0"))));

    const char* ordered[] = { "-1.55", "-1.5", "-0.001", "0", "0.001", "1.5", "1.55", "100" };
    for (std::size_t i = 0; i + 1 < sizeof(ordered) / sizeof(ordered[0]); ++i)
    {
        EXPECT_LT(Keyed(N(ordered[i])), Keyed(N(ordered[i + 1]))) << ordered[i];
    }

    std::mt19937_64 rng(11);
    for (int round = 0; round < 3000; ++round)
    {
        const auto randomText = [&rng]() {
            std::string digits = std::to_string(rng() % 1000000000000ull);
            // Scales run from -5 to 14 over at most 12 digits. The three decimals added further
            // down make at most 15 digits, so SetScale has room.
            const int scale = static_cast<int>(rng() % 20) - 5;
            std::string text = ((rng() & 1) ? "-" : "") + digits + "e" + std::to_string(-scale);
            return text;
        };
        const TDWExactNumericType a = N(randomText());
        const TDWExactNumericType b = N(randomText());
        const int order = a.Compare(b);
        const std::string ka = Keyed(a);
        const std::string kb = Keyed(b);
        ASSERT_EQ(order, (ka < kb) ? -1 : ((ka == kb) ? 0 : 1)) << a.ToString(true) << " " << b.ToString(true);
        // Round trip through the key.
        const TDWExactNumericType back(reinterpret_cast<const unsigned char*>(ka.data()),
            static_cast<std::uint32_t>(ka.size()), false);
        ASSERT_EQ(0, back.Compare(a)) << a.ToString(true);
        // The same value at a larger scale.
        TDWExactNumericType rescaled(a);
        rescaled.SetScale(static_cast<std::int16_t>(a.GetScale() + 3));
        ASSERT_EQ(a.Hash(42), rescaled.Hash(42));
        ASSERT_EQ(ka, Keyed(rescaled));
    }
    // Equal values far apart in scale share a key (hash of 1 and of 1 with 130 zero decimals).
    TDWExactNumericType wide = N("1");
    wide.SetScale(130);
    EXPECT_EQ(N("1").Hash(3), wide.Hash(3));
    // The key of zero reads back as zero.
    const std::string zeroKey = Keyed(N("0"));
    EXPECT_TRUE(TDWExactNumericType(reinterpret_cast<const unsigned char*>(zeroKey.data()), 6, false).IsZero());
}

TEST(ExactNumericTest, AccessorsScaleAndNumericStruct)
{
    EXPECT_EQ(3, N("0.000").GetPrecision());
    EXPECT_EQ(6, N("12.3400").GetPrecision());
    EXPECT_EQ(4, N("12.34").GetPrecision());
    EXPECT_EQ("2147483648", TDWExactNumericType(std::int32_t(INT32_MIN)).GetMagnitude().ToString());
    EXPECT_EQ(-1, TDWExactNumericType(std::int64_t(INT64_MIN)).GetSign());
    bool overflow = false;
    EXPECT_EQ(0u, N("-0.5").GetUInt32(overflow));
    EXPECT_FALSE(overflow);
    N("-1").GetUInt32(overflow);
    EXPECT_TRUE(overflow);
    // The flag is still true from the check before, so the getter has to clear it itself for the
    // later EXPECT_FALSE to hold.
    EXPECT_EQ(127, N("127.9").GetInt8(overflow));
    EXPECT_EQ(-128, N("-128.9").GetInt8(overflow));
    EXPECT_FALSE(overflow);
    N("128").GetInt8(overflow);
    EXPECT_TRUE(overflow);
    EXPECT_TRUE(Throws([] { N("-2").GetUInt64(); }));

    TDWExactNumericType fifteen = N("15");
    bool outOfRange = false;
    // Scale -1 would drop the 5 of 15, a digit before the point, so the value stays as it is and
    // the flag is set. For 120.5 only the fraction and a zero go, which counts as in range. The
    // call returns true both times, so only the flag tells the cases apart.
    EXPECT_TRUE(fifteen.SetScale(-1, outOfRange));
    EXPECT_TRUE(outOfRange);
    EXPECT_EQ("15", fifteen.ToString(true));
    TDWExactNumericType value = N("120.5");
    EXPECT_TRUE(value.SetScale(-1, outOfRange));
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ("120", value.ToString(true));
    EXPECT_EQ(1, value.GetExponent());

    bool truncated = false;
    // The last argument is the width in digits: 12.345 gives 345 at three, 34 with the flag set at
    // two, and is filled up to 34500 at five.
    EXPECT_EQ(345u, N("12.345").GetFraction(truncated, overflow, 3));
    EXPECT_EQ(34u, N("12.345").GetFraction(truncated, overflow, 2));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(34500u, N("12.345").GetFraction(truncated, overflow, 5));
    EXPECT_EQ(5u, N("-0.5").GetFraction(truncated, overflow, 1));

    SQL_NUMERIC_STRUCT numeric = {};
    N("12.5").ToSqlNumericStruct(numeric, outOfRange, truncated);
    EXPECT_EQ(3, numeric.precision);
    EXPECT_EQ(1, numeric.scale);
    EXPECT_EQ(125, numeric.val[0]);
    N("100").ToSqlNumericStruct(numeric, outOfRange, truncated);
    EXPECT_EQ(3, numeric.precision);
    EXPECT_EQ(0, numeric.scale);
    EXPECT_EQ(100, numeric.val[0]);
    N("0." + std::string(130, '1')).ToSqlNumericStruct(numeric, outOfRange, truncated);
    EXPECT_EQ(38, numeric.precision);
    EXPECT_EQ(38, numeric.scale);
    EXPECT_TRUE(truncated);
    N("1" + std::string(38, '0') + ".").ToSqlNumericStruct(numeric, outOfRange, truncated);
    EXPECT_TRUE(outOfRange);
    EXPECT_EQ(39, numeric.precision);
    N("0.05").ToSqlNumericStruct(numeric, outOfRange, truncated);
    EXPECT_EQ(2, numeric.precision);
    N("123").ToSqlNumericStruct(numeric, 2, 0, outOfRange, truncated);
    EXPECT_TRUE(outOfRange);
    N("1").ToSqlNumericStruct(numeric, 200, 0, outOfRange, truncated);
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(127, numeric.precision);
    // Cut, not rounded: 12.35 is stored as 1235, lowest byte first, 211 and then 4, since 4 * 256
    // + 211 = 1235.
    N("12.355").ToSqlNumericStruct(numeric, 10, 2, outOfRange, truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(1235 % 256, numeric.val[0]);
    EXPECT_EQ(1235 / 256, numeric.val[1]);

    std::uint8_t bytes[56] = { 1 };
    TDWExactNumericType fromBytes;
    fromBytes.Set(bytes, 55, true, 0, true);
    EXPECT_EQ("1", fromBytes.ToString(true));
    EXPECT_TRUE(Throws([&] { fromBytes.Set(bytes, 56, true, 0, true); }));
    EXPECT_EQ(57, TDWExactNumericType::ComputeMaximumNumberBytesForPrecision(135));
    EXPECT_EQ(-1, TDWExactNumericType::ComputeMaximumNumberBytesForPrecision(136));
    EXPECT_EQ(16, TDWExactNumericType::ComputeMaximumNumberBytesForPrecision(38));
    EXPECT_EQ(17, TDWExactNumericType::ComputeMaximumNumberBytesForPrecision(39));
}

TEST(ExactNumericTest, ArithmeticEdgeCases)
{
    // A sum keeps the larger scale of its operands even when it is zero.
    EXPECT_EQ("0.00", (N("1.50") + N("-1.5")).ToString(true));
    EXPECT_EQ("0.0", (N("-1.5") + N("1.5")).ToString(true));
    EXPECT_EQ("0", (N("0") / N("0")).ToString(true));
    EXPECT_TRUE(Throws([] { (void)(N("5") / N("0")); }));
    EXPECT_TRUE(Throws([] { (void)(N("5") % N("0")); }));
    const TDWExactNumericType third = N("1") / N("3");
    EXPECT_EQ(133, third.GetScale());
    EXPECT_EQ(-1, (N("-1") / N("3")).GetSign());
    EXPECT_EQ("10.0", TDWExactNumericType(N("9.99")).Round(1).ToString(true));
    EXPECT_EQ("20", TDWExactNumericType(N("15")).Round(-1).ToString(true));
    // Halves round away from zero, where rounding to even would give -12.
    EXPECT_EQ("-13", TDWExactNumericType(N("-12.5")).Round(0).ToString(true));
    EXPECT_EQ("-12", TDWExactNumericType(N("-12.5")).Truncate(0).ToString(true));
    EXPECT_TRUE(Throws([] { TDWExactNumericType(N("1")).Round(135); }));
    EXPECT_EQ("101", (N("100") + 1).ToString(true));
    // Aligned to scale 0, 1e134 has 135 digits, one too many for the sum. The remainder below
    // takes the same number: 10^6 leaves 1 when divided by 7, so 10^134 leaves what 10^2 leaves,
    // which is 2.
    EXPECT_TRUE(Throws([] { (void)(N("1e134") + N("1")); }));
    EXPECT_EQ("2", (N("1e134") % N("7")).ToString(true));
    EXPECT_EQ("4.5", (N("1.5") * 3).ToString(true));
    EXPECT_EQ("0.0", (N("2.5") * 0).ToString(true));
    bool truncated = false;
    TDWExactNumericType small = N("0.05");
    small.Adjust(1, 1, &truncated);
    EXPECT_EQ("0.0", small.ToString(true));
    EXPECT_TRUE(truncated);
    EXPECT_TRUE(Throws([] { TDWExactNumericType(N("12.345")).Adjust(1, 2, nullptr); }));
    EXPECT_TRUE(Throws([] { TDWExactNumericType(N("12.345")).Adjust(3, 2, nullptr); }));
    EXPECT_TRUE(Throws([] { TDWExactNumericType(N("1")).MultiplyByTenToThePowerOf(134); }));
    // Zero is refused as well, though its product would be zero, so the power itself is what gets
    // checked.
    EXPECT_TRUE(Throws([] { TDWExactNumericType(N("0")).MultiplyByTenToThePowerOf(134); }));
    TDWExactNumericType shifted = N("1");
    shifted.MultiplyByTenToThePowerOf(-135);
    EXPECT_EQ(135, shifted.GetScale());
}

TEST(ExactNumericTest, FloatingPointEdgeCases)
{
    // Doubles are taken with 17 significant digits and keep trailing zeros, hence sixteen decimals
    // for 1, and 1152921504606847000 for 2^60, which is exactly 1152921504606846976. Floats take 9
    // digits and show no trailing zero decimals.
    EXPECT_EQ("1.0000000000000000", TDWExactNumericType(1.0).ToString(true));
    EXPECT_EQ("0.10000000000000001", TDWExactNumericType(0.1).ToString(true));
    EXPECT_EQ("1152921504606847000", TDWExactNumericType(std::ldexp(1.0, 60)).ToString(true));
    EXPECT_EQ("0.100000001", TDWExactNumericType(0.1f).ToString(true));
    EXPECT_EQ("16777216", TDWExactNumericType(16777216.0f).ToString(true));
    // A negative zero given as a double loses its sign, whereas the parsed -0 below keeps it and
    // hands it to ToSingle. signbit is needed there because -0 and 0 compare equal.
    EXPECT_EQ(1, TDWExactNumericType(-0.0).GetSign());
    EXPECT_TRUE(TDWExactNumericType(-0.0).IsZero());
    TDWExactNumericType negativeZero = N("-0");
    bool overflow = false;
    EXPECT_TRUE(std::signbit(negativeZero.ToSingle(overflow)));
    // 2^24 + 1 lies halfway between two floats, 16777216 and 16777218; the tie goes up, not to the
    // even neighbour.
    EXPECT_EQ(16777218.0f, N("16777217").ToSingle(overflow));
    N("3.5e38").ToSingle(overflow);
    EXPECT_TRUE(overflow);
    // Too small also counts as overflow: 1e-46 is under half the smallest float above zero, about
    // 1.4e-45.
    N("1e-46").ToSingle(overflow);
    EXPECT_TRUE(overflow);
    // On overflow the result is 0.0, not infinity, so a caller must look at the flag.
    EXPECT_EQ(0.0, N("1e400").ToDouble(overflow));
    EXPECT_TRUE(overflow);
    EXPECT_TRUE(Throws([] { N("1e400").GetDouble(); }));
    // Non-finite doubles have no decimal value.
    EXPECT_TRUE(Throws([] { TDWExactNumericType value(HUGE_VAL); }));
    EXPECT_TRUE(Throws([] { TDWExactNumericType value(std::nan("")); }));
}
