// jobs.insert: POST projects/{project}/jobs with a compact JSON job resource.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHasRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequestBody.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsInsertRequest : public VHTTPRequest, public VHasRequestBody<VJobsInsertRequestBody>
{
public:
    VJobsInsertRequest(Support::ILogger* in_log, std::string in_projectId);
    ~VJobsInsertRequest() override;

    // Written from the body on the first call and resent unchanged afterwards.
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
