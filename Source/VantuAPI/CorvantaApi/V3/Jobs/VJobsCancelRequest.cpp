#include "VJobsCancelRequest.h"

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
const char* const LOG_CLASS = "VJobsCancelRequest";
} // namespace

VJobsCancelRequest::VJobsCancelRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_jobId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_POST, DriverSupport::HTTPContentType(), "", ""),
    m_jobId(std::move(in_jobId)),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsCancelRequest");
}

VJobsCancelRequest::~VJobsCancelRequest()
{
}

VJobsCancelRequest* VJobsCancelRequest::SetLocation(const std::string& in_location)
{
    AddParameter(CV_PARAM_LOCATION, in_location);
    return this;
}

void VJobsCancelRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    out_stream << CV_URI_PROJECTS << CV_FORWARD_SLASH;
    AppendPathSegment(out_stream, m_projectId);
    out_stream << CV_FORWARD_SLASH << CV_URI_JOBS << CV_FORWARD_SLASH;
    AppendPathSegment(out_stream, m_jobId);
    out_stream << CV_FORWARD_SLASH << CV_URI_CANCEL;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
