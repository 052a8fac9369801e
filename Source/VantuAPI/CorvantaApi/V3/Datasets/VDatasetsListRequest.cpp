#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"
#include "Source/VantuAPI/Exceptions/VInvalidProjectIdException.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VDatasetsListRequest::VDatasetsListRequest(Support::ILogger* in_log, std::string in_projectId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VDatasetsListRequest", "VDatasetsListRequest");
    SetPrettyPrintFalse();
    SetFilter(CV_REQUESTVAL_FILTER_TYPE_ANY);
}

VDatasetsListRequest& VDatasetsListRequest::SetProjectId(const std::string& in_projectId)
{
    if (in_projectId.empty())
    {
        throw VantuApiExceptions::CorvantaApi::V3::VInvalidProjectIdException();
    }
    m_projectId = in_projectId;
    return *this;
}

VDatasetsListRequest& VDatasetsListRequest::SetFilter(const std::string& in_filter)
{
    if (!in_filter.empty())
    {
        AddParameter(CV_PARAM_FILTER, in_filter);
    }
    return *this;
}

VDatasetsListRequest& VDatasetsListRequest::SetMaxResults(std::uint32_t in_pageSize)
{
    if (0 != in_pageSize)
    {
        AddParameter(CV_PARAM_MAX_RESULTS, std::to_string(in_pageSize));
    }
    return *this;
}

VDatasetsListRequest& VDatasetsListRequest::SetPageToken(const std::string& in_pageToken)
{
    if (!in_pageToken.empty())
    {
        AddParameter(CV_PARAM_PAGE_TOKEN, in_pageToken);
    }
    return *this;
}

void VDatasetsListRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    AppendPathSegments(out_stream, {CV_URI_PROJECTS, m_projectId, CV_URI_DATASETS});
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
