/*
 * Sends service requests through a pool of reusable clients and decides what follows a failure.
 * The calls nest: ExecuteRetriable repeats with back-off, Execute turns failures marked for retry
 * into false and answers a 401 with one more attempt, and GetNextClientAndExecute fetches the
 * credential, borrows a client and runs the exchange. The response carries the verdict upwards
 * through ShouldRetry, its status and its error. Cancellation noticed between these steps is no
 * error: the response is marked interrupted and the call returns true. The pool lock is not held
 * during a transfer, so requests can run side by side.
 */
#include "VClientManager.h"

#include "Source/Core/VantuSettings.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VLockedAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpUnauthorizedException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VOperationTimedOutException.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/Exceptions/VTransferException.h"
#include "Source/VantuAPI/Exceptions/VantuApiException.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VClientManager";
// Stands in for a time-out of 0 when the service answers 500; the general back-off receives the 0
// itself.
const std::int64_t SERVER_ERROR_BUDGET_WITHOUT_TIMEOUT_MS = 300;
// Attempts of a request that changes nothing on the service, after transfers that failed on the way.
const int TRANSFER_ATTEMPTS = 5;
// Longest single sleep, and so roughly the longest delay before a cancellation is noticed during a
// wait.
const std::int64_t WAIT_SLICE_MS = 20;
} // namespace

// Sleeps in slices: a wait of 50 ms becomes about 20, 20 and 10. Returns false as soon as the
// request is found cancelled and true once the time is up. The steady clock keeps the wait
// independent of changes to the system time.
bool VClientManager::WaitUnlessCancelled(const VHTTPRequest& in_request, std::int64_t in_waitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(VTransferDeadline::Clamp(in_waitMs));
    while (!in_request.IsCancelled())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            // The thread's deadline is consulted after the wait and before the caller sends
            // anything again.
            VTransferDeadline::Check();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left.count(), WAIT_SLICE_MS)));
    }
    return false;
}

// The gate is built from m_auth, since in_auth has been moved from by then; m_auth must therefore
// be declared before m_gate.
VClientManager::VClientManager(std::shared_ptr<Authentication::IAuth> in_auth, const VantuSettings& in_settings,
                               ILogger* in_log, std::string in_userAgent) :
    m_log(in_log),
    m_auth(std::move(in_auth)),
    m_gate(std::make_shared<VCredentialGate>(m_auth)),
    m_settings(in_settings),
    m_userAgent(std::move(in_userAgent))
{
}

VClientManager::VClientManager(std::shared_ptr<Authentication::IAuth> in_auth, const VantuSettings& in_settings,
                               ILogger* in_log) :
    VClientManager(std::move(in_auth), in_settings, in_log, VUtilities::GetUserAgentString())
{
}

VClientManager::~VClientManager() {}

// Judges by the value text alone: an empty one means false, and an exception from the credential
// source passes to the caller.
bool VClientManager::Authenticate()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Authenticate");
    const VHttpCredentials& credentials = m_auth->GetAuthCredentials(true);
    return !credentials.GetValueText().empty();
}

// The argument has no effect; the clients derive libcurl's debug output from the logger's level.
void VClientManager::SetCurlLogging(bool) {}

// The wrapper gets the same gate that GetNextClientAndExecute uses, so its holder and the requests
// share one.
std::shared_ptr<Authentication::IAuth> VClientManager::ShareAuth(const std::atomic<bool>* in_cancelFlag) const
{
    return std::make_shared<VLockedAuth>(m_auth, m_gate, in_cancelFlag);
}

// Clients out on an exchange are not counted, and the number may change as soon as the lock is
// released.
std::size_t VClientManager::GetIdleClientCount() const
{
    CriticalSectionLock lock(m_poolLock);
    return m_idleClients.size();
}

// in_forceRefresh is set by Execute after a 401. The request still holds the refused token then,
// and the gate compares against it.
bool VClientManager::GetNextClientAndExecute(VHTTPRequest& in_request, VHTTPResponse& out_response,
                                             bool in_forceRefresh)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextClientAndExecute");
    {
        // After a 401, a token that another request has already replaced is not refreshed again.
        VHttpCredentials credential;
        // When Fetch returns false, the request keeps the credentials it had.
        if (m_gate->Fetch(in_forceRefresh, in_request.GetAuthCredentials().GetValueText(),
                [&in_request]() { return in_request.IsCancelled(); }, credential))
        {
            in_request.SetAuthCredentials(credential);
        }
    }
    // Fetching may take a while, so cancellation is checked again before a client is taken.
    if (in_request.IsCancelled())
    {
        out_response.InterruptResponse();
        return true;
    }
    std::unique_ptr<VApiClient> client;
    {
        CriticalSectionLock lock(m_poolLock);
        if (!m_idleClients.empty())
        {
            client = std::move(m_idleClients.front());
            m_idleClients.pop_front();
        }
    }
    if (!client)
    {
        // Built outside the lock, so other threads need not wait for it. A client is created only
        // when none is idle, which bounds the pool by the largest number of simultaneous requests.
        client.reset(new VApiClient(m_settings, m_log, m_userAgent));
    }
    // A client whose exchange throws is destroyed with the unique pointer.
    client->Reset();
    const bool result = client->Execute(in_request, out_response);
    {
        CriticalSectionLock lock(m_poolLock);
        m_idleClients.push_back(std::move(client));
    }
    // The client is already back in the pool, so a cancelled request does not cost a connection.
    // The partial answer is not post-processed.
    if (in_request.IsCancelled())
    {
        out_response.InterruptResponse();
        return true;
    }
    out_response.PostProcess();
    return result;
}

bool VClientManager::Execute(VHTTPRequest& in_request, VHTTPResponse& out_response)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Execute");
    if (in_request.IsCancelled())
    {
        out_response.InterruptResponse();
        return true;
    }
    // Only a request without a base address gets the service's; one that brings its own keeps it.
    if (in_request.GetBaseURL().empty() && m_settings.m_serviceUris)
    {
        in_request.SetBaseURL(m_settings.m_serviceUris->GetRestApiUri().ToString(false));
        out_response.SetBaseUrl(in_request.GetBaseURL());
    }
    try
    {
        // Clears the previous attempt, so that ShouldRetry in the handlers speaks of this one.
        out_response.Reset();
        return GetNextClientAndExecute(in_request, out_response, false);
    }
    catch (const VHttpUnauthorizedException&)
    {
        if (!out_response.ShouldRetry())
        {
            throw;
        }
        out_response.Reset();
        // Runs inside a handler, so the handlers below do not cover it: whatever the second
        // attempt throws, a second 401 included, goes straight to the caller.
        return GetNextClientAndExecute(in_request, out_response, true);
    }
    catch (const VantuApiExceptions::VantuApiException&)
    {
        if (!out_response.ShouldRetry())
        {
            throw;
        }
        return false;
    }
    catch (const ErrorException&)
    {
        if (!out_response.ShouldRetry())
        {
            throw;
        }
        return false;
    }
}

// Keeps two back-offs, each with its own elapsed time and budget, so 500 answers do not use up the
// waits of other failures.
bool VClientManager::ExecuteRetriable(VHTTPRequest& in_request, VHTTPResponse& out_response)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteRetriable");
    const std::int64_t budget = m_settings.m_timeoutMs;
    std::unique_ptr<VExponentialBackoff> general(VExponentialBackoff::CreateDefaultExponentialBackoff(m_log));
    std::unique_ptr<VExponentialBackoff> serverError(VExponentialBackoff::CreateDefaultExponentialBackoff(m_log));
    general->SetMaxElapsedTime(budget);
    serverError->SetMaxElapsedTime((0 == budget) ? SERVER_ERROR_BUDGET_WITHOUT_TIMEOUT_MS : budget);
    general->Reset();
    serverError->Reset();

    bool ok = false;
    int transferFailures = 0;
    for (;;)
    {
        try
        {
            ok = Execute(in_request, out_response);
        }
        catch (const VantuApiExceptions::VTransferException&)
        {
            // A read is sent again after a failed transfer; a request that may change something is not.
            if ((DriverSupport::HTTPRequestType::HTTP_GET != in_request.GetRequestType().m_value) || (++transferFailures >= TRANSFER_ATTEMPTS))
            {
                throw;
            }
            const std::int64_t wait = general->GetNextBackOff();
            if ((VExponentialBackoff::STOP == wait) || (wait < 0))
            {
                throw;
            }
            if (!WaitUnlessCancelled(in_request, wait))
            {
                out_response.InterruptResponse();
                return true;
            }
            // Skips the checks below, which judge an answer; a failed transfer brought none.
            continue;
        }
        // A success that asks again (a body that did not parse) waits like every other retry.
        if (!out_response.ShouldRetry())
        {
            break;
        }
        // A 500 draws from serverError; another status marked for retry, such as 503, draws from
        // general.
        VExponentialBackoff& backoff = (500 == out_response.GetResponseCode()) ? *serverError : *general;
        const std::int64_t wait = backoff.GetNextBackOff();
        const bool timedOut = backoff.IsTimedOut();
        if (VExponentialBackoff::STOP == wait)
        {
            const std::string& message = out_response.GetApiError().m_message;
            // An exhausted time budget and a back-off that stopped for another reason are reported
            // as different exceptions, both with the service's last message.
            if (timedOut)
            {
                throw VOperationTimedOutException("Error happened in ExecuteRetriable. Error Code:" +
                    std::to_string(out_response.GetResponseCode()) + ". Error Message:" + message);
            }
            throw VantuApiExceptions::VApiErrorException(message.c_str(), DIAG_GENERAL_ERROR);
        }
        // Comes after the STOP test, so it judges only values meant as waits.
        if ((wait < 0) || (wait > static_cast<std::int64_t>(UINT32_MAX)))
        {
            throw std::range_error("back-off wait out of range");
        }
        if (!WaitUnlessCancelled(in_request, wait))
        {
            out_response.InterruptResponse();
            return true;
        }
        if (!out_response.ShouldRetry())
        {
            break;
        }
    }
    // The last attempt's result: false when the answer was no success and asked for no retry.
    return ok;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
