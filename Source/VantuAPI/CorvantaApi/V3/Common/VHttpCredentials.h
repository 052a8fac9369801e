// One access credential (kind, value, expiry) and its Authorization header line.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

enum HttpCredentialsType : std::int32_t
{
    HTTP_CREDENTIALS_NONE = 0,
    HTTP_CREDENTIALS_BASIC = 1,
    HTTP_CREDENTIALS_BEARER = 2,
    HTTP_CREDENTIALS_RAW = 3
};

class VHttpCredentials
{
public:
    struct AuthorizationHeaderPrefixes
    {
        static const char* const BASIC;
        static const char* const BEARER_TOKEN;
    };

    typedef std::variant<std::string> CredentialValue;

    // Kind none, empty value, 3600 s lifetime.
    VHttpCredentials();
    VHttpCredentials(HttpCredentialsType in_kind, std::string in_value, std::uint64_t in_lifetimeSeconds);
    VHttpCredentials(const VHttpCredentials&) = default;
    VHttpCredentials& operator=(const VHttpCredentials&) = default;
    VHttpCredentials(VHttpCredentials&&) noexcept = default;
    VHttpCredentials& operator=(VHttpCredentials&&) noexcept = default;
    virtual ~VHttpCredentials() = default;

    void SetCredential(HttpCredentialsType in_kind, std::string in_value, std::uint64_t in_lifetimeSeconds);

    // Expiry = now + seconds, 30 s earlier when the lifetime is at least 30 s.
    void SetExpireTime(std::uint64_t in_lifetimeSeconds);

    // Never for kinds none and basic.
    bool IsExpired() const;

    // Whole seconds until expiry, truncated toward zero; negative once expired.
    std::int64_t GetRemainingTimeToLive() const;

    const CredentialValue& GetCredentials() const { return m_value; }
    const std::string& GetValueText() const { return std::get<std::string>(m_value); }
    HttpCredentialsType GetKind() const { return m_kind; }

    // "Authorization: Basic v", "Authorization: Bearer v", empty for none, the value for raw.
    std::string GetAuthHeader() const;

private:
    std::chrono::system_clock::time_point m_expiryTime;
    HttpCredentialsType m_kind;
    CredentialValue m_value;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
