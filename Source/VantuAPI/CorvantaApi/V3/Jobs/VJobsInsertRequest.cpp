#include "VJobsInsertRequest.h"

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
const char* const LOG_CLASS = "VJobsInsertRequest";
} // namespace

VJobsInsertRequest::VJobsInsertRequest(Support::ILogger* in_log, std::string in_projectId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_POST, DriverSupport::HTTPContentType(), "", ""),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VJobsInsertRequest");
    SetPrettyPrintFalse();
}

VJobsInsertRequest::~VJobsInsertRequest()
{
}

const std::string& VJobsInsertRequest::GetBody() const
{
    if (DriverSupport::HTTPRequest::GetBody().empty())
    {
        VJobsInsertRequest* self = const_cast<VJobsInsertRequest*>(this);
        std::string text;
        self->m_requestBody.WriteTo(text);
        self->SetBody(text);
    }
    const std::string& body = DriverSupport::HTTPRequest::GetBody();
    TRACE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetBody", "Request body for `jobs.insert` request: %s", body.c_str());
    return body;
}

void VJobsInsertRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    out_stream << CV_URI_PROJECTS << CV_FORWARD_SLASH;
    AppendPathSegment(out_stream, m_projectId);
    out_stream << CV_FORWARD_SLASH << CV_URI_JOBS;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
