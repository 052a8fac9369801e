// The runs of text that the escape scanner copies, held to the regular expression that found them
// before: chosen texts for the rules that are easy to get wrong, and random texts of the characters
// that matter, compared at every start.
#include "EscapeSkipOracle.h"

#include "Support/EscapeSkipScanner.h"
#include "Support/orvex_wstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using Orvex::Support::EscapeSkipScanner;
using Orvex::Support::SafeRegex;
using Orvex::Support::orvex_wstring;

namespace {

std::u16string U(const char* in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(std::string(in_text));
    return std::u16string(text.GetConstBuffer(), static_cast<std::size_t>(text.GetLength()));
}

// The code units as they are, lone surrogates included.
orvex_wstring Raw(const std::u16string& in_units)
{
    orvex_wstring text;
    char16_t* buffer = text.GetWritableBuffer(static_cast<int>(in_units.size() * 2 + 2));
    std::copy(in_units.begin(), in_units.end(), buffer);
    text.ReleaseWritableBuffer(static_cast<int>(in_units.size() * 2));
    return text;
}

struct Ends
{
    int m_scanner;
    int m_oracle;
};

Ends Both(const std::u16string& in_text, int in_start)
{
    EscapeSkipScanner scanner;
    scanner.SetText(in_text.data(), static_cast<int>(in_text.size()));
    const orvex_wstring text = Raw(in_text);
    SafeRegex regex(EscapeSkipOracle::PATTERN, EscapeSkipOracle::FLAGS);
    regex.SetText(text);
    return {scanner.SkipEnd(in_start), EscapeSkipOracle::SkipEnd(regex, in_start, text.GetLength())};
}

TEST(EscapeSkipScanner, ChosenTextsEndWhereTheExpressionDid)
{
    const struct
    {
        const char* m_text;
        int m_end;
    } cases[] = {
        {"SELECT a FROM t", 15},
        {"a, b", 1},
        {"x 'a,b' , y", 8},
        {"x \"a\\\"b,\" , y", 10},
        // An unterminated string is no unit: its quote is an ordinary character.
        {"x 'a , y", 5},
        // A backslash does not take a line end with it.
        {"'a\\\n' , y", 6},
        // An E-string's backslash takes the next character only while a quote still follows.
        {"E'a\\'b' ,", 8},
        {"E'a\\' ,", 6},
        {"xE'a' ,", 6},
        {"-- a, b\nc,", 9},
        {"-- a, b\r\n,", 9},
        // The warehouse's other line comment.
        {"# a, 'b\nc,", 9},
        {"# a, b\r\n,", 8},
        {"a#", 2},
        {"/* a, */ b,", 10},
        {"/*/ a,", 5},
        {"[a,b] ,", 6},
        {"`a,b` ,", 6},
        {"a CONVERT(x", 2},
        {"a CONVERT (x", 10},
        {"aCONVERT(x", 8},
        {"a like b", 2},
        {"a likely,", 8},
        {"a li\xE2\x84\xAA" "e b", 2},
        {"a like\xCC\x81 b,", 9},
        {"x LIKE", 2},
        {"\xC3\xA9like b,", 7},
    };
    for (const auto& c : cases)
    {
        const Ends ends = Both(U(c.m_text), 0);
        EXPECT_EQ(c.m_end, ends.m_scanner) << c.m_text;
        EXPECT_EQ(ends.m_oracle, ends.m_scanner) << c.m_text;
    }
}

// Pieces of statement text, the ones that begin or end units and words weighted up, with line
// ends, marks, joiners, format characters, surrogate pairs and lone surrogates among them.
std::u16string RandomText(std::mt19937& io_random)
{
    static const std::vector<std::u16string> s_pieces = {
        u"a", u"b", u"1", u"_", u" ", u"  ", u"e", u"E", u"c", u"l", u"'", u"'", u"'", u"\"", u"\"", u"`", u"[", u"]",
        u"\\", u"\\", u"\\", u"-", u"--", u"#", u"/", u"*", u"/*", u"*/", u"\n", u"\r", u"\r\n", u"\u0085", u"\u2028", u"$",
        u",", u"{", u"?", u"}", u"(", u")", u"CONVERT(", u"convert (", u"Convert(", u"LIKE", u"like", u"Li\u212Ae",
        u"LIKE_", u"E'", u"e'", u"\u00e9", u"\u0301", u"\u200d", u"\u200b", u"\u00ad", u"\U0001D400", u"\U0001F600",
        std::u16string(1, static_cast<char16_t>(0xD800)), std::u16string(1, static_cast<char16_t>(0xDC00)),
    };
    std::uniform_int_distribution<std::size_t> count(0, 24);
    std::uniform_int_distribution<std::size_t> piece(0, s_pieces.size() - 1);
    std::u16string text;
    for (std::size_t n = count(io_random); n > 0; --n)
    {
        text += s_pieces[piece(io_random)];
    }
    return text;
}

TEST(EscapeSkipScanner, RandomTextsEndWhereTheExpressionDidFromEveryStart)
{
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    SafeRegex regex(EscapeSkipOracle::PATTERN, EscapeSkipOracle::FLAGS);
    EscapeSkipScanner scanner;
    int failures = 0;
    for (int round = 0; (round < 3000) && (failures < 5); ++round)
    {
        const std::u16string units = RandomText(random);
        const orvex_wstring text = Raw(units);
        regex.SetText(text);
        scanner.SetText(units.data(), static_cast<int>(units.size()));
        // Forward, as the escaper asks, and once more from each start with a scanner that has
        // remembered nothing.
        for (int start = 0; start < text.GetLength(); ++start)
        {
            const int expected = EscapeSkipOracle::SkipEnd(regex, start, text.GetLength());
            EscapeSkipScanner fresh;
            fresh.SetText(units.data(), static_cast<int>(units.size()));
            const int got = scanner.SkipEnd(start);
            if ((expected != got) || (expected != fresh.SkipEnd(start)))
            {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ", start " << start << ": " << got << " for " << expected << " in ["
                              << text.GetAsUTF8() << "]";
                break;
            }
        }
    }
    regex.ClearText();
}

} // namespace
