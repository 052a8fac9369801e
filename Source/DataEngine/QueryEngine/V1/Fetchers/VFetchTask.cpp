/*
 * Runs the exchange of one result page on a worker thread and delivers the page's cache through a
 * promise. The cache goes out early, through HandOut, while rows are still arriving, or else at
 * the end of Run. After an early hand-out the promise is used up, so the page's end or error
 * reaches the reader through the cache, by ClosePage. m_taskLock guards the building of the
 * request and m_promiseLock the data promise, which Cancel takes away for good until Reset makes
 * another.
 */
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchTask.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/Thread.h"
#include "Source/Utils/VNotImplementedException.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <optional>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VFetchTask";
} // namespace

VFetchTask::VFetchTask(const VFetcherFunctor& in_functor,
                       ILogger* in_logger,
                       std::shared_ptr<VClientManager> in_clientManager,
                       const std::string& in_projectId,
                       const std::string& in_jobId,
                       const std::string& in_location,
                       unsigned in_pageSize,
                       bool in_nestedAsJson,
                       const std::vector<_CVCellMetadata>& in_columns,
                       long long in_timeoutMs,
                       const std::string& in_pageToken,
                       const IVCellValueReader* in_values,
                       std::shared_ptr<VRestResponseCache> in_cache) :
    VApiTask<VJobsGetQueryResultsRequest>(in_logger, in_clientManager),
    m_location(in_location),
    m_pageSize(in_pageSize),
    m_jobId(in_jobId),
    m_projectId(in_projectId),
    m_functor(in_functor),
    m_nestedAsJson(in_nestedAsJson),
    m_columns(in_columns),
    m_values(in_values),
    m_timeoutMs(in_timeoutMs)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VFetchTask");
    m_pageDataPromise.reset(new VPageDataPromise(m_condition));
    {
        CriticalSectionLock lock(m_taskLock);
        // Built before the response, whose constructor takes the request.
        BuildRequest(in_pageToken);
    }
    // A missing cache is made here because the response's own fallback would lack m_values.
    m_response.reset(new VFetchQueryResultsResponse(m_logger, *m_request, m_functor, m_columns, m_nestedAsJson,
        m_pageSize, in_cache ? std::move(in_cache)
                             : std::make_shared<VRestResponseCache>(m_logger, m_columns, m_nestedAsJson, m_values)));
    // Done last: a cancelled future leads through Notify to Cancel, which works on the request
    // built above.
    m_pageDataPromise->SetCancelNotification(this);
}

VFetchTask::~VFetchTask()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "~VFetchTask");
    Cancel();
    {
        // Taken and released at once, to wait for a thread that is still building the request or
        // setting its flag before the members go.
        CriticalSectionLock lock(m_taskLock);
    }
    m_pageDataPromise.reset();
    m_response.reset();
}

// Both callers hold m_taskLock. An empty token leaves the page token out, which asks for the first
// page.
void VFetchTask::BuildRequest(const std::string& in_pageToken)
{
    m_request.Reset(new VJobsGetQueryResultsRequest(m_projectId, m_jobId, m_logger));
    m_request->SetTimeoutMs(static_cast<std::int64_t>(m_timeoutMs));
    m_request->SetMaxResults(m_pageSize);
    if (!in_pageToken.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "BuildRequest", "Page Token: %s", in_pageToken.c_str());
        m_request->SetPageToken(in_pageToken);
    }
    m_request->SetLocation(m_location);
    m_request->SetCancelFlag(m_cancelFlag);
}

void VFetchTask::SetCancelFlag(const std::atomic<bool>* in_flag)
{
    CriticalSectionLock lock(m_taskLock);
    // Kept besides being put on the current request, because Reset builds a new request that would
    // otherwise lose the flag.
    m_cancelFlag = in_flag;
    m_request->SetCancelFlag(in_flag);
}

// Readies the task for another page. Request and promise are made anew, while the response is
// reused with a fresh or handed-back cache. Futures taken earlier belong to the previous page.
void VFetchTask::Reset(std::string in_pageToken, std::shared_ptr<VRestResponseCache> in_cache)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Reset");
    VAbstractReusableTask::Reset();
    {
        CriticalSectionLock lock(m_taskLock);
        BuildRequest(in_pageToken);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
        m_pageDataPromise.reset(new VPageDataPromise(m_condition));
    }
    m_pageDataPromise->SetCancelNotification(this);
    if (!in_cache)
    {
        in_cache = std::make_shared<VRestResponseCache>(m_logger, m_columns, m_nestedAsJson, m_values);
    }
    m_response->RecycleResponseCache(in_cache);
}

void VFetchTask::Run()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Run");
    m_runningThreadId = Thread::GetThreadId();
    // Cancelled before it began: Cancel deals with the promise itself, so there is nothing to
    // deliver.
    if (m_isCancelled)
    {
        return;
    }
    // Held for the whole run, so that ClosePage ends the very page this run began.
    const std::shared_ptr<VRestResponseCache> cache = m_response->GetCache();
    // The callback captures this task, but the cache may outlive it in the reader's hands.
    // ClosePage therefore takes the callback out again on every path from here.
    cache->SetHandOut([this]() { HandOut(m_response->GetCache()); });
    std::optional<VantuApiExceptions::VTaskCancelledException> cancelled;
    try
    {
        // No task lock across the call: the page's token posts the next page from inside it,
        // under the fetcher's post lock, which is held while a recycled task's request is built.
        if (!m_clientManager)
        {
            // Only a connected statement reaches the service: the page fails instead of the worker.
            throw VNotImplementedException(LOG_CLASS, "Run", "The connection has no client of the service.");
        }
        // Thrown inside the try, so the reader gets the error through the page's promise and no
        // request is sent.
        if (m_repeatedToken)
        {
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VPageTokenRepeated"));
        }
        m_clientManager->ExecuteRetriable(*m_request, *m_response);
        // Server errors past the retries end the exchange without an error: the page fails
        // instead of passing as an empty last page.
        if (!m_request->IsCancelled() && !m_response->IsInterrupted())
        {
            m_response->ThrowUnlessSucceeded();
            // The order matters: the rows of a repeated page can be compared only once the
            // exchange has succeeded and the page was read to its end.
            m_response->CheckPageRead();
            m_response->CheckFollowedPage();
        }
        else
        {
            // A page the reader follows does not end as if it were whole.
            cancelled.emplace("VFetchTask", static_cast<std::uint32_t>(m_runningThreadId.load()));
        }
    }
    catch (const ErrorException& error)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Run", "Error: %s", error.GetMessageKeyOrText().GetAsUTF8().c_str());
        // A reader that already has the page learns of the error from the cache. One still waiting
        // gets it from the promise below, which is no longer open in the first case.
        ClosePage(cache, &error);
        std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
        if (m_pageDataPromise && !m_pageDataPromise->IsReady())
        {
            m_pageDataPromise->SetError(error);
        }
        m_isComplete = true;
        return;
    }
    catch (const std::exception& error)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Run", "Error: %s", error.what());
        // The cache and the promise are given an ErrorException, so other exceptions are turned
        // into one with the same text.
        const ErrorException failure(DIAG_GENERAL_ERROR, 100, orvex_wstring(error.what()));
        ClosePage(cache, &failure);
        std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
        if (m_pageDataPromise && !m_pageDataPromise->IsReady())
        {
            m_pageDataPromise->SetError(failure);
        }
        m_isComplete = true;
        return;
    }
    // Null closes the page as whole; a cancelled exchange closes it with its error.
    ClosePage(cache, cancelled ? &*cancelled : nullptr);
    std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
    if (m_isCancelled)
    {
        return;
    }
    // Already ready when HandOut delivered the page during the exchange.
    if (m_pageDataPromise && !m_pageDataPromise->IsReady())
    {
        // An exchange that was cancelled or interrupted did not bring the whole page.
        if (cancelled)
        {
            m_pageDataPromise->SetError(*cancelled);
        }
        else
        {
            m_pageDataPromise->Set(m_response->GetCache());
        }
    }
    // From here on Cancel leaves the request alone and only releases the promise.
    m_isComplete = true;
}

// Called through the cache while the exchange runs. The promise takes one value, so a call after
// the page was handed out, such as on a second attempt, does nothing.
void VFetchTask::HandOut(const std::shared_ptr<VRestResponseCache>& in_cache)
{
    std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
    if (m_isCancelled || !m_pageDataPromise || m_pageDataPromise->IsReady())
    {
        return;
    }
    // Followed before the reader can have it: its end is now the task's.
    in_cache->MarkFollowed();
    m_pageDataPromise->Set(in_cache);
}

void VFetchTask::ClosePage(const std::shared_ptr<VRestResponseCache>& in_cache, const ErrorException* in_error)
{
    // Removed before the check below, so that no later hand-out can mark the page as followed once
    // it has been passed over here.
    in_cache->SetHandOut(nullptr);
    if (in_cache->IsFollowed())
    {
        // The last the task does with the page: the reader may hand its room on from here.
        in_cache->Close(in_error);
    }
}

void VFetchTask::Cancel()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Cancel");
    // A second call, or one after the run is complete, skips to the release of the promise.
    if (!m_isCancelled && !m_isComplete)
    {
        VAbstractTask::Cancel();
        try
        {
            if (m_request)
            {
                m_request->Cancel();
            }
            std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
            if (m_pageDataPromise && !m_pageDataPromise->IsReady())
            {
                // Ends the wait of a reader that has no page yet. One that follows a page already
                // is told by ClosePage when Run winds up.
                m_pageDataPromise->SetError(VantuApiExceptions::VTaskCancelledException(
                    "VFetchTask", static_cast<std::uint32_t>(m_runningThreadId.load())));
            }
        }
        catch (...)
        {
        }
    }
    // Declared outside the locked block, so that the promise is destroyed only after m_promiseLock
    // is released. Run and HandOut check for null because the promise can vanish this way while
    // they work.
    std::unique_ptr<VPageDataPromise> released;
    {
        std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
        released = std::move(m_pageDataPromise);
    }
}

void VFetchTask::Notify()
{
    // Cancelling the page's future thus stops the exchange too, not just the wait for it.
    Cancel();
}

DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>> VFetchTask::GetPageDataFuture() const
{
    std::lock_guard<std::recursive_mutex> lock(m_promiseLock);
    // Needs a promise in place, so it is to be called before Cancel or after the next Reset.
    return m_pageDataPromise->GetFuture();
}

DriverSupport::DSFuture<std::string> VFetchTask::GetPageTokenFuture() const
{
    return m_response->GetPageTokenFuture();
}

// Joins the parameters in list order, each with a closing semicolon: a=1 and b=2 give "a=1;b=2;".
std::string VFetchTask::GetRequestParamString() const
{
    std::string text;
    for (const auto& parameter : m_request->GetParameters().GetParameterList())
    {
        text += parameter.first + "=" + parameter.second + ";";
    }
    return text;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
