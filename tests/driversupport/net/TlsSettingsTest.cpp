// The TLS settings record: minimum-version texts, the reader of connection settings with prefixes
// and aliases, the browse-connect registration, and what the handshake callbacks log.

#include "NetTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSUidPwdProperties.h"
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSSSLProperties.h"
#include "DriverSupport/HTTP/DSSSLSettings.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "DriverSupport/Proxy/ConnectionStringProxyBuilder.h"

#include "Support/ConnectionSetting.h"

namespace {

using Orvex::DriverSupport::DSCommonSSLUtils;
using Orvex::DriverSupport::DSConnectionSettingProperties;
using Orvex::DriverSupport::DSConnectionUtils;
using Orvex::DriverSupport::DSMinTLSVersion;
using Orvex::DriverSupport::DSSSLProperties;
using Orvex::DriverSupport::DSSSLSettings;
using Orvex::DriverSupport::DSUidPwdProperties;
using DsNetTest::SettingsOf;
using DsNetTest::W;

// Checks how connection settings become a TLS settings record and how that record then steers a
// real handshake. The first tests cover the text helpers for the minimum version; most reader
// tests go through Read, which fills a fresh record and returns it for field-by-field checks. The
// browse-connect test hands one response map to the registration functions, lists it with Keys and
// empties it with Clear between calls. The last test builds a record by hand, runs a transfer
// against the loopback fixture and looks at the captured log. The switch for SSL 2 and 3 is static
// state, so the test that turns it on must turn it off again.
TEST(MinTlsVersion, ParseTable)
{
    // A version may be written in full or as its minor digit alone, so "1.2" and "2" mean the
    // same. Blanks and tabs around the text are dropped, and the word for no limit matches in
    // either case shown.
    const std::pair<const char*, DSMinTLSVersion::Value> cases[] = {{"1.0", DSMinTLSVersion::TLS_1_0},
        {"0", DSMinTLSVersion::TLS_1_0}, {"1.1", DSMinTLSVersion::TLS_1_1}, {"1", DSMinTLSVersion::TLS_1_1},
        {" 1.2 ", DSMinTLSVersion::TLS_1_2}, {"2", DSMinTLSVersion::TLS_1_2}, {"1.3", DSMinTLSVersion::TLS_1_3},
        {"3", DSMinTLSVersion::TLS_1_3}, {"UNRESTRICTED", DSMinTLSVersion::UNRESTRICTED},
        {"Unrestricted\t", DSMinTLSVersion::UNRESTRICTED}};
    for (const auto& c : cases)
    {
        DSMinTLSVersion version(DSMinTLSVersion::TLS_1_0);
        // The start value must differ from the expected one, or a parser that left it untouched
        // would pass. The two TLS 1.0 rows therefore start from 1.3 and the others from 1.0.
        if (DSMinTLSVersion::TLS_1_0 == c.second)
        {
            version = DSMinTLSVersion::TLS_1_3;
        }
        DSCommonSSLUtils::ParseMinTlsVersion(W(c.first), version);
        EXPECT_EQ(c.second, version.m_value) << c.first;
    }
    // Unknown text leaves the output argument as it was, so the caller's start value decides the
    // result. The match covers the whole text: "1.20" is refused although it begins with "1.2".
    for (const char* unknown : {"1.4", "TLS1.2", "TLSv1.3", "", "4", "1.20"})
    {
        // 1.1 is not the default minimum, so a parser that fell back to 1.2 would fail here.
        DSMinTLSVersion version(DSMinTLSVersion::TLS_1_1);
        DSCommonSSLUtils::ParseMinTlsVersion(W(unknown), version);
        EXPECT_EQ(DSMinTLSVersion::TLS_1_1, version.m_value) << unknown;
    }
}

TEST(MinTlsVersion, RectifyWithoutProductValues)
{
    // Unlike the parser, this step always leaves a usable text: "3" grows to "1.3", "1.1" stays,
    // and "abc" or an empty text becomes the default "1.2". With SSL 2 and 3 disallowed,
    // "unrestricted" is replaced by the default too.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "1.3"}, {"0", "1.0"}, {"1.1", "1.1"}, {"abc", "1.2"}, {"", "1.2"}, {"unrestricted", "1.2"}};
    for (const auto& c : cases)
    {
        Orvex::Support::orvex_wstring text = W(c.first);
        DSCommonSSLUtils::RectifyMinTlsString(text);
        EXPECT_EQ(c.second, text.GetAsUTF8()) << c.first;
    }
    // Only with this switch on does "unrestricted" survive, and it comes back in lower case.
    DSCommonSSLUtils::SetAllowSsl2AndSsl3(true);
    EXPECT_TRUE(DSCommonSSLUtils::IsAllowSsl2AndSsl3());
    Orvex::Support::orvex_wstring text = W("Unrestricted");
    DSCommonSSLUtils::RectifyMinTlsString(text);
    // Reset straight after the call and before the checks, because the switch is static and would
    // otherwise change what later tests get.
    DSCommonSSLUtils::SetAllowSsl2AndSsl3(false);
    EXPECT_EQ("unrestricted", text.GetAsUTF8());
    EXPECT_FALSE(DSCommonSSLUtils::IsAllowSsl2AndSsl3());
    EXPECT_EQ("1.2", DSCommonSSLUtils::GetDefaultMinTlsStr().GetAsUTF8());
}

// Runs the reader on a new record with null proxy properties, so a test that needs the proxy has
// to call the reader itself. Setting in_forceSsl has the TLS keys read without an "SSL" key. The
// record keeps a pointer to the logger, which must live as long as the record uses it.
DSSSLSettings Read(const Orvex::DSI::DSIConnSettingRequestMap& in_settings, bool in_forceSsl = false,
                   const DSSSLProperties& in_properties = DSSSLProperties(),
                   Orvex::Support::ILogger* in_logger = nullptr)
{
    DSSSLSettings settings;
    DSConnectionUtils::ReadSslConnectionSettings(
        in_settings, settings, in_logger, in_properties, in_forceSsl, DSConnectionSettingProperties(), nullptr);
    return settings;
}

TEST(SslSettingsReader, TlsOffReadsNothingElse)
{
    DsNetTest::MemoryLogger logger;
    DSSSLProperties properties;
    properties.m_allowDetailedSSLErrorMessagesDefault = true;
    // Neither an "SSL" key nor the force flag is given, so the three TLS keys here must have no
    // effect.
    const DSSSLSettings settings = Read(
        SettingsOf({{"AllowSelfSignedServerCert", "1"}, {"TrustedCerts", "/x.pem"}, {"Min_TLS", "1.3"}}), false,
        properties, &logger);
    EXPECT_FALSE(settings.m_ssl);
    // The logger and the default for detailed messages come from the arguments, not from keys, and
    // are stored even with TLS off.
    EXPECT_EQ(&logger, settings.m_logger);
    EXPECT_TRUE(settings.m_allowDetailedSSLErrorMessages);
    EXPECT_FALSE(settings.m_allowSelfSignedServerCert);
    EXPECT_EQ("", settings.m_trustedCerts);
    // "1.3" was given, yet the record keeps its initial 1.2.
    EXPECT_EQ(DSMinTLSVersion::TLS_1_2, settings.m_minTlsVersion.m_value);
    EXPECT_EQ(nullptr, settings.m_crlCache);
}

TEST(SslSettingsReader, KeysAndDefaults)
{
    // Both "1" and "true" switch a flag on.
    const DSSSLSettings settings = Read(SettingsOf({{"SSL", "1"}, {"AllowSelfSignedServerCert", "true"},
        {"AllowHostNameCNMismatch", "1"}, {"AllowInvalidCACert", "1"}, {"CheckCertRevocation", "0"},
        {"AcceptUndeterminedRevocation", "1"}, {"AllowSSlNewErrorMessage", "1"}, {"Min_TLS", "1.3"},
        {"EnableErrorMessageStandardization", "0"}, {"TwoWaySSL", "1"}}));
    EXPECT_TRUE(settings.m_ssl);
    EXPECT_TRUE(settings.m_allowSelfSignedServerCert);
    EXPECT_TRUE(settings.m_allowHostNameCNMismatch);
    EXPECT_TRUE(settings.m_allowInvalidCACert);
    // Ignored while revocation checking is off.
    EXPECT_FALSE(settings.m_acceptUndeterminedRevocation);
    EXPECT_TRUE(settings.m_allowSSlNewErrorMessage);
    EXPECT_FALSE(settings.m_enableErrorMessageStandardization);
    EXPECT_EQ(DSMinTLSVersion::TLS_1_3, settings.m_minTlsVersion.m_value);
    // Two-way TLS is not supported by the default properties: the key is never read.
    EXPECT_FALSE(settings.m_twoWaySsl);
    // Without a "TrustedCerts" key the path falls back to cacerts.pem in the product directory,
    // which is only known at run time.
    const std::string expectedCa =
        (Orvex::DriverSupport::DSProductHelper::GetDirectoryPath() + W("cacerts.pem")).GetAsUTF8();
    EXPECT_EQ(expectedCa, settings.m_trustedCerts);
    // The CRL cache and its lock are set up even though this connection has revocation checking
    // off.
    EXPECT_NE(nullptr, settings.m_crlCache);
    EXPECT_NE(nullptr, settings.m_crlCacheLock);

    // TLS is on through the force flag here. With revocation checking on, the same
    // "AcceptUndeterminedRevocation" value now counts, and the unknown minimum version leaves 1.2
    // in place.
    const DSSSLSettings revocation = Read(
        SettingsOf({{"CheckCertRevocation", "1"}, {"AcceptUndeterminedRevocation", "1"}, {"Min_TLS", "bogus"}}),
        true);
    EXPECT_TRUE(revocation.m_acceptUndeterminedRevocation);
    EXPECT_EQ(DSMinTLSVersion::TLS_1_2, revocation.m_minTlsVersion.m_value);
}

TEST(SslSettingsReader, SystemTrustStore)
{
    // The system store wins over "TrustedCerts", whose path is dropped. Its own self-signed option
    // also overrides the explicit "AllowSelfSignedServerCert" of "0".
    const DSSSLSettings system = Read(SettingsOf({{"UseSystemTrustStore", "1"}, {"TrustedCerts", "/x.pem"},
        {"IsSystemTrustStoreAlwaysAllowSelfSigned", "1"}, {"AllowSelfSignedServerCert", "0"}, {"UseWincrypt", "0"},
        {"EnableCRLCache", "0"}}), true);
    EXPECT_EQ("", system.m_trustedCerts);
    EXPECT_TRUE(system.m_allowSelfSignedServerCert);
    EXPECT_FALSE(system.m_useWincrypt);
    EXPECT_FALSE(system.m_enableCRLCache);

    // With the system store off the file path is used, and the option tied to that store no longer
    // allows self-signed certificates.
    const DSSSLSettings file = Read(SettingsOf({{"UseSystemTrustStore", "0"}, {"TrustedCerts", "/x.pem"},
        {"IsSystemTrustStoreAlwaysAllowSelfSigned", "1"}}), true);
    EXPECT_EQ("/x.pem", file.m_trustedCerts);
    EXPECT_FALSE(file.m_allowSelfSignedServerCert);
}

TEST(SslSettingsReader, PrefixAndAliasPrefix)
{
    DSSSLProperties prefixed;
    prefixed.m_keyPrefix = W("Rest");
    // With a prefix set, "RestSSL" decides and the plain "SSL" does not: "0" beats "1".
    const DSSSLSettings onlyPrefixed = Read(
        SettingsOf({{"SSL", "1"}, {"RestSSL", "0"}, {"AllowSelfSignedServerCert", "1"}, {"RestTrustedCerts", "/p.pem"}}),
        false, prefixed);
    EXPECT_FALSE(onlyPrefixed.m_ssl);

    // A plain key is no fallback for a missing prefixed one, so "AllowSelfSignedServerCert" stays
    // off while "RestTrustedCerts" is taken.
    const DSSSLSettings withPrefix = Read(SettingsOf({{"RestSSL", "1"}, {"AllowSelfSignedServerCert", "1"},
        {"RestTrustedCerts", "/p.pem"}}), false, prefixed);
    EXPECT_TRUE(withPrefix.m_ssl);
    EXPECT_FALSE(withPrefix.m_allowSelfSignedServerCert);
    EXPECT_EQ("/p.pem", withPrefix.m_trustedCerts);

    // The copy keeps the "Rest" prefix, so these reads look for both spellings, and the settings
    // hold only the "Old" one.
    DSSSLProperties aliased(prefixed);
    aliased.m_aliasPrefix = W("Old");
    // "SSL" has no alias; the other keys are also found under the alias prefix.
    const DSSSLSettings viaAlias = Read(
        SettingsOf({{"OldSSL", "1"}, {"OldAllowSelfSignedServerCert", "1"}, {"OldTrustedCerts", "/o.pem"}}), true,
        aliased);
    EXPECT_TRUE(viaAlias.m_allowSelfSignedServerCert);
    EXPECT_EQ("/o.pem", viaAlias.m_trustedCerts);
    // Without the force flag "OldSSL" alone cannot turn TLS on, which is why the read above forces
    // it.
    EXPECT_FALSE(Read(SettingsOf({{"OldSSL", "1"}}), false, aliased).m_ssl);
}

TEST(SslSettingsReader, TwoWayTls)
{
    DSSSLProperties properties;
    // "TwoWaySSL" is looked at only when the properties declare support for it.
    properties.m_supportsTwoWaySsl = true;
    try
    {
        // The client-key properties name the settings that hold the private key. Without them the
        // reader throws instead of going on with half a client identity.
        Read(SettingsOf({{"SSL", "1"}, {"TwoWaySSL", "1"}, {"ClientCert", "/c.pem"}}), false, properties);
        ADD_FAILURE() << "two-way TLS without client-key properties";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ("DSClientPrivateKeyPropsNeededError", DsNetTest::Key(e));
    }
    DSUidPwdProperties clientKey;
    clientKey.m_uidKey = W("ClientPrivateKey");
    clientKey.m_pwdKey = W("ClientPrivateKeyPWD");
    clientKey.m_encryptedPwdKey = W("ClientPrivateKeyEncryptedPWD");
    // The properties hold only the address, so clientKey must outlive every read that uses it.
    properties.m_clientKeyProperties = &clientKey;
    const DSSSLSettings settings = Read(SettingsOf({{"SSL", "1"}, {"TwoWaySSL", "1"}, {"ClientCert", "/c.pem"},
        {"ClientPrivateKey", "/k.pem"}, {"ClientPrivateKeyPWD", "kp"}}), false, properties);
    EXPECT_TRUE(settings.m_twoWaySsl);
    EXPECT_EQ("/c.pem", settings.m_clientCert);
    EXPECT_EQ("/k.pem", settings.m_clientPrivateKey);
    EXPECT_EQ("kp", settings.m_clientPrivateKeyPwd);
    // Naming the keys is not enough: two-way TLS with no client certificate or key among the
    // settings throws as well.
    EXPECT_THROW(Read(SettingsOf({{"SSL", "1"}, {"TwoWaySSL", "1"}}), false, properties),
        Orvex::Support::ErrorException);
}

TEST(SslSettingsReader, ProxyReadWithTheTlsKeys)
{
    DSSSLSettings settings;
    // Called directly because Read passes null for the proxy properties. The flag forces TLS, as
    // there is no "SSL" key.
    DSConnectionUtils::ReadSslConnectionSettings(
        SettingsOf({{"UseProxy", "1"}, {"ProxyHost", "p"}, {"ProxyPort", "8"}}), settings, nullptr, DSSSLProperties(),
        true, DSConnectionSettingProperties(), &Orvex::DriverSupport::ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES);
    // Must stop the test on failure, since the next lines dereference the proxy.
    ASSERT_TRUE(settings.m_proxy);
    EXPECT_EQ("p", settings.m_proxy->GetHost());
    EXPECT_EQ(8u, settings.m_proxy->GetPort());
}

TEST(SslSettingsReader, MinimumVersionAlone)
{
    DSMinTLSVersion version;
    DSConnectionUtils::ReadMinTlsConnectionSettings(SettingsOf({{"Min_TLS", "1.1"}}), version, nullptr);
    EXPECT_EQ(DSMinTLSVersion::TLS_1_1, version.m_value);
    // When the key is absent the version from the first call stays; it is not reset to a default.
    DSConnectionUtils::ReadMinTlsConnectionSettings(SettingsOf({{"Other", "1.3"}}), version, nullptr);
    EXPECT_EQ(DSMinTLSVersion::TLS_1_1, version.m_value);
}

// Returns the keys in the map's own order, which the exact comparisons in the browse-connect test
// rely on.
std::vector<std::string> Keys(const Orvex::DSI::DSIConnSettingResponseMap& in_map)
{
    std::vector<std::string> keys;
    for (const auto& entry : in_map)
    {
        keys.push_back(entry.first.GetAsUTF8());
    }
    return keys;
}

// The map holds raw pointers that clear() would not free, so each value is deleted first. Emptying
// it also lets the next registration start fresh.
void Clear(Orvex::DSI::DSIConnSettingResponseMap& io_map)
{
    for (auto& entry : io_map)
    {
        delete entry.second;
    }
    io_map.clear();
}

TEST(SslSettingsReader, BrowseConnectRegistration)
{
    Orvex::DSI::DSIConnSettingResponseMap missing;
    // With no settings at all, the basic TLS keys are registered as missing, but no
    // client-certificate keys.
    DSConnectionUtils::UpdateSslConnectionSettings(SettingsOf({}), missing, nullptr);
    EXPECT_EQ((std::vector<std::string>{"AllowHostNameCNMismatch", "AllowSelfSignedServerCert", "CheckCertRevocation",
                  "SSL", "TrustedCerts", "UseSystemTrustStore"}),
        Keys(missing));
    Clear(missing);

    DSSSLProperties twoWay;
    twoWay.m_supportsTwoWaySsl = true;
    // Registration needs no client-key properties, unlike the reader: the names "ClientPrivateKey"
    // and "ClientPrivateKeyPWD" turn up without them.
    DSConnectionUtils::UpdateSslConnectionSettings(
        SettingsOf({{"TwoWaySSL", "1"}}), missing, nullptr, twoWay, DSConnectionSettingProperties());
    const std::vector<std::string> keys = Keys(missing);
    // Only presence is checked, so other registered keys do not disturb this test.
    for (const char* key : {"ClientCert", "ClientPrivateKey", "ClientPrivateKeyPWD"})
    {
        EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), key)) << key;
    }
    Clear(missing);

    // Asking for a proxy makes its host and port wanted; without "UseProxy" the call further down
    // registers that key alone.
    DSConnectionUtils::UpdateHttpProxyConnectionSettings(SettingsOf({{"UseProxy", "1"}}), missing, nullptr,
        Orvex::DriverSupport::ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES, DSConnectionSettingProperties());
    const std::vector<std::string> proxyKeys = Keys(missing);
    for (const char* key : {"ProxyHost", "ProxyPort"})
    {
        EXPECT_NE(proxyKeys.end(), std::find(proxyKeys.begin(), proxyKeys.end(), key)) << key;
    }
    // Needed before the exact comparison below, which would otherwise see the host and port keys
    // left over.
    Clear(missing);
    DSConnectionUtils::UpdateHttpProxyConnectionSettings(SettingsOf({}), missing, nullptr,
        Orvex::DriverSupport::ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES, DSConnectionSettingProperties());
    EXPECT_EQ(std::vector<std::string>{"UseProxy"}, Keys(missing));
    Clear(missing);
}

// With a logger in the record, the verify callback logs each visited certificate and the chain of
// a failed one.
TEST(SslCallbacksLogging, ChainOfARefusedCertificate)
{
    DsNetTest::LoopbackFixture& fixture = DsNetTest::LoopbackFixture::Get();
    ASSERT_TRUE(fixture.IsUp());
    // The expected lines are written at debug level, so the logger has to accept that level.
    DsNetTest::MemoryLogger logger(Orvex::Support::LOG_DEBUG);
    DSSSLSettings settings;
    settings.m_ssl = true;
    settings.m_useSystemTrustStore = false;
    // The test CA is trusted, so the expiry of the server certificate is what makes verification
    // fail.
    settings.m_trustedCerts = fixture.Text("ca");
    settings.m_logger = &logger;
    DsNetTest::Transfer refused(fixture.Url("expired"), settings);
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, refused.m_code);
    // OpenSSL reports an expired certificate as error 10.
    EXPECT_TRUE(logger.HasLine("DEBUG The X509_STORE_CTX_get_error of SSL verification is: 10"));
    // Depth 0 is the server's own certificate. The CA that signed it follows as entry 1 of the
    // chain, with itself as issuer.
    EXPECT_TRUE(logger.HasLine("DEBUG Error depth: 0"));
    EXPECT_TRUE(logger.HasLine("DEBUG Certificate chain:\n\tCert chain[0]\n\t\tsubject: CN=localhost,\n\t\tissuer: CN=Test CA"
                           "\n\tCert chain[1]\n\t\tsubject: CN=Test CA,\n\t\tissuer: CN=Test CA"))
        << (logger.Lines().empty() ? std::string() : logger.Lines().back());
}

} // namespace
