#pragma once

namespace Orvex {
namespace DriverSupport {

class Proxy;

class IProxyBuilder
{
public:
    virtual ~IProxyBuilder() {}

    // A new proxy owned by the caller, or null when no proxy is configured.
    virtual Proxy* Build() = 0;
};

} // namespace DriverSupport
} // namespace Orvex
