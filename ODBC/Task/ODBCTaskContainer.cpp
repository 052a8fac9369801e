/*
 * Implements the task slot and the mark that let a handle run one dispatched call at a time,
 * either on the calling thread or as a pool task. DoTask takes the mark before it registers a task
 * through SetTask; the task's Run then stores its result and calls NotifyTaskFinished, and a later
 * call collects the result and unregisters the task. One condition variable serves both those who
 * wait for a task and those who wait for the mark, so each waiter checks its own condition again
 * after waking.
 */
#include "Task/ODBCTaskContainer.h"

#include "Task/DispatchSupport.h"
#include "Task/IODBCTask.h"

#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include <stdexcept>

namespace Orvex {
namespace ODBC {

ODBCTaskContainer::ODBCTaskContainer() :
    m_task(nullptr), m_asyncEnabled(false), m_operationExecutingSynchronously(false), m_synchronousWaiters(0)
{
}

ODBCTaskContainer::~ODBCTaskContainer()
{
    WaitForRunningTask();
    // Deleted directly rather than through SetTask, so OnTaskFinished is not called for a task
    // left uncollected.
    delete m_task.load();
    m_task = nullptr;
}

void ODBCTaskContainer::OnTaskStarted()
{
}

void ODBCTaskContainer::OnTaskFinished()
{
}

// Owns the argument from the moment of the call: when the mark is missing or OnTaskStarted throws,
// the new task is deleted before the exception leaves, so the caller must not delete it again.
IODBCTask* ODBCTaskContainer::SetTask(IODBCTask* in_task)
{
    Support::CriticalSectionLock lock(m_criticalSection);
    if ((nullptr != in_task) && !m_operationExecutingSynchronously.load())
    {
        delete in_task;
        throw std::runtime_error("Assertion Failed at Task/ODBCTaskContainer:SetTask: m_operationExecutingSynchronously");
    }
    if ((nullptr == m_task) && (nullptr != in_task))
    {
        try
        {
            OnTaskStarted();
        }
        catch (...)
        {
            delete in_task;
            throw;
        }
    }
    else if ((nullptr != m_task) && (nullptr == in_task))
    {
        // Never delete a task that a pool thread still runs.
        while (!m_task.load()->IsFinished())
        {
            m_criticalSection.Wait();
        }
        OnTaskFinished();
    }
    delete m_task.load();
    m_task.store(in_task, std::memory_order_release);
    return in_task;
}

void ODBCTaskContainer::SetExecutionModeAtomic(bool in_asyncEnabled)
{
    Support::CriticalSectionLock lock(m_criticalSection);
    if (in_asyncEnabled && DispatchSupport::IsAsyncExecutionDisabled())
    {
        // The throw comes before the store, so a refused switch-on leaves the old value; switching
        // off is not refused.
        DispatchSupport::WarnAsyncDisabled(GetLog());
        throw Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, 1, Support::orvex_wstring(L"SetAsyncEnabNotSupported"));
    }
    m_asyncEnabled = in_asyncEnabled;
}

bool ODBCTaskContainer::IsAsyncEnabledAtomic() const
{
    Support::CriticalSectionLock lock(m_criticalSection);
    return m_asyncEnabled;
}

bool ODBCTaskContainer::HasRunningTaskAtomic() const
{
    Support::CriticalSectionLock lock(m_criticalSection);
    return (nullptr != m_task) && !m_task.load()->IsFinished();
}

bool ODBCTaskContainer::HasTaskAtomic() const
{
    Support::CriticalSectionLock lock(m_criticalSection);
    return nullptr != m_task;
}

void ODBCTaskContainer::WaitForRunningTask() const
{
    Support::CriticalSectionLock lock(m_criticalSection);
    while ((nullptr != m_task) && !m_task.load()->IsFinished())
    {
        m_criticalSection.Wait();
    }
}

void ODBCTaskContainer::WaitForSynchronousCalls()
{
    Support::CriticalSectionLock lock(m_criticalSection);
    // Holding the mark proves that no synchronous call is running, as each of them keeps it until
    // its end.
    while (!TakeMark())
    {
        WaitForSynchronousCall();
    }
    // Given back under the lock, which EndSynchronousCall would take again for the waiters.
    m_operationExecutingSynchronously.store(false);
    if (0 != m_synchronousWaiters.load())
    {
        m_criticalSection.NotifyAll();
    }
}

void ODBCTaskContainer::NotifyTaskFinished() const
{
    m_criticalSection.NotifyAll();
}

void ODBCTaskContainer::WaitForSynchronousCall()
{
    m_synchronousWaiters.fetch_add(1);
    if (m_operationExecutingSynchronously.load())
    {
        DispatchSupport::TraceWaiting();
        // WakeSynchronousWaiters needs the lock this thread has held since testing the mark, so
        // its wake-up cannot fall between test and wait.
        m_criticalSection.Wait();
    }
    m_synchronousWaiters.fetch_sub(1);
}

void ODBCTaskContainer::WakeSynchronousWaiters()
{
    Support::CriticalSectionLock lock(m_criticalSection);
    m_criticalSection.NotifyAll();
}

} // namespace ODBC
} // namespace Orvex
