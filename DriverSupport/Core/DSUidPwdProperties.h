#pragma once

#include "DriverSupport/GeneralUtils/DSEncryptionProperties.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DriverSupport {

// Where a user name and password are looked for: each key is m_keyPrefix followed by its name;
// a fallback family (not owned) is tried after this one.
struct DSUidPwdProperties
{
    DSUidPwdProperties()
        : m_fallbackProperties(nullptr), m_isUidRequired(false), m_isPwdRequired(false)
    {
    }

    DSEncryptionProperties m_encryptionProperties;
    Support::orvex_wstring m_uidKey;
    Support::orvex_wstring m_pwdKey;
    Support::orvex_wstring m_encryptedPwdKey;
    Support::orvex_wstring m_keyPrefix;
    const DSUidPwdProperties* m_fallbackProperties;
    bool m_isUidRequired;
    bool m_isPwdRequired;
};

} // namespace DriverSupport
} // namespace Orvex
