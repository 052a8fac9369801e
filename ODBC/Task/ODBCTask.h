// An ODBC call packaged to run once on the thread pool: the handle it runs on, the task's own
// lock, the stored result and the finished flag. T is the task class (CRTP); it provides
// HandleType, TaskParameters, FUNCTION_ID, CLASS_NAME, m_parameters and a static
// DoSynchronously(HandleType&, TaskParameters&), and may hide RunTask() and GetResults().
#pragma once

#include "Task/CallGuard.h"
#include "Task/IODBCTask.h"
#include "Task/ODBCTaskContainer.h"
#include "Task/TaskSupport.h"

#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"

#include <sql.h>
#include <sqlext.h>

namespace Orvex {
namespace ODBC {

class Connection;
class Statement;

template <class H, class T>
class ODBCTask : public IODBCTask
{
public:
    explicit ODBCTask(H& in_handle) : m_handle(&in_handle), m_returnCode(SQL_STILL_EXECUTING), m_isFinished(false) {}

    ~ODBCTask() override {}

    void Run() override
    {
        const std::uint16_t functionId = GetODBCFunctionID();
        // Lives until Run returns, so its end event comes after the result is visible.
        EventHandlerHelper events(functionId);
        T& self = static_cast<T&>(*this);
        const SQLRETURN result = CallGuard::Run(
            [&]() -> SQLRETURN {
                TaskSupport::StartCall(events, *m_handle);
                return self.RunTask();
            },
            [&](const Support::ErrorException& in_error) { LogErrorException(in_error); });

        // Publish under the container lock, so that a thread waiting to release the handle
        // sees the result only once this task no longer uses the handle.
        ODBCTaskContainer& container = *m_handle;
        Support::CriticalSectionLock containerLock(container.m_criticalSection);
        {
            Support::CriticalSectionLock lock(m_criticalSection);
            m_returnCode = result;
            m_isFinished = true;
        }
        container.NotifyTaskFinished();
        // Nothing below may use this task: a collecting call may delete it now.
    }

    std::uint16_t GetODBCFunctionID() const override { return T::FUNCTION_ID; }

    bool IsFinished() const override
    {
        Support::CriticalSectionLock lock(m_criticalSection);
        return m_isFinished;
    }

    // The stored result, read under the task lock.
    SQLRETURN GetReturnCode() const override
    {
        Support::CriticalSectionLock lock(m_criticalSection);
        return m_returnCode;
    }

    void FinishWithoutRunning(SQLRETURN in_returnCode) override
    {
        Support::CriticalSectionLock lock(m_criticalSection);
        m_returnCode = in_returnCode;
        m_isFinished = true;
    }

    // The result for the collecting call; classes that keep output of their own hide it.
    template <class P>
    SQLRETURN GetResults(P&)
    {
        return GetReturnCode();
    }

    // The work of Run; classes with cached arguments hide it.
    SQLRETURN RunTask() { return T::DoSynchronously(*m_handle, static_cast<T&>(*this).m_parameters); }

    // Makes a component-1 error of the state and key the only record of the handle.
    void LogError(Support::DiagState in_state, const char* in_messageKey)
    {
        TaskSupport::PostTaskError(*m_handle, TaskSupport::MakeError(in_state, in_messageKey), T::CLASS_NAME);
    }

    // Logs the error and makes it the only record of the handle. Never throws.
    void LogErrorException(const Support::ErrorException& in_error)
    {
        TaskSupport::PostTaskError(*m_handle, in_error, T::CLASS_NAME);
    }

protected:
    H* m_handle;
    Support::CriticalSection m_criticalSection;
    SQLRETURN m_returnCode;
    bool m_isFinished;
};

template <class T>
class StatementTask : public ODBCTask<Statement, T>
{
public:
    typedef Statement HandleType;
    explicit StatementTask(Statement& in_statement) : ODBCTask<Statement, T>(in_statement) {}
};

template <class T>
class ConnectionTask : public ODBCTask<Connection, T>
{
public:
    typedef Connection HandleType;
    explicit ConnectionTask(Connection& in_connection) : ODBCTask<Connection, T>(in_connection) {}
};

} // namespace ODBC
} // namespace Orvex
