#include "Support/ThreadPool.h"

#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ForkGeneration.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Thread.h"
#include "orvextools.h"

#include <algorithm>
#include <cstdint>

using namespace Orvex::Support;

/// A worker of the pool: its body is the pool's worker loop.
class ThreadPool::PooledThread : public Thread
{
public:
    explicit PooledThread(ThreadPool& in_pool) : Thread(nullptr), m_pool(in_pool)
    {
    }

    virtual ~PooledThread()
    {
        Join();
    }

protected:
    virtual void DoExecute() override
    {
        try
        {
            m_pool.RunWorker();
        }
        catch (...)
        {
            ORVEX_ABORT("Unexpected exception occurred: %s", orvex_getCurrentExceptionMessageNoFail(nullptr));
        }
    }

private:
    ThreadPool& m_pool;
};

namespace
{
    /// Reports the begin and the end of a worker to the thread-event handler of the process-wide
    /// pool, if there is one and it has a handler.
    class AutoThreadEventHandler
    {
    public:
        AutoThreadEventHandler() : m_handler(nullptr)
        {
            if (SingletonWrapperT<ThreadPool>::HasInstance())
            {
                m_handler = SingletonWrapperT<ThreadPool>::GetInstance().GetThreadEventHandler();
            }
            if (nullptr != m_handler)
            {
                m_handler(THREAD_EVENT_BEGIN, nullptr);
            }
        }

        ~AutoThreadEventHandler()
        {
            if (nullptr != m_handler)
            {
                m_handler(THREAD_EVENT_END, nullptr);
            }
        }

        AutoThreadEventHandler(const AutoThreadEventHandler&) = delete;
        AutoThreadEventHandler& operator=(const AutoThreadEventHandler&) = delete;

    private:
        ThreadEventHandler m_handler;
    };
}

ThreadPool::ThreadPool() : ThreadPool(0)
{
}

ThreadPool::ThreadPool(unsigned int in_maxThreads) :
    m_idleThreads(0),
    m_startCount(0),
    m_maxThreads((0 == in_maxThreads) ? UINT32_MAX : in_maxThreads),
    m_isStopping(false),
    m_threadEventHandler(nullptr),
    m_forkGeneration(ForkGeneration::Current())
{
}

bool ThreadPool::IsInherited() const
{
    return ForkGeneration::IsInherited(m_forkGeneration);
}

ThreadPool::~ThreadPool()
{
    bool mustStop = false;
    {
        CriticalSectionLock lock(m_condition);
        if ((0 < m_startCount) && !m_isStopping)
        {
            // An owner forgot to stop the pool: stop it now rather than leave workers waiting on a
            // condition that is about to go.
            m_startCount = 1;
            mustStop = true;
        }
    }
    if (mustStop)
    {
        Stop();
    }

    CriticalSectionLock lock(m_condition);
    if (!m_threads.empty())
    {
        ORVEX_TRACE(1, "Need to leak remaining thread objects to prevent attempting to join them!");
        for (std::unique_ptr<PooledThread>& worker : m_threads)
        {
            worker.release();
        }
        m_threads.clear();
    }
}

void ThreadPool::Start()
{
    CriticalSectionLock lock(m_condition);
    if (UINT32_MAX == m_startCount)
    {
        ORVEX_THROW_ASSERTION("%s", "ORVEX_UINT32_MAX != m_startCount");
    }
    while (m_isStopping)
    {
        m_condition.Wait();
    }
    ++m_startCount;
}

void ThreadPool::Stop()
{
    std::vector<std::unique_ptr<PooledThread>> workers;
    {
        CriticalSectionLock lock(m_condition);
        if (0 == m_startCount)
        {
            ORVEX_ABORT("Assertion Failed: %s", "m_startCount");
        }
        --m_startCount;
        if (0 < m_startCount)
        {
            return;
        }

        m_isStopping = true;
        // A worker start under way ends first, so its worker is joined with the others.
        while (NewThreadBeingStarted())
        {
            m_condition.Wait();
        }
        workers.swap(m_threads);
        m_condition.NotifyAll();
    }

    // Workers leave only once the queue is empty.
    for (auto it = workers.rbegin(); workers.rend() != it; ++it)
    {
        if (*it)
        {
            (*it)->Join();
            it->reset();
        }
    }

    CriticalSectionLock lock(m_condition);
    m_isStopping = false;
    m_condition.NotifyAll();
}

bool ThreadPool::IsStopped() const
{
    CriticalSectionLock lock(m_condition);
    return (0 == m_startCount) && !m_isStopping;
}

bool ThreadPool::CancelTask(ITask& in_task)
{
    CriticalSectionLock lock(m_condition);
    const auto found = std::find(m_tasks.begin(), m_tasks.end(), &in_task);
    if (m_tasks.end() == found)
    {
        return false;
    }
    *found = nullptr;
    return true;
}

bool ThreadPool::IsSynchronous() const
{
    return false;
}

void ThreadPool::PostTask(ITask& in_task)
{
    DoPostTask(in_task);
}

void ThreadPool::PostTask(ITask* in_task)
{
    ORVEX_ASSERT_THROW(in_task);
    DoPostTask(*in_task);
}

void ThreadPool::SetThreadEventHandler(ThreadEventHandler in_handler)
{
    m_threadEventHandler.store(in_handler, std::memory_order_release);
}

ThreadEventHandler ThreadPool::GetThreadEventHandler() const
{
    return m_threadEventHandler.load(std::memory_order_acquire);
}

void ThreadPool::DoPostTask(ITask& in_task)
{
    CriticalSectionLock lock(m_condition);
    if (m_isStopping || (0 == m_startCount))
    {
        ORVEX_THROW(ErrorException(
            DIAG_GENERAL_ERROR,
            LocalizableDiagnosticBuilder(SUPPORT_ERROR, L"CannotPostTaskToInactiveThreadPool").Build(),
            -1,
            -1));
    }

    m_tasks.push_front(&in_task);

    if (0 < m_idleThreads)
    {
        m_condition.Notify();
    }
    else if (ShouldStartNewThread())
    {
        try
        {
            StartNewThread();
        }
        catch (...)
        {
            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(nullptr, "Orvex::Support", "ThreadPool", "DoPostTask");
            if (m_threads.empty())
            {
                // No worker exists to ever run the task: take it back and fail the post.
                const auto found = std::find(m_tasks.begin(), m_tasks.end(), &in_task);
                if (m_tasks.end() != found)
                {
                    m_tasks.erase(found);
                }
                ORVEX_RETHROW;
            }
        }
    }
}

bool ThreadPool::ShouldStartNewThread() const
{
    return (m_threads.size() < static_cast<std::size_t>(m_maxThreads)) && !NewThreadBeingStarted();
}

bool ThreadPool::NewThreadBeingStarted() const
{
    return !m_threads.empty() && !m_threads.back();
}

void ThreadPool::StartNewThread()
{
    ORVEX_ASSERT_THROW(!NewThreadBeingStarted());
    m_threads.push_back(nullptr);

    // Creating and starting the worker happen outside the pool's lock.
    m_condition.Leave();
    std::unique_ptr<PooledThread> worker;
    try
    {
        worker.reset(new PooledThread(*this));
        worker->Start();
    }
    catch (...)
    {
        worker.reset();
        m_condition.Enter();
        if (m_threads.empty())
        {
            ORVEX_ABORT("Assertion Failed: %s", "!m_threads.empty()");
        }
        if (m_threads.back())
        {
            ORVEX_ABORT("Assertion Failed: %s", "!m_threads.back()");
        }
        m_threads.pop_back();
        if (m_isStopping)
        {
            m_condition.NotifyAll();
        }
        throw;
    }
    m_condition.Enter();

    // Stop waits for this slot to be filled before it takes the list, so it is still the last.
    if (m_threads.empty() || m_threads.back())
    {
        ORVEX_ABORT("Assertion Failed: %s", "!m_threads.back()");
    }
    m_threads.back() = std::move(worker);
    if (m_isStopping)
    {
        m_condition.NotifyAll();
    }
}

void ThreadPool::RunWorker()
{
    AutoThreadEventHandler events;
    for (;;)
    {
        ITask* task = nullptr;
        {
            CriticalSectionLock lock(m_condition);
            if (UINT32_MAX == m_idleThreads)
            {
                ORVEX_ABORT("Assertion Failed: %s", "ORVEX_UINT32_MAX != m_idleThreads");
            }
            ++m_idleThreads;

            while (nullptr == task)
            {
                if (m_tasks.empty())
                {
                    if (m_isStopping)
                    {
                        --m_idleThreads;
                        return;
                    }
                    m_condition.Wait();
                    continue;
                }
                task = m_tasks.back();
                m_tasks.pop_back();
            }

            if (0 == m_idleThreads)
            {
                ORVEX_ABORT("Assertion Failed: %s", "m_idleThreads");
            }
            --m_idleThreads;
        }
        task->Run();
    }
}
