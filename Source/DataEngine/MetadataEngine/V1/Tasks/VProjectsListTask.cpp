#include "Source/DataEngine/MetadataEngine/V1/Tasks/VProjectsListTask.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VProjectsListTraits::Request* VProjectsListTraits::MakeRequest(Support::ILogger* in_logger, const Key&,
                                                               std::uint32_t in_pageSize)
{
    Request* request = new Request(in_logger);
    request->SetMaxResults(in_pageSize);
    return request;
}

std::string VProjectsListTraits::NextPageToken(const Response& in_response)
{
    const std::shared_ptr<CorvantaApi::ProjectsList> list = in_response.GetProjectsList();
    return list ? list->m_nextPageToken : std::string();
}

VProjectsListTraits::Result VProjectsListTraits::MakeResult(const Context&, Support::AutoPtr<Response>& io_response)
{
    return std::move(io_response);
}

void VProjectsListTraits::LogRun(Support::ILogger*, const Key&)
{
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
