#include "DriverSupport/Proxy/DSHttpProxyProperties.h"

namespace Orvex {
namespace DriverSupport {

// The texts are written out here rather than copied from the key constants, which live in
// another unit and may not be built yet when a static instance of this record is.
DSHttpProxyProperties::DSHttpProxyProperties() :
    m_useProxyKey("UseProxy"),
    m_hostKey("ProxyHost"),
    m_portKey("ProxyPort"),
    m_ignoreListKey("ProxyIgnoreList"),
    m_authTypeKey("ProxyAuthType"),
    m_krbRealmKey("ProxyKrbRealm"),
    m_krbServiceNameKey("ProxyKrbServiceName"),
    m_krbHostFQDNKey("ProxyKrbHostFQDN"),
    m_schemeKey("ProxyScheme"),
    m_useProxyDefault(false),
    m_supportedSchemes({"http"})
{
}

} // namespace DriverSupport
} // namespace Orvex
