// The 448-bit unsigned integer against GMP and the edge cases of its operations.
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/LargeInteger.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace {

std::string Text(const LargeInteger& in_value)
{
    return in_value.ToString();
}

// A GMP integer that frees itself.
struct Mpz
{
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::string& in_text) { mpz_init_set_str(v, in_text.c_str(), 10); }
    ~Mpz() { mpz_clear(v); }
    // A copy would point at the same limb storage as the source, and the two destructors would
    // then clear it twice.
    Mpz(const Mpz&) = delete;
    std::string Str() const
    {
        // With a null buffer GMP allocates the text through its own allocator. It has to go back
        // through the matching free function, which also takes the block size: the text length
        // plus the terminating zero.
        char* text = mpz_get_str(nullptr, 10, v);
        std::string result(text);
        void (*freeFunction)(void*, size_t);
        mp_get_memory_functions(nullptr, nullptr, &freeFunction);
        freeFunction(text, std::strlen(text) + 1);
        return result;
    }
};

// Values cross over as decimal text, so each operand also runs through the string constructor. A
// value of 2^448 or more makes that constructor throw.
LargeInteger FromMpz(const Mpz& in_value)
{
    const std::string text = in_value.Str();
    return LargeInteger(text);
}

// A random value of up to in_bits bits; the bit length itself is random so small values occur.
void RandomMpz(std::mt19937_64& io_rng, int in_bits, Mpz& out_value)
{
    // The modulus is in_bits + 1, so the full length can occur, and a length of 0 leaves the value
    // zero.
    const int bits = static_cast<int>(io_rng() % static_cast<unsigned>(in_bits + 1));
    mpz_set_ui(out_value.v, 0);
    // Whole 32-bit chunks are shifted in and may overshoot: a length of 40 takes two chunks, 64
    // bits, and the remainder by 2^40 below cuts it back.
    for (int i = 0; i < bits; i += 32)
    {
        mpz_mul_2exp(out_value.v, out_value.v, 32);
        mpz_add_ui(out_value.v, out_value.v, static_cast<unsigned long>(io_rng() & 0xFFFFFFFFu));
    }
    if (bits > 0)
    {
        mpz_fdiv_r_2exp(out_value.v, out_value.v, static_cast<mp_bitcnt_t>(bits));
    }
}

// Just these two exception types count as a refusal. Another type escapes to the test, which then
// fails instead of accepting the wrong error.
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

// The highest usable in_bits is 447, because FromMpz cannot convert 2^448.
LargeInteger Pow2(int in_bits)
{
    Mpz value;
    mpz_setbit(value.v, static_cast<mp_bitcnt_t>(in_bits));
    return FromMpz(value);
}

}

TEST(LargeIntegerTest, ArithmeticMatchesGmp)
{
    // The fixed seed gives the same operands on each run, so a failing round can be reproduced.
    std::mt19937_64 rng(20261217);
    Mpz a, b, expected, limit;
    // 2^448 is the first value that does not fit. A sum or product below it must equal GMP's, and
    // one at or above it must throw.
    mpz_setbit(limit.v, 448);
    for (int round = 0; round < 4000; ++round)
    {
        RandomMpz(rng, 448, a);
        // Every third round holds b to 64 bits, so long dividends also meet short divisors and
        // more products stay in range.
        RandomMpz(rng, (round % 3 == 0) ? 64 : 448, b);
        const LargeInteger x = FromMpz(a);
        const LargeInteger y = FromMpz(b);
        // Checking the conversion first means that a later mismatch in the round points at the
        // operator, not at the operands.
        ASSERT_EQ(a.Str(), Text(x));

        mpz_add(expected.v, a.v, b.v);
        if (mpz_cmp(expected.v, limit.v) < 0)
        {
            ASSERT_EQ(expected.Str(), Text(x + y)) << a.Str() << " + " << b.Str();
        }
        else
        {
            ASSERT_TRUE(Throws([&] { (void)(x + y); }));
        }
        if (mpz_cmp(a.v, b.v) >= 0)
        {
            mpz_sub(expected.v, a.v, b.v);
            ASSERT_EQ(expected.Str(), Text(x - y));
        }
        else
        {
            ASSERT_TRUE(Throws([&] { (void)(x - y); }));
        }
        mpz_mul(expected.v, a.v, b.v);
        if (mpz_cmp(expected.v, limit.v) < 0)
        {
            ASSERT_EQ(expected.Str(), Text(x * y)) << a.Str() << " * " << b.Str();
        }
        else
        {
            ASSERT_TRUE(Throws([&] { (void)(x * y); }));
        }
        // GMP raises its own division error for a zero divisor, so these rounds skip both
        // operators; ArithmeticEdgeCases tests that refusal.
        if (0 != mpz_sgn(b.v))
        {
            mpz_tdiv_q(expected.v, a.v, b.v);
            ASSERT_EQ(expected.Str(), Text(x / y)) << a.Str() << " / " << b.Str();
            mpz_tdiv_r(expected.v, a.v, b.v);
            ASSERT_EQ(expected.Str(), Text(x % y)) << a.Str() << " % " << b.Str();
        }
        ASSERT_EQ(mpz_cmp(a.v, b.v) < 0, x < y);
        ASSERT_EQ(mpz_cmp(a.v, b.v) == 0, x == y);
        // Zero prints as one character, so its digit count has to be 1.
        ASSERT_EQ(a.Str().size(), x.DigitCount());
    }
}

TEST(LargeIntegerTest, NativeOperandsMatchGmp)
{
    std::mt19937_64 rng(7);
    Mpz a, expected;
    for (int round = 0; round < 2000; ++round)
    {
        // 400 bits leave headroom: adding a 64-bit operand needs at most 401 bits and multiplying
        // by a 32-bit word at most 432, so neither operation can overflow.
        RandomMpz(rng, 400, a);
        const LargeInteger x = FromMpz(a);
        // The random shift of 0 to 63 varies the operand's size; a shift of 63 leaves only 0 or 1,
        // hence the zero checks before dividing.
        const std::uint64_t small = rng() >> (rng() % 64);
        const std::uint32_t word = static_cast<std::uint32_t>(rng() >> (rng() % 64));
        // The 64-bit operand goes to GMP as text because GMP's native calls take unsigned long,
        // which has only 32 bits on some platforms.
        Mpz s(std::to_string(small));
        if (0 != small)
        {
            mpz_tdiv_q(expected.v, a.v, s.v);
            ASSERT_EQ(expected.Str(), Text(x / small));
            mpz_tdiv_r(expected.v, a.v, s.v);
            ASSERT_EQ(expected.Str(), Text(x % small));
        }
        if (0 != word)
        {
            mpz_tdiv_q_ui(expected.v, a.v, word);
            ASSERT_EQ(expected.Str(), Text(x / word));
        }
        mpz_add(expected.v, a.v, s.v);
        ASSERT_EQ(expected.Str(), Text(x + small));
        mpz_mul_ui(expected.v, a.v, word);
        if (mpz_sizeinbase(expected.v, 2) <= 448)
        {
            ASSERT_EQ(expected.Str(), Text(x * word));
        }
    }
}

TEST(LargeIntegerTest, TextAndPowerOfTenScalingMatchGmp)
{
    std::mt19937_64 rng(99);
    Mpz a, expected, power, remainder;
    for (int round = 0; round < 3000; ++round)
    {
        RandomMpz(rng, 448, a);
        const LargeInteger x = FromMpz(a);
        // The exponent runs from 0 to 139, past 10^134, the largest power of ten below 2^448.
        // Scaling down by the higher powers must give zero, and scaling up by them must overflow
        // for any nonzero value.
        const int e = static_cast<int>(rng() % 140);
        // Down: truncating with the remainder, and rounding half up.
        mpz_ui_pow_ui(power.v, 10, static_cast<unsigned long>(e));
        // Scaling changes the object in place, so each direction starts from its own copy of x.
        LargeInteger down(x);
        LargeInteger rest;
        ASSERT_FALSE(down.ScaleByPow10(-e, &rest));
        mpz_tdiv_qr(expected.v, remainder.v, a.v, power.v);
        if (0 != e && !x.IsZero())
        {
            ASSERT_EQ(expected.Str(), Text(down));
            ASSERT_EQ(remainder.Str(), Text(rest));
        }
        LargeInteger rounded(x);
        ASSERT_FALSE(rounded.ScaleByPow10AndRound(-e));
        if (e > 0)
        {
            // Half up on the first dropped digit only.
            Mpz tenth;
            mpz_ui_pow_ui(tenth.v, 10, static_cast<unsigned long>(e - 1));
            Mpz firstDropped;
            mpz_tdiv_q(firstDropped.v, a.v, tenth.v);
            // Dividing by 10^(e-1) brings the first dropped digit to the units place. For 1250 and
            // e = 2 that is 1250 / 10 = 125, digit 5, so the truncated quotient 12, still held in
            // expected, becomes 13.
            const unsigned long digit = mpz_tdiv_ui(firstDropped.v, 10);
            if (digit >= 5)
            {
                mpz_add_ui(expected.v, expected.v, 1);
            }
        }
        ASSERT_EQ(expected.Str(), Text(rounded));
        // Up: overflow exactly when the product needs more than 448 bits.
        LargeInteger up(x);
        const bool overflow = up.ScaleByPow10(e, nullptr);
        mpz_mul(expected.v, a.v, power.v);
        // Bit counts in base 2 are exact in GMP, so this is the true limit; zero stays zero under
        // any power and must never report overflow.
        ASSERT_EQ(mpz_sizeinbase(expected.v, 2) > 448 && 0 != mpz_sgn(a.v), overflow);
        if (!overflow)
        {
            ASSERT_EQ(expected.Str(), Text(up));
        }
        // Text with a point.
        char buffer[300];
        // Up to 149 fraction digits are asked for while a value has at most 135, so the branch
        // that pads with zeros is reached too.
        const int f = static_cast<int>(rng() % 150);
        // The comparison uses the returned length, not the terminator, so a wrong length fails
        // even if the characters are right.
        const std::int32_t length = x.ToString(buffer, f);
        std::string digits = a.Str();
        std::string expectedText;
        if (x.IsZero() || f <= 0)
        {
            expectedText = digits;
        }
        else if (f < static_cast<int>(digits.size()))
        {
            expectedText = digits.substr(0, digits.size() - f) + "." + digits.substr(digits.size() - f);
        }
        else
        {
            // The point comes first, with no zero before it: 123 with five fraction digits gives
            // .00123, and with three gives .123.
            expectedText = "." + std::string(f - digits.size(), '0') + digits;
        }
        ASSERT_EQ(expectedText, std::string(buffer, static_cast<std::size_t>(length)));
    }
}

TEST(LargeIntegerTest, EdgeCases)
{
    // Words are stored lowest first, and high zero words are not counted, so {5, 0, 0} has a word
    // count of 1.
    const std::uint32_t words[3] = { 5, 0, 0 };
    EXPECT_EQ(1, LargeInteger(words, 3).GetWordCount());
    const std::uint32_t zeros[3] = {};
    EXPECT_TRUE(LargeInteger(zeros, 3).IsZero());
    // 448 bits are 14 words. Fifteen are refused on the count alone, even though they are all zero
    // here.
    const std::uint32_t many[15] = {};
    EXPECT_TRUE(Throws([&] { LargeInteger value(many, 15); }));

    LargeInteger value;
    // Assigning a negative number stores its magnitude. INT64_MIN has no positive counterpart in
    // 64 signed bits, yet must still become 2^63, which takes two words.
    value = std::int32_t(-1);
    EXPECT_EQ("1", Text(value));
    value = std::int64_t(INT64_MIN);
    EXPECT_EQ("9223372036854775808", Text(value));
    EXPECT_EQ(2, value.GetWordCount());

    const LargeInteger zero;
    // Comparison keeps the sign that assignment drops: a negative operand is less than every
    // value, zero included.
    EXPECT_TRUE(zero > std::int32_t(-1));
    EXPECT_FALSE(zero == std::int32_t(-1));
    EXPECT_TRUE(zero == 0u);
    EXPECT_TRUE(Pow2(32) > 0xFFFFFFFFu);

    bool overflow = false;
    // The flag asks for the negated value, whose range reaches one further: 128 is too large as a
    // positive int8 but valid as -128, while 129 fails either way and returns 0. A successful call
    // also resets overflow to false.
    EXPECT_EQ(0, LargeInteger(128u).GetInt8(false, overflow));
    EXPECT_TRUE(overflow);
    EXPECT_EQ(-128, LargeInteger(128u).GetInt8(true, overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(0, LargeInteger(129u).GetInt8(true, overflow));
    EXPECT_TRUE(overflow);
    // Here an overflow still returns the low byte, 300 - 256 = 44, where GetInt8 returns 0.
    EXPECT_EQ(44, LargeInteger(300u).GetUInt8(overflow));
    EXPECT_TRUE(overflow);
    EXPECT_EQ(INT64_MIN, Pow2(63).GetInt64(true, overflow));
    EXPECT_FALSE(overflow);
    Pow2(63).GetInt64(false, overflow);
    EXPECT_TRUE(overflow);
    Pow2(64).GetInt64(true, overflow);
    EXPECT_TRUE(overflow);

    struct DigitCase
    {
        LargeInteger value;
        int digits;
    };
    // s_powersOfTen[133] has 135 digits and so is 10^134: index i holds 10^(i + 1). The largest
    // value, 2^448 - 1, is put together from two halves because 2^448 itself cannot be formed.
    const DigitCase digitCases[] = { { LargeInteger(), 1 }, { LargeInteger(9u), 1 }, { LargeInteger(10u), 2 },
        { LargeInteger(0xFFFFFFFFu), 10 }, { LargeInteger(~0ull), 20 }, { Pow2(128) - 1u, 39 },
        { Pow2(448 - 1) - 1u + Pow2(447), 135 }, { LargeInteger::s_powersOfTen[133], 135 } };
    for (const DigitCase& c : digitCases)
    {
        EXPECT_EQ(c.digits, c.value.DigitCount()) << Text(c.value);
    }

    std::uint8_t bytes[16] = {};
    std::uint8_t precision = 0;
    (LargeInteger::s_powersOfTen[37] - 1u).GetAsSqlStructArr(bytes, precision, overflow);
    // Index 37 is 10^38, so one less is 38 nines, the largest value accepted. 10^38 itself still
    // fits in 16 bytes; its precision is reported as 39, together with the overflow.
    EXPECT_EQ(38, precision);
    EXPECT_FALSE(overflow);
    LargeInteger::s_powersOfTen[37].GetAsSqlStructArr(bytes, precision, overflow);
    EXPECT_EQ(39, precision);
    EXPECT_TRUE(overflow);
    // 2^130 does not fit in 16 bytes, and in that case neither the bytes nor the precision may be
    // written.
    std::uint8_t untouched[16] = { 7 };
    precision = 3;
    Pow2(130).GetAsSqlStructArr(untouched, precision, overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(7, untouched[0]);
    EXPECT_EQ(3, precision);

    std::uint32_t out[16] = {};
    // The size is in bytes and is updated by the call. 2^70 takes three words: with room for 8
    // bytes the call returns true and the size stays 8, with room for 64 it returns false and the
    // size becomes 12.
    std::uint64_t size = 8;
    EXPECT_TRUE(Pow2(70).CopyTo(out, size));
    EXPECT_EQ(8u, size);
    size = 64;
    EXPECT_FALSE(Pow2(70).CopyTo(out, size));
    EXPECT_EQ(12u, size);
}

TEST(LargeIntegerTest, ArithmeticEdgeCases)
{
    // The left operand is 2^448 - 1, so adding 1 carries through all 14 words and out of the top.
    EXPECT_TRUE(Throws([] { (void)((Pow2(448 - 1) - 1u + Pow2(447)) + 1u); }));
    EXPECT_EQ(14, (Pow2(416) + Pow2(416)).GetWordCount());
    EXPECT_TRUE(Throws([] { (void)(LargeInteger(5u) - LargeInteger(7u)); }));
    EXPECT_TRUE(Throws([] { (void)(LargeInteger() - 1u); }));
    // The middle word of 2^64 + 5 is zero but has to be counted, since a higher word is not.
    EXPECT_EQ(3, (Pow2(64) + 5u).GetWordCount());
    EXPECT_TRUE(Throws([] { (void)(Pow2(224) * Pow2(224)); }));
    // The product is 2^447, the highest single bit that fits; one more bit in either factor gives
    // the overflow above.
    EXPECT_EQ(14, (Pow2(223) * Pow2(224)).GetWordCount());
    EXPECT_TRUE(Throws([] { (void)(LargeInteger(5u) / LargeInteger()); }));
    EXPECT_TRUE(Throws([] { (void)(LargeInteger(5u) % 0u); }));
    EXPECT_EQ(0, (LargeInteger(10u) % 5u).GetWordCount());
    // The add-back step of the long division.
    const LargeInteger dividend = Pow2(95) + Pow2(64) + Pow2(32) - 1u;
    // Without the final 3 the quotient would be exactly 1431655766. The 3 lowers it to 1431655765,
    // or 0xFFFFFFFF / 3, and leaves the remainder 2^64 + 2^63, just 3 below the divisor.
    const LargeInteger divisor = Pow2(64) + Pow2(63) + 3u;
    EXPECT_EQ(Text(LargeInteger((0xFFFFFFFFu) / 3u)), Text(dividend / divisor));
    EXPECT_EQ(Text(Pow2(64) + Pow2(63)), Text(dividend % divisor));
    EXPECT_EQ(Text(Pow2(32)), Text(Pow2(64) / std::uint64_t(1ull << 32)));
    // Self-assignment forms.
    LargeInteger self = Pow2(100) + 12345u;
    // The operand is also the destination, so words must not be overwritten while they are still
    // needed as input.
    self *= self;
    EXPECT_EQ(Text((Pow2(100) + 12345u) * (Pow2(100) + 12345u)), Text(self));
    const LargeInteger& same = self;
    self /= same;
    EXPECT_EQ("1", Text(self));
}

TEST(LargeIntegerTest, TextEdgeCases)
{
    // Leading zeros in the text must not leave empty high words behind.
    EXPECT_EQ(1, LargeInteger(std::string(17, '0') + "1").GetWordCount());
    EXPECT_EQ(2, LargeInteger(std::string(19, '9')).GetWordCount());
    for (const char* bad : { "12a", "-12", "+5", "1.5", " 12", "" })
    {
        EXPECT_TRUE(Throws([bad] { LargeInteger value{ std::string(bad) }; })) << bad;
    }
    // The second argument limits how many characters are read; a negative one reads none and gives
    // zero.
    EXPECT_EQ("12", Text(LargeInteger("123", 2)));
    EXPECT_TRUE(LargeInteger("123", -1).IsZero());
    const std::string max = Text(Pow2(447) - 1u + Pow2(447));
    EXPECT_EQ(135u, max.size());
    EXPECT_EQ(14, LargeInteger(max).GetWordCount());
    // 2^448 has 135 digits, just like the largest valid value, so length alone cannot reject it.
    // GMP supplies the text because Pow2(448) would throw.
    Mpz two448;
    mpz_setbit(two448.v, 448);
    EXPECT_TRUE(Throws([&] { LargeInteger value{ two448.Str() }; }));
    // At 136 characters the text is refused for its length, although its value is zero.
    EXPECT_TRUE(Throws([] { LargeInteger value{ std::string(136, '0') }; }));

    char buffer[200];
    struct Case
    {
        std::uint64_t value;
        int fraction;
        const char* text;
    };
    const Case cases[] = { { 0, 2, "0" }, { 123, 2, "1.23" }, { 123, 5, ".00123" }, { 123, 0, "123" },
        { 123, -1, "123" }, { 1200, 2, "12.00" } };
    for (const Case& c : cases)
    {
        LargeInteger value(c.value);
        value.ToString(buffer, c.fraction);
        EXPECT_STREQ(c.text, buffer);
    }
    // Index 17 is 10^18, which has 19 digits, so 20 fraction digits need one zero of padding.
    LargeInteger::s_powersOfTen[17].ToString(buffer, 20);
    EXPECT_EQ(".01" + std::string(18, '0'), std::string(buffer));

    LargeInteger five(5u);
    // 5 * 10^19 exceeds 2^64, about 1.8 * 10^19, so the result has to grow into a third word.
    five.ScaleByPow10(19, nullptr);
    EXPECT_EQ(3, five.GetWordCount());
    LargeInteger one(1u);
    EXPECT_FALSE(one.ScaleByPow10(134, nullptr));
    LargeInteger one2(1u);
    EXPECT_TRUE(one2.ScaleByPow10(135, nullptr));
    LargeInteger value("987654321987654321987654321", 27);
    LargeInteger rest;
    value.ScaleByPow10(-12, &rest);
    EXPECT_EQ("987654321987654", Text(value));
    EXPECT_EQ("321987654321", Text(rest));
    struct RoundCase
    {
        std::uint32_t value;
        int exponent;
        const char* text;
    };
    // 1249 stays at 12 because only the first dropped digit, 4, counts; rounding digit by digit
    // would reach 125 and then 13. 9999 shows the round-up carrying into a new digit.
    for (const RoundCase& c : { RoundCase{ 1234, -2, "12" }, RoundCase{ 1250, -2, "13" },
             RoundCase{ 1249, -2, "12" }, RoundCase{ 9999, -1, "1000" } })
    {
        LargeInteger v(c.value);
        v.ScaleByPow10AndRound(c.exponent);
        EXPECT_EQ(c.text, Text(v));
    }
}

TEST(LargeIntegerTest, PowerOfTwoScalingAndLeadingBits)
{
    struct Case
    {
        std::uint64_t significand;
        int exponent;
        int decimalExponent;
        int digits;
    };
    // The returned decimal exponent belongs to the stored integer: 3 * 2^-10 is kept as 3 * 5^10 =
    // 29296875 with exponent -10. Up to 2^383 and down to 2^-165 the powers are held exactly in
    // 116 digits; one step further on either side the result is shortened and the exponent makes
    // up for it.
    const Case cases[] = { { 1, 32, 0, 10 }, { 1, 383, 0, 116 }, { 1, 384, 97, 19 }, { 1, -1, -1, 1 },
        { 3, -10, -10, 8 }, { 1, -165, -165, 116 }, { 1, -166, -69, 20 }, { (1ull << 53) - 1, -1074, -385, 78 } };
    for (const Case& c : cases)
    {
        LargeInteger value;
        EXPECT_EQ(c.decimalExponent, value.SetValueScaleByPow2(c.significand, static_cast<std::int16_t>(c.exponent)))
            << c.significand << " " << c.exponent;
        EXPECT_EQ(c.digits, value.DigitCount()) << c.significand << " " << c.exponent;
    }
    LargeInteger threeTimes;
    threeTimes.SetValueScaleByPow2(3, -10);
    EXPECT_EQ("29296875", Text(threeTimes));

    std::int16_t e = 0;
    // The result is a 24-bit significand m and an exponent e, for a value of m / 2^23 * 2^e.
    EXPECT_EQ(1u << 23, LargeInteger(1u).GetTop24Bits(0, e));
    EXPECT_EQ(0, e);
    // 2^24 + 1 needs 25 bits. Halved it is 2^23 + 0.5, and the tie goes up.
    EXPECT_EQ((1u << 23) + 1u, LargeInteger((1u << 24) + 1u).GetTop24Bits(0, e));
    EXPECT_EQ(24, e);
    // 0.1 is 1.6 * 2^-4, and 1.6 * 2^23 = 13421772.8 rounds to 13421773.
    EXPECT_EQ(13421773u, LargeInteger(1u).GetTop24Bits(-1, e));
    EXPECT_EQ(-4, e);
    // At exponent -127 the result counts units of 2^-149 and may lack the leading bit, as
    // subnormal floats do. 10^-45 is about 0.71 units and rounds to 1, while 10^-46 is about 0.07
    // and becomes 0.
    EXPECT_EQ(7136238u, LargeInteger(1u).GetTop24Bits(-38, e));
    EXPECT_EQ(-127, e);
    EXPECT_EQ(1u, LargeInteger(1u).GetTop24Bits(-45, e));
    EXPECT_EQ(0u, LargeInteger(1u).GetTop24Bits(-46, e));
    EXPECT_EQ(0u, LargeInteger().GetTop24Bits(0, e));
    EXPECT_EQ(-127, e);
    LargeInteger(1u).GetTop24Bits(38, e);
    EXPECT_EQ(126, e);
}
