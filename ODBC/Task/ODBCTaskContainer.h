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
    // argument. The caller holds the container lock. Asserts that no synchronous call runs.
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

    // Wakes the threads waiting on the container; a task calls it after storing its result.
    void NotifyTaskFinished() const;

    // Waits, with the container lock held, once while a synchronous call runs; the caller looks
    // again at the task and the mark afterwards.
    void WaitForSynchronousCall();

    // Marks a synchronous call; the caller holds the container lock and has seen no mark.
    void BeginSynchronousCall();

    // Clears the mark without the container lock, and wakes the waiters, under the lock, only
    // when there are any.
    void EndSynchronousCall();

    // The container lock, which is also its condition variable.
    Support::ConditionVariable m_criticalSection;

    // The registered task, owned; null when none.
    IODBCTask* m_task;

    // The handle's asynchronous attribute.
    bool m_asyncEnabled;

    // A dispatched call runs synchronously on this handle outside the container lock. Set under
    // the lock, cleared without it: the threads in WaitForSynchronousCall are counted first, so
    // that the clearing call sees them or they see the mark cleared.
    std::atomic<bool> m_operationExecutingSynchronously;
    std::atomic<std::uint32_t> m_synchronousWaiters;
};

} // namespace ODBC
} // namespace Orvex
