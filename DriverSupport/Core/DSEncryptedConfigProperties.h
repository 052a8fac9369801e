#pragma once

#include "DriverSupport/GeneralUtils/DSEncryptionProperties.h"
#include "Support/orvex_wstring.h"

#include <string>

namespace Orvex {
namespace DriverSupport {

// One setting that may be given in plain text or as encrypted hexadecimal text.
struct DSEncryptedConfigProperties
{
    DSEncryptedConfigProperties() : m_isRequired(false) {}

    DSEncryptionProperties m_encryptionProperties;
    Support::orvex_wstring m_configKey;
    Support::orvex_wstring m_encryptedConfigKey;
    // The result (UTF-8).
    std::string m_configValue;
    // The plain key is required when the encrypted one is absent.
    bool m_isRequired;
};

} // namespace DriverSupport
} // namespace Orvex
