/*
 * Builds the GET request for a project's job list, with the project id fixed at construction and
 * BuildApiEndpoint composing the path from it.
 */
#include "VJobsListRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VJobsListRequest::VJobsListRequest(Support::ILogger* in_log, std::string in_projectId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VJobsListRequest", "VJobsListRequest");
    SetPrettyPrintFalse();
}

VJobsListRequest::~VJobsListRequest()
{
}

void VJobsListRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    out_stream << CV_URI_PROJECTS << CV_FORWARD_SLASH;
    // The id is data, so it is encoded on its own: "a/b" becomes "a%2Fb" and stays one segment,
    // while the slashes around it are written raw.
    AppendPathSegment(out_stream, m_projectId);
    out_stream << CV_FORWARD_SLASH << CV_URI_JOBS;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
