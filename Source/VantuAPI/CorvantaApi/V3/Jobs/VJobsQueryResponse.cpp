/*
 * Reads a jobs.query answer, which names either a job or, failing that, a query id. PostProcess
 * first lets ReadSubmission judge the answer, then fills state, location, session, identity and
 * DML figures from the document. m_id holds the job reference or the query id and
 * m_hasJobReference tells which, so both have to change together; the two getters check the flag
 * before they open the variant. DecideRetryOrThrow leaves the decision to the shared submit logic
 * and supplies the handling of a 404.
 */
#include "VJobsQueryResponse.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsLogText.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsRequestUtils.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsSubmitDecision.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/Helpers/VJson.h"

#include <stdexcept>

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsQueryResponse";
} // namespace

// The request's values are taken now, so its endpoint, dry-run flag and project have to be final
// before the response is built.
VJobsQueryResponse::VJobsQueryResponse(Support::ILogger* in_log, const VJobsQueryRequest& in_request) :
    VJobsQueryResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint(),
        in_request.GetRequestBody().IsDryRun(), in_request.GetProjectId())
{
}

// The state starts as done and changes only once PostProcess gets past ReadSubmission, so when
// that returns false on a new object, JobIsDone() still gives true.
VJobsQueryResponse::VJobsQueryResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                                       bool in_dryRun, std::string in_projectId) :
    VJobResponse(in_log, std::move(in_baseUrl), std::move(in_endpoint)),
    m_isDryRun(in_dryRun),
    m_projectId(std::move(in_projectId)),
    m_jobState(JOB_STATE_DONE),
    m_hasJobReference(false)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsQueryResponse");
    // The first page's rows are read from the body by the result's page parser.
    SetRowsStayInBody();
}

VJobsQueryResponse::~VJobsQueryResponse()
{
}

void VJobsQueryResponse::PostProcess()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess");
    if (!ReadSubmission(m_isDryRun, LOG_CLASS))
    {
        return;
    }
    const VJsonDocument& doc = GetDocument();

    const VJsonValue* complete = FindMember(&doc, CV_JOB_COMPLETE);
    // Only a JSON true counts as done; a missing member or the text "true" gives RUNNING.
    m_jobState = VJobState(((nullptr != complete) && complete->IsTrue()) ? JOB_STATE_DONE : JOB_STATE_RUNNING);
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Job status: %s", m_jobState.ToString().c_str());

    // Cleared first, so an answer without a location does not keep an earlier one; the session id
    // below is treated the same way.
    m_location.clear();
    VJson::ExtractString(doc, Cstr(CV_JOB_REFERENCE), Cstr(CV_JOB_LOCATION), m_location);

    m_sessionId.clear();
    if (VJson::ExtractString(doc, Cstr(CV_JOB_SESSION_INFO), Cstr(CV_JOB_SESSION_ID), m_sessionId))
    {
        // An id such as "abcdefgh" is logged as "abcdef...".
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Session ID: %s", SessionIdForLog(m_sessionId).c_str());
    }

    // The presence of the reference alone picks the branch: one without a job id raises in
    // GetJobIdOrThrow and does not fall back to the query id.
    if (nullptr != FindMember(&doc, CV_JOB_REFERENCE))
    {
        VJobsRequestUtils::GetJobIdOrThrow(m_jobId, doc);
        m_hasJobReference = true;
        VJobReference reference;
        // The project comes from the request, not from the answer's reference.
        reference.SetProjectId(m_projectId);
        reference.SetJobId(m_jobId);
        reference.SetLocation(m_location);
        m_id = reference;
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Job ID: %s", m_jobId.c_str());
    }
    else
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Low latency query response has no Job ID.");
        if (!ReadText(FindMember(&doc, CV_JOB_QUERY_ID), m_queryId))
        {
            // Neither a job to poll nor a jobless result: nothing the statement could be read from.
            throw VantuApiExceptions::VApiErrorException(
                "The jobs.query answer holds neither a job reference nor a query ID.", Support::DIAG_GENERAL_ERROR);
        }
        m_hasJobReference = false;
        // Assigning a string switches the variant to its second type, the one GetQueryId reads.
        m_id = m_queryId;
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Query ID: %s", m_queryId.c_str());
    }

    // The count stays text, as GetNumDmlAffectedRows returns it; a bare JSON number would not be
    // picked up by ReadText.
    if (ReadText(FindMember(&doc, CV_JOB_NUM_DML_AFFECTED_ROWS), m_numDmlAffectedRows))
    {
        INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Number of rows affected by DML: %s",
            m_numDmlAffectedRows.c_str());
    }

    ReadDmlStats(FindMember(&doc, CV_JOB_DML_STATS), m_dmlStats, LOG_CLASS);
}

bool VJobsQueryResponse::DecideRetryOrThrow()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "DecideRetryOrThrow");
    // The exception object is not used; the refinement works from the message in m_apiError.
    return DecideSubmitRetryOrThrow([this](const VHttpNotFoundException&) {
        VJobsSubmitDecision::RefineNotFound(m_apiError.m_message, std::string());
    });
}

const VJobReference& VJobsQueryResponse::GetJobReference() const
{
    // Before PostProcess the variant holds a default VJobReference, its first type, so without
    // this check the getter would return that instead of raising.
    if (!m_hasJobReference)
    {
        throw std::runtime_error("No job reference to retrieve.");
    }
    return boost::get<VJobReference>(m_id);
}

const std::string& VJobsQueryResponse::GetQueryId() const
{
    if (m_hasJobReference)
    {
        throw std::runtime_error("No query ID to retrieve.");
    }
    return boost::get<std::string>(m_id);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
