// Number to text: right-aligned guarded integer writers, string forms, digit counts, NaN tests,
// floating-point text and its round trip.
#include "Support/NumberConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/TypeDefinitions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;
typedef NumberConverter NC;

namespace {

// The text the writer returned, or the error key ("!Key") or assertion ("?text").
template <typename F>
std::string Written(F in_call)
{
    // Handlers are tried from top to bottom, so a conversion error is matched here before the
    // general runtime_error handler is considered.
    try
    {
        return in_call();
    }
    catch (const NumberConversionInvalidDataException& e)
    {
        // The key is followed by each parameter behind a bar. A failed write of INT32_MIN thus
        // reads "!StrToNumConvFailed|-2147483648", while an error without parameters is the key
        // alone.
        std::string text = "!" + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const orvex_wstring& param : e.GetMessageParams())
        {
            text += "|" + param.GetAsUTF8();
        }
        return text;
    }
    catch (const std::runtime_error& e)
    {
        // The failed condition is taken from behind the last ": " of the message, which turns an
        // assertion on io_buffer into "?io_buffer".
        const std::string what = e.what();
        return "?" + what.substr(what.rfind(": ") + 2);
    }
}

// The value is neither a digit, a minus sign nor the terminator, so a stray byte of number text
// shows up against it.
const unsigned char FILL = 0xA5;

// Writes into a buffer of in_length bytes (filled with FILL first) and checks that the text ends
// where it should and that nothing in front of it was touched.
template <typename Writer>
std::string IntoBuffer(std::uint32_t in_length, bool in_terminated, Writer in_writer)
{
    // The buffer has to stay larger than the greatest length passed in, because the byte at index
    // in_length is inspected afterwards. The callers pass at most 21.
    unsigned char buffer[40];
    std::memset(buffer, FILL, sizeof(buffer));
    return Written([&] {
        // The writer returns where its text starts, not the start of the buffer. If it throws,
        // control leaves the lambda here, so none of the checks below run for a refused write.
        char* first = in_writer(in_length, reinterpret_cast<char*>(buffer));
        // The text has to end flush with the end of the given length. With length 8 and a
        // terminator, end is byte 7, so "42" occupies bytes 5 and 6 and the terminator sits in
        // byte 7.
        char* end = reinterpret_cast<char*>(buffer) + in_length - (in_terminated ? 1 : 0);
        if (in_terminated)
        {
            EXPECT_EQ('\0', *end);
        }
        // The bytes are compared as unsigned char, because FILL would not equal a negative plain
        // char on platforms where char is signed.
        for (unsigned char* p = buffer; p < reinterpret_cast<unsigned char*>(first); ++p)
        {
            EXPECT_EQ(FILL, *p) << "byte " << (p - buffer) << " in front of the text was written";
        }
        EXPECT_EQ(FILL, buffer[in_length]) << "written past the buffer";
        // The result is cut out by both pointers, so a text that starts at the wrong place gives a
        // wrong string and fails in the caller.
        return std::string(first, end);
    });
}

} // namespace

TEST(NumberFormatInteger, GuardedWritersTable)
{
    struct Case
    {
        const char* what;
        std::uint32_t length;
        std::function<char*(std::uint32_t, char*)> writer;
        const char* text;
    };
    // Most rows come in pairs around the smallest length that works, which is the characters plus
    // a terminator: "-128" fits 5 bytes and fails in 4, and the 20 digits of UINT64_MAX fit 21 and
    // fail in 20. The minimum of int and of long long fails with a different key than other values
    // do, and with the number as parameter; the rows for -INT32_MAX show the ordinary key one step
    // away.
    const Case cases[] = {
        {"u32 42 in 8", 8, [](std::uint32_t n, char* b) { return NC::ConvertUInt32ToString(42, n, b); }, "42"},
        {"i32 -5 in 3", 3, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(-5, n, b); }, "-5"},
        {"i32 -5 in 2", 2, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(-5, n, b); }, "!NumToStrConvFailed"},
        {"i32 min in 12", 12, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(INT32_MIN, n, b); }, "-2147483648"},
        {"i32 min in 11", 11, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(INT32_MIN, n, b); },
            "!StrToNumConvFailed|-2147483648"},
        {"i32 -max in 11", 11, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(-INT32_MAX, n, b); },
            "!NumToStrConvFailed"},
        {"i32 -max in 12", 12, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(-INT32_MAX, n, b); },
            "-2147483647"},
        {"i8 -128 in 5", 5, [](std::uint32_t n, char* b) { return NC::ConvertInt8ToString(-128, n, b); }, "-128"},
        {"i8 -128 in 4", 4, [](std::uint32_t n, char* b) { return NC::ConvertInt8ToString(-128, n, b); }, "!NumToStrConvFailed"},
        {"i16 -32768 in 7", 7, [](std::uint32_t n, char* b) { return NC::ConvertInt16ToString(-32768, n, b); }, "-32768"},
        {"u8 255 in 4", 4, [](std::uint32_t n, char* b) { return NC::ConvertUInt8ToString(255, n, b); }, "255"},
        {"u16 65535 in 6", 6, [](std::uint32_t n, char* b) { return NC::ConvertUInt16ToString(65535, n, b); }, "65535"},
        {"u16 65535 in 5", 5, [](std::uint32_t n, char* b) { return NC::ConvertUInt16ToString(65535, n, b); },
            "!NumToStrConvFailed"},
        {"u64 max in 21", 21, [](std::uint32_t n, char* b) { return NC::ConvertUInt64ToString(UINT64_MAX, n, b); },
            "18446744073709551615"},
        {"u64 max in 20", 20, [](std::uint32_t n, char* b) { return NC::ConvertUInt64ToString(UINT64_MAX, n, b); },
            "!NumToStrConvFailed"},
        {"i64 min in 21", 21, [](std::uint32_t n, char* b) { return NC::ConvertInt64ToString(INT64_MIN, n, b); },
            "-9223372036854775808"},
        {"i64 min in 20", 20, [](std::uint32_t n, char* b) { return NC::ConvertInt64ToString(INT64_MIN, n, b); },
            "!StrToNumConvFailed|-9223372036854775808"},
        {"i64 1000000 in 8", 8, [](std::uint32_t n, char* b) { return NC::ConvertInt64ToString(1000000, n, b); }, "1000000"},
        {"i64 -100 in 5", 5, [](std::uint32_t n, char* b) { return NC::ConvertInt64ToString(-100, n, b); }, "-100"},
        {"u32 0 in 2", 2, [](std::uint32_t n, char* b) { return NC::ConvertUInt32ToString(0, n, b); }, "0"},
        {"u32 0 in 1", 1, [](std::uint32_t n, char* b) { return NC::ConvertUInt32ToString(0, n, b); }, "!NumToStrConvFailed"},
        {"u32 0 in 0", 0, [](std::uint32_t n, char* b) { return NC::ConvertUInt32ToString(0, n, b); }, "!NumToStrConvFailed"},
        {"i32 7 in 0", 0, [](std::uint32_t n, char* b) { return NC::ConvertInt32ToString(-7, n, b); }, "!NumToStrConvFailed"},
    };
    for (const Case& c : cases)
    {
        // The text is compared by content. The row's label is printed on a mismatch, since the
        // lambda itself says nothing in the output.
        EXPECT_EQ(c.text, IntoBuffer(c.length, true, c.writer)) << c.what;
    }
}

TEST(NumberFormatInteger, UnterminatedTemplateForm)
{
    typedef NC::Int_And_Float_Impl<unsigned int> U32;
    // Zero needs one digit, so a single byte is enough without a terminator and too small with
    // one. The two lambdas differ only in that flag.
    auto unterminated = [](std::uint32_t n, char* b) { return U32::ConvertToString(0, n, b, false); };
    auto terminated = [](std::uint32_t n, char* b) { return U32::ConvertToString(0, n, b, true); };
    EXPECT_EQ("0", IntoBuffer(1, false, unterminated));
    EXPECT_EQ("!NumToStrConvFailed", IntoBuffer(1, true, terminated));
    // "-12345" has six characters and fills six bytes exactly; the same call with five bytes has
    // to fail instead of dropping the sign.
    EXPECT_EQ("-12345", IntoBuffer(6, false, [](std::uint32_t n, char* b) {
        return NC::Int_And_Float_Impl<short>::ConvertToString(-12345, n, b, false);
    }));
    EXPECT_EQ("!NumToStrConvFailed", IntoBuffer(5, false, [](std::uint32_t n, char* b) {
        return NC::Int_And_Float_Impl<short>::ConvertToString(-12345, n, b, false);
    }));
    // A null buffer raises the assertion before any pointer is returned, so the std::string is
    // never built from it.
    EXPECT_EQ("?io_buffer", Written([] { return std::string(NC::ConvertInt16ToString(1, 8, nullptr)); }));
}

TEST(NumberFormatInteger, StringFormsAgreeWithToChars)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 rng(99);
    // The reference text comes from std::to_chars, which is independent of the converter. An
    // ASSERT that fails in here leaves only this lambda, so the loops below continue with the next
    // value.
    auto check = [](auto value, const std::string& text, const orvex_wstring& wide) {
        // The longest expected text has 20 characters, so 32 bytes leave room for the terminator
        // that to_chars does not write.
        char expected[32];
        *std::to_chars(expected, expected + sizeof(expected), value).ptr = '\0';
        ASSERT_EQ(expected, text);
        ASSERT_EQ(expected, wide.GetAsUTF8());
    };
    // The edges sit where the sign, the number of digits or the width changes.
    const long long edges[] = {0, 1, -1, 9, 10, -10, 99, 100, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    for (long long e : edges)
    {
        check(e, NC::ConvertInt64ToString(e), NC::ConvertInt64ToWString(e));
        // The cast keeps the low 32 bits, so the 64-bit edges become other int values: INT64_MIN
        // gives 0 and INT64_MAX gives -1.
        check(static_cast<int>(e), NC::ConvertInt32ToString(static_cast<int>(e)), NC::ConvertInt32ToWString(static_cast<int>(e)));
    }
    for (int i = 0; i < 4000; ++i)
    {
        // The random shift spreads the values over all lengths. Without it nearly every number
        // would have 19 or 20 digits and short texts would hardly be tried.
        const std::uint64_t bits = rng() >> (rng() % 64);
        const long long s = static_cast<long long>(bits) * ((i & 1) ? -1 : 1);
        check(s, NC::ConvertInt64ToString(s), NC::ConvertInt64ToWString(s));
        check(bits, NC::ConvertUInt64ToString(bits), NC::ConvertUInt64ToWString(bits));
        // Narrowing keeps the low bits, so one random number serves every width: low bits of 200
        // become -56 here and stay 200 in the unsigned types.
        const auto s8 = static_cast<signed char>(bits);
        check(static_cast<int>(s8), NC::ConvertInt8ToString(s8), NC::ConvertInt8ToWString(s8));
        const auto u16 = static_cast<unsigned short>(bits);
        check(static_cast<unsigned>(u16), NC::ConvertUInt16ToString(u16), NC::ConvertUInt16ToWString(u16));
        const auto s16 = static_cast<short>(bits);
        check(static_cast<int>(s16), NC::Int_And_Float_Impl<short>::ConvertToString(s16),
            NC::Int_And_Float_Impl<short>::ConvertToWString(s16));
        const auto u32 = static_cast<unsigned int>(bits);
        check(u32, NC::ConvertUInt32ToString(u32), NC::ConvertUInt32ToWString(u32));
        const auto native = static_cast<NC::IntNative>(s);
        check(native, NC::ConvertIntNativeToString(native), NC::ConvertIntNativeToWString(native));
        const auto unative = static_cast<NC::UIntNative>(bits);
        check(unative, NC::ConvertUIntNativeToString(unative), NC::ConvertUIntNativeToWString(unative));
    }
}

TEST(NumberFormatInteger, DigitCounts)
{
    // The sign is not counted, and zero has one digit.
    EXPECT_EQ(1, NC::Integer_Only_Impl<int>::GetNumberOfDigits(0));
    EXPECT_EQ(1, NC::Integer_Only_Impl<int>::GetNumberOfDigits(-5));
    // The magnitude of INT32_MIN does not fit an int, so a count that simply negates its argument
    // would go wrong on this value.
    EXPECT_EQ(10, NC::Integer_Only_Impl<int>::GetNumberOfDigits(INT32_MIN));
    EXPECT_EQ(3, NC::Integer_Only_Impl<signed char>::GetNumberOfDigits(-128));
    EXPECT_EQ(19, NC::Integer_Only_Impl<long long>::GetNumberOfDigits(INT64_MIN));
    EXPECT_EQ(20, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(UINT64_MAX));
    // Every power of ten and its predecessor, compared with the text's length.
    unsigned long long p = 1;
    // On entry to each pass p is 10 to the power digits - 1, which is the smallest number with
    // that many digits.
    for (int digits = 1; digits <= 20; ++digits)
    {
        EXPECT_EQ(digits, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(p)) << p;
        // The first p is skipped because its predecessor is 0, which has one digit and not none.
        if (p > 1)
        {
            EXPECT_EQ(digits - 1, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(p - 1)) << p - 1;
        }
        // Powers up to 1000000000 fit an unsigned int; a larger one would be cut by the cast.
        if (p <= UINT32_MAX)
        {
            EXPECT_EQ(digits, NC::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(static_cast<unsigned int>(p)));
        }
        // The multiplication stops at 10 to the 19th, because the next power no longer fits 64
        // bits.
        if (digits < 20)
        {
            p *= 10;
        }
    }
}

// Floating point ----------------------------------------------------------------------------------

TEST(NumberFormatFloat, ExactTexts)
{
    // The texts are fixed character for character. Negative zero loses its sign, exponents have at
    // least three digits, both signs of NaN give one word, and 1.5e-7 is written with 17 digits
    // instead of in its shortest form. 3e9 still comes out as plain digits where 1e17 already has
    // an exponent.
    struct Case
    {
        double value;
        const char* text;
    } const cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {100.0, "100"}, {3e9, "3000000000"}, {1e17, "1e+017"},
        {1e20, "1e+020"}, {-1e20, "-1e+020"}, {std::ldexp(1.0, -70), "8.4703294725430034e-022"},
        {1e100, "1e+100"}, {1e-300, "1e-300"}, {1.25e-300, "1.25e-300"}, {-2.5, "-2.5"},
        {0.1, "0.1"}, {123456.789, "123456.789"},
        {2147483647.0, "2147483647"}, {2147483648.0, "2147483648"}, {1.5e-16, "1.5e-016"}, {1.5e-7, "1.4999999999999999e-007"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
        {std::nan(""), "NaN"}, {-std::nan(""), "NaN"}, {HUGE_VAL, "INFINITY"}, {-HUGE_VAL, "-INFINITY"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, NC::ConvertDouble64ToString(c.value)) << c.text;
        EXPECT_EQ(c.text, NC::ConvertDouble64ToWString(c.value).GetAsUTF8());
        char buffer[32];
        // The filler makes a missing terminator visible, because the comparison would then run on
        // into the x characters.
        std::memset(buffer, 'x', sizeof(buffer));
        const std::uint32_t n = NC::ConvertDouble64ToCharArray(c.value, buffer, sizeof(buffer));
        // The returned count leaves out the terminator.
        EXPECT_EQ(std::strlen(c.text), n);
        EXPECT_STREQ(c.text, buffer);
        std::memset(buffer, 'x', sizeof(buffer));
        // Two pointers are compared here. Floating-point text starts at the front of the buffer,
        // unlike the right-aligned integers. The flag is false and yet a terminator is written, as
        // the next line relies on.
        EXPECT_EQ(buffer, NC::Int_And_Float_Impl<double>::ConvertToString(c.value, 25, buffer, false));
        EXPECT_STREQ(c.text, buffer);
    }
    // Floats are written with up to 9 significant digits, which shows that the nearest float to a
    // third is slightly above it.
    EXPECT_EQ("0.333333343", NC::ConvertDouble32ToString(1.0f / 3));
    EXPECT_EQ("1.00000002e+020", NC::ConvertDouble32ToString(1e20f));
    EXPECT_EQ("3.40282347e+038", NC::Int_And_Float_Impl<float>::ConvertToString(std::numeric_limits<float>::max()));
    EXPECT_EQ("NaN", NC::ConvertDouble32ToWString(std::nanf("")).GetAsUTF8());
    EXPECT_EQ("-INFINITY", NC::ConvertDouble32ToString(-HUGE_VALF));
}

TEST(NumberFormatFloat, BufferRules)
{
    // The size follows from the longest text: a sign, one digit, the point, 16 more digits and an
    // exponent such as "e-010" make 24 characters, plus the terminator.
    char buffer[25];
    // "0.5" would need only four bytes, but 24 is refused all the same: the length is held against
    // the longest possible text and not against this one.
    EXPECT_EQ("!NumToStrConvFailed", Written([&] { return std::to_string(NC::ConvertDouble64ToCharArray(0.5, buffer, 24)); }));
    EXPECT_EQ("!NumToStrConvFailed", Written([&] { return std::to_string(NC::ConvertDouble32ToCharArray(0.5f, buffer, 0)); }));
    EXPECT_EQ("3", Written([&] { return std::to_string(NC::ConvertDouble32ToCharArray(0.5f, buffer)); }));
    EXPECT_EQ("?out_buffer", Written([] { return std::to_string(NC::ConvertDouble64ToCharArray(0.5, nullptr)); }));
    // The asserted condition is the negated flag itself, so the floating-point form accepts only
    // false for it.
    EXPECT_EQ("?!in_nullTerminate",
        Written([&] { return std::string(NC::Int_And_Float_Impl<double>::ConvertToString(0.5, 25, buffer, true)); }));
    // The longest texts fit 25 bytes with their terminator.
    EXPECT_EQ(24u, NC::ConvertDouble64ToCharArray(-1.2345678901234567e-10, buffer));
    // The last digit differs from the literal above because the text gives the nearest double's
    // own value, rounded to 17 digits.
    EXPECT_STREQ("-1.2345678901234568e-010", buffer);
    EXPECT_EQ(24u, NC::ConvertDouble64ToCharArray(-2.2250738585072014e-308, buffer));
}

TEST(NumberFormatFloat, IsNan)
{
    // A NaN has all exponent bits set and a fraction that is not zero. The patterns cover both
    // signs, the quiet bit set or clear, and fractions with a single bit or all bits set.
    const std::uint64_t doubles[] = {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull,
        0xFFF0000000000001ull, 0x7FFFFFFFFFFFFFFFull};
    for (std::uint64_t bits : doubles)
    {
        double v;
        // Copying the bytes yields exactly this pattern, which a conversion from the integer's
        // value would not.
        std::memcpy(&v, &bits, sizeof(v));
        EXPECT_TRUE(NC::IsNan(v)) << std::hex << bits;
        EXPECT_EQ(NAN_STR, NC::ConvertDouble64ToString(v));
    }
    const std::uint32_t floats[] = {0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0xFF800001u};
    for (std::uint32_t bits : floats)
    {
        float v;
        std::memcpy(&v, &bits, sizeof(v));
        EXPECT_TRUE(NC::IsNan(v)) << std::hex << bits;
    }
    // Infinity has the same exponent bits as NaN and a zero fraction, so a test that looked at the
    // exponent alone would fail here.
    EXPECT_FALSE(NC::IsNan(HUGE_VAL));
    EXPECT_FALSE(NC::IsNan(-HUGE_VAL));
    EXPECT_FALSE(NC::IsNan(HUGE_VALF));
    EXPECT_FALSE(NC::IsNan(-HUGE_VALF));
    EXPECT_FALSE(NC::IsNan(0.0));
    EXPECT_FALSE(NC::IsNan(std::numeric_limits<double>::max()));
}

// Doubles written with 17 significant digits read back as themselves, over every magnitude:
// subnormals, values below 1, the fixed range and the exponent forms. Floats likewise with 9.
TEST(NumberFormatFloat, RoundTripsWithFullPrecision)
{
    std::mt19937_64 rng(20240611);
    // The bounds are the exponents of the smallest subnormal and of the largest finite doubles.
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_int_distribution<int> nearOne(-40, 40);
    int failures = 0;
    // Ten failures end the loop, so a broken converter does not flood the output with up to 100000
    // messages.
    for (int i = 0; i < 100000 && failures < 10; ++i)
    {
        double v;
        switch (i % 4)
        {
        case 0:  // any bit pattern of a finite double, subnormals included
        {
            // The mask clears the sign bit; the sign is chosen for all four kinds together further
            // down.
            std::uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFull;
            // An exponent field of all ones would mean infinity or NaN. Keeping only the fraction
            // turns such a pattern into a subnormal or zero.
            if ((bits >> 52) == 0x7FF)
            {
                bits &= 0x000FFFFFFFFFFFFFull;
            }
            std::memcpy(&v, &bits, sizeof(v));
            break;
        }
        case 1:  // below 1 and around the fixed range
            // The shift leaves 53 random bits and the divisor is 2 to the 53rd, so the sum lies
            // between 0.5 and 1.5 before it is scaled by a power of two from -40 to 40.
            v = std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0 + 0.5, nearOne(rng));
            break;
        case 2:  // subnormals
        {
            const std::uint64_t bits = rng() & 0x000FFFFFFFFFFFFFull;
            std::memcpy(&v, &bits, sizeof(v));
            break;
        }
        default:
            // At the top exponent the value is at most about 1.5 times 2 to the 1023rd, which is
            // still finite.
            v = std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0 + 0.5, exponent(rng));
            break;
        }
        if (rng() & 1)
        {
            v = -v;
        }
        const std::string text = NC::ConvertDouble64ToString(v);
        const double back = NC::Int_And_Float_Impl<double>::ConvertStringToType(text, true);
        // The comparison by value treats 0 and -0 as equal, which is needed because -0 is written
        // as "0". The size limit of 24 is what the 25-byte buffers depend on.
        if (back != v || text.size() > 24)
        {
            ++failures;
            ADD_FAILURE() << text << " does not read back as " << std::hexfloat << v;
        }
        const float f = static_cast<float>(v);
        // Doubles beyond the float range become infinity when narrowed and are left out; tiny ones
        // become subnormal floats or zero and are still tested.
        if (std::isfinite(f))
        {
            const std::string ftext = NC::ConvertDouble32ToString(f);
            if (NC::Int_And_Float_Impl<float>::ConvertStringToType(ftext, true) != f)
            {
                ++failures;
                ADD_FAILURE() << ftext << " does not read back as the float " << std::hexfloat << f;
            }
        }
    }
}
