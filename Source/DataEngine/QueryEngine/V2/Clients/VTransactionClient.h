// Runs "begin transaction;", "commit transaction;" and "rollback transaction;" of a connection as
// inserted jobs in the connection's session.
#pragma once

#include "Source/DataEngine/QueryEngine/V2/Clients/VAbstractQueryClient.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VJobsInsertRequestBody;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {

class VTransactionClient : public VAbstractQueryClient
{
public:
    VTransactionClient(
        Support::ILogger* in_log,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);
    ~VTransactionClient() override;

    void BeginTransaction() const;
    void CommitTransaction() const;
    void RollbackTransaction() const;

    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteDryRun(VantuExecutionContext& io_context) const override;
    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteQuery(VantuExecutionContext& io_context) const override;

    void BuildJobConfiguration(
        const VantuExecutionContext& in_context,
        CorvantaApi::V3::VJobsInsertRequestBody& io_body) const;

private:
    void Run(const char* in_statement) const;
};

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
