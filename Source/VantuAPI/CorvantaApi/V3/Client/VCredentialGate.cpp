/*
 * Serialises the use of one authenticator through m_busy, which Enter sets under m_mutex and
 * whoever holds the authenticator clears. Fetch works on the calling thread unless a cancellable
 * caller needs a renewal; then Renew does it on m_worker, and m_busy passes to that thread, which
 * clears it at its end. Waiting callers look up from m_changed in short slices and count
 * themselves in m_waiting, so that the last one to give up can set the renewal's abort flag.
 */
#include "VCredentialGate.h"

#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Support/AsyncSignalBlock.h"

#include <chrono>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
// Steps of a wait, between which a cancel is seen.
const std::chrono::milliseconds WAIT_SLICE(20);

thread_local const std::atomic<bool>* t_abort = nullptr;
} // namespace

// Shared by the caller and the worker, since the caller may leave before the worker ends. The
// worker writes m_error and m_credential without the lock, so they may be read only after m_done,
// set under m_mutex, is seen.
struct VCredentialGate::Renewal
{
    std::atomic<bool> m_abort{false};
    bool m_done = false;
    std::exception_ptr m_error;
    VHttpCredentials m_credential;
};

VCredentialGate::VCredentialGate(std::shared_ptr<Authentication::IAuth> in_auth) :
    m_auth(std::move(in_auth)), m_busy(false), m_waiting(0)
{
}

VCredentialGate::~VCredentialGate()
{
    {
        // The lock ends before the join below: Renew takes m_mutex for its last step and could not
        // end otherwise.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_renewal && !m_renewal->m_done)
        {
            m_renewal->m_abort = true;
        }
    }
    if (m_worker.joinable())
    {
        m_worker.join();
    }
}

void VCredentialGate::BindAbort(VHTTPRequest& io_request)
{
    if (nullptr != t_abort)
    {
        io_request.SetCancelFlag(t_abort);
    }
}

const std::atomic<bool>* VCredentialGate::CurrentAbort()
{
    return t_abort;
}

bool VCredentialGate::Leaves(const std::function<bool()>& in_isCancelled)
{
    const VTransferDeadline* const deadline = VTransferDeadline::Current();
    const bool expired = (nullptr != deadline) && deadline->HasExpired();
    if (!expired && !(in_isCancelled && in_isCancelled()))
    {
        return false;
    }
    // Expects m_mutex held and the caller counted in m_waiting. With the starter of a renewal and
    // one caller in Enter the count is 2: the first to leave makes it 1 and the renewal goes on,
    // the second makes it 0 and aborts it.
    if ((0 == --m_waiting) && m_renewal && !m_renewal->m_done)
    {
        m_renewal->m_abort = true;
    }
    if (expired)
    {
        deadline->ThrowExpired();
    }
    return true;
}

bool VCredentialGate::Enter(std::unique_lock<std::mutex>& io_lock, const std::function<bool()>& in_isCancelled)
{
    ++m_waiting;
    while (m_busy)
    {
        if (Leaves(in_isCancelled))
        {
            return false;
        }
        m_changed.wait_for(io_lock, WAIT_SLICE);
    }
    --m_waiting;
    m_busy = true;
    return true;
}

void VCredentialGate::Run(const std::function<void(Authentication::IAuth&)>& in_use)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Enter(lock, std::function<bool()>());
    lock.unlock();
    struct Release
    {
        VCredentialGate& m_gate;
        ~Release()
        {
            std::lock_guard<std::mutex> lock(m_gate.m_mutex);
            m_gate.m_busy = false;
            m_gate.m_changed.notify_all();
        }
    } release{*this};
    in_use(*m_auth);
}

bool VCredentialGate::Fetch(bool in_force, const std::string& in_seen, const std::function<bool()>& in_isCancelled,
                            VHttpCredentials& out_credential)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!Enter(lock, in_isCancelled))
    {
        return false;
    }
    lock.unlock();
    bool handedOver = false;
    struct Release
    {
        VCredentialGate& m_gate;
        const bool& m_handedOver;
        ~Release()
        {
            if (!m_handedOver)
            {
                std::lock_guard<std::mutex> lock(m_gate.m_mutex);
                m_gate.m_busy = false;
                m_gate.m_changed.notify_all();
            }
        }
    } release{*this, handedOver};
    // A credential due for renewal is renewed by a plain fetch; one that is not, only when forced.
    const bool due = m_auth->IsRefreshDue();
    // Example: two threads were refused with value A and the first has renewed it to B. The second
    // comes with in_seen A, finds B, and so takes B without another renewal.
    const bool forced = !due && in_force &&
        (in_seen.empty() || (m_auth->GetAuthCredentials(false).GetValueText() == in_seen));
    if (!in_isCancelled || !(due || forced))
    {
        out_credential = m_auth->GetAuthCredentials(forced);
        return true;
    }
    const std::shared_ptr<Renewal> renewal = std::make_shared<Renewal>();
    lock.lock();
    // The thread of the renewal before has ended its work once the authenticator was free.
    if (m_worker.joinable())
    {
        // Joining with m_mutex held cannot deadlock: the earlier worker cleared m_busy under that
        // mutex as its last step.
        m_worker.join();
    }
    try
    {
        const Support::AsyncSignalBlock blocked;
        m_worker = std::thread([this, renewal, forced]() { Renew(renewal, forced); });
    }
    catch (...)
    {
        // Release locks m_mutex itself while handedOver is false, so the lock has to be given up
        // before the exception reaches it.
        lock.unlock();
        throw;
    }
    handedOver = true;
    m_renewal = renewal;
    ++m_waiting;
    while (!renewal->m_done)
    {
        if (Leaves(in_isCancelled))
        {
            return false;
        }
        m_changed.wait_for(lock, WAIT_SLICE);
    }
    --m_waiting;
    if (renewal->m_error)
    {
        // Callers that waited in Enter meanwhile do not get this error; they go on to a fetch of
        // their own.
        std::rethrow_exception(renewal->m_error);
    }
    out_credential = renewal->m_credential;
    return true;
}

void VCredentialGate::Renew(const std::shared_ptr<Renewal>& in_renewal, bool in_force)
{
    t_abort = &in_renewal->m_abort;
    try
    {
        in_renewal->m_credential = m_auth->GetAuthCredentials(in_force);
    }
    catch (...)
    {
        in_renewal->m_error = std::current_exception();
    }
    t_abort = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    in_renewal->m_done = true;
    m_busy = false;
    m_changed.notify_all();
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
