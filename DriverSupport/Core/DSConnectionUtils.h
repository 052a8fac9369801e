#pragma once

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DSI/DSIConnSettingMaps.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
class IWarningListener;
} // namespace Support
namespace DSI {
class DSIConnection;
} // namespace DSI
namespace DriverSupport {

struct DSEncryptedConfigProperties;
struct DSUidPwdProperties;
struct DSUidPwdSettings;
class DSSSLSettings;
class DSSSLProperties;
class DSMinTLSVersion;
class DSHttpProxyProperties;
class DSHttpProxySettings;
class Proxy;

// Static readers of connection settings: a key is looked up in the connection settings, in the
// driver-wide configuration (section "Driver" of the driver configuration file) and in the
// product-identity file, with aliases; typed readers, the browse-connect check, encrypted values,
// user and password pairs, the setting dump, the user-agent entry, alias builders and custom
// properties. "alias" arguments are a single extra key; a null string means none.
class DSConnectionUtils
{
public:
    typedef DSI::DSIConnSettingRequestMap Settings;
    typedef DSI::DSIConnSettingResponseMap MissingSettings;
    typedef Support::orvex_wstring::CaseInsensitiveBehaviour CaseBehaviour;

    // Lookup ------------------------------------------------------------------------------------

    static bool ReadSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        Support::Variant& out_value,
        Support::ILogger* in_log,
        bool in_isRequired,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadSettingInternal(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        Support::Variant& out_value,
        Support::ILogger* in_log,
        bool in_isRequired,
        const DSConnectionSettingProperties& in_properties);

    // The plain lookup.
    static bool ReadConnectionSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        Support::Variant& out_value,
        Support::ILogger* in_log);

    // The lookup, then the aliases of the key in order.
    static bool ReadConnectionSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        Support::Variant& out_value,
        const DSAliasKeyMap& in_aliasKeys,
        Support::ILogger* in_log);

    static bool ReadDriverWideSetting(
        const Support::orvex_wstring& in_key,
        Support::Variant& out_value,
        const DSAliasKeyMap& in_aliasKeys,
        Support::ILogger* in_log);

    // "DriverConfigTakePrecedence" is exactly "1".
    static bool IsDriverConfigTakePrecedence(
        const Settings& in_settings,
        Support::ILogger* in_log,
        const DSAliasKeyMap& in_aliasKeys);
    // Without settings, the driver-wide configuration alone.
    static bool IsDriverConfigTakePrecedence(
        Support::ILogger* in_log,
        const DSAliasKeyMap& in_aliasKeys,
        const Settings* in_settings);

    // Typed readers: the output is written only after a successful conversion.

    // True for "1" or "true" in any case.
    static bool ReadBooleanSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        bool& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadInt32Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::int32_t& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadInt64Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::int64_t& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadUInt16Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::uint16_t& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadUInt32Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::uint32_t& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadUInt64Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::uint64_t& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadDouble64Setting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        double& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    // A conversion error is never passed on.
    static bool ReadUnsignedNativeSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        Support::Variant::UIntNative& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    static bool ReadUTF8StringSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        std::string& out_value,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    // 0 to 65535; an invalid port raises "DSInvalidPortError" unless "ThrowIfInvalidPort" is off.
    static bool ReadPort(
        const Settings& in_settings,
        std::uint16_t& out_port,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_portKey);

    // Records the key in the map as required or optional for a browse-connect.
    static void VerifyRequiredSetting(
        const Support::orvex_wstring& in_key,
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties,
        const Support::orvex_wstring& in_alias = Support::orvex_wstring());

    // A plain value wins over an encrypted one; an encrypted one is decrypted with the record's
    // encryption properties.
    static bool ReadEncryptedConfigSetting(
        const Settings& in_settings,
        DSEncryptedConfigProperties& io_properties,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties);

    // User and password ------------------------------------------------------------------------

    static void ReadUidPwdConnectionSettings(
        const Settings& in_settings,
        DSUidPwdSettings& io_uidPwd,
        Support::ILogger* in_log,
        const DSUidPwdProperties& in_uidPwdProperties,
        const DSConnectionSettingProperties& in_properties);

    // The connection is not used.
    static void ReadUidPwdConnectionSettings(
        const Settings& in_settings,
        DSI::DSIConnection* in_connection,
        DSUidPwdSettings& io_uidPwd,
        Support::ILogger* in_log,
        const DSUidPwdProperties& in_uidPwdProperties,
        const DSConnectionSettingProperties& in_properties);

    // The default keys "UID", "PWD" and "EncryptedPWD", both required; the key and the
    // initialisation vector (may be null) decrypt "EncryptedPWD".
    static void ReadUidPwdConnectionSettings(
        const Settings& in_settings,
        DSI::DSIConnection* in_connection,
        DSUidPwdSettings& io_uidPwd,
        Support::ILogger* in_log,
        const unsigned char* in_key,
        const unsigned char* in_iv);

    static void UpdateUidPwdConnectionSettings(
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        const DSUidPwdProperties& in_uidPwdProperties,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties);

    static void UpdateUidPwdConnectionSettings(
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        Support::ILogger* in_log);

    // "DelegationUID", case-converted by "DelegationUserIDCase"; null when absent.
    static Support::orvex_wstring GetDelegationUID(
        Support::ILogger* in_log,
        const Settings& in_settings,
        const DSConnectionSettingProperties& in_properties,
        CaseBehaviour in_behaviour);

    // TLS and proxy readers (bodies in DSConnectionUtilsSsl.cpp and DSConnectionUtilsProxy.cpp) ---

    static void ReadSslConnectionSettings(
        const Settings& in_settings,
        DSSSLSettings& out_sslSettings,
        Support::ILogger* in_log,
        const DSSSLProperties& in_sslProperties,
        bool in_forceSsl,
        const DSConnectionSettingProperties& in_properties,
        const DSHttpProxyProperties* in_proxyProperties);

    static void ReadSslConnectionSettings(
        const Settings& in_settings,
        DSSSLSettings& out_sslSettings,
        Support::ILogger* in_log,
        bool in_forceSsl,
        const DSConnectionSettingProperties& in_properties);

    static void ReadMinTlsConnectionSettings(
        const Settings& in_settings,
        DSMinTLSVersion& io_minTls,
        Support::ILogger* in_log);

    static void UpdateSslConnectionSettings(
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        Support::ILogger* in_log,
        const DSSSLProperties& in_sslProperties,
        const DSConnectionSettingProperties& in_properties);

    static void UpdateSslConnectionSettings(
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        Support::ILogger* in_log);

    static void ApplyCRLCacheToSSLSettings(DSSSLSettings& io_sslSettings);

    static std::shared_ptr<Proxy> ReadHttpProxySettings(
        const Settings& in_settings,
        Support::ILogger* in_log,
        const DSHttpProxyProperties& in_proxyProperties,
        const DSConnectionSettingProperties& in_properties);

    static void ReadHttpProxySettings(
        DSHttpProxySettings& out_proxySettings,
        const Settings& in_settings,
        Support::ILogger* in_log,
        const DSHttpProxyProperties& in_proxyProperties,
        const DSConnectionSettingProperties& in_properties);

    static void UpdateHttpProxyConnectionSettings(
        const Settings& in_settings,
        MissingSettings& io_missingSettings,
        Support::ILogger* in_log,
        const DSHttpProxyProperties& in_proxyProperties,
        const DSConnectionSettingProperties& in_properties);

    // Setting dump -----------------------------------------------------------------------------

    // Every setting as a DEBUG line "key: value"; the values of the blur keys are "*****".
    static void LogSettings(
        Support::ILogger* in_log,
        const Settings& in_settings,
        const std::vector<Support::orvex_wstring>& in_blurKeys,
        CaseBehaviour in_behaviour);

    static void LogConnectionSettings(
        Support::ILogger* in_log,
        const Settings& in_settings,
        const std::vector<Support::orvex_wstring>& in_blurKeys,
        CaseBehaviour in_behaviour);

    // A setting's value as a log shows it: of ProxyHost or a URL, without the user information.
    static std::string ShownSettingValue(const Support::orvex_wstring& in_key, const std::string& in_value);

    // The blur list (when in_useBlurList) and the extra keys, then the TLS library's version.
    static void LogConnectionSettings(
        Support::ILogger* in_log,
        const Settings& in_settings,
        const std::vector<std::string>* in_extraBlurKeys,
        CaseBehaviour in_behaviour,
        bool in_useBlurList);

    // A copy of the process-wide list of secret keys.
    static std::vector<std::string> GetSettingsToBlur();

    static void LogCallingApplicationInfo(Support::ILogger* in_log);

    // True when the settings hold "LOCALE"; its value goes to the listener (may be null), the
    // process setting reader and the logger.
    static bool UpdateConnectionLocale(
        const Settings& in_settings,
        Support::IWarningListener* in_warningListener,
        Support::ILogger* in_log,
        std::string& out_locale);

    // User agent -------------------------------------------------------------------------------

    // product [ "/" version ] [ comment ]; raises the grammar's errors (HY000, component 110).
    static void ValidateUserAgentEntry(const std::string& in_entry);

    // "UserAgentEntry", trimmed and validated.
    static bool ReadUserAgentSettings(
        const Settings& in_settings,
        std::string& out_entry,
        bool in_isRequired,
        Support::ILogger* in_log,
        const DSConnectionSettingProperties& in_properties);

    // Alias builders ---------------------------------------------------------------------------

    static void AddHostAliaskey(DSAliasKeyMap& io_aliasKeys);
    static void AddSchemaAliaskey(DSAliasKeyMap& io_aliasKeys);
    static void AddDelegationUIDAliasKey(DSAliasKeyMap& io_aliasKeys);
    static void AddDelegationUserIdCaseAliasKey(DSAliasKeyMap& io_aliasKeys);

    // Custom properties ------------------------------------------------------------------------

    typedef std::map<std::string, std::string> CustomProperties;

    static void ExtractCustProperty(
        const Support::orvex_wstring& in_prefix,
        const Support::orvex_wstring& in_key,
        const Support::Variant& in_value,
        CustomProperties& io_properties,
        bool in_toLower,
        bool in_toUpper,
        bool in_stripPrefix);

    static void ExtractConnectionWideCustProps(
        const Settings& in_settings,
        const Support::orvex_wstring& in_prefix,
        CustomProperties& io_properties,
        bool in_toLower,
        bool in_toUpper,
        bool in_stripPrefix);

    static void ExtractDriverWideCustProps(
        const Support::orvex_wstring& in_prefix,
        CustomProperties& io_properties,
        bool in_toLower,
        bool in_toUpper,
        bool in_stripPrefix);

    // The preferred source is collected last, so it wins.
    static void ExtractCustProps(
        const Settings& in_settings,
        const Support::orvex_wstring& in_prefix,
        CustomProperties& io_properties,
        bool in_driverConfigTakePrecedence,
        bool in_toLower,
        bool in_toUpper,
        bool in_stripPrefix);
};

} // namespace DriverSupport
} // namespace Orvex
