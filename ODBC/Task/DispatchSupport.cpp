// First: its slot names must come before the ODBC headers' macros.
#include "Driver/AsyncConfig.h"

#include "Task/DispatchSupport.h"

#include "Connection/Connection.h"
#include "Driver/Driver.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "Support/ILogger.h"
#include "Support/SingletonWrapperT.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {
namespace DispatchSupport {

bool IsAsyncExecutionDisabled()
{
    return Driver::s_disableOdbcAsyncExecution;
}

bool IsAsyncAllowed(int in_asyncSlot)
{
    return (0 <= in_asyncSlot) && (in_asyncSlot < AsyncConfig::NUM_SLOTS) &&
           (AsyncConfig::ALLOW_ASYNC == AsyncConfig::s_asyncConfig[in_asyncSlot]);
}

Support::ThreadPool& GetThreadPool()
{
    return Support::SingletonWrapperT<Support::ThreadPool>::GetInstance();
}

void ClearDiagnostics(Statement& in_statement)
{
    in_statement.GetDiagManager().Clear();
}

void ClearDiagnostics(Connection& in_connection)
{
    in_connection.GetDiagManager().Clear();
}

void WarnAsyncDisabled(Support::ILogger* in_log)
{
    static const char* const s_text =
        "Cannot enable async execution as it has been disabled driver-wide via the 'DisableOdbcAsyncExecution' "
        "OrvexSettingReader setting.";
    ORVEX_TRACE(2, "%s", s_text);
    if (nullptr != in_log)
    {
        in_log->LogWarning("Orvex::ODBC", "ODBCTaskContainer", "SetExecutionModeAtomic", "%s", s_text);
    }
}

void TraceWaiting()
{
    ORVEX_TRACE(2, "%s", "Waiting for synchronous operation to finish...");
}

} // namespace DispatchSupport
} // namespace ODBC
} // namespace Orvex
