// The setting dump, start-up helpers, user-agent entry, alias builders and custom properties of
// DSConnectionUtils.
#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DriverSupport/Core/DSODBCSemantics.h"
#include "DriverSupport/HTTP/Uri.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IWarningListener.h"
#include "Support/OrvexSettingReader.h"
#include "Support/Platform.h"
#include "Support/SensitiveSettings.h"

#include <openssl/crypto.h>

#include <cstring>

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;
using Support::Variant;

namespace {

// Logs connection settings with secrets masked, applies the locale, checks the user-agent entry
// and fills alias and custom-property maps. The public dump calls gather the keys to hide and pass
// them to WriteDump, which masks an entry or prints it through ShownSettingValue.
// ReadUserAgentSettings sends the trimmed text through ValidateUserAgentEntry, which throws at the
// first fault, before the caller's string is touched. The extraction calls all end in
// ExtractCustProperty, where a later write to a key replaces an earlier one, so call order decides
// precedence. The blur list, built on first use, is the only state kept here.
const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSConnectionUtils";

std::vector<std::string> InitSettingsBlurInLog()
{
    return {"PWD", "PASSWORD", "ProxyPWD", "ClientPrivateKeyPWD", "KerberosPassword"};
}

// The list is built on the first call and lives until the process ends, so the returned reference
// stays valid between calls. The language makes other threads wait while the first one builds it.
const std::vector<std::string>& BlurList()
{
    static const std::vector<std::string> s_blurList = InitSettingsBlurInLog();
    return s_blurList;
}

// The separators of HTTP/1.1 (RFC 2616).
const char USER_AGENT_SEPARATORS[] = "()<>@,;:\\\"/[]?={} \t";

// The signed cast turns bytes from 0x80 up into negative numbers, so one comparison rejects
// control characters and non-ASCII bytes alike: 0xC3 becomes -61. A null character would match the
// terminator that strchr also searches, but it has already failed the first test.
bool IsUserAgentTokenCharacter(char in_char)
{
    return static_cast<signed char>(in_char) >= 32 && nullptr == std::strchr(USER_AGENT_SEPARATORS, in_char);
}

[[noreturn]] void ThrowUserAgentError(const char* in_key)
{
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110, orvex_wstring(in_key));
}

// The offending character as the parameter; a byte outside ASCII (part of a multi-byte
// character) is shown in hexadecimal, as "0xC3".
[[noreturn]] void ThrowUserAgentError(const char* in_key, char in_char)
{
    // The digits are picked by shifting, which needs an unsigned value: 0xC3 gives index 12 and
    // then 3, hence "C3". A negative char would index before the table.
    const unsigned char byte = static_cast<unsigned char>(in_char);
    std::string text(1, in_char);
    // A single byte of a multi-byte character is not valid UTF-8 by itself, so it must be replaced
    // before SetFromUTF8 sees it.
    if (byte >= 0x80)
    {
        static const char s_digits[] = "0123456789ABCDEF";
        text = std::string("0x") + s_digits[byte >> 4] + s_digits[byte & 0xF];
    }
    orvex_wstring parameter;
    parameter.SetFromUTF8(text);
    throw Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, 110, orvex_wstring(in_key), std::vector<orvex_wstring>{parameter});
}

// Strips spaces only; a tab stays in the text and is left to the character checks. For "  ab "
// start is 2 and end is 3, so two characters are kept. Text made of spaces alone gives an empty
// string.
std::string TrimBlanks(const std::string& in_text)
{
    const std::string::size_type start = in_text.find_first_not_of(' ');
    if (std::string::npos == start)
    {
        return std::string();
    }
    const std::string::size_type end = in_text.find_last_not_of(' ');
    return in_text.substr(start, end - start + 1);
}

void WriteDump(
    Support::ILogger* in_log,
    const DSConnectionUtils::Settings& in_settings,
    const std::vector<orvex_wstring>& in_blurKeys,
    DSConnectionUtils::CaseBehaviour in_behaviour,
    const char* in_function)
{
    // Testing the level first spares the key comparisons and UTF-8 conversions for the whole map
    // when debug output is off.
    if (!Support::Impl::WillLogOrTr4ce(in_log, Support::LOG_DEBUG))
    {
        return;
    }
    for (const auto& entry : in_settings)
    {
        // Every key the support library counts as secret is masked as well as the blur keys.
        bool masked = Support::SensitiveSettings::IsSensitive(entry.first);
        for (const orvex_wstring& blurKey : in_blurKeys)
        {
            // An entry already flagged as sensitive leaves on the first pass. in_behaviour governs
            // only the comparison with the blur keys, not the support library's own check.
            if (masked || entry.first.IsEqual(blurKey, in_behaviour))
            {
                masked = true;
                break;
            }
        }
        const std::string key = entry.first.GetAsUTF8();
        if (masked)
        {
            // The mask has a fixed length, so the log does not reveal how long the value is.
            DEBUG_LOG(in_log, NS, CLS, in_function, "%s: %s", key.c_str(), "*****");
        }
        else
        {
            // Key and value go in as arguments, not as part of the format, so a percent sign in a
            // setting is printed as it stands.
            DEBUG_LOG(in_log, NS, CLS, in_function, "%s: %s", key.c_str(),
                DSConnectionUtils::ShownSettingValue(entry.first, entry.second.GetStringValue()).c_str());
        }
    }
}

void CollectFrom(
    const DSProductHelper::DriverConfigurations& in_entries,
    const orvex_wstring& in_prefix,
    DSConnectionUtils::CustomProperties& io_properties,
    bool in_toLower,
    bool in_toUpper,
    bool in_stripPrefix)
{
    for (const auto& entry : in_entries)
    {
        DSConnectionUtils::ExtractCustProperty(
            in_prefix, entry.first, entry.second, io_properties, in_toLower, in_toUpper, in_stripPrefix);
    }
}

} // namespace

// Does the same work as the LogConnectionSettings overload with these parameters; only the
// function name in the log differs. The blur list is not added here: the caller's keys and the
// sensitive-key check decide what is masked.
void DSConnectionUtils::LogSettings(
    Support::ILogger* in_log,
    const Settings& in_settings,
    const std::vector<orvex_wstring>& in_blurKeys,
    CaseBehaviour in_behaviour)
{
    ENTRANCE_LOG(in_log, NS, CLS, "LogSettings");
    WriteDump(in_log, in_settings, in_blurKeys, in_behaviour, "LogSettings");
}

void DSConnectionUtils::LogConnectionSettings(
    Support::ILogger* in_log,
    const Settings& in_settings,
    const std::vector<orvex_wstring>& in_blurKeys,
    CaseBehaviour in_behaviour)
{
    ENTRANCE_LOG(in_log, NS, CLS, "LogConnectionSettings");
    WriteDump(in_log, in_settings, in_blurKeys, in_behaviour, "LogConnectionSettings");
}

// Prepares a value that WriteDump has decided not to mask, since a URL can still carry credentials
// inside it. Keys other than ProxyHost are treated as URLs only when the value contains "://"; the
// rest comes back unchanged.
std::string DSConnectionUtils::ShownSettingValue(const orvex_wstring& in_key, const std::string& in_value)
{
    // A proxy host may carry a user and password before its last '@', with or without a scheme.
    if (in_key.IsEqual(orvex_wstring("ProxyHost"), false))
    {
        return Uri::HideHostUserInfo(in_value);
    }
    return (std::string::npos != in_value.find("://")) ? Uri::HideUserInfo(in_value) : in_value;
}

// Builds the blur keys from the fixed list, the caller's extra names, or both, then dumps as the
// other overloads do. in_extraBlurKeys may be null. Turning in_useBlurList off drops only the
// fixed list; keys the support library counts as sensitive stay masked.
void DSConnectionUtils::LogConnectionSettings(
    Support::ILogger* in_log,
    const Settings& in_settings,
    const std::vector<std::string>* in_extraBlurKeys,
    CaseBehaviour in_behaviour,
    bool in_useBlurList)
{
    static const char* const FN = "LogConnectionSettings";
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    std::vector<orvex_wstring> blurKeys;
    if (in_useBlurList)
    {
        for (const std::string& key : BlurList())
        {
            blurKeys.emplace_back(key);
        }
    }
    if (nullptr != in_extraBlurKeys)
    {
        for (const std::string& key : *in_extraBlurKeys)
        {
            // The caller's names are read explicitly as UTF-8, so a name with non-ASCII characters
            // can still match its setting.
            orvex_wstring wide;
            wide.SetFromUTF8(key);
            blurKeys.push_back(wide);
        }
    }
    WriteDump(in_log, in_settings, blurKeys, in_behaviour, FN);
    // OpenSSL_version reports the library loaded at run time, which can differ from the headers
    // used for the build.
    DEBUG_LOG(in_log, NS, CLS, FN, "OpenSSL Version: %s", OpenSSL_version(OPENSSL_VERSION));
}

// Returns a copy, so a caller may extend its list without changing what later dumps mask.
std::vector<std::string> DSConnectionUtils::GetSettingsToBlur()
{
    return BlurList();
}

void DSConnectionUtils::LogCallingApplicationInfo(Support::ILogger* in_log)
{
    static const char* const FN = "LogCallingApplicationInfo";
    ENTRANCE_LOG(in_log, NS, CLS, FN);
    // The log may be null here, and the platform is queried only when the line would be written.
    // Without a platform object the application name is left empty.
    if (nullptr != in_log && in_log->GetLogLevel() >= Support::LOG_INFO)
    {
        Support::Platform* platform = Support::Platform::GetPlatform();
        const std::string application = platform ? platform->GetApplicationName().GetAsUTF8() : std::string();
        INFO_LOG(in_log, NS, CLS, FN, "%s", (application + " loaded the 32-bit driver.").c_str());
    }
}

// Hands the LOCALE setting to the warning listener, the setting reader and the log, skipping a
// null listener or log. Returns false, with out_locale and all receivers untouched, when the
// connection has no such setting.
bool DSConnectionUtils::UpdateConnectionLocale(
    const Settings& in_settings,
    Support::IWarningListener* in_warningListener,
    Support::ILogger* in_log,
    std::string& out_locale)
{
    Settings::const_iterator found = in_settings.find(orvex_wstring("LOCALE"));
    if (found == in_settings.end())
    {
        return false;
    }
    out_locale = found->second.GetStringValue();
    if (nullptr != in_warningListener)
    {
        in_warningListener->SetLocale(out_locale);
    }
    // This is a static call that takes no connection, so the value is not tied to the connection
    // whose settings supplied it.
    Support::OrvexSettingReader::SetDriverLocale(out_locale);
    if (nullptr != in_log)
    {
        in_log->SetLocale(out_locale);
    }
    return true;
}

void DSConnectionUtils::ValidateUserAgentEntry(const std::string& in_entry)
{
    const std::string::size_type open = in_entry.find('(');
    // The slash is searched for only before the first parenthesis, so a slash inside a comment, as
    // in "App (x/y)", does not start a version.
    const std::string head = std::string::npos == open ? in_entry : in_entry.substr(0, open);
    const std::string comment = std::string::npos == open ? std::string() : TrimBlanks(in_entry.substr(open));
    const std::string::size_type slash = head.find('/');
    const bool hasSlash = std::string::npos != slash;
    const std::string name = TrimBlanks(hasSlash ? head.substr(0, slash) : head);
    const std::string version = hasSlash ? TrimBlanks(head.substr(slash + 1)) : std::string();

    // An empty name is an error only when a slash follows it. An empty entry, or one holding
    // nothing but a comment, therefore passes this step.
    if (name.empty() && hasSlash)
    {
        ThrowUserAgentError("UserAgentEmptyProductName");
    }
    for (char c : name)
    {
        if (!IsUserAgentTokenCharacter(c))
        {
            ThrowUserAgentError("InvalidCharacterInUserAgentProductName", c);
        }
    }
    if (version.empty() && hasSlash)
    {
        ThrowUserAgentError("UserAgentEmptyProductVer");
    }
    // The version starts after the first slash and a slash is itself a separator, so "App/1/2"
    // yields "1/2" and is rejected here. Inner spaces fail in the same way.
    for (char c : version)
    {
        if (!IsUserAgentTokenCharacter(c))
        {
            ThrowUserAgentError("InvalidCharacterInUserAgentProductVer", c);
        }
    }
    if (comment.empty())
    {
        return;
    }
    // The size test rejects a lone "(". The text is already trimmed, so spaces after the closing
    // parenthesis do no harm.
    if (comment.size() < 2 || ')' != comment.back())
    {
        ThrowUserAgentError("UserAgentCommentNotEnclosedInParen");
    }
    // The first character opens the first part; the last one closes the last part.
    bool inside = true;
    // Walks the characters between the first and the last. In "(a) (b)" the parenthesis at index 2
    // ends the first part, the space at 3 is allowed between parts, and index 4 opens the next.
    // Parts cannot nest, and only spaces may stand between them.
    for (std::size_t i = 1; i + 1 < comment.size(); ++i)
    {
        const char c = comment[i];
        if (inside)
        {
            if (static_cast<unsigned char>(c) < 0x20 || '(' == c)
            {
                ThrowUserAgentError("InvalidCharacterInUserAgentComment", c);
            }
            if (')' == c)
            {
                inside = false;
            }
        }
        else if ('(' == c)
        {
            inside = true;
        }
        else if (' ' != c)
        {
            ThrowUserAgentError("InvalidCharacterInUserAgentComment", c);
        }
    }
}

// Returns false when ReadSetting finds no value, and lets the exception from validation pass
// through. out_entry is assigned last, so it keeps its old content in both cases.
bool DSConnectionUtils::ReadUserAgentSettings(
    const Settings& in_settings,
    std::string& out_entry,
    bool in_isRequired,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadUserAgentSettings");
    Variant value;
    if (!ReadSetting(orvex_wstring("UserAgentEntry"), in_settings, value, in_log, in_isRequired, in_properties))
    {
        return false;
    }
    const std::string entry = TrimBlanks(value.GetWStringValue().GetAsUTF8());
    ValidateUserAgentEntry(entry);
    out_entry = entry;
    return true;
}

// Assignment replaces any alias list already stored under "Host"; it does not append to it. The
// other alias builders work the same way.
void DSConnectionUtils::AddHostAliaskey(DSAliasKeyMap& io_aliasKeys)
{
    io_aliasKeys[orvex_wstring("Host")] = {orvex_wstring("Server")};
}

void DSConnectionUtils::AddSchemaAliaskey(DSAliasKeyMap& io_aliasKeys)
{
    io_aliasKeys[orvex_wstring("Schema")] = {orvex_wstring("Database")};
}

void DSConnectionUtils::AddDelegationUIDAliasKey(DSAliasKeyMap& io_aliasKeys)
{
    io_aliasKeys[orvex_wstring("DelegationUserIDCase")] = {orvex_wstring("DelegationUIDCase")};
    io_aliasKeys[orvex_wstring("DelegationUserIDLocale")] = {orvex_wstring("DelegationUIDLocale")};
}

// Adds both delegation aliases, the locale one as well as the case one, because it simply
// forwards.
void DSConnectionUtils::AddDelegationUserIdCaseAliasKey(DSAliasKeyMap& io_aliasKeys)
{
    AddDelegationUIDAliasKey(io_aliasKeys);
}

// Copies one setting into io_properties if its key starts with the prefix, ignoring case. With
// prefix "ssp_", stripping and lower case on, "SSP_Queue" is stored as "queue". A null key is
// skipped and a null prefix counts as empty.
void DSConnectionUtils::ExtractCustProperty(
    const orvex_wstring& in_prefix,
    const orvex_wstring& in_key,
    const Variant& in_value,
    CustomProperties& io_properties,
    bool in_toLower,
    bool in_toUpper,
    bool in_stripPrefix)
{
    if (in_key.IsNull())
    {
        return;
    }
    const orvex_wstring prefix = in_prefix.IsNull() ? orvex_wstring("") : in_prefix;
    orvex_wstring candidate = in_key;
    candidate.LTrim();
    // The key must be longer than the prefix. A key equal to the prefix is dropped, so stripping
    // never leaves an empty property name.
    if (prefix.GetLength() >= candidate.GetLength())
    {
        return;
    }
    // Upper-case copies serve the comparison only, so the stored name keeps its own case unless a
    // flag asks otherwise. The fixed US locale keeps the match independent of the machine's
    // language.
    orvex_wstring upperKey = in_key;
    upperKey.ToUpper(orvex_wstring::LOCALE_US);
    orvex_wstring upperPrefix = prefix;
    upperPrefix.ToUpper(orvex_wstring::LOCALE_US);
    if (!upperKey.StartsWith(upperPrefix))
    {
        return;
    }
    if (in_toUpper)
    {
        candidate.ToUpper(orvex_wstring::LOCALE_US);
    }
    // This runs after the upper-case step, so lower case wins if both flags are set.
    if (in_toLower)
    {
        candidate.ToLower(orvex_wstring::LOCALE_US);
    }
    if (in_stripPrefix)
    {
        candidate = candidate.Substr(prefix.GetLength());
    }
    // The index operator overwrites an existing entry with the same name; ExtractCustProps relies
    // on this for precedence.
    io_properties[candidate.GetAsUTF8()] = in_value.GetStringValue();
}

void DSConnectionUtils::ExtractConnectionWideCustProps(
    const Settings& in_settings,
    const orvex_wstring& in_prefix,
    CustomProperties& io_properties,
    bool in_toLower,
    bool in_toUpper,
    bool in_stripPrefix)
{
    for (const auto& entry : in_settings)
    {
        ExtractCustProperty(in_prefix, entry.first, entry.second, io_properties, in_toLower, in_toUpper, in_stripPrefix);
    }
}

void DSConnectionUtils::ExtractDriverWideCustProps(
    const orvex_wstring& in_prefix,
    CustomProperties& io_properties,
    bool in_toLower,
    bool in_toUpper,
    bool in_stripPrefix)
{
    // The configurations are fetched under the driver's own case rule, and CollectFrom then puts
    // each entry through the same filter as a connection setting.
    CollectFrom(
        DSProductHelper::GetDriverConfigurations(static_cast<int>(DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver())),
        in_prefix, io_properties, in_toLower, in_toUpper, in_stripPrefix);
}

// Merges both sources into one map. The source extracted last wins where both give the same
// resulting name, so the two branches differ only in their order and swapping the calls would
// reverse the precedence.
void DSConnectionUtils::ExtractCustProps(
    const Settings& in_settings,
    const orvex_wstring& in_prefix,
    CustomProperties& io_properties,
    bool in_driverConfigTakePrecedence,
    bool in_toLower,
    bool in_toUpper,
    bool in_stripPrefix)
{
    if (in_driverConfigTakePrecedence)
    {
        ExtractConnectionWideCustProps(in_settings, in_prefix, io_properties, in_toLower, in_toUpper, in_stripPrefix);
        ExtractDriverWideCustProps(in_prefix, io_properties, in_toLower, in_toUpper, in_stripPrefix);
    }
    else
    {
        ExtractDriverWideCustProps(in_prefix, io_properties, in_toLower, in_toUpper, in_stripPrefix);
        ExtractConnectionWideCustProps(in_settings, in_prefix, io_properties, in_toLower, in_toUpper, in_stripPrefix);
    }
}

} // namespace DriverSupport
} // namespace Orvex
