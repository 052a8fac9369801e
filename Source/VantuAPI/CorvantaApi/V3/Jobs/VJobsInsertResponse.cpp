#include "VJobsInsertResponse.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/VJSONParsingFailedGeneralException.h"
#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsLogText.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsRequestUtils.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsSubmitDecision.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsInsertResponse";
} // namespace

VJobsInsertResponse::VJobsInsertResponse(Support::ILogger* in_log, const VJobsInsertRequest& in_request) :
    VJobsInsertResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint(),
        in_request.GetRequestBody().GetJobConfiguration()->IsDryRun(), in_request.GetProjectId())
{
    const VTableReference* destination =
        in_request.GetRequestBody().GetJobConfiguration()->GetQueryConfig()->GetDestinationTable();
    if (nullptr != destination)
    {
        m_requestedProjectId = destination->GetProjectId();
        m_requestedDatasetId = destination->GetDatasetId();
        m_requestedTableId = destination->GetTableId();
    }
}

VJobsInsertResponse::VJobsInsertResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                                         bool in_dryRun, std::string in_projectId) :
    VJobResponse(in_log, std::move(in_baseUrl), std::move(in_endpoint)),
    m_isDryRun(in_dryRun),
    m_isScriptJob(false),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsInsertResponse");
}

VJobsInsertResponse::~VJobsInsertResponse()
{
}

void VJobsInsertResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    if (!ReadSubmission(m_isDryRun, LOG_CLASS))
    {
        return;
    }
    const VJsonDocument& doc = GetDocument();

    VJobsRequestUtils::GetJobIdOrThrow(m_jobId, doc);
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Job ID: %s", m_jobId.c_str());

    m_location.clear();
    if (IsParsed())
    {
        ReadText(FindPath(&doc, CV_JOB_REFERENCE, CV_JOB_LOCATION), m_location);
    }

    m_sessionId.clear();
    if (ReadText(FindPath(&doc, CV_JOB_STATISTICS, CV_JOB_SESSION_INFO, CV_JOB_SESSION_ID), m_sessionId))
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Session ID: %s", SessionIdForLog(m_sessionId).c_str());
    }

    if (!m_requestedTableId.empty())
    {
        const VJsonValue* destination = FindPath(&doc, CV_JOB_CONFIGURATION, CV_JOB_QUERY, CV_JOB_DESTINATION_TABLE);
        if (nullptr != destination)
        {
            std::string tableId;
            std::string datasetId;
            std::string projectId;
            if (!ReadText(FindMember(destination, CV_TABLE_ID), tableId) ||
                !ReadText(FindMember(destination, CV_DATASET_ID), datasetId) ||
                !ReadText(FindMember(destination, CV_PROJECT_ID), projectId))
            {
                throw QueryEngine::V1::VJSONParsingFailedGeneralException("Error retrieving result schema/table");
            }
            m_resultTable = MetadataEngine::V1::VTableIdentifier(projectId, datasetId, tableId);
        }
    }

    m_isScriptJob = VJobsRequestUtils::IsScriptJob(doc);
}

bool VJobsInsertResponse::DecideRetryOrThrow()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow");
    return DecideSubmitRetryOrThrow([this](const VHttpNotFoundException& in_error) {
        // The large-results dataset may be the one not found.
        std::string largeResults;
        if (!m_requestedProjectId.empty() && !m_requestedDatasetId.empty())
        {
            largeResults = m_requestedProjectId + ":" + m_requestedDatasetId;
        }
        VJobsSubmitDecision::RefineNotFound(in_error.GetErrorMessage(), largeResults);
    });
}

MetadataEngine::V1::VTableIdentifier VJobsInsertResponse::GetDestinationTable() const
{
    return m_resultTable.has_value() ? *m_resultTable : MetadataEngine::V1::VTableIdentifier();
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
