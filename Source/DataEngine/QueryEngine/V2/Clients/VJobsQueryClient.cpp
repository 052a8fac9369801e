/*
 * Sends a statement to the service as one jobs.query request and puts the outcome into the
 * execution context. ExecuteQuery and ExecuteDryRun both go through DoJobsQueryRequest, which
 * fills the body from the context, sends it and records job id, location and session. ExecuteQuery
 * polls an answer that is not done, then FinalizeExecute chooses between the base class's handling
 * and a short path that takes the first page straight from the answer. The steps share the job
 * behind m_currentJob, so that pointer must be set before either entry method runs.
 */
#include "VJobsQueryClient.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VQueryClientTemplates.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryExecFailException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VRowCountReading.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V2 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V2";
const char* const LOG_CLASS = "VJobsQueryClient";
// Ten seconds, sent as the timeout in the request body. ExecuteQuery goes on to PollJob when the
// answer that comes back is not done.
const std::uint32_t SERVER_WAIT_MS = 10000;
} // namespace

VJobsQueryClient::VJobsQueryClient(
    ILogger* in_log,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<VClientManager> in_clientManager) :
    VAbstractQueryClient(in_log, in_settings, in_connectionContext, std::move(in_clientManager))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsQueryClient");
}

VJobsQueryClient::~VJobsQueryClient() = default;

std::string VJobsQueryClient::GenerateRequestId()
{
    unsigned char bytes[16];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so each pass continues at the first
    // unfilled byte: after 10 of the 16 bytes it asks for the remaining 6.
    while (filled < sizeof(bytes))
    {
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got < 0)
        {
            // An interrupted call has filled nothing and is repeated. Other errors throw, because
            // an id must not be built from uninitialized bytes.
            if (EINTR == errno)
            {
                continue;
            }
            ORVEX_THROW(std::runtime_error("Not enough entropy: getrandom failed."));
        }
        filled += static_cast<std::size_t>(got);
    }
    // The high half of this byte holds the UUID version, 4, and the low half stays random: 0xAB
    // becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, the UUID variant, and the other six stay random: 0xFF becomes
    // 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    // Six characters of prefix and 30 of the UUID make 36, the length of a plain UUID. The cut
    // drops bytes 13 to 15; the version and variant digits stay.
    return "Orvex-" + std::string(text, 30);
}

// Returns null when the exchange ended without success and without an exception, so callers must
// test the result. The job's fields and the session are written only after an answer; otherwise
// they keep their earlier values.
std::shared_ptr<VJobsQueryResponse> VJobsQueryClient::DoJobsQueryRequest(const VantuExecutionContext& in_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DoJobsQueryRequest");
    // Held until the method returns, network exchange included, so requests that take this lock on
    // the same client run one after another.
    CriticalSectionLock lock(m_clientLock);
    Job& job = *in_context.m_currentJob;

    VJobsQueryRequest request(m_log, m_settings.m_catalog);
    // The request gets the flag's address, not its present value, so a cancel that arrives during
    // the exchange can still be noticed.
    request.SetCancelFlag(&in_context.m_isCancelled);
    VJobsQueryRequestBody& body = request.GetRequestBody();
    body.SetQuery(in_context.m_query);
    body.SetDryRun(in_context.m_isDryRun);
    body.SetMaxResults(in_context.m_rowsPerBlock);
    body.SetUseLegacySql(in_context.m_useLegacySql);
    body.SetTimeoutMs(SERVER_WAIT_MS);
    body.SetUseQueryCache(in_context.m_useQueryCache);
    body.SetCreateSession(CreatesSession());
    body.SetQueryRequestId(GenerateRequestId());
    if (!job.m_location.empty())
    {
        body.SetLocation(job.m_location);
    }
    // Comes after the job's own location on purpose: for a statement that opens a session, the
    // configured session location replaces it.
    if (!m_settings.m_sessionLocation.empty() && CreatesSession())
    {
        body.SetLocation(m_settings.m_sessionLocation);
    }
    // The context holds the dataset weakly. If it is gone, the request names no default dataset;
    // otherwise the body gets a reference of its own.
    if (std::shared_ptr<VDatasetReference> dataset = in_context.m_defaultDataset.lock())
    {
        AutoPtr<VDatasetReference> reference(new VDatasetReference(dataset->GetProjectId(), dataset->GetDatasetId()));
        body.SetDefaultDataset(reference);
    }
    if (JOB_CREATION_OPTIONAL == in_context.m_jobCreationMode.GetValue())
    {
        body.SetJobCreationMode(in_context.m_jobCreationMode.ToString());
    }
    if (in_context.m_enableTimestampPicos)
    {
        body.SetFormatOptions("timestampOutputFormat", "ISO8601_STRING");
    }
    if (!in_context.m_queryProperties.empty() || HasSession())
    {
        BuildQueryPropertiesConfig(in_context, body);
    }
    // A dry run enters here even when no parameters are known, since the statement may hold
    // placeholders; only the parameter mode is then sent. Legacy SQL statements never get this
    // section.
    if (!in_context.m_useLegacySql && (in_context.m_isParameterized || in_context.m_isDryRun))
    {
        BuildQueryParametersConfig(in_context, body);
    }

    std::shared_ptr<VJobsQueryResponse> response = std::make_shared<VJobsQueryResponse>(m_log, request);
    // Stops a statement that was cancelled while it waited for the lock or while the body was
    // built, before anything is sent.
    CheckQueryCancel(in_context);
    const bool answered = m_clientManager->ExecuteRetriable(request, *response);
    // A cancel ended the exchange: no job was recorded to stop.
    CheckQueryCancel(in_context);
    if (!answered)
    {
        return std::shared_ptr<VJobsQueryResponse>();
    }
    // PollJob receives nothing but the context, so the id and location must be stored here for it
    // to find the job.
    job.m_jobId = response->GetJobId();
    job.m_location = response->GetLocation();
    job.m_isScriptJob = false;
    RecordSession(response->GetSessionId());
    return response;
}

std::shared_ptr<VJobResponse> VJobsQueryClient::ExecuteQuery(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteQuery");
    std::shared_ptr<VJobsQueryResponse> answer = DoJobsQueryRequest(io_context);
    if (!answer)
    {
        // The transport ended without success and without an error of its own.
        ORVEX_THROW(VantuApiExceptions::VQueryExecFailException("The service gave no answer to jobs.query."));
    }
    std::shared_ptr<VJobResponse> result;
    // A finished answer is passed on as the same object. FinalizeExecute looks for its concrete
    // type, and without it the path for answers without a job reference could not be taken.
    if (answer->JobIsDone())
    {
        result = answer;
    }
    else
    {
        result = PollJob(io_context);
    }
    // FinalizeExecute writes through m_currentJob, so it is pointed at the context's own job
    // first.
    io_context.m_currentJob = &io_context.m_job;
    return FinalizeExecute(io_context, result);
}

std::shared_ptr<VJobResponse> VJobsQueryClient::ExecuteDryRun(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteDryRun");
    // A cancel of the statement that prepares it ends the exchange.
    const MetadataEngine::V1::VCatalogControl::Link cancel(io_context.m_isCancelled);
    std::shared_ptr<VJobsQueryResponse> answer = DoJobsQueryRequest(io_context);
    // Without an answer the metadata stays as it was and the caller receives null; unlike
    // ExecuteQuery, no exception is thrown here.
    if (answer)
    {
        InitializeMetadata(io_context, answer->GetDocument());
    }
    return answer;
}

std::shared_ptr<VJobResponse> VJobsQueryClient::FinalizeExecute(
    VantuExecutionContext& io_context,
    std::shared_ptr<VJobResponse> in_response) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute");
    std::shared_ptr<VJobsQueryResponse> jobsQuery = std::dynamic_pointer_cast<VJobsQueryResponse>(in_response);
    // The cast gives null for a null response or one of another type. Both go to the base class,
    // as does a jobs.query answer that names a job.
    if (!jobsQuery || jobsQuery->HasJobReference())
    {
        TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute",
                  "JobReference returned in response. Using default query execution logic.");
        return VAbstractQueryClient::FinalizeExecute(io_context, in_response);
    }
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute",
              "Server response does not have a job reference. Running low latency execution.");
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Query ID: %s", jobsQuery->GetQueryId().c_str());
    Job& job = *io_context.m_currentJob;
    // A statement whose result is a row count has no page to read, so it ends here. An empty
    // count, or a statement that is not DML, gives -1 for unknown.
    if (job.m_hasRowCountResult)
    {
        // No job to ask with jobs.get: the answer's count, or an unknown one.
        const std::string count = job.m_isDml ? jobsQuery->GetNumDmlAffectedRows() : std::string();
        job.m_rowCount = count.empty() ? -1 : ReadRowCount(count);
        return in_response;
    }
    // The rows are already in this answer and there is no job to read them from, so the storage
    // read is turned off.
    job.m_useStorageRead = false;
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "FinalizeExecute", "Fetch with HTAPI: false");
    // A query answer keeps its rows in the body as the service wrote it: the page parser reads it as it is.
    io_context.m_firstPage = jobsQuery->TakeBody();
    io_context.m_firstPageRowMarks = jobsQuery->TakeRowMarks();
    InitializeMetadata(io_context, jobsQuery->GetDocument());
    // Runs after InitializeMetadata, which has by then set up the columns from the same answer's
    // document.
    RequireColumnsOfRows(io_context, *jobsQuery);
    return in_response;
}

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
