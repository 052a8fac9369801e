#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTablesGetTask.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VTablesGetTraits::Request* VTablesGetTraits::MakeRequest(Support::ILogger* in_logger, const Key& in_table,
                                                         std::uint32_t)
{
    return new Request(in_logger, in_table.m_projectId, in_table.m_datasetId, in_table.m_tableId);
}

VTablesGetTraits::Result VTablesGetTraits::MakeResult(const Context&, Support::AutoPtr<Response>& io_response)
{
    return std::move(io_response);
}

void VTablesGetTraits::LogRun(Support::ILogger* in_logger, const Key& in_table)
{
    INFO_LOG(in_logger, "Orvex::Vantu::MetadataEngine::V1", TASK_NAME, "Run", "Getting columns for table {%s.%s.%s}.",
             in_table.m_projectId.c_str(), in_table.m_datasetId.c_str(), in_table.m_tableId.c_str());
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
