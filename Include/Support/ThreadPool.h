#ifndef ORVEX_SUPPORT_THREADPOOL_H
#define ORVEX_SUPPORT_THREADPOOL_H

#include "Support/ConditionVariable.h"
#include "Support/ITask.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Orvex
{
namespace Support
{
    /// The event given to a thread-event handler.
    enum ThreadEventID
    {
        /// A pool thread begins its work.
        THREAD_EVENT_BEGIN = 0,

        /// A pool thread ends.
        THREAD_EVENT_END = 1
    };

    /// A thread-event handler; the pool passes a null second argument.
    typedef void (*ThreadEventHandler)(ThreadEventID in_event, void* in_context);

    /// Runs tasks first in, first out on worker threads started on demand up to a maximum.
    /// Users announce themselves with Start and leave with Stop; the last Stop runs every queued
    /// task and joins the workers. The pool does not own its tasks.
    class ThreadPool : public ITask::Runner
    {
    public:
        /// No limit on workers.
        ThreadPool();

        /// At most in_maxThreads workers; 0 means no limit.
        explicit ThreadPool(unsigned int in_maxThreads);

        /// Stops a pool that is still running, so its workers are joined.
        virtual ~ThreadPool();

        ThreadPool(const ThreadPool&) = delete;
        ThreadPool& operator=(const ThreadPool&) = delete;

        /// Counts one more user; waits while a last Stop is winding down.
        void Start();

        /// Counts one user less. The last one runs every queued task and joins the workers.
        void Stop();

        /// True when no user is counted and no stop is in progress.
        bool IsStopped() const;

        /// Removes a task still waiting in the queue; true when it was found there.
        virtual bool CancelTask(ITask& in_task) override;

        virtual bool IsSynchronous() const override;

        /// Whether the pool came with a fork from the process that made it, where its workers stay
        /// and its lock may be held: this process posts no task to it.
        bool IsInherited() const;

        /// Queues a task. Refused with "CannotPostTaskToInactiveThreadPool" when the pool is not
        /// running.
        virtual void PostTask(ITask& in_task) override;

        /// As above; a null task is an assertion exception.
        void PostTask(ITask* in_task);

        /// Set once, before Start. Workers of every pool report to the handler of the process-wide
        /// pool.
        void SetThreadEventHandler(ThreadEventHandler in_handler);

        ThreadEventHandler GetThreadEventHandler() const;

    private:
        class PooledThread;

        void DoPostTask(ITask& in_task);

        bool ShouldStartNewThread() const;

        bool NewThreadBeingStarted() const;

        void StartNewThread();

        /// The worker loop.
        void RunWorker();

        /// Queue of waiting tasks: posts push at the front, workers take from the back. A null
        /// entry is a cancelled task.
        std::deque<ITask*> m_tasks;

        /// The workers; a null entry reserves the slot of a worker being started.
        std::vector<std::unique_ptr<PooledThread>> m_threads;

        /// Workers looking for or waiting for their next task.
        std::uint32_t m_idleThreads;

        /// Guards every field of the pool; workers wait on it.
        ConditionVariable m_condition;

        std::uint32_t m_startCount;

        std::uint32_t m_maxThreads;

        bool m_isStopping;

        std::atomic<ThreadEventHandler> m_threadEventHandler;

        const unsigned m_forkGeneration;
    };
}
}

#endif
