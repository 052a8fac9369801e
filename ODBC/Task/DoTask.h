// The dispatcher: runs a task-dispatched ODBC call on the calling thread, or posts it as a task
// to the thread pool and hands the stored result to the polling call. Never throws.
#pragma once

#include "CInterface/HandleLookup.h"
#include "CInterface/ProfileLogger.h"
#include "Task/CallGuard.h"
#include "Task/DispatchSupport.h"
#include "Task/IODBCTask.h"
#include "Task/ODBCTaskContainer.h"
#include "Task/TaskSupport.h"

#include "Support/CriticalSectionLock.h"

#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <pthread.h>

namespace Orvex {
namespace ODBC {

// True when T may run asynchronously and the handle's asynchronous attribute is on. Task
// classes whose slot is negative are never run asynchronously.
template <class T>
bool ShouldRunAsynchronously(typename T::HandleType& in_handle, const typename T::TaskParameters&)
{
    return (0 <= T::ASYNC_SLOT) && DispatchSupport::IsAsyncAllowed(T::ASYNC_SLOT) && in_handle.m_asyncEnabled;
}

namespace DoTaskDetail {

// Gives back, on every exit, the container's mark the caller has taken.
class SynchronousMark
{
public:
    explicit SynchronousMark(ODBCTaskContainer& io_container) : m_container(io_container) {}
    // Inline: the end of every synchronous call.
    __attribute__((always_inline)) ~SynchronousMark() { m_container.EndSynchronousCall(); }
    SynchronousMark(const SynchronousMark&) = delete;
    SynchronousMark& operator=(const SynchronousMark&) = delete;

private:
    ODBCTaskContainer& m_container;
};

// Leaves, on every exit, the call lock a call running without the mark holds (EnterUnmarkedCall).
template <class H>
class UnmarkedCall
{
public:
    UnmarkedCall(H& io_handle, pthread_t in_self) : m_handle(io_handle), m_self(in_self) {}
    __attribute__((always_inline)) ~UnmarkedCall() { m_handle.LeaveUnmarkedCall(m_self); }
    UnmarkedCall(const UnmarkedCall&) = delete;
    UnmarkedCall& operator=(const UnmarkedCall&) = delete;

private:
    H& m_handle;
    const pthread_t m_self;
};

// Statement calls whose entry takes the call lock before anything else (no connection lock, no
// step): on the synchronous road they run under the call lock alone, taken here, which the entry
// then enters again.
template <class T>
constexpr bool RunsUnderCallLockAlone()
{
    return (SQL_API_SQLFETCH == T::FUNCTION_ID) || (SQL_API_SQLFETCHSCROLL == T::FUNCTION_ID);
}

// Withdraws a registered task unless released: a task that could not be posted must not stay.
class Registration
{
public:
    Registration(ODBCTaskContainer& io_container, IODBCTask& io_task) :
        m_container(io_container), m_task(io_task), m_released(false)
    {
    }
    ~Registration()
    {
        if (!m_released)
        {
            // Never posted, it never runs: finished here, or the unregistering waits for it forever.
            m_task.FinishWithoutRunning(SQL_ERROR);
            m_container.SetTask(nullptr);
        }
    }
    void Release() { m_released = true; }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    ODBCTaskContainer& m_container;
    IODBCTask& m_task;
    bool m_released;
};

// The result for the collecting call: through the class's GetResults when the registered
// task is of this very class, else the stored result.
template <class T>
SQLRETURN Collect(IODBCTask& in_task, typename T::TaskParameters& io_parameters)
{
    if (T* task = dynamic_cast<T*>(&in_task))
    {
        return task->GetResults(io_parameters);
    }
    return in_task.GetReturnCode();
}

template <class T>
SQLRETURN RunHere(typename T::HandleType& io_handle, typename T::TaskParameters& io_parameters)
{
    EventHandlerHelper events(T::FUNCTION_ID);
    TaskSupport::StartCall(events, io_handle);
    return T::DoSynchronously(io_handle, io_parameters);
}

} // namespace DoTaskDetail

template <class T>
SQLRETURN DoTask(const char* in_functionName, void* in_handle, typename T::TaskParameters& io_parameters)
{
    typedef typename T::HandleType H;
    ProfileLogger profile(in_functionName);
    // Counts the call on the handle until its error is posted.
    HandleHold hold;
    return CallGuard::Run(
        [&]() -> SQLRETURN {
            H* handle = EnterHandleCall<H>(in_handle, in_functionName, hold);
            if (nullptr == handle)
            {
                return SQL_INVALID_HANDLE;
            }
            if (DispatchSupport::IsAsyncExecutionDisabled())
            {
                return DoTaskDetail::RunHere<T>(*handle, io_parameters);
            }

            if constexpr (DoTaskDetail::RunsUnderCallLockAlone<T>())
            {
                const pthread_t self = pthread_self();
                if (!ShouldRunAsynchronously<T>(*handle, io_parameters) && handle->EnterUnmarkedCall(self))
                {
                    const DoTaskDetail::UnmarkedCall<H> call(*handle, self);
                    return DoTaskDetail::RunHere<T>(*handle, io_parameters);
                }
            }

            ODBCTaskContainer& container = *handle;
            // Taken before the call, given back after it without the container lock.
            std::optional<DoTaskDetail::SynchronousMark> mark;
            // The common case decides without the lock: no task, no other call, no asynchronous run.
            if (!ShouldRunAsynchronously<T>(*handle, io_parameters) && container.TryBeginSynchronousCall())
            {
                mark.emplace(container);
                return DoTaskDetail::RunHere<T>(*handle, io_parameters);
            }
            {
                Support::CriticalSectionLock lock(container.m_criticalSection);
                for (;;)
                {
                    if (nullptr != container.m_task)
                    {
                        IODBCTask& task = *container.m_task.load();
                        if (task.GetODBCFunctionID() != T::FUNCTION_ID)
                        {
                            return SQL_ERROR;
                        }
                        if (!task.IsFinished())
                        {
                            return SQL_STILL_EXECUTING;
                        }
                        const SQLRETURN result = DoTaskDetail::Collect<T>(task, io_parameters);
                        container.SetTask(nullptr);
                        return result;
                    }
                    if (container.TakeMark())
                    {
                        mark.emplace(container);
                        break;
                    }
                    // Look again for a task after each wait: another waiter may have posted one.
                    container.WaitForSynchronousCall();
                }

                // The mark is held while the task is registered: a synchronous call that takes it
                // afterwards sees the task.
                if (ShouldRunAsynchronously<T>(*handle, io_parameters))
                {
                    DispatchSupport::ClearDiagnostics(*handle);
                    Support::ThreadPool& pool = DispatchSupport::GetThreadPool();
                    T* task = new T(*handle, io_parameters);
                    // Deletes the task when the handle refuses it.
                    container.SetTask(task);
                    DoTaskDetail::Registration registration(container, *task);
                    pool.PostTask(*task);
                    registration.Release();
                    return SQL_STILL_EXECUTING;
                }
            }
            return DoTaskDetail::RunHere<T>(*handle, io_parameters);
        },
        [&](const Support::ErrorException& in_error) { LogErrorMessage<H>(in_handle, in_error, in_functionName); });
}

} // namespace ODBC
} // namespace Orvex
