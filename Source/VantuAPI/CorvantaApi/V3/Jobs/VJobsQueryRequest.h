// jobs.query: POST projects/{project}/queries with a compact JSON body.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHasRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequestBody.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsQueryRequest : public VHTTPRequest, public VHasRequestBody<VJobsQueryRequestBody>
{
public:
    // The server-side wait sent as "timeoutMs".
    static const std::uint32_t s_defaultTimeout;
    static const char* const s_className;

    VJobsQueryRequest(Support::ILogger* in_log, std::string in_projectId);
    ~VJobsQueryRequest() override;

    // Written from the body on the first call and reused afterwards.
    const std::string& GetBody() const override;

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
