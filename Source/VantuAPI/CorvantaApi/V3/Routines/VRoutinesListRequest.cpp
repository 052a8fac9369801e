#include "Source/VantuAPI/CorvantaApi/V3/Routines/VRoutinesListRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

#include <algorithm>

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VRoutinesListRequest::VRoutinesListRequest(Support::ILogger* in_log, std::string in_projectId,
                                           std::string in_datasetId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VRoutinesListRequest", "VRoutinesListRequest");
    SetPrettyPrintFalse();
    AddParameter(CV_REQUESTKEY_READMASK, CV_REQUESTKEY_ROUTINETYPE + CV_COMMA + CV_ROUTINES_LANGUAGE + CV_COMMA +
        CV_ROUTINES_ARGUMENTS);
}

VRoutinesListRequest& VRoutinesListRequest::SetMaxResults(std::uint32_t in_pageSize)
{
    AddParameter(CV_PARAM_MAX_RESULTS, std::to_string(std::min(in_pageSize, MAX_PAGE_SIZE)));
    return *this;
}

VRoutinesListRequest& VRoutinesListRequest::SetPageToken(const std::string& in_pageToken)
{
    if (!in_pageToken.empty())
    {
        AddParameter(CV_PARAM_PAGE_TOKEN, in_pageToken);
    }
    return *this;
}

void VRoutinesListRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    AppendPathSegments(out_stream, {CV_URI_PROJECTS, m_projectId, CV_URI_DATASETS, m_datasetId, CV_URI_ROUTINES});
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
