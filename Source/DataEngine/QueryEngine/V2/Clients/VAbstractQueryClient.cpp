/*
 * Takes a job from the service's answer to a result that can be read: it polls, reads DML counts,
 * cancels, and chooses between result pages and the storage read. FinalizeExecute is the centre.
 * For a row-count job it stores the count; otherwise it obtains a page, through PollJob if the job
 * is unfinished, settles m_useStorageRead and then calls InitializeMetadata, which depends on that
 * choice. These steps act on the context's current job, so it must be set beforehand. Cancelling
 * is a shared flag that CancelQuery sets and the executing thread checks around its exchanges.
 */
#include "VAbstractQueryClient.h"

#include "Source/Core/VantuConnectionContext.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/OperationCanceledException.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Source/DataEngine/VDataEngine.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VQueryClientTemplates.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VOperationTimedOutException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasDmlQueryMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsCancelRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VRowCountReading.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/HighThroughputAPI/VGrpcProcess.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <thread>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuAPIConstants::CV_JOB_ID;
using Orvex::VantuAPIConstants::CV_JOB_REFERENCE;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V2 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V2";
const char* const LOG_CLASS = "VAbstractQueryClient";
// Given to each polling request as its time-out, separate from the statement's own limit, which
// the backoff in PollJob keeps.
const std::uint32_t SERVER_WAIT_MS = 10000;

std::string WriteCompact(const VJsonValue& in_value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// An answer that names another job than the one asked about holds none of its rows or counts.
void RequireAnswerOfJob(const Job& in_job, const VJsonDocument& in_document)
{
    std::string named;
    // Only two known ids that differ are an error. An answer that names no job, or a job whose id
    // is still empty, passes.
    if (ReadText(FindPath(&in_document, CV_JOB_REFERENCE, CV_JOB_ID), named) && !named.empty() &&
        !in_job.m_jobId.empty() && (named != in_job.m_jobId))
    {
        ORVEX_THROW(VantuApiExceptions::VApiErrorException(
            ("The service answered for job " + named + " when asked about job " + in_job.m_jobId + ".").c_str(),
            DIAG_GENERAL_ERROR));
    }
}
} // namespace

VAbstractQueryClient::VAbstractQueryClient(
    ILogger* in_log,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<VClientManager> in_clientManager) :
    m_log(in_log),
    m_settings(in_settings),
    m_connectionContext(in_connectionContext),
    m_clientManager(std::move(in_clientManager))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VAbstractQueryClient");
}

VAbstractQueryClient::~VAbstractQueryClient() = default;

void VAbstractQueryClient::CheckQueryCancel(const VantuExecutionContext& in_context)
{
    // Called after an exchange as well as before one, so that an answer arriving after the cancel
    // is not used.
    if (in_context.m_isCancelled)
    {
        ORVEX_THROW(DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled")));
    }
}

// With sessions enabled, this and HasSession are opposites, told apart by whether an id is
// recorded; with sessions disabled both are false. The lock covers just this one look, so another
// thread may record an id right after it returns.
bool VAbstractQueryClient::CreatesSession() const
{
    CriticalSectionLock lock(m_connectionContext.m_criticalSection);
    return m_connectionContext.m_enableSession && *m_connectionContext.m_enableSession &&
           m_connectionContext.m_sessionId.empty();
}

bool VAbstractQueryClient::HasSession() const
{
    CriticalSectionLock lock(m_connectionContext.m_criticalSection);
    return m_connectionContext.m_enableSession && *m_connectionContext.m_enableSession &&
           !m_connectionContext.m_sessionId.empty();
}

void VAbstractQueryClient::RecordSession(const std::string& in_sessionId) const
{
    if (!m_connectionContext.m_enableSession || !*m_connectionContext.m_enableSession)
    {
        return;
    }
    // The copy is made before the lock is taken, so the locked part is only a comparison and a
    // swap. The first recorded id stays; later ones are dropped.
    std::string copy = in_sessionId;
    CriticalSectionLock lock(m_connectionContext.m_criticalSection);
    if (m_connectionContext.m_sessionId.empty())
    {
        m_connectionContext.m_sessionId.swap(copy);
    }
}

void VAbstractQueryClient::CancelQuery(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelQuery");
    // The exchange in flight ends at once; the executing thread cancels the job on the service
    // when it sees the flag, so that the cancel itself never waits for the service.
    io_context.m_isCancelled = true;
}

void VAbstractQueryClient::CancelJobOnService(const Job& in_job) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelJobOnService");
    const Job& job = in_job;
    // A job without an id cannot be named to the service, so there is nothing to send.
    if (job.m_jobId.empty())
    {
        return;
    }
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelQuery", "Cancelling job: %s.", job.m_jobId.c_str());
    // Unlike the other requests here, this one gets no cancel flag: after a cancel the flag is
    // already set and would end this very exchange.
    VJobsCancelRequest request(m_log, m_settings.m_catalog, job.m_jobId);
    if (!job.m_location.empty())
    {
        request.SetLocation(job.m_location);
    }
    VHTTPResponse response(m_log, request);
    try
    {
        // Outside the statement's own time limit: the job ends on the service all the same.
        const VTransferDeadline::Lifted unbounded;
        m_clientManager->ExecuteRetriable(request, response);
    }
    catch (const ErrorException& e)
    {
        // The statement ends as cancelled or timed out whatever the cancel's exchange gave.
        ERROR_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelJobOnService", e);
        return;
    }
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelQuery", "Cancel response: %s",
              WriteCompact(response.GetDocument()).c_str());
}

// Asks for the current job's results until the service reports it done, and returns that last
// answer, which holds the first page. It ends by exception on a cancel, a time-out or a failed
// exchange. It does not compare job ids; FinalizeExecute does so with the returned answer.
std::shared_ptr<VJobsGetQueryResultsResponse> VAbstractQueryClient::PollJob(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PollJob");
    const Job& job = *io_context.m_currentJob;
    VJobsGetQueryResultsRequest request(m_settings.m_catalog, job.m_jobId, m_log);
    request.SetCancelFlag(&io_context.m_isCancelled);
    request.SetMaxResults(io_context.m_rowsPerBlock);
    request.SetTimeoutMs(SERVER_WAIT_MS);
    if (!job.m_location.empty())
    {
        request.SetLocation(job.m_location);
    }
    std::shared_ptr<VJobsGetQueryResultsResponse> response = std::make_shared<VJobsGetQueryResultsResponse>(m_log, request);

    std::unique_ptr<VExponentialBackoff> backoff(VExponentialBackoff::CreateDefaultExponentialBackoff(m_log));
    backoff->Reset();
    // The backoff gives the pauses between polls and also measures the time since Reset against
    // the statement's budget.
    backoff->SetMaxElapsedTime(static_cast<std::int64_t>(io_context.m_timeoutMs));

    for (;;)
    {
        if (io_context.m_isCancelled)
        {
            // The service is told first, because the check that follows throws.
            CancelJobOnService(job);
            CheckQueryCancel(io_context);
        }
        try
        {
            m_clientManager->ExecuteRetriable(request, *response);
            // A poll that ends on server errors holds no job state: it is no finished job.
            response->ThrowUnlessSucceeded();
        }
        catch (const VHttpErrorException& e)
        {
            // A job stopped on the service is reported as a cancelled operation instead of an HTTP
            // error, so the application sees the same outcome as for its own cancel.
            if (std::string::npos != e.GetReason().find("stopped"))
            {
                TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PollJob", "Job %s was canceled on the server.",
                          job.m_jobId.c_str());
                ORVEX_THROW(DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled")));
            }
            throw;
        }
        catch (const ErrorException& e)
        {
            // The statement's time-out: the job is not left running on the service.
            if (DIAG_TIMEOUT_EXPIRED == e.GetStateKey())
            {
                CancelJobOnService(job);
            }
            throw;
        }
        // The flag was set during the exchange. Even an answer that says the job is done is
        // dropped, and the top of the loop cancels the job and throws.
        if (io_context.m_isCancelled)
        {
            continue;
        }
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PollJob", "Job state: %s.",
                  response->GetJobState().ToString().c_str());
        const bool done = response->JobIsDone();
        if (!done)
        {
            const std::int64_t wait = backoff->GetNextBackOff();
            if (backoff->IsTimedOut() || -1 == wait)
            {
                ORVEX_THROW(VOperationTimedOutException("Timed out polling the job."));
            }
            // A usable wait fits an unsigned 32-bit count of milliseconds: 4294967295 passes,
            // 4294967296 ends the polling.
            if (wait < 0 || wait > 0xFFFFFFFFll)
            {
                ORVEX_THROW(VOperationTimedOutException("Timed out polling the job."));
            }
            try
            {
                // The request is handed over because it carries the cancel flag, which lets a
                // cancel cut the pause short. When the wait ends in an error, the job is cancelled
                // on the service before the error goes on.
                VClientManager::WaitUnlessCancelled(request, wait);
            }
            catch (const ErrorException&)
            {
                CancelJobOnService(job);
                throw;
            }
            continue;
        }
        return response;
    }
}

// Gives -1 for a job that is not DML. Otherwise the count comes from the answer at hand when it
// reports one, and from a separate request for the job when it does not.
std::int64_t VAbstractQueryClient::GetNumDmlRowsAffected(
    const VantuExecutionContext& in_context,
    const std::shared_ptr<IHasDmlQueryMetadata>& in_dml) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNumDmlRowsAffected");
    const Job& job = *in_context.m_currentJob;
    if (!job.m_isDml)
    {
        return -1;
    }
    if (in_dml)
    {
        const std::string count = in_dml->GetNumDmlAffectedRows();
        // An empty text means the answer reports no count, which differs from "0": the zero is
        // returned at once, the empty text leads to the request below.
        if (!count.empty())
        {
            return ReadRowCount(count);
        }
    }
    VJobsGetRequest request(m_log, m_settings.m_catalog, job.m_jobId);
    request.SetCancelFlag(&in_context.m_isCancelled);
    if (!job.m_location.empty())
    {
        request.SetLocation(job.m_location);
    }
    VJobsGetResponse response(m_log, request);
    m_clientManager->ExecuteRetriable(request, response);
    // The cancel is checked before the outcome of the exchange, so an exchange cut off by a cancel
    // is reported as cancelled and not as a failed request. The other exchanges in this class that
    // are followed by both checks keep the same order.
    CheckQueryCancel(in_context);
    response.ThrowUnlessSucceeded();
    RequireAnswerOfJob(job, response.GetDocument());
    return ReadRowCount(response.GetNumDmlAffectedRows());
}

// Completes the current job after execution. in_response may be null, as it is when VResults moves
// to a child job; the answer is then fetched here. The returned pointer is the answer used, which
// is null for a row-count job that came without one.
std::shared_ptr<VJobResponse> VAbstractQueryClient::FinalizeExecute(
    VantuExecutionContext& io_context,
    std::shared_ptr<VJobResponse> in_response) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute");
    Job& job = *io_context.m_currentJob;
    if (in_response)
    {
        RequireAnswerOfJob(job, in_response->GetDocument());
    }
    if (job.m_hasRowCountResult)
    {
        // The cast gives null both for a missing answer and for one that carries no DML data, and
        // the count is then requested separately.
        std::shared_ptr<IHasDmlQueryMetadata> dml = std::dynamic_pointer_cast<IHasDmlQueryMetadata>(in_response);
        job.m_rowCount = GetNumDmlRowsAffected(io_context, dml);
        return in_response;
    }

    std::shared_ptr<VJobResponse> response = in_response;
    if (!response)
    {
        VJobsGetQueryResultsRequest request(m_settings.m_catalog, job.m_jobId, m_log);
        request.SetMaxResults(io_context.m_rowsPerBlock);
        request.SetCancelFlag(&io_context.m_isCancelled);
        if (!job.m_location.empty())
        {
            request.SetLocation(job.m_location);
        }
        std::shared_ptr<VJobsGetQueryResultsResponse> page = std::make_shared<VJobsGetQueryResultsResponse>(m_log, request);
        m_clientManager->ExecuteRetriable(request, *page);
        CheckQueryCancel(io_context);
        page->ThrowUnlessSucceeded();
        RequireAnswerOfJob(job, page->GetDocument());
        if (!page->JobIsDone())
        {
            // A child that its script listed as done may not have its results yet: an answer
            // without them is no empty result.
            page = PollJob(io_context);
            // The polled answer replaces the page checked above, so its job id has to be checked
            // again.
            RequireAnswerOfJob(job, page->GetDocument());
        }
        response = page;
    }

    const VJsonDocument& document = response->GetDocument();
    // Both fields are reset first, because the job may hold values from an earlier run. A total of
    // -1 stays in place unless the storage read is chosen.
    job.m_useStorageRead = false;
    job.m_totalRows = -1;
    // The first condition that applies rules the storage read out and is logged as the reason. The
    // two checks on the document must stay ahead of the last branch, which indexes "totalRows"
    // directly: RapidJSON requires the member to exist there.
    bool useStorageRead = false;
    if (HighThroughputAPI::VGrpcProcess::StartedByAnotherProcess())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute",
                  "gRPC was started by the process that forked this one. Disabling HTAPI.");
    }
    else if (m_settings.m_sslSettings.m_useSystemTrustStore)
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Using System Trust Store. Disabling HTAPI.");
    }
    else if (DriverSupport::DSMinTLSVersion::TLS_1_3 == m_settings.m_sslSettings.m_minTlsVersion.m_value)
    {
        // The gRPC channel takes no lowest TLS version: it would accept TLS 1.2.
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Minimum TLS version 1.3. Disabling HTAPI.");
    }
    else if (m_settings.m_proxy && (DriverSupport::Uri::HTTPS == m_settings.m_proxy->GetScheme()))
    {
        // The gRPC channel reaches no proxy over TLS: it would go round it.
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Proxy reached over TLS. Disabling HTAPI.");
    }
    else if (!document.IsObject() || !document.HasMember("totalRows"))
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Total rows not reported in response. Disabling HTAPI.");
    }
    else if (!document.HasMember("rows") || !document["rows"].IsArray())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "No rows present in response. Disabling HTAPI.");
    }
    else
    {
        const VJsonValue& totalValue = document["totalRows"];
        // The total may be a JSON string or a number; "1500" and 1500 both end up as the text
        // 1500.
        const std::string totalText = totalValue.IsString()
                                          ? std::string(totalValue.GetString(), totalValue.GetStringLength())
                                          : WriteCompact(totalValue);
        // 64-bit arithmetic: a page times the threshold must not wrap around.
        const std::uint64_t total = NumberConverter::ConvertStringToUInt64(totalText, true);
        const std::uint64_t page = response->GetRowCount();
        // The threshold counts pages of the first page's size. With 1000 rows in the page and a
        // threshold of 3, a total of 3000 stays with result pages and 3001 goes to the storage
        // read. A threshold of 0 lets any larger total through.
        const std::uint64_t threshold = m_settings.m_htapiActivationThreshold;
        if (total == page)
        {
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "No additional pages to fetch. Not activating HTAPI.");
        }
        else if (page * threshold >= total)
        {
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute",
                      "Fewer data pages than required for enabling HTAPI: %llu (rows in first page) * %llu "
                      "(HTAPI_MinResultsSize) >= %llu (total rows).",
                      static_cast<unsigned long long>(page), static_cast<unsigned long long>(threshold),
                      static_cast<unsigned long long>(total));
        }
        else if (!job.m_isScript && !job.m_isDdl && !job.m_isDml && IsLargeResultsMode(m_settings) &&
                 !m_settings.m_allowHtapiForLargeResults)
        {
            TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute",
                      "Using large results, but EnableHTAPI=0 in connection properties.");
        }
        else
        {
            useStorageRead = true;
            // The job keeps a signed count, so a total above INT64_MAX is capped instead of
            // turning negative.
            job.m_totalRows = static_cast<std::int64_t>(std::min<std::uint64_t>(total, INT64_MAX));
        }
    }
    // Has to be stored before InitializeMetadata runs, which looks up the destination table when
    // it is set.
    job.m_useStorageRead = useStorageRead;
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Fetch with HTAPI: %s", useStorageRead ? "true" : "false");
    // The page text is kept only for reading by pages; with the storage read the context's first
    // page is left untouched.
    if (!useStorageRead)
    {
        // A body that kept its rows is the page as the service wrote it: the page parser reads it as it is.
        io_context.m_firstPage = response->RowsStayInBody() ? response->TakeBody() : WriteCompact(document);
        io_context.m_firstPageRowMarks = response->TakeRowMarks();
    }
    InitializeMetadata(io_context, document);
    // Comes after InitializeMetadata, which adds the columns that this check counts.
    RequireColumnsOfRows(io_context, *response);
    return response;
}

void VAbstractQueryClient::RequireColumnsOfRows(const VantuExecutionContext& in_context,
                                                const VHTTPResponse& in_answer)
{
    const Job& job = *in_context.m_currentJob;
    // A result without columns is accepted as long as its answer holds no rows, which covers a
    // child that only evaluated an expression.
    if ((0 != in_answer.GetRowCount()) && (job.m_columns.IsNull() || (0 == job.m_columns->GetColumnCount())))
    {
        ORVEX_THROW(VantuApiExceptions::VApiErrorException(
            "The result is malformed: it holds rows but its schema names no column.", DIAG_GENERAL_ERROR));
    }
}

// Describes the current job's columns from the given answer. A dry run is left entirely to the
// helper, which also collects the parameter types.
void VAbstractQueryClient::InitializeMetadata(VantuExecutionContext& io_context, const VJsonDocument& in_document) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeMetadata");
    const VColumnHelper helper = VDataEngine::s_columnHelperFactory.CreateNewColumnHelper(m_log, m_settings);
    if (io_context.m_isDryRun)
    {
        helper.ExtractMetadataFromDryRun(io_context, in_document);
        return;
    }
    Job& job = *io_context.m_currentJob;
    // The extra request is made only where its answer is needed: the storage read must know the
    // table to read, and a script's child must be told apart from an expression evaluation. A
    // plain query read by pages is spared the exchange and keeps the destination table it already
    // has.
    if (job.m_useStorageRead || job.m_isScriptJob)
    {
        VJobsGetRequest request(m_log, m_settings.m_catalog, job.m_jobId);
        request.SetCancelFlag(&io_context.m_isCancelled);
        if (!job.m_location.empty())
        {
            request.SetLocation(job.m_location);
        }
        VJobsGetResponse response(m_log, request);
        m_clientManager->ExecuteRetriable(request, response);
        CheckQueryCancel(io_context);
        response.ThrowUnlessSucceeded();
        RequireAnswerOfJob(job, response.GetDocument());
        // A child that only evaluated an expression (DECLARE, SET) has no result and no table.
        job.m_isExpressionEvaluation = response.IsExpressionEvaluation();
        // No columns are added in this case. VResults::Next reads the flag and moves on to the
        // next child.
        if (job.m_isExpressionEvaluation)
        {
            return;
        }
        job.m_destinationTable = *response.GetDestinationTableFuture().Get();
    }
    // The table names come from the job while the fields come from in_document, so the destination
    // table must be settled before this call.
    helper.ExtractSchemaAsColumns(
        job.m_destinationTable.GetProject(),
        job.m_destinationTable.GetDataset(),
        job.m_destinationTable.GetTable(),
        in_document,
        *job.m_columns);
    if (m_log && in_document.IsObject())
    {
        std::string bytes;
        // Each level is tested for presence and type before it is indexed, as RapidJSON demands.
        // If one is missing, the line is logged with an empty byte count.
        if (in_document.HasMember("statistics") && in_document["statistics"].IsObject() &&
            in_document["statistics"].HasMember("query") && in_document["statistics"]["query"].IsObject() &&
            in_document["statistics"]["query"].HasMember("totalBytesProcessed") &&
            in_document["statistics"]["query"]["totalBytesProcessed"].IsString())
        {
            bytes = in_document["statistics"]["query"]["totalBytesProcessed"].GetString();
        }
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeMetadata", "Total bytes processed: %s", bytes.c_str());
    }
    if (!job.m_destinationTable.GetDataset().empty() && !job.m_destinationTable.GetTable().empty())
    {
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeMetadata",
                  "Table from which results will be retrieved: `%s.%s.%s`",
                  job.m_destinationTable.GetProject().c_str(), job.m_destinationTable.GetDataset().c_str(),
                  job.m_destinationTable.GetTable().c_str());
    }
}

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
