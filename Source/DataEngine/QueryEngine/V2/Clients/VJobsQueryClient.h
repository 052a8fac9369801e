// Runs a statement with one synchronous jobs.query call, polling when the answer is not done.
#pragma once

#include "Source/DataEngine/QueryEngine/V2/Clients/VAbstractQueryClient.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VJobsQueryResponse;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {

class VJobsQueryClient : public VAbstractQueryClient
{
public:
    VJobsQueryClient(
        Support::ILogger* in_log,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);
    ~VJobsQueryClient() override;

    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteDryRun(VantuExecutionContext& io_context) const override;
    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteQuery(VantuExecutionContext& io_context) const override;
    std::shared_ptr<CorvantaApi::V3::VJobResponse> FinalizeExecute(
        VantuExecutionContext& io_context,
        std::shared_ptr<CorvantaApi::V3::VJobResponse> in_response) const override;

    std::shared_ptr<CorvantaApi::V3::VJobsQueryResponse> DoJobsQueryRequest(
        const VantuExecutionContext& in_context) const;

    // "Orvex-" followed by the first 30 characters of a random version-4 UUID.
    static std::string GenerateRequestId();
};

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
