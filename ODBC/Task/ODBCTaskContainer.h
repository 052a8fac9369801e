// The part of a connection or statement that holds its asynchronous task: the container lock
// (a condition variable), the registered task, the asynchronous attribute and the mark of a
// dispatched call running synchronously.
#pragma once

#include "Support/ConditionVariable.h"

#include <atomic>
#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace ODBC {

class IODBCTask;

class ODBCTaskContainer
{
public:
    ODBCTaskContainer();

    // Deletes a task that is still registered, after it has finished running.
    virtual ~ODBCTaskContainer();

    ODBCTaskContainer(const ODBCTaskContainer&) = delete;
    ODBCTaskContainer& operator=(const ODBCTaskContainer&) = delete;

    // The handle's logger.
    virtual Support::ILogger* GetLog() const = 0;

    virtual void OnTaskStarted();
    virtual void OnTaskFinished();

    // Registers a task, or with null unregisters (and deletes) the current one; returns the
    // argument. The caller holds the container lock, and to register also the mark.
    IODBCTask* SetTask(IODBCTask* in_task);

    // Sets the asynchronous attribute under the container lock. Switching it on while
    // asynchronous execution is disabled driver-wide raises HYC00 "SetAsyncEnabNotSupported".
    void SetExecutionModeAtomic(bool in_asyncEnabled);

    // The asynchronous attribute, read under the container lock.
    bool IsAsyncEnabledAtomic() const;

    // True while a task is registered and has not finished running.
    bool HasRunningTaskAtomic() const;

    // True while a task is registered (running, or finished and not collected).
    bool HasTaskAtomic() const;

    // Blocks, without any other lock held by the caller, until a registered task has finished
    // running; a handle is released only after this.
    void WaitForRunningTask() const;

    // Blocks, without any other lock held by the caller, until the synchronous call that holds the
    // mark, if any, has given it back; calls that begin afterwards are not waited for.
    void WaitForSynchronousCalls();

    // Wakes the threads waiting on the container; a task calls it after storing its result.
    void NotifyTaskFinished() const;

    // Waits, with the container lock held, once while a synchronous call runs; the caller looks
    // again at the task and the mark afterwards.
    void WaitForSynchronousCall();

    // Takes the mark, without the container lock, for a synchronous call when no other call holds
    // it and no task is registered; false otherwise (the caller then decides under the lock).
    __attribute__((always_inline)) bool TryBeginSynchronousCall()
    {
        if (!TakeMark())
        {
            return false;
        }
        // Tasks are registered only with the mark held, and the mark is given back with release
        // order: a task registered before the mark was taken is seen here.
        if (nullptr == m_task.load(std::memory_order_acquire))
        {
            return true;
        }
        EndSynchronousCall();
        return false;
    }

    // Takes the mark when no call holds it; true when taken. Synchronous calls and the
    // registration of a task take it, so that none of them overlaps another.
    __attribute__((always_inline)) bool TakeMark()
    {
        bool free = false;
        return m_operationExecutingSynchronously.compare_exchange_strong(free, true, std::memory_order_acquire,
            std::memory_order_relaxed);
    }

    // Gives the mark back without the container lock, and wakes the waiters, under the lock, only
    // when there are any.
    __attribute__((always_inline)) void EndSynchronousCall()
    {
        m_operationExecutingSynchronously.store(false);
        if (0 != m_synchronousWaiters.load())
        {
            WakeSynchronousWaiters();
        }
    }

    // The waiters' wake-up of EndSynchronousCall.
    void WakeSynchronousWaiters();

    // The container lock, which is also its condition variable.
    Support::ConditionVariable m_criticalSection;

    // The registered task, owned; null when none. Changed under the container lock; read without
    // it by TryBeginSynchronousCall.
    std::atomic<IODBCTask*> m_task;

    // The handle's asynchronous attribute; written under the container lock, read without it by
    // the dispatcher's synchronous road.
    std::atomic<bool> m_asyncEnabled;

    // The mark: a synchronous call runs on this handle outside the container lock, or a task is
    // being registered. Taken by compare-and-swap, with or without the lock; cleared without it:
    // the threads in WaitForSynchronousCall are counted first, so that the clearing call sees them
    // or they see the mark cleared.
    std::atomic<bool> m_operationExecutingSynchronously;
    std::atomic<std::uint32_t> m_synchronousWaiters;
};

} // namespace ODBC
} // namespace Orvex
