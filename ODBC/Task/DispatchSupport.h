// What the dispatcher template needs of the driver, the thread pool and the handles, kept out of
// its header.
#pragma once

#include "Support/ThreadPool.h"

namespace Orvex {
namespace Support {
class ILogger;
}
namespace ODBC {

class Connection;
class Statement;

namespace DispatchSupport {

// The setting DisableOdbcAsyncExecution.
bool IsAsyncExecutionDisabled();

// Whether the function of this asynchronous-configuration slot may run asynchronously at all.
bool IsAsyncAllowed(int in_asyncSlot);

// The process's thread pool (in a forked process a pool of its own); an assertion error when there
// is none.
Support::ThreadPool& GetThreadPool();

// Clears the handle's diagnostics.
void ClearDiagnostics(Statement& in_statement);
void ClearDiagnostics(Connection& in_connection);

// Logs that asynchronous execution cannot be switched on (disabled driver-wide).
void WarnAsyncDisabled(Support::ILogger* in_log);

// Traces "Waiting for synchronous operation to finish..." when tracing is on.
void TraceWaiting();

} // namespace DispatchSupport
} // namespace ODBC
} // namespace Orvex
