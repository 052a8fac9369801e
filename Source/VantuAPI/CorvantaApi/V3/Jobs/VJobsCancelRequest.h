// jobs.cancel: POST projects/{project}/jobs/{job}/cancel with an empty body.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsCancelRequest : public VHTTPRequest
{
public:
    VJobsCancelRequest(Support::ILogger* in_log, std::string in_projectId, std::string in_jobId);
    ~VJobsCancelRequest() override;

    // Adds "location", also an empty one.
    VJobsCancelRequest* SetLocation(const std::string& in_location);

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_jobId;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
