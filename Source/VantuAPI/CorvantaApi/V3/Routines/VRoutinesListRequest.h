// routines.list: GET projects/{project}/datasets/{dataset}/routines with the read mask
// "routineType,language,arguments", one page of a dataset's routines.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VRoutinesListRequest : public VHTTPRequest
{
public:
    VRoutinesListRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_datasetId);

    // "maxResults" with the smaller of the size and 1000, for every size.
    VRoutinesListRequest& SetMaxResults(std::uint32_t in_pageSize);
    // An empty token adds nothing.
    VRoutinesListRequest& SetPageToken(const std::string& in_pageToken);

    const std::string& GetProjectId() const { return m_projectId; }
    const std::string& GetDatasetId() const { return m_datasetId; }

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

    static constexpr std::uint32_t MAX_PAGE_SIZE = 1000;

private:
    std::string m_datasetId;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
