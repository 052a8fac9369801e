#include "Source/VantuAPI/CorvantaApi/V3/Projects/VProjectsListRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VProjectsListRequest::VProjectsListRequest(Support::ILogger* in_log) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", "")
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VProjectsListRequest", "VProjectsListRequest");
    SetPrettyPrintFalse();
}

VProjectsListRequest& VProjectsListRequest::SetMaxResults(std::uint32_t in_pageSize)
{
    if (0 != in_pageSize)
    {
        AddParameter(CV_PARAM_MAX_RESULTS, std::to_string(in_pageSize));
    }
    return *this;
}

VProjectsListRequest& VProjectsListRequest::SetPageToken(const std::string& in_pageToken)
{
    if (!in_pageToken.empty())
    {
        AddParameter(CV_PARAM_PAGE_TOKEN, in_pageToken);
    }
    return *this;
}

void VProjectsListRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    out_stream << CV_URI_PROJECTS;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
