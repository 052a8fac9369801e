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

#include <atomic>
#include <memory>
#include <mutex>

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

namespace {

// The task pool of a forked process: the shared one came with the fork, and its workers stayed in
// the process that made it. Made on the first post here and kept.
Support::ThreadPool& PoolOfThisProcess(const Support::ThreadPool& in_inherited)
{
    static std::atomic<Support::ThreadPool*> s_pool{nullptr};
    static std::mutex s_lock;
    Support::ThreadPool* pool = s_pool.load(std::memory_order_acquire);
    if ((nullptr != pool) && !pool->IsInherited())
    {
        return *pool;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    pool = s_pool.load(std::memory_order_relaxed);
    if ((nullptr == pool) || pool->IsInherited())
    {
        // One of a process further up is left as it is, as the shared one.
        std::unique_ptr<Support::ThreadPool> made(new Support::ThreadPool());
        made->SetThreadEventHandler(in_inherited.GetThreadEventHandler());
        made->Start();
        pool = made.release();
        s_pool.store(pool, std::memory_order_release);
    }
    return *pool;
}

} // namespace

Support::ThreadPool& GetThreadPool()
{
    Support::ThreadPool& shared = Support::SingletonWrapperT<Support::ThreadPool>::GetInstance();
    return shared.IsInherited() ? PoolOfThisProcess(shared) : shared;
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
