// The proxy readers of the setting-reader class.

#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DSI/DSIConnection.h"
#include "DriverSupport/Proxy/ConnectionStringProxyBuilder.h"
#include "DriverSupport/Proxy/DSHttpProxyProperties.h"
#include "DriverSupport/Proxy/DSHttpProxySettings.h"
#include "DriverSupport/Proxy/Proxy.h"

#include "Support/ILogger.h"

namespace Orvex {
namespace DriverSupport {

// Reads the proxy part of a connection's settings, either as a ready Proxy object or as fields of
// a settings record, and checks beforehand which proxy keys are missing. This overload leaves the
// parsing to ConnectionStringProxyBuilder and gives the built object to a shared pointer; the TLS
// reader stores that pointer in its own record. The record overload and the check both read the
// use-proxy switch first and look at host, port and credentials only when it is on.
std::shared_ptr<Proxy> DSConnectionUtils::ReadHttpProxySettings(const Settings& in_settings,
                                                                Support::ILogger* in_log,
                                                                const DSHttpProxyProperties& in_proxyProperties,
                                                                const DSConnectionSettingProperties& in_properties)
{
    ConnectionStringProxyBuilder builder(in_log, in_settings, in_proxyProperties, in_properties);
    return std::shared_ptr<Proxy>(builder.Build());
}

// Fills the record field by field instead of building a Proxy. Host and port are read as required
// once the proxy is switched on.
void DSConnectionUtils::ReadHttpProxySettings(DSHttpProxySettings& out_proxySettings,
                                              const Settings& in_settings,
                                              Support::ILogger* in_log,
                                              const DSHttpProxyProperties& in_proxyProperties,
                                              const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, "Orvex::DriverSupport", "DSConnectionUtils", "ReadHttpProxySettings");
    ReadBooleanSetting(in_proxyProperties.m_useProxyKey, in_settings, out_proxySettings.m_useProxy, false, in_log,
        in_properties);
    // With the proxy off, the host, port, credentials and authentication type keep whatever the
    // caller's record held.
    if (!out_proxySettings.m_useProxy)
    {
        return;
    }
    ReadUTF8StringSetting(in_proxyProperties.m_hostKey, in_settings, out_proxySettings.m_host, true, in_log,
        in_properties);
    ReadPort(in_settings, out_proxySettings.m_port, true, in_log, in_properties, in_proxyProperties.m_portKey);
    ReadUidPwdConnectionSettings(in_settings, out_proxySettings, in_log, in_proxyProperties, in_properties);
    // The type follows from the user name just read, so this must come after the credentials. A
    // password without a user name does not select UIDPWD, and the type then stays as it was.
    if (!out_proxySettings.m_uid.empty())
    {
        out_proxySettings.m_authType = Proxy::UIDPWD;
    }
}

// Collects proxy keys into io_missingSettings without filling a proxy record. The switch itself is
// checked as optional on every call, so it is covered even when the proxy is off.
void DSConnectionUtils::UpdateHttpProxyConnectionSettings(const Settings& in_settings,
                                                          MissingSettings& io_missingSettings,
                                                          Support::ILogger* in_log,
                                                          const DSHttpProxyProperties& in_proxyProperties,
                                                          const DSConnectionSettingProperties& in_properties)
{
    ENTRANCE_LOG(in_log, "Orvex::DriverSupport", "DSConnectionUtils", "UpdateHttpProxyConnectionSettings");
    DSI::DSIConnection::VerifyOptionalSetting(in_proxyProperties.m_useProxyKey, in_settings, io_missingSettings, true);
    // Starts as false so that host and port are not demanded unless the settings turn the proxy
    // on.
    bool useProxy = false;
    ReadBooleanSetting(in_proxyProperties.m_useProxyKey, in_settings, useProxy, false, in_log, in_properties);
    if (useProxy)
    {
        // These are the same two keys that ReadHttpProxySettings reads as required, so the check
        // and the read must stay in step.
        VerifyRequiredSetting(in_proxyProperties.m_hostKey, in_settings, io_missingSettings, in_log, in_properties);
        VerifyRequiredSetting(in_proxyProperties.m_portKey, in_settings, io_missingSettings, in_log, in_properties);
        UpdateUidPwdConnectionSettings(in_settings, io_missingSettings, in_proxyProperties, in_log,
            DSConnectionSettingProperties());
    }
}

} // namespace DriverSupport
} // namespace Orvex
