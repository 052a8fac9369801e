#include "VJobsGetQueryResultsResponse.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsJson.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsGetQueryResultsResponse";
} // namespace

VJobsGetQueryResultsResponse::VJobsGetQueryResultsResponse(Support::ILogger* in_log,
                                                           const VJobsGetQueryResultsRequest& in_request) :
    VJobsGetQueryResultsResponse(in_log, in_request.GetBaseURL(), in_request.GetEndpoint(), in_request.GetJobId(),
        in_request.GetProjectId())
{
}

VJobsGetQueryResultsResponse::VJobsGetQueryResultsResponse(Support::ILogger* in_log, std::string in_baseUrl,
                                                           std::string in_endpoint, std::string in_jobId,
                                                           std::string in_projectId) :
    VJobResponse(in_log, std::move(in_baseUrl), std::move(in_endpoint)),
    m_jobId(std::move(in_jobId)),
    m_projectId(std::move(in_projectId)),
    m_jobState(JOB_STATE_DONE)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsGetQueryResultsResponse");
    // A page's rows are read from the body by the result's page parser.
    SetRowsStayInBody();
}

VJobsGetQueryResultsResponse::~VJobsGetQueryResultsResponse()
{
}

void VJobsGetQueryResultsResponse::PostProcess()
{
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "PostProcess", "Entering PostProcess");
    VJobResponse::PostProcess();
    const VJsonDocument& doc = GetDocument();
    const VJsonValue* complete = FindMember(&doc, CV_JOB_COMPLETE);
    if (nullptr == complete)
    {
        m_jobState = VJobState(JOB_STATE_DONE);
    }
    else
    {
        m_jobState = VJobState(complete->IsTrue() ? JOB_STATE_DONE : JOB_STATE_RUNNING);
    }
    ReadText(FindMember(&doc, CV_JOB_NUM_DML_AFFECTED_ROWS), m_numDmlAffectedRows);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
