#include "DriverSupport/Proxy/DSProxyConstants.h"

namespace Orvex {
namespace DriverSupport {

const Support::orvex_wstring DS_PROXY_AUTH_TYPE_KEY("ProxyAuthType");
const Support::orvex_wstring DS_PROXY_KRB_REALM_KEY("ProxyKrbRealm");
const Support::orvex_wstring DS_PROXY_KRB_SERVICE_NAME_KEY("ProxyKrbServiceName");
const Support::orvex_wstring DS_PROXY_KRB_HOST_FQDN_KEY("ProxyKrbHostFQDN");
const Support::orvex_wstring DS_PROXY_SCHEME_KEY("ProxyScheme");
const std::vector<std::string> DS_DEFAULT_PROXY_SCHEMES = {"http"};

} // namespace DriverSupport
} // namespace Orvex
