// User and password families, the delegation user name, the setting dump, the user-agent entry,
// the alias builders and the case folding chosen by the process locale.
#include "CoreTestSupport.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSODBCSemantics.h"
#include "DriverSupport/Core/DSUidPwdProperties.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "Support/ConnectionSetting.h"
#include "Support/Platform.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

using namespace Orvex::DriverSupport;
using DsCoreTest::Catch;
using DsCoreTest::MemoryLogger;
using DsCoreTest::Raised;
using DsCoreTest::Settings;
using DsCoreTest::W;
using Orvex::Support::orvex_wstring;

namespace {

// The process default locale (and the platform that reports its language) for one test.
struct LocaleScope
{
    // The old default is saved before the body replaces it.
    explicit LocaleScope(const char* in_locale) : m_saved(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(in_locale), status);
        // The platform is started only after the new default locale is in place, since it is to
        // report that locale's language.
        Orvex::Support::Platform::InitializePlatform(false, Orvex::Support::Platform::ODBC);
    }
    // Undoes the constructor in reverse: the platform goes down first, then the saved locale
    // becomes the default again.
    ~LocaleScope()
    {
        Orvex::Support::Platform::UninitializePlatform();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_saved, status);
    }
    icu::Locale m_saved;
};

// Builds the key names of one family. The prefix goes in front of each of them when settings are
// read, so "Proxy" leads to ProxyUID and ProxyPWD. A null prefix leaves the string null, and the
// fallback is for the caller to set.
DSUidPwdProperties Family(const char* in_prefix, bool in_uidRequired, bool in_pwdRequired)
{
    DSUidPwdProperties properties;
    properties.m_uidKey = W("UID");
    properties.m_pwdKey = W("PWD");
    properties.m_encryptedPwdKey = W("EncryptedPWD");
    properties.m_keyPrefix = in_prefix ? W(in_prefix) : orvex_wstring();
    properties.m_isUidRequired = in_uidRequired;
    properties.m_isPwdRequired = in_pwdRequired;
    return properties;
}

TEST(DSUidPwdTest, ReadingFamilies)
{
    const DSUidPwdProperties proxy = Family("Proxy", true, true);
    DSUidPwdProperties withFallback = Family("Client", true, false);
    // The family holds a plain pointer, so proxy has to outlive withFallback; both last until the
    // test ends.
    withFallback.m_fallbackProperties = &proxy;

    struct Case
    {
        const char* m_name;
        const DSUidPwdProperties* m_family;
        std::vector<std::pair<std::string, std::string>> m_settings;
        // An expected "keep" here or in the password means that the record's field was left as it
        // was before the call.
        const char* m_uid;
        const char* m_pwd;
        // Null stands for a read that must succeed.
        const char* m_errorKey;
        const char* m_errorParameter;
    };
    // With only ProxyUID given, the user name "pu" is already stored when the missing password
    // raises the error, so the record ends as "pu" and "keep". In the first fallback case
    // ClientUID is missing and ProxyUID supplies "fu". No password is demanded there, though the
    // proxy family requires one, because the Client family's own flag decides.
    const std::vector<Case> cases = {
        {"prefixed keys", &proxy, {{"ProxyUID", "pu"}, {"ProxyPWD", "pp"}, {"UID", "u"}, {"PWD", "p"}}, "pu", "pp",
         nullptr, nullptr},
        {"plain wins over encrypted", &proxy, {{"ProxyUID", "pu"}, {"ProxyPWD", "pp"}, {"ProxyEncryptedPWD", "ABCD"}},
         "pu", "pp", nullptr, nullptr},
        {"required user name missing", &proxy, {{"ProxyPWD", "pp"}}, "keep", "keep", "DSIReqSettingNotFound", "ProxyUID"},
        {"required password missing", &proxy, {{"ProxyUID", "pu"}}, "pu", "keep", "DSIReqSettingNotFound", "ProxyPWD"},
        {"fallback user name satisfies a required one", &withFallback, {{"ProxyUID", "fu"}}, "fu", "keep", nullptr,
         nullptr},
        {"fallback password when not required", &withFallback, {{"ClientUID", "cu"}, {"ProxyPWD", "fp"}}, "cu", "fp",
         nullptr, nullptr},
        {"own password before the fallback", &withFallback, {{"ClientUID", "cu"}, {"ClientPWD", "cp"}, {"ProxyPWD", "fp"}},
         "cu", "cp", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        DSUidPwdSettings record;
        record.m_uid = "keep";
        record.m_pwd = "keep";
        const Raised raised = Catch([&] {
            DSConnectionUtils::ReadUidPwdConnectionSettings(
                Settings({}), record, nullptr, *c.m_family, DSConnectionSettingProperties());
        });
        (void)raised;
        Orvex::DSI::DSIConnSettingRequestMap settings;
        for (const auto& entry : c.m_settings)
        {
            settings[W(entry.first)] = Orvex::Support::Variant(W(entry.second));
        }
        // The markers are set again right before the call under test, so a field that still reads
        // "keep" was not written by it.
        record.m_uid = "keep";
        record.m_pwd = "keep";
        const Raised result = Catch([&] {
            DSConnectionUtils::ReadUidPwdConnectionSettings(settings, record, nullptr, *c.m_family, DSConnectionSettingProperties());
        });
        // A null key becomes an empty string, which is what a call that raised nothing reports.
        EXPECT_EQ(c.m_errorKey ? c.m_errorKey : "", result.m_key) << c.m_name;
        if (c.m_errorParameter)
        {
            EXPECT_EQ(std::vector<std::string>{c.m_errorParameter}, result.m_parameters) << c.m_name;
        }
        // The record is compared after a failed read too, which pins down what was stored before
        // the error.
        EXPECT_EQ(c.m_uid, record.m_uid) << c.m_name;
        EXPECT_EQ(c.m_pwd, record.m_pwd) << c.m_name;
    }
}

TEST(DSUidPwdTest, DefaultFamilyRequiresBoth)
{
    DSUidPwdSettings record;
    // This overload takes no family and falls back to the plain UID and PWD keys, both required,
    // so a password alone is refused.
    EXPECT_EQ("DSIReqSettingNotFound", Catch([&] {
                  DSConnectionUtils::ReadUidPwdConnectionSettings(Settings({{"PWD", "p"}}), nullptr, record, nullptr,
                                                                  nullptr, nullptr);
              }).m_key);
    // The lower-case names must be found as well.
    DSConnectionUtils::ReadUidPwdConnectionSettings(Settings({{"uid", "u"}, {"pwd", "p"}}), nullptr, record, nullptr,
                                                    nullptr, nullptr);
    EXPECT_EQ("u", record.m_uid);
    EXPECT_EQ("p", record.m_pwd);
}

TEST(DSUidPwdTest, BrowseConnectKeys)
{
    struct Case
    {
        const char* m_name;
        DSUidPwdProperties m_family;
        std::vector<std::pair<std::string, std::string>> m_settings;
        // One of "required", "optional" or "absent", as worked out by the status helper below.
        const char* m_uidStatus;
        const char* m_pwdStatus;
    };
    // An encrypted password in the settings turns PWD from required to optional but does not
    // remove it from the reply. In the last case ProxyPWD is empty and still counts as present.
    const std::vector<Case> cases = {
        {"both required and absent", Family(nullptr, true, true), {}, "required", "required"},
        {"an encrypted password makes the password optional", Family(nullptr, true, true), {{"EncryptedPWD", "AB"}},
         "required", "optional"},
        {"nothing required", Family(nullptr, false, false), {}, "optional", "optional"},
        {"present keys are not reported", Family("Proxy", true, true), {{"ProxyUID", "u"}, {"ProxyPWD", ""}}, "absent",
         "absent"},
    };
    for (const Case& c : cases)
    {
        Orvex::DSI::DSIConnSettingRequestMap settings;
        for (const auto& entry : c.m_settings)
        {
            settings[W(entry.first)] = Orvex::Support::Variant(W(entry.second));
        }
        Orvex::DSI::DSIConnSettingResponseMap missing;
        DSConnectionUtils::UpdateUidPwdConnectionSettings(settings, missing, c.m_family, nullptr, DSConnectionSettingProperties());
        // A null prefix is turned into an empty string first, so that it can be joined to the key
        // names.
        const std::string prefix = c.m_family.m_keyPrefix.IsNull() ? "" : c.m_family.m_keyPrefix.GetAsUTF8();
        auto status = [&](const std::string& in_key) -> std::string {
            auto found = missing.find(W(prefix + in_key));
            return found == missing.end() ? "absent" : (found->second->IsRequired() ? "required" : "optional");
        };
        EXPECT_EQ(c.m_uidStatus, status("UID")) << c.m_name;
        EXPECT_EQ(c.m_pwdStatus, status("PWD")) << c.m_name;
        // The encrypted key is not offered to the user in any of these cases, even when it is
        // missing from the settings.
        EXPECT_EQ("absent", status("EncryptedPWD")) << c.m_name;
        // The reply holds plain pointers, so they are deleted here before the next case makes a
        // new map.
        for (auto& entry : missing)
        {
            delete entry.second;
        }
    }
}

TEST(DSUidPwdTest, DelegationUserName)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> m_settings;
        // Null means that the result must be a null string, not merely an empty one.
        const char* m_expected;
    };
    // The case option is trimmed and read in any case, so " upper " works. A word it doesn't know,
    // such as "Title", leaves the name as typed. An option without a user name gives no name at
    // all.
    const std::vector<Case> cases = {
        {{{"DelegationUID", "Mixed.Name"}}, "Mixed.Name"},
        {{{"DelegationUID", "Mixed.Name"}, {"DelegationUserIDCase", " upper "}}, "MIXED.NAME"},
        {{{"DelegationUID", "Mixed.Name"}, {"DelegationUserIDCase", "LOWER"}}, "mixed.name"},
        {{{"DelegationUID", "Mixed.Name"}, {"DelegationUserIDCase", "Title"}}, "Mixed.Name"},
        {{{"DelegationUserIDCase", "Upper"}}, nullptr},
    };
    for (const Case& c : cases)
    {
        Orvex::DSI::DSIConnSettingRequestMap settings;
        for (const auto& entry : c.m_settings)
        {
            settings[W(entry.first)] = Orvex::Support::Variant(W(entry.second));
        }
        const orvex_wstring uid = DSConnectionUtils::GetDelegationUID(
            nullptr, settings, DSConnectionSettingProperties(), orvex_wstring::CASE_INSENSITIVE_DEFAULT);
        if (c.m_expected)
        {
            EXPECT_EQ(W(c.m_expected), uid);
        }
        else
        {
            EXPECT_TRUE(uid.IsNull());
        }
    }

    // The alias builder gives the older key names.
    DSConnectionSettingProperties aliases;
    // The alias map lets the older key DelegationUIDCase stand in for DelegationUserIDCase, so
    // "upper" is found and "abc" becomes "ABC".
    DSConnectionUtils::AddDelegationUIDAliasKey(aliases.m_aliasKeys);
    EXPECT_EQ(W("ABC"), DSConnectionUtils::GetDelegationUID(
                            nullptr, Settings({{"DelegationUID", "abc"}, {"DelegationUIDCase", "upper"}}), aliases,
                            orvex_wstring::CASE_INSENSITIVE_DEFAULT));
}

TEST(DSUidPwdTest, DelegationUserNameUnderATurkishLocale)
{
    // Must be in place before the calls below, and it restores the old locale when the test ends.
    LocaleScope turkish("tr_TR");
    const orvex_wstring us = DSConnectionUtils::GetDelegationUID(
        nullptr, Settings({{"DelegationUID", "admin"}, {"DelegationUserIDCase", "Upper"}}),
        DSConnectionSettingProperties(), orvex_wstring::CASE_INSENSITIVE_TURKISH_I);
    // Without the locale option the folding ignores the process locale, so the "i" becomes a plain
    // "I" even under Turkish rules.
    EXPECT_EQ(W("ADMIN"), us);
    const orvex_wstring local = DSConnectionUtils::GetDelegationUID(
        nullptr,
        Settings({{"DelegationUID", "admin"}, {"DelegationUserIDCase", "Upper"}, {"DelegationUserIDLocale", "1"}}),
        DSConnectionSettingProperties(), orvex_wstring::CASE_INSENSITIVE_TURKISH_I);
    // With the option set to 1 the Turkish rule applies and "i" becomes the dotted capital I,
    // written here as its two UTF-8 bytes.
    EXPECT_EQ(W("ADM\xC4\xB0N"), local);
}

TEST(DSODBCSemanticsTest, CaseFoldingFollowsTheLocaleLanguage)
{
    // The language decides, not the country: tr_CY behaves like tr_TR, and az_AZ shares the
    // Turkish rule for the letter i.
    const std::pair<const char*, orvex_wstring::CaseInsensitiveBehaviour> cases[] = {
        {"tr_TR", orvex_wstring::CASE_INSENSITIVE_TURKISH_I},
        {"tr_CY", orvex_wstring::CASE_INSENSITIVE_TURKISH_I},
        {"az_AZ", orvex_wstring::CASE_INSENSITIVE_TURKISH_I},
        {"en_US", orvex_wstring::CASE_INSENSITIVE_DEFAULT},
        {"de_DE", orvex_wstring::CASE_INSENSITIVE_DEFAULT},
        {"en_US_POSIX", orvex_wstring::CASE_INSENSITIVE_DEFAULT},
    };
    for (const auto& c : cases)
    {
        // The scope comes before the semantics object and ends with each pass, so one locale does
        // not leak into the next.
        LocaleScope locale(c.first);
        DSODBCSemantics semantics;
        EXPECT_EQ(c.second, DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver()) << c.first;
        EXPECT_EQ(c.second, semantics.GetCaseInsensitiveBehaviourForConnSettings(nullptr)) << c.first;
    }
    DSODBCSemantics semantics;
    // A null connection is accepted and gives false.
    EXPECT_FALSE(semantics.AllowFakeTransactions(nullptr));
}

TEST(DSSettingDumpTest, SecretsAreMasked)
{
    // MyKey and AccessToken are neither in the blur list nor in the extra names. They have to be
    // masked because of what the key names contain.
    const auto settings = Settings({{"pwd", "s1"}, {"proxypwd", "s2"}, {"Host", "h"}, {"MyKey", "s3"},
                                    {"AccessToken", "s4"}, {"Custom", "s5"}, {"kerberospassword", "s6"}});
    MemoryLogger log;
    // Adds a name that would otherwise be printed in clear.
    const std::vector<std::string> extra = {"Custom"};
    DSConnectionUtils::LogConnectionSettings(&log, settings, &extra, orvex_wstring::CASE_INSENSITIVE_DEFAULT, true);
    // Looks for the value right after a colon and a blank, the form in which the dump writes a
    // setting.
    for (const char* secret : {"s1", "s2", "s3", "s4", "s5", "s6"})
    {
        EXPECT_FALSE(log.Has(std::string(": ") + secret)) << secret << "\n" << log.All();
    }
    EXPECT_TRUE(log.Has("DEBUG LogConnectionSettings: pwd: *****"));
    EXPECT_TRUE(log.Has("DEBUG LogConnectionSettings: proxypwd: *****"));
    EXPECT_TRUE(log.Has("DEBUG LogConnectionSettings: Custom: *****"));
    EXPECT_TRUE(log.Has("DEBUG LogConnectionSettings: Host: h"));
    // The dump also reports the OpenSSL version, in the same "name: value" form.
    EXPECT_TRUE(log.Has("DEBUG LogConnectionSettings: OpenSSL Version: OpenSSL 3"));

    // Without the blur list only the given keys (and the keys that name secrets) are masked.
    MemoryLogger own;
    // The given name "MINE" has to match the key "Mine", so the comparison ignores case here.
    DSConnectionUtils::LogSettings(&own, Settings({{"Mine", "m"}, {"Host", "h"}}), {W("MINE")},
                                   orvex_wstring::CASE_INSENSITIVE_DEFAULT);
    EXPECT_TRUE(own.Has("Mine: *****"));
    EXPECT_TRUE(own.Has("Host: h"));

    // Nothing is written below DEBUG.
    MemoryLogger quiet(Orvex::Support::LOG_INFO);
    DSConnectionUtils::LogConnectionSettings(&quiet, settings, nullptr, orvex_wstring::CASE_INSENSITIVE_DEFAULT, true);
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST(DSSettingDumpTest, BlurListIsACopy)
{
    std::vector<std::string> list = DSConnectionUtils::GetSettingsToBlur();
    // Vectors are compared element by element, so the order of the names counts too.
    const std::vector<std::string> expected = {"PWD", "PASSWORD", "ProxyPWD", "ClientPrivateKeyPWD", "KerberosPassword"};
    EXPECT_EQ(expected, list);
    // A change to the caller's list must not show up in what the next call returns.
    list.push_back("Other");
    EXPECT_EQ(expected, DSConnectionUtils::GetSettingsToBlur());
}

TEST(DSUserAgentTest, EntryGrammar)
{
    struct Case
    {
        const char* m_entry;
        const char* m_key;
        // The single parameter that the error carries, or null when it carries none.
        const char* m_character;
    };
    // An entry is a product name, an optional version after a slash, and optional comments in
    // parentheses, which can't be nested. A byte outside ASCII is reported in hexadecimal, and
    // only the first one: the two-byte letter after "1." gives "0xC3". The literal with \x7f is
    // split in two because the "A" of "App" would otherwise be read as another hex digit.
    const Case cases[] = {
        {"MyApp/1.0 (X11; Linux)", "", nullptr},
        {"(only a comment)", "", nullptr},
        {"", "", nullptr},
        {"MyApp", "", nullptr},
        {"MyApp/1.0 (a) (b)", "", nullptr},
        {"My\x7f" "App", "", nullptr},
        {"MyApp/", "UserAgentEmptyProductVer", nullptr},
        {"/1.0", "UserAgentEmptyProductName", nullptr},
        {"My@App/1.0", "InvalidCharacterInUserAgentProductName", "@"},
        {"My App", "InvalidCharacterInUserAgentProductName", " "},
        {"MyApp/1 0", "InvalidCharacterInUserAgentProductVer", " "},
        {"MyApp/1.\xc3\xa9", "InvalidCharacterInUserAgentProductVer", "0xC3"},
        {"MyApp (a) x", "UserAgentCommentNotEnclosedInParen", nullptr},
        {"MyApp (", "UserAgentCommentNotEnclosedInParen", nullptr},
        {"MyApp (a)x(b)", "InvalidCharacterInUserAgentComment", "x"},
        {"MyApp (a(b))", "InvalidCharacterInUserAgentComment", "("},
        {"MyApp (a\tb)", "InvalidCharacterInUserAgentComment", "\t"},
    };
    for (const Case& c : cases)
    {
        const Raised raised = Catch([&] { DSConnectionUtils::ValidateUserAgentEntry(c.m_entry); });
        EXPECT_EQ(c.m_key, raised.m_key) << "[" << c.m_entry << "]";
        // The component and the parameters mean something only when an error was raised.
        if (!raised.m_key.empty())
        {
            EXPECT_EQ(110, raised.m_component);
            EXPECT_EQ(c.m_character ? std::vector<std::string>{c.m_character} : std::vector<std::string>{},
                      raised.m_parameters)
                << c.m_entry;
        }
    }

    // Shared by the calls below, so that each one also shows whether it touched the value.
    std::string entry = "unchanged";
    EXPECT_TRUE(DSConnectionUtils::ReadUserAgentSettings(Settings({{"UserAgentEntry", "  App/2 (x)  "}}), entry, false,
                                                         nullptr, DSConnectionSettingProperties()));
    // The blanks around the entry are cut off, while the one inside it stays.
    EXPECT_EQ("App/2 (x)", entry);
    // The setting is optional in this call: when it is missing the result is false and the earlier
    // value "App/2 (x)" is kept.
    EXPECT_FALSE(DSConnectionUtils::ReadUserAgentSettings(Settings({}), entry, false, nullptr, DSConnectionSettingProperties()));
    EXPECT_EQ("App/2 (x)", entry);
    // With the required flag set, the same missing setting is an error.
    EXPECT_EQ("DSIReqSettingNotFound", Catch([&] {
                  DSConnectionUtils::ReadUserAgentSettings(Settings({}), entry, true, nullptr, DSConnectionSettingProperties());
              }).m_key);
    // Reading applies the same grammar as the direct check, so a slash with no version after it is
    // refused here too.
    EXPECT_EQ("UserAgentEmptyProductVer", Catch([&] {
                  DSConnectionUtils::ReadUserAgentSettings(Settings({{"UserAgentEntry", "A/"}}), entry, false, nullptr,
                                                           DSConnectionSettingProperties());
              }).m_key);
}

TEST(DSAliasBuildersTest, FixedAliases)
{
    DSAliasKeyMap aliases;
    // Filled in beforehand to show that the builder replaces an existing list: "Old" is gone from
    // the expected map.
    aliases[W("Host")] = {W("Old")};
    DSConnectionUtils::AddHostAliaskey(aliases);
    DSConnectionUtils::AddSchemaAliaskey(aliases);
    DSConnectionUtils::AddDelegationUserIdCaseAliasKey(aliases);
    // Three builder calls give four entries, because the aliases for the delegation case and
    // locale keys are added together.
    const DSAliasKeyMap expected = {
        {W("Host"), {W("Server")}},
        {W("Schema"), {W("Database")}},
        {W("DelegationUserIDCase"), {W("DelegationUIDCase")}},
        {W("DelegationUserIDLocale"), {W("DelegationUIDLocale")}},
    };
    EXPECT_EQ(expected, aliases);
}

TEST(DSCustomPropertiesTest, OneKey)
{
    struct Case
    {
        const char* m_key;
        bool m_lower;
        bool m_upper;
        bool m_strip;
        // Null means that the key must not be taken over at all.
        const char* m_name;
    };
    // The prefix "X_" is matched in any case, so "x_Name" with stripping on gives "Name". When
    // both case flags are set, lower case wins. A bare "X_" leaves no name once stripped and is
    // dropped, and a leading blank is not trimmed, so " X_Name" does not match.
    const Case cases[] = {
        {"x_Name", false, false, true, "Name"},
        {"x_Name", false, false, false, "x_Name"},
        {"X_Name", true, false, false, "x_name"},
        {"X_Name", false, true, true, "NAME"},
        {"X_Name", true, true, false, "x_name"},
        {"X_", false, false, true, nullptr},
        {" X_Name", false, false, true, nullptr},
        {"Y_Name", false, false, true, nullptr},
    };
    for (const Case& c : cases)
    {
        // A new map for each case, so that the empty check can't be upset by an earlier property.
        DSConnectionUtils::CustomProperties properties;
        DSConnectionUtils::ExtractCustProperty(W("X_"), W(c.m_key), Orvex::Support::Variant(W("v")), properties, c.m_lower,
                                               c.m_upper, c.m_strip);
        if (c.m_name)
        {
            EXPECT_EQ((DSConnectionUtils::CustomProperties{{c.m_name, "v"}}), properties) << c.m_key;
        }
        else
        {
            EXPECT_TRUE(properties.empty()) << c.m_key;
        }
    }
}

TEST(DSConnectionLocaleTest, LocaleSetting)
{
    MemoryLogger log;
    std::string locale = "none";
    // Without the setting the call returns false and leaves the caller's string alone, which is
    // why it starts out as "none".
    EXPECT_FALSE(DSConnectionUtils::UpdateConnectionLocale(Settings({}), nullptr, &log, locale));
    EXPECT_EQ("none", locale);
    EXPECT_TRUE(DSConnectionUtils::UpdateConnectionLocale(Settings({{"locale", "fr-FR"}}), nullptr, &log, locale));
    EXPECT_EQ("fr-FR", locale);
    // The locale goes to the logger as well as to the caller's string.
    EXPECT_EQ("fr-FR", log.GetLocale());
}

} // namespace
