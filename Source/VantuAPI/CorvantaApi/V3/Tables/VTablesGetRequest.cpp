#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VTablesGetRequest::VTablesGetRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_datasetId,
                                     std::string in_tableId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_GET, DriverSupport::HTTPContentType(), "", ""),
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId)),
    m_tableId(std::move(in_tableId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VTablesGetRequest", "VTablesGetRequest");
    SetPrettyPrintFalse();
}

void VTablesGetRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    AppendPathSegments(out_stream, {CV_URI_PROJECTS, m_projectId, CV_URI_DATASETS, m_datasetId, CV_URI_TABLES, m_tableId});
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
