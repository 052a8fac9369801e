// datasets.list: GET projects/{project}/datasets?filter=type:any, one page of a project's datasets.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetsListRequest : public VHTTPRequest
{
public:
    // An empty project id is accepted here (SetProjectId refuses one).
    VDatasetsListRequest(Support::ILogger* in_log, std::string in_projectId);

    // An empty id raises VInvalidProjectIdException and changes nothing.
    VDatasetsListRequest& SetProjectId(const std::string& in_projectId);
    // An empty filter adds nothing.
    VDatasetsListRequest& SetFilter(const std::string& in_filter);
    // 0 adds nothing; any other size is sent as "maxResults".
    VDatasetsListRequest& SetMaxResults(std::uint32_t in_pageSize);
    // An empty token adds nothing.
    VDatasetsListRequest& SetPageToken(const std::string& in_pageToken);

    const std::string& GetProjectId() const { return m_projectId; }

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

private:
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
