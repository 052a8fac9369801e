#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTablesListTask.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTablesListTraits::Request* VTablesListTraits::MakeRequest(Support::ILogger* in_logger, const Key& in_dataset,
                                                           std::uint32_t in_pageSize)
{
    Request* request = new Request(in_logger, in_dataset.m_projectId, in_dataset.m_datasetId);
    request->SetMaxResults(in_pageSize);
    return request;
}

std::string VTablesListTraits::NextPageToken(const Response& in_response)
{
    const std::shared_ptr<CorvantaApi::TablesList> list = in_response.GetTablesList();
    return list ? list->m_nextPageToken : std::string();
}

VTablesListTraits::Result VTablesListTraits::MakeResult(const Context&, Support::AutoPtr<Response>& io_response)
{
    return std::move(io_response);
}

void VTablesListTraits::LogRun(Support::ILogger* in_logger, const Key& in_dataset)
{
    INFO_LOG(in_logger, "Orvex::Vantu::MetadataEngine::V1", TASK_NAME, "Run",
             "Getting tables for project %s and dataset %s.", in_dataset.m_projectId.c_str(),
             in_dataset.m_datasetId.c_str());
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
