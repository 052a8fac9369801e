// An authenticator over the client manager's one: every credential fetch takes the manager's
// credential lock, so that no two threads of a connection refresh its token at the same time, and
// hands out a copy of its own, which a refresh on another thread does not change. For one thread
// at a time.
#pragma once

#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvex {
namespace Support {
class CriticalSection;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VLockedAuth : public Authentication::IAuth
{
public:
    VLockedAuth(std::shared_ptr<Authentication::IAuth> in_auth, std::shared_ptr<Support::CriticalSection> in_lock);
    ~VLockedAuth() override = default;

    VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override;
    const Authentication::VAuthType& GetAuthType() const override;
    const std::string& GetBaseUrl() const override;
    std::string_view GetUniverseDomain() const override;
    void SetAutoRefresh(bool in_autoRefresh) override;

private:
    std::shared_ptr<Authentication::IAuth> m_auth;
    std::shared_ptr<Support::CriticalSection> m_lock;
    VHttpCredentials m_copy;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
