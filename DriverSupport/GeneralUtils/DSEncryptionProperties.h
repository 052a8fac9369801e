#pragma once

// Where an encrypted value's pass phrase and salt come from, and how its text is marked. The
// record does not own the pass phrase or the salt.

#include <cstdint>
#include <string>

namespace Orvex {
namespace DriverSupport {

struct DSEncryptionProperties
{
    DSEncryptionProperties() :
        m_firstText("DPAPI_"),
        m_secondText("_"),
        m_prefix("_"),
        m_key(nullptr),
        m_salt(nullptr),
        m_keyLength(0),
        m_encryptionMode(1),
        m_usePrefix(false),
        m_isSaltRequired(true)
    {
    }

    DSEncryptionProperties(const std::string& in_firstText, const std::string& in_secondText,
                           const std::string& in_prefix, const unsigned char* in_key,
                           const unsigned char* in_salt, std::int16_t in_keyLength,
                           std::int32_t in_encryptionMode, bool in_usePrefix, bool in_isSaltRequired) :
        m_firstText(in_firstText),
        m_secondText(in_secondText),
        m_prefix(in_prefix),
        m_key(in_key),
        m_salt(in_salt),
        m_keyLength(in_keyLength),
        m_encryptionMode(in_encryptionMode),
        m_usePrefix(in_usePrefix),
        m_isSaltRequired(in_isSaltRequired)
    {
    }

    // Not read by this library.
    std::string m_firstText;
    std::string m_secondText;
    // Marks encrypted hexadecimal text when m_usePrefix is set.
    std::string m_prefix;
    // Pass phrase (m_keyLength bytes) and 8-byte salt of the key derivation; null = none.
    const unsigned char* m_key;
    const unsigned char* m_salt;
    std::int16_t m_keyLength;
    // Only 0 lets EncryptToHex write the prefix.
    std::int32_t m_encryptionMode;
    bool m_usePrefix;
    bool m_isSaltRequired;
};

// The process-wide defaults: no pass phrase and no salt.
extern const DSEncryptionProperties DEFAULT_ENCRYPTION_PROPERTIES;

} // namespace DriverSupport
} // namespace Orvex
