// The byte-wise LIKE matcher in UTF-8, UTF-16LE and UTF-32BE, its escape errors, the road the
// catalog pattern filters take through the default collation, and the NUL-terminated helpers.
#include "CollationTestSupport.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIPatternUtilities.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using namespace CollationTest;

namespace {

// Code units of one, two and four bytes and both byte orders: a matcher that works on bytes has to
// step correctly in each.
const EncodingType LIKE_ENCODINGS[] = { ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_BE };

// A null escape and an empty one both arrive as length 0, meaning no escape. The encoded strings
// die when this function returns, so the matcher must by then hold whatever it needs from them.
// Errors in the escape or pattern leave through here as exceptions.
AutoPtr<ILikeMatcher> MakeMatcher(const std::u32string& in_pattern, const std::u32string* in_escape, EncodingType in_encoding)
{
    const std::string pattern = Encode(in_pattern, in_encoding);
    const std::string escape = in_escape ? Encode(*in_escape, in_encoding) : std::string();
    return DSIColumnMetadata::GetDefaultCollation()->CreateLikeMatcher(
        Bytes(pattern), Length(pattern), Bytes(escape), Length(escape), in_encoding);
}

// The encoding must be the one the matcher was made with, because Match receives only bytes and a
// length and cannot notice a difference.
bool Matches(ILikeMatcher& in_matcher, const std::u32string& in_value, EncodingType in_encoding)
{
    const std::string value = Encode(in_value, in_encoding);
    return in_matcher.Match(Bytes(value), Length(value));
}

// Texts are kept as code points, so that one case can be encoded for each encoding under test.
struct LikeCase
{
    std::u32string m_pattern;
    std::u32string m_value;
    bool m_expected;
};

} // namespace

TEST(BinaryLikeMatcher, PatternsAgreeInEveryEncoding)
{
    // Spaces left over at the end of the value are ignored, while a leftover tab is not. "%a_"
    // against "aaa" needs a retry: taking the first "a" leaves one letter over, taking the second
    // fits. "%c_b%ca%a" fails on "cbaacabba" because "c_b" first fits at "cab", and the remaining
    // "ba" holds no "ca".
    const LikeCase cases[] = {
        { U"", U"", true }, { U"", U"   ", true }, { U"", U"a", false },
        { U"%", U"", true }, { U"%", U"abc", true }, { U"%%", U"abc", true }, { U"%%", U"", true },
        { U"_", U"a", true }, { U"_", U"a ", true }, { U"_", U"", false }, { U"_", U"ab", false },
        { U"abc", U"abc", true }, { U"abc", U"abc  ", true }, { U"abc", U"abc\t", false },
        { U"abc", U"abcd", false }, { U"abc", U"ABC", false }, { U"abc", U"ab", false },
        // A literal's trailing blank and tab compare alike, as the collator compares them.
        { U"ab ", U"ab\t", true },
        { U"%a_", U"aaa", true }, { U"%a_", U"xab", true }, { U"a%_", U"ab", true }, { U"a%_", U"a", false },
        { U"%c_b%ca%a", U"cbaacabba", false }, { U"%ca%a", U"xcaxa", true },
        { U"a%b%c", U"abc", true }, { U"a%b%c", U"aXbYc", true }, { U"a%b%c", U"abc  ", true },
        { U"a%b%c", U"acb", false }, { U"%a%a", U"a", false }, { U"%a%a", U"aa", true },
        { U"_%_", U"ab", true }, { U"%_%_%", U"a", false }, { U"a__", U"abc", true },
        // "_" is one character, however many code units it takes.
        { U"caf_", U"caf\u00E9", true }, { U"caf__", U"caf\u00E9", false }, { U"__", U"\u00E9", false },
        { U"_", U"\U0001F600", true }, { U"_x", U"\U0001F600x", true }, { U"%\u00E9%", U"x\u00E9y", true },
        { U"%\U0001F600", U"ab\U0001F600  ", true }, { U"\u00E9_", U"\u00E9\u00E8", true },
        // No literal is found across the bytes of neighbouring characters.
        { U"%A%", U"\u4100\u4200", false }, { U"%\u4200%", U"\u4100\u4200", true },
    };
    for (const EncodingType encoding : LIKE_ENCODINGS)
    {
        for (const LikeCase& c : cases)
        {
            AutoPtr<ILikeMatcher> matcher = MakeMatcher(c.m_pattern, nullptr, encoding);
            EXPECT_EQ(c.m_expected, Matches(*matcher, c.m_value, encoding))
                << "encoding " << encoding << " pattern " << Encode(c.m_pattern, ENC_UTF8) << " value "
                << Encode(c.m_value, ENC_UTF8);
        }
    }
}

TEST(BinaryLikeMatcher, EscapedWildcardsAreLiteral)
{
    const std::u32string bang = U"!";
    // An escape pairs with the character right after it, reading from the left. "!!!%" is
    // therefore a literal "!" and a literal "%", whereas in "a!!%" the pair "!!" uses up both
    // marks and leaves "%" a wildcard, so "a!xyz" matches.
    const LikeCase cases[] = {
        { U"a!%", U"a%", true }, { U"a!%", U"ab", false }, { U"a!%", U"a", false },
        { U"a!_b", U"axb", false }, { U"a!_b", U"a_b", true },
        { U"!!!%", U"!%", true }, { U"!!!%", U"!x", false },
        { U"a!!%", U"a!", true }, { U"a!!%", U"a!xyz", true }, { U"a!!%", U"ab", false },
        // An escaped wildcard at the end of the pattern.
        { U"ab!_", U"ab_", true }, { U"ab!_", U"abc", false }, { U"%!%", U"100%", true }, { U"%!%", U"100", false },
        { U"_!%_", U"a%b", true }, { U"\u00E9!_%", U"\u00E9_\U0001F600", true },
    };
    for (const EncodingType encoding : LIKE_ENCODINGS)
    {
        for (const LikeCase& c : cases)
        {
            AutoPtr<ILikeMatcher> matcher = MakeMatcher(c.m_pattern, &bang, encoding);
            EXPECT_EQ(c.m_expected, Matches(*matcher, c.m_value, encoding))
                << "encoding " << encoding << " pattern " << Encode(c.m_pattern, ENC_UTF8) << " value "
                << Encode(c.m_value, ENC_UTF8);
        }
    }
    // Without an escape (length 0) the exclamation mark is an ordinary character.
    const std::u32string none;
    AutoPtr<ILikeMatcher> plain = MakeMatcher(U"a!%", &none, ENC_UTF8);
    // The "%" is now a wildcard behind a literal "!", so "xyz" is taken by it.
    EXPECT_TRUE(Matches(*plain, U"a!xyz", ENC_UTF8));
}

TEST(BinaryLikeMatcher, BadEscapesAreRefusedWhileTheMatcherIsMade)
{
    struct ErrorCase
    {
        std::u32string m_pattern;
        std::u32string m_escape;
        const char* m_state;
        const char* m_key;
    };
    // State 22025 is about the pattern: an escape must be followed by "%", "_" or itself. In
    // "a!!!" the first two marks form a valid pair and the third has nothing after it. State 22019
    // is about the escape: it may not be a wildcard or longer than one unit, and it is refused
    // even though the pattern "a" never uses it.
    const ErrorCase cases[] = {
        { U"a!", U"!", "22025", "InvalidEscapeSequence" },
        { U"a!b", U"!", "22025", "InvalidEscapeSequence" },
        { U"!", U"!", "22025", "InvalidEscapeSequence" },
        { U"a!!!", U"!", "22025", "InvalidEscapeSequence" },
        { U"a", U"%", "22019", "InvalidEscapeChar" },
        { U"a", U"_", "22019", "InvalidEscapeChar" },
        { U"a", U"!!", "22019", "InvalidEscapeChar" },
    };
    for (const EncodingType encoding : LIKE_ENCODINGS)
    {
        for (const ErrorCase& c : cases)
        {
            // The matcher is dropped without a Match call, so the error can come only from its
            // creation.
            const DSICoreTest::RaisedError raised =
                DSICoreTest::CatchError([&] { MakeMatcher(c.m_pattern, &c.m_escape, encoding); });
            EXPECT_EQ(c.m_state, StateOf(raised)) << encoding << " " << Encode(c.m_pattern, ENC_UTF8);
            EXPECT_EQ(c.m_key, raised.m_key);
            EXPECT_EQ(DSI_ERROR, raised.m_component);
            // Only the 22019 error carries a parameter, the offending escape, and it is expected
            // in UTF-8 whatever encoding the matcher was asked for.
            const std::vector<std::string> parameters = (std::string("22019") == c.m_state)
                ? std::vector<std::string>{ Encode(c.m_escape, ENC_UTF8) } : std::vector<std::string>();
            EXPECT_EQ(parameters, raised.m_parameters);
        }
    }
    // One code unit is the limit: a two-byte UTF-8 character cannot be the escape.
    const std::u32string accent = U"\u00E9";
    EXPECT_EQ("22019", StateOf(DSICoreTest::CatchError([&] { MakeMatcher(U"a", &accent, ENC_UTF8); })));
    // In UTF-16 the same character is a single unit, so it is accepted, and the "%" after it
    // becomes a literal.
    EXPECT_FALSE(DSICoreTest::CatchError([&] { MakeMatcher(U"a\u00E9%", &accent, ENC_UTF16_LE); }).m_raised);
}

// Random patterns and values against the standard library's regular expressions over code
// points: "%" is ".*", "_" is ".", and only spaces may follow the match.
TEST(BinaryLikeMatcher, RandomPatternsAgreeWithRegularExpressions)
{
    // The order matters: the first five characters are ordinary and the last three are special.
    // Values are drawn from the first five only, so new ordinary characters belong before "%" and
    // the 5 below must grow with them.
    const std::u32string alphabet = U"ab \u00E9\U0001F600%_!";
    const std::u32string bang = U"!";
    // A fixed seed gives the same patterns and values on every run, so a mismatch can be
    // reproduced. Adding or moving a draw changes all the cases after it.
    std::mt19937 random(20261219);
    int compared = 0;
    for (int round = 0; round < 1500; ++round)
    {
        std::u32string pattern;
        std::wstring expression;
        const int patternLength = static_cast<int>(random() % 7);
        for (int i = 0; i < patternLength; ++i)
        {
            char32_t c = alphabet[random() % alphabet.size()];
            // A drawn "!" adds two characters, so up to six draws can make a pattern of twelve.
            // Choosing only legal followers keeps MakeMatcher from throwing in this test.
            if (U'!' == c)
            {
                // Escapes are followed by what they may escape.
                const char32_t escaped = U"%_!"[random() % 3];
                pattern += c;
                pattern += escaped;
                // A class of one character matches just that character, whatever it may mean
                // elsewhere in an expression.
                expression += L"[";
                expression += static_cast<wchar_t>(escaped);
                expression += L"]";
                continue;
            }
            pattern += c;
            if (U'%' == c)
            {
                expression += L".*";
            }
            else if (U'_' == c)
            {
                expression += L".";
            }
            else
            {
                // This relies on a wchar_t of 32 bits, in which U+1F600 is one element and is
                // therefore matched by one ".".
                expression += static_cast<wchar_t>(c);
            }
        }
        // The added " *" allows for trailing spaces: the pattern "a" becomes "a *", which accepts
        // "a  " but not "ab", as regex_match must cover the whole value.
        const std::wregex oracle(expression + L" *");
        for (int v = 0; v < 6; ++v)
        {
            std::u32string value;
            const int valueLength = static_cast<int>(random() % 7);
            for (int i = 0; i < valueLength; ++i)
            {
                value += alphabet[random() % 5];
            }
            const std::wstring wideValue(value.begin(), value.end());
            const bool expected = std::regex_match(wideValue, oracle);
            for (const EncodingType encoding : LIKE_ENCODINGS)
            {
                // Made anew for each value and encoding, so nothing can carry over from one match
                // to the next.
                AutoPtr<ILikeMatcher> matcher = MakeMatcher(pattern, &bang, encoding);
                ASSERT_EQ(expected, Matches(*matcher, value, encoding))
                    << "encoding " << encoding << " pattern " << Encode(pattern, ENC_UTF8) << " value "
                    << Encode(value, ENC_UTF8);
                ++compared;
            }
        }
    }
    // Reached only if no comparison failed, since ASSERT_EQ leaves the test at once. The total of
    // 27000 shows that no round was skipped.
    EXPECT_EQ(1500 * 6 * 3, compared);
}

// What a catalog filter does with a search-pattern argument: the wide argument and its escape
// in the cells' encoding, one matcher from the default collation, a row kept when its cell matches.
TEST(BinaryLikeMatcher, CatalogFilterKeepsTheNamesThatMatch)
{
    const std::u32string names[] = { U"ORDERS", U"ORDER_ITEMS", U"ORDERXITEMS", U"order_items", U"ORDER_ITEMS  ",
        U"CAF\u00C9_LOG", U"ORDER" };
    const std::u32string escape = U"\\";
    for (const EncodingType encoding : { ENC_UTF8, ENC_UTF16_LE })
    {
        // The doubled backslash is one character in the pattern, so "\_" demands a real
        // underscore: ORDERXITEMS, ORDERS and ORDER drop out. Case counts, which drops
        // order_items, and the "%" takes the trailing blanks of the padded name.
        AutoPtr<ILikeMatcher> tables = MakeMatcher(U"ORDER\\_%", &escape, encoding);
        // Both underscores are wildcards here: the first takes the accented letter, two bytes in
        // UTF-8, and the second takes the underscore. Counting bytes instead would leave "_LOG" to
        // compare with "LOG".
        AutoPtr<ILikeMatcher> cafe = MakeMatcher(U"CAF__LOG", &escape, encoding);
        std::vector<std::string> kept;
        for (const std::u32string& name : names)
        {
            if (Matches(*tables, name, encoding) || Matches(*cafe, name, encoding))
            {
                kept.push_back(Encode(name, ENC_UTF8));
            }
        }
        EXPECT_EQ((std::vector<std::string>{ "ORDER_ITEMS", "ORDER_ITEMS  ", "CAF\xC3\x89_LOG" }), kept) << encoding;
    }
}

TEST(DSIPatternUtilities, LikeCompareOfTerminatedTexts)
{
    struct Case
    {
        const char* m_value;
        const char* m_pattern;
        const char* m_escape;
        bool m_expected;
    };
    // The value comes first here, the reverse of the order in LikeCase. An escape before an
    // ordinary character is no error in this helper: "a!b" with escape "!" matches the text "a!b",
    // where the matcher above would refuse the pattern with 22025.
    const Case cases[] = {
        { "abc  ", "abc", nullptr, true }, { "abc", "abc%%", nullptr, true }, { "", "%", nullptr, true },
        { "ab", "a!b", "!", false }, { "a!b", "a!b", "!", true }, { "a%", "a!%", "!", true },
        { "ab", "a!%", "!", false }, { "axc", "a_c", nullptr, true }, { "ac", "a_c", nullptr, false },
        { "abcbc", "%bc", nullptr, true }, { "abcbd", "a%c%d", nullptr, true }, { "acb", "a%b%c", nullptr, false },
        { "abc\t", "abc", nullptr, false }, { "", "a%", nullptr, false }, { "abc", "", nullptr, false },
        { "a_b", "a!_b", "!", true }, { "a!", "a!!", "!", true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_expected, DSIPatternUtilities::LikeCompare(c.m_value, c.m_pattern, c.m_escape))
            << c.m_value << " LIKE " << c.m_pattern;
        // Widening char by char is correct only because these texts are plain ASCII.
        const std::wstring value(c.m_value, c.m_value + std::strlen(c.m_value));
        const std::wstring pattern(c.m_pattern, c.m_pattern + std::strlen(c.m_pattern));
        // Copies exactly one character, so an escape in the table must not be empty.
        const std::wstring escape = c.m_escape ? std::wstring(c.m_escape, c.m_escape + 1) : std::wstring();
        EXPECT_EQ(c.m_expected,
            DSIPatternUtilities::LikeCompare(value.c_str(), pattern.c_str(), c.m_escape ? escape.c_str() : nullptr))
            << c.m_value << " LIKE " << c.m_pattern << " (wide)";
    }
    // Many "%" runs cost no more than a pass per character each.
    const std::string longValue(4000, 'a');
    // The value has no "b", so the match must fail. Trying every placement of the eight "a"
    // literals among 4000 letters would practically never end; going back only to the latest "%"
    // is enough. No time is measured, so a slow matcher shows up as a test that hangs.
    EXPECT_FALSE(DSIPatternUtilities::LikeCompare(longValue.c_str(), "%a%a%a%a%a%a%a%a%b", nullptr));
}
