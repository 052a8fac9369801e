// Helpers of the authentication tests: settings in the default universe, an RSA test key made
// with the crypto library, environment variables set for one scope, and JWT decoding.
#pragma once

#include "Source/Core/VantuSettings.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AuthTest {

// Settings with the default endpoints (or the given endpoint entries).
inline std::unique_ptr<Orvex::Vantu::VantuSettings> DefaultSettings(const std::vector<std::string>& in_entries = {})
{
    std::unique_ptr<Orvex::Vantu::VantuSettings> settings(new Orvex::Vantu::VantuSettings());
    Orvex::VantuApi::ServiceUris::Builder builder;
    if (!in_entries.empty())
    {
        builder.ParseUris(in_entries);
    }
    settings->m_serviceUris = builder.Build();
    return settings;
}

// A 2048-bit RSA key: its PEM private key and its key object for verifying.
struct RsaKey
{
    RsaKey()
    {
        EVP_PKEY_CTX* const context = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_CTX_set_rsa_keygen_bits(context, 2048);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
        BIO* const bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, m_key, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        m_pem.assign(data, static_cast<std::size_t>(length));
        BIO_free(bio);
    }
    ~RsaKey() { EVP_PKEY_free(m_key); }

    // True when the signature verifies over the input with SHA-256 and PKCS#1 v1.5.
    bool Verify(const std::string& in_input, const std::string& in_signature) const
    {
        EVP_MD_CTX* const context = EVP_MD_CTX_new();
        const bool ok = (1 == EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, m_key)) &&
            (1 == EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(in_signature.data()),
                      in_signature.size(), reinterpret_cast<const unsigned char*>(in_input.data()), in_input.size()));
        EVP_MD_CTX_free(context);
        return ok;
    }

    EVP_PKEY* m_key = nullptr;
    std::string m_pem;
};

// Base64url without padding decoded (the test's own decoder).
inline std::string Base64UrlDecode(const std::string& in_text)
{
    static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : in_text)
    {
        const std::string::size_type value = ALPHABET.find(c);
        if (std::string::npos == value)
        {
            return std::string("<bad>");
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

inline std::vector<std::string> SplitDots(const std::string& in_text)
{
    std::vector<std::string> parts(1);
    for (char c : in_text)
    {
        if ('.' == c)
        {
            parts.emplace_back();
        }
        else
        {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// Sets (or, with no value, unsets) a variable for the life of the object, then restores it.
class ScopedEnv
{
public:
    ScopedEnv(const char* in_name, const std::optional<std::string>& in_value) : m_name(in_name)
    {
        const char* const old = std::getenv(in_name);
        if (nullptr != old)
        {
            m_old = old;
        }
        if (in_value)
        {
            ::setenv(in_name, in_value->c_str(), 1);
        }
        else
        {
            ::unsetenv(in_name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old)
        {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        }
        else
        {
            ::unsetenv(m_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace AuthTest
