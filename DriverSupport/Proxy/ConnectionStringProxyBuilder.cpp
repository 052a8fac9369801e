#include "DriverSupport/Proxy/ConnectionStringProxyBuilder.h"

#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DriverSupport/Proxy/Proxy.h"

#include "Support/ILogger.h"
#include "Support/Variant.h"

#include <algorithm>
#include <memory>

namespace Orvex {
namespace DriverSupport {

namespace {

DSHttpProxyProperties MakeDefaultProxyProperties()
{
    DSHttpProxyProperties properties;
    properties.m_uidKey = Support::orvex_wstring("ProxyUID");
    properties.m_pwdKey = Support::orvex_wstring("ProxyPWD");
    properties.m_encryptedPwdKey = Support::orvex_wstring("ProxyEncryptedPWD");
    return properties;
}

} // namespace

const DSHttpProxyProperties ConnectionStringProxyBuilder::DEFAULT_PROXY_PROPERTIES = MakeDefaultProxyProperties();

ConnectionStringProxyBuilder::ConnectionStringProxyBuilder(Support::ILogger* in_logger,
                                                           const DSI::DSIConnSettingRequestMap& in_settings,
                                                           const DSHttpProxyProperties& in_properties,
                                                           const DSConnectionSettingProperties& in_aliases) :
    m_logger(in_logger), m_settings(in_settings), m_properties(in_properties), m_aliases(in_aliases)
{
    ENTRANCE_LOG(m_logger, "Orvex::DriverSupport", "ConnectionStringProxyBuilder", "ConnectionStringProxyBuilder");
}

Proxy* ConnectionStringProxyBuilder::Build()
{
    ENTRANCE_LOG(m_logger, "Orvex::DriverSupport", "ConnectionStringProxyBuilder", "Build");

    bool useProxy = m_properties.m_useProxyDefault;
    DSConnectionUtils::ReadBooleanSetting(m_properties.m_useProxyKey, m_settings, useProxy, false, m_logger, m_aliases);
    if (!useProxy)
    {
        return nullptr;
    }

    std::string host;
    DSConnectionUtils::ReadUTF8StringSetting(m_properties.m_hostKey, m_settings, host, true, m_logger, m_aliases);
    std::uint16_t port = 0;
    DSConnectionUtils::ReadPort(m_settings, port, true, m_logger, m_aliases, m_properties.m_portKey);

    std::unique_ptr<Proxy> proxy(new Proxy(host, port));

    Support::Variant schemeValue;
    if (DSConnectionUtils::ReadSetting(m_properties.m_schemeKey, m_settings, schemeValue, m_logger, false, m_aliases))
    {
        Support::orvex_wstring wideScheme = schemeValue.GetWStringValue();
        wideScheme.Trim();
        wideScheme.ToLower(Support::orvex_wstring::LOCALE_US);
        std::string scheme = wideScheme.GetAsUTF8();

        std::string supported;
        for (const std::string& name : m_properties.m_supportedSchemes)
        {
            if (!supported.empty())
            {
                supported += ", ";
            }
            supported += name;
        }
        DEBUG_LOG(m_logger, "Orvex::DriverSupport", "ConnectionStringProxyBuilder", "Build",
            "Supported proxy schemes: %s", supported.c_str());
        if (m_properties.m_supportedSchemes.end() ==
            std::find(m_properties.m_supportedSchemes.begin(), m_properties.m_supportedSchemes.end(), scheme))
        {
            WARNING_LOG(m_logger, "Orvex::DriverSupport", "ConnectionStringProxyBuilder", "Build",
                "Unsupported proxy scheme '%s'. Falling back to 'http'.", scheme.c_str());
            scheme = "http";
        }
        proxy->SetScheme(scheme);
    }

    std::string ignoreList;
    DSConnectionUtils::ReadUTF8StringSetting(
        m_properties.m_ignoreListKey, m_settings, ignoreList, false, m_logger, m_aliases);
    proxy->SetIgnoreList(ignoreList);

    std::uint32_t authType = 0;
    if (DSConnectionUtils::ReadUInt32Setting(
            m_properties.m_authTypeKey, m_settings, authType, false, m_logger, m_aliases))
    {
        switch (authType)
        {
            case Proxy::UIDPWD:
            {
                proxy->SetAuthType(Proxy::UIDPWD);
                DSUidPwdSettings userInfo;
                DSConnectionUtils::ReadUidPwdConnectionSettings(m_settings, userInfo, m_logger, m_properties, m_aliases);
                proxy->SetUserInfo(userInfo);
                break;
            }
            case Proxy::NONE:
                proxy->SetAuthType(Proxy::NONE);
                break;
            case Proxy::KERBEROS:
            {
                proxy->SetAuthType(Proxy::KERBEROS);
                std::string realm;
                if (DSConnectionUtils::ReadUTF8StringSetting(
                        m_properties.m_krbRealmKey, m_settings, realm, false, m_logger, m_aliases))
                {
                    proxy->SetKrbRealm(realm);
                }
                std::string serviceName("HTTP");
                DSConnectionUtils::ReadUTF8StringSetting(
                    m_properties.m_krbServiceNameKey, m_settings, serviceName, false, m_logger, m_aliases);
                std::string hostFQDN("_HOST");
                DSConnectionUtils::ReadUTF8StringSetting(
                    m_properties.m_krbHostFQDNKey, m_settings, hostFQDN, false, m_logger, m_aliases);
                proxy->SetKrbServiceName(serviceName);
                proxy->SetKrbHostFQDN(hostFQDN);
                break;
            }
            default:
                WARNING_LOG(m_logger, "Orvex::DriverSupport", "ConnectionStringProxyBuilder", "Build",
                    "Unknown proxy auth type %u. Defaulting to NONE.", static_cast<unsigned int>(authType));
                proxy->SetAuthType(Proxy::NONE);
                break;
        }
    }
    return proxy.release();
}

} // namespace DriverSupport
} // namespace Orvex
