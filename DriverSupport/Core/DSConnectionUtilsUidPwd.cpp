// The user-and-password readers of DSConnectionUtils.
#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DriverSupport/Core/DSEncryptedConfigProperties.h"
#include "DriverSupport/Core/DSUidPwdProperties.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DSI/DSIConnection.h"
#include "Support/ILogger.h"

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;
using Support::Variant;

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSConnectionUtils";

orvex_wstring Prefixed(const DSUidPwdProperties& in_properties, const orvex_wstring& in_name)
{
    if (in_properties.m_keyPrefix.IsNull() || in_properties.m_keyPrefix.IsEmpty())
    {
        return in_name;
    }
    return in_properties.m_keyPrefix + in_name;
}

// The default family: "UID", "PWD" and "EncryptedPWD", both required.
DSUidPwdProperties DefaultUidPwdProperties(const unsigned char* in_key, const unsigned char* in_iv)
{
    DSUidPwdProperties properties;
    properties.m_uidKey = orvex_wstring("UID");
    properties.m_pwdKey = orvex_wstring("PWD");
    properties.m_encryptedPwdKey = orvex_wstring("EncryptedPWD");
    properties.m_isUidRequired = true;
    properties.m_isPwdRequired = true;
    properties.m_encryptionProperties = DSEncryptionProperties(
        "", "_", "_", in_key, in_iv, static_cast<std::int16_t>(in_key ? 32 : 0), 0, false, true);
    return properties;
}

// Reads one password family into io_pwd; true when it gave a value.
bool ReadPasswordFamily(
    const DSConnectionUtils::Settings& in_settings,
    const DSUidPwdProperties& in_family,
    const DSUidPwdProperties& in_owner,
    std::string& io_pwd,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties)
{
    DSEncryptedConfigProperties encrypted;
    encrypted.m_encryptionProperties = in_owner.m_encryptionProperties;
    encrypted.m_configKey = Prefixed(in_family, in_family.m_pwdKey);
    encrypted.m_encryptedConfigKey = Prefixed(in_family, in_family.m_encryptedPwdKey);
    encrypted.m_isRequired = in_owner.m_isPwdRequired;
    if (DSConnectionUtils::ReadEncryptedConfigSetting(in_settings, encrypted, in_log, in_properties))
    {
        io_pwd = encrypted.m_configValue;
        return true;
    }
    return false;
}

} // namespace

void DSConnectionUtils::ReadUidPwdConnectionSettings(
    const Settings& in_settings,
    DSUidPwdSettings& io_uidPwd,
    Support::ILogger* in_log,
    const DSUidPwdProperties& in_uidPwdProperties,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "ReadUidPwdConnectionSettings");
    const DSUidPwdProperties* fallback = in_uidPwdProperties.m_fallbackProperties;
    const orvex_wstring fallbackUid = fallback ? Prefixed(*fallback, fallback->m_uidKey) : orvex_wstring();
    ReadUTF8StringSetting(
        Prefixed(in_uidPwdProperties, in_uidPwdProperties.m_uidKey), in_settings, io_uidPwd.m_uid,
        in_uidPwdProperties.m_isUidRequired, in_log, in_properties, fallbackUid);

    if (ReadPasswordFamily(in_settings, in_uidPwdProperties, in_uidPwdProperties, io_uidPwd.m_pwd, in_log, in_properties))
    {
        return;
    }
    if (fallback)
    {
        ReadPasswordFamily(in_settings, *fallback, in_uidPwdProperties, io_uidPwd.m_pwd, in_log, in_properties);
    }
}

void DSConnectionUtils::ReadUidPwdConnectionSettings(
    const Settings& in_settings,
    DSI::DSIConnection*,
    DSUidPwdSettings& io_uidPwd,
    Support::ILogger* in_log,
    const DSUidPwdProperties& in_uidPwdProperties,
    const DSConnectionSettingProperties& in_properties)
{
    ReadUidPwdConnectionSettings(in_settings, io_uidPwd, in_log, in_uidPwdProperties, in_properties);
}

void DSConnectionUtils::ReadUidPwdConnectionSettings(
    const Settings& in_settings,
    DSI::DSIConnection*,
    DSUidPwdSettings& io_uidPwd,
    Support::ILogger* in_log,
    const unsigned char* in_key,
    const unsigned char* in_iv)
{
    const DSUidPwdProperties properties = DefaultUidPwdProperties(in_key, in_iv);
    ReadUidPwdConnectionSettings(in_settings, io_uidPwd, in_log, properties, DSConnectionSettingProperties());
}

void DSConnectionUtils::UpdateUidPwdConnectionSettings(
    const Settings& in_settings,
    MissingSettings& io_missingSettings,
    const DSUidPwdProperties& in_uidPwdProperties,
    Support::ILogger* in_log,
    const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, NS, CLS, "UpdateUidPwdConnectionSettings");
    const DSUidPwdProperties* fallback = in_uidPwdProperties.m_fallbackProperties;
    const orvex_wstring uidKey = Prefixed(in_uidPwdProperties, in_uidPwdProperties.m_uidKey);
    const orvex_wstring pwdKey = Prefixed(in_uidPwdProperties, in_uidPwdProperties.m_pwdKey);
    const orvex_wstring encryptedPwdKey = Prefixed(in_uidPwdProperties, in_uidPwdProperties.m_encryptedPwdKey);

    if (in_uidPwdProperties.m_isUidRequired)
    {
        VerifyRequiredSetting(
            uidKey, in_settings, io_missingSettings, in_log, in_properties,
            fallback ? Prefixed(*fallback, fallback->m_uidKey) : orvex_wstring());
    }
    else
    {
        DSI::DSIConnection::VerifyOptionalSetting(uidKey, in_settings, io_missingSettings, true);
    }

    if (in_uidPwdProperties.m_isPwdRequired)
    {
        Variant value;
        if (ReadSetting(
                encryptedPwdKey, in_settings, value, in_log, false, in_properties,
                fallback ? Prefixed(*fallback, fallback->m_encryptedPwdKey) : orvex_wstring()))
        {
            DSI::DSIConnection::VerifyOptionalSetting(pwdKey, in_settings, io_missingSettings, true);
        }
        else
        {
            VerifyRequiredSetting(
                pwdKey, in_settings, io_missingSettings, in_log, in_properties,
                fallback ? Prefixed(*fallback, fallback->m_pwdKey) : orvex_wstring());
        }
    }
    else
    {
        DSI::DSIConnection::VerifyOptionalSetting(pwdKey, in_settings, io_missingSettings, true);
    }
}

void DSConnectionUtils::UpdateUidPwdConnectionSettings(
    const Settings& in_settings,
    MissingSettings& io_missingSettings,
    Support::ILogger* in_log)
{
    const DSUidPwdProperties properties = DefaultUidPwdProperties(nullptr, nullptr);
    UpdateUidPwdConnectionSettings(in_settings, io_missingSettings, properties, in_log, DSConnectionSettingProperties());
}

orvex_wstring DSConnectionUtils::GetDelegationUID(
    Support::ILogger* in_log,
    const Settings& in_settings,
    const DSConnectionSettingProperties& in_properties,
    CaseBehaviour in_behaviour)
{
    ENTRANCE_LOG(in_log, NS, CLS, "GetDelegationUID");
    Variant uid;
    if (!ReadSetting(orvex_wstring("DelegationUID"), in_settings, uid, in_log, false, in_properties))
    {
        return orvex_wstring();
    }
    orvex_wstring result = uid.GetWStringValue();
    Variant caseValue;
    if (!ReadSetting(orvex_wstring("DelegationUserIDCase"), in_settings, caseValue, in_log, false, in_properties))
    {
        return result;
    }
    Variant localeValue(orvex_wstring("0"));
    ReadSetting(orvex_wstring("DelegationUserIDLocale"), in_settings, localeValue, in_log, false, in_properties);
    const orvex_wstring::Locale locale = localeValue.GetWStringValue() == orvex_wstring("0")
                                             ? orvex_wstring::LOCALE_US
                                             : orvex_wstring::LOCALE_DEFAULT;
    orvex_wstring caseText = caseValue.GetWStringValue();
    if (caseText.IsNull() || result.IsNull())
    {
        return result;
    }
    caseText.Trim();
    if (0 == caseText.Compare(orvex_wstring("Upper"), in_behaviour))
    {
        result.ToUpper(locale);
    }
    else if (0 == caseText.Compare(orvex_wstring("Lower"), in_behaviour))
    {
        result.ToLower(locale);
    }
    return result;
}

} // namespace DriverSupport
} // namespace Orvex
