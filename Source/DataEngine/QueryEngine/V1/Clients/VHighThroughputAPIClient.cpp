/*
 * Turns the gRPC status of each storage read into a block of rows, the end of the data, another
 * try or an exception. CreateReadSession makes the client active, a state that GetNextResponse and
 * Cancel test before doing anything. GetNextResponse then loops over read, status check, wait and
 * renewed row request, using the cache's m_rowsRead as the offset to resume from. The cancel flag
 * is shared with the read client, so that waits on both levels can end early.
 */
#include "VHighThroughputAPIClient.h"

#include "DSI/OperationCanceledException.h"
#include "Source/Core/VantuErrorComponents.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "Support/ILogger.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Authentication/IAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VOperationTimedOutException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VHighThroughputApiErrorException.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"
#include "Source/VantuAPI/HighThroughputAPI/V3/VHighThroughputAPI.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>

using namespace Orvex::Support;
using Orvex::Vantu::HighThroughputAPI::VHighThroughputStatus;
using Orvex::Vantu::HighThroughputAPI::V2::VHighThroughputApiErrorException;
using Orvex::Vantu::HighThroughputAPI::V2::VReadOptions;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {

const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VHighThroughputAPIClient";

// Reads of one GetNextResponse, the first included.
const int MAX_READS = 10;

// Texts of UNKNOWN and INTERNAL statuses whose failure is worth a retry.
const char* const TRANSIENT_MARKERS[] = {
    "Received unexpected EOS ",
    " Rst ",
    "Rst Stream",
    "RST_STREAM",
    "INTERNAL: A retriable error could not be retried due to Extensible Stubs memory limits for streams",
    "Connection closed with unknown cause",
    "HTTP/2 error code: INTERNAL_ERROR",
};

// Guards s_sleepForTesting, which is shared by all clients of the process.
std::mutex s_sleepLock;
std::function<void(std::int64_t)> s_sleepForTesting;

// Steps of a back-off wait, between which a cancel is seen.
const std::int64_t CANCEL_CHECK_MS = 20;

bool IsCancelled(const std::atomic<bool>* in_flag)
{
    // A null flag means that nothing can cancel the wait.
    return (nullptr != in_flag) && in_flag->load();
}

// Sleeps the whole time, also when a signal interrupts the sleep, unless in_cancel is set first;
// true when it was.
bool SleepMs(std::int64_t in_ms, const std::atomic<bool>* in_cancel)
{
    {
        // The lock is held while the replacement runs, so the replacement must not call
        // SetSleepForTesting itself: the mutex is not recursive. It gets the whole wait in one
        // call, not in steps.
        std::lock_guard<std::mutex> lock(s_sleepLock);
        if (s_sleepForTesting)
        {
            s_sleepForTesting(in_ms);
            return IsCancelled(in_cancel);
        }
    }
    // Sleeping in short steps bounds how late a cancel is noticed. A wait of 50 ms sleeps 20, 20
    // and 10 ms, with the flag tested before each step and once more at the end.
    for (std::int64_t rest = in_ms; (rest > 0) && !IsCancelled(in_cancel); rest -= CANCEL_CHECK_MS)
    {
        const std::int64_t step = std::min(rest, CANCEL_CHECK_MS);
        // A step is at most 20 ms, or 20000000 ns, which stays below the one-second limit of the
        // nanoseconds field, so the seconds can be 0. After a signal, nanosleep writes the
        // remaining time back into left and the loop sleeps just that.
        timespec left{0, static_cast<long>(step * 1000000)};
        while ((0 != ::nanosleep(&left, &left)) && (EINTR == errno))
        {
        }
    }
    return IsCancelled(in_cancel);
}

bool HasTransientMarker(const std::string& in_message)
{
    // A marker may stand anywhere in the message, but case and the spaces inside the marker count.
    for (const char* marker : TRANSIENT_MARKERS)
    {
        if (std::string::npos != in_message.find(marker))
        {
            return true;
        }
    }
    return false;
}

} // namespace

void VHighThroughputAPIClient::SetSleepForTesting(std::function<void(std::int64_t)> in_sleep)
{
    std::lock_guard<std::mutex> lock(s_sleepLock);
    s_sleepForTesting = std::move(in_sleep);
}

// The retry time-out comes in seconds and is widened to 64 bits before it is multiplied, so 60
// becomes 60000 ms without overflow in a narrower type.
VHighThroughputAPIClient::VHighThroughputAPIClient(
    ILogger* in_log,
    const VantuSettings& in_settings,
    std::shared_ptr<Authentication::IAuth> in_auth,
    std::string in_projectId,
    std::string in_datasetId,
    std::string in_tableId) :
    m_log(in_log),
    m_isActive(false),
    m_retryBudgetMs(static_cast<std::int64_t>(in_settings.m_htapiSessionRetryTimeout) * 1000),
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId)),
    m_tableId(std::move(in_tableId))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VHighThroughputAPIClient");
    // Must come before in_auth is moved into the read client below, which leaves the pointer
    // empty.
    in_auth->GetAuthCredentials(false);
    m_readOptions = std::make_shared<VReadOptions>();
    // The options are filled before the client receives them; client and GetReadOptions share the
    // one object.
    InitializeReadOptions(in_settings.m_enableTimestampPicos);
    const std::int64_t attribute = in_settings.m_connectionTimeoutMs;
    std::unique_ptr<HighThroughputAPI::V3::VHighThroughputAPI> client(new HighThroughputAPI::V3::VHighThroughputAPI(
        m_log, std::move(in_auth), in_settings.m_sslSettings.m_trustedCerts,
        in_settings.m_serviceUris->GetReadApiAuthority(), in_settings.m_proxy, m_readOptions));
    // A positive connection time-out takes the place of the stall time-out: 30000 is passed on as
    // it is, while 0 or less selects m_stallTimeoutMs.
    client->SetTransferLimits(in_settings.m_connectTimeoutMs, (attribute > 0) ? attribute : in_settings.m_stallTimeoutMs);
    m_client = std::move(client);
}

VHighThroughputAPIClient::~VHighThroughputAPIClient() = default;

void VHighThroughputAPIClient::InitializeReadOptions(bool in_enablePicoseconds)
{
    m_readOptions->SetEnableDisplayNameAttribute(true);
    // When picoseconds are not asked for, the option keeps the default of VReadOptions.
    if (in_enablePicoseconds)
    {
        m_readOptions->SetEnablePicosecondsPrecision(true);
    }
}

void VHighThroughputAPIClient::CreateReadSession()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CreateReadSession");
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    VHighThroughputStatus status =
        m_client->CreateReadSession(m_projectId, m_datasetId, m_tableId, VUtilities::GetUserAgentString());
    // One renewal and one more try. A second refusal is not renewed again but falls through to the
    // general error below.
    if (grpc::StatusCode::UNAUTHENTICATED == status.GetCode())
    {
        RenewRejectedToken();
        status = m_client->CreateReadSession(m_projectId, m_datasetId, m_tableId, VUtilities::GetUserAgentString());
    }
    if (grpc::StatusCode::OK != status.GetCode())
    {
        throw VHighThroughputApiErrorException(status.GetMessage());
    }
    // Set after the last point that can throw, so a new client whose session failed stays
    // inactive: GetNextResponse gives false and Cancel does nothing.
    m_isActive = true;
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CreateReadSession", "HTAPI read session creation took %f seconds.",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

bool VHighThroughputAPIClient::PrepareRowRequest(std::int64_t in_offset)
{
    return m_client->PrepareRowRequest(in_offset);
}

const std::string& VHighThroughputAPIClient::GetAvroSchema() const
{
    return m_client->GetAvroSchema();
}

// Sorts a failed status by code, then by message text. Codes other than UNKNOWN, INTERNAL and
// UNAVAILABLE pass both tests and return, leaving the caller's read count and retry budget as the
// limit.
void VHighThroughputAPIClient::CheckRetriable(std::int32_t in_code, const std::string& in_message) const
{
    const grpc::StatusCode code = static_cast<grpc::StatusCode>(in_code);
    const bool transientKind = (grpc::StatusCode::UNKNOWN == code) || (grpc::StatusCode::INTERNAL == code) ||
        (grpc::StatusCode::UNAVAILABLE == code);
    // Tested before the texts, because an UNAVAILABLE status with an empty message would otherwise
    // contain neither refused text and count as retriable.
    if (transientKind && in_message.empty())
    {
        ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Non-retriable gRPC status: (%d).", in_code);
        throw VHighThroughputApiErrorException("Error (" + std::to_string(in_code) +
            ") encountered with no status message. Cannot retry without the additional context.");
    }
    // The two rules run in opposite directions. UNAVAILABLE is retried unless its text holds
    // "Socket closed" or "abort" (so also "aborted"); UNKNOWN and INTERNAL are refused unless a
    // transient marker is found. INTERNAL with "RST_STREAM" returns, while UNAVAILABLE with
    // "Socket closed" throws.
    const bool refused = (grpc::StatusCode::UNAVAILABLE == code) ?
        ((std::string::npos != in_message.find("Socket closed")) || (std::string::npos != in_message.find("abort"))) :
        (transientKind && !HasTransientMarker(in_message));
    if (refused)
    {
        ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Non-retriable gRPC status: (%d) %s.", in_code,
            in_message.c_str());
        throw VHighThroughputApiErrorException(in_message);
    }
}

bool VHighThroughputAPIClient::GetNextResponse(VHighThroughputAPIResponseCache& io_cache)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse");
    if (!m_isActive)
    {
        return false;
    }
    // Back-off, read count and the renewed mark are local, so every call starts with a full budget
    // and may renew the token once.
    std::unique_ptr<VExponentialBackoff> backoff(VExponentialBackoff::CreateDefaultExponentialBackoff(m_log));
    backoff->SetMaxElapsedTime(m_retryBudgetMs);
    bool renewed = false;
    for (int read = 1;; ++read)
    {
        io_cache.ResetBlock();
        const VHighThroughputStatus status =
            m_client->GetNextDataBlock(io_cache.m_blockData, io_cache.m_blockSize, io_cache.m_blockRowCount);
        const std::int32_t code = static_cast<std::int32_t>(status.GetCode());
        if (!status.GetMessage().empty())
        {
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "GetNextDataBlock status: (%d) %s.", code,
                status.GetMessage().c_str());
        }
        if (grpc::StatusCode::OK == status.GetCode())
        {
            // An OK status without rows is the end of the data, not an error.
            return 0 != io_cache.m_blockRowCount;
        }
        if (grpc::StatusCode::UNAUTHENTICATED == status.GetCode())
        {
            // The stream is opened again at once where it broke, after one renewal of the token.
            if (renewed)
            {
                throw VHighThroughputApiErrorException(status.ToString());
            }
            renewed = true;
            RenewRejectedToken();
            // Resumes after the rows the cache has counted: with m_rowsRead at 1000 the new stream
            // starts at offset 1000, so no row is skipped or repeated. A rejected token needs no
            // back-off, since waiting would not make it valid.
            if (!m_client->PrepareRowRequest(static_cast<std::int64_t>(io_cache.m_rowsRead)))
            {
                throw VHighThroughputApiErrorException(status.ToString());
            }
            continue;
        }
        // Throws for a final failure, so the code below runs just for a status that may be
        // retried.
        CheckRetriable(code, status.GetMessage());
        // Tested before the back-off, so that a tenth read failing here raises at once instead of
        // waiting for a try that will not come.
        if (MAX_READS == read)
        {
            ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Maximum number of retries reached.");
            throw VHighThroughputApiErrorException("Cannot retry; maximum number of retries reached.");
        }
        const std::int64_t wait = backoff->GetNextBackOff();
        // STOP is a sentinel and not a duration, so it must be caught before the value reaches
        // SleepMs.
        if (VExponentialBackoff::STOP == wait)
        {
            ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Operation timed out.");
            throw CorvantaApi::V3::VOperationTimedOutException("GetNextResponse");
        }
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Backing off for %lld milliseconds.",
            static_cast<long long>(wait));
        // A wait of 0 skips SleepMs, so the flag is tested again here; a cancelled statement then
        // ends before another stream is opened.
        if (((wait > 0) && SleepMs(wait, m_cancelFlag)) || IsCancelled(m_cancelFlag))
        {
            throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
        }
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Re-preparing the row request.");
        const bool ok = m_client->PrepareRowRequest(static_cast<std::int64_t>(io_cache.m_rowsRead));
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Result of re-trying the row request: %s.",
            ok ? "successful" : "failed");
        // PrepareRowRequest tells only success or failure, so the exception carries the status
        // that broke the stream.
        if (!ok)
        {
            ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNextResponse", "Could not re-establish a row request.");
            throw VHighThroughputApiErrorException(
                "Original gRPC error: (" + std::to_string(code) + ") " + status.GetMessage());
        }
    }
}

void VHighThroughputAPIClient::RenewRejectedToken()
{
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "RenewRejectedToken", "The service rejected the access token.");
    // The constructor moved the credential provider into the read client, so it is fetched from
    // there. The argument true forces the renewal, where the constructor's false does not.
    m_client->GetAuthentication()->GetAuthCredentials(true);
}

void VHighThroughputAPIClient::SetCancelFlag(const std::atomic<bool>* in_flag)
{
    // The pointer is kept, not the value, so the flag must outlive its use here. This copy ends
    // back-off waits; the one given to the client serves its waits for the stream.
    m_cancelFlag = in_flag;
    m_client->SetCancelFlag(in_flag);
}

void VHighThroughputAPIClient::Cancel()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Cancel");
    if (!m_isActive)
    {
        return;
    }
    // Calls in flight are cancelled before the session is closed. Clearing m_isActive afterwards
    // makes a repeated Cancel do nothing and later GetNextResponse calls return false.
    m_client->TryCancel();
    m_client->CloseReadSession();
    m_isActive = false;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
