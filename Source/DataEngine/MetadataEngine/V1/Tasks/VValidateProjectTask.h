// Whether a project can serve as a catalog: one datasets.list request for at most one dataset; the
// project is valid when that lists a dataset. A refusal of the service counts as not valid (logged
// as a warning); a check that gets no answer fails. Run on a pool or directly, then asked once.
#pragma once

#include "DriverSupport/Concurrency/DSPromise.h"
#include "Support/ConditionVariable.h"
#include "Support/INotifiable.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListRequest.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VApiTask.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VValidateProjectTask : public CorvantaApi::V3::VApiTask<CorvantaApi::V3::VDatasetsListRequest>,
                             public Support::INotifiable
{
public:
    VValidateProjectTask(std::string in_projectId, Support::ILogger* in_logger,
                         std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);
    ~VValidateProjectTask() override;

    // Makes the check unless the outcome is set already (a cancelled task leaves it alone).
    void Run() override;
    // Stores the cancelled error when no outcome is set; a request in flight runs to its end.
    void Cancel() override;
    void Notify() override;

    // Waits for the outcome: true, false when the project lists no dataset or the service refuses
    // to list it; raises the cancelled error, or the error of a check that got no answer.
    bool IsValidProject();

private:
    // The answers by which the service refuses a project: a bad request, access denied, not found.
    static bool IsRefusal(std::uint16_t in_status);

    std::string m_projectId;
    Support::ConditionVariable m_condition;
    DriverSupport::DSPromise<bool> m_result;
    // Decides which of Run and Cancel sets the outcome.
    std::mutex m_resultLock;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
