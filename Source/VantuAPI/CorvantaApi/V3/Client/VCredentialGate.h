// The one way of a connection's threads to its authenticator: one thread uses it at a time. A
// caller that can be cancelled has a renewal of the credential made on a thread of its own and
// stops waiting for it, or for another thread's use, once it is cancelled; the renewal goes on for
// the callers still waiting and is aborted when none is left.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Orvex {
namespace Vantu {
namespace Authentication {
class IAuth;
}
namespace CorvantaApi {
namespace V3 {

class VHTTPRequest;
class VHttpCredentials;

class VCredentialGate
{
public:
    explicit VCredentialGate(std::shared_ptr<Authentication::IAuth> in_auth);

    // Aborts a renewal in flight and waits for its end.
    ~VCredentialGate();

    VCredentialGate(const VCredentialGate&) = delete;
    VCredentialGate& operator=(const VCredentialGate&) = delete;

    // Copies the credential into out_credential, renewed first when it is due, or when in_force
    // and its value is still in_seen (any value when in_seen is empty). With in_isCancelled the
    // waits end once it answers true (false then; out_credential stays) or at the thread's
    // deadline (HYT00); the error of a renewal this call started is raised here.
    bool Fetch(bool in_force, const std::string& in_seen, const std::function<bool()>& in_isCancelled,
               VHttpCredentials& out_credential);

    // Runs in_use on the authenticator on the calling thread once no other thread uses it.
    void Run(const std::function<void(Authentication::IAuth&)>& in_use);

    // Gives a token request the abort flag of the renewal that the calling thread makes, if any.
    static void BindAbort(VHTTPRequest& io_request);

    // The abort flag of the renewal that the calling thread makes; null when it makes none.
    static const std::atomic<bool>* CurrentAbort();

private:
    struct Renewal;

    // Waits until no thread uses the authenticator, then takes it; false when the caller left.
    bool Enter(std::unique_lock<std::mutex>& io_lock, const std::function<bool()>& in_isCancelled);

    // True when the caller stops waiting; the last caller to leave aborts the renewal in flight.
    bool Leaves(const std::function<bool()>& in_isCancelled);

    void Renew(const std::shared_ptr<Renewal>& in_renewal, bool in_force);

    std::shared_ptr<Authentication::IAuth> m_auth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // A thread uses the authenticator.
    bool m_busy;
    // Callers waiting in the gate.
    int m_waiting;
    std::shared_ptr<Renewal> m_renewal;
    std::thread m_worker;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
