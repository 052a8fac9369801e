// Proxy values from host texts, schemes, the environment and connection settings, and a real
// CONNECT proxy on loopback that records what it receives.

#include "NetTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Proxy/ConnectionStringProxyBuilder.h"
#include "DriverSupport/Proxy/DSHttpProxySettings.h"
#include "DriverSupport/Proxy/Proxy.h"

#include "DSI/DSIConnection.h"

#include <memory>

namespace {

using Orvex::DriverSupport::ConnectionStringProxyBuilder;
using Orvex::DriverSupport::DSConnectionSettingProperties;
using Orvex::DriverSupport::DSConnectionUtils;
using Orvex::DriverSupport::DSHttpProxyProperties;
using Orvex::DriverSupport::DSHttpProxySettings;
using Orvex::DriverSupport::DSUidPwdSettings;
using Orvex::DriverSupport::Proxy;
using Orvex::DriverSupport::Uri;
using DsNetTest::LoopbackFixture;
using DsNetTest::ScopedEnv;
using DsNetTest::SettingsOf;

struct ProxyExpectation
{
    Uri::Scheme m_scheme;
    std::string m_host;
    std::uint32_t m_port;
    std::string m_uid;
    std::string m_pwd;
    Proxy::AuthType m_auth;
};

void ExpectProxy(const ProxyExpectation& in_expected, const Proxy& in_proxy, const std::string& in_label)
{
    EXPECT_EQ(in_expected.m_scheme, in_proxy.GetScheme()) << in_label;
    EXPECT_EQ(in_expected.m_host, in_proxy.GetHost()) << in_label;
    EXPECT_EQ(in_expected.m_port, in_proxy.GetPort()) << in_label;
    EXPECT_EQ(in_expected.m_uid, in_proxy.GetUid()) << in_label;
    EXPECT_EQ(in_expected.m_pwd, in_proxy.GetPwd()) << in_label;
    EXPECT_EQ(in_expected.m_auth, in_proxy.GetAuthType()) << in_label;
}

TEST(ProxyConstruction, FromHostTextsAndSchemes)
{
    struct Case
    {
        const char* m_label;
        std::function<Proxy()> m_make;
        ProxyExpectation m_expected;
    };
    const DSUidPwdSettings record{"ru", "rp"};
    const Case cases[] = {
        {"default", [] { return Proxy(); }, {Uri::HTTP, "", 0, "", "", Proxy::NONE}},
        {"bare host", [] { return Proxy("proxy.local", 3128); }, {Uri::HTTP, "proxy.local", 3128, "", "", Proxy::NONE}},
        {"port argument wins", [] { return Proxy("http://u:p@proxy.local:8080", 3128); },
            {Uri::HTTP, "proxy.local", 3128, "u", "p", Proxy::UIDPWD}},
        {"socks5 in the text is not tested", [] { return Proxy("socks5://s.local", 1080); },
            {Uri::SOCKS5, "s.local", 1080, "", "", Proxy::NONE}},
        {"https text", [] { return Proxy("https://h", 1); }, {Uri::HTTPS, "h", 1, "", "", Proxy::NONE}},
        {"empty user clears the text's", [] { return Proxy("http://u:p@h", 1, "", ""); },
            {Uri::HTTP, "h", 1, "", "", Proxy::NONE}},
        {"user arguments", [] { return Proxy("h", 2, "a", "b"); }, {Uri::HTTP, "h", 2, "a", "b", Proxy::UIDPWD}},
        {"record", [record] { return Proxy("http://x:y@h", 2, record); },
            {Uri::HTTP, "h", 2, "ru", "rp", Proxy::UIDPWD}},
        {"scheme argument with host and port", [] { return Proxy(Uri::HTTP, "proxy.local:8080", 3128); },
            {Uri::HTTP, "proxy.local", 3128, "", "", Proxy::NONE}},
        {"scheme argument https", [] { return Proxy(Uri::HTTPS, "h", 0, "a", ""); },
            {Uri::HTTPS, "h", 0, "a", "", Proxy::UIDPWD}},
        {"scheme text with slashes", [] { return Proxy(std::string("https://"), "h", 9); },
            {Uri::HTTPS, "h", 9, "", "", Proxy::NONE}},
        {"scheme text and record", [record] { return Proxy(std::string("http"), "h", 9, record); },
            {Uri::HTTP, "h", 9, "ru", "rp", Proxy::UIDPWD}},
        {"from a URI", [] { return Proxy(Uri::ParseUri("https://u:p@h:7")); },
            {Uri::HTTPS, "h", 7, "u", "p", Proxy::UIDPWD}}};
    for (const Case& c : cases)
    {
        ExpectProxy(c.m_expected, c.m_make(), c.m_label);
    }
}

TEST(ProxyConstruction, RefusedSchemes)
{
    struct Case
    {
        const char* m_label;
        std::function<void()> m_make;
        const char* m_scheme;
    };
    const Case cases[] = {
        {"host and port read as a scheme", [] { Proxy("proxy.local:8080", 3128); }, "proxy.local"},
        {"socks5 argument", [] { Proxy(Uri::SOCKS5, "h", 1); }, "socks5"},
        {"none argument", [] { Proxy(Uri::NONE, "h", 1); }, ""},
        {"socks5 text", [] { Proxy(std::string("socks5"), "h", 1); }, "socks5"},
        {"upper-case text", [] { Proxy(std::string("HTTP"), "h", 1); }, "HTTP"}};
    for (const Case& c : cases)
    {
        try
        {
            c.m_make();
            ADD_FAILURE() << c.m_label;
        }
        catch (const Uri::UnsupportedSchemeError& e)
        {
            EXPECT_EQ(c.m_scheme, e.GetScheme()) << c.m_label;
        }
    }
}

TEST(ProxySetters, AuthTypeFollowsTheUserName)
{
    Proxy proxy("h", 1, "u", "p");
    proxy.SetAuthType(Proxy::KERBEROS).SetPwd("other");
    EXPECT_EQ(Proxy::KERBEROS, proxy.GetAuthType());
    proxy.SetUid("");
    EXPECT_EQ(Proxy::NONE, proxy.GetAuthType());
    proxy.SetUserInfo(DSUidPwdSettings{"n", "m"});
    EXPECT_EQ(Proxy::UIDPWD, proxy.GetAuthType());
    proxy.SetScheme(std::string("ftp"));
    EXPECT_EQ(Uri::HTTP, proxy.GetScheme());
    proxy.SetScheme(std::string("https:"));
    EXPECT_EQ(Uri::HTTPS, proxy.GetScheme());
    proxy.SetScheme(Uri::SOCKS5);
    EXPECT_EQ("socks5", proxy.GetSchemeString());
    EXPECT_TRUE(Proxy::IsSupportedProxyScheme(std::string("http://")));
    EXPECT_FALSE(Proxy::IsSupportedProxyScheme(std::string("socks5://")));
    EXPECT_FALSE(Proxy::IsSupportedProxyScheme(Uri::NONE));
}

TEST(ProxyPrettyPrint, CredentialsOnlyForUserAndPassword)
{
    const Proxy user("http://u:p@h", 8);
    EXPECT_EQ("http://u:p@h:8", user.PrettyPrint(true));
    EXPECT_EQ("http://h:8", user.PrettyPrint(false));
    Proxy kerberos("http://u:p@h", 8);
    kerberos.SetAuthType(Proxy::KERBEROS);
    EXPECT_EQ("http://h:8", kerberos.PrettyPrint(true));
    // The user information percent-encoded: no character of it can end it or the host.
    const Proxy special("h", 8, "a@b/c", "p:w@x/y?#% ~");
    EXPECT_EQ("http://a%40b%2Fc:p%3Aw%40x%2Fy%3F%23%25%20~@h:8", special.PrettyPrint(true));
    EXPECT_EQ("http://h:8", special.PrettyPrint(false));
}

TEST(ProxyEquality, IgnoresIgnoreListAndKerberosFields)
{
    Proxy a("h", 1, "u", "p");
    Proxy b("h", 1, "u", "p");
    b.SetIgnoreList("*.local").SetKrbRealm("R").SetKrbServiceName("S").SetKrbHostFQDN("F");
    EXPECT_TRUE(a == b);
    b.SetPort(2);
    EXPECT_TRUE(a != b);
    Proxy c("h", 1, "u", "p");
    c.SetAuthType(Proxy::KERBEROS);
    EXPECT_TRUE(a != c);
}

TEST(ProxyFromEnvironment, HttpProxyVariable)
{
    {
        ScopedEnv env("HTTP_PROXY", nullptr);
        EXPECT_FALSE(Proxy::GetProxyFromEnvironment());
    }
    {
        ScopedEnv env("HTTP_PROXY", "");
        EXPECT_FALSE(Proxy::GetDefaultSystemProxy());
    }
    {
        ScopedEnv env("HTTP_PROXY", "proxy.local");
        const std::shared_ptr<Proxy> proxy = Proxy::GetProxyFromEnvironment();
        ASSERT_TRUE(proxy);
        ExpectProxy({Uri::HTTPS, "proxy.local", 0, "", "", Proxy::NONE}, *proxy, "bare host");
    }
    {
        ScopedEnv env("HTTP_PROXY", "http://u:p@proxy.local:3128");
        const std::shared_ptr<Proxy> proxy = Proxy::GetProxyFromEnvironment();
        ASSERT_TRUE(proxy);
        ExpectProxy({Uri::HTTP, "proxy.local", 3128, "u", "p", Proxy::UIDPWD}, *proxy, "full");
    }
    const char* const refused[][2] = {{"proxy.local:3128", "proxy.local"}, {"socks5://s:1", "socks5"}};
    for (const auto& entry : refused)
    {
        ScopedEnv env("HTTP_PROXY", entry[0]);
        try
        {
            Proxy::GetProxyFromEnvironment();
            ADD_FAILURE() << entry[0];
        }
        catch (const Uri::UnsupportedSchemeError& e)
        {
            EXPECT_EQ(entry[1], e.GetScheme());
        }
    }
}

TEST(ProxyReaders, BuildFromConnectionSettings)
{
    // Switched off (the default): nothing else is read, so a missing host is no error.
    EXPECT_FALSE(Proxy::ReadProxyConnectionSettings(SettingsOf({}), nullptr));
    EXPECT_FALSE(Proxy::ReadProxyConnectionSettings(SettingsOf({{"UseProxy", "0"}}), nullptr));

    const std::shared_ptr<Proxy> legacy = Proxy::ReadProxyConnectionSettings(
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "http://p.local"}, {"ProxyPort", "3128"},
            {"ProxyAuthType", "1"}, {"ProxyUsername", "lu"}, {"ProxyPassword", "lp"}, {"ProxyIgnoreList", "a,b"}}),
        nullptr);
    ASSERT_TRUE(legacy);
    ExpectProxy({Uri::HTTP, "p.local", 3128, "lu", "lp", Proxy::UIDPWD}, *legacy, "legacy aliases");
    EXPECT_EQ("a,b", legacy->GetIgnoreList());

    const std::shared_ptr<Proxy> noUser = Proxy::ReadProxyConnectionSettings(
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "h"}, {"ProxyPort", "1"}, {"ProxyAuthType", "1"},
            {"ProxyScheme", " HTTP "}}),
        nullptr);
    ASSERT_TRUE(noUser);
    EXPECT_EQ(Proxy::NONE, noUser->GetAuthType());
    EXPECT_EQ(Uri::HTTP, noUser->GetScheme());

    const std::shared_ptr<Proxy> kerberos = Proxy::ReadProxyConnectionSettings(
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "h"}, {"ProxyPort", "1"}, {"ProxyAuthType", "2"}}), nullptr);
    ASSERT_TRUE(kerberos);
    EXPECT_EQ(Proxy::KERBEROS, kerberos->GetAuthType());
    EXPECT_EQ("", kerberos->GetKrbRealm());
    EXPECT_EQ("HTTP", kerberos->GetKrbServiceName());
    EXPECT_EQ("_HOST", kerberos->GetKrbHostFQDN());

    // Only "http" is a supported scheme by default: "https" falls back to it.
    const std::shared_ptr<Proxy> fallback = Proxy::ReadProxyConnectionSettings(
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "h"}, {"ProxyPort", "1"}, {"ProxyScheme", "https"},
            {"ProxyAuthType", "7"}}),
        nullptr);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(Uri::HTTP, fallback->GetScheme());
    EXPECT_EQ(Proxy::NONE, fallback->GetAuthType());

    EXPECT_THROW(Proxy::ReadProxyConnectionSettings(
                     SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "h:8080"}, {"ProxyPort", "1"}}), nullptr),
        Uri::UnsupportedSchemeError);
    EXPECT_THROW(Proxy::ReadProxyConnectionSettings(SettingsOf({{"UseProxy", "1"}, {"ProxyPort", "1"}}), nullptr),
        Orvex::Support::ErrorException);
}

TEST(ProxyReaders, RecordFormLeavesFieldsWhenSwitchedOff)
{
    DSHttpProxyProperties properties(ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES);
    DSHttpProxySettings record;
    record.m_host = "kept";
    record.m_port = 7;
    record.m_uid = "ku";
    DSConnectionUtils::ReadHttpProxySettings(
        record, SettingsOf({{"UseProxy", "0"}, {"ProxyHost", "x"}}), nullptr, properties, DSConnectionSettingProperties());
    EXPECT_EQ("kept", record.m_host);
    EXPECT_EQ(7, record.m_port);
    EXPECT_EQ("ku", record.m_uid);
    EXPECT_EQ(Proxy::NONE, record.m_authType);

    DSConnectionUtils::ReadHttpProxySettings(record,
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "h"}, {"ProxyPort", "3128"}, {"ProxyUID", "u"}, {"ProxyPWD", "p"}}),
        nullptr, properties, DSConnectionSettingProperties());
    EXPECT_EQ("h", record.m_host);
    EXPECT_EQ(3128, record.m_port);
    EXPECT_EQ("u", record.m_uid);
    EXPECT_EQ("p", record.m_pwd);
    EXPECT_EQ(Proxy::UIDPWD, record.m_authType);
}

// Through a real CONNECT proxy: the proxy sees Basic credentials exactly when the proxy value
// carries them, wherever the value came from.
TEST(ProxyOnTheWire, BasicCredentialsReachTheProxy)
{
    LoopbackFixture& fixture = LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp()) << "the loopback fixture did not start";
    const std::string user = fixture.Text("proxyUser");
    const std::string password = fixture.Text("proxyPassword");
    const std::string port = std::to_string(fixture.Port("proxy"));
    const std::string target = "CONNECT localhost:" + std::to_string(fixture.Port("good")) + " HTTP/1.1";

    struct Case
    {
        const char* m_label;
        std::function<std::shared_ptr<Proxy>()> m_source;
        bool m_connects;
        std::string m_credentials;
    };
    const Case cases[] = {
        {"constructor with credentials",
            [&] { return std::make_shared<Proxy>("127.0.0.1", fixture.Port("proxy"), user, password); }, true,
            user + ":" + password},
        {"connection settings",
            [&] {
                return Proxy::ReadProxyConnectionSettings(
                    SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "http://127.0.0.1"}, {"ProxyPort", port},
                        {"ProxyAuthType", "1"}, {"ProxyUID", user}, {"ProxyPWD", password}}),
                    nullptr);
            },
            true, user + ":" + password},
        {"HTTP_PROXY",
            [&] {
                ScopedEnv env("HTTP_PROXY", ("http://" + user + ":" + password + "@127.0.0.1:" + port).c_str());
                return Proxy::GetProxyFromEnvironment();
            },
            true, user + ":" + password},
        {"no credentials", [&] { return std::make_shared<Proxy>("127.0.0.1", fixture.Port("proxy")); }, false, ""},
        {"wrong password",
            [&] { return std::make_shared<Proxy>("127.0.0.1", fixture.Port("proxy"), user, "wrong"); }, false,
            user + ":wrong"}};
    for (const Case& c : cases)
    {
        fixture.TakeJournal();
        const std::shared_ptr<Proxy> proxy = c.m_source();
        ASSERT_TRUE(proxy) << c.m_label;
        Orvex::DriverSupport::DSSSLSettings settings;
        settings.m_ssl = true;
        settings.m_trustedCerts = fixture.Text("ca");
        DsNetTest::Transfer transfer(fixture.Url("good"), settings, proxy.get());
        EXPECT_EQ(c.m_connects, CURLE_OK == transfer.m_code) << c.m_label << ": " << transfer.m_errorBuffer;
        // Through the tunnel too, the answer is read ahead from the socket to the proxy.
        EXPECT_TRUE(!c.m_connects || transfer.m_fromSocket) << c.m_label;
        const std::vector<std::string> journal = fixture.TakeJournal();
        ASSERT_FALSE(journal.empty()) << c.m_label;
        rapidjson::Document entry;
        entry.Parse(journal.back().c_str());
        ASSERT_TRUE(entry.IsObject()) << journal.back();
        EXPECT_EQ(target, entry["request"].GetString()) << c.m_label;
        if (c.m_credentials.empty())
        {
            EXPECT_TRUE(entry["credentials"].IsNull()) << c.m_label;
        }
        else
        {
            ASSERT_TRUE(entry["credentials"].IsString()) << c.m_label;
            EXPECT_EQ(c.m_credentials, entry["credentials"].GetString()) << c.m_label;
        }
    }
}

} // namespace
