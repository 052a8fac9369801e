#pragma once

// The key names and defaults that drive a proxy reader; the credential keys and their encryption
// come from the user-and-password part.

#include "DriverSupport/Core/DSUidPwdProperties.h"

#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class DSHttpProxyProperties : public DSUidPwdProperties
{
public:
    // The defaults of the key names and the switch; no credential keys.
    DSHttpProxyProperties();

    Support::orvex_wstring m_useProxyKey;
    Support::orvex_wstring m_hostKey;
    Support::orvex_wstring m_portKey;
    Support::orvex_wstring m_ignoreListKey;
    Support::orvex_wstring m_authTypeKey;
    Support::orvex_wstring m_krbRealmKey;
    Support::orvex_wstring m_krbServiceNameKey;
    Support::orvex_wstring m_krbHostFQDNKey;
    Support::orvex_wstring m_schemeKey;
    bool m_useProxyDefault;
    std::vector<std::string> m_supportedSchemes;
};

} // namespace DriverSupport
} // namespace Orvex
