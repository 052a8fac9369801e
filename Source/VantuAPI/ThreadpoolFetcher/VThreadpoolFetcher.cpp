/*
 * Runs tasks on a thread pool and keeps the posted ones in a list, oldest first, so that finished
 * ones can be handed back for reuse. PostTask feeds the pool and the list, GetNextAvailableTask
 * takes from the front, and Stop drains what is left. m_listLock guards the list itself, while
 * m_taskManagementLock keeps recycling and stopping apart; where both are needed, the management
 * lock is taken first. Start may follow Stop, which makes the fetcher usable again.
 */
#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include "Source/Core/VDriver.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu";
const char* const LOG_CLASS = "VThreadpoolFetcher";
} // namespace

// The const_cast lets Detach empty the caller's AutoPtr, which leaves this object as the one owner
// of the raw pointer that the destructor deletes.
VThreadpoolFetcher::VThreadpoolFetcher(ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       const AutoPtr<ThreadPool>& in_threadPool) :
    m_logger(in_logger),
    m_clientManager(in_clientManager),
    m_state(STATE_NEW),
    m_threadPool(const_cast<AutoPtr<ThreadPool>&>(in_threadPool).Detach())
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VThreadpoolFetcher");
    if (nullptr == m_threadPool)
    {
        const std::int32_t maxThreads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue().GetInt32Value();
        // The clamp comes before the cast: a setting of 0 or -4 gives one worker, where a negative
        // value cast directly would become a huge unsigned count.
        m_threadPool = new ThreadPool(static_cast<unsigned int>(maxThreads < 1 ? 1 : maxThreads));
    }
}

VThreadpoolFetcher::~VThreadpoolFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "~VThreadpoolFetcher");
    // Deleting the pool joins its workers before the tasks they may run are destroyed.
    delete m_threadPool;
    m_threadPool = nullptr;
    m_postedTasks.clear();
    m_clientManager = nullptr;
}

std::size_t VThreadpoolFetcher::GetPostedTaskCount() const
{
    CriticalSectionLock lock(m_listLock);
    return m_postedTasks.size();
}

// Only the front is examined. If the first task is still running and the second is done, the
// result is null, so tasks come back strictly in post order. Ownership passes to the caller, who
// posts the task again to put it back in the list.
AutoPtr<VAbstractReusableTask> VThreadpoolFetcher::GetNextAvailableTask()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetNextAvailableTask");
    CriticalSectionLock manage(m_taskManagementLock);
    AutoPtr<VAbstractReusableTask> task;
    {
        CriticalSectionLock lock(m_listLock);
        if (m_postedTasks.empty())
        {
            return task;
        }
        VAbstractReusableTask* front = m_postedTasks.front().Get();
        if (!front->IsComplete() && !front->IsCancelled())
        {
            return task;
        }
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetNextAvailableTask", "Recycling task.");
        task = std::move(m_postedTasks.front());
        m_postedTasks.pop_front();
    }
    task->Reset();
    return task;
}

bool VThreadpoolFetcher::IsStopped()
{
    // STATE_NEW (0) and STATE_STARTED (1) give false, so a fetcher that was never started still
    // passes tasks to its pool. The test relies on the order of the enum values.
    return m_state > STATE_STARTED;
}

void VThreadpoolFetcher::PostTask(AutoPtr<VAbstractReusableTask> in_task)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTask");
    // in_task must not be null, since it is dereferenced here.
    PostTask(*in_task);
    CriticalSectionLock lock(m_listLock);
    m_postedTasks.push_back(std::move(in_task));
}

void VThreadpoolFetcher::PostTask(VAbstractReusableTask& in_task)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTask");
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTask",
                  "Threadpool fetcher is stopped. Start fetcher again before posting a task.");
        return;
    }
    m_threadPool->PostTask(in_task);
}

void VThreadpoolFetcher::PostTaskFromFunctor(IVFunctor&)
{
}

void VThreadpoolFetcher::Start()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start");
    // While another call is stopping the fetcher, a start is ignored; only a new or fully stopped
    // one proceeds.
    if (STATE_STARTED == m_state || STATE_STOPPING == m_state)
    {
        return;
    }
    m_state = STATE_STARTED;
    if (m_threadPool->IsStopped())
    {
        m_threadPool->Start();
    }
}

void VThreadpoolFetcher::Stop()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Stop");
    if (STATE_STOPPED == m_state)
    {
        return;
    }
    // Set before the list is drained, so that PostTask refuses new work from here on.
    m_state = STATE_STOPPING;
    // Tasks a worker may still be running are destroyed only after the pool has joined them.
    std::vector<AutoPtr<VAbstractReusableTask>> finished;
    {
        CriticalSectionLock manage(m_taskManagementLock);
        for (;;)
        {
            AutoPtr<VAbstractReusableTask> task;
            {
                // The list lock covers just the removal, so Cancel and CancelTask run without it.
                CriticalSectionLock lock(m_listLock);
                if (m_postedTasks.empty())
                {
                    break;
                }
                task = std::move(m_postedTasks.front());
                m_postedTasks.pop_front();
            }
            // An unfinished task is cancelled first; withdrawn from the queue, it is destroyed
            // after the pool has stopped.
            if (!task->IsCancelled() && !task->IsComplete())
            {
                task->Cancel();
            }
            m_threadPool->CancelTask(*task);
            finished.push_back(std::move(task));
        }
    }
    // The management lock is already released, so a worker that enters GetNextAvailableTask while
    // the pool waits for it is not blocked by this thread.
    if (!m_threadPool->IsStopped())
    {
        m_threadPool->Stop();
    }
    finished.clear();
    m_state = STATE_STOPPED;
}

} // namespace Vantu
} // namespace Orvex
