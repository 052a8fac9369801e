// projects.list: GET projects, one page of the projects the credential can see.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VProjectsListRequest : public VHTTPRequest
{
public:
    explicit VProjectsListRequest(Support::ILogger* in_log);

    // 0 adds nothing; any other size is sent as "maxResults".
    VProjectsListRequest& SetMaxResults(std::uint32_t in_pageSize);
    // An empty token adds nothing.
    VProjectsListRequest& SetPageToken(const std::string& in_pageToken);

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
