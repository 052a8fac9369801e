// The answer to tables.get: the table resource as a Table, and its schema as result-set columns.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VModelResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"

#include <string>

namespace Orvex {
namespace DSI {
class DSIResultSetColumns;
}
namespace Vantu {
class VColumnHelper;
namespace CorvantaApi {
namespace V3 {

class VTablesGetRequest;

class VTablesGetResponse : public VModelResponse<Table>
{
public:
    VTablesGetResponse(Support::ILogger* in_log, const VTablesGetRequest& in_request);
    VTablesGetResponse(Support::ILogger* in_log, const std::string& in_baseUrl, const std::string& in_endpoint,
                       std::string in_projectId, std::string in_datasetId, std::string in_tableId);

    // Only the body counts: an answer of {} is not empty.
    bool IsEmpty() const override { return VHTTPResponse::IsEmpty(); }

    std::shared_ptr<Table> GetTable() const { return m_model; }

    // A new list that owns its columns: the helper's columns of the document's "schema"."fields".
    Support::AutoPtr<DSI::DSIResultSetColumns> GetTableColumns(const VColumnHelper& in_helper) const;

    const std::string& GetProjectId() const { return m_projectId; }
    const std::string& GetDatasetId() const { return m_datasetId; }
    const std::string& GetTableId() const { return m_tableId; }

private:
    std::string m_datasetId;
    std::string m_projectId;
    std::string m_tableId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
