// Parsing, rendering and comparing URIs, with the exact reasons of malformed texts.

#include "NetTestSupport.h"

#include "DriverSupport/HTTP/Uri.h"

namespace {

using Orvex::DriverSupport::Uri;

// Fixes what the URI parser makes of a text, how the result is rendered again, and which exception
// a bad text raises. Three tables feed parameterised tests: one for texts that parse, one for
// malformed texts and one for unsupported schemes, each row becoming a test of its own. Both
// failure tests also turn the caught exception into the driver's error and check its key and
// parameters. The single tests at the end use setters, authority, query and comparison directly,
// where some rules differ from those of the parser.
struct ParseCase
{
    const char* m_text;
    Uri::Scheme m_scheme;
    const char* m_host;
    // 0 stands for no port, and such a port is not rendered.
    std::uint32_t m_port;
    const char* m_uid;
    const char* m_pwd;
    const char* m_path;
    // In the order of the text; a key without a value has an empty string.
    Uri::Query::QueryParams m_query;
    // Includes the leading "#", unless there is no fragment.
    const char* m_fragment;
    // Rendered with and without the credentials.
    const char* m_withCredentials;
    const char* m_withoutCredentials;
};

// GoogleTest finds this by argument type and shows the URI text in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& in_case, std::ostream* io_out)
{
    *io_out << '"' << in_case.m_text << '"';
}

class UriParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(UriParseTest, PartsAndRendering)
{
    const ParseCase& c = GetParam();
    const Uri uri = Uri::ParseUri(c.m_text);
    EXPECT_EQ(c.m_scheme, uri.GetScheme());
    EXPECT_EQ(c.m_host, uri.GetAuthority().GetHost());
    EXPECT_EQ(c.m_port, uri.GetAuthority().GetPort());
    EXPECT_EQ(c.m_uid, uri.GetAuthority().GetUserInfo().m_uid);
    EXPECT_EQ(c.m_pwd, uri.GetAuthority().GetUserInfo().m_pwd);
    EXPECT_EQ(c.m_path, uri.GetPath());
    EXPECT_EQ(c.m_query, uri.GetQuery().GetQueryParams());
    EXPECT_EQ(c.m_fragment, uri.GetFragment());
    EXPECT_EQ(c.m_withCredentials, uri.ToString(true));
    EXPECT_EQ(c.m_withoutCredentials, uri.ToString(false));
    // What is rendered parses back to an equal URI (without a scheme the parser's default applies).
    if (Uri::NONE != c.m_scheme)
    {
        // Comparison ignores the fragment, so the fragment is covered by the string checks above
        // and not by this one.
        EXPECT_TRUE(Uri::ParseUri(uri.ToString(true)) == uri) << uri.ToString(true);
    }
}

// Some rules behind the rows: no scheme means HTTPS, while a leading "://" gives NONE. Of
// "u:p:rest" the third part is dropped. "80abc" yields port 80 from its leading digits, and 99999
// is kept as given. Empty parameters, as in "a=1&&b=2&", are skipped, and "w=a=b" keeps its key
// with an empty value. A lone "?" or "#" disappears on rendering. Tests are named by row index, so
// a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, UriParseTest,
    ::testing::Values(
        ParseCase{"", Uri::HTTPS, "", 0, "", "", "", {}, "", "https:", "https:"},
        ParseCase{"https:", Uri::HTTPS, "", 0, "", "", "", {}, "", "https:", "https:"},
        ParseCase{"socks5:", Uri::SOCKS5, "", 0, "", "", "", {}, "", "socks5:", "socks5:"},
        ParseCase{"example.com", Uri::HTTPS, "example.com", 0, "", "", "", {}, "", "https://example.com",
            "https://example.com"},
        ParseCase{"user@proxy.local/some/path", Uri::HTTPS, "proxy.local", 0, "user", "", "/some/path", {}, "",
            "https://user@proxy.local/some/path", "https://proxy.local/some/path"},
        ParseCase{"http://host", Uri::HTTP, "host", 0, "", "", "", {}, "", "http://host", "http://host"},
        ParseCase{"http://host/", Uri::HTTP, "host", 0, "", "", "/", {}, "", "http://host/", "http://host/"},
        ParseCase{"://host.local", Uri::NONE, "host.local", 0, "", "", "", {}, "", "//host.local", "//host.local"},
        ParseCase{"https://u:p@h.example:8443/a/b?x=1&y&z=&w=a=b#frag", Uri::HTTPS, "h.example", 8443, "u", "p",
            "/a/b", {{"x", "1"}, {"y", ""}, {"z", ""}, {"w", ""}}, "#frag",
            "https://u:p@h.example:8443/a/b?x=1&y&z&w#frag", "https://h.example:8443/a/b?x=1&y&z&w#frag"},
        ParseCase{"https://u:p:rest@h", Uri::HTTPS, "h", 0, "u", "p", "", {}, "", "https://u:p@h", "https://h"},
        ParseCase{"https://u:@h", Uri::HTTPS, "h", 0, "u", "", "", {}, "", "https://u@h", "https://h"},
        ParseCase{"https://h:99999", Uri::HTTPS, "h", 99999, "", "", "", {}, "", "https://h:99999", "https://h:99999"},
        ParseCase{"https://h:0", Uri::HTTPS, "h", 0, "", "", "", {}, "", "https://h", "https://h"},
        ParseCase{"https://h:80abc/x", Uri::HTTPS, "h", 80, "", "", "/x", {}, "", "https://h:80/x", "https://h:80/x"},
        // Three colons (an IPv6 literal): the host is the text before the first, no port.
        ParseCase{"https://fe80::1:443/", Uri::HTTPS, "fe80", 0, "", "", "/", {}, "", "https://fe80/", "https://fe80/"},
        ParseCase{"https://h/p?", Uri::HTTPS, "h", 0, "", "", "/p", {}, "", "https://h/p", "https://h/p"},
        ParseCase{"https://h/p#", Uri::HTTPS, "h", 0, "", "", "/p", {}, "", "https://h/p", "https://h/p"},
        ParseCase{"https://h?a=1&&b=2&", Uri::HTTPS, "h", 0, "", "", "", {{"a", "1"}, {"b", "2"}}, "",
            "https://h?a=1&b=2", "https://h?a=1&b=2"},
        ParseCase{"https://h/p?q=1#f?x", Uri::HTTPS, "h", 0, "", "", "/p", {{"q", "1"}}, "#f?x",
            "https://h/p?q=1#f?x", "https://h/p?q=1#f?x"}),
    [](const ::testing::TestParamInfo<ParseCase>& in_info) { return "Case" + std::to_string(in_info.index); });

struct BadCase
{
    const char* m_text;
    // Compared exactly, without the surrounding message text.
    const char* m_reason;
    // The text the error shows: its user information hidden.
    const char* m_shown;
};

void PrintTo(const BadCase& in_case, std::ostream* io_out)
{
    *io_out << '"' << in_case.m_text << '"';
}

class UriParseFailureTest : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(UriParseFailureTest, ReasonAndErrorKey)
{
    const BadCase& c = GetParam();
    try
    {
        // The result is not needed. An exception of another type is not caught below and fails the
        // test.
        Uri::ParseUri(c.m_text);
        FAIL() << "parsed " << c.m_text;
    }
    catch (const Uri::ParseException& e)
    {
        EXPECT_EQ(c.m_reason, e.GetReason());
        EXPECT_EQ(c.m_shown, e.GetUri());
        // The message is built from the masked text, so the user information does not show up in
        // it. The reason goes in unchanged, followed by the message's own full stop.
        EXPECT_EQ("Invalid URI: " + e.GetUri() + ". Reason: " + c.m_reason + ".", e.GetErrorMessage());
        EXPECT_STREQ(e.GetErrorMessage().c_str(), e.what());
        try
        {
            // Turns the parser's exception into the driver's error type, which carries a message
            // key and parameters instead of finished text.
            e.ThrowAsErrorException();
        }
        catch (const Orvex::Support::ErrorException& error)
        {
            EXPECT_EQ("UriParseExceptionErrWithReason", DsNetTest::Key(error));
            EXPECT_EQ(110, error.GetComponentId());
            // The order matters to the message: first the masked URI, then the reason.
            EXPECT_EQ((std::vector<std::string>{e.GetUri(), c.m_reason}), DsNetTest::Params(error));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UriParseFailureTest,
    ::testing::Values(
        BadCase{"https:x", "Invalid character when parsing: x", "https:x"},
        BadCase{"https://a@b@c", "Authority separator `@` specified, but too many authority strings.",
            "https://***@c"},
        BadCase{"https://:pwd@host", "Userinfo separator `:` specified, but missing username.", "https://***@host"},
        BadCase{"https://", "Host cannot be empty.", "https://"},
        BadCase{"https://user@/path", "Host cannot be empty.", "https://***@/path"},
        BadCase{"http://px:Pw-1@", "Host cannot be empty.", "http://***@"},
        BadCase{"http://px:Pw@1@:3128/p@q", "Authority separator `@` specified, but too many authority strings.",
            "http://***@:3128/p@q"},
        BadCase{"https://:8080", "Host cannot be empty.", "https://:8080"},
        BadCase{"https://h/p?=v", "Query parameters must have at least a key.", "https://h/p?=v"},
        BadCase{":", "Invalid character when parsing: :", ":"}),
    [](const ::testing::TestParamInfo<BadCase>& in_info) { return "Case" + std::to_string(in_info.index); });

struct SchemeCase
{
    const char* m_text;
    // The refused scheme as the text spells it, which is everything before the first colon.
    const char* m_scheme;
};

void PrintTo(const SchemeCase& in_case, std::ostream* io_out)
{
    *io_out << '"' << in_case.m_text << '"';
}

class UriSchemeFailureTest : public ::testing::TestWithParam<SchemeCase>
{
};

TEST_P(UriSchemeFailureTest, UnsupportedScheme)
{
    try
    {
        // A different exception type from the one for malformed texts. It reports only the scheme,
        // not the whole URI.
        Uri::ParseUri(GetParam().m_text);
        FAIL() << "parsed " << GetParam().m_text;
    }
    catch (const Uri::UnsupportedSchemeError& e)
    {
        EXPECT_EQ(GetParam().m_scheme, e.GetScheme());
        EXPECT_EQ(std::string("Unsupported scheme: ") + GetParam().m_scheme, e.GetErrorMessage());
        try
        {
            e.ThrowAsErrorException();
        }
        catch (const Orvex::Support::ErrorException& error)
        {
            EXPECT_EQ("UnsupportedUriSchemeErr", DsNetTest::Key(error));
            EXPECT_EQ(std::vector<std::string>{GetParam().m_scheme}, DsNetTest::Params(error));
        }
    }
}

// Scheme names are matched by case, so "HTTPS" is refused although "https" is known.
INSTANTIATE_TEST_SUITE_P(
    Texts, UriSchemeFailureTest,
    ::testing::Values(
        // The first colon ends a scheme, so a host and port without scheme is refused.
        SchemeCase{"proxy.local:3128", "proxy.local"},
        SchemeCase{"HTTPS://h", "HTTPS"},
        SchemeCase{"ftp://h", "ftp"}),
    [](const ::testing::TestParamInfo<SchemeCase>& in_info) { return "Case" + std::to_string(in_info.index); });

TEST(UriPortConversion, NotANumberOrTooLargeIsAStandardError)
{
    // Port conversion errors come out as standard exceptions, so a caller that catches only the
    // parser's own types misses them. "abc" has no leading digit to convert, unlike "80abc".
    EXPECT_THROW(Uri::ParseUri("https://h:abc"), std::invalid_argument);
    // The number is beyond a 32-bit value, whose maximum is 4294967295; 99999 still fits and is
    // accepted.
    EXPECT_THROW(Uri::ParseUri("https://h:99999999999"), std::out_of_range);
}

TEST(UriParseException, WithoutReasonAndCopies)
{
    // An empty reason drops the "Reason:" part of the message and selects another error key, with
    // the URI as its only parameter.
    const Uri::ParseException error("bad uri", "");
    EXPECT_EQ("Invalid URI: bad uri.", error.GetErrorMessage());
    try
    {
        error.ThrowAsErrorException();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ("UriParseExceptionErr", DsNetTest::Key(e));
        EXPECT_EQ(std::vector<std::string>{"bad uri"}, DsNetTest::Params(e));
    }
    const Uri::ParseException copy(error);
    EXPECT_EQ(error.GetErrorMessage(), copy.GetErrorMessage());
    // Not const, because a const source would be copied and the move would go untested.
    Uri::ParseException source("u", "r");
    const Uri::ParseException moved(std::move(source));
    EXPECT_EQ("u", moved.GetUri());
    EXPECT_EQ("r", moved.GetReason());
}

TEST(UriSetters, NormalisePathAndFragment)
{
    Uri uri;
    uri.SetPath("");
    EXPECT_EQ("/", uri.GetPath());
    uri.SetPath("a/b");
    EXPECT_EQ("/a/b", uri.GetPath());
    // The "#" is added only when missing, so "x" and "#y" both end up with exactly one. An empty
    // text clears the fragment without leaving a lone "#".
    uri.SetFragment("x");
    EXPECT_EQ("#x", uri.GetFragment());
    uri.SetFragment("#y");
    EXPECT_EQ("#y", uri.GetFragment());
    uri.SetFragment("");
    EXPECT_EQ("", uri.GetFragment());
    EXPECT_THROW(uri.SetScheme(std::string("gopher")), Uri::UnsupportedSchemeError);
    // Only the part before the colon is used; the rest of the text is ignored.
    uri.SetScheme(std::string("http://ignored"));
    EXPECT_EQ(Uri::HTTP, uri.GetScheme());
    // 7 is not one of the schemes, so looking up its name throws instead of returning a
    // placeholder.
    EXPECT_THROW(Uri::GetSchemeName(static_cast<Uri::Scheme>(7)), std::out_of_range);
}

TEST(UriAuthority, ParseBareHostAndRendering)
{
    Uri::Authority authority;
    // The return value is the position where the authority ends, or npos when it runs to the end
    // of the text.
    EXPECT_EQ(Uri::npos, authority.ParseAuthority("proxy.local", 0));
    EXPECT_EQ("proxy.local", authority.GetHost());
    Uri::Authority withPath;
    // In "u:p@host:1/x" the slash that ends the authority is at index 10, and the caller can go on
    // with the path from there.
    EXPECT_EQ(10u, withPath.ParseAuthority("u:p@host:1/x", 0));
    EXPECT_EQ("u", withPath.GetUserInfo().m_uid);
    EXPECT_EQ(1u, withPath.GetPort());
    // A password without a user name shows neither.
    Uri::Authority noUser("h", 5);
    noUser.SetPwd("secret");
    EXPECT_EQ("//h:5", noUser.ToString(true));
    // An empty host renders as nothing at all, even though a port is set.
    EXPECT_EQ("", Uri::Authority("", 5).ToString(true));
}

TEST(UriQuery, RemoveKeepsOrder)
{
    Uri::Query query({{"a", "1"}, {"b", "2"}, {"a", "1"}, {"a", "3"}, {"c", ""}});
    // Removes each pair equal to both arguments, so both "a=1" entries go while "a=3" stays.
    query.Remove("a", "1");
    EXPECT_EQ((Uri::Query::QueryParams{{"b", "2"}, {"a", "3"}, {"c", ""}}), query.GetQueryParams());
    // Matches by key alone, whatever the value.
    query.RemoveAll("a");
    EXPECT_EQ((Uri::Query::QueryParams{{"b", "2"}, {"c", ""}}), query.GetQueryParams());
    // A key with an empty value is rendered without "=", and an empty query below gives no lone
    // "?".
    EXPECT_EQ("?b=2&c", query.ToString());
    query.Clear();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_EQ("", query.ToString());
}

TEST(UriEquality, FragmentIgnoredEverythingElseCounts)
{
    const Uri base = Uri::ParseUri("https://u:p@h:1/p?a=1#one");
    EXPECT_TRUE(base == Uri::ParseUri("https://u:p@h:1/p?a=1#two"));
    // Each text differs from the base in one part: scheme, password, user, host, port, path, query
    // value, a repeated parameter, or no query. The host is compared by case, so "H" is not "h",
    // and repeating "a=1" counts as a different query.
    const char* const different[] = {"http://u:p@h:1/p?a=1", "https://u:q@h:1/p?a=1", "https://v:p@h:1/p?a=1",
        "https://u:p@H:1/p?a=1", "https://u:p@h:2/p?a=1", "https://u:p@h:1/q?a=1", "https://u:p@h:1/p?a=2",
        "https://u:p@h:1/p?a=1&a=1", "https://u:p@h:1/p"};
    for (const char* text : different)
    {
        EXPECT_FALSE(base == Uri::ParseUri(text)) << text;
    }
    // Authorities can be compared on their own; here the port alone makes them differ.
    EXPECT_TRUE(base.GetAuthority() != Uri::ParseUri("https://u:p@h:2").GetAuthority());
}

} // namespace
