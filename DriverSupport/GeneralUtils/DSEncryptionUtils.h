#pragma once

// Static operations over OpenSSL: HMAC-SHA256, digests, Base64, the DES password hash, random
// bytes and AES-256-CTR encryption to and from hexadecimal text.

#include "DriverSupport/GeneralUtils/DSEncryptionProperties.h"

#include "Support/AutoArrayPtr.h"

#include <cstddef>
#include <string>

namespace Orvex {
namespace DriverSupport {

class DSEncryptionUtils
{
public:
    // HMAC-SHA256 of the data under the key; the output needs 32 bytes. Returns the length
    // written. A smaller output throws the plain text of the failure (not an ErrorException).
    static unsigned int hmac(const Support::AutoArrayPtr<unsigned char>& in_key, const std::string& in_data,
                             unsigned char* out_buffer, unsigned int in_bufferLength);

    // SHA-256 of the data into 32 bytes.
    static void SHA2Hash(const unsigned char* in_data, std::size_t in_length, unsigned char* out_buffer);

    // The digest named by the text; false when it cannot be computed.
    static bool EVP_Q_digestHash(const char* in_digestName, const unsigned char* in_data, std::size_t in_length,
                                 unsigned char* out_buffer);

    // Standard Base64 with padding and without line breaks.
    static void Base64Encode(const unsigned char* in_data, std::size_t in_length, std::string& out_text);

    static void Base64Decode(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& out_bytes);

    // Adds missing padding, decodes and puts a zero byte after the decoded bytes.
    static void Base64PadAndDecode(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& out_bytes);

    // The traditional DES-based password hash: the two salt characters and 11 more.
    static void DESEncrypt(const std::string& in_password, const std::string& in_salt, std::string& out_hash);

    static void GenerateRandomBytes(unsigned char* out_buffer, std::size_t in_length);

    // The text encrypted with AES-256-CTR under the properties, as upper-case hexadecimal.
    static void EncryptToHex(const std::string& in_plainText, std::string& out_hex,
                             const DSEncryptionProperties& in_properties, bool in_unused = false);

    static void DecryptFromHex(const std::string& in_hex, std::string& out_plainText,
                               const DSEncryptionProperties& in_properties);
};

} // namespace DriverSupport
} // namespace Orvex
