/*
 * Exercises comparison, prefix tests, searching, tokenizing and regular expressions, with the
 * weight on null, empty and the Turkish letters i. Tests that depend on the locale use a fixture
 * that swaps ICU's process-wide default and clears the language cached from it, then restores the
 * old default at the end. Non-ASCII text goes in and comes out through two small UTF-16 helpers,
 * so results are compared as code units. Failures are checked by their assertion text or error
 * key.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "Support/orvex_wstring.h"
#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

typedef orvex_wstring W;

W U16(const std::u16string& in_units)
{
    return W(in_units.data(), static_cast<int>(in_units.size() * 2), ENC_UTF16_LE);
}

// Null and empty both come back as an empty u16string, so a test that must tell them apart has to
// ask IsNull() as well.
std::u16string Units(const W& in_string)
{
    return in_string.IsNull() ? std::u16string() : std::u16string(in_string.GetConstBuffer(), in_string.GetLength());
}

const W DOTTED_I = U16(u"\u0130");
const W DOTLESS_I = U16(u"\u0131");

// Runs each test under a chosen default locale, with the cached locale language cleared.
class WStringLocale : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process, so it is copied here for TearDown to put
    // back; otherwise a Turkish default would leak into later tests.
    void SetUp() override { m_saved = icu::Locale::getDefault(); }
    void TearDown() override { Use(m_saved); }

    // The language is cached apart from ICU's default, so a switch without the reset could leave
    // comparisons on the earlier language. ASSERT_TRUE returns from this function alone: if
    // setting the locale fails, the reset is skipped and the calling test carries on.
    static void Use(const icu::Locale& in_locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(in_locale, status);
        ASSERT_TRUE(U_SUCCESS(status));
        Impl::ResetLocaleLanguageCache();
    }

private:
    icu::Locale m_saved;
};

}

TEST(WStringCompare, NullOrdersFirst)
{
    const W null;
    const W empty("");
    EXPECT_TRUE(null == W());
    EXPECT_TRUE(null < empty);
    EXPECT_FALSE(empty < null);
    EXPECT_TRUE(empty <= W("a") && W("b") > W("a") && W("ab") >= W("a") && W("a") < W("ab"));
    // Null sorts before empty in the case-sensitive form and in the Turkish mode alike, and the
    // results are exactly -1 and 1, not just a sign.
    EXPECT_EQ(-1, null.Compare(empty, true));
    EXPECT_EQ(1, empty.Compare(null, W::CASE_INSENSITIVE_TURKISH_I));
    EXPECT_EQ(0, null.Compare(null, false));
    for (W::CaseInsensitiveBehaviour behaviour : { W::CASE_INSENSITIVE_DEFAULT, W::CASE_INSENSITIVE_TURKISH_I })
    {
        EXPECT_FALSE(null.IsEqual(empty, behaviour));
        EXPECT_FALSE(W("a").IsEqual(null, behaviour));
        EXPECT_TRUE(null.IsEqual(null, behaviour));
    }
    // The operands are equal, so this also shows that the mode is checked before a result can be
    // returned for them.
    EXPECT_TRUE(FailsAssertion([] { W("a").Compare(W("a"), static_cast<W::CaseInsensitiveBehaviour>(7)); },
        "Invalid enum value 7"));
}

TEST(WStringCompare, PrefixAndRangeForms)
{
    const W abc("abc");
    EXPECT_EQ(-1, abc.Compare(W("abcd"), 3, true));    // against the whole of the other
    EXPECT_EQ(0, abc.Compare(W("ABCD"), 3, false));    // against its first three units
    // The case-sensitive prefix form cuts only the left side: the first three units of "abcdef"
    // are set against the whole of "abc".
    EXPECT_EQ(0, W("abcdef").Compare(W("abc"), 3));
    // Start 2 and length 3 pick "abc" out of "xxabc".
    EXPECT_EQ(0, W("xxabc").Compare(W("abc"), 2, 3));
    EXPECT_EQ(1, W("b").Compare(W("a"), true));
    // By code unit 'a' (0x61) would follow 'B' (0x42), so -1 shows that case was folded before
    // ordering.
    EXPECT_EQ(-1, W("a").Compare(W("B"), false));
    EXPECT_TRUE(W("abc").StartsWith(W("")));
    EXPECT_TRUE(W("abc").StartsWith(W("ab")));
    // Null is not treated as empty here: it does not start with "", and "abc" does not end with
    // null, while "abc" does start with "".
    EXPECT_FALSE(W().StartsWith(W("")));
    EXPECT_FALSE(W("abc").EndsWith(W()));
    EXPECT_TRUE(W("abc").EndsWith(W("bc")));
    EXPECT_FALSE(W("abc").EndsWith(W("ab")));
}

TEST_F(WStringLocale, TurkishIUnderAnotherLocale)
{
    Use(icu::Locale("en", "US"));
    const W i("i");
    const W I("I");
    EXPECT_TRUE(i.IsEqual(I, false));
    EXPECT_FALSE(DOTTED_I.IsEqual(i, W::CASE_INSENSITIVE_DEFAULT));    // folds to i + U+0307
    EXPECT_TRUE(DOTTED_I.IsEqual(i, W::CASE_INSENSITIVE_TURKISH_I));
    EXPECT_TRUE(DOTTED_I.IsEqual(I, W::CASE_INSENSITIVE_TURKISH_I));
    EXPECT_TRUE(I.IsEqual(i, W::CASE_INSENSITIVE_TURKISH_I));
    for (const W& other : { i, I, DOTTED_I })
    {
        EXPECT_FALSE(DOTLESS_I.IsEqual(other, W::CASE_INSENSITIVE_TURKISH_I));
    }
    // The length cuts both sides: "SIZE" meets the first four units of the other string, so the
    // trailing x is ignored, and U+0130 matches I.
    EXPECT_EQ(0, W("SIZE").Compare(U16(u"s\u0130zex"), 4, W::CASE_INSENSITIVE_TURKISH_I));
    EXPECT_EQ(u"I", Units(W("i").ToUpper(W::LOCALE_DEFAULT)));
}

TEST_F(WStringLocale, TurkishIUnderTurkishLocale)
{
    for (const char* language : { "tr", "az" })
    {
        Use(icu::Locale(language));
        EXPECT_TRUE(W("I").IsEqual(DOTLESS_I, false)) << language;
        EXPECT_TRUE(DOTTED_I.IsEqual(W("i"), W::CASE_INSENSITIVE_DEFAULT)) << language;
        EXPECT_FALSE(W("I").IsEqual(W("i"), false)) << language;
        EXPECT_TRUE(W("I").IsEqual(W("i"), W::CASE_INSENSITIVE_TURKISH_I)) << language;
    }
    Use(icu::Locale("tr"));
    EXPECT_EQ(u"\u0130", Units(W("i").ToUpper(W::LOCALE_DEFAULT)));
    // LOCALE_US gives the plain mapping although the default locale is still Turkish, so it suits
    // text that must not vary with the user's locale.
    EXPECT_EQ(u"I", Units(W("i").ToUpper(W::LOCALE_US)));
    EXPECT_EQ(u"\u0131", Units(W("I").ToLower(W::LOCALE_DEFAULT)));
    for (W::Locale locale : { W::LOCALE_DEFAULT, W::LOCALE_US })
    {
        // One unit becomes two here, so upper-casing cannot be assumed to keep the length.
        EXPECT_EQ(u"SS", Units(U16(u"\u00DF").ToUpper(locale)));
    }
    EXPECT_TRUE(W().ToUpper(W::LOCALE_US).IsNull());
    EXPECT_TRUE(FailsAssertion([] { W("a").ToLower(static_cast<W::Locale>(2)); }, "Invalid enum value 2"));

    // "trk" is not Turkish: only whole language codes count.
    Use(icu::Locale("trk"));
    EXPECT_TRUE(W("I").IsEqual(W("i"), false));
}

// Setting and keyword maps find their keys whatever the default locale is.
TEST_F(WStringLocale, ComparatorMatchesKeysUnderTurkishLocale)
{
    for (const char* language : { "tr", "en" })
    {
        Use(icu::Locale(language));
        for (W::CaseInsensitiveBehaviour behaviour : { W::CASE_INSENSITIVE_DEFAULT, W::CASE_INSENSITIVE_TURKISH_I })
        {
            std::map<W, int, W::CaseInsensitiveComparator> settings{ W::CaseInsensitiveComparator(behaviour) };
            // DRIVER and UID contain I, the letter whose folding changes under a Turkish default.
            // A comparator that followed the locale would not find "driver" or "uid" there.
            settings[W("DRIVER")] = 1;
            settings[W("UID")] = 2;
            settings[W("Server")] = 3;
            EXPECT_EQ(1u, settings.count(W("driver"))) << language << behaviour;
            EXPECT_EQ(1u, settings.count(W("uid"))) << language << behaviour;
            EXPECT_EQ(1u, settings.count(W("SERVER"))) << language << behaviour;
            EXPECT_EQ(0u, settings.count(W("drive"))) << language << behaviour;
            // "Driver" is equivalent to the stored "DRIVER", so the value is overwritten and the
            // map keeps three entries.
            settings[W("Driver")] = 4;
            EXPECT_EQ(3u, settings.size());
            EXPECT_EQ(4, settings[W("DRIVER")]);
        }
        const W::CaseInsensitiveComparator less;
        // Null is strictly less than empty, so the two would be separate keys in a map.
        EXPECT_TRUE(less(W(), W("")));
        EXPECT_FALSE(less(W(""), W()));
        EXPECT_TRUE(less(W("a"), W("B")));
    }
}

TEST(WStringSearch, FindAndFindLast)
{
    const W abab("abab");
    // An empty or null search text is reported as not found, rather than as a match at the start
    // position.
    EXPECT_EQ(-1, abab.Find(W(""), 0));
    EXPECT_EQ(-1, abab.Find(W(), 0));
    EXPECT_EQ(-1, W().Find(W("a"), 0));
    // A negative start is treated as 0, and one past the end finds nothing.
    EXPECT_EQ(0, abab.Find(W("a"), -7));
    EXPECT_EQ(2, abab.Find(W("a"), 1));
    EXPECT_EQ(-1, abab.Find(W("a"), 99));
    // The start is a lower bound for FindLast, not the place to search back from. In "abab" the
    // last a is at 2, so a start of 3 misses it.
    EXPECT_EQ(-1, abab.FindLast(W("a"), 3));
    EXPECT_EQ(2, abab.FindLast(W("a"), 0));
    EXPECT_EQ(2, abab.FindLast(W("ab"), 1));
    EXPECT_EQ(2, W("  x ").FindFirstNotOf(W(" "), 0));
    EXPECT_EQ(-1, W("   ").FindFirstNotOf(W(" "), 0));
    // An empty set excludes no character, so the start position itself is the answer, unless it is
    // already at the end, as with 3 in "abc".
    EXPECT_EQ(1, W("abc").FindFirstNotOf(W(""), 1));
    EXPECT_EQ(-1, W("abc").FindFirstNotOf(W(""), 3));
    // The second argument is a set, not a substring: a, a and b are all skipped, which leaves c at
    // 3.
    EXPECT_EQ(3, W("aabc").FindFirstNotOf(W("ba"), -2));
    EXPECT_EQ(-1, W().FindFirstNotOf(W("a"), 0));
}

namespace {

struct TokenizeRow
{
    const char* m_text;
    const char* m_delimiter;
    std::vector<const char*> m_tokens;   // nullptr stands for a null token
};

// The returned pointers refer into io_storage, so they hold only until the next call clears it.
// Reserving 16 entries for at most 16 rounds keeps push_back from reallocating, which could move
// the characters of short strings and leave earlier pointers dangling.
std::vector<const char*> TokenizeAll(const W& in_text, const W& in_delimiter, std::vector<std::string>& io_storage)
{
    std::vector<const char*> tokens;
    io_storage.clear();
    io_storage.reserve(16);
    int position = 0;
    // Tokenize advances position and sets it to -1 after the last token. The guard ends the loop
    // if that never happens.
    for (int guard = 0; -1 != position && guard < 16; ++guard)
    {
        const W token = in_text.Tokenize(position, in_delimiter);
        if (token.IsNull())
        {
            tokens.push_back(nullptr);
        }
        else
        {
            io_storage.push_back(token.GetAsUTF8());
            tokens.push_back(io_storage.back().c_str());
        }
    }
    return tokens;
}

}

TEST(WStringSearch, Tokenize)
{
    // A gap between delimiters gives an empty token, but nothing after the last delimiter gives a
    // null one: "a,,b" yields "a", "", "b", while "a," yields "a" and null. An empty delimiter
    // does not split.
    const TokenizeRow rows[] = {
        { "a,,b", ",", { "a", "", "b" } },
        { "a,", ",", { "a", nullptr } },
        { "abc", ",", { "abc" } },
        { "abc", "", { "abc" } },
        { "a::b::c", "::", { "a", "b", "c" } },
        { "a\\,b,c", ",", { "a,b", "c" } },           // an escaped delimiter does not end the token
        { "x\\y\\,z,w", ",", { "x\\y,z", "w" } },     // an earlier backslash in the token does not matter
        { "a\\,", ",", { "a," } },
        { "\\,a", ",", { ",a" } },
        { "", ",", { nullptr } } };
    std::vector<std::string> storage;
    for (const TokenizeRow& row : rows)
    {
        const std::vector<const char*> tokens = TokenizeAll(W(row.m_text), W(row.m_delimiter), storage);
        ASSERT_EQ(row.m_tokens.size(), tokens.size()) << row.m_text;
        for (std::size_t i = 0; i < tokens.size(); ++i)
        {
            if (!row.m_tokens[i])
            {
                EXPECT_EQ(nullptr, tokens[i]) << row.m_text << " #" << i;
            }
            else
            {
                ASSERT_NE(nullptr, tokens[i]) << row.m_text << " #" << i;
                EXPECT_STREQ(row.m_tokens[i], tokens[i]) << row.m_text << " #" << i;
            }
        }
    }
    // A start beyond the text yields null and ends the iteration by setting position to -1.
    int position = 5;
    EXPECT_TRUE(W("abc").Tokenize(position, W(",")).IsNull());
    EXPECT_EQ(-1, position);
    position = -1;
    EXPECT_TRUE(W("abc").Tokenize(position, W(",")).IsNull());
    position = 0;
    EXPECT_TRUE(W().Tokenize(position, W(",")).IsNull());
    EXPECT_EQ(-1, position);
}

TEST(WStringRegex, MatchAndReplace)
{
    int start = 0;
    int length = 0;
    // The start argument works both ways: it enters as the search offset and returns as the match
    // position. In "id=42;x=7", offset 0 finds "42" at 3, and offset 5 finds "7" at 8.
    EXPECT_TRUE(W("id=42;x=7").RegexMatch(W("[0-9]+"), start, length, 0));
    EXPECT_EQ(3, start);
    EXPECT_EQ(2, length);
    start = 5;
    EXPECT_TRUE(W("id=42;x=7").RegexMatch(W("[0-9]+"), start, length, 0));
    EXPECT_EQ(8, start);
    EXPECT_EQ(1, length);
    start = 0;
    EXPECT_FALSE(W("abc").RegexMatch(W("X"), start, length, 0));
    // A failed match leaves the start as it was.
    EXPECT_EQ(0, start);
    EXPECT_TRUE(W("abc").RegexMatch(W("B"), start, length, W::ORVEX_REGEX_CASE_INSENSITIVE));
    EXPECT_FALSE(W().RegexMatch(W("a"), start, length, 0));

    start = -1;
    EXPECT_TRUE(RaisesSupportError([&] { W("abc").RegexMatch(W("a"), start, length, 0); }, "ICURegexError"));
    start = 0;
    // The subject is null, yet the unclosed group still raises an error, so the pattern is checked
    // before null returns false.
    EXPECT_TRUE(RaisesSupportError([&] { W().RegexMatch(W("(a"), start, length, 0); }, "ICURegexError"));
    EXPECT_EQ(std::vector<std::string>{ "(a" }, RaisedParameters([&] { W().RegexMatch(W("(a"), start, length, 0); }));
    // This flag has a meaning only for replacing, so matching rejects it.
    EXPECT_TRUE(FailsAssertion([&] { W("a").RegexMatch(W("a"), start, length, W::ORVEX_REGEX_REPLACE_FIRST_ONLY); },
        "!(in_flags & (~ORVEX_REGEX_VALID_FLAGS))"));
    EXPECT_TRUE(FailsAssertion([&] { W("a").RegexMatch(W(), start, length, 0); }, "!in_regexPattern.IsNull()"));

    EXPECT_EQ(u"x-x-x", Units(W("a-b-c").RegexReplace(W("[a-z]"), W("x"), 0)));
    EXPECT_EQ(u"x-b-c", Units(W("a-b-c").RegexReplace(W("[a-z]"), W("x"), W::ORVEX_REGEX_REPLACE_FIRST_ONLY)));
    EXPECT_EQ(u"b=a", Units(W("a=b").RegexReplace(W("(\\w)=(\\w)"), W("$2=$1"), 0)));
    EXPECT_TRUE(W().RegexReplace(W("a"), W("b"), 0).IsNull());
    // The pattern has no third group, so the fault lies in the replacement text and shows up when
    // it is applied.
    EXPECT_TRUE(RaisesSupportError([] { W("a").RegexReplace(W("a"), W("$3"), 0); }, "ICURegexError"));
    EXPECT_TRUE(RaisesSupportError([] { W("a").RegexReplace(W("[a"), W("b"), 0); }, "ICURegexError"));
}
