#include "VLockedAuth.h"

#include "Support/CriticalSectionLock.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VLockedAuth::VLockedAuth(std::shared_ptr<Authentication::IAuth> in_auth, std::shared_ptr<CriticalSection> in_lock) :
    m_auth(std::move(in_auth)), m_lock(std::move(in_lock))
{
}

VHttpCredentials& VLockedAuth::GetAuthCredentials(bool in_forceRefresh)
{
    CriticalSectionLock lock(*m_lock);
    m_copy = m_auth->GetAuthCredentials(in_forceRefresh);
    return m_copy;
}

const Authentication::VAuthType& VLockedAuth::GetAuthType() const
{
    return m_auth->GetAuthType();
}

const std::string& VLockedAuth::GetBaseUrl() const
{
    return m_auth->GetBaseUrl();
}

std::string_view VLockedAuth::GetUniverseDomain() const
{
    return m_auth->GetUniverseDomain();
}

void VLockedAuth::SetAutoRefresh(bool in_autoRefresh)
{
    CriticalSectionLock lock(*m_lock);
    m_auth->SetAutoRefresh(in_autoRefresh);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
