// tables.list: GET projects/{project}/datasets/{dataset}/tables, one page of a dataset's tables.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTablesListRequest : public VHTTPRequest
{
public:
    VTablesListRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_datasetId);

    // "maxResults" for every size, 0 included.
    VTablesListRequest& SetMaxResults(std::uint32_t in_pageSize);
    // An empty token adds nothing.
    VTablesListRequest& SetPageToken(const std::string& in_pageToken);

    const std::string& GetProjectId() const { return m_projectId; }
    const std::string& GetDatasetId() const { return m_datasetId; }

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

private:
    std::string m_datasetId;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
