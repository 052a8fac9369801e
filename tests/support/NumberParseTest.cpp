// Text to number: integer widths, strict and lenient, the unsafe family, floating point with its
// words, and randomised bad input.
#include "Support/NumberConverter.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/orvex_strtod.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex::Support;
typedef NumberConverter NC;

namespace {

// The outcome of a call as text: the value, or the error's kind, key and parameter.
template <typename F>
std::string Outcome(F in_call)
{
    try
    {
        auto value = in_call();
        // The branch is chosen at compile time from the type the call returns, so one helper
        // serves integers of every width and both floating-point types.
        if constexpr (std::is_floating_point<decltype(value)>::value)
        {
            // NaN gets one fixed word, because its printed form may carry a sign that the tables
            // do not want to depend on.
            if (std::isnan(value))
            {
                return "nan";
            }
            char text[64];
            // Seventeen digits tell any two different doubles apart. A float is widened first, so
            // the largest float reads 3.4028234663852886e+38 and not its shorter 9-digit form.
            snprintf(text, sizeof(text), "%.17g", static_cast<double>(value));
            return text;
        }
        else if constexpr (std::is_signed<decltype(value)>::value)
        {
            // Widening makes a signed char print as a number of the same value.
            return std::to_string(static_cast<long long>(value));
        }
        else
        {
            return std::to_string(static_cast<unsigned long long>(value));
        }
    }
    catch (const NumberConversionOutOfRangeException& e)
    {
        // These checks run on every range error that any test provokes: the error names the
        // support component and carries exactly one parameter, which is the text shown behind the
        // bar.
        EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
        EXPECT_EQ(1u, e.GetMessageParams().size());
        return "range:" + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8() + "|" +
            e.GetMessageParams().at(0).GetAsUTF8();
    }
    catch (const NumberConversionInvalidDataException& e)
    {
        // Invalid-data errors may carry any number of parameters, so all of them are appended,
        // each behind its own bar.
        EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
        std::string text = "invalid:" + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const orvex_wstring& param : e.GetMessageParams())
        {
            text += "|" + param.GetAsUTF8();
        }
        return text;
    }
    catch (const std::runtime_error& e)
    {
        const std::string what = e.what();
        const std::size_t colon = what.rfind(": ");
        // The condition behind the last ": " is kept, as in "assert:in_strValue"; a message
        // without that separator is kept whole.
        return "assert:" + (std::string::npos == colon ? what : what.substr(colon + 2));
    }
}

// Wide text from UTF-8 bytes (ill-formed bytes become U+FFFD).
orvex_wstring Wide(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

// The enumerators are plain integers, so failure messages print a type as its position in this
// list, starting from 0.
enum IntType { I8, I16, I32, I64, U8, U16, U32, U64, INATIVE, UNATIVE };

// Every entry that parses integers, over the same bytes.
enum Entry
{
    NC_NTS,        // NumberConverter, null-terminated text
    NC_COUNTED,    // NumberConverter, text and length
    NC_STRING,     // NumberConverter, std::string (read up to its first 0 byte)
    NC_WSTRING,    // NumberConverter, orvex_wstring (likewise)
    IMPL_NTS,      // Int_And_Float_Impl, null-terminated
    IMPL_COUNTED,  // Int_And_Float_Impl, text and length
    IMPL_STRING,   // Int_And_Float_Impl, std::string (counted)
    IMPL_WSTRING,  // Int_And_Float_Impl, orvex_wstring (counted)
    UNSAFE_NTS,
    UNSAFE_COUNTED,
    UNSAFE_STRING,
    UNSAFE_WSTRING
};

// T selects the integer type, and the entry selects the overload. The NC_ entries do not arrive
// here, because the switch in Parse has already returned for them.
template <typename T>
std::string ParseWith(Entry in_entry, const std::string& in_text, bool in_strict)
{
    // The pointer forms stop at the first 0 byte while n covers the whole string, so the two see
    // different input when the text contains such a byte.
    const char* p = in_text.c_str();
    const std::uint32_t n = static_cast<std::uint32_t>(in_text.size());
    typedef NC::Int_And_Float_Impl<T> Impl;
    typedef NC::Integer_Only_Impl<T> Unsafe;
    switch (in_entry)
    {
    case IMPL_NTS: return Outcome([&] { return Impl::ConvertStringToType(p, in_strict); });
    case IMPL_COUNTED: return Outcome([&] { return Impl::ConvertStringToType(p, n, in_strict); });
    case IMPL_STRING: return Outcome([&] { return Impl::ConvertStringToType(in_text, in_strict); });
    case IMPL_WSTRING: return Outcome([&] { return Impl::ConvertWStringToType(Wide(in_text), in_strict); });
    // The unsafe functions have no strict argument, so in_strict has no effect on these four
    // entries.
    case UNSAFE_NTS: return Outcome([&] { return Unsafe::ConvertStringToIntegerTypeUnsafe(p); });
    case UNSAFE_COUNTED: return Outcome([&] { return Unsafe::ConvertStringToIntegerTypeUnsafe(p, n); });
    case UNSAFE_STRING: return Outcome([&] { return Unsafe::ConvertStringToIntegerTypeUnsafe(in_text); });
    case UNSAFE_WSTRING:
        return Outcome([&] { return Unsafe::ConvertWStringToIntegerTypeUnsafe(Wide(in_text)); });
    default: return "no such entry";
    }
}

// The macro relies on in_entry, p, n, in_text and in_strict being in scope under these names. The
// NumberConverter entries return from inside it; any other entry breaks out to the ParseWith call
// that follows it in the same case.
#define NAMED_ENTRIES(Name)                                                                              \
    switch (in_entry)                                                                                   \
    {                                                                                                   \
    case NC_NTS: return Outcome([&] { return NC::ConvertStringTo##Name(p, in_strict); });               \
    case NC_COUNTED: return Outcome([&] { return NC::ConvertStringTo##Name(p, n, in_strict); });        \
    case NC_STRING: return Outcome([&] { return NC::ConvertStringTo##Name(in_text, in_strict); });      \
    case NC_WSTRING:                                                                                    \
        return Outcome([&] { return NC::ConvertWStringTo##Name(Wide(in_text), in_strict); }); \
    default: break;                                                                                     \
    }

// Picks the named converter function and the template argument that belong together, so a table
// row needs only a type and an entry. The result is the text that Outcome makes of the call.
std::string Parse(IntType in_type, Entry in_entry, const std::string& in_text, bool in_strict)
{
    const char* p = in_text.c_str();
    const std::uint32_t n = static_cast<std::uint32_t>(in_text.size());
    switch (in_type)
    {
    case I8: NAMED_ENTRIES(Int8) return ParseWith<signed char>(in_entry, in_text, in_strict);
    case I16: NAMED_ENTRIES(Int16) return ParseWith<short>(in_entry, in_text, in_strict);
    case I32: NAMED_ENTRIES(Int32) return ParseWith<int>(in_entry, in_text, in_strict);
    case I64: NAMED_ENTRIES(Int64) return ParseWith<long long>(in_entry, in_text, in_strict);
    case U8: NAMED_ENTRIES(UInt8) return ParseWith<unsigned char>(in_entry, in_text, in_strict);
    case U16: NAMED_ENTRIES(UInt16) return ParseWith<unsigned short>(in_entry, in_text, in_strict);
    case U32: NAMED_ENTRIES(UInt32) return ParseWith<unsigned int>(in_entry, in_text, in_strict);
    case U64: NAMED_ENTRIES(UInt64) return ParseWith<unsigned long long>(in_entry, in_text, in_strict);
    case INATIVE: NAMED_ENTRIES(IntNative) return ParseWith<NC::IntNative>(in_entry, in_text, in_strict);
    case UNATIVE: NAMED_ENTRIES(UIntNative) return ParseWith<NC::UIntNative>(in_entry, in_text, in_strict);
    }
    // This is reached only by a value that is not an enumerator of IntType.
    return "no such type";
}
#undef NAMED_ENTRIES

std::string ParseDoubleOutcome(const std::string& in_text)
{
    return Outcome([&] { return NC::Int_And_Float_Impl<double>::ConvertStringToType(in_text, true); });
}

// An error prefix ends in a bar, and Expected uses that last character to tell it from a plain
// value.
const char* const OVER = "range:StrToNumConvFailedOverflow|";
const char* const UNDER = "range:StrToNumConvFailedUnderflow|";
const char* const UNSIGNED = "range:StrToNumConvFailedUnsigned|";
const char* const INVALID = "invalid:StrToNumConvFailed|";
// Rows are recognised as SAME by comparing pointers, so a table has to name this constant; writing
// "=" in a row would not reliably match.
const char* const SAME = "=";  // the strict outcome

struct IntCase
{
    IntType type;
    const char* text;
    const char* strict;   // a value, or an error prefix followed by the text itself
    const char* lenient;  // likewise, or SAME
};

// Completes a table entry: OVER with the text "128" becomes
// "range:StrToNumConvFailedOverflow|128", while a value such as "127" is returned unchanged. The
// outcome must not be empty, because its last character is read.
std::string Expected(const char* in_outcome, const std::string& in_text)
{
    const std::string outcome = in_outcome;
    return outcome.back() == '|' ? outcome + in_text : outcome;
}

// Twenty zeros are as many digits as the largest 64-bit number has, so a parser that judged
// overflow by length would reject what follows them.
const std::string TWENTY_ZEROS(20, '0');

// The rows also fix which error wins. "99999999999x" is invalid in strict mode although its digits
// overflow an int, and lenient mode, which ignores the tail, reports the overflow. An unsigned
// type refuses a minus sign outright, so "-" and "-0" give the unsigned error in both modes where
// a signed type reads "-0" as 0.
const IntCase INT_CASES[] = {
    // Bounds of every width.
    {I8, "127", "127", SAME}, {I8, "128", OVER, SAME}, {I8, "-128", "-128", SAME}, {I8, "-129", UNDER, SAME},
    {I16, "32767", "32767", SAME}, {I16, "32768", OVER, SAME}, {I16, "-32768", "-32768", SAME},
    {I16, "-32769", UNDER, SAME},
    {I32, "2147483647", "2147483647", SAME}, {I32, "2147483648", OVER, SAME},
    {I32, "-2147483648", "-2147483648", SAME}, {I32, "-2147483649", UNDER, SAME},
    {I64, "9223372036854775807", "9223372036854775807", SAME}, {I64, "9223372036854775808", OVER, SAME},
    {I64, "-9223372036854775808", "-9223372036854775808", SAME}, {I64, "-9223372036854775809", UNDER, SAME},
    {U8, "255", "255", SAME}, {U8, "256", OVER, SAME},
    {U16, "65535", "65535", SAME}, {U16, "65536", OVER, SAME},
    {U32, "4294967295", "4294967295", SAME}, {U32, "4294967296", OVER, SAME},
    {U64, "18446744073709551615", "18446744073709551615", SAME}, {U64, "18446744073709551616", OVER, SAME},
    // Overflow is judged per digit, so the last digit decides at the boundary.
    {I8, "130", OVER, SAME}, {I8, "-130", UNDER, SAME}, {U8, "260", OVER, SAME}, {U16, "65540", OVER, SAME},
    // Over-long digit strings.
    {I64, "123456789012345678901234567890", OVER, SAME}, {I64, "-123456789012345678901234567890", UNDER, SAME},
    {U64, "99999999999999999999999999999999999999", OVER, SAME},
    {I32, "99999999999x", INVALID, OVER}, {U8, "300x", INVALID, OVER}, {I8, "-300 ", INVALID, UNDER},
    // Signs and leading zeros.
    {I8, "+7", "7", SAME}, {U64, "+7", "7", SAME}, {I16, "0007", "7", SAME}, {I32, "-0", "0", SAME},
    {I8, "-00000000000000000000128", "-128", SAME},
    {U32, "-0", UNSIGNED, SAME}, {U8, "-", UNSIGNED, SAME}, {U16, "-5", UNSIGNED, SAME}, {U64, "-x", UNSIGNED, SAME},
    // Malformed text: strict raises, lenient takes the leading digits.
    {I32, "", INVALID, "0"}, {I32, "+", INVALID, "0"}, {I32, "-", INVALID, "0"}, {I32, "+-1", INVALID, "0"},
    {I32, "--1", INVALID, "0"}, {I32, " 1", INVALID, "0"}, {I32, "1 ", INVALID, "1"}, {I32, "  42", INVALID, "0"},
    {I32, "42 ", INVALID, "42"}, {I32, "1.0", INVALID, "1"}, {I32, "12.9", INVALID, "12"},
    {I32, "1e3", INVALID, "1"}, {I32, "0x10", INVALID, "0"}, {I32, "12abc", INVALID, "12"},
    {I64, "1,000", INVALID, "1"}, {I16, "-x", INVALID, "0"}, {U32, "+", INVALID, "0"}, {U8, "x", INVALID, "0"},
    // Native integers follow the pointer width.
    {INATIVE, "-2147483648", "-2147483648", SAME}, {UNATIVE, "4294967295", "4294967295", SAME},
    {UNATIVE, "-1", UNSIGNED, SAME},
};

} // namespace

TEST(NumberParseInteger, TableOverEveryValidatingEntry)
{
    // The unsafe entries are left out because they do not reject characters that are not digits.
    const Entry entries[] = {NC_NTS, NC_COUNTED, NC_STRING, NC_WSTRING, IMPL_NTS, IMPL_COUNTED, IMPL_STRING, IMPL_WSTRING};
    for (const IntCase& c : INT_CASES)
    {
        const std::string text = c.text;
        for (Entry entry : entries)
        {
            // The template's string forms pass a length along and count as counted, whereas the
            // string forms of NumberConverter behave like null-terminated text.
            const bool counted = entry == NC_COUNTED || entry == IMPL_COUNTED || entry == IMPL_STRING || entry == IMPL_WSTRING;
            for (bool strict : {true, false})
            {
                // The strict outcome applies in strict mode and, for rows marked SAME, in lenient
                // mode too.
                std::string expected = Expected(strict || c.lenient == SAME ? c.strict : c.lenient, text);
                if (text.empty() && counted)
                {
                    // Empty text with a known length fails in both modes with this fixed sentence
                    // as parameter, even where the row expects a lenient 0. The null-terminated
                    // forms keep the row's own outcome.
                    expected = "invalid:StrToNumConvFailed|Cannot convert an empty string to an integer";
                }
                EXPECT_EQ(expected, Parse(c.type, entry, text, strict))
                    << "type " << c.type << " entry " << entry << " strict " << strict << " text '" << text << "'";
            }
        }
    }
}

TEST(NumberParseInteger, LeadingZerosNeverOverflow)
{
    // The text has 22 characters but the value is only 42, which fits the narrowest type.
    EXPECT_EQ("42", Parse(I8, NC_NTS, TWENTY_ZEROS + "42", true));
    EXPECT_EQ("255", Parse(U8, IMPL_COUNTED, TWENTY_ZEROS + "255", true));
}

TEST(NumberParseInteger, NativeWidthFollowsPointers)
{
    const std::string above32 = "4294967296";
    // The expected outcome depends on the platform the test is built for. The number is 2 to the
    // 32nd, one more than a 32-bit unsigned integer can hold, so it separates the two widths.
    if (8 == sizeof(void*))
    {
        EXPECT_EQ(above32, Parse(INATIVE, NC_NTS, above32, true));
        EXPECT_EQ("18446744073709551615", Parse(UNATIVE, NC_NTS, "18446744073709551615", true));
    }
    else
    {
        EXPECT_EQ(OVER + above32, Parse(INATIVE, NC_NTS, above32, true));
        EXPECT_EQ(OVER + above32, Parse(UNATIVE, NC_NTS, above32, true));
    }
}

TEST(NumberParseInteger, EmbeddedZeroByte)
{
    // The literal is split because "\03" in one piece would be read as a single octal escape. The
    // explicit length of 4 keeps the 0 byte and the 3 behind it.
    const std::string text("12\0" "3", 4);
    // Counted forms see the 0 byte as a non-digit; null-terminated forms stop at it.
    EXPECT_EQ(INVALID + text, Parse(I32, NC_COUNTED, text, true));
    // Lenient mode ends at the 0 byte just as it would at a letter, and keeps the 12 in front of
    // it.
    EXPECT_EQ("12", Parse(I32, NC_COUNTED, text, false));
    EXPECT_EQ(INVALID + text, Parse(I32, IMPL_STRING, text, true));
    // Strict mode succeeds here because this form never sees the bytes behind the 0.
    EXPECT_EQ("12", Parse(I32, NC_STRING, text, true));
    EXPECT_EQ("12", Parse(I32, NC_NTS, text, true));
    EXPECT_EQ("12", Parse(I32, NC_WSTRING, text, true));
}

// Non-ASCII text, even before the application's encoding is settled, fails with the conversion
// error and keeps the text as its parameter.
TEST(NumberParseInteger, NonAsciiTextGivesTheConversionError)
{
    // One text ends in a complete two-byte UTF-8 sequence and the other in a byte that cannot
    // occur in UTF-8.
    for (const std::string& text : {std::string("1\xc3\xa9"), std::string("7\xff")})
    {
        const std::string strict = Parse(I32, NC_NTS, text, true);
        // A search that may only match at position 0 is a prefix test. Only the first, ASCII
        // character of the parameter is compared, so the check does not depend on how the other
        // bytes come back.
        EXPECT_EQ(0u, strict.rfind(std::string(INVALID) + text.substr(0, 1), 0)) << strict;
        // 27 is the length of the prefix "invalid:StrToNumConvFailed|".
        EXPECT_EQ("invalid:StrToNumConvFailed|", Parse(I32, IMPL_COUNTED, text, true).substr(0, 27));
        EXPECT_EQ(0u, ParseDoubleOutcome(text).rfind(std::string(INVALID) + text.substr(0, 1), 0));
    }
}

// The unsafe functions skip the check for digits but still keep the range: 70000 overflows an
// unsigned short, and a minus sign is refused for unsigned types. Empty text and a lone sign give
// 0 for signed types.
TEST(NumberParseInteger, UnsafeFamily)
{
    struct Case
    {
        IntType type;
        const char* text;
        const char* outcome;
    } const cases[] = {
        {U16, "2014", "2014"}, {I32, "", "0"}, {I32, "+", "0"}, {I8, "-", "0"}, {I64, "-42", "-42"},
        {U16, "70000", OVER}, {U32, "-1", UNSIGNED}, {U8, "-", UNSIGNED}, {I8, "-129", UNDER},
        {I64, "9223372036854775807", "9223372036854775807"}, {I64, "-9223372036854775808", "-9223372036854775808"},
        {U64, "18446744073709551616", OVER},
    };
    for (const Case& c : cases)
    {
        for (Entry entry : {UNSAFE_NTS, UNSAFE_COUNTED, UNSAFE_STRING, UNSAFE_WSTRING})
        {
            EXPECT_EQ(Expected(c.outcome, c.text), Parse(c.type, entry, c.text, false))
                << "entry " << entry << " text '" << c.text << "'";
        }
    }
    // No character is examined: "1a" reads 'a' as the digit 49.
    EXPECT_EQ("59", Parse(I32, UNSAFE_NTS, "1a", false));
}

TEST(NumberParseInteger, NullTextIsAnAssertion)
{
    // The typed pointer selects the const char* overload; a bare nullptr could also be converted
    // to std::string and leave the call ambiguous.
    const char* none = nullptr;
    EXPECT_EQ("assert:in_strValue", Outcome([&] { return NC::ConvertStringToInt32(none, true); }));
    EXPECT_EQ("assert:in_strValue", Outcome([&] { return NC::ConvertStringToUInt64(none, 3, false); }));
    // The null pointer is refused even with length 0, where no character would be read.
    EXPECT_EQ("assert:in_strValue",
        Outcome([&] { return NC::Integer_Only_Impl<short>::ConvertStringToIntegerTypeUnsafe(none, 0); }));
    EXPECT_EQ("assert:in_strValue", Outcome([&] { return NC::Int_And_Float_Impl<unsigned char>::ConvertStringToType(none, false); }));
}

TEST(NumberParseInteger, DigitTable)
{
    // All 256 byte values are tried. On platforms with a signed char the upper half arrives as
    // negative numbers, so a lookup that indexed a table with the plain char would be caught here.
    for (int c = 0; c < 256; ++c)
    {
        EXPECT_EQ(c >= '0' && c <= '9', NC::IsDigit(static_cast<char>(c))) << c;
    }
}

// Floating point ----------------------------------------------------------------------------------

namespace {

// Calls the counted form directly, with no flag for failure. In lenient mode a malformed text
// therefore simply reads as 0.
std::string ParseDouble(const std::string& in_text, bool in_strict)
{
    return Outcome([&] {
        return NC::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_strict, nullptr);
    });
}

// Outcome widens the float to double before printing, so expected texts show the float's exact
// neighbourhood in 17 digits.
std::string ParseFloat(const std::string& in_text)
{
    return Outcome([&] { return NC::Int_And_Float_Impl<float>::ConvertStringToType(in_text, true); });
}

} // namespace

TEST(NumberParseFloat, Table)
{
    // Blanks are skipped in front but not behind. Overflow gives infinity and underflow gives a
    // zero that keeps its sign, neither of them an error. Any beginning of "infinity" from "inf"
    // onwards is accepted in any case, so "infinit" passes while "in" and "infinityx" fail.
    // Hexadecimal text and a decimal comma are refused.
    struct Case
    {
        const char* text;
        const char* value;  // INVALID: fails (strict raises with the text, lenient gives 0)
    } const cases[] = {
        {"1.5", "1.5"}, {"-2.25e3", "-2250"}, {"1E-3", "0.001"}, {"  42", "42"}, {"\t\n\v\f\r 7", "7"},
        {"+1.5", "1.5"}, {".5", "0.5"}, {"5.", "5"}, {"0.1", "0.10000000000000001"},
        {"1e400", "inf"}, {"-1e400", "-inf"}, {"1e-400", "0"}, {"-1e-400", "-0"},
        {"4.9406564584124654e-324", "4.9406564584124654e-324"},
        {"inf", "inf"}, {"INF", "inf"}, {"Infin", "inf"}, {"infinity", "inf"}, {"InFiNiTy", "inf"},
        {"-inf", "-inf"}, {"-INFINITY", "-inf"}, {"-Infin", "-inf"}, {"nan", "nan"}, {"NaN", "nan"},
        {"+inf", "inf"}, {" inf", "inf"}, {"-nan", "nan"},
        {"42 ", INVALID}, {"", INVALID}, {"   ", INVALID}, {"+", INVALID}, {"+-1.5", INVALID}, {"++1", INVALID},
        {"-in", INVALID}, {"in", INVALID}, {"infinityx", INVALID}, {"infinit", "inf"}, {"nanx", INVALID},
        {"1,5", INVALID}, {"0x1A", INVALID}, {"1.5.1", INVALID}, {"e5", INVALID}, {"1e", INVALID},
        {"--1", INVALID}, {"- 1", INVALID},
    };
    for (const Case& c : cases)
    {
        const std::string expected = Expected(c.value, c.text);
        EXPECT_EQ(expected, ParseDouble(c.text, true)) << "'" << c.text << "'";
        // The flag starts as true, so a successful conversion has to clear it actively for the
        // check below to hold.
        bool failed = true;
        const double lenient = NC::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            c.text, static_cast<std::uint32_t>(strlen(c.text)), false, &failed);
        // The pointers are compared, which works because failing rows use the INVALID constant
        // itself.
        EXPECT_EQ(c.value == INVALID, failed) << "'" << c.text << "'";
        if (c.value == INVALID)
        {
            EXPECT_EQ(0.0, lenient);
        }
        // Every entry ends in the counted form.
        EXPECT_EQ(expected, Outcome([&] { return NC::Int_And_Float_Impl<double>::ConvertStringToType(c.text, true); }));
        // The wide form has to give the same outcome, including the text as the error's parameter.
        EXPECT_EQ(expected, Outcome([&] { return NC::ConvertWStringToDouble(orvex_wstring(c.text), true); }));
    }
}

TEST(NumberParseFloat, FloatNarrowing)
{
    // Text beyond the float range becomes infinity, as it does for double, and raises no error.
    EXPECT_EQ("inf", ParseFloat("1e39"));
    EXPECT_EQ("-inf", ParseFloat("-1e39"));
    EXPECT_EQ("3.4028234663852886e+38", ParseFloat("3.4028235e38"));
    // Just below the rounding point to infinity stays the largest float.
    EXPECT_EQ("3.4028234663852886e+38", ParseFloat("3.40282356e38"));
    // The rounding point lies halfway between the largest float and 2 to the 128th, at about
    // 3.402823568e38. This text is just above it and 3.40282356e38 just below.
    EXPECT_EQ("inf", ParseFloat("3.40282357e38"));
    // The value is far less than half the smallest subnormal float, so it rounds to 0; the next
    // line names that smallest float, and its text is near enough to round to it.
    EXPECT_EQ("0", ParseFloat("1e-50"));
    EXPECT_EQ("1.4012984643248171e-45", ParseFloat("1.4e-45"));
    EXPECT_EQ("nan", Outcome([&] { return NC::ConvertWStringToSingle(orvex_wstring("NAN"), true); }));
}

TEST(NumberParseFloat, ZeroByteAndFlags)
{
    // The literal is split so that the 7 does not become part of the octal escape, and the length
    // of 5 keeps both bytes behind "1.5".
    const std::string text("1.5\0" "7", 5);
    EXPECT_EQ(INVALID + text, Outcome([&] { return NC::Int_And_Float_Impl<double>::ConvertStringToType(text, true); }));
    // Going through c_str() drops the length, so the text ends at the 0 byte and is valid.
    EXPECT_EQ("1.5", Outcome([&] { return NC::Int_And_Float_Impl<double>::ConvertStringToType(text.c_str(), true); }));

    bool failed = true;
    EXPECT_EQ(2.5, NC::Float_only_Impl<double>::ConvertStringToFloatingPoint("2.5", 3, false, &failed));
    EXPECT_FALSE(failed);
    // The failure flag is optional: lenient mode returns 0 for malformed text even when nobody
    // asks whether it failed.
    EXPECT_EQ(0.0, NC::Float_only_Impl<float>::ConvertStringToFloatingPoint("x", 1, false, nullptr));

    const char* none = nullptr;
    EXPECT_EQ("assert:in_source", Outcome([&] { return NC::Float_only_Impl<double>::ConvertStringToFloatingPoint(none, 0, false); }));
    EXPECT_EQ("assert:in_source", Outcome([&] { return NC::Int_And_Float_Impl<float>::ConvertStringToType(none, false); }));
}

TEST(NumberParseStrtod, ErrnoAndEnd)
{
    struct Case
    {
        const char* text;
        int err;
        // The number of characters read, including leading blanks and the sign: "  -2" counts 4.
        // For "+-1" the end stands behind the first sign although nothing was converted. "0e-400"
        // is a true zero and sets no range error, unlike "1e-400", which loses its value to
        // underflow.
        std::ptrdiff_t consumed;
    } const cases[] = {
        {"1.5", 0, 3}, {"  -2", 0, 4}, {"+3", 0, 2}, {"1e400", ERANGE, 5}, {"-1e400", ERANGE, 6},
        {"1e-400", ERANGE, 6}, {"0e-400", 0, 6}, {"0.000", 0, 5}, {"inf", 0, 3}, {"-infinity", 0, 9},
        {"nan(abc)", 0, 8}, {"abc", EINVAL, 0}, {"+-1", EINVAL, 1}, {"+", EINVAL, 1}, {"", EINVAL, 0},
        {"12abc", 0, 2},
    };
    for (const Case& c : cases)
    {
        const char* end = nullptr;
        // The odd starting value shows that errno is written on success as well: rows expecting 0
        // would otherwise still find 12345.
        errno = 12345;
        orvex_strtod(c.text, &end);
        EXPECT_EQ(c.err, errno) << c.text;
        EXPECT_EQ(c.consumed, end - c.text) << c.text;
    }
    const char* end = nullptr;
    errno = 0;
    // Null text gives 0 with EINVAL, and the end pointer is still null afterwards.
    EXPECT_EQ(0.0, orvex_strtod(nullptr, &end));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(nullptr, end);
    const char* text = "5";
    errno = 0;
    // The form with a second pointer argument treats null there as invalid input too, although the
    // text itself is fine.
    EXPECT_EQ(0.0, orvex_strtod(text, nullptr, &end));
    EXPECT_EQ(EINVAL, errno);
}

// Randomised bad input ------------------------------------------------------------------------------

namespace {

// Mostly number-like bytes, with blanks, signs, words, zero bytes and high bytes mixed in.
std::string RandomText(std::mt19937& io_rng)
{
    // A character that appears more than once in this list is drawn more often, which is why the
    // digits outnumber the rest.
    static const char alphabet[] = "0123456789000999+-+- .eE,xinfatyINFATY\t\x80\xff\xc3\xa9";
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 1);  // the last pick is the 0 byte
    std::string text;
    // The length is drawn once, when the loop starts. It may be 0, so empty text is part of the
    // input.
    for (int n = length(io_rng); n > 0; --n)
    {
        text += alphabet[pick(io_rng)];
    }
    return text;
}

// The numbers are the lengths of the two prefixes. An outcome that starts with "assert:" is not a
// conversion error, so bad text that trips an assertion fails the tests below.
bool IsPartError(const std::string& in_outcome)
{
    return 0 == in_outcome.compare(0, 8, "invalid:") || 0 == in_outcome.compare(0, 6, "range:");
}

} // namespace

TEST(NumberParseFuzz, BadInputGivesTheConversionErrors)
{
    std::mt19937 rng(20240611);
    // Null-terminated, counted, narrow, wide and unsafe reading are each represented once, which
    // keeps the number of combinations down.
    const Entry entries[] = {NC_NTS, NC_COUNTED, IMPL_STRING, IMPL_WSTRING, UNSAFE_COUNTED};
    const IntType types[] = {I8, I16, I32, I64, U8, U16, U32, U64};
    for (int i = 0; i < 400; ++i)
    {
        const std::string text = RandomText(rng);
        for (IntType type : types)
        {
            for (Entry entry : entries)
            {
                for (bool strict : {true, false})
                {
                    const std::string outcome = Parse(type, entry, text, strict);
                    // Each outcome has to be a conversion error or consist of digits and minus
                    // signs alone. An assertion text or "no such entry" contains other characters
                    // and fails.
                    ASSERT_TRUE(IsPartError(outcome) || outcome.find_first_not_of("-0123456789") == std::string::npos)
                        << outcome << " for '" << text << "'";
                }
            }
        }
        for (bool strict : {true, false})
        {
            const std::string outcome = ParseDouble(text, strict);
            // Floating-point text has no range errors, since overflow and underflow give values,
            // so an error can only be the invalid kind.
            ASSERT_TRUE(!IsPartError(outcome) || 0 == outcome.compare(0, 8, "invalid:")) << outcome;
            ASSERT_EQ(std::string::npos, outcome.find("assert:")) << outcome;
        }
    }
}

TEST(NumberParseFuzz, ValidNumbersReadExactly)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i)
    {
        const long long value = static_cast<long long>(rng());
        const int shift = static_cast<int>(rng() % 64);
        // The shift keeps the sign and varies the number of digits. Shifting by 63 leaves just 0
        // or -1.
        const long long v = value >> shift;
        const std::string text = std::to_string(v);
        ASSERT_EQ(v, NC::ConvertStringToInt64(text.c_str(), true));
        // The cast keeps the low 32 bits, and the text is made from the result, so it always fits
        // an int.
        ASSERT_EQ(static_cast<int>(v), NC::Int_And_Float_Impl<int>::ConvertStringToType(std::to_string(static_cast<int>(v)), true));
        const unsigned long long u = static_cast<unsigned long long>(rng()) >> shift;
        ASSERT_EQ(u, NC::ConvertStringToUInt64(std::to_string(u), true));
    }
}

// The plain read gives the nearest double whatever rounding mode the thread has set, as strtod
// does in the nearest mode: texts of the floating-point fast step and of the integer steps.
TEST(NumberParseFuzz, PlainReadRoundsToNearestInEveryRoundingMode)
{
    std::vector<std::string> texts = {"1.5", "0.1", "-0.3", "123456.789", "-2.25e3", "1e22", "3e-5",
        "9007199254740993", "0.1234567890123456789", "1.2345678901234567e-05", "-8.9884656743115795e+307",
        "1.7976931348623157e+308", "4.9406564584124654e-324", "2.2250738585072014e-308", "3.14159265358979323"};
    std::mt19937_64 rng(44);
    for (int i = 0; i < 300; ++i)
    {
        // The mask keeps the sign and the fraction, and the exponent field is then set to a value
        // from 923 to 1122. That gives magnitudes from 2 to the -100th up to just under 2 to the
        // 100th, so no value is infinite or subnormal.
        const std::uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFULL) | ((1023 + rng() % 200 - 100) << 52);
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        char text[64];
        // Alternating between 17 and 9 digits gives both long and short mantissas.
        std::snprintf(text, sizeof(text), (0 == i % 2) ? "%.17g" : "%.9g", value);
        texts.push_back(text);
    }
    std::vector<double> nearest;
    for (const std::string& text : texts)
    {
        // The reference values are computed before the rounding mode is changed, because strtod
        // may follow the current mode.
        nearest.push_back(std::strtod(text.c_str(), nullptr));
    }
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST})
    {
        ASSERT_EQ(0, std::fesetround(mode));
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            double plain = 0;
            const bool read = ReadPlainDouble(texts[i].data(), texts[i].data() + texts[i].size(), plain);
            const int current = std::fegetround();
            // The mode goes back to nearest before the assertions, because a failed ASSERT leaves
            // the test at once and would otherwise leave the changed mode behind for later tests.
            std::fesetround(FE_TONEAREST);
            ASSERT_TRUE(read) << texts[i];
            // The bytes are compared, so a wrong last bit or a lost sign of zero counts as a
            // difference.
            ASSERT_EQ(0, std::memcmp(&nearest[i], &plain, sizeof(double))) << texts[i] << " in mode " << mode;
            // The mode under test is restored for the next text of the inner loop.
            std::fesetround(current);
        }
    }
    std::fesetround(FE_TONEAREST);
}

// The plain read answers for the number texts the service sends, and where it answers it gives
// the full conversion's value bit for bit; where it does not, the full conversion reads alone.
TEST(NumberParseFuzz, PlainReadAgreesWithTheFullConversion)
{
    // Returns whether the plain read answered, so callers can test that separately from the value.
    // A refusal compares nothing.
    const auto check = [](const std::string& in_text) {
        double plain = 0;
        if (!ReadPlainDouble(in_text.data(), in_text.data() + in_text.size(), plain))
        {
            return false;
        }
        double full = 0;
        // An answer for text the full conversion rejects is an error as well, so a throw here is
        // reported with the text.
        EXPECT_NO_THROW(full = NC::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                            in_text.data(), static_cast<std::uint32_t>(in_text.size()), true))
            << "'" << in_text << "'";
        EXPECT_EQ(0, std::memcmp(&plain, &full, sizeof(double))) << "'" << in_text << "'";
        return true;
    };
    // The plain read takes an optional minus, at least one digit, an optional point and an
    // optional complete exponent, up to the last byte. A leading plus, blank or point and the
    // words for infinity and NaN are valid for the full conversion but are left to it.
    struct Case
    {
        // This is a std::string because one row contains a 0 byte, which a plain pointer would cut
        // off.
        std::string text;
        bool plain;
    } const cases[] = {
        {"0", true}, {"-0", true}, {"1.5", true}, {"-2.25e3", true}, {"1E-3", true}, {"1e+308", true},
        {"1e400", true}, {"-1e400", true}, {"1e-400", true}, {"-1e-400", true}, {"4.9406564584124654e-324", true},
        {"2.2250738585072009e-308", true}, {"1.7976931348623157e308", true}, {"5.", true}, {"00012", true},
        {"12345678901234567890123", true}, {"9007199254740993", true}, {"0.00012345678901234567", true},
        {"-0.0000012345678901234567", true}, {"0000000000000000000012345678901234567.5", true},
        {"0.000000000000000000000", true}, {"-0.0000000000000000000000000000000", true},
        {"0.00000000000000000000000000000001234", true}, {"0.00000000000000000001234567890123456789e5", true},
        {"0.000000000000000000012345678901234567891", true}, {"00.5", true}, {"1e0000", true},
        {"1.5e00001", true}, {"2.5E-0310", true}, {"9.9e+9999", true}, {"7.", true}, {"5.e3", true},
        {"+1.5", false}, {" 1", false}, {".5", false}, {"-.5", false}, {"inf", false}, {"-inf", false},
        {"nan", false}, {"-nan", false}, {"Infinity", false}, {"-Infinity", false}, {"1 ", false}, {"1e", false},
        {"1.5.1", false}, {"0x1A", false}, {"1,5", false}, {"-", false}, {"", false}, {"--1", false},
        {"-+1", false}, {"1e5x", false}, {"1.5e", false}, {"1.5e+", false}, {"1.5e-x", false}, {"1.5e1.5", false}, {std::string("1.5\0", 4), false}, {"1\xff", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.plain, check(c.text)) << "'" << c.text << "'";
    }

    std::mt19937 textRng(20261220);
    for (int i = 0; i < 2000; ++i)
    {
        // The result is ignored because random text may or may not be answered; check itself
        // reports any disagreement.
        check(RandomText(textRng));
    }

    // Doubles from random bits (subnormals and huge exponents included) in shortest, 17-digit,
    // short and exponent forms: read as strtod reads them, and the 17-digit form round trips.
    std::mt19937_64 rng(38);
    // There are seven formats and four kinds of bit pattern. The two counts share no factor, so in
    // time each format meets each kind.
    const char* const formats[] = {"%.17g", "%.1g", "%.6g", "%.15g", "%.16e", "%.3e", "%.0f"};
    for (int i = 0; i < 20000; ++i)
    {
        std::uint64_t bits = rng();
        if (0 == i % 4)
        {
            bits &= 0x800FFFFFFFFFFFFFULL;  // subnormal
        }
        else if (1 == i % 4)
        {
            // The exponent field becomes 973 to 1072, which means magnitudes from 2 to the -50th
            // to just under 2 to the 50th.
            bits = (bits & 0x800FFFFFFFFFFFFFULL) | ((1023 + rng() % 100 - 50) << 52);  // ordinary magnitudes
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        // Unrestricted bits can form infinity or NaN, whose words the plain read does not take.
        if (!std::isfinite(value))
        {
            continue;
        }
        const char* format = formats[i % (sizeof(formats) / sizeof(formats[0]))];
        // "%.0f" writes every digit in front of the point, up to 309 of them for the largest
        // doubles, so large values use the exponent form instead.
        if ((0 == std::strcmp(format, "%.0f")) && (std::fabs(value) > 1e30))
        {
            format = "%.17g";
        }
        char text[512];
        std::snprintf(text, sizeof(text), format, value);
        // Text printed from a finite number starts with a digit or a minus and a digit, so a
        // refusal is a failure here.
        ASSERT_TRUE(check(text)) << text;
        double plain = 0;
        ReadPlainDouble(text, text + std::strlen(text), plain);
        // strtod serves as a second reference that shares no code with the converter.
        const double oracle = std::strtod(text, nullptr);
        ASSERT_EQ(0, std::memcmp(&oracle, &plain, sizeof(double))) << text;
        if (0 == std::strcmp(format, "%.17g"))
        {
            // Only 17 digits are sure to bring back the original value; the shorter formats are
            // held to strtod's reading alone.
            ASSERT_EQ(0, std::memcmp(&value, &plain, sizeof(double))) << text;
        }
    }
}

// Texts of 14 to 26 mantissa bytes with the point at any place, with and without exponents of
// two to four digits, and with one byte anywhere changed to a character that is not a digit: the
// plain read answers exactly where strtod reads the whole text, with strtod's value.
TEST(NumberParseFuzz, PlainReadOfLongTextsAsStrtod)
{
    std::mt19937_64 rng(20261221);
    const char* const exponents[] = {"", "e-05", "e+16", "E-123", "e+308", "e-330", "e7", "E+0310"};
    const char garbles[] = {'.', 'e', '-', '+', ':', '/', ' '};
    int read = 0;
    int texts = 0;
    const auto check = [&](const std::string& in_text) {
        double plain = 0;
        const bool answered = ReadPlainDouble(in_text.data(), in_text.data() + in_text.size(), plain);
        char* end = nullptr;
        const double oracle = std::strtod(in_text.c_str(), &end);
        // strtod stops at the first byte it cannot use, so the whole text was valid exactly when
        // end has reached its last byte. A failed ASSERT leaves only this lambda, and the text is
        // then not counted.
        ASSERT_EQ(end == in_text.c_str() + in_text.size(), answered) << "'" << in_text << "'";
        if (answered)
        {
            ASSERT_EQ(0, std::memcmp(&oracle, &plain, sizeof(double))) << "'" << in_text << "'";
            ++read;
        }
        ++texts;
    };
    for (int size = 14; size <= 26; ++size)
    {
        // The point starts at index 1, so a digit always stands in front of it. It may also be the
        // last mantissa byte, as in "123.".
        for (int point = 1; point < size && point <= 18; ++point)
        {
            for (const char* exponent : exponents)
            {
                std::string text = (rng() & 1) ? "-" : "";
                // This is the index of the first digit behind the optional minus sign.
                const std::size_t first = text.size();
                // Leading zeros now and then, so that long runs still have few significant digits.
                const int zeros = (0 == rng() % 3) ? static_cast<int>(rng() % 8) : 0;
                for (int i = 0; i < size; ++i)
                {
                    // The point takes precedence over a leading zero, and a zero over a random
                    // digit.
                    text += (i == point) ? '.' : (i < zeros) ? '0' : static_cast<char>('0' + rng() % 10);
                }
                text += exponent;
                check(text);
                std::string garbled = text;
                // The position is drawn from behind the sign to the end of the text, so the
                // changed byte can also fall into the exponent.
                const std::size_t at = first + static_cast<std::size_t>(rng() % (garbled.size() - first));
                garbled[at] = garbles[rng() % sizeof(garbles)];
                // Texts whose first digit was replaced are skipped, because strtod accepts a
                // leading blank, plus or point and the plain read does not, so the two would
                // rightly disagree.
                if (std::isdigit(static_cast<unsigned char>(garbled[first])))
                {
                    check(garbled);
                }
            }
        }
    }
    // Each unchanged text should be read, and it brings at most one changed text with it. The
    // changed ones that are still numbers, such as a mantissa digit turned into an e, lift the
    // share above half.
    EXPECT_GT(read, texts / 2);
}
