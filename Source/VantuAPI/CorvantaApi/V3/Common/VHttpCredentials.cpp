/*
 * Keeps a credential together with an absolute expiry on the system clock and turns kind and value
 * into a finished header line. Both constructors and SetCredential end in SetExpireTime, so a new
 * value gets a new expiry. IsExpired and GetRemainingTimeToLive compare that stored time with the
 * current one, so a change of the system clock shifts their answers.
 */
#include "VHttpCredentials.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

const char* const VHttpCredentials::AuthorizationHeaderPrefixes::BASIC = "Authorization: Basic ";
const char* const VHttpCredentials::AuthorizationHeaderPrefixes::BEARER_TOKEN = "Authorization: Bearer ";

namespace {
const std::uint64_t EXPIRY_MARGIN_SECONDS = 30;
// Far enough for any lifetime to stay representable in the clock's 64-bit nanoseconds.
const std::uint64_t MAX_LIFETIME_SECONDS = 100ULL * 365 * 24 * 3600;
} // namespace

VHttpCredentials::VHttpCredentials() : m_kind(HTTP_CREDENTIALS_NONE), m_value(std::string())
{
    SetExpireTime(3600);
}

VHttpCredentials::VHttpCredentials(HttpCredentialsType in_kind, std::string in_value,
                                   std::uint64_t in_lifetimeSeconds) :
    m_kind(in_kind), m_value(std::move(in_value))
{
    SetExpireTime(in_lifetimeSeconds);
}

void VHttpCredentials::SetCredential(HttpCredentialsType in_kind, std::string in_value,
                                     std::uint64_t in_lifetimeSeconds)
{
    m_kind = in_kind;
    m_value = std::move(in_value);
    SetExpireTime(in_lifetimeSeconds);
}

void VHttpCredentials::SetExpireTime(std::uint64_t in_lifetimeSeconds)
{
    std::uint64_t seconds = in_lifetimeSeconds;
    // The cap must come before the signed cast and the conversion to clock ticks below, which a
    // huge unsigned lifetime would overflow.
    if (seconds > MAX_LIFETIME_SECONDS)
    {
        seconds = MAX_LIFETIME_SECONDS;
    }
    // 3600 becomes 3570 and 30 becomes 0, which is expired at once; 29 stays 29, because the
    // unsigned subtraction would wrap.
    if (seconds >= EXPIRY_MARGIN_SECONDS)
    {
        seconds -= EXPIRY_MARGIN_SECONDS;
    }
    m_expiryTime = std::chrono::system_clock::now() +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(static_cast<std::int64_t>(seconds)));
}

bool VHttpCredentials::IsExpired() const
{
    if ((HTTP_CREDENTIALS_NONE == m_kind) || (HTTP_CREDENTIALS_BASIC == m_kind))
    {
        return false;
    }
    return std::chrono::system_clock::now() >= m_expiryTime;
}

std::int64_t VHttpCredentials::GetRemainingTimeToLive() const
{
    // The margin is already taken off, so a fresh 3600 s lifetime reads at most 3570.
    return std::chrono::duration_cast<std::chrono::seconds>(m_expiryTime - std::chrono::system_clock::now()).count();
}

std::string VHttpCredentials::GetAuthHeader() const
{
    const std::string& value = GetValueText();
    switch (m_kind)
    {
        case HTTP_CREDENTIALS_NONE: return std::string();
        case HTTP_CREDENTIALS_BASIC: return AuthorizationHeaderPrefixes::BASIC + value;
        case HTTP_CREDENTIALS_BEARER: return AuthorizationHeaderPrefixes::BEARER_TOKEN + value;
        // A raw value goes out unchanged, so it must already hold the whole header line.
        default: return value;
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
