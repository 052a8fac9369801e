#pragma once

// The configuration of an HTTP client: TLS settings, proxy and redirect handling.

#include "DriverSupport/HTTP/DSSSLSettings.h"

#include <memory>

namespace Orvex {
namespace DriverSupport {

class Proxy;

struct HTTPClientConfig
{
    HTTPClientConfig() : m_followRedirects(false) {}

    DSSSLSettings m_sslSettings;
    // Null means no proxy.
    std::shared_ptr<Proxy> m_proxy;
    bool m_followRedirects;
};

} // namespace DriverSupport
} // namespace Orvex
