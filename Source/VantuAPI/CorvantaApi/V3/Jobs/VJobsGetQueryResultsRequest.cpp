#include "VJobsGetQueryResultsRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VJobsGetQueryResultsRequest";
} // namespace

VJobsGetQueryResultsRequest::VJobsGetQueryResultsRequest(std::string in_projectId, std::string in_jobId,
                                                         Support::ILogger* in_log) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_jobId(std::move(in_jobId)),
    m_projectId(std::move(in_projectId))
{
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsGetQueryResultsRequest", "Entering constructor");
    SetPrettyPrintFalse();
}

VJobsGetQueryResultsRequest::~VJobsGetQueryResultsRequest()
{
}

VJobsGetQueryResultsRequest* VJobsGetQueryResultsRequest::SetLocation(const std::string& in_location)
{
    if (!in_location.empty())
    {
        AddParameter(CV_PARAM_LOCATION, in_location);
    }
    return this;
}

VJobsGetQueryResultsRequest* VJobsGetQueryResultsRequest::SetMaxResults(std::uint32_t in_maxResults)
{
    if (0 != in_maxResults)
    {
        AddParameter(CV_PARAM_MAX_RESULTS, std::to_string(in_maxResults));
    }
    return this;
}

VJobsGetQueryResultsRequest* VJobsGetQueryResultsRequest::SetPageToken(const std::string& in_pageToken)
{
    if (!in_pageToken.empty())
    {
        AddParameter(CV_PARAM_PAGE_TOKEN, in_pageToken);
    }
    return this;
}

VJobsGetQueryResultsRequest* VJobsGetQueryResultsRequest::SetTimeoutMs(std::int64_t in_timeoutMs)
{
    AddParameter(CV_PARAM_TIMEOUTMS, std::to_string(static_cast<long long>(in_timeoutMs)));
    return this;
}

void VJobsGetQueryResultsRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildApiEndpoint", "Entering BuildApiEndpoint");
    std::ostringstream path;
    path << CV_URI_PROJECTS << CV_FORWARD_SLASH;
    AppendPathSegment(path, m_projectId);
    path << CV_FORWARD_SLASH << CV_URI_QUERIES << CV_FORWARD_SLASH;
    AppendPathSegment(path, m_jobId);
    const std::string text = path.str();
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "BuildApiEndpoint", "URL Endpoint: %s", text.c_str());
    out_stream << text;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
