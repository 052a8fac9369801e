// The result list of an executor: one result per executed parameter set, or one per shown child
// job of a script or per set of a parameter array that returns rows, walked with Next.
#pragma once

#include "DSI/DSIResults.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
class VantuExecutionContext;
namespace QueryEngine {
namespace V2 {
class IQueryClient;
}
namespace V1 {

class VResults : public DSI::DSIResults
{
public:
    // in_timeoutSeconds gives the statement's query time-out (0: none), which bounds each move.
    VResults(Support::ILogger* in_log, VantuExecutionContext& in_context, std::shared_ptr<V2::IQueryClient> in_client,
             std::function<std::uint32_t()> in_timeoutSeconds);
    ~VResults() override;

    bool Next() override;

    void SetQueryClient(std::shared_ptr<V2::IQueryClient> in_client) { m_queryClient = std::move(in_client); }

private:
    // Makes the child under the cursor the current job, reads its answer and steps the list to its
    // entry, also when reading the answer fails; false when the list holds no further entry.
    bool ShowCurrentChild();

    Support::ILogger* m_log;
    VantuExecutionContext& m_context;
    std::shared_ptr<V2::IQueryClient> m_queryClient;
    std::function<std::uint32_t()> m_timeoutSeconds;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
