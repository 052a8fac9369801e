// The setting readers over the connection settings alone (no driver-wide configuration, no
// product-identity file): lookup and aliases, typed readers, ports, browse-connect checks and
// encrypted values.
#include "CoreTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSEncryptedConfigProperties.h"
#include "DriverSupport/Core/DSUidPwdProperties.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DriverSupport/GeneralUtils/DSEncryptionUtils.h"
#include "Support/ConnectionSetting.h"
#include "Support/DiagState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Orvex::DriverSupport;
using DsCoreTest::Catch;
using DsCoreTest::MemoryLogger;
using DsCoreTest::Raised;
using DsCoreTest::Settings;
using DsCoreTest::W;
using Orvex::Support::orvex_wstring;
using Orvex::Support::Variant;

namespace {

struct MissingMap
{
    ~MissingMap()
    {
        for (auto& entry : m_map)
        {
            delete entry.second;
        }
    }
    // "required", "optional" or "absent".
    std::string StatusOf(const std::string& in_key) const
    {
        auto found = m_map.find(W(in_key));
        if (found == m_map.end())
        {
            return "absent";
        }
        return found->second->IsRequired() ? "required" : "optional";
    }
    DSConnectionUtils::MissingSettings m_map;
};

TEST(DSConnectionUtilsTest, LookupWithAliases)
{
    DSConnectionSettingProperties aliasProperties;
    aliasProperties.m_aliasKeys[W("Host")] = {W("Server"), W("Address")};
    const DSConnectionSettingProperties plain;

    struct Lookup
    {
        const char* m_name;
        Orvex::DSI::DSIConnSettingRequestMap m_settings;
        const char* m_key;
        const DSConnectionSettingProperties* m_properties;
        const char* m_alias;
        bool m_found;
        const char* m_value;
    };
    const std::vector<Lookup> cases = {
        {"key in another case", Settings({{"host", "h1"}}), "HOST", &plain, nullptr, true, "h1"},
        {"first alias of the table", Settings({{"server", "s1"}, {"address", "a1"}}), "Host", &aliasProperties, nullptr,
         true, "s1"},
        {"second alias", Settings({{"ADDRESS", "a1"}}), "Host", &aliasProperties, nullptr, true, "a1"},
        {"table keys match exactly", Settings({{"Server", "s1"}}), "HOST", &aliasProperties, nullptr, false, ""},
        {"key wins over alias", Settings({{"Host", "h1"}, {"Server", "s1"}}), "Host", &aliasProperties, nullptr, true,
         "h1"},
        {"caller alias", Settings({{"Srv", "s2"}}), "Host", &plain, "Srv", true, "s2"},
        {"empty value counts", Settings({{"Host", ""}}), "Host", &plain, nullptr, true, ""},
        {"absent", Settings({{"Other", "x"}}), "Host", &aliasProperties, "Srv", false, ""},
    };
    for (const Lookup& c : cases)
    {
        MemoryLogger log;
        Variant value(W("untouched"));
        const bool found = DSConnectionUtils::ReadSetting(
            W(c.m_key), c.m_settings, value, &log, false, *c.m_properties, c.m_alias ? W(c.m_alias) : orvex_wstring());
        EXPECT_EQ(c.m_found, found) << c.m_name;
        EXPECT_EQ(c.m_found ? W(c.m_value) : W("untouched"), value.GetWStringValue()) << c.m_name;
    }
}

TEST(DSConnectionUtilsTest, AliasLookupLogsItsSteps)
{
    DSConnectionSettingProperties properties;
    properties.m_aliasKeys[W("Host")] = {W("Server")};
    MemoryLogger log;
    Variant value;
    ASSERT_TRUE(DSConnectionUtils::ReadSetting(W("Host"), Settings({{"Server", "s"}}), value, &log, false, properties));
    EXPECT_TRUE(log.Has("DEBUG ReadSettingInternal: Reading Host from connection string/DSN."));
    EXPECT_TRUE(log.Has("Host not available from connection string/DSN. Trying the aliases if any."));
    EXPECT_TRUE(log.Has("Attempting to read alias Server of Host from connection string/DSN."));
    EXPECT_TRUE(log.Has("Successfully read alias Server of Host from connection string/DSN."));

    MemoryLogger noAlias;
    EXPECT_FALSE(DSConnectionUtils::ReadSetting(W("Port"), Settings({}), value, &noAlias, false, properties));
    EXPECT_TRUE(noAlias.Has("No alias available for Port."));
}

TEST(DSConnectionUtilsTest, RequiredKeysNameTheKeyNeverTheAlias)
{
    const DSConnectionSettingProperties properties;
    for (const char* alias : {static_cast<const char*>(nullptr), "Srv"})
    {
        Variant value;
        const Raised raised = Catch([&] {
            DSConnectionUtils::ReadSetting(
                W("Host"), Settings({{"Other", "1"}}), value, nullptr, true, properties, alias ? W(alias) : orvex_wstring());
        });
        EXPECT_EQ("DSIReqSettingNotFound", raised.m_key);
        EXPECT_EQ(std::vector<std::string>{"Host"}, raised.m_parameters);
        EXPECT_EQ(Orvex::Support::DIAG_INVALID_AUTH_SPEC, raised.m_state);
    }
    // A present alias satisfies a required key.
    Variant value;
    EXPECT_TRUE(
        DSConnectionUtils::ReadSetting(W("Host"), Settings({{"Srv", "s"}}), value, nullptr, true, properties, W("Srv")));
}

TEST(DSConnectionUtilsTest, BooleanReader)
{
    const std::pair<const char*, bool> cases[] = {
        {"TRUE", true}, {"true", true}, {"1", true}, {"yes", false}, {"on", false}, {" 1", false}, {"0", false}, {"", false},
    };
    for (const auto& c : cases)
    {
        bool value = !c.second;
        EXPECT_TRUE(DSConnectionUtils::ReadBooleanSetting(
            W("Flag"), Settings({{"Flag", c.first}}), value, false, nullptr, DSConnectionSettingProperties()))
            << c.first;
        EXPECT_EQ(c.second, value) << "[" << c.first << "]";
    }
    bool untouched = true;
    EXPECT_FALSE(DSConnectionUtils::ReadBooleanSetting(
        W("Flag"), Settings({}), untouched, false, nullptr, DSConnectionSettingProperties()));
    EXPECT_TRUE(untouched);
}

// Reads the text with one typed reader; the result is the value as text, or the error's key, or
// "false" when the reader answered false.
struct TypedCase
{
    const char* m_reader;
    const char* m_text;
    const char* m_expected;
    const char* m_thrownKey;
};

template <class T, class Reader>
std::string ReadAs(Reader in_reader, const Orvex::DSI::DSIConnSettingRequestMap& in_settings, MemoryLogger& io_log,
                   const DSConnectionSettingProperties& in_properties)
{
    T value = 7;
    const bool found = in_reader(W("K"), in_settings, value, false, &io_log, in_properties, orvex_wstring());
    return (found ? "" : "false:") + std::to_string(value);
}

std::string RunTyped(const TypedCase& in_case, bool in_throw, MemoryLogger& io_log)
{
    DSConnectionSettingProperties properties;
    properties.m_throwOnInvalidValue = in_throw;
    const auto settings = Settings({{"K", in_case.m_text}});
    const std::string reader = in_case.m_reader;
    std::string result = "?";
    const Raised raised = Catch([&] {
        if (reader == "Int32")
            result = ReadAs<std::int32_t>(&DSConnectionUtils::ReadInt32Setting, settings, io_log, properties);
        else if (reader == "Int64")
            result = ReadAs<std::int64_t>(&DSConnectionUtils::ReadInt64Setting, settings, io_log, properties);
        else if (reader == "UInt16")
            result = ReadAs<std::uint16_t>(&DSConnectionUtils::ReadUInt16Setting, settings, io_log, properties);
        else if (reader == "UInt32")
            result = ReadAs<std::uint32_t>(&DSConnectionUtils::ReadUInt32Setting, settings, io_log, properties);
        else if (reader == "UInt64")
            result = ReadAs<std::uint64_t>(&DSConnectionUtils::ReadUInt64Setting, settings, io_log, properties);
        else if (reader == "Double")
            result = ReadAs<double>(&DSConnectionUtils::ReadDouble64Setting, settings, io_log, properties);
        else if (reader == "Native")
            result = ReadAs<Variant::UIntNative>(&DSConnectionUtils::ReadUnsignedNativeSetting, settings, io_log, properties);
    });
    return raised.m_key.empty() ? result : "throw:" + raised.m_key;
}

TEST(DSConnectionUtilsTest, TypedReadersConvertStrictly)
{
    const TypedCase cases[] = {
        {"Int32", "+42", "42", nullptr},
        {"Int32", "-2147483648", "-2147483648", nullptr},
        {"Int32", " 42", "false:7", "StrToNumConvFailed"},
        {"Int32", "42 ", "false:7", "StrToNumConvFailed"},
        {"Int32", "4 2", "false:7", "StrToNumConvFailed"},
        {"Int32", "", "false:7", "StrToNumConvFailed"},
        {"Int32", "2147483648", "false:7", "StrToNumConvFailedOverflow"},
        {"Int64", "-9223372036854775808", "-9223372036854775808", nullptr},
        {"UInt16", "65535", "65535", nullptr},
        {"UInt16", "-1", "false:7", "StrToNumConvFailedUnsigned"},
        {"UInt16", "65536", "false:7", "StrToNumConvFailedOverflow"},
        {"UInt32", "4294967295", "4294967295", nullptr},
        {"UInt64", "18446744073709551615", "18446744073709551615", nullptr},
        {"Double", "1.5", "1.500000", nullptr},
        {"Double", "x", "false:7.000000", "StrToNumConvFailed"},
    };
    for (const TypedCase& c : cases)
    {
        MemoryLogger log;
        EXPECT_EQ(c.m_expected, RunTyped(c, false, log)) << c.m_reader << " [" << c.m_text << "]";
        if (c.m_thrownKey)
        {
            EXPECT_TRUE(log.Has(std::string("WARNING Read") + c.m_reader) &&
                        log.Has("Error occurred while reading setting K. Error:"))
                << log.All();
            MemoryLogger strict;
            EXPECT_EQ(std::string("throw:") + c.m_thrownKey, RunTyped(c, true, strict))
                << c.m_reader << " [" << c.m_text << "]";
        }
        else
        {
            EXPECT_FALSE(log.Has("WARNING")) << log.All();
        }
    }
}

TEST(DSConnectionUtilsTest, UnsignedNativeNeverPassesTheErrorOn)
{
    for (bool strict : {false, true})
    {
        MemoryLogger log;
        EXPECT_EQ("false:7", RunTyped({"Native", "-3", nullptr, nullptr}, strict, log));
        EXPECT_TRUE(log.Has("DEBUG ReadUnsignedNativeSetting: Error occurred while trying to convert -3 to unsigned native."))
            << log.All();
    }
    MemoryLogger log;
    EXPECT_EQ("12", RunTyped({"Native", "12", nullptr, nullptr}, false, log));
}

TEST(DSConnectionUtilsTest, Ports)
{
    struct Case
    {
        Orvex::DSI::DSIConnSettingRequestMap m_settings;
        const char* m_result;
    };
    const std::vector<Case> cases = {
        {Settings({{"Port", "0"}}), "true:0"},
        {Settings({{"Port", "65535"}}), "true:65535"},
        {Settings({{"Port", "65536"}}), "throw:DSInvalidPortError"},
        {Settings({{"Port", "-1"}}), "throw:DSInvalidPortError"},
        {Settings({{"Port", "80 "}}), "throw:DSInvalidPortError"},
        {Settings({{"Port", "x"}, {"ThrowIfInvalidPort", "1"}}), "throw:DSInvalidPortError"},
        {Settings({{"Port", "65536"}, {"ThrowIfInvalidPort", "0"}}), "false:443"},
        {Settings({{"Port", "80 "}, {"ThrowIfInvalidPort", "false"}}), "false:443"},
        {Settings({}), "false:443"},
    };
    for (const Case& c : cases)
    {
        std::uint16_t port = 443;
        std::string result;
        const Raised raised = Catch([&] {
            const bool ok = DSConnectionUtils::ReadPort(
                c.m_settings, port, false, nullptr, DSConnectionSettingProperties(), W("Port"));
            result = (ok ? "true:" : "false:") + std::to_string(port);
        });
        if (!raised.m_key.empty())
        {
            result = "throw:" + raised.m_key;
            EXPECT_EQ(std::vector<std::string>{"Port"}, raised.m_parameters);
            EXPECT_EQ(110, raised.m_component);
        }
        EXPECT_EQ(c.m_result, result);
    }
}

TEST(DSConnectionUtilsTest, BrowseConnectRequiredOrOptional)
{
    DSConnectionSettingProperties properties;
    properties.m_aliasKeys[W("Host")] = {W("Server")};
    struct Case
    {
        const char* m_name;
        Orvex::DSI::DSIConnSettingRequestMap m_settings;
        const char* m_alias;
        const char* m_status;
    };
    const std::vector<Case> cases = {
        {"absent", Settings({}), nullptr, "required"},
        {"present with empty text", Settings({{"Host", ""}}), nullptr, "absent"},
        {"alias of the table present", Settings({{"server", "s"}}), nullptr, "optional"},
        {"caller alias present", Settings({{"Srv", "s"}}), "Srv", "optional"},
        {"caller alias absent", Settings({}), "Srv", "required"},
    };
    for (const Case& c : cases)
    {
        MissingMap missing;
        DSConnectionUtils::VerifyRequiredSetting(
            W("Host"), c.m_settings, missing.m_map, nullptr, properties, c.m_alias ? W(c.m_alias) : orvex_wstring());
        EXPECT_EQ(c.m_status, missing.StatusOf("Host")) << c.m_name;
    }
}

TEST(DSConnectionUtilsTest, EncryptedValues)
{
    DSEncryptedConfigProperties record;
    record.m_configKey = W("Secret");
    record.m_encryptedConfigKey = W("SecretEnc");

    // The plain value wins and nothing is decrypted (the default record has no key, so a
    // decryption would fail).
    DSEncryptedConfigProperties both = record;
    EXPECT_TRUE(DSConnectionUtils::ReadEncryptedConfigSetting(
        Settings({{"Secret", "plain"}, {"SecretEnc", "ABCDEF"}}), both, nullptr, DSConnectionSettingProperties()));
    EXPECT_EQ("plain", both.m_configValue);

    DSEncryptedConfigProperties plainOnly = record;
    EXPECT_TRUE(DSConnectionUtils::ReadEncryptedConfigSetting(
        Settings({{"Secret", "p"}}), plainOnly, nullptr, DSConnectionSettingProperties()));
    EXPECT_EQ("p", plainOnly.m_configValue);

    DSEncryptedConfigProperties none = record;
    none.m_isRequired = true;
    const Raised raised = Catch([&] {
        DSConnectionUtils::ReadEncryptedConfigSetting(Settings({}), none, nullptr, DSConnectionSettingProperties());
    });
    EXPECT_EQ("DSIReqSettingNotFound", raised.m_key);
    EXPECT_EQ(std::vector<std::string>{"Secret"}, raised.m_parameters);

    // An encrypted value that cannot be decrypted passes the decryption error on.
    DSEncryptedConfigProperties encryptedOnly = record;
    const Raised failed = Catch([&] {
        DSConnectionUtils::ReadEncryptedConfigSetting(
            Settings({{"SecretEnc", "ABCDEF"}}), encryptedOnly, nullptr, DSConnectionSettingProperties());
    });
    EXPECT_FALSE(failed.m_key.empty());
}

TEST(DSConnectionUtilsTest, EncryptedValuesDecryptWithTheCallersKey)
{
    static const unsigned char s_phrase[] = "a pass phrase of thirty-two byte";
    static const unsigned char s_salt[] = "8bytes!!";
    const DSEncryptionProperties key("", "_", "_", s_phrase, s_salt, 32, 0, false, true);
    // "hunter2" under that key, from the cryptography package (AES-256-CTR, the key and IV derived
    // as EVP_BytesToKey does: SHA-256, five rounds).
    const std::string hex = "281711C5044329";

    DSEncryptedConfigProperties record;
    record.m_encryptionProperties = key;
    record.m_configKey = W("Secret");
    record.m_encryptedConfigKey = W("SecretEnc");
    EXPECT_TRUE(DSConnectionUtils::ReadEncryptedConfigSetting(
        Settings({{"SecretEnc", hex}}), record, nullptr, DSConnectionSettingProperties()));
    EXPECT_EQ("hunter2", record.m_configValue);

    // The same through a user-and-password family.
    DSUidPwdProperties family;
    family.m_encryptionProperties = key;
    family.m_uidKey = W("UID");
    family.m_pwdKey = W("PWD");
    family.m_encryptedPwdKey = W("EncryptedPWD");
    family.m_isUidRequired = true;
    family.m_isPwdRequired = true;
    DSUidPwdSettings pair;
    DSConnectionUtils::ReadUidPwdConnectionSettings(
        Settings({{"UID", "u"}, {"EncryptedPWD", hex}}), pair, nullptr, family, DSConnectionSettingProperties());
    EXPECT_EQ("u", pair.m_uid);
    EXPECT_EQ("hunter2", pair.m_pwd);
}

} // namespace
