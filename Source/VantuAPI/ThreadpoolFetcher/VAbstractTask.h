// A background task for a thread pool that can be cancelled and reports completion.
#pragma once

#include "Support/ITask.h"

#include <atomic>
#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VAbstractTask : public Support::ITask
{
public:
    explicit VAbstractTask(Support::ILogger* in_logger);
    ~VAbstractTask() override;

    void Run() override = 0;
    virtual void Cancel();
    virtual bool IsCancelled();

    bool IsComplete() const { return m_isComplete; }
    std::uint64_t GetRunningThreadId() const { return m_runningThreadId; }

protected:
    Support::ILogger* m_logger;
    std::atomic<bool> m_isCancelled;
    std::atomic<bool> m_isComplete;
    std::atomic<std::uint64_t> m_runningThreadId;
};

} // namespace Vantu
} // namespace Orvex
