#pragma once

#include "DriverSupport/Core/DSUidPwdSettings.h"
#include "DriverSupport/Proxy/Proxy.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace DriverSupport {

// The plain result of the record form of the proxy reader.
class DSHttpProxySettings : public DSUidPwdSettings
{
public:
    DSHttpProxySettings() : m_port(0), m_authType(Proxy::NONE), m_useProxy(false) {}

    std::string m_host;
    std::uint16_t m_port;
    Proxy::AuthType m_authType;
    bool m_useProxy;
};

} // namespace DriverSupport
} // namespace Orvex
