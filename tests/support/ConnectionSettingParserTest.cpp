/*
 * Checks how connection strings are read into maps and built from them, in two forms. The plain
 * form fills one map with unescaped values and one with the raw text, while the browse form yields
 * settings with a status, a label and a list of values. Small helpers turn the library's strings
 * and variants into std::string, so expectations can be written as plain tables. Several tests
 * feed built text back to the parser, because quoting is right only if reading undoes it. The
 * locale test changes the process-wide ICU default and puts it back before its checks.
 */
#include "Support/ConnectionSettingParser.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <string>
#include <utility>
#include <vector>

#include "Support/SupportException.h"

#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

typedef ConnectionSettingParser Parser;
typedef std::vector<std::pair<std::string, std::string>> Pairs;

// W("") is an empty text that the plain parser accepts, unlike a default-constructed
// orvex_wstring, which raises InvalidConnStr.
orvex_wstring W(const std::string& in_utf8)
{
    orvex_wstring text;
    text.SetFromUTF8(in_utf8);
    return text;
}

// Keeps the map's order and the keys' stored spelling, so comparing the pairs also checks both of
// these, which a lookup without case would hide.
Pairs ToPairs(const Parser::ValueMap& in_map)
{
    Pairs pairs;
    for (const auto& entry : in_map)
    {
        pairs.emplace_back(entry.first.GetAsUTF8(), entry.second.GetStringValue());
    }
    return pairs;
}

std::vector<std::string> Texts(const std::vector<Variant>& in_values)
{
    std::vector<std::string> texts;
    for (const Variant& value : in_values)
    {
        texts.push_back(value.GetStringValue());
    }
    return texts;
}

struct ParseCase
{
    const char* input;
    // Expected return value: true when a driver key is written before any DSN. It follows the text
    // and not the map, so "DSN=d;DRIVER=x" gives false although DRIVER sorts first.
    bool driverFirst;
    // Values with their braces removed and }} read as }. In "PWD={a}}b;c}" the semicolon lies
    // inside the braces, so the value is a}b;c.
    Pairs settings;
    // The same keys with the values as written, braces and doubled braces included, but without
    // the white space around a braced value.
    Pairs raw;
};

// Expected maps are in map order (keys ordered without case).
const ParseCase s_parseCases[] = {
    { "", false, {}, {} },
    { ";", false, {}, {} },
    { "DSN=a;UID=b", false, { { "DSN", "a" }, { "UID", "b" } }, { { "DSN", "a" }, { "UID", "b" } } },
    { "driver={X};DSN=y", true, { { "driver", "X" }, { "DSN", "y" } }, { { "driver", "{X}" }, { "DSN", "y" } } },
    { "DSN=d;DRIVER=x", false, { { "DRIVER", "x" }, { "DSN", "d" } }, { { "DRIVER", "x" }, { "DSN", "d" } } },
    { "PWD={a}}b;c}", false, { { "PWD", "a}b;c" } }, { { "PWD", "{a}}b;c}" } } },
    { "A={}}}", false, { { "A", "}" } }, { { "A", "{}}}" } } },
    { "A=1;a=2", false, { { "A", "1" } }, { { "A", "1" } } },
    { "A=x ;", false, { { "A", "x " } }, { { "A", "x " } } },
    { " A =x", false, { { "A", "x" } }, { { "A", "x" } } },
    { "A=1;  ", false, { { "A", "1" } }, { { "A", "1" } } },
    { "A={x}y=1", false, { { "A", "x" }, { "y", "1" } }, { { "A", "{x}" }, { "y", "1" } } },
    { "A=;B= {v} ; C=a{b}", false, { { "A", "" }, { "B", "v" }, { "C", "a{b}" } },
        { { "A", "" }, { "B", "{v}" }, { "C", "a{b}" } } },
    { "A=1;k;ey=2", false, { { "A", "1" }, { "k;ey", "2" } }, { { "A", "1" }, { "k;ey", "2" } } },
};

// A repeated key keeps its first value, as in "A=1;a=2". A key runs up to the equals sign, so
// "k;ey=2" has the key k;ey.
TEST(ConnectionStringParse, Table)
{
    for (const ParseCase& c : s_parseCases)
    {
        SCOPED_TRACE(c.input);
        Parser::ValueMap settings;
        Parser::ValueMap raw;
        EXPECT_EQ(c.driverFirst, Parser::ParseConnectionString(W(c.input), settings, raw));
        EXPECT_EQ(c.settings, ToPairs(settings));
        EXPECT_EQ(c.raw, ToPairs(raw));
        for (const auto& entry : settings)
        {
            // Even "A=" must store a wide string that is empty and not null.
            EXPECT_EQ(Variant::TYPE_WSTRING, entry.second.GetValueType());
            EXPECT_FALSE(entry.second.GetWStringValue().IsNull());
        }
    }
}

TEST(ConnectionStringParse, BrokenInputRaisesInvalidConnStrWithoutParameters)
{
    // A key of characters that trimming removes (U+001C, U+3000) is no key either.
    for (const char* input : { "A={x", "=x", "A", "A=1; ;  ", "   ", "A={x}}", "A=1;B={secret", "\x1c\x1c=x",
             "A=1;\xe3\x80\x80=2" })
    {
        SCOPED_TRACE(input);
        Parser::ValueMap settings;
        Parser::ValueMap raw;
        // The lambda runs twice on the same maps, once for the message key and once for the
        // parameters. An A=1 left by the first run does no harm, since this form ignores repeated
        // keys.
        const auto parse = [&] { Parser::ParseConnectionString(W(input), settings, raw); };
        EXPECT_TRUE(RaisesSupportError(parse, "InvalidConnStr"));
        // With no parameters, the error carries no piece of the input there, such as the value in
        // "B={secret".
        EXPECT_TRUE(RaisedParameters(parse).empty());
    }
    // Pairs read before the error stay.
    Parser::ValueMap settings;
    Parser::ValueMap raw;
    EXPECT_THROW(Parser::ParseConnectionString(W("A=1;B={x"), settings, raw), SupportException);
    EXPECT_EQ((Pairs{ { "A", "1" } }), ToPairs(settings));

    EXPECT_TRUE(RaisesSupportError([&] { Parser::ParseConnectionString(orvex_wstring(), settings, raw); },
        "InvalidConnStr"));
}

TEST(ConnectionStringParse, KeysIgnoreCaseUnderTurkishLocale)
{
    // Turkish rules map i to a dotted capital, so a comparison that followed the locale would take
    // uid and UID for two keys and miss "driver".
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    Impl::ResetLocaleLanguageCache();

    Parser::ValueMap settings;
    Parser::ValueMap raw;
    const bool driverFirst = Parser::ParseConnectionString(W("driver=x;uid=a;UID=b"), settings, raw);
    Parser::SettingMap browse;
    Parser::ParseConnectionString(W("uid=?;driver=d"), browse);

    // The locale is restored before the checks, because a failing ASSERT leaves the test and would
    // pass the Turkish default on to later tests.
    icu::Locale::setDefault(saved, status);
    Impl::ResetLocaleLanguageCache();
    EXPECT_TRUE(driverFirst);
    EXPECT_EQ((Pairs{ { "driver", "x" }, { "uid", "a" } }), ToPairs(settings));
    EXPECT_EQ(1u, settings.count(W("UID")));
    ASSERT_EQ(2u, browse.size());
    EXPECT_EQ("DRIVER", browse.begin()->first.GetAsUTF8());
    EXPECT_EQ("UID", browse.rbegin()->first.GetAsUTF8());
}

TEST(ConnectionStringBuild, DriverOrDsnFirstAndEmptyMap)
{
    Parser::ValueMap settings;
    const orvex_wstring empty = Parser::BuildConnectionString(settings, true);
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty.IsEmpty());

    settings[W("A")] = Variant(W("1"));
    settings[W("driver")] = Variant(W("d"));
    settings[W("DSN")] = Variant(W("s"));
    settings[W("Port")] = Variant(5432);
    // The flag chooses which key leads. The others follow in map order, so DSN stays between A and
    // Port when driver is first, and each pair ends with a semicolon.
    EXPECT_EQ("driver=d;A=1;DSN=s;Port=5432;", Parser::BuildConnectionString(settings, true).GetAsUTF8());
    EXPECT_EQ("DSN=s;A=1;driver=d;Port=5432;", Parser::BuildConnectionString(settings, false).GetAsUTF8());
}

TEST(ConnectionStringBuild, ValuesSurviveARoundTripAndCannotInjectKeys)
{
    // The hardest value is x};UID=evil;{ because its own brace could close the quoting. Written as
    // {x}};UID=evil;{}, the doubled brace reads as one character and the value runs on to the last
    // brace.
    const char* values[] = { "a;b", "{x}", "}", "{", " lead", "trail ", "\tt", " ", "p=q", "", "plain", "a}}b",
        "x;UID=evil", "x};UID=evil;{", "\xe6\x97\xa5\xe6\x9c\xac", "a b" };
    Parser::ValueMap settings;
    int i = 0;
    for (const char* value : values)
    {
        settings[W("K" + std::to_string(i++))] = Variant(W(value));
    }
    settings[W("PWD")] = Variant(W("x;UID=evil"));

    const orvex_wstring built = Parser::BuildConnectionString(settings, true);
    Parser::ValueMap parsed;
    Parser::ValueMap raw;
    Parser::ParseConnectionString(built, parsed, raw);
    EXPECT_EQ(ToPairs(settings), ToPairs(parsed)) << built.GetAsUTF8();
    EXPECT_EQ(0u, parsed.count(W("UID")));
}

TEST(ConnectionStringFormat, Table)
{
    // White space needs braces only at the ends of a value, so "a b" stays bare and " abc" does
    // not. Inside the braces only } is doubled: "{" becomes "{{}".
    const std::pair<const char*, const char*> cases[] = {
        { "a;b", "{a;b}" }, { "a}b", "{a}}b}" }, { "plain", "plain" }, { "", "" }, { "a b", "a b" },
        { " abc", "{ abc}" }, { "abc\t", "{abc\t}" }, { " ", "{ }" }, { "x=y", "{x=y}" }, { "{", "{{}" },
        { "f(x)", "{f(x)}" }, { "who@host", "{who@host}" }, { "[1]", "{[1]}" }, { "a!", "{a!}" },
        { "*", "{*}" }, { "a,b", "{a,b}" }, { "?", "{?}" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, Parser::FormatAttrValue(W(c.first)).GetAsUTF8());
    }
}

TEST(BrowseConnectParse, SettingsWithLabelsListsAndStatuses)
{
    Parser::SettingMap settings;
    // A leading * marks a setting as optional, the text between colon and equals sign is its
    // label, and a braced value is split at commas.
    Parser::ParseConnectionString(W("*UID:User Name=?;PWD:Password=?;DB={a,b}"), settings);
    ASSERT_EQ(3u, settings.size());

    const ConnectionSetting& uid = settings.at(W("UID"));
    orvex_wstring label;
    uid.GetLabel(label);
    EXPECT_TRUE(uid.IsOptional());
    EXPECT_EQ("User Name", label.GetAsUTF8());
    EXPECT_EQ(std::vector<std::string>{ "?" }, Texts(uid.GetValues()));

    const ConnectionSetting& pwd = settings.at(W("PWD"));
    pwd.GetLabel(label);
    EXPECT_TRUE(pwd.IsRequired());
    EXPECT_EQ("Password", label.GetAsUTF8());
    EXPECT_EQ(std::vector<std::string>{ "?" }, Texts(pwd.GetValues()));

    const ConnectionSetting& db = settings.at(W("DB"));
    // label still holds "Password" from the setting before, so the null check below shows that
    // GetLabel overwrites it even when there is no label.
    db.GetLabel(label);
    EXPECT_TRUE(db.IsRequired());
    EXPECT_TRUE(label.IsNull());
    EXPECT_EQ((std::vector<std::string>{ "a", "b" }), Texts(db.GetValues()));

    // Settings come out in map order, not in the order they were read.
    EXPECT_EQ("DB={a,b};PWD:Password=?;*UID:User Name=?;", Parser::BuildConnectionString(settings).GetAsUTF8());
}

TEST(BrowseConnectParse, ValueForms)
{
    // A bare value other than ? makes a setting processed, even behind the optional mark. Braces
    // leave it required, or optional with the mark. Commas split only after }} is told from the
    // closing brace, so {a}}b,,c} gives a}b, an empty value and c.
    struct Case
    {
        const char* input;
        ConnectionSettingStatus status;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        { "server=x", SETTING_PROCESSED, { "x" } },
        { "SERVER=", SETTING_PROCESSED, { "" } },
        { "SERVER={}", SETTING_REQUIRED, {} },
        { "*SERVER={?}", SETTING_OPTIONAL, { "?" } },
        { " ;; SERVER={a}}b,,c}", SETTING_REQUIRED, { "a}b", "", "c" } },
        { "SERVER=a=b", SETTING_PROCESSED, { "a=b" } },
        { "* SERVER=x", SETTING_PROCESSED, { "x" } },
        { "*\v;SERVER={?}", SETTING_OPTIONAL, { "?" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        Parser::SettingMap settings;
        Parser::ParseConnectionString(W(c.input), settings);
        // Stops the test before begin() is dereferenced on an empty map.
        ASSERT_EQ(1u, settings.size());
        EXPECT_EQ("SERVER", settings.begin()->first.GetAsUTF8());
        EXPECT_EQ(c.status, settings.begin()->second.GetStatus());
        EXPECT_EQ(c.values, Texts(settings.begin()->second.GetValues()));
    }

    Parser::SettingMap none;
    // Text without an equals sign gives no settings and no error here, while the plain form raises
    // InvalidConnStr for "A".
    Parser::ParseConnectionString(W("no pairs here"), none);
    EXPECT_TRUE(none.empty());
}

TEST(BrowseConnectParse, RepeatedKeyOrNullRaisesInvalidConnStr)
{
    Parser::SettingMap settings;
    // In this form a repeated key is an error, again compared without case: a=1 collides with A.
    EXPECT_TRUE(RaisesSupportError([&] { Parser::ParseConnectionString(W("A=?;B=?;a=1"), settings); },
        "InvalidConnStr"));
    // A and B, read before the collision, remain in the map.
    EXPECT_EQ(2u, settings.size());
    EXPECT_TRUE(RaisesSupportError([&] { Parser::ParseConnectionString(orvex_wstring(), settings); },
        "InvalidConnStr"));
    // A key that trimming empties, and one that is another's once the white space after its
    // optional mark is passed over.
    for (const char* input : { "*\x1c:L=?", "s=;* s=", "A=;*;a=", "A=;*\v;;a={?}" })
    {
        SCOPED_TRACE(input);
        Parser::SettingMap keys;
        // In "A=;*;a=" the semicolon after the mark is passed over, so the next key is a, which
        // repeats A.
        EXPECT_TRUE(RaisesSupportError([&] { Parser::ParseConnectionString(W(input), keys); }, "InvalidConnStr"));
    }
}

TEST(BrowseConnectBuild, ValuesThatBreakTheGrammarAreBraced)
{
    Parser::SettingMap settings;
    ConnectionSetting list(SETTING_OPTIONAL);
    list.SetValues({ Variant(W("a}b")), Variant(W("c")) });
    list.SetLabel(W("List"));
    settings.emplace(W("L"), list);
    ConnectionSetting single(SETTING_REQUIRED);
    // Without braces, Y=1 would be read back as a setting of its own.
    single.InsertValue(Variant(W("x;Y=1")));
    settings.emplace(W("S"), single);
    ConnectionSetting empty(SETTING_REQUIRED);
    // An empty label is written like none at all: the result has E={} with no colon. The empty
    // braces keep the setting required, where a bare "E=" would read as processed.
    empty.SetLabel(W(""));
    settings.emplace(W("E"), empty);

    const orvex_wstring built = Parser::BuildConnectionString(settings);
    EXPECT_EQ("E={};*L:List={a}}b,c};S={x;Y=1};", built.GetAsUTF8());

    Parser::SettingMap parsed;
    Parser::ParseConnectionString(built, parsed);
    ASSERT_EQ(3u, parsed.size());
    EXPECT_EQ((std::vector<std::string>{ "a}b", "c" }), Texts(parsed.at(W("L")).GetValues()));
    EXPECT_EQ(std::vector<std::string>{ "x;Y=1" }, Texts(parsed.at(W("S")).GetValues()));
    EXPECT_TRUE(Parser::BuildConnectionString(Parser::SettingMap()).IsEmpty());
    // Keys are kept as written, with the white space the reader does not pass over.
    for (const char* input : { "\x1c;A=", "*\x1c A:L=?" })
    {
        SCOPED_TRACE(input);
        Parser::SettingMap read;
        Parser::ParseConnectionString(W(input), read);
        ASSERT_EQ(1u, read.size());
        Parser::SettingMap again;
        // Reading, building and reading again must arrive at the same key, so the builder has to
        // write U+001C back unchanged.
        Parser::ParseConnectionString(Parser::BuildConnectionString(read), again);
        ASSERT_EQ(1u, again.size());
        EXPECT_EQ(read.begin()->first, again.begin()->first);
    }
}

TEST(ConnectionSettingValues, SetValuesAndInsertValueRules)
{
    ConnectionSetting required(SETTING_REQUIRED);
    EXPECT_TRUE(required.AllowsEmpty());
    // SetValues replaces the whole list or does nothing; the two refused calls that follow leave a
    // and b in place.
    required.SetValues({ Variant(W("a")), Variant(W("b")) });
    required.SetValues({ Variant(W("c")), Variant() });  // refused: holds TYPE_NULL
    required.SetValues({});                               // refused: empty
    EXPECT_EQ((std::vector<std::string>{ "a", "b" }), Texts(required.GetValues()));
    // A null value is ignored, while a real one is appended to the list.
    required.InsertValue(Variant());
    required.InsertValue(Variant(W("c")));
    EXPECT_EQ((std::vector<std::string>{ "a", "b", "c" }), Texts(required.GetValues()));

    // A processed setting holds at most one value. InsertValue fills it only while it is empty,
    // whereas SetValues with exactly one value replaces what is there.
    ConnectionSetting processed(SETTING_PROCESSED);
    processed.SetValues({ Variant(W("a")), Variant(W("b")) });  // refused: not exactly one
    EXPECT_TRUE(processed.GetValues().empty());
    processed.InsertValue(Variant(W("x")));
    processed.InsertValue(Variant(W("y")));  // ignored: already has its value
    EXPECT_EQ(std::vector<std::string>{ "x" }, Texts(processed.GetValues()));
    processed.SetValues({ Variant(W("z")) });
    EXPECT_EQ(std::vector<std::string>{ "z" }, Texts(processed.GetValues()));
}

} // namespace

namespace {

TEST(BrowseConnectParse, TextWithoutPairsIsPassedOver)
{
    Parser::SettingMap settings;
    // The tail has a colon but no equals sign, so it forms no key and is dropped without an error.
    // Its length matters too: searching the rest anew from each of 100000 characters would take
    // about five billion steps.
    Parser::ParseConnectionString(W("A=?;more junk: no pairs ") + orvex_wstring("x").Repeat(100000), settings);
    ASSERT_EQ(1u, settings.size());
    EXPECT_EQ("A", settings.begin()->first.GetAsUTF8());
}

} // namespace
