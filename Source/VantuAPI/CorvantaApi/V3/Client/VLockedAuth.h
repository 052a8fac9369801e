// An authenticator over the client manager's one: every credential fetch goes through the
// manager's credential gate, so that no two threads of a connection refresh its token at the same
// time, and hands out a copy of its own, which a refresh on another thread does not change. A
// forced refresh renews only the token this authenticator handed out last, not one that another
// thread has already replaced. With a cancel flag, a fetch that waits for a refresh ends with
// HY008 once the flag is set. For one thread at a time.
#pragma once

#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VCredentialGate;

class VLockedAuth : public Authentication::IAuth
{
public:
    VLockedAuth(std::shared_ptr<Authentication::IAuth> in_auth, std::shared_ptr<VCredentialGate> in_gate,
                const std::atomic<bool>* in_cancelFlag);
    ~VLockedAuth() override = default;

    VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override;
    const Authentication::VAuthType& GetAuthType() const override;
    const std::string& GetBaseUrl() const override;
    std::string_view GetUniverseDomain() const override;
    void SetAutoRefresh(bool in_autoRefresh) override;

private:
    std::shared_ptr<Authentication::IAuth> m_auth;
    std::shared_ptr<VCredentialGate> m_gate;
    const std::atomic<bool>* m_cancelFlag;
    VHttpCredentials m_copy;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
