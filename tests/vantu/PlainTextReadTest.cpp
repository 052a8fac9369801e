// The values the page reads from INT64 and NUMERIC cell texts of the plain forms, against
// independent readings: from_chars and the text's own round trip for integers, a digit-by-digit
// reading in 128 bits for numerics. Each text is read where its neighbours are digits, and from an
// allocation of its own size, so that a byte read beyond the text would show.
#include "CellValueTestSupport.h"

#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Support/UInt128.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Vantu;

namespace PlainTextReadTest {

class PlainTextRead : public VantuTest::TypeSingletons
{
};

// The text in three places: between runs of digits, at each offset 0 to 7 of a buffer, and alone in
// an allocation of its size.
template <typename Check>
void InEveryPlace(const std::string& in_text, const Check& in_check)
{
    for (std::size_t offset = 0; offset < 8; ++offset)
    {
        std::string around(offset + 16, '7');
        around.insert(offset + 8, in_text);
        in_check(std::string_view(around.data() + offset + 8, in_text.size()));
    }
    std::unique_ptr<char[]> alone(new char[in_text.size() + (in_text.empty() ? 1 : 0)]);
    std::memcpy(alone.get(), in_text.data(), in_text.size());
    in_check(std::string_view(alone.get(), in_text.size()));
}

// Texts of the digits of every count 1 to 21, and each with a sign, a leading zero and a byte that
// is not a digit at each place.
std::vector<std::string> EdgeTexts(const std::vector<std::string>& in_fixed)
{
    std::vector<std::string> texts = in_fixed;
    for (std::size_t count = 1; count <= 21; ++count)
    {
        std::string digits;
        for (std::size_t d = 0; d < count; ++d)
        {
            digits += static_cast<char>('1' + (d * 5 + count) % 9);
        }
        texts.push_back(digits);
        texts.push_back("-" + digits);
        texts.push_back("0" + digits);
        texts.push_back(std::string(count, '9'));
        texts.push_back("-" + std::string(count, '9'));
        texts.push_back("1" + std::string(count - 1, '0'));
        for (std::size_t at = 0; at < count; ++at)
        {
            for (const char bad : {'/', ':', '.', '-', ' ', '\0', '\x80', '\xff', 'a', 'p'})
            {
                std::string text = digits;
                text[at] = bad;
                texts.push_back(text);
                texts.push_back("-" + text);
            }
        }
    }
    return texts;
}

// Random texts of 0 to 40 bytes, digits mostly, a minus, a point and other bytes now and then.
std::vector<std::string> RandomTexts(std::size_t in_count)
{
    std::uint64_t state = 20261220;
    const auto next = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < in_count; ++i)
    {
        std::string text = (0 == next() % 3) ? "-" : "";
        const std::uint32_t length = next() % 41;
        for (std::uint32_t k = 0; k < length; ++k)
        {
            const std::uint32_t pick = next() % 64;
            text += (pick < 56) ? static_cast<char>('0' + pick % 10)
                  : (pick < 60) ? '.'
                                : "/:-x"[pick % 4];
        }
        texts.push_back(text);
    }
    return texts;
}

VCellTextDecoder Decoder(std::int16_t in_sqlType, const char* in_type, std::vector<_CVCellMetadata>& out_columns)
{
    out_columns.resize(1);
    out_columns[0].sqlType = in_sqlType;
    out_columns[0].cvType = VCVDatatype(std::string(in_type));
    return VCellTextDecoder(nullptr, out_columns, false);
}

std::string Shown(std::string_view in_text)
{
    std::string shown;
    for (const char c : in_text)
    {
        shown += ((c >= 32) && (c < 127)) ? std::string(1, c) : ("\\x" + std::to_string(static_cast<unsigned char>(c)));
    }
    return "\"" + shown + "\"";
}

// A text of the plain form (the value's own decimal form) within the 64-bit range; its value.
bool PlainInteger(std::string_view in_text, std::int64_t& out_value)
{
    long long value = 0;
    const char* const end = in_text.data() + in_text.size();
    const std::from_chars_result read = std::from_chars(in_text.data(), end, value);
    out_value = value;
    return (std::errc() == read.ec) && (end == read.ptr) && (std::to_string(value) == in_text);
}

// A text of the plain NUMERIC form: a minus or none, digits, then a point and 1 to 9 digits or
// none, and at most 29 digits before the point once its leading zeros are dropped; its
// magnitude at scale 9, read a digit at a time.
bool PlainNumeric(std::string_view in_text, Orvex::Support::UInt128& out_value, bool& out_negative)
{
    out_negative = !in_text.empty() && ('-' == in_text[0]);
    std::size_t i = out_negative ? 1 : 0;
    Orvex::Support::UInt128 value = 0;
    std::size_t whole = 0;
    std::size_t significant = 0;
    for (; (i < in_text.size()) && (in_text[i] >= '0') && (in_text[i] <= '9'); ++i, ++whole)
    {
        significant += ((0 != significant) || ('0' != in_text[i])) ? 1 : 0;
        value = value * 10u + static_cast<std::uint64_t>(in_text[i] - '0');
    }
    if ((0 == whole) || (significant > 29))
    {
        return false;
    }
    std::size_t fraction = 0;
    if (i < in_text.size())
    {
        if ('.' != in_text[i++])
        {
            return false;
        }
        for (; (i < in_text.size()) && (in_text[i] >= '0') && (in_text[i] <= '9'); ++i, ++fraction)
        {
            value = value * 10u + static_cast<std::uint64_t>(in_text[i] - '0');
        }
        if ((i != in_text.size()) || (0 == fraction) || (fraction > 9))
        {
            return false;
        }
    }
    for (; fraction < 9; ++fraction)
    {
        value = value * 10u;
    }
    out_value = value;
    return true;
}

} // namespace PlainTextReadTest

using namespace PlainTextReadTest;

// An INT64 text carries its value exactly where it is the plain decimal form of a 64-bit value
// (signs, leading zeros, "-0", 19 and 20 digits, the range's ends and a byte that is not a digit
// at any place refused), and no byte beyond it is read.
TEST_F(PlainTextRead, IntegerTextsReadAsFromChars)
{
    std::vector<std::string> texts = EdgeTexts({"", "-", "0", "-0", "00", "+1", "9223372036854775807",
        "-9223372036854775808", "9223372036854775808", "-9223372036854775809", "9999999999999999999",
        "-9999999999999999999", "10000000000000000000", "18446744073709551615", "18446744073709551616",
        "1000000000000000000", "-1000000000000000000", "12345678", "-1234567", "1234567-", "1 ", " 1"});
    const std::vector<std::string> random = RandomTexts(20000);
    texts.insert(texts.end(), random.begin(), random.end());
    std::vector<_CVCellMetadata> columns;
    const VCellTextDecoder decoder = Decoder(SQL_BIGINT, "INT64", columns);
    std::size_t plain = 0;
    for (const std::string& text : texts)
    {
        std::int64_t expected = 0;
        const bool isPlain = PlainInteger(text, expected);
        plain += isPlain ? 1 : 0;
        InEveryPlace(text, [&](std::string_view in_text) {
            std::uint64_t words[2] = {0x5A5A5A5A5A5A5A5AULL, 0x5A5A5A5A5A5A5A5AULL};
            bool textNeeded = true;
            const unsigned count = decoder.ReadCellValue(0, in_text, words, textNeeded);
            ASSERT_EQ(isPlain ? 1u : 0u, count) << Shown(in_text);
            if (isPlain)
            {
                EXPECT_EQ(expected, static_cast<std::int64_t>(words[0])) << Shown(in_text);
            }
        });
        if (HasFatalFailure())
        {
            return;
        }
    }
    // Both kinds were met in numbers.
    EXPECT_GT(plain, 2000u);
    EXPECT_GT(texts.size() - plain, 2000u);
}

// A NUMERIC text of the plain form carries its magnitude at scale 9 and its sign (a negative zero
// keeps it); any other text carries none; no byte beyond the text is read.
TEST_F(PlainTextRead, NumericTextsReadAsDigitByDigit)
{
    std::vector<std::string> texts = EdgeTexts({"", "-", ".", "-.", "0", "-0", "0.0", "-0.000000000", "1.",
        ".5", "-.5", "1.5", "1.123456789", "1.1234567890", "1234567890123456789.123456789",
        "12345678901234567890.5", "-9999999999999999999.999999999", "99999999999999999999999999999.999999999",
        "100000000000000000000000000000", "000000000000000000000000000000001.5", "1..5", "1.5.", "1.-5",
        "+1.5", "1.5 ", "12345678.12345678", "12345678.1234567/", "1234567812345678.1"});
    // Each of the edges with a fraction after it.
    const std::size_t edges = texts.size();
    for (std::size_t i = 0; i < edges; ++i)
    {
        texts.push_back(texts[i] + ".1");
        texts.push_back(texts[i] + ".12345678");
        texts.push_back(texts[i] + ".123456789");
    }
    const std::vector<std::string> random = RandomTexts(20000);
    texts.insert(texts.end(), random.begin(), random.end());
    std::vector<_CVCellMetadata> columns;
    const VCellTextDecoder decoder = Decoder(SQL_NUMERIC, "NUMERIC", columns);
    std::size_t plain = 0;
    for (const std::string& text : texts)
    {
        Orvex::Support::UInt128 expected = 0;
        bool negative = false;
        const bool isPlain = PlainNumeric(text, expected, negative);
        plain += isPlain ? 1 : 0;
        InEveryPlace(text, [&](std::string_view in_text) {
            std::uint64_t words[2] = {0x5A5A5A5A5A5A5A5AULL, 0x5A5A5A5A5A5A5A5AULL};
            bool textNeeded = false;
            const unsigned count = decoder.ReadCellValue(0, in_text, words, textNeeded);
            ASSERT_EQ(isPlain ? 2u : 0u, count) << Shown(in_text);
            if (isPlain)
            {
                EXPECT_EQ(static_cast<std::uint64_t>(expected), words[0]) << Shown(in_text);
                EXPECT_EQ(static_cast<std::uint64_t>(expected >> 64) | (negative ? (1ULL << 63) : 0), words[1])
                    << Shown(in_text);
            }
        });
        if (HasFatalFailure())
        {
            return;
        }
    }
    EXPECT_GT(plain, 2000u);
    EXPECT_GT(texts.size() - plain, 2000u);
}
