// The per-connection entry of every REST call: attaches the authenticator's credential, lends a
// pooled API client to one request at a time and repeats exchanges with randomised back-off
// while the response asks for it.
#pragma once

#include "Support/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace Authentication {
class IAuth;
}
namespace CorvantaApi {
namespace V3 {

class VApiClient;
class VCredentialGate;
class VHTTPRequest;
class VHTTPResponse;

class VClientManager
{
public:
    VClientManager(std::shared_ptr<Authentication::IAuth> in_auth, const VantuSettings& in_settings,
                   Support::ILogger* in_log, std::string in_userAgent);
    VClientManager(std::shared_ptr<Authentication::IAuth> in_auth, const VantuSettings& in_settings,
                   Support::ILogger* in_log);
    virtual ~VClientManager();

    VClientManager(const VClientManager&) = delete;
    VClientManager& operator=(const VClientManager&) = delete;

    // Forces a credential refresh; true when its value is not empty.
    bool Authenticate();

    // No effect: the libcurl debug output follows the logger's level.
    void SetCurlLogging(bool in_enable);

    // Sends, repeating and waiting while the response asks; the result of the last attempt.
    bool ExecuteRetriable(VHTTPRequest& in_request, VHTTPResponse& out_response);

    // One attempt, with one immediate repetition after a first 401.
    bool Execute(VHTTPRequest& in_request, VHTTPResponse& out_response);

    // Attaches a credential, runs the exchange on a pooled client and post-processes.
    bool GetNextClientAndExecute(VHTTPRequest& in_request, VHTTPResponse& out_response, bool in_forceRefresh);

    // Waits, shortened to the thread's deadline (then HYT00), until the time has passed or the
    // request is cancelled; false when cancelled.
    static bool WaitUnlessCancelled(const VHTTPRequest& in_request, std::int64_t in_waitMs);

    // The number of idle API clients.
    std::size_t GetIdleClientCount() const;

    const std::shared_ptr<Authentication::IAuth>& GetAuth() const { return m_auth; }

    // The authenticator for a user outside this manager (one thread at a time): its fetches pass
    // the same credential gate as this manager's requests, and end with HY008 once the cancel flag
    // (may be null) is set.
    std::shared_ptr<Authentication::IAuth> ShareAuth(const std::atomic<bool>* in_cancelFlag = nullptr) const;

private:
    Support::ILogger* m_log;
    std::shared_ptr<Authentication::IAuth> m_auth;
    // Shared with the authenticators ShareAuth gives, which may outlive the manager.
    std::shared_ptr<VCredentialGate> m_gate;
    std::list<std::unique_ptr<VApiClient>> m_idleClients;
    Support::CriticalSection m_poolLock;
    const VantuSettings& m_settings;
    std::string m_userAgent;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
