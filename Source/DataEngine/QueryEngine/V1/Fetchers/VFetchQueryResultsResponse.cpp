/*
 * Feeds the body of a page to the streaming parser while it arrives, then finishes the parse and
 * the base class's processing in PostProcess. The write callback and the response share one
 * ResponseChunk, which holds the cache, the stream position, the token promise and any parse
 * error. A parse error does not stop the transfer; it waits in the chunk until CheckPageRead is
 * called after the exchange. RecycleResponseCache prepares the object for another page, while
 * Reset prepares it for another attempt at the same one.
 */
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchQueryResultsResponse.h"

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchFailureException.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchInterruptableData.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"

#include <typeinfo>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VFetchQueryResultsResponse";
} // namespace

VFetchQueryResultsResponse::VFetchQueryResultsResponse(ILogger* in_log,
                                                       const VJobsGetQueryResultsRequest& in_request,
                                                       VFetcherFunctor in_functor,
                                                       const std::vector<_CVCellMetadata>& in_columns,
                                                       bool in_nestedAsJson,
                                                       unsigned in_pageSize,
                                                       std::shared_ptr<VRestResponseCache> in_cache) :
    VJobsGetQueryResultsResponse(in_log, in_request),
    m_pageSize(in_pageSize),
    m_functor(in_functor)
{
    Initialize(in_columns, in_nestedAsJson, in_cache);
}

VFetchQueryResultsResponse::VFetchQueryResultsResponse(ILogger* in_log,
                                                       std::string in_baseUrl,
                                                       std::string in_endpoint,
                                                       std::string in_jobId,
                                                       std::string in_projectId,
                                                       VFetcherFunctor in_functor,
                                                       const std::vector<_CVCellMetadata>& in_columns,
                                                       bool in_nestedAsJson,
                                                       unsigned in_pageSize,
                                                       std::shared_ptr<VRestResponseCache> in_cache) :
    VJobsGetQueryResultsResponse(in_log, in_baseUrl, in_endpoint, in_jobId, in_projectId),
    m_pageSize(in_pageSize),
    m_functor(in_functor)
{
    Initialize(in_columns, in_nestedAsJson, in_cache);
}

void VFetchQueryResultsResponse::Initialize(const std::vector<_CVCellMetadata>& in_columns,
                                            bool in_nestedAsJson,
                                            std::shared_ptr<VRestResponseCache> in_cache)
{
    // With no cache given, the response makes its own, without a value reader.
    m_cache = in_cache ? in_cache : std::make_shared<VRestResponseCache>(m_log, in_columns, in_nestedAsJson);
    m_chunk = std::make_shared<ResponseChunk>();
    m_chunk->m_cache = m_cache;
    // Needs the chunk made above, because the promise is built on the chunk's condition.
    NewPageTokenPromise();
    m_cache->Reset(m_pageSize, true);
    SetPayload(std::unique_ptr<PayloadHolder>(new VFetchInterruptableData(m_chunk)));
    // A static function, since the callback gets no object: it reaches the cache and the promise
    // through the payload set above.
    m_writeFunction = &VFetchQueryResultsResponse::WriteResponseStringToChunk;
    SetMaxRetries(1);
}

VFetchQueryResultsResponse::~VFetchQueryResultsResponse()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "~VFetchQueryResultsResponse");
}

void VFetchQueryResultsResponse::NewPageTokenPromise()
{
    m_chunk->m_pageTokenPromise.reset(new VPageTokenPromise(m_chunk->m_condition, m_functor));
    // Cancelling the token's future calls Notify on this response.
    m_chunk->m_pageTokenPromise->SetCancelNotification(this);
}

DriverSupport::DSFuture<std::string> VFetchQueryResultsResponse::GetPageTokenFuture() const
{
    // The future belongs to the promise of the moment. Once that one has been set, Reset makes
    // another, so the future has to be taken anew for each page.
    return m_chunk->m_pageTokenPromise->GetFuture();
}

void VFetchQueryResultsResponse::Reset()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Reset");
    DriverSupport::HTTPResponse::Reset();
    if (m_cache->IsFollowed())
    {
        // The reader holds rows of an earlier attempt: they stay, and this attempt goes on after
        // them.
        m_cache->Resume();
    }
    else
    {
        m_cache->Reset(m_pageSize, true);
    }
    // RecycleResponseCache may have changed m_cache; without this the callback would go on filling
    // the previous page's cache.
    m_chunk->m_cache = m_cache;
    // A new attempt sends the body from its first byte, so a position left from the last attempt
    // would not fit it.
    m_chunk->m_stream.Reset();
    // An error left from an earlier attempt would otherwise be reported by CheckPageRead for this
    // one.
    m_chunk->m_passError = nullptr;
    // A promise still unset stays, so that a future already taken from it remains valid.
    if (m_chunk->m_pageTokenPromise->IsReady())
    {
        NewPageTokenPromise();
    }
    m_data->m_isParsed = false;
    m_data->m_body.clear();
    m_data->SetInterruptFlag(nullptr);
    m_isRetriable = false;
}

// Switches the response to another page. The cache is emptied before Reset asks whether it is
// followed, since a page of its own must start empty and not resume after the rows of the one
// before.
void VFetchQueryResultsResponse::RecycleResponseCache(std::shared_ptr<VRestResponseCache> in_cache)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "RecycleResponseCache");
    if (in_cache)
    {
        m_cache = in_cache;
    }
    // A cache the reader followed before is another page's now.
    m_cache->Reset(m_pageSize, true);
    // Every page gets its own retry budget, so that a credential expiring during a long read is
    // refreshed also for later pages.
    m_attemptCount = 0;
    m_serverErrorCount = 0;
    // Comes last, as it passes the cache chosen above to the chunk and renews the token promise if
    // the last page used it.
    Reset();
}

std::size_t VFetchQueryResultsResponse::WriteResponseStringToChunk(char* in_data,
                                                                  std::size_t in_size,
                                                                  std::size_t in_count,
                                                                  void* in_userData)
{
    VFetchInterruptableData* data = static_cast<VFetchInterruptableData*>(in_userData);
    if (data->IsInterrupted())
    {
        // Takes none of the bytes, so that nothing more of an interrupted exchange reaches the
        // parser.
        return 0;
    }
    // Own references to the chunk and its cache keep both alive for the whole pass.
    const std::shared_ptr<ResponseChunk> chunk = data->m_chunk;
    const std::shared_ptr<VRestResponseCache> cache = chunk->m_cache;
    const std::size_t length = in_size * in_count;
    try
    {
        // The stream carries the position from one call to the next, because a chunk can end in
        // the middle of a value. What it holds back at the end is read by EndStream in
        // PostProcess.
        VStreamingParser::StreamChunk(*cache, chunk->m_pageTokenPromise.get(), in_data, length, true, &chunk->m_stream);
    }
    catch (...)
    {
        // A pass that fails leaves the text for the post-processing, which reports a malformed
        // text; an error that a well-formed text gives is kept for CheckPageRead.
        chunk->m_passError = std::current_exception();
    }
    // The full length is reported even after a failed pass, so that the transfer goes on and the
    // whole text is there for PostProcess.
    return length;
}

void VFetchQueryResultsResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Processing response from: %s%s",
              m_baseUrl.c_str(), m_endpoint.c_str());
    try
    {
        // The text the stream held back since its last pass.
        VStreamingParser::EndStream(*m_cache, m_chunk->m_pageTokenPromise.get(), m_chunk->m_stream);
    }
    catch (...)
    {
        m_chunk->m_passError = std::current_exception();
    }
    // The callback writes only to the cache, so the body the base class works on is filled from
    // there. This has to follow EndStream and precede the base call.
    m_data->m_body = m_cache->GetText();
    try
    {
        VJobsGetQueryResultsResponse::PostProcess();
    }
    catch (const VFetchFailureException& failure)
    {
        // With no retry left, the error goes on as a plain HTTP error, so callers need not know
        // the wrapper. With one left it ends here, and m_isRetriable stays set until Reset. A 401
        // is not wrapped and passes this handler by.
        if (!failure.IsRetry())
        {
            failure.ThrowInstigatingError();
        }
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Retrying fetch request once.");
    }
}

void VFetchQueryResultsResponse::CheckPageRead() const
{
    // Asked first: a page that reached its end counts as read, even if some pass left an error
    // behind.
    if (m_cache->IsDone())
    {
        return;
    }
    if (m_chunk->m_passError)
    {
        std::rethrow_exception(m_chunk->m_passError);
    }
    // The passes stopped short without raising anything, for instance when the text ended too
    // early.
    throw ErrorException(DIAG_GENERAL_ERROR, 100, orvex_wstring("The result page was not read to its end."));
}

void VFetchQueryResultsResponse::CheckFollowedPage() const
{
    // A page nobody follows was emptied before each attempt, so there are no handed-out rows to
    // compare with.
    if (!m_cache->IsFollowed())
    {
        return;
    }
    const char* problem = nullptr;
    // Rows the reader already holds are dropped when the page comes again. A count left over means
    // that the repeated page ended before it had covered them all.
    if (0 != m_cache->GetRowsToDrop())
    {
        problem = "The result page came again with fewer rows than were read of it.";
    }
    else if (m_cache->HasDroppedOtherRows())
    {
        problem = "The result page came again with other rows than were read of it.";
    }
    else if (m_cache->HasOtherToken())
    {
        problem = "The result page came again with another page token.";
    }
    if (nullptr != problem)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, 100, orvex_wstring(problem));
    }
}

bool VFetchQueryResultsResponse::DecideRetryOrThrow()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow");
    try
    {
        return VJobsGetQueryResultsResponse::DecideRetryOrThrow();
    }
    catch (const VantuApiExceptions::VTaskCancelledException&)
    {
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow", "Fetch was cancelled.");
        // A cancelled fetch is neither repeated nor reported from here; VFetchTask::Run finds the
        // cancellation itself after the exchange.
        return false;
    }
    catch (const VHttpErrorException& error)
    {
        WARNING_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow",
                    "Intercepted exception %s. [HTTP %d] with Yondar code {%s}. Message: %s.",
                    typeid(error).name(), static_cast<int>(error.GetStatusCode()), error.GetReason().c_str(),
                    error.GetErrorMessage().c_str());
        // 401 is HTTP's status for missing or rejected credentials. It leaves unwrapped and with
        // its own type, without m_isRetriable being set here.
        if (401 == error.GetStatusCode())
        {
            throw;
        }
        m_isRetriable = true;
        // The wrapper keeps the error together with the answer to whether an attempt is left, and
        // PostProcess acts on both.
        throw VFetchFailureException(error, ShouldRetry());
    }
}

void VFetchQueryResultsResponse::Notify()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Notify");
    // A token already published stays as it is; only a promise still open is ended with an empty
    // one.
    if (m_chunk && m_chunk->m_pageTokenPromise && !m_chunk->m_pageTokenPromise->IsReady())
    {
        try
        {
            // Setting the promise calls the functor under the state's lock.
            m_chunk->m_pageTokenPromise->Set(std::string());
        }
        catch (const ErrorException&)
        {
            // The parser published the token meanwhile ("DSFutureAlreadySet"): nothing to end.
        }
    }
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
