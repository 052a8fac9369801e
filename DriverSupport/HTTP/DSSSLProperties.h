#pragma once

// The key names and defaults that drive the TLS settings reader.

#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DriverSupport {

struct DSUidPwdProperties;

class DSSSLProperties
{
public:
    DSSSLProperties() :
        m_clientKeyProperties(nullptr),
        m_keyPrefix(""),
        m_supportsTwoWaySsl(false),
        m_allowDetailedSSLErrorMessagesDefault(false),
        m_useWincryptDefault(true)
    {
    }

    // The keys of the client private-key file and its password; null when two-way TLS keys are
    // not provided. Not owned.
    const DSUidPwdProperties* m_clientKeyProperties;
    // Put in front of every key name.
    Support::orvex_wstring m_keyPrefix;
    // When not null, every key but "SSL" is also looked for under this prefix and the name.
    Support::orvex_wstring m_aliasPrefix;
    bool m_supportsTwoWaySsl;
    bool m_allowDetailedSSLErrorMessagesDefault;
    bool m_useWincryptDefault;
};

} // namespace DriverSupport
} // namespace Orvex
