// datasets.insert: POST projects/{project}/datasets with the body written once, on the first GetBody.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHasRequestBody.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsInsertRequestBody.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VDatasetsInsertRequest : public VHTTPRequest, public VHasRequestBody<VDatasetsInsertRequestBody>
{
public:
    VDatasetsInsertRequest(Support::ILogger* in_log, std::string in_projectId);

    // Written from the body on the first call and resent unchanged afterwards.
    const std::string& GetBody() const override;

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

private:
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
