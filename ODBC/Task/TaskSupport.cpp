/*
 * Connects the task template to the concrete handles: it reports a call's start with the handle's
 * data-store object, and turns an error that escaped a task into the handle's diagnostics. Both
 * PostTaskError overloads pass their handle's diagnostics manager to one shared routine, which
 * logs first and posts afterwards.
 */
#include "Task/TaskSupport.h"

#include "Connection/Connection.h"
#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {
namespace TaskSupport {

namespace {

Support::ILogger* DriverLog()
{
    // Null when there is no driver instance; Post then skips the log but still posts the error.
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

void Post(DiagManager& io_diagnostics, const Support::ErrorException& in_error, const char* in_className)
{
    try
    {
        Support::ILogger* log = DriverLog();
        // Tracing and logging have a try block of their own, so that a failure in them does not
        // keep the error from reaching the handle.
        try
        {
            if (ORVEX_TRACE_ON(1))
            {
                ORVEX_TRACE(1, "%s::Run: %s", in_className, in_error.what());
            }
            if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_FATAL))
            {
                log->LogError("Orvex::ODBC", in_className, "Run", in_error);
            }
        }
        catch (...)
        {
            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(log, "Orvex::ODBC", in_className, "Run");
        }
        io_diagnostics.Clear();
        io_diagnostics.PostError(in_error);
    }
    catch (...)
    {
        // Traced and dropped, because this runs as the reporter of CallGuard::Run, which must not
        // throw: an exception here would keep ODBCTask::Run from storing its result, and waiters
        // would never see the task finished.
        ORVEX_TRACE(1, "%s", "ORVEX_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
    }
}

} // namespace

void StartCall(EventHandlerHelper& io_events, Statement& in_statement)
{
    io_events.StartStatementFunction(in_statement.GetDSIStatement());
}

void StartCall(EventHandlerHelper& io_events, Connection& in_connection)
{
    io_events.StartConnectionFunction(in_connection.GetDSIConnection());
}

Support::ErrorException MakeError(Support::DiagState in_state, const char* in_messageKey)
{
    return Support::ErrorException(in_state, 1, Support::orvex_wstring(in_messageKey));
}

void PostTaskError(Statement& in_statement, const Support::ErrorException& in_error, const char* in_className)
{
    Post(in_statement.GetDiagManager(), in_error, in_className);
}

void PostTaskError(Connection& in_connection, const Support::ErrorException& in_error, const char* in_className)
{
    Post(in_connection.GetDiagManager(), in_error, in_className);
}

} // namespace TaskSupport
} // namespace ODBC
} // namespace Orvex
