#pragma once

#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

extern const Support::orvex_wstring DS_PROXY_AUTH_TYPE_KEY;
extern const Support::orvex_wstring DS_PROXY_KRB_REALM_KEY;
extern const Support::orvex_wstring DS_PROXY_KRB_SERVICE_NAME_KEY;
extern const Support::orvex_wstring DS_PROXY_KRB_HOST_FQDN_KEY;
extern const Support::orvex_wstring DS_PROXY_SCHEME_KEY;
// "http" only.
extern const std::vector<std::string> DS_DEFAULT_PROXY_SCHEMES;

} // namespace DriverSupport
} // namespace Orvex
