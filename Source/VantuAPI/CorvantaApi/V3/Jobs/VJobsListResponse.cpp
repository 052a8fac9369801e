/*
 * Turns one parsed jobs.list page into Job records. PostProcess takes the page token first, then
 * walks the jobs array from its last element to its first, so the records come out in reverse
 * array order. Failed children and transaction control statements yield no record, except that an
 * error on the child at index 0 is not looked at. Records are appended, so Reset has to run before
 * the same object processes another answer.
 */
#include "VJobsListResponse.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/VJSONParsingFailedGeneralException.h"
#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VRowCountReading.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VStatementTypeReading.h"
#include "Source/VantuAPI/Exceptions/VErrorInJobException.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsListResponse";

// Compared with the value SetStatementTypeFromName puts in the record, so these have to stay equal
// to its numbers for the same statements.
const JobStatementTypeEnum EXPORT_DATA = 29;
const JobStatementTypeEnum BEGIN_TRANSACTION = 31;
const JobStatementTypeEnum COMMIT_TRANSACTION = 32;
const JobStatementTypeEnum ROLLBACK_TRANSACTION = 33;

// A count text as the record's row count; -1 without one.
std::int64_t ReadCount(const VJsonValue* in_value)
{
    // The count is expected as JSON text; a bare number fails ReadText just as a missing member
    // does, and gives -1.
    std::string text;
    return ReadText(in_value, text) ? ReadRowCount(text) : -1;
}
} // namespace

VJobsListResponse::VJobsListResponse(Support::ILogger* in_log, const VJobsListRequest& in_request) :
    VJobsListResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint(), in_request.GetProjectId())
{
}

VJobsListResponse::VJobsListResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                                     std::string in_projectId) :
    VHTTPResponse(in_log, in_baseUrl, in_endpoint), m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsListResponse");
}

VJobsListResponse::~VJobsListResponse()
{
}

void VJobsListResponse::Reset()
{
    VHTTPResponse::Reset();
    // Swapping with an empty vector also gives the storage back, which clear() would not do.
    std::vector<Job>().swap(m_jobs);
    m_nextPageToken.clear();
}

void VJobsListResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    VHTTPResponse::PostProcess();
    const VJsonDocument& doc = GetDocument();

    if (ReadText(FindMember(&doc, CV_NEXT_PAGE_TOKEN), m_nextPageToken))
    {
        DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Next page token: %s", m_nextPageToken.c_str());
    }

    const VJsonValue* jobs = FindMember(&doc, CV_JOB_JOBS);
    if (nullptr == jobs)
    {
        // An answer without the jobs member still gives one record, marked as a DDL script job
        // with a row count result; an empty array, or a member of another type, gives none.
        Job record;
        record.m_isDdl = true;
        record.m_hasRowCountResult = true;
        record.m_isScriptJob = true;
        m_jobs.push_back(record);
        return;
    }
    if (!jobs->IsArray())
    {
        return;
    }

    bool inTransaction = false;
    // The index is unsigned, so it is tested before it is decremented: size 3 visits 2, 1, 0 and
    // size 0 visits nothing. For [COMMIT, INSERT, BEGIN] the flag is set at 2, INSERT is recorded
    // at 1 and the flag falls at 0.
    for (rapidjson::SizeType i = jobs->Size(); i-- > 0;)
    {
        const VJsonValue& element = (*jobs)[i];
        const VJsonValue* reference = FindMember(&element, CV_JOB_REFERENCE);
        const VJsonValue* status = FindMember(&element, CV_JOB_STATUS);

        const VJsonValue* errorResult = FindMember(status, CV_ERROR_RESULT);
        if ((0 != i) && (nullptr != errorResult))
        {
            std::string message;
            std::string reason;
            // Both texts are required even when the failure is then only skipped; a child lacking
            // one of them stops the whole page with an exception.
            if (!ReadText(FindMember(errorResult, CV_ERROR_MSG), message) ||
                !ReadText(FindMember(errorResult, CV_ERROR_REASON), reason))
            {
                throw QueryEngine::V1::VJSONParsingFailedGeneralException("Error retrieving Error message for child jobs.");
            }
            DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Error message: %s.\t\tError reason: %s",
                message.c_str(), reason.c_str());
            if ((1 == i) && inTransaction)
            {
                throw VantuApiExceptions::VErrorInJobException(message, reason);
            }
            continue;
        }

        Job record;
        record.m_isScriptJob = true;
        // FindMember passes null along and ReadText then leaves its target alone, so a child
        // without a reference keeps the record's initial id and location.
        ReadText(FindMember(reference, CV_JOB_ID), record.m_jobId);
        ReadText(FindMember(reference, CV_JOB_LOCATION), record.m_location);

        const VJsonValue* query = FindPath(&element, CV_JOB_STATISTICS, CV_JOB_QUERY);
        if (nullptr != query)
        {
            std::string typeName;
            if (ReadText(FindMember(query, CV_STATEMENT_TYPE), typeName))
            {
                SetStatementTypeFromName(record.m_statementType, typeName, m_log);
                const JobStatementTypeEnum type = record.m_statementType.GetValue();
                if (BEGIN_TRANSACTION == type)
                {
                    inTransaction = true;
                    continue;
                }
                if ((COMMIT_TRANSACTION == type) || (ROLLBACK_TRANSACTION == type))
                {
                    inTransaction = false;
                    continue;
                }
                if (EXPORT_DATA == type)
                {
                    record.m_isDml = true;
                    record.m_rowCount = ReadCount(FindMember(
                        FindMember(query, CV_JOB_STATISTICS_QUERY_EXPORT_DATA_STATS),
                        CV_JOB_STATISTICS_QUERY_EXPORT_DATA_STATS_ROWCOUNT));
                }
            }
            if (nullptr != FindMember(query, CV_JOB_DDL_OPERATION))
            {
                record.m_isDdl = true;
            }
            const VJsonValue* rows = FindMember(query, CV_JOB_ROWS);
            if (nullptr != rows)
            {
                record.m_isDml = true;
                // An export already has its count from the export statistics, and the rows member
                // must not replace it.
                if (EXPORT_DATA != record.m_statementType.GetValue())
                {
                    record.m_rowCount = ReadCount(rows);
                }
            }
        }
        // A child with neither mark is still recorded, just without a row count result.
        record.m_hasRowCountResult = record.m_isDdl || record.m_isDml;
        m_jobs.push_back(record);
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
