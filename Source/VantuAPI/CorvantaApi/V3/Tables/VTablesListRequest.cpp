#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VTablesListRequest::VTablesListRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_datasetId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VTablesListRequest", "VTablesListRequest");
    SetPrettyPrintFalse();
}

VTablesListRequest& VTablesListRequest::SetMaxResults(std::uint32_t in_pageSize)
{
    AddParameter(CV_PARAM_MAX_RESULTS, std::to_string(in_pageSize));
    return *this;
}

VTablesListRequest& VTablesListRequest::SetPageToken(const std::string& in_pageToken)
{
    if (!in_pageToken.empty())
    {
        AddParameter(CV_PARAM_PAGE_TOKEN, in_pageToken);
    }
    return *this;
}

void VTablesListRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    AppendPathSegments(out_stream, {CV_URI_PROJECTS, m_projectId, CV_URI_DATASETS, m_datasetId, CV_URI_TABLES});
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
