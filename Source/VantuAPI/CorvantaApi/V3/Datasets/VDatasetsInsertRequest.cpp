#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsInsertRequest.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsPath.h"

using namespace Orvex::VantuAPIConstants;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VDatasetsInsertRequest::VDatasetsInsertRequest(Support::ILogger* in_log, std::string in_projectId) :
    VHTTPRequest(in_log, DriverSupport::HTTPRequestType::HTTP_POST, DriverSupport::HTTPContentType(), "", ""),
    m_projectId(std::move(in_projectId))
{
    ENTRANCE_LOG(m_log, "Orvex::Corvanta", "VDatasetsInsertRequest", "VDatasetsInsertRequest");
    SetPrettyPrintFalse();
}

const std::string& VDatasetsInsertRequest::GetBody() const
{
    if (DriverSupport::HTTPRequest::GetBody().empty())
    {
        VDatasetsInsertRequest* self = const_cast<VDatasetsInsertRequest*>(this);
        std::string text;
        self->m_requestBody.WriteTo(text);
        self->SetBody(text);
    }
    return DriverSupport::HTTPRequest::GetBody();
}

void VDatasetsInsertRequest::BuildApiEndpoint(std::ostringstream& out_stream) const
{
    AppendPathSegments(out_stream, {CV_URI_PROJECTS, m_projectId, CV_URI_DATASETS});
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
