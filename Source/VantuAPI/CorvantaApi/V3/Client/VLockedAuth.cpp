/*
 * Hands out its own copy of the credential, filled through the gate's Fetch, and passes the
 * auto-refresh setting through the gate's Run. The type, base URL and universe domain are read
 * from the authenticator directly, without waiting for the gate.
 */
#include "VLockedAuth.h"

#include "DSI/OperationCanceledException.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"

#include <functional>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VLockedAuth::VLockedAuth(std::shared_ptr<Authentication::IAuth> in_auth, std::shared_ptr<VCredentialGate> in_gate,
                         const std::atomic<bool>* in_cancelFlag) :
    m_auth(std::move(in_auth)), m_gate(std::move(in_gate)), m_cancelFlag(in_cancelFlag)
{
}

VHttpCredentials& VLockedAuth::GetAuthCredentials(bool in_forceRefresh)
{
    const std::atomic<bool>* const flag = m_cancelFlag;
    std::function<bool()> isCancelled;
    // Without a flag isCancelled stays empty, and Fetch then makes a renewal on the calling
    // thread.
    if (nullptr != flag)
    {
        isCancelled = [flag]() { return flag->load(); };
    }
    // A cancelled fetch leaves m_copy as it was. The reference returned below is to m_copy itself,
    // so the next successful fetch changes what an earlier caller still refers to.
    if (!m_gate->Fetch(in_forceRefresh, m_copy.GetValueText(), isCancelled, m_copy))
    {
        throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
    }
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
    m_gate->Run([in_autoRefresh](Authentication::IAuth& io_auth) { io_auth.SetAutoRefresh(in_autoRefresh); });
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
