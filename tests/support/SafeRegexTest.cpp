/*
 * Checks a regular-expression wrapper over ICU: searching, error reports, literal escaping and
 * limits. The constructor compiles the pattern, SetText supplies the text, and Find or Matches
 * sets the match that the group getters read. An ICU failure arrives as an exception whose
 * parameters are the ICU function and the name of its error code, while a call without text fails
 * an assertion.
 */
#include "Support/SafeRegex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SupportException.h"

#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

orvex_wstring U16(const std::u16string& in_text)
{
    orvex_wstring text;
    // The length is in bytes, two for each char16_t, and the encoding named is the memory order of
    // a little-endian machine.
    text.Assign(in_text.data(), static_cast<int>(in_text.size() * 2), ENC_UTF16_LE);
    return text;
}

// The key and parameters of the support error that in_call raises.
template <class F>
std::vector<std::string> IcuErrorParameters(F in_call)
{
    // Remains empty if nothing is raised, so comparing it with an expected error fails.
    std::vector<std::string> raised;
    try
    {
        in_call();
    }
    catch (const SupportException& e)
    {
        EXPECT_EQ("ICUError", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        for (const orvex_wstring& parameter : e.GetMessageParams())
        {
            raised.push_back(parameter.GetAsUTF8());
        }
    }
    return raised;
}

TEST(SafeRegexSearch, FindGroupsAndMatches)
{
    // The middle group is optional. In "xxacabc" the search from 0 finds "ac" at 2 to 4 without
    // it, so its start is -1 and its text null; the search from 3 finds "abc" at 4 with it.
    SafeRegex regex("(a)(b)?(c)", 0);
    const orvex_wstring text("xxacabc");
    regex.SetText(text);

    ASSERT_TRUE(regex.Find(0));
    EXPECT_EQ(2, regex.GetGroupStart(0));
    EXPECT_EQ(4, regex.GetGroupEnd(0));
    EXPECT_EQ("a", regex.GetGroup(1).GetAsUTF8());
    EXPECT_FALSE(regex.HasGroup(2));
    EXPECT_EQ(-1, regex.GetGroupStart(2));
    EXPECT_TRUE(regex.GetGroup(2).IsNull());
    EXPECT_EQ("c", regex.GetGroup(3).GetAsUTF8());

    ASSERT_TRUE(regex.Find(3));
    EXPECT_EQ("abc", regex.GetGroup(0).GetAsUTF8());
    EXPECT_TRUE(regex.HasGroup(2));
    EXPECT_FALSE(regex.Find(5));

    // Matches has to cover everything from the index to the end: "abc" from 4 does, the whole text
    // from 0 does not.
    EXPECT_TRUE(regex.Matches(4));
    EXPECT_FALSE(regex.Matches(0));
    // Index 100 lies past the 7 characters, which ICU reports as an error and not as a search
    // without a match.
    EXPECT_EQ((std::vector<std::string>{ "uregex_find", "U_INDEX_OUTOFBOUNDS_ERROR" }),
        IcuErrorParameters([&] { regex.Find(100); }));
}

TEST(SafeRegexSearch, WidePatternOutsideTheBasicPlane)
{
    SafeRegex regex(U16(u"\U0001F600+"), 0);
    const orvex_wstring text = U16(u"a\U0001F600\U0001F600b");
    regex.SetText(text);
    ASSERT_TRUE(regex.Find(0));
    // Offsets count UTF-16 units. The letter takes one and each emoji two, so the match runs from
    // 1 to 5, and the plus repeats the whole character and not its second half.
    EXPECT_EQ(1, regex.GetGroupStart(0));
    EXPECT_EQ(5, regex.GetGroupEnd(0));
}

TEST(SafeRegexSearch, CaseInsensitiveFlagIsPassedThrough)
{
    SafeRegex regex("abc", orvex_wstring::ORVEX_REGEX_CASE_INSENSITIVE);
    const orvex_wstring text("xABC");
    regex.SetText(text);
    EXPECT_TRUE(regex.Find(0));
}

TEST(SafeRegexErrors, BadPatternsAndMissingText)
{
    // The function name in the error tells the constructors apart: a narrow pattern goes through
    // uregex_openC, a wide one through uregex_open.
    EXPECT_EQ((std::vector<std::string>{ "uregex_openC", "U_REGEX_MISMATCHED_PAREN" }),
        IcuErrorParameters([] { SafeRegex("(a", 0); }));
    EXPECT_EQ((std::vector<std::string>{ "uregex_open", "U_REGEX_MISMATCHED_PAREN" }),
        IcuErrorParameters([] { SafeRegex(orvex_wstring("(a"), 0); }));
    EXPECT_TRUE(FailsAssertion([] { SafeRegex(orvex_wstring(), 0); }, "!in_pattern.IsNull()"));

    SafeRegex regex("a", 0);
    EXPECT_TRUE(FailsAssertion([&] { regex.Find(0); }, "m_setText"));
    const orvex_wstring text("a");
    regex.SetText(text);
    ASSERT_TRUE(regex.Find(0));
    // After ClearText the groups of the earlier match can no longer be read.
    regex.ClearText();
    EXPECT_TRUE(FailsAssertion([&] { regex.GetGroup(0); }, "m_setText"));
}

TEST(SafeRegexEscape, MatchesTheTextLiterally)
{
    // A literal containing \E would end a \Q quotation early, and the empty one must match nothing
    // but empty text.
    for (const char* literal : { "a\\Eb.*", "\\E", "(x)[y]\\Q", "" })
    {
        SCOPED_TRACE(literal);
        SafeRegex regex(SafeRegex::Escape(orvex_wstring(literal)), 0);
        const orvex_wstring same(literal);
        regex.SetText(same);
        EXPECT_TRUE(regex.Matches(0));
        const orvex_wstring other = orvex_wstring(literal) + orvex_wstring("z");
        regex.SetText(other);
        EXPECT_FALSE(regex.Matches(0));
    }
}

TEST(SafeRegexLimits, EveryExpressionAndCopyIsBounded)
{
    SafeRegex regex("a", 0);
    EXPECT_EQ(SafeRegex::STACK_LIMIT, regex.GetStackLimit());
    EXPECT_EQ(SafeRegex::TIME_LIMIT, regex.GetTimeLimit());
    EXPECT_EQ(1070000000, SafeRegex::STACK_LIMIT);
    EXPECT_GT(SafeRegex::TIME_LIMIT, 0);

    // Lowered to 65536 first, so that the copy shows it takes the current limit of its source and
    // not the default.
    regex.SetStackLimit(1 << 16);
    const SafeRegex copy(regex);
    EXPECT_EQ(1 << 16, copy.GetStackLimit());
    EXPECT_EQ(SafeRegex::TIME_LIMIT, copy.GetTimeLimit());
}

TEST(SafeRegexLimits, CatastrophicBacktrackingTimesOut)
{
    // The final b defeats the dollar sign, and 40 letters can be split into runs in 2 to the power
    // of 39 ways, far too many to try before the time limit.
    SafeRegex regex("(a+)+$", 0);
    const orvex_wstring text = orvex_wstring("a").Repeat(40) + orvex_wstring("b");
    regex.SetText(text);
    EXPECT_EQ((std::vector<std::string>{ "uregex_find", "U_REGEX_TIME_OUT" }),
        IcuErrorParameters([&] { regex.Find(0); }));
}

TEST(SafeRegexLimits, BacktrackStackOverflowIsAnError)
{
    SafeRegex regex("(a|b)*c", 0);
    // Each round of the group saves state for backtracking, so 100000 letters outgrow this small
    // limit.
    regex.SetStackLimit(1 << 16);
    const orvex_wstring text = orvex_wstring("a").Repeat(100000);
    regex.SetText(text);
    EXPECT_EQ((std::vector<std::string>{ "uregex_find", "U_REGEX_STACK_OVERFLOW" }),
        IcuErrorParameters([&] { regex.Find(0); }));
}

} // namespace
