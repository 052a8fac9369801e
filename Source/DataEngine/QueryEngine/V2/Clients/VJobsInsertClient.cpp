/*
 * Runs a statement by submitting it as a job to the service's jobs endpoint, or sends it as a dry
 * run that is answered by the submission alone. ExecuteQuery submits, polls and finalizes; for a
 * script it lists the child jobs and finalizes those instead of the script itself. Both entry
 * points go through DoJobsInsertRequest, which builds the body, sends it under the client lock and
 * copies the answer's id, location and script flag into the current job. The steps share state
 * through the execution context, above all m_currentJob, which must be set before a submission.
 * When the dataset for large results is missing, it is created and the submission is repeated
 * once.
 */
#include "VJobsInsertClient.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VQueryClientTemplates.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VTableReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VEncryptionConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfigurationQuery.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListResponse.h"
#include "Source/VantuAPI/Exceptions/VLargeResultsDatasetNotFoundException.h"


#include <ctime>
#include <stdexcept>
#include <unordered_set>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApiExceptions::VLargeResultsDatasetNotFoundException;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V2 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V2";
const char* const LOG_CLASS = "VJobsInsertClient";

// Jobs of these three kinds are kept away from the large-results destination table, even when the
// settings ask for large results.
bool IsRowCountJob(const Job& in_job)
{
    return in_job.m_isScript || in_job.m_isDdl || in_job.m_isDml;
}
} // namespace

VJobsInsertClient::VJobsInsertClient(
    ILogger* in_log,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<VClientManager> in_clientManager) :
    VAbstractQueryClient(in_log, in_settings, in_connectionContext, std::move(in_clientManager))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsInsertClient");
}

VJobsInsertClient::~VJobsInsertClient() = default;

// Generates a new id on each call, so a repeated submission is a new job and does not collide with
// the one before it.
void VJobsInsertClient::BuildJobReference(VantuExecutionContext& io_context, VJobsInsertRequestBody& io_body) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildJobReference");
    std::string jobId;
    VUtilities::GenerateJobID(jobId);
    // With no id the body goes out without a job reference, and m_jobId is set only from the
    // service's answer.
    if (jobId.empty())
    {
        return;
    }
    Job& job = *io_context.m_currentJob;
    // Stored before anything is sent, because the cancel and the read after a 409 in
    // DoJobsInsertRequest must name the job without having an answer.
    job.m_jobId = jobId;
    AutoPtr<VJobReference> reference(new VJobReference());
    reference->SetProjectId(m_settings.m_catalog);
    reference->SetJobId(jobId);
    if (!job.m_location.empty())
    {
        reference->SetLocation(job.m_location);
    }
    // Runs after the job's own location is set, so the session location wins when this submission
    // is the one that creates the session.
    if (CreatesSession() && !m_settings.m_sessionLocation.empty())
    {
        reference->SetLocation(m_settings.m_sessionLocation);
    }
    io_body.SetJobReference(reference);
}

// Points the query at a freshly named table in the large-results dataset and leaves the name in
// the context as well as in the body.
void VJobsInsertClient::BuildDestinationTableConfig(VantuExecutionContext& io_context, VJobConfigurationQuery& io_query) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildDestinationTableConfig");
    const Job& job = *io_context.m_currentJob;
    io_query.SetAllowLargeResults(!IsRowCountJob(job) && IsLargeResultsMode(m_settings));
    io_query.SetWriteDisposition("WRITE_TRUNCATE");

    AutoPtr<VTableReference> table(new VTableReference());
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 20 characters, which fit the 32-byte buffer with the terminator: 5 March
    // 2024 at 14:07:09 local time gives "05_03_2024_14_07_09_". The low 32 bits of the address
    // follow as decimal digits, so the name consists of digits and underscores.
    const std::size_t length = std::strftime(stamp, sizeof(stamp), "%d_%m_%Y_%H_%M_%S_", &local);
    // The numeric address of the new table reference tells apart tables named in the same second.
    const std::uint32_t address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(table.Get()));
    io_context.m_destinationTableId = std::string(stamp, length) + std::to_string(address);

    table->SetProjectId(m_settings.m_catalog);
    table->SetDatasetId(m_settings.m_largeResultsDatasetId);
    table->SetTableId(io_context.m_destinationTableId);
    io_query.SetDestinationTable(table);
}

// Fills the query part of the body from the settings and the context. Optional parts are set only
// when they have a value or apply, so the body otherwise omits them.
void VJobsInsertClient::BuildJobConfiguration(VantuExecutionContext& io_context, VJobsInsertRequestBody& io_body) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildJobConfiguration");
    const Job& job = *io_context.m_currentJob;
    AutoPtr<VJobConfiguration> configuration(new VJobConfiguration());
    configuration->SetDryRun(io_context.m_isDryRun);
    AutoPtr<VJobConfigurationQuery> query(new VJobConfigurationQuery());
    query->SetQuery(io_context.m_query);
    query->SetUseQueryCache(m_settings.m_useQueryCache);
    query->SetUseLegacySql(0 == m_settings.m_sqlDialect);
    query->SetCreateSession(CreatesSession());
    // The context holds the default dataset weakly; if it was never set or is already gone, the
    // query is sent without one.
    if (std::shared_ptr<VDatasetReference> dataset = io_context.m_defaultDataset.lock())
    {
        AutoPtr<VDatasetReference> reference(new VDatasetReference(dataset->GetProjectId(), dataset->GetDatasetId()));
        query->SetDefaultDataset(reference);
    }
    if (!IsRowCountJob(job) && IsLargeResultsMode(m_settings))
    {
        BuildDestinationTableConfig(io_context, *query);
    }
    // A known session is reason enough to build the properties, even when the statement brings
    // none of its own.
    if (!io_context.m_queryProperties.empty() || HasSession())
    {
        BuildQueryPropertiesConfig(io_context, *query);
    }
    if (!m_settings.m_kmsKeyName.empty())
    {
        AutoPtr<VEncryptionConfiguration> encryption(new VEncryptionConfiguration());
        encryption->SetKmsKeyName(m_settings.m_kmsKeyName);
        query->SetDestinationEncryptionConfig(encryption);
    }
    // Parameters go out only with dialect 1, never with the legacy dialect 0. A dry run takes this
    // path even if the statement is not marked as parameterized.
    if (1 == m_settings.m_sqlDialect && (io_context.m_isParameterized || io_context.m_isDryRun))
    {
        BuildQueryParametersConfig(io_context, *query);
    }
    if (m_settings.m_enableTimestampPicos)
    {
        query->SetFormatOptions("timestampOutputFormat", "ISO8601_STRING");
    }
    configuration->SetQueryConfig(query);
    io_body.SetJobConfiguration(configuration);
}

// Returns null when the exchange gives no answer; the job then keeps the id generated here.
// Failures leave as exceptions, after a cancel request to the service where the job may exist.
std::shared_ptr<VJobsInsertResponse> VJobsInsertClient::DoJobsInsertRequest(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DoJobsInsertRequest");
    // Held for the whole exchange, resends and the read after a 409 included, and released on
    // return, so polling does not run under this lock.
    CriticalSectionLock lock(m_clientLock);
    VJobsInsertRequest request(m_log, m_settings.m_catalog);
    request.SetCancelFlag(&io_context.m_isCancelled);
    BuildJobReference(io_context, request.GetRequestBody());
    BuildJobConfiguration(io_context, request.GetRequestBody());
    std::shared_ptr<VJobsInsertResponse> response = std::make_shared<VJobsInsertResponse>(m_log, request);
    Job& job = *io_context.m_currentJob;
    bool answered = false;
    try
    {
        try
        {
            answered = m_clientManager->ExecuteRetriable(request, *response);
        }
        catch (const VHttpErrorException& e)
        {
            // A resend whose job id is taken: the attempt before it made the job and its answer was
            // lost, so the job is read instead of run again.
            if ((409 != e.GetStatusCode()) || !response->IsSentAgain() || job.m_jobId.empty())
            {
                // A 409 on a first send is a real id conflict and is passed on, as is any other
                // status. The inner try lies within the outer one, so an exception thrown here or
                // by the read below still reaches the outer handler and its cancel.
                throw;
            }
            VJobsGetRequest get(m_log, m_settings.m_catalog, job.m_jobId);
            get.SetCancelFlag(&io_context.m_isCancelled);
            if (!job.m_location.empty())
            {
                get.SetLocation(job.m_location);
            }
            // Replaces the failed insert response, so the code after the handlers reads id,
            // location, script flag and session in the same way whichever request produced them.
            response = std::make_shared<VJobsInsertResponse>(m_log, get.GetBaseURL(), get.GetEndpoint(), false,
                                                              m_settings.m_catalog);
            answered = m_clientManager->ExecuteRetriable(get, *response);
            response->ThrowUnlessSucceeded();
        }
    }
    catch (const ErrorException& e)
    {
        // The job's id is ours before the service answers: a submission that a cancel or the
        // statement's time-out ends may have made the job all the same.
        if (!io_context.m_isDryRun && (io_context.m_isCancelled || (DIAG_TIMEOUT_EXPIRED == e.GetStateKey())))
        {
            // A dry run is excluded by the test above. For other errors no cancel is sent, and the
            // exception goes on unchanged.
            CancelJobOnService(job);
        }
        throw;
    }
    // Covers a cancel that arrived while the exchange still ended normally. It has to precede
    // CheckQueryCancel, since an exception from there would skip the request to the service.
    if (io_context.m_isCancelled && !io_context.m_isDryRun)
    {
        CancelJobOnService(job);
    }
    CheckQueryCancel(io_context);
    if (!answered)
    {
        return std::shared_ptr<VJobsInsertResponse>();
    }
    // The location is kept for later requests: if the job is submitted again after the dataset is
    // created, BuildJobReference sends it along. ExecuteQuery reads the script flag from
    // io_context.m_job, so m_currentJob must point to that job for the flag to be seen.
    job.m_jobId = response->GetJobId();
    job.m_location = response->GetLocation();
    job.m_isScriptJob = response->IsScriptJob();
    RecordSession(response->GetSessionId());
    return response;
}

// Creates the dataset named in the settings, with the context's expiration as the default for its
// tables. Success is judged by the answer's content: without a string at
// datasetReference.datasetId an error is raised.
void VJobsInsertClient::CreateDatasetForLargeResults(const VantuExecutionContext& in_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CreateDatasetForLargeResults");
    VDatasetsInsertRequest request(m_log, m_settings.m_catalog);
    AutoPtr<VDatasetReference> dataset(new VDatasetReference(m_settings.m_catalog, m_settings.m_largeResultsDatasetId));
    request.GetRequestBody().SetDefaultTableExpMs(in_context.m_largeResultsTableExpiration).SetDatasetReference(dataset);
    VHTTPResponse response(m_log, request);
    m_clientManager->ExecuteRetriable(request, response);
    const VJsonDocument& document = response.GetDocument();
    // Each level is tested before the one below it is read, so an answer of another shape ends in
    // the error below.
    if (document.IsObject() && document.HasMember("datasetReference") && document["datasetReference"].IsObject() &&
        document["datasetReference"].HasMember("datasetId") && document["datasetReference"]["datasetId"].IsString())
    {
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CreateDatasetForLargeResults", "Dataset %s was created.",
                  document["datasetReference"]["datasetId"].GetString());
        return;
    }
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VJSONExtractNoDatasetId")));
}

// Collects the child jobs of the script page by page and makes the first one current. The lookup
// uses io_context.m_job, not m_currentJob, because the script is the parent.
void VJobsInsertClient::GetChildJobs(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetChildJobs");
    Job& own = io_context.m_job;
    std::vector<Job> gathered;
    std::string pageToken;
    // Keeps the tokens of the whole loop, so a cycle such as A, B, A is caught and not just a
    // token repeated at once.
    std::unordered_set<std::string> followed;
    do
    {
        // A new request per page: the list request keeps every query parameter it was given, so a
        // reused one would carry each earlier page token too.
        VJobsListRequest request(m_log, m_settings.m_catalog);
        request.SetCancelFlag(&io_context.m_isCancelled);
        request.AddParameter("parentJobId", own.m_jobId);
        request.AddParameter("projection", "full");
        // Zero means no block size is set, and the page size is left to the service.
        if (0 != io_context.m_rowsPerBlock)
        {
            request.AddParameter("maxResults", std::to_string(io_context.m_rowsPerBlock));
        }
        if (!pageToken.empty())
        {
            request.AddParameter("pageToken", pageToken);
        }
        VJobsListResponse response(m_log, request);
        m_clientManager->ExecuteRetriable(request, response);
        CheckQueryCancel(io_context);
        // A list that ends on server errors is no list of the script's jobs.
        response.ThrowUnlessSucceeded();
        std::vector<Job>& page = response.GetJobs();
        // A later page is put in front of the earlier ones while the order within a page stays:
        // pages [c, d] and then [a, b] give a, b, c, d.
        gathered.insert(gathered.begin(), page.begin(), page.end());
        pageToken = response.GetNextPageToken();
        // A token given again would list the same jobs again, without end.
        if (!pageToken.empty() && !followed.insert(pageToken).second)
        {
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VListPageTokenRepeated")));
        }
    } while (!pageToken.empty());
    // Assigned only once the last page is in, so a failure or cancel midway leaves the former list
    // untouched.
    own.m_childJobs = gathered;
    // Points into the vector itself; anything that resizes or reassigns m_childJobs afterwards
    // leaves this pointer dangling.
    io_context.m_currentChildJob = own.m_childJobs.empty() ? nullptr : &own.m_childJobs.front();
}

std::shared_ptr<VJobResponse> VJobsInsertClient::ExecuteQuery(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteQuery");
    std::shared_ptr<VJobsGetQueryResultsResponse> answer;
    try
    {
        DoJobsInsertRequest(io_context);
        // Polling is inside the try because a missing dataset may be reported by the job as well
        // as by the submission.
        answer = PollJob(io_context);
    }
    catch (const VLargeResultsDatasetNotFoundException&)
    {
        // Creating the dataset helps only if this statement runs as large results and a dataset id
        // is configured; otherwise the error goes to the caller.
        if (!io_context.ExecuteAsLargeResults() || m_settings.m_largeResultsDatasetId.empty())
        {
            throw;
        }
        CreateDatasetForLargeResults(io_context);
        // Builds a new body with a new job id and a new destination table name. This attempt is
        // outside the try, so a second missing-dataset error is not retried.
        DoJobsInsertRequest(io_context);
        answer = PollJob(io_context);
    }

    std::shared_ptr<VJobResponse> result;
    Job& own = io_context.m_job;
    if (own.m_isScriptJob)
    {
        // The script's own answer is dropped; the result shown comes from one of its child jobs.
        answer.reset();
        GetChildJobs(io_context);
        if (own.m_childJobs.empty())
        {
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VAPIErr"),
                                       std::vector<orvex_wstring>{ orvex_wstring("The script ran no statement whose result could be shown.") }));
        }
        io_context.m_currentJob = io_context.m_currentChildJob;
        // No answer has been fetched for the child, so a null response is passed, unlike the plain
        // case below, which hands over the polled one.
        result = FinalizeExecute(io_context, std::shared_ptr<VJobResponse>());
        Job* const end = own.m_childJobs.data() + own.m_childJobs.size();
        // Steps over leading expression evaluations to the first real statement. With children
        // [expression, expression, SELECT] it finalizes three times and returns the third result;
        // with [expression, DML, SELECT] it stops at the DML. If every child is an expression, the
        // last one's result is returned. Both current pointers stay on the chosen child.
        while (io_context.m_currentJob->m_isExpressionEvaluation && io_context.m_currentChildJob + 1 < end)
        {
            ++io_context.m_currentChildJob;
            io_context.m_currentJob = io_context.m_currentChildJob;
            result = FinalizeExecute(io_context, std::shared_ptr<VJobResponse>());
        }
        return result;
    }
    // Puts the current job back on the context's own job, so finalizing does not work on a child.
    io_context.m_currentJob = &own;
    return FinalizeExecute(io_context, answer);
}

// Does without polling and finalizing: the metadata is taken from the submission's own answer. The
// cancel link is a named local, so it stays in force until the method returns, the repeated
// attempt included.
std::shared_ptr<VJobResponse> VJobsInsertClient::ExecuteDryRun(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteDryRun");
    // A cancel of the statement that prepares it ends the exchange.
    const MetadataEngine::V1::VCatalogControl::Link cancel(io_context.m_isCancelled);
    std::shared_ptr<VJobsInsertResponse> answer;
    try
    {
        answer = DoJobsInsertRequest(io_context);
        // A first attempt without an answer is no error here; null is returned and the metadata is
        // left as it was.
        if (answer)
        {
            InitializeMetadata(io_context, answer->GetDocument());
        }
    }
    catch (const VLargeResultsDatasetNotFoundException&)
    {
        if (!io_context.ExecuteAsLargeResults() || m_settings.m_largeResultsDatasetId.empty())
        {
            throw;
        }
        CreateDatasetForLargeResults(io_context);
        answer = DoJobsInsertRequest(io_context);
        if (!answer)
        {
            // Still inside the handler, so this raises the original missing-dataset error again
            // when the repeated attempt brings no answer.
            throw;
        }
        InitializeMetadata(io_context, answer->GetDocument());
    }
    return answer;
}

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
