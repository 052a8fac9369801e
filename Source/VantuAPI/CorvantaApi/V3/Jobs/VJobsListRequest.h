// jobs.list: GET projects/{project}/jobs; the caller adds the parent job, projection, page size and token.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsListRequest : public VHTTPRequest
{
public:
    VJobsListRequest(Support::ILogger* in_log, std::string in_projectId);
    ~VJobsListRequest() override;

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
