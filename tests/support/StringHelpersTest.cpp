#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/StringHelpers.h"

using namespace Orvex::Support;

TEST(StringHelpers, FormatString)
{
    EXPECT_EQ("x=42 y=ab", FormatString("x=%d y=%s", 42, "ab"));
    const std::string longText(3000, 'q');
    EXPECT_EQ(longText + "!", FormatString("%s!", longText.c_str()));
    EXPECT_EQ("", FormatString("%s", ""));
}

TEST(StringHelpers, CaseInsensitiveTests)
{
    EXPECT_TRUE(IsEqualCI("ABC", 3, "abc", 3));
    EXPECT_FALSE(IsEqualCI("ABC", 3, "abcd", 4));
    EXPECT_TRUE(IsEqualCI(std::string("Uid"), std::string("UID")));
    EXPECT_TRUE(IsEqualCI("ab\0x", 4, std::string("AB\0y", 4)));    // a zero byte ends the comparison
    EXPECT_FALSE(IsEqualCI(std::string("\xC4\xB0"), "i", 1));
    EXPECT_TRUE(DoesStringBeginWithCI(std::string("Driver={x}"), std::string("DRIVER")));
    EXPECT_FALSE(DoesStringBeginWithCI("Dri", 3, "DRIVER", 6));
    EXPECT_TRUE(DoesStringBeginWithCI("abc", 3, "", 0));
    EXPECT_TRUE(DoesStringBeginWithCI(std::string("dsn=x"), "DSN", 3));
}

TEST(StringHelpers, Trim)
{
    std::string blanks = "\t\n\t\n";
    EXPECT_EQ("", LTrim(blanks));
    std::string text = " \v a b \r\f";
    EXPECT_EQ(" \v a b", RTrim(text));
    EXPECT_EQ("a b", LTrim(text));
    std::string empty;
    EXPECT_EQ("", RTrim(empty));
}

TEST(StringHelpers, RemoveAndReplace)
{
    struct Row { const char* m_text; const char* m_from; const char* m_to; const char* m_expected; };
    const Row replacements[] = {
        { "aaaa", "aa", "a", "aa" },        // each replacement is skipped over
        { "aa", "a", "aa", "aaaa" },
        { "abc", "", "x", "abc" },
        { "a-b-c", "-", "", "abc" },
        { "a-b", "-", nullptr, "ab" },
        { "a-b", nullptr, "x", "a-b" } };
    for (const Row& row : replacements)
    {
        std::string s = row.m_text;
        ReplaceAll(s, row.m_from, row.m_to);
        EXPECT_EQ(row.m_expected, s) << row.m_text << " " << (row.m_from ? row.m_from : "null");
    }
    std::string s = "aaaa";
    ReplaceAll(s, std::string("aa"), 'a');
    EXPECT_EQ("aa", s);
    s = "a.b.c";
    ReplaceAll(s, '.', std::string("::"));
    EXPECT_EQ("a::b::c", s);
    ReplaceAll(s, ':', '-');
    EXPECT_EQ("a--b--c", s);
    ReplaceAll(s, '-', static_cast<const char*>(nullptr));
    EXPECT_EQ("abc", s);
    s = "xyx";
    ReplaceAll(s, "x", 1, std::string("zz"));
    EXPECT_EQ("zzyzz", s);

    s = "aabbb";
    RemoveAll(s, "ab");
    EXPECT_EQ("abb", s);                    // the occurrence formed one byte earlier stays
    s = "abab";
    RemoveAll(s, std::string("ab"));
    EXPECT_EQ("", s);
    s = "a,b,,c";
    RemoveAll(s, ',');
    EXPECT_EQ("abc", s);
    RemoveAll(s, static_cast<const char*>(nullptr));
    RemoveAll(s, "b", 0);
    EXPECT_EQ("abc", s);
}

TEST(StringHelpers, CaseConversion)
{
    std::string s = "MiXed 1";
    StrToLower(s);
    EXPECT_EQ("mixed 1", s);
    StrToUpper(s);
    EXPECT_EQ("MIXED 1", s);
    std::wstring w = L"stra\u00DFe";
    StrToUpper(w);
    EXPECT_EQ(L"STRASSE", w);
    StrToLower(w);
    EXPECT_EQ(L"strasse", w);
}

TEST(StringHelpers, Split)
{
    struct Row { const char* m_text; std::vector<std::string> m_pieces; };
    const Row rows[] = { { "a,,b,", { "a", "", "b", "" } }, { ",", { "", "" } }, { "", {} }, { "abc", { "abc" } } };
    for (const Row& row : rows)
    {
        std::vector<std::string> pieces;
        Split(row.m_text, ',', pieces);
        EXPECT_EQ(row.m_pieces, pieces) << row.m_text;
        // SplitAll differs only in giving an empty text one empty piece.
        const std::vector<std::string> all = row.m_pieces.empty() ? std::vector<std::string>{ "" } : row.m_pieces;
        EXPECT_EQ(all, SplitAll(row.m_text, ',')) << row.m_text;
    }
    std::vector<std::string> kept = { "x" };
    Split("y", ',', kept);
    EXPECT_EQ((std::vector<std::string>{ "x", "y" }), kept);
}
