#include "Source/DataEngine/MetadataEngine/V1/Tasks/VDatasetsListTask.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VDatasetsListTraits::Request* VDatasetsListTraits::MakeRequest(Support::ILogger* in_logger, const Key& in_projectId,
                                                               std::uint32_t in_pageSize)
{
    Request* request = new Request(in_logger, in_projectId);
    request->SetMaxResults(in_pageSize);
    return request;
}

std::string VDatasetsListTraits::NextPageToken(const Response& in_response)
{
    const std::shared_ptr<CorvantaApi::DatasetsList> list = in_response.GetDatasetsList();
    return list ? list->m_nextPageToken : std::string();
}

VDatasetsListTraits::Result VDatasetsListTraits::MakeResult(const Context&, Support::AutoPtr<Response>& io_response)
{
    return std::move(io_response);
}

void VDatasetsListTraits::LogRun(Support::ILogger* in_logger, const Key& in_projectId)
{
    INFO_LOG(in_logger, "Orvex::Vantu::MetadataEngine::V1", TASK_NAME, "Run", "Getting datasets for project: %s",
             in_projectId.c_str());
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
