// Runs a statement as an inserted job (jobs.insert) whose id the driver chooses: parameterized
// statements, scripts, encrypted and large-result statements.
#pragma once

#include "Source/DataEngine/QueryEngine/V2/Clients/VAbstractQueryClient.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VJobsInsertRequestBody;
class VJobsInsertResponse;
class VJobConfigurationQuery;
} // namespace V3
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {

class VJobsInsertClient : public VAbstractQueryClient
{
public:
    VJobsInsertClient(
        Support::ILogger* in_log,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);
    ~VJobsInsertClient() override;

    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteDryRun(VantuExecutionContext& io_context) const override;
    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteQuery(VantuExecutionContext& io_context) const override;

    void BuildJobReference(VantuExecutionContext& io_context, CorvantaApi::V3::VJobsInsertRequestBody& io_body) const;
    void BuildJobConfiguration(VantuExecutionContext& io_context, CorvantaApi::V3::VJobsInsertRequestBody& io_body) const;
    void BuildDestinationTableConfig(
        VantuExecutionContext& io_context,
        CorvantaApi::V3::VJobConfigurationQuery& io_query) const;
    std::shared_ptr<CorvantaApi::V3::VJobsInsertResponse> DoJobsInsertRequest(VantuExecutionContext& io_context) const;
    void CreateDatasetForLargeResults(const VantuExecutionContext& in_context) const;
    void GetChildJobs(VantuExecutionContext& io_context) const;
};

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
