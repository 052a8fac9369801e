// tables.get: GET projects/{project}/datasets/{dataset}/tables/{table}, one table resource.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTablesGetRequest : public VHTTPRequest
{
public:
    VTablesGetRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_datasetId,
                      std::string in_tableId);

    const std::string& GetProjectId() const { return m_projectId; }
    const std::string& GetDatasetId() const { return m_datasetId; }
    const std::string& GetTableId() const { return m_tableId; }

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

private:
    std::string m_datasetId;
    std::string m_projectId;
    std::string m_tableId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
