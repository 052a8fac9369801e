#include "VJobsGetResponse.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/VJSONParsingFailedGeneralException.h"
#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VStatementTypeReading.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsGetResponse";
} // namespace

VJobsGetResponse::VJobsGetResponse(Support::ILogger* in_log, const VJobsGetRequest& in_request) :
    VJobsGetResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint(), in_request.GetProjectId(),
        in_request.GetJobId())
{
}

VJobsGetResponse::VJobsGetResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                                   std::string in_projectId, std::string in_jobId) :
    VJobResponse(in_log, std::move(in_baseUrl), std::move(in_endpoint)),
    m_jobId(std::move(in_jobId)),
    m_projectId(std::move(in_projectId)),
    m_isExpression(false),
    m_statementType(0),
    m_destinationTable(m_destinationCondition),
    m_affectedRows(m_affectedRowsCondition)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsGetResponse");
}

VJobsGetResponse::~VJobsGetResponse()
{
}

void VJobsGetResponse::PostProcess()
{
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Entering PostProcess");
    VJobResponse::PostProcess();
    if (ShouldRetry())
    {
        return;
    }
    const bool parsed = IsParsed();
    const VJsonDocument& doc = GetDocument();

    // Destination table, always in the request's project.
    std::string datasetId;
    std::string tableId;
    const VJsonValue* destination = FindPath(&doc, CV_JOB_CONFIGURATION, CV_JOB_QUERY, CV_JOB_DESTINATION_TABLE);
    if (parsed && ReadText(FindMember(destination, CV_DATASET_ID), datasetId) &&
        ReadText(FindMember(destination, CV_TABLE_ID), tableId))
    {
        m_destinationTable.Set(MetadataEngine::V1::VTableIdentifier(m_projectId, datasetId, tableId));
    }
    else
    {
        m_destinationTable.SetError(
            QueryEngine::V1::VJSONParsingFailedGeneralException("Error retrieving result schema/table"));
    }

    const VJsonValue* queryStats = FindPath(&doc, CV_JOB_STATISTICS, CV_JOB_QUERY);
    std::string typeName;
    if (ReadText(FindMember(queryStats, CV_STATEMENT_TYPE), typeName))
    {
        SetStatementTypeFromName(m_statementType, typeName, m_log);
    }

    const VJsonValue* exportStats = FindMember(queryStats, CV_JOB_STATISTICS_QUERY_EXPORT_DATA_STATS);
    std::string count;
    if ((CV_JOB_STATE_TYPE_EXPORT_DATA == m_statementType.ToString()) && (nullptr != exportStats))
    {
        if (!ReadText(FindMember(exportStats, CV_JOB_STATISTICS_QUERY_EXPORT_DATA_STATS_ROWCOUNT), count))
        {
            // No count: an unknown one, which a 64-bit count cannot mistake for rows.
            count = "-1";
        }
        m_affectedRows.Set(count);
    }
    else if (parsed && ReadText(FindMember(queryStats, CV_JOB_NUM_DML_AFFECTED_ROWS), count))
    {
        m_affectedRows.Set(count);
    }
    else
    {
        m_affectedRows.SetError(VantuApiExceptions::VApiErrorException(
            "Unable to find number of affected DML rows.", Support::DIAG_GENERAL_ERROR));
    }

    ReadDmlStats(FindMember(queryStats, CV_JOB_DML_STATS), m_dmlStats, LOG_CLASS);

    std::string kind;
    m_isExpression = ReadText(FindPath(&doc, CV_JOB_STATISTICS, CV_SCRIPT_STATISTICS, CV_SCRIPT_STATISTICS_EVALKIND), kind) &&
                     (CV_SCRIPT_EVALKIND_EXPRESSION == kind);
}

std::string VJobsGetResponse::GetNumDmlAffectedRows() const
{
    Support::AutoPtr<std::string> value = m_affectedRows.GetFuture().Get();
    return *value;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
