// The integer reader against GMP on seeded random decimal texts: the integral part truncated
// toward zero, the range of each width, and the outcome of a dropped fraction.
#include <gmp.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "CToSqlParserTestSupport.h"

using namespace Orvex::Support;

namespace
{
    // Owns one GMP integer, initialised to 0 and cleared on scope exit. Copying is deleted because
    // two copies of an mpz_t would share the same storage and clear it twice.
    struct Mpz
    {
        Mpz() { mpz_init(v); }
        ~Mpz() { mpz_clear(v); }
        Mpz(const Mpz&) = delete;
        Mpz& operator=(const Mpz&) = delete;
        mpz_t v;
    };

    // A random number text: sign, integral digits, fraction digits and an exponent.
    struct Text
    {
        std::string text;
        bool isNegative = false;
        // The digits before and after the point run together, without sign, point or exponent:
        // "-12.5" gives "125".
        std::string digits;
        // The value is digits x 10^(exponent).
        long exponent = 0;
    };

    Text MakeText(std::mt19937& io_rng)
    {
        std::uniform_int_distribution<int> pick(0, 99);
        Text out;
        // 0 writes no sign, 1 a minus and 2 a plus.
        const int sign = pick(io_rng) % 3;
        out.isNegative = (1 == sign);
        if (0 != sign)
        {
            out.text += out.isNegative ? '-' : '+';
        }
        // Up to 21 digits, one more than the 20 of 18446744073709551615, so that even the widest
        // type meets values out of range.
        const int integral = pick(io_rng) % 22;
        const int fraction = (pick(io_rng) < 50) ? 0 : (pick(io_rng) % 6);
        for (int i = 0; i < integral; ++i)
        {
            const char digit = static_cast<char>('0' + pick(io_rng) % 10);
            out.text += digit;
            out.digits += digit;
        }
        // Without integral digits a point and at least one digit are forced, because mpz_set_str
        // rejects an empty string. With fraction 2 this writes three digits, as in ".407".
        if ((0 != fraction) || (0 == integral))
        {
            out.text += '.';
            for (int i = 0; i < ((0 == integral) ? (1 + fraction) : fraction); ++i)
            {
                const char digit = static_cast<char>('0' + pick(io_rng) % 10);
                out.text += digit;
                out.digits += digit;
                // Each fraction digit lowers the power of ten by one: "12.5" is 125 x 10^-1.
                --out.exponent;
            }
        }
        if (pick(io_rng) < 20)
        {
            // From -3 to 3, added to the power already counted: "12.5e2" ends with exponent -1 + 2
            // = 1, so 125 x 10 = 1250.
            const int exponent = pick(io_rng) % 7 - 3;
            out.text += 'e' + std::to_string(exponent);
            out.exponent += exponent;
        }
        return out;
    }

    // The expected outcome of reading the text into an integer of [in_min, in_max].
    std::string Expected(const Text& in_text, const char* in_min, const char* in_max, bool in_isInput,
        std::string& out_value)
    {
        Mpz value;
        // Stays at its initial 0 when the exponent is not negative, which then reads as no dropped
        // fraction.
        Mpz remainder;
        Mpz scale;
        mpz_set_str(value.v, in_text.digits.c_str(), 10);
        // Taken before the division: "-0.4" must still count as negative after its value becomes
        // 0, while "-0.0" must not.
        const bool isZero = (0 == mpz_sgn(value.v));
        if (in_text.exponent >= 0)
        {
            mpz_ui_pow_ui(scale.v, 10, static_cast<unsigned long>(in_text.exponent));
            mpz_mul(value.v, value.v, scale.v);
        }
        else
        {
            mpz_ui_pow_ui(scale.v, 10, static_cast<unsigned long>(-in_text.exponent));
            // Divides the unsigned digits and leaves the sign for later. For "-4.57", 457 by 100
            // gives 4 with remainder 57, and the negation below makes it -4.
            mpz_tdiv_qr(value.v, remainder.v, value.v, scale.v);
        }
        const bool isNegative = in_text.isNegative && !isZero;
        if (isNegative)
        {
            mpz_neg(value.v, value.v);
        }
        Mpz low;
        Mpz high;
        mpz_set_str(low.v, in_min, 10);
        mpz_set_str(high.v, in_max, 10);
        // The range applies to the truncated value, so 127.9 into signed char is a dropped
        // fraction and not an overflow. out_value is left alone when the range fails.
        if ((mpz_cmp(value.v, low.v) < 0) || (mpz_cmp(value.v, high.v) > 0))
        {
            return isNegative ? "22003 TOO_SMALL" : "22003 TOO_LARGE";
        }
        char* text = mpz_get_str(nullptr, 10, value.v);
        out_value = text;
        void (*release)(void*, std::size_t) = nullptr;
        // The text was allocated by GMP, so it goes back through GMP's own release function, which
        // wants the size including the terminator.
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
        if (0 == mpz_sgn(remainder.v))
        {
            return "";
        }
        if (in_isInput)
        {
            return "22001";
        }
        // Dropping a fraction moves a negative value up (-4.5 to -4) and a positive one down (4.5
        // to 4).
        return isNegative ? "01S07 ROUNDED_UP" : "01S07 ROUNDED_DOWN";
    }

    // Reads the text as a T and holds both the outcome and the value against Expected.
    template <typename T>
    void Compare(const Text& in_text, bool in_isInput)
    {
        const std::string min = std::to_string(std::numeric_limits<T>::min());
        const std::string max = std::to_string(std::numeric_limits<T>::max());
        std::string expectedValue;
        const std::string expected = Expected(in_text, min.c_str(), max.c_str(), in_isInput, expectedValue);
        CToSqlParserTest::Recorder recorder;
        T value = 0;
        StringTypesConversion::StringToInteger<T>(in_text.text.data(),
            static_cast<std::uint32_t>(in_text.text.size()), in_isInput, value, recorder);
        // A fatal failure leaves only this function; the loop of the test carries on with the next
        // type.
        ASSERT_EQ(expected, recorder.Last()) << in_text.text << " into " << max;
        // True unless the expected outcome begins with 22003, for which there is no value to
        // compare.
        if (0 != expected.find("22003"))
        {
            ASSERT_EQ(expectedValue, std::to_string(value)) << in_text.text << " into " << max;
        }
    }

    TEST(CToSqlTextParserOracle, IntegersAgainstGmp)
    {
        // The fixed seed makes runs repeatable with one standard library. The distribution's
        // mapping is up to the library, so another one may produce other texts.
        std::mt19937 rng(20261217);
        for (int i = 0; i < 4000; ++i)
        {
            const Text text = MakeText(rng);
            // Even rounds read as application input, odd rounds as SQL data.
            const bool isInput = 0 == (i % 2);
            Compare<signed char>(text, isInput);
            Compare<unsigned short>(text, isInput);
            Compare<int>(text, isInput);
            Compare<unsigned int>(text, isInput);
            Compare<long long>(text, isInput);
            Compare<unsigned long long>(text, isInput);
        }
    }
}
