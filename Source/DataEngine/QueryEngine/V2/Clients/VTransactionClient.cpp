/*
 * Starts, commits and rolls back a transaction by sending fixed SQL statements as inserted jobs.
 * The three public methods pass their text to Run, which wraps it in a temporary context and calls
 * ExecuteQuery. That method chooses a job id, sends the configuration built by
 * BuildJobConfiguration, records the session from the response and polls the job. The session ties
 * the calls together: its id, kept in the connection's state, goes out with later statements
 * through the query properties.
 */
#include "VTransactionClient.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VQueryClientTemplates.h"
#include "Support/ILogger.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VEncryptionConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfigurationQuery.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertResponse.h"

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V2 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V2";
const char* const LOG_CLASS = "VTransactionClient";
} // namespace

VTransactionClient::VTransactionClient(
    ILogger* in_log,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<VClientManager> in_clientManager) :
    VAbstractQueryClient(in_log, in_settings, in_connectionContext, std::move(in_clientManager))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VTransactionClient");
}

VTransactionClient::~VTransactionClient() = default;

// The context lives only for this call and the job's response is dropped, so callers learn of a
// failure only through an exception.
void VTransactionClient::Run(const char* in_statement) const
{
    VantuExecutionContext context(in_statement, m_settings);
    ExecuteQuery(context);
}

void VTransactionClient::BeginTransaction() const
{
    Run("begin transaction;");
}

void VTransactionClient::CommitTransaction() const
{
    Run("commit transaction;");
}

void VTransactionClient::RollbackTransaction() const
{
    Run("rollback transaction;");
}

// Sends nothing and returns null, so a caller must not read the result as an answer.
std::shared_ptr<VJobResponse> VTransactionClient::ExecuteDryRun(VantuExecutionContext&) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteDryRun");
    return std::shared_ptr<VJobResponse>();
}

// Assembles the body from the inside out: the query part is completed first, then placed in the
// configuration, then in the request. No query parameters are added, as the fixed transaction
// statements have none.
void VTransactionClient::BuildJobConfiguration(const VantuExecutionContext& in_context, VJobsInsertRequestBody& io_body) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildJobConfiguration");
    AutoPtr<VJobConfiguration> configuration(new VJobConfiguration());
    configuration->SetDryRun(false);
    AutoPtr<VJobConfigurationQuery> query(new VJobConfigurationQuery());
    query->SetQuery(in_context.m_query);
    query->SetUseQueryCache(in_context.m_useQueryCache);
    query->SetUseLegacySql(in_context.m_useLegacySql);
    // Lets the first statement of a connection open the session that the following ones join
    // through the session_id property.
    query->SetCreateSession(CreatesSession());
    if (std::shared_ptr<VDatasetReference> dataset = in_context.m_defaultDataset.lock())
    {
        AutoPtr<VDatasetReference> reference(new VDatasetReference(dataset->GetProjectId(), dataset->GetDatasetId()));
        query->SetDefaultDataset(reference);
    }
    if (!in_context.m_queryProperties.empty() || HasSession())
    {
        BuildQueryPropertiesConfig(in_context, *query);
    }
    // Left out when no key name is set, so the request then carries no encryption section at all.
    if (!in_context.m_kmsKeyName.empty())
    {
        AutoPtr<VEncryptionConfiguration> encryption(new VEncryptionConfiguration());
        encryption->SetKmsKeyName(in_context.m_kmsKeyName);
        query->SetDestinationEncryptionConfig(encryption);
    }
    configuration->SetQueryConfig(query);
    io_body.SetJobConfiguration(configuration);
}

// Sends the job once it has an id and a full configuration, then waits for it in PollJob. It
// returns the polled response directly, without FinalizeExecute, since a transaction statement has
// no rows to hand on.
std::shared_ptr<VJobResponse> VTransactionClient::ExecuteQuery(VantuExecutionContext& io_context) const
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ExecuteQuery");
    VJobsInsertRequest request(m_log, m_settings.m_catalog);
    std::string jobId;
    // The id is made before the request is sent and stays in its body, so a repeated send by
    // ExecuteRetriable names the same job.
    VUtilities::GenerateJobID(jobId);
    AutoPtr<VJobReference> reference(new VJobReference());
    reference->SetProjectId(m_settings.m_catalog);
    reference->SetJobId(jobId);
    // The configured session location is put into the job reference; when it is empty, the
    // reference names no location.
    if (!m_settings.m_sessionLocation.empty())
    {
        reference->SetLocation(m_settings.m_sessionLocation);
    }
    request.GetRequestBody().SetJobReference(reference);
    BuildJobConfiguration(io_context, request.GetRequestBody());

    VJobsInsertResponse response(m_log, request);
    m_clientManager->ExecuteRetriable(request, response);
    // Recorded before the wait, so the connection already knows its session if PollJob throws.
    RecordSession(response.GetSessionId());
    Job& job = *io_context.m_currentJob;
    // PollJob finds the job through the context, so both fields must be set before it is called.
    // They come from the response, not from the id and location that were sent.
    job.m_jobId = response.GetJobId();
    job.m_location = response.GetLocation();
    return PollJob(io_context);
}

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
