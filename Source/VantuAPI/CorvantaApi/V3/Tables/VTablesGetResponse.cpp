#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"

#include "DSI/DSIResultSetColumns.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VTablesGetResponse::VTablesGetResponse(Support::ILogger* in_log, const VTablesGetRequest& in_request) :
    VModelResponse<Table>(in_log, in_request),
    m_datasetId(in_request.GetDatasetId()),
    m_projectId(in_request.GetProjectId()),
    m_tableId(in_request.GetTableId())
{
}

VTablesGetResponse::VTablesGetResponse(Support::ILogger* in_log, const std::string& in_baseUrl,
                                       const std::string& in_endpoint, std::string in_projectId,
                                       std::string in_datasetId, std::string in_tableId) :
    VModelResponse<Table>(in_log, in_baseUrl, in_endpoint),
    m_datasetId(std::move(in_datasetId)),
    m_projectId(std::move(in_projectId)),
    m_tableId(std::move(in_tableId))
{
}

Support::AutoPtr<DSI::DSIResultSetColumns> VTablesGetResponse::GetTableColumns(const VColumnHelper& in_helper) const
{
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    in_helper.ExtractSchemaAsColumns(m_projectId, m_datasetId, m_tableId, GetDocument(), *columns);
    return columns;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
