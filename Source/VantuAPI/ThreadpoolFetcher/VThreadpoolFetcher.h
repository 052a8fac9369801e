// The base of every background fetcher: owns a thread pool, keeps its posted tasks in post order,
// recycles finished tasks, and starts and stops.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include <memory>
#include "Support/ThreadPool.h"
#include "Source/VantuAPI/ThreadpoolFetcher/IVFunctor.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VAbstractReusableTask.h"

#include <atomic>
#include <list>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi

class VThreadpoolFetcher
{
public:
    enum State
    {
        STATE_NEW = 0,
        STATE_STARTED = 1,
        STATE_STOPPING = 2,
        STATE_STOPPED = 3
    };

    // Takes over the pool (the argument is emptied); without one, makes a pool of MaxThreads
    // workers.
    VThreadpoolFetcher(Support::ILogger* in_logger,
                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       const Support::AutoPtr<Support::ThreadPool>& in_threadPool);

    // Does not stop the fetcher: the owner stops it first.
    virtual ~VThreadpoolFetcher();

    VThreadpoolFetcher(const VThreadpoolFetcher&) = delete;
    VThreadpoolFetcher& operator=(const VThreadpoolFetcher&) = delete;

    // The oldest posted task when it has finished (complete or cancelled), reset; else null.
    virtual Support::AutoPtr<VAbstractReusableTask> GetNextAvailableTask();
    // True while stopping and when stopped.
    virtual bool IsStopped();
    // Posts and keeps the task (kept even when a stopped fetcher refused to run it).
    virtual void PostTask(Support::AutoPtr<VAbstractReusableTask> in_task);
    // Posts without keeping; a stopped fetcher only logs.
    virtual void PostTask(VAbstractReusableTask& in_task);
    // Nothing in the base.
    virtual void PostTaskFromFunctor(IVFunctor& in_functor);
    virtual void Start();
    // Cancels and destroys every posted task and stops the pool.
    virtual void Stop();

    int GetState() const { return m_state; }
    std::size_t GetPostedTaskCount() const;

protected:
    Support::ILogger* m_logger;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::atomic<int> m_state;
    std::list<Support::AutoPtr<VAbstractReusableTask>> m_postedTasks;
    Support::CriticalSection m_listLock;
    Support::CriticalSection m_taskManagementLock;
    Support::ThreadPool* m_threadPool;
};

} // namespace Vantu
} // namespace Orvex
