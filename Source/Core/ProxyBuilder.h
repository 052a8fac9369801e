// Chooses the HTTP proxy of the REST transport: the connection's proxy keys, else the driver-wide
// keys, else the environment variable HTTP_PROXY.
#pragma once

#include "Source/Core/VDriver.h"
#include "DSI/DSIConnSettingMaps.h"
#include "DriverSupport/HTTP/Uri.h"
#include "Source/Utils/ICodec.h"

#include <memory>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace DriverSupport {
class Proxy;
}
namespace Vantu {

class ProxyBuilder
{
public:
    void ReadProxySettings(
        const DSI::DSIConnSettingRequestMap& in_settings,
        const VDriverPropertyMap& in_driverProperties,
        const std::shared_ptr<ICodec>& in_codec,
        Support::ILogger* in_logger);

    // Null when no proxy was found.
    std::shared_ptr<DriverSupport::Proxy> BuildProxy() const;

    const DriverSupport::Uri& GetUri() const { return m_uri; }

private:
    DriverSupport::Uri m_uri;
};

} // namespace Vantu
} // namespace Orvex
