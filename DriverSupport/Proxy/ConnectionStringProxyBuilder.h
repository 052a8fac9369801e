#pragma once

// Builds a proxy from connection settings, driven by a record of key names.

#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DSI/DSIConnSettingMaps.h"
#include "DriverSupport/Proxy/DSHttpProxyProperties.h"
#include "DriverSupport/Proxy/IProxyBuilder.h"

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

class ConnectionStringProxyBuilder : public IProxyBuilder
{
public:
    // All four are referenced, not copied: they must outlive the builder.
    ConnectionStringProxyBuilder(Support::ILogger* in_logger, const DSI::DSIConnSettingRequestMap& in_settings,
                                 const DSHttpProxyProperties& in_properties,
                                 const DSConnectionSettingProperties& in_aliases);
    virtual ~ConnectionStringProxyBuilder() {}

    Proxy* Build() override;

    // Credential keys "ProxyUID", "ProxyPWD" and "ProxyEncryptedPWD", no pass phrase.
    static const DSHttpProxyProperties DEFAULT_PROXY_PROPERTIES;

private:
    Support::ILogger* m_logger;
    const DSI::DSIConnSettingRequestMap& m_settings;
    const DSHttpProxyProperties& m_properties;
    const DSConnectionSettingProperties& m_aliases;
};

} // namespace DriverSupport
} // namespace Orvex
