// The exported ODBC functions. Each is a thin shell: the driver-state test, the floating-point
// guard, then either the dispatcher (DoTask) or the direct frame, which finds the handle object,
// reports the call to the data store's event handler and turns an escaping exception into one
// diagnostic record (CallGuard). ANSI forms convert their text and call the wide body.

// First: its slot names must come before the ODBC headers' macros.
#include "Driver/AsyncConfig.h"

#include "CInterface/AnsiConversion.h"
#include "CInterface/CInterfaceUtilities.h"
#include "CInterface/CatalogTasks.h"
#include "CInterface/EventHandlerHelper.h"
#include "CInterface/FPExceptionDisabler.h"
#include "CInterface/HandleLookup.h"
#include "CInterface/ProfileLogger.h"
#include "CInterface/SimpleTasks.h"
#include "CInterface/TextTasks.h"
#include "Task/CallGuard.h"
#include "Task/DispatchSupport.h"
#include "Task/DoTask.h"

#include "Attributes/StatementAttributes.h"
#include "Attributes/StatementAttributesInfo.h"
#include "Connection/Connection.h"
#include "Cursor/ForwardOnlyCursor.h"
#include "Descriptor/Descriptor.h"
#include "Descriptor/DescriptorHelper.h"
#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"
#include "Environment/Environment.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IMessageSource.h"
#include "Support/ConditionalCriticalSectionLock.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ThreadPool.h"
#include "Support/Variant.h"

#include "orvextools/strutil.h"
#include "orvextools/trace.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

using namespace Orvex;
using namespace Orvex::ODBC;
using Support::ErrorException;
using Support::orvex_wstring;

namespace {

const char* const SOURCE_PATH = "CInterface/CInterface.cpp";

// 0 not initialised, 1 ready, 2 destroyed.
std::atomic<int> s_driverState{0};
// Set when the static objects of this code start to be destroyed. From then on a first environment
// allocation is refused, because a driver started so late would work with statics that are gone or
// about to go.
std::atomic<bool> s_staticDestructorsHaveRun{false};
// Taken from the setting RelaxedErrorReportingDuringUnload when the driver starts. When true,
// SQLFreeHandle, SQLFreeStmt with SQL_DROP and SQLDisconnect answer SQL_SUCCESS while the driver
// is not ready, so an application that cleans up during process exit sees no errors.
std::atomic<bool> s_fakeCleanupDuringStaticDestruction{false};
// Serialises the allocation and release of environments.
Support::CriticalSection s_criticalSection;
// The exit handler is registered once per process, however often the driver starts.
bool s_exitHandlerRegistered = false;

// Has no state of its own; its destructor is the only means by which the code learns that static
// destruction has reached it.
class NoticeStaticDestructorsRunning
{
public:
    ~NoticeStaticDestructorsRunning() { s_staticDestructorsHaveRun = true; }
};
// Declared after s_criticalSection: statics of one translation unit are destroyed in reverse
// order, so the flag is raised before the lock is destroyed. Moving it above the lock would turn
// that round.
NoticeStaticDestructorsRunning s_noticeStaticDestructorsRunning;

// Runs as an exit handler, registered at the first successful start. The entry test lets only
// state 1 through and SQLAllocHandle starts the driver only from state 0, so once the state is 2
// the entry points turn calls away and the driver is not started again.
extern "C" void MarkDriverDestroyed()
{
    s_driverState = 2;
}

// Reports on stderr because without a running driver there is neither a log nor a handle that
// could carry a record. The application sees SQL_ERROR and finds no diagnostic for it. The stream
// is flushed at once, since the process may be about to end.
SQLRETURN RefuseEntry(const char* in_functionName, int in_line)
{
    if (2 == s_driverState)
    {
        orvex_fprintf(stderr, "%s:%s:%d: Driver already destroyed!\n", SOURCE_PATH, in_functionName, in_line);
    }
    else
    {
        orvex_fprintf(stderr, "%s:%s:%d: Driver not yet initialized!\n", SOURCE_PATH, in_functionName, in_line);
    }
    std::fflush(stderr);
    return SQL_ERROR;
}

// Has to be the first statement of an entry point, ahead of any use of the driver, its settings or
// a handle. It returns from the function it stands in, so it fits only functions that return
// SQLRETURN.
#define ORVEX_ENTRY_TEST(name)                                                                    \
    if (1 != s_driverState)                                                                       \
    {                                                                                             \
        return RefuseEntry((name), __LINE__);                                                     \
    }

// Answers null when there is no driver or the driver has no log, so callers test the pointer
// before they log. Asking HasInstance first keeps a mere log request from touching a driver that
// is not there.
Support::ILogger* DriverLog()
{
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

// One overload per handle class, so that Direct can report the start of a call without knowing
// which kind of handle it serves. Each one hands the event handler the data-store object behind
// the ODBC object.
void StartFor(EventHandlerHelper& io_events, Environment& in_environment)
{
    io_events.StartEnvironmentFunction(in_environment.GetDSIEnvironment());
}

void StartFor(EventHandlerHelper& io_events, Connection& in_connection)
{
    io_events.StartConnectionFunction(in_connection.GetDSIConnection());
}

void StartFor(EventHandlerHelper& io_events, Statement& in_statement)
{
    io_events.StartStatementFunction(in_statement.GetDSIStatement());
}

// Descriptors are reported against their parent connection, as there is no start report of their
// own. The callers run inside CallGuard::Run, so the exception thrown for a missing parent ends as
// a diagnostic record and does not leave the C interface.
void StartFor(EventHandlerHelper& io_events, Descriptor& in_descriptor)
{
    Connection* connection = in_descriptor.GetParentConnection();
    if (nullptr == connection)
    {
        throw std::runtime_error("Assertion Failed at CInterface/CInterface.cpp: conn");
    }
    io_events.StartConnectionFunction(connection->GetDSIConnection());
}

// True when a statement call served without the dispatcher comes while a task is registered on
// the statement (running, or ended and not collected): the call is refused without a record, as
// the dispatcher refuses, so that the poll that collects the task reports its run's records and a
// call does not wait for the whole run. SQLCancel is never refused.
bool RefusedForPendingTask(Statement& in_statement, SQLUSMALLINT in_functionId)
{
    // The pointer is only compared with null and not followed here, so an atomic load is enough
    // and the container's lock is not taken. CancelQueuedTask, which uses the task itself, does
    // take that lock.
    const ODBCTaskContainer& container = in_statement;
    if ((SQL_API_SQLCANCEL == in_functionId) || (nullptr == container.m_task.load(std::memory_order_acquire)))
    {
        return false;
    }
    ORVEX_TRACE(1, "%s", "Already have an asynchronous task executing on this statement, DM should detect this!");
    return true;
}

// The direct frame: entrance record, event guard, handle lookup (the call counted on the object
// until the error is posted), start report, the refusal of a statement call while a task is
// pending, the body, and the error conversion of CallGuard posted on the handle.
template <class H, class Body>
SQLRETURN Direct(const char* in_functionName, SQLHANDLE in_handle, SQLUSMALLINT in_functionId, Body&& in_body)
{
    // These three objects are declared outside CallGuard::Run so that they outlive both the body
    // and the error handler. The hold keeps the handle object alive while LogErrorMessage posts
    // the record on it. They end in reverse order: first the hold, then the event record, then the
    // profile record.
    ProfileLogger profile(in_functionName);
    EventHandlerHelper events(in_functionId);
    HandleHold hold;
    return CallGuard::Run(
        [&]() -> SQLRETURN {
            // Without an object there is nowhere to post a record, so an unknown handle is
            // answered by the return code alone, and the event handler hears of no start.
            H* handle = EnterHandleCall<H>(in_handle, in_functionName, hold);
            if (nullptr == handle)
            {
                return SQL_INVALID_HANDLE;
            }
            StartFor(events, *handle);
            // Decided at compile time: RefusedForPendingTask takes a Statement, so the call would
            // not compile for the other handle classes. The start report has been made by then, so
            // a refused call is still seen by the event handler.
            if constexpr (std::is_same<H, Statement>::value)
            {
                if (RefusedForPendingTask(*handle, in_functionId))
                {
                    return SQL_ERROR;
                }
            }
            return in_body(*handle);
        },
        [&](const ErrorException& in_error) { LogErrorMessage<H>(in_handle, in_error, in_functionName); });
}

// SQL_NO_DATA, SQL_NEED_DATA and SQL_STILL_EXECUTING count as not succeeded, so code that asks
// this leaves the application's outputs alone for them.
bool Succeeded(SQLRETURN in_result)
{
    return (SQL_SUCCESS == in_result) || (SQL_SUCCESS_WITH_INFO == in_result);
}

// Builds the HY090 error without throwing it: SQLGetConnectAttr throws it for the frame to post,
// and PostInvalidLength posts it directly.
ErrorException InvalidLength()
{
    return ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, 1, orvex_wstring(L"InvalidStrOrBuffLen"));
}

// For use inside a Direct body. The record is posted here and SQL_ERROR returned, so the frame's
// error handler does not run and HY090 is the only record left on the handle.
SQLRETURN PostInvalidLength(DiagManager& io_diagnostics)
{
    // Refused before the wide body, which would have cleared the earlier records.
    io_diagnostics.Clear();
    io_diagnostics.PostError(InvalidLength());
    return SQL_ERROR;
}

// The value type of a statement attribute: standard, else custom, else HY092.
Support::AttributeType StatementAttributeType(Statement& in_statement, SQLINTEGER in_attribute)
{
    // The standard table is asked first, so a custom attribute with a number from the table would
    // be treated as the standard one. It also makes sure that GetAttributeType is not asked about
    // an unknown number, for which it throws.
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        return StatementAttributesInfo::s_instance.GetAttributeType(in_attribute);
    }
    if (in_statement.GetAttributes()->IsCustomAttribute(in_attribute))
    {
        return in_statement.GetAttributes()->GetCustomAttributeType(in_attribute);
    }
    // The number goes into the message as text: for an attribute 99999 the message parameter is
    // "99999". In the ANSI attribute functions this ends the call before the wide body is reached,
    // and the frame posts the record.
    ORVEX_THROW(ErrorException(Support::DIAG_INVALID_ATTR_OPT_IDENT, 1, orvex_wstring(L"InvalidAttrIdent"),
        std::vector<orvex_wstring>(1, orvex_wstring(std::to_string(in_attribute)))));
}

// An empty value counts as false and is not handed to StringToBool, so a setting has to be given
// explicitly to switch something on.
bool ReadBoolSetting(const char* in_key)
{
    const std::string value = Support::OrvexSettingReader::ReadSetting(in_key);
    return !value.empty() && Support::Variant::StringToBool(value);
}

// ---- handle allocation and release

SQLRETURN DoSQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle);

// Allocates a handle of any type and, for the first environment, starts the driver too. For an
// environment the caller holds s_criticalSection. The flag created says that this call made the
// driver; such a driver must either reach state 1 or be taken back through TakeDriver on the way
// out. createdDriver stands outside the try block, so a driver taken back is destroyed only when
// the function returns.
SQLRETURN AllocHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle)
{
    bool created = false;
    Support::AutoPtr<Driver> createdDriver;
    SQLRETURN result = SQL_ERROR;
    try
    {
        Driver* driver = nullptr;
        // SQLAllocHandle lets state 0 through only for an environment, and under the lock. Of two
        // threads that ask for the first environment at once, one starts the driver; the other
        // waits, then finds state 1 and uses the running driver.
        if (0 == s_driverState)
        {
            driver = Driver::GetDriver();
            created = true;
        }
        else
        {
            driver = Driver::GetDriverUnchecked();
        }
        Support::ILogger* log = driver->GetDSILog();
        // The steps below use the log without testing it again, so a driver without one cannot go
        // on. The reason goes to stderr, the only place left. A driver made by this call is taken
        // back, so the state stays 0 and the next attempt starts afresh.
        if (nullptr == log)
        {
            Support::Platform::LogToStdErr("[ODBC] Failed to initialize IDriver log, check that a non-null log is being "
                                           "returned for your IDriver instance.");
            if (created)
            {
                createdDriver = Driver::TakeDriver();
            }
            return SQL_ERROR;
        }
        if (created)
        {
            // The setting is phrased the other way round: SkipFPExceptionDisable = true makes
            // s_enabled false. It is read once per driver start. The guard in SQLAllocHandle was
            // built before this point, so for the very call that starts the driver it was made
            // with the earlier value.
            FPExceptionDisabler::s_enabled = !ReadBoolSetting("SkipFPExceptionDisable");
            if (!FPExceptionDisabler::s_enabled)
            {
                log->LogInfo("", "CInterface", "SQLAllocHandle", "FPExceptionDisabler disabled by config.");
            }
        }
        // True from the start when the driver was already running. A new driver has to earn it by
        // completing the first environment, so each break that leaves the switch earlier leads to
        // the driver being taken back below.
        bool keepDriver = !created;
        SQLHANDLE undoEnvironment = nullptr;
        // The connection's count for a new statement or descriptor, until its error is posted.
        HandleHold connectionHold;
        {
            // These two guards have a block of their own so that they write their closing records
            // before the code below can undo the environment or give up the driver.
            ProfileLogger profile("SQLAllocHandle");
            EventHandlerHelper events(SQL_API_SQLALLOCHANDLE);
            switch (in_handleType)
            {
            case SQL_HANDLE_ENV:
                log->LogInfo("", "CInterface", "SQLAllocHandle", "Allocating environment handle.");
                // An environment has no parent, so only a null input handle is right. If this call
                // has just created the driver, keepDriver is still false and the driver goes
                // again, although it started without trouble.
                if (nullptr != in_inputHandle)
                {
                    log->LogError("", "CInterface", "SQLAllocHandle", "Invalid non-null handle.");
                    result = SQL_INVALID_HANDLE;
                    break;
                }
                result = driver->CreateEnvironment(out_outputHandle);
                // State 0 here means that this is the environment that completes the start. The
                // unload setting and the exit handler must both be in place before the state
                // becomes 1, because other threads may enter from that moment.
                if (Succeeded(result) && (0 == s_driverState))
                {
                    bool settingRead = false;
                    // Has its own try block because the environment already exists: an exception
                    // passing to the outer handler would leave the environment in the driver and
                    // its handle with nobody. Here the failure is logged and settingRead stays
                    // false, which leads to the orderly undo below.
                    try
                    {
                        s_fakeCleanupDuringStaticDestruction = ReadBoolSetting("RelaxedErrorReportingDuringUnload");
                        settingRead = true;
                    }
                    catch (...)
                    {
                        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(log, "<ANONYMOUS NAMESPACE>", "<NAMESPACE SCOPE>",
                            "SetFakeCleanupDuringStaticDestruction");
                    }
                    // The short circuit matters: atexit is called only when the setting was read
                    // and no handler is registered yet, since a registration cannot be withdrawn.
                    // On a second start in the same process the condition stops at
                    // s_exitHandlerRegistered and the start goes on without a new registration.
                    if (settingRead && !s_exitHandlerRegistered && (0 != std::atexit(&MarkDriverDestroyed)))
                    {
                        ORVEX_TRACE(1, "%s", "atexit() failed:");
                        log->LogError("<GLOBAL NAMESPACE>", "<NAMESPACE SCOPE>", "SQLAllocHandle", "atexit() failed:");
                        settingRead = false;
                    }
                    if (!settingRead)
                    {
                        // Undone once the guards have written their records (below).
                        undoEnvironment = *out_outputHandle;
                        *out_outputHandle = nullptr;
                        result = SQL_ERROR;
                        break;
                    }
                    s_exitHandlerRegistered = true;
                    // The last step of the start. The entry points test this state without a lock
                    // and take everything behind it as ready, so nothing they depend on may be set
                    // up after it.
                    s_driverState = 1;
                    keepDriver = true;
                }
                break;
            case SQL_HANDLE_DBC:
            {
                log->LogInfo("", "CInterface", "SQLAllocHandle", "Allocating connection handle.");
                Environment* environment = driver->GetEnvironment(in_inputHandle);
                if (nullptr == environment)
                {
                    log->LogError("", "CInterface", "SQLAllocHandle", "Invalid environment handle.");
                    result = SQL_INVALID_HANDLE;
                    break;
                }
                events.StartEnvironmentFunction(environment->GetDSIEnvironment());
                result = environment->SQLAllocHandle(SQL_HANDLE_DBC, in_inputHandle, out_outputHandle);
                break;
            }
            // Both kinds of handle are children of a connection and differ here only in one log
            // entry; the connection sorts out the type.
            case SQL_HANDLE_STMT:
            case SQL_HANDLE_DESC:
            {
                if (SQL_HANDLE_STMT == in_handleType)
                {
                    log->LogInfo("", "CInterface", "SQLAllocHandle", "Allocating statement handle.");
                }
                // Counts this call on the connection, so that a release on another thread, which
                // waits for such calls to leave, does not destroy the connection while the new
                // handle is being made.
                Connection* connection = driver->m_connectionHandleMap->EnterCall(in_inputHandle, connectionHold);
                if (nullptr == connection)
                {
                    log->LogError("", "CInterface", "SQLAllocHandle", "Invalid connection handle.");
                    result = SQL_INVALID_HANDLE;
                    break;
                }
                // A connection that came through a fork belongs to the process that made it. New
                // children would work on that process's session, so it takes none here.
                if (connection->IsInherited())
                {
                    RefuseInheritedHandle("SQLAllocHandle");
                }
                events.StartConnectionFunction(connection->GetDSIConnection());
                result = connection->SQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
                break;
            }
            default:
                result = SQL_ERROR;
                break;
            }
            // Clears whatever a failed allocation may have left in the output handle, so that the
            // application cannot go on with it. Environments are handled in their own branch,
            // which clears the handle when it undoes one.
            if ((SQL_HANDLE_ENV != in_handleType) && (SQL_ERROR == result) && (nullptr != out_outputHandle))
            {
                *out_outputHandle = nullptr;
            }
        }
        // The undo runs after the block because DoSQLFreeHandle opens profile and event guards of
        // its own. With the only environment gone it hands the driver over, so created needs no
        // further care on this way out.
        if (nullptr != undoEnvironment)
        {
            // The only environment: freeing it destroys the driver again.
            DoSQLFreeHandle(SQL_HANDLE_ENV, undoEnvironment);
            return SQL_ERROR;
        }
        // Reached when the first environment failed by return code and not by exception. The state
        // is still 0, so the next SQLAllocHandle for an environment starts a new driver.
        if (created && !keepDriver)
        {
            createdDriver = Driver::TakeDriver();
        }
        return result;
    }
    catch (...)
    {
        // Takes the driver back only when this call created it and the start did not reach state
        // 1. HasInstance covers the case that it was already taken back on one of the ways out
        // above.
        if (created && DriverSingleton::s_instance.HasInstance() && (0 == s_driverState))
        {
            createdDriver = Driver::TakeDriver();
        }
        // While the driver is not running there is no parent handle that could carry a record, and
        // a driver made by this call has just been taken back, so there is nothing to report
        // through.
        if (1 == s_driverState)
        {
            // Converted first, while the exception that brought us here is still the current one;
            // the block below can run into exceptions of its own.
            const ErrorException error = CallGuard::CurrentExceptionAsError();
            try
            {
                Driver* driver = Driver::GetDriverUnchecked();
                if (Support::ILogger* log = driver->GetDSILog())
                {
                    log->LogError("", "CInterface", "SQLAllocHandle", error);
                }
                // The new handle does not exist, so the record belongs on the parent: the
                // environment for a connection, the connection for a statement or descriptor. That
                // is where an ODBC application looks after a failed SQLAllocHandle. The parent is
                // looked up again, and when it is not found the log entry is all there is.
                DiagManager* diagnostics = nullptr;
                if (SQL_HANDLE_DBC == in_handleType)
                {
                    Environment* environment = driver->GetEnvironment(in_inputHandle);
                    diagnostics = (nullptr != environment) ? &environment->GetDiagManager() : nullptr;
                }
                else if ((SQL_HANDLE_STMT == in_handleType) || (SQL_HANDLE_DESC == in_handleType))
                {
                    Connection* connection = driver->m_connectionHandleMap->MapHandle(in_inputHandle);
                    diagnostics = (nullptr != connection) ? &connection->GetDiagManager() : nullptr;
                }
                if (nullptr != diagnostics)
                {
                    diagnostics->Clear();
                    diagnostics->PostError(error);
                }
                // An environment has no parent to carry a record, so besides the log the reason
                // goes to stderr.
                if (SQL_HANDLE_ENV == in_handleType)
                {
                    Support::Platform::LogToStdErr(
                        "[ODBC] Failed to allocate environment handle: " + error.GetMessageKeyOrText().GetAsUTF8());
                }
            }
            catch (...)
            {
                // Swallows whatever went wrong while reporting, since an exception must not leave
                // a C function. The caller still gets SQL_ERROR.
                Support::Platform::LogToStdErr("[ODBC] Unknown error.");
            }
        }
        if (nullptr != out_outputHandle)
        {
            *out_outputHandle = nullptr;
        }
    }
    return SQL_ERROR;
}

// Frees a handle of any type; for an environment the caller holds s_criticalSection. The
// connection, statement and explicit descriptor branches share one order: find the object and
// count this call on it, let an inherited one go, report the start, claim the release with
// BeginRelease, wait for the calls of other threads, and only then have the parent destroy the
// object. Waiting before the claim would let new calls slip in between.
SQLRETURN DoSQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    // Declared first, so that a driver handed over is deleted after both guards have written.
    Support::AutoPtr<Driver> handedOver;
    ProfileLogger profile("SQLFreeHandle");
    EventHandlerHelper events(SQL_API_SQLFREEHANDLE);
    // The call on the handle, which releases its object; emptied when the object is destroyed.
    HandleHold hold;
    Driver* driver = Driver::GetDriverUnchecked();
    Support::ILogger* log = driver->GetDSILog();
    // Copes with a driver without a log, so the branches need no test of their own. The text is
    // passed as an argument to a fixed format, so a percent sign in it would do no harm.
    auto info = [&](const char* in_text) {
        if (nullptr != log)
        {
            log->LogInfo("", "CInterface", "SQLFreeHandle", "%s", in_text);
        }
    };
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
        return CallGuard::Run(
            [&]() -> SQLRETURN {
                info("Freeing environment handle.");
                const SQLRETURN result = driver->FreeEnvironment(in_handle, handedOver);
                // FreeEnvironment hands the driver over when it is no longer needed. Going back to
                // state 0 closes the other entry points and lets the next SQLAllocHandle for an
                // environment start a new driver. The old one is destroyed when this function
                // returns, still under the caller's lock.
                if (!handedOver.IsNull())
                {
                    s_driverState = 0;
                }
                return result;
            },
            [&](const ErrorException& in_error) { LogErrorMessage<Environment>(in_handle, in_error, "SQLFreeHandle"); });
    case SQL_HANDLE_DBC:
        info("Freeing connection handle.");
        return CallGuard::Run(
            [&]() -> SQLRETURN {
                // Unlike the lookup in Direct, this one counts a call that may turn into the
                // release of the object. The hold must live until the error handler is done, which
                // is why it is declared at the top of the function.
                Connection* connection = EnterReleasableHandleCall<Connection>(in_handle, "SQLFreeHandle", hold);
                if (nullptr == connection)
                {
                    return SQL_INVALID_HANDLE;
                }
                // Inherited through a fork: let go, never destroyed here.
                if (connection->IsInherited())
                {
                    driver->AbandonConnection(*connection);
                    return SQL_SUCCESS;
                }
                events.StartConnectionFunction(connection->GetDSIConnection());
                // Claims the release. When two threads free the same connection, one gets true and
                // goes on; the other leaves with SQL_INVALID_HANDLE, as if the handle were already
                // gone, and does not touch the object again.
                if (!hold.BeginRelease())
                {
                    return SQL_INVALID_HANDLE;
                }
                // Calls of other threads that found the connection end first; later ones find nothing.
                connection->WaitForCallsToLeave();
                // A task on a pool thread uses the connection as well, so its end is awaited too
                // before the parent environment destroys the object.
                connection->WaitForRunningTask();
                // The parent looks the handle up and destroys the object, so the connection
                // pointer must not be used after this call.
                return connection->GetParentEnvironment()->SQLFreeHandle(SQL_HANDLE_DBC, in_handle);
            },
            [&](const ErrorException& in_error) { LogErrorMessage<Connection>(in_handle, in_error, "SQLFreeHandle"); });
    case SQL_HANDLE_STMT:
        info("Freeing statement handle.");
        return CallGuard::Run(
            [&]() -> SQLRETURN {
                // From here the path is that of a connection, with one addition: the connection's
                // lock may have to be taken between the lookup and the claim.
                Statement* statement = EnterReleasableHandleCall<Statement>(in_handle, "SQLFreeHandle", hold);
                if (nullptr == statement)
                {
                    return SQL_INVALID_HANDLE;
                }
                // Inherited through a fork: let go, never destroyed here.
                if (statement->IsInherited())
                {
                    driver->AbandonStatement(*statement);
                    return SQL_SUCCESS;
                }
                events.StartStatementFunction(statement->GetDSIStatement());
                // While statements do not run beside each other the free takes the connection's lock
                // first, as their calls do; a disconnect that holds it releases the statement itself.
                Connection* const connection = statement->GetParentConnection();
                // With increased statement concurrency switched on, statements of one connection
                // do not share its lock and the free goes without it too. The value is kept in a
                // local, so that taking the lock and adopting it below rest on the same answer.
                const bool takeConnectionLock = !Driver::s_allowIncreasedStmtConc;
                // False means that the lock could not be had because the statement is already
                // being released, for instance by a disconnect. This free then has nothing left to
                // do, and the handle is reported as invalid.
                if (takeConnectionLock && !statement->EnterConnectionLock())
                {
                    return SQL_INVALID_HANDLE;
                }
                // Adopts the lock that EnterConnectionLock has already taken: the guard does not
                // enter it again but leaves it on every way out, exceptions included. When
                // takeConnectionLock is false the guard does nothing.
                const Support::ConditionalCriticalSectionLock connectionLock(
                    connection->GetCriticalSection(), takeConnectionLock, Support::ConditionalCriticalSectionLock::Adopt());
                // The claim comes after the connection lock on purpose. Made earlier, it would
                // leave the statement claimed for release but not released when the lock cannot be
                // had.
                if (!hold.BeginRelease())
                {
                    return SQL_INVALID_HANDLE;
                }
                // A task or a call of another thread still running on the statement uses it: wait,
                // holding no lock of the statement. Calls that begin later find no statement.
                statement->WaitForCallsToLeave();
                // The second wait covers tasks as well as calls. Both waits have to end before the
                // connection destroys the statement, since a pool thread may still be writing to
                // it and to the application's buffers.
                statement->WaitForCalls();
                return connection->SQLFreeHandle(SQL_HANDLE_STMT, in_handle);
            },
            [&](const ErrorException& in_error) { LogErrorMessage<Statement>(in_handle, in_error, "SQLFreeHandle"); });
    case SQL_HANDLE_DESC:
        info("Freeing descriptor handle.");
        return CallGuard::Run(
            [&]() -> SQLRETURN {
                Descriptor* descriptor = EnterReleasableHandleCall<Descriptor>(in_handle, "SQLFreeHandle", hold);
                if (nullptr == descriptor)
                {
                    return SQL_INVALID_HANDLE;
                }
                // An explicit descriptor is the application's own and can be let go here, as a
                // connection or a statement can. An implicit one has no life apart from its
                // statement, so freeing it alone is refused.
                if (descriptor->IsInherited())
                {
                    // An implicit one goes with its statement.
                    if (!descriptor->IsExplicit())
                    {
                        RefuseInheritedHandle("SQLFreeHandle");
                    }
                    driver->AbandonAppDescriptor(*descriptor);
                    return SQL_SUCCESS;
                }
                StartFor(events, *descriptor);
                // Passing an implicit descriptor on without a claim or a wait is enough, because
                // nothing is going to be destroyed. The connection produces the refusal, so its
                // record is the same as for any other way into that function.
                if (!descriptor->IsExplicit())
                {
                    // Refused by the connection (HY017); never released here.
                    return descriptor->GetParentConnection()->SQLFreeHandle(SQL_HANDLE_DESC, in_handle);
                }
                // Has to come before BeginRelease: a refusal must leave the descriptor fully
                // usable, and there is no step here that would take a claim back.
                descriptor->RefuseWhileDataAwaited();
                if (!hold.BeginRelease())
                {
                    return SQL_INVALID_HANDLE;
                }
                // First the calls made on the descriptor itself have to leave, then the statements
                // that use it are detached. Only after both is nobody left who could read it while
                // the connection destroys it.
                descriptor->WaitForCallsToLeave();
                // A statement's call that reads the descriptor ends before the statement leaves it.
                descriptor->DetachListeners();
                return descriptor->GetParentConnection()->SQLFreeHandle(SQL_HANDLE_DESC, in_handle);
            },
            [&](const ErrorException& in_error) { LogErrorMessage<Descriptor>(in_handle, in_error, "SQLFreeHandle"); });
    // An unknown type names no handle class, so there is no object on which a record could be
    // posted.
    default:
        return SQL_ERROR;
    }
}

// Shared by SQLFreeHandle and by SQLFreeStmt with SQL_DROP, so both behave alike during unload.
SQLRETURN SQLFreeHandle_IMPL(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    if (1 != s_driverState)
    {
        // Applications may free their handles from static destructors, after the exit handler has
        // already set state 2. With the relaxed setting such a call is answered with success and
        // nothing is done; otherwise it is refused with a message on stderr.
        if (s_fakeCleanupDuringStaticDestruction)
        {
            return SQL_SUCCESS;
        }
        return RefuseEntry("SQLFreeHandle_IMPL", __LINE__);
    }
    FPExceptionDisabler fpGuard;
    // Only an environment takes the process-wide lock, because freeing it can end the driver while
    // another thread is about to start one. Connections, statements and descriptors are freed
    // without it, so a long wait for a running statement does not block environments elsewhere.
    Support::ConditionalCriticalSectionLock lock(s_criticalSection, SQL_HANDLE_ENV == in_handleType);
    return DoSQLFreeHandle(in_handleType, in_handle);
}

// Takes a task of the statement that is still waiting in the pool's queue off the queue; it then
// ends with HY008 as a cancelled call does. True when the statement's task had already finished
// running: its call ended before the cancel, and the next poll hands over its result as it is.
bool CancelQueuedTask(Statement& io_statement)
{
    ODBCTaskContainer& container = io_statement;
    // Held from the read of m_task to the last use of the task, so that a poll on another thread
    // cannot collect the task in between.
    Support::CriticalSectionLock lock(container.m_criticalSection);
    IODBCTask* task = container.m_task;
    if (nullptr == task)
    {
        return false;
    }
    if (task->IsFinished())
    {
        return true;
    }
    // HasInstance is asked first so that a cancel does not create a thread pool just to find it
    // empty. CancelTask succeeds only for a task still in the queue; a running one is left to the
    // statement's own cancel.
    if (Support::SingletonWrapperT<Support::ThreadPool>::HasInstance() &&
        DispatchSupport::GetThreadPool().CancelTask(*task))
    {
        // The HY008 record is in place before the task is marked finished. In the other order a
        // poll could hand over SQL_ERROR before there is a record to explain it.
        io_statement.GetDiagManager().Clear();
        io_statement.GetDiagManager().PostError(ErrorException(Support::DIAG_OPER_CANCELED, 1, orvex_wstring(L"OperationCanceled")));
        // Gives the task a result although it did not run. The task stays registered, so the
        // application still collects it with its next poll and sees SQL_ERROR with HY008.
        task->FinishWithoutRunning(SQL_ERROR);
        // Wakes whoever is waiting for the task; without it a free that waits for the statement
        // could wait for a task that no thread will run any more.
        container.NotifyTaskFinished();
    }
    // False covers three cases: no task, a running task, and a task just taken off the queue. In
    // all of them SQLCancel goes on to the statement's own cancel.
    return false;
}

// Diagnostics are read, never posted: an error of the read itself is only logged.
template <class Body>
SQLRETURN DiagnosticRead(const char* in_functionName, Body&& in_body)
{
    // Posting an error here would change the very records the application is reading, which is why
    // this is not done through Direct. The inner try keeps a failing log from throwing out of the
    // error handler; only a trace entry is left then.
    return CallGuard::Run(in_body, [&](const ErrorException& in_error) {
        try
        {
            if (Support::ILogger* log = DriverLog())
            {
                log->LogError("", "CInterface", in_functionName, in_error);
            }
        }
        catch (...)
        {
            ORVEX_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
        }
    });
}

// The counterpart of AnsiConversion::Truncated for diagnostic reads. That one posts 01004 on the
// handle; here the warning text is loaded in the log's locale and written to the log only, so that
// the records stay as they were.
void LogDiagTruncation(const char* in_functionName)
{
    try
    {
        Support::ILogger* log = DriverLog();
        DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
        // Either may be missing, and then the warning is dropped without a word. The caller
        // returns SQL_SUCCESS_WITH_INFO all the same, so the application still learns of the cut.
        if ((nullptr != log) && (nullptr != driver))
        {
            orvex_wstring text;
            driver->GetMessageSource()->LoadMessage(log->GetLocale(), orvex_wstring(L"StrRightTruncWarn"), 1, text);
            log->LogWarning("", "CInterface", in_functionName, "%s", text.GetAsUTF8().c_str());
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
    }
}

// Decides whether SQLGetDiagField has to narrow the result. Fields not listed, such as the numeric
// SQL_DIAG_NATIVE and SQL_DIAG_NUMBER, go to the wide read with the application's own buffer. A
// text field missing from the list would reach an ANSI application as wide text.
bool IsStringDiagField(SQLSMALLINT in_identifier)
{
    switch (in_identifier)
    {
    case SQL_DIAG_SQLSTATE:
    case SQL_DIAG_MESSAGE_TEXT:
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN:
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME:
    case SQL_DIAG_DYNAMIC_FUNCTION:
        return true;
    default:
        return false;
    }
}

// The wide statement-attribute body, shared by both forms (a pending task refuses it in the frame).
SQLRETURN SetStmtAttrBody(Statement& io_statement, SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    return io_statement.SQLSetStmtAttrW(in_attribute, in_value, in_length);
}

// SQLGetData on the roads other than the call lock alone: with asynchronous execution disabled,
// or marked as a synchronous call, as the dispatcher runs one, outside the container lock, so
// that SQLCancel reaches the statement meanwhile and an asynchronous start on another thread waits
// instead of clearing the read's diagnostics (the start takes the mark, not the statement's call
// lock). The mark is taken without the lock when no task is registered and no other call holds
// it. Out of line, so that the common road keeps its arguments in registers.
__attribute__((noinline)) SQLRETURN GetDataMarked(Statement& io_statement, SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType, SQLPOINTER in_target, SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    // The event record is opened inside the lambda, so the start is reported only when the read
    // really begins. A call refused below because of a pending task leaves no start report.
    const auto read = [&]() {
        EventHandlerHelper events(SQL_API_SQLGETDATA);
        events.StartStatementFunction(io_statement.GetDSIStatement());
        return io_statement.SQLGetData(in_column, in_targetType, in_target, in_bufferLength, out_lengthOrIndicator);
    };
    // With asynchronous execution disabled no task can be started on the statement, so there is
    // nothing the mark would have to hold off.
    if (Driver::s_disableOdbcAsyncExecution)
    {
        return read();
    }
    ODBCTaskContainer& container = io_statement;
    // The quick attempt, without the container's lock. When it succeeds the mark is already set;
    // the SynchronousMark object only sees to it that the mark is taken off when the read ends, by
    // return or by exception.
    if (container.TryBeginSynchronousCall())
    {
        const DoTaskDetail::SynchronousMark mark(container);
        return read();
    }
    // Declared outside the block that holds the lock: the mark is taken under the lock, but the
    // lock is released before the read. Holding it during the read would keep SQLCancel, which
    // also takes it, waiting until the read is over.
    std::optional<DoTaskDetail::SynchronousMark> mark;
    {
        Support::CriticalSectionLock lock(container.m_criticalSection);
        // Looked at under the lock, where no task can be registered in the meantime. The call is
        // refused without a record, as in RefusedForPendingTask, so the diagnostics of the pending
        // run survive until its poll.
        if (nullptr != container.m_task)
        {
            ORVEX_TRACE(1, "%s", "Already have an asynchronous task executing on this statement, DM should detect this!");
            return SQL_ERROR;
        }
        // Another synchronous call on the statement: wait for it, as the dispatcher does.
        while (!container.TakeMark())
        {
            // The task has to be tested again after each wait: while this thread slept, an
            // asynchronous start may have come first and registered one. The loop then tries for
            // the mark again, since another synchronous call may have taken it.
            container.WaitForSynchronousCall();
            if (nullptr != container.m_task)
            {
                return SQL_ERROR;
            }
        }
        // Filled only now that TakeMark has succeeded. An object made earlier would, on the
        // refusals above, take off a mark that belongs to another call.
        mark.emplace(container);
    }
    return read();
}

} // namespace

// The exported functions follow in alphabetical order.
#define ORVEX_FRAME(name)                                                                         \
    ORVEX_ENTRY_TEST(name);                                                                       \
    FPExceptionDisabler fpGuard

// The layers are built with hidden symbols; the exports alone are visible (the version script
// keeps every other symbol local).
#pragma GCC visibility push(default)
extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle)
{
    // With state 0 only an environment gets through, and only while static objects still live: a
    // connection asked for before any environment is refused, and so is an environment asked for
    // from a late destructor. With state 1 every type gets through; with state 2 none does.
    if ((1 != s_driverState) && !((0 == s_driverState) && (SQL_HANDLE_ENV == HandleType) && !s_staticDestructorsHaveRun))
    {
        return RefuseEntry("SQLAllocHandle", __LINE__);
    }
    FPExceptionDisabler fpGuard;
    // Cleared before anything can fail, so that the application holds a null handle after a
    // failure on any path below.
    if (nullptr != OutputHandle)
    {
        *OutputHandle = nullptr;
    }
    // Taken only for an environment and around the whole of AllocHandle, so that the test of state
    // 0, the creation of the driver and the change to state 1 are one step as seen by other
    // threads. The other types run beside each other.
    Support::ConditionalCriticalSectionLock lock(s_criticalSection, SQL_HANDLE_ENV == HandleType);
    return AllocHandle(HandleType, InputHandle, OutputHandle);
}

SQLRETURN SQL_API SQLBindCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
    SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
{
    ORVEX_FRAME("SQLBindCol");
    // Binding only stores the pointers, so it runs in the direct frame on the calling thread. The
    // same frame serves the other short calls of this kind; those with a task class go through
    // DoTask.
    return Direct<Statement>("SQLBindCol", StatementHandle, SQL_API_SQLBINDCOL, [&](Statement& s) {
        return s.SQLBindCol(ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind);
    });
}

SQLRETURN SQL_API SQLBindParameter(SQLHSTMT hstmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType, SQLSMALLINT fCType,
    SQLSMALLINT fSqlType, SQLULEN cbColDef, SQLSMALLINT ibScale, SQLPOINTER rgbValue, SQLLEN cbValueMax, SQLLEN* pcbValue)
{
    ORVEX_FRAME("SQLBindParameter");
    return Direct<Statement>("SQLBindParameter", hstmt, SQL_API_SQLBINDPARAMETER, [&](Statement& s) {
        SQLLEN bufferLength = cbValueMax;
        // SQL_SETPARAM_VALUE_MAX is itself negative (-1), so it has to be picked out before the
        // general test for negative lengths, which would refuse it.
        if (SQL_SETPARAM_VALUE_MAX == bufferLength)
        {
            // The rest of the 32-bit address space from the value, at most INT32_MAX bytes.
            const std::uint32_t address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rgbValue));
            // The complement of the low 32 bits of the address is the distance to the top of a
            // 32-bit address space. An address ending in FFFFF000 gives 0xFFF, that is 4095 bytes;
            // one ending in 10000000 gives 4026531839, which is capped at 2147483647.
            bufferLength = static_cast<SQLLEN>(std::min<std::uint32_t>(~address, std::numeric_limits<std::int32_t>::max()));
            ORVEX_TRACE(3, "%s", "BufferLength was SQL_SETPARAM_VALUE_MAX, assuming it covers the entire remaining address space (up to INT32_MAX bytes).");
        }
        else if (bufferLength < 0)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "BufferLength was negative: %lld", static_cast<long long>(bufferLength));
            // Thrown and not returned, so that the frame converts and posts it. A length of -5
            // gives the message parameter "BufferLength was negative: -5".
            ORVEX_THROW(ErrorException(Support::DIAG_GENERAL_ERROR, 1, orvex_wstring(L"GenErr1"),
                std::vector<orvex_wstring>(1, orvex_wstring(text))));
        }
        return s.SQLBindParameter(ipar, fParamType, fCType, fSqlType, cbColDef, ibScale, rgbValue, bufferLength, pcbValue);
    });
}

SQLRETURN SQL_API SQLBrowseConnect(SQLHDBC hdbc, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn, SQLCHAR* szConnStrOut,
    SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut)
{
    ORVEX_FRAME("SQLBrowseConnect");
    // The parameter list has the same layout as that of SQLDriverConnect; browsing has no window
    // and no completion mode, so the first and last members are null and 0. As in the other pairs
    // of this kind, the template argument selects the text: false for SQLCHAR, true for SQLWCHAR.
    SQLBrowseConnectTask<false>::TaskParameters p{nullptr, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, 0};
    return DoTask<SQLBrowseConnectTask<false>>("SQLBrowseConnect", hdbc, p);
}

SQLRETURN SQL_API SQLBrowseConnectW(SQLHDBC hdbc, SQLWCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn, SQLWCHAR* szConnStrOut,
    SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut)
{
    ORVEX_FRAME("SQLBrowseConnectW");
    SQLBrowseConnectTask<true>::TaskParameters p{nullptr, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, 0};
    return DoTask<SQLBrowseConnectTask<true>>("SQLBrowseConnectW", hdbc, p);
}

SQLRETURN SQL_API SQLCancel(SQLHSTMT StatementHandle)
{
    ORVEX_FRAME("SQLCancel");
    return Direct<Statement>("SQLCancel", StatementHandle, SQL_API_SQLCANCEL, [&](Statement& s) -> SQLRETURN {
        // Tried before the statement's own cancel because a queued task has not reached the
        // statement yet: cancelling the statement alone would leave the task to run later as if
        // nothing had happened.
        if (CancelQueuedTask(s))
        {
            // The managers keep the statement as it was until the poll that hands the result
            // over: a cursor the call opened stays for it.
            return SQL_SUCCESS;
        }
        // Reached without a task, with a running one, and after a queued one was taken off. For a
        // running task this is what interrupts it, and the result still comes through the poll.
        return s.SQLCancel();
    });
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT StatementHandle)
{
    ORVEX_FRAME("SQLCloseCursor");
    // A forked process lets go of an inherited cursor; the process that made it reads on.
    if (IsInheritedHandle<Statement>(StatementHandle))
    {
        return SQL_SUCCESS;
    }
    return Direct<Statement>("SQLCloseCursor", StatementHandle, SQL_API_SQLCLOSECURSOR, [&](Statement& s) { return s.SQLCloseCursor(); });
}

SQLRETURN SQL_API SQLColAttribute(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLUSMALLINT FieldIdentifier,
    SQLPOINTER CharacterAttribute, SQLSMALLINT BufferLength, SQLSMALLINT* StringLength, SQLLEN* NumericAttribute)
{
    ORVEX_FRAME("SQLColAttribute");
    // The initialiser goes by position, so the order must match the members of TaskParameters.
    // Several neighbours have the same or convertible types, and a swap would often compile
    // without complaint.
    SQLColAttributeTask<false>::TaskParameters p{ColumnNumber, FieldIdentifier, CharacterAttribute, BufferLength, StringLength, NumericAttribute};
    return DoTask<SQLColAttributeTask<false>>("SQLColAttribute", StatementHandle, p);
}

SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT hstmt, SQLUSMALLINT iCol, SQLUSMALLINT iField, SQLPOINTER pCharAttr,
    SQLSMALLINT cbCharAttrMax, SQLSMALLINT* pcbCharAttr, SQLLEN* pNumAttr)
{
    ORVEX_FRAME("SQLColAttributeW");
    SQLColAttributeTask<true>::TaskParameters p{iCol, iField, pCharAttr, cbCharAttrMax, pcbCharAttr, pNumAttr};
    return DoTask<SQLColAttributeTask<true>>("SQLColAttributeW", hstmt, p);
}

// Supplies the whole body of a catalog function, braces included, and is therefore written
// straight after the signature. It relies on the statement parameter being called StatementHandle.
// The variable arguments initialise TaskParameters by position, so they must follow the order of
// its members: two swapped name pointers would compile and search for the wrong object. LogName is
// the name handed to the dispatcher.
#define ORVEX_CATALOG_EXPORT(Name, LogName, Task, Char, ...)                                      \
    {                                                                                             \
        ORVEX_FRAME(#Name);                                                                       \
        Task::TaskParameters p{__VA_ARGS__};                                                      \
        return DoTask<Task>(LogName, StatementHandle, p);                                         \
    }

// Each name travels with the length that follows it. The pointers are passed on as the application
// gave them, with no conversion here: turning narrow names into wide ones is left to the task
// chosen by the template argument.
SQLRETURN SQL_API SQLColumnPrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1,
    SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3, SQLCHAR* ColumnName,
    SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLColumnPrivileges, "SQLColumnPrivileges", SQLColumnPrivilegesTask<false>, SQLCHAR, CatalogName,
    NameLength1, SchemaName, NameLength2, TableName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLColumnPrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
    SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLWCHAR* ColumnName,
    SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLColumnPrivilegesW, "SQLColumnPrivilegesW", SQLColumnPrivilegesTask<true>, SQLWCHAR, CatalogName,
    NameLength1, SchemaName, NameLength2, TableName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3, SQLCHAR* ColumnName, SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLColumns, "SQLColumns", SQLColumnsTask<false>, SQLCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1, SQLWCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLWCHAR* ColumnName, SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLColumnsW, "SQLColumns", SQLColumnsTask<true>, SQLWCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLConnect(SQLHDBC ConnectionHandle, SQLCHAR* ServerName, SQLSMALLINT NameLength1, SQLCHAR* UserName,
    SQLSMALLINT NameLength2, SQLCHAR* Authentication, SQLSMALLINT NameLength3)
{
    ORVEX_FRAME("SQLConnect");
    // Three pairs of text and length: data source, user, authentication. The task holds the
    // application's pointers and not a copy made here, so the conversion of the narrow text is up
    // to the task.
    SQLConnectTask<false>::TaskParameters p{ServerName, NameLength1, UserName, NameLength2, Authentication, NameLength3};
    return DoTask<SQLConnectTask<false>>("SQLConnect", ConnectionHandle, p);
}

SQLRETURN SQL_API SQLConnectW(SQLHDBC hdbc, SQLWCHAR* szDSN, SQLSMALLINT cbDSN, SQLWCHAR* szUID, SQLSMALLINT cbUID,
    SQLWCHAR* szAuthStr, SQLSMALLINT cbAuthStr)
{
    ORVEX_FRAME("SQLConnectW");
    SQLConnectTask<true>::TaskParameters p{szDSN, cbDSN, szUID, cbUID, szAuthStr, cbAuthStr};
    return DoTask<SQLConnectTask<true>>("SQLConnectW", hdbc, p);
}

SQLRETURN SQL_API SQLCopyDesc(SQLHDESC SourceDescHandle, SQLHDESC TargetDescHandle)
{
    ORVEX_FRAME("SQLCopyDesc");
    // The frame runs on the target, since the target is the one that changes: errors are posted
    // there, and the event is reported for its connection.
    return Direct<Descriptor>("SQLCopyDesc", TargetDescHandle, SQL_API_SQLCOPYDESC, [&](Descriptor& target) -> SQLRETURN {
        // The source is counted as in use as well, so that another thread cannot free it in the
        // middle of the copy. This hold ends with the body, before the frame lets go of the
        // target.
        HandleHold sourceHold;
        Descriptor* source = EnterHandleCall<Descriptor>(SourceDescHandle, "SQLCopyDesc", sourceHold);
        if (nullptr == source)
        {
            // A bad source gives the same result as a bad target and leaves no record on the
            // target, although that one is valid.
            return SQL_INVALID_HANDLE;
        }
        return target.SQLCopyDesc(source);
    });
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR* ColumnName,
    SQLSMALLINT BufferLength, SQLSMALLINT* NameLength, SQLSMALLINT* DataType, SQLULEN* ColumnSize,
    SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable)
{
    ORVEX_FRAME("SQLDescribeCol");
    SQLDescribeColTask<false>::TaskParameters p{ColumnNumber, ColumnName, BufferLength, NameLength, DataType, ColumnSize, DecimalDigits, Nullable};
    return DoTask<SQLDescribeColTask<false>>("SQLDescribeCol", StatementHandle, p);
}

SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT hstmt, SQLUSMALLINT icol, SQLWCHAR* szColName, SQLSMALLINT cbColNameMax,
    SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef, SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable)
{
    ORVEX_FRAME("SQLDescribeColW");
    SQLDescribeColTask<true>::TaskParameters p{icol, szColName, cbColNameMax, pcbColName, pfSqlType, pcbColDef, pibScale, pfNullable};
    return DoTask<SQLDescribeColTask<true>>("SQLDescribeColW", hstmt, p);
}

SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT hstmt, SQLUSMALLINT ipar, SQLSMALLINT* pfSqlType, SQLULEN* pcbParamDef,
    SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable)
{
    ORVEX_FRAME("SQLDescribeParam");
    SQLDescribeParamTask::TaskParameters p{ipar, pfSqlType, pcbParamDef, pibScale, pfNullable};
    return DoTask<SQLDescribeParamTask>("SQLDescribeParam", hstmt, p);
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC ConnectionHandle)
{
    // Written out in place of ORVEX_FRAME because of the relaxed answer: an application cleaning
    // up at exit disconnects before it frees, so both steps have to agree on what they return once
    // the driver is gone.
    if (1 != s_driverState)
    {
        if (s_fakeCleanupDuringStaticDestruction)
        {
            return SQL_SUCCESS;
        }
        return RefuseEntry("SQLDisconnect", __LINE__);
    }
    FPExceptionDisabler fpGuard;
    // A connection inherited through a fork stays with the process that made it; the child's
    // free of it then lets it go (Driver::AbandonConnection).
    if (IsInheritedHandle<Connection>(ConnectionHandle))
    {
        return SQL_SUCCESS;
    }
    SQLDisconnectTask::TaskParameters p{};
    return DoTask<SQLDisconnectTask>("SQLDisconnect", ConnectionHandle, p);
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
    SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut, SQLUSMALLINT fDriverCompletion)
{
    ORVEX_FRAME("SQLDriverConnect");
    SQLDriverConnectTask<false>::TaskParameters p{hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, fDriverCompletion};
    return DoTask<SQLDriverConnectTask<false>>("SQLDriverConnect", hdbc, p);
}

SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
    SQLWCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut, SQLUSMALLINT fDriverCompletion)
{
    ORVEX_FRAME("SQLDriverConnectW");
    SQLDriverConnectTask<true>::TaskParameters p{hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, fDriverCompletion};
    return DoTask<SQLDriverConnectTask<true>>("SQLDriverConnectW", hdbc, p);
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType)
{
    ORVEX_FRAME("SQLEndTran");
    // Opened here and not left to the frames, so that a call with a wrong handle type is profiled
    // too.
    ProfileLogger profile("SQLEndTran");
    // A connection goes through the dispatcher, as its commit or rollback may run for a long time
    // or asynchronously. An environment runs directly on the calling thread.
    if (SQL_HANDLE_DBC == HandleType)
    {
        SQLEndTranTask::TaskParameters p{CompletionType};
        return DoTask<SQLEndTranTask>("SQLEndTran", Handle, p);
    }
    if (SQL_HANDLE_ENV == HandleType)
    {
        return Direct<Environment>("SQLEndTran", Handle, SQL_API_SQLENDTRAN, [&](Environment& e) { return e.SQLEndTran(CompletionType); });
    }
    if (Support::ILogger* log = DriverLog())
    {
        log->LogError("", "CInterface", "SQLEndTran", "Invalid handle.");
    }
    // Neither a connection nor an environment: there is no object for a record, so the reason is
    // found only in the log.
    return SQL_INVALID_HANDLE;
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
{
    ORVEX_FRAME("SQLExecDirect");
    SQLExecDirectTask<false>::TaskParameters p{StatementText, TextLength};
    return DoTask<SQLExecDirectTask<false>>("SQLExecDirect", StatementHandle, p);
}

SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT hstmt, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStr)
{
    ORVEX_FRAME("SQLExecDirectW");
    SQLExecDirectTask<true>::TaskParameters p{szSqlStr, cbSqlStr};
    return DoTask<SQLExecDirectTask<true>>("SQLExecDirectW", hstmt, p);
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT StatementHandle)
{
    ORVEX_FRAME("SQLExecute");
    SQLExecuteTask::TaskParameters p{};
    return DoTask<SQLExecuteTask>("SQLExecute", StatementHandle, p);
}

SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT hstmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow, SQLUSMALLINT* rgfRowStatus)
{
    ORVEX_FRAME("SQLExtendedFetch");
    const SQLRETURN result = Direct<Statement>("SQLExtendedFetch", hstmt, SQL_API_SQLEXTENDEDFETCH,
        [&](Statement& s) { return s.SQLExtendedFetch(fFetchType, irow, pcrow, rgfRowStatus); });
    // With an invalid handle no statement ran, and the outputs would keep whatever was in the
    // application's memory. Only the first status element is written, because without a statement
    // the size of the rowset, and so of the array, is not known.
    if (SQL_INVALID_HANDLE == result)
    {
        if (nullptr != pcrow)
        {
            *pcrow = 0;
        }
        if (nullptr != rgfRowStatus)
        {
            rgfRowStatus[0] = 0;
        }
    }
    return result;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle)
{
    ORVEX_FRAME("SQLFetch");
    SQLFetchTask::TaskParameters p{};
    return DoTask<SQLFetchTask>("SQLFetch", StatementHandle, p);
}

SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation, SQLLEN FetchOffset)
{
    ORVEX_FRAME("SQLFetchScroll");
    SQLFetchScrollTask::TaskParameters p{FetchOrientation, FetchOffset};
    return DoTask<SQLFetchScrollTask>("SQLFetchScroll", StatementHandle, p);
}

// Six pairs of name and length, first the three that name the primary key's table, then the three
// for the foreign key's table. They are passed by position, so exchanging the two groups would
// compile and turn the question round.
SQLRETURN SQL_API SQLForeignKeys(SQLHSTMT StatementHandle, SQLCHAR* PKCatalogName, SQLSMALLINT NameLength1,
    SQLCHAR* PKSchemaName, SQLSMALLINT NameLength2, SQLCHAR* PKTableName, SQLSMALLINT NameLength3, SQLCHAR* FKCatalogName,
    SQLSMALLINT NameLength4, SQLCHAR* FKSchemaName, SQLSMALLINT NameLength5, SQLCHAR* FKTableName, SQLSMALLINT NameLength6)
ORVEX_CATALOG_EXPORT(SQLForeignKeys, "SQLForeignKeys", SQLForeignKeysTask<false>, SQLCHAR, PKCatalogName, NameLength1,
    PKSchemaName, NameLength2, PKTableName, NameLength3, FKCatalogName, NameLength4, FKSchemaName, NameLength5, FKTableName,
    NameLength6)

SQLRETURN SQL_API SQLForeignKeysW(SQLHSTMT StatementHandle, SQLWCHAR* PKCatalogName, SQLSMALLINT NameLength1,
    SQLWCHAR* PKSchemaName, SQLSMALLINT NameLength2, SQLWCHAR* PKTableName, SQLSMALLINT NameLength3, SQLWCHAR* FKCatalogName,
    SQLSMALLINT NameLength4, SQLWCHAR* FKSchemaName, SQLSMALLINT NameLength5, SQLWCHAR* FKTableName, SQLSMALLINT NameLength6)
ORVEX_CATALOG_EXPORT(SQLForeignKeysW, "SQLForeignKeysW", SQLForeignKeysTask<true>, SQLWCHAR, PKCatalogName, NameLength1,
    PKSchemaName, NameLength2, PKTableName, NameLength3, FKCatalogName, NameLength4, FKSchemaName, NameLength5, FKTableName,
    NameLength6)

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle)
{
    return SQLFreeHandle_IMPL(HandleType, Handle);
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option)
{
    // Comes before the entry test on purpose: the release path has its own, with the relaxed
    // answer during unload. Behind ORVEX_FRAME a late SQL_DROP would be refused before it got
    // there.
    if (SQL_DROP == Option)
    {
        return SQLFreeHandle_IMPL(SQL_HANDLE_STMT, StatementHandle);
    }
    ORVEX_FRAME("SQLFreeStmt");
    // A forked process lets go of an inherited cursor; the process that made it reads on.
    if ((SQL_CLOSE == Option) && IsInheritedHandle<Statement>(StatementHandle))
    {
        return SQL_SUCCESS;
    }
    return Direct<Statement>("SQLFreeStmt", StatementHandle, SQL_API_SQLFREESTMT, [&](Statement& s) { return s.SQLFreeStmt(Option); });
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER BufferLength,
    SQLINTEGER* StringLength)
{
    ORVEX_FRAME("SQLGetConnectAttr");
    return Direct<Connection>("SQLGetConnectAttr", ConnectionHandle, SQL_API_SQLGETCONNECTATTR, [&](Connection& c) -> SQLRETURN {
        // Only text has to be converted; numbers and pointers go straight into the application's
        // buffer. The type is looked up first because the attribute alone decides it, and treating
        // a number as text would spoil the value.
        if (Support::ATTR_WSTRING != TextTaskDetail::ConnectionAttributeType(c, Attribute))
        {
            return c.SQLGetConnectAttr(Attribute, Value, BufferLength, StringLength);
        }
        // Without a buffer only the length is asked for, in bytes of the narrow text.
        if ((nullptr != Value) && (BufferLength < 0))
        {
            ORVEX_THROW(InvalidLength());
        }
        // With no buffer the size is 0 and the first read only asks for the length. Otherwise the
        // size is the worst case for BufferLength narrow bytes, capped at the largest amount
        // MakeBuffer accepts.
        const SQLINTEGER bytes = (nullptr == Value) ? 0 :
            static_cast<SQLINTEGER>(AnsiConversion::WideBytesFor(BufferLength, std::numeric_limits<std::int32_t>::max()));
        // The wide call writes its byte count through the same StringLength that is then turned
        // into a narrow length. With 2-byte units "abc" is reported as 6 bytes, which become 3
        // characters and stay 3 narrow bytes. A single character that takes 2 bytes in narrow form
        // goes from 2 wide bytes to 1 character and is raised to 2 again.
        return AnsiConversion::ReadBytesNarrowed(c.GetDiagManager(), Value, BufferLength, bytes, StringLength,
            [&](SQLPOINTER wide, SQLINTEGER wideBytes) { return c.SQLGetConnectAttr(Attribute, wide, wideBytes, StringLength); });
    });
}

SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValueMax,
    SQLINTEGER* pcbValue)
{
    ORVEX_FRAME("SQLGetConnectAttrW");
    return Direct<Connection>("SQLGetConnectAttrW", hdbc, SQL_API_SQLGETCONNECTATTR,
        [&](Connection& c) { return c.SQLGetConnectAttr(fAttribute, rgbValue, cbValueMax, pcbValue); });
}

SQLRETURN SQL_API SQLGetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName, SQLSMALLINT BufferLength, SQLSMALLINT* NameLength)
{
    ORVEX_FRAME("SQLGetCursorName");
    const SQLRETURN result = Direct<Statement>("SQLGetCursorName", StatementHandle, SQL_API_SQLGETCURSORNAME, [&](Statement& s) -> SQLRETURN {
        // A buffer of length 0 is treated like none at all: the application wants the length, and
        // there is no room for even a terminator.
        if ((nullptr == CursorName) || (0 == BufferLength))
        {
            // Measured in narrow bytes.
            return AnsiConversion::ReadCharactersNarrowed(s.GetDiagManager(), nullptr, 0, 0, NameLength,
                [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                    // On the first pass the buffer is null and the application's own BufferLength
                    // is handed on, so that the wide form can judge it. If NameLength was given, a
                    // second pass brings a temporary buffer of the length found plus one. A name
                    // of 8 characters is read again with 9 units and then measured in narrow
                    // bytes.
                    return s.SQLGetCursorNameW(wide, (nullptr == wide) ? BufferLength : static_cast<SQLSMALLINT>(wideUnits),
                        NameLength);
                });
        }
        // Tested after the null buffer, so a negative length counts as an error here only when
        // there is a buffer it could describe; without one the wide form decides.
        if (BufferLength < 0)
        {
            return PostInvalidLength(s.GetDiagManager());
        }
        // The cap is the largest SQLSMALLINT, so the cast in the lambda below loses nothing. At 2
        // units per character a buffer of 20000 bytes would ask for 40000 units and gets 32767.
        const SQLINTEGER units = static_cast<SQLINTEGER>(AnsiConversion::WideUnitsFor(BufferLength, 32767));
        return AnsiConversion::ReadCharactersNarrowed(s.GetDiagManager(), CursorName, BufferLength, units, NameLength,
            [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                return s.SQLGetCursorNameW(wide, static_cast<SQLSMALLINT>(wideUnits), NameLength);
            });
    });
    // The frame found no statement, so nobody has written the length; 0 keeps the application from
    // using an old value. The wide form does the same.
    if ((SQL_INVALID_HANDLE == result) && (nullptr != NameLength))
    {
        *NameLength = 0;
    }
    return result;
}

SQLRETURN SQL_API SQLGetCursorNameW(SQLHSTMT hstmt, SQLWCHAR* szCursor, SQLSMALLINT cbCursorMax, SQLSMALLINT* pcbCursor)
{
    ORVEX_FRAME("SQLGetCursorNameW");
    const SQLRETURN result = Direct<Statement>("SQLGetCursorNameW", hstmt, SQL_API_SQLGETCURSORNAME,
        [&](Statement& s) { return s.SQLGetCursorNameW(szCursor, cbCursorMax, pcbCursor); });
    if ((SQL_INVALID_HANDLE == result) && (nullptr != pcbCursor))
    {
        *pcbCursor = 0;
    }
    return result;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType, SQLPOINTER TargetValue,
    SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
{
    ORVEX_FRAME("SQLGetData");
    // With this setting the dispatcher takes the call, as it does for the fetch functions, so that
    // the read can run as a task. Without it the quicker roads below are used.
    if (Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously)
    {
        SQLGetDataTask::TaskParameters p{ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind};
        return DoTask<SQLGetDataTask>("SQLGetData", StatementHandle, p);
    }
    // Repeats the handle lookup and the error conversion of Direct but writes no profile record,
    // and it leaves the event record to the road taken. The hold is outside Run so that the
    // statement still exists when the error is posted.
    HandleHold hold;
    return CallGuard::Run(
        [&]() -> SQLRETURN {
            Statement* statement = EnterHandleCall<Statement>(StatementHandle, "SQLGetData", hold);
            if (nullptr == statement)
            {
                return SQL_INVALID_HANDLE;
            }
            // The common case: the call lock alone, while the statement's asynchronous attribute
            // is off and no task is registered; an asynchronous start cannot begin meanwhile.
            if (!Driver::s_disableOdbcAsyncExecution)
            {
                const pthread_t self = pthread_self();
                // False when the statement is not in the simple state, for instance because its
                // asynchronous attribute is on or a task is registered. The call then falls
                // through to GetDataMarked, which can wait or refuse.
                if (statement->EnterUnmarkedCall(self))
                {
                    // Ends the unmarked call when the block is left, by any return or by an
                    // exception. Until then an asynchronous start on another thread is held off.
                    const DoTaskDetail::UnmarkedCall<Statement> call(*statement, self);
                    EventHandlerHelper events(SQL_API_SQLGETDATA);
                    events.StartStatementFunction(statement->GetDSIStatement());
                    // A cell that goes out as its column's last one did, nothing to clear or
                    // post, is read here; any other call takes the statement's road.
                    ForwardOnlyCursor* const cursor = statement->GetFetchedRowsetCursor();
                    // The order counts: first a fetched rowset must exist, then the statement must
                    // agree that no diagnostics need clearing, and only then is the cell read.
                    // When GetDataOnLastRoad answers false it must have delivered nothing, because
                    // the same arguments then go to SQLGetDataHeld, which does the whole call.
                    if ((nullptr != cursor) && statement->BeginCallWithoutDiagnostics(self) &&
                        cursor->GetDataOnLastRoad(ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind))
                    {
                        return SQL_SUCCESS;
                    }
                    // The full road while the call lock is still held. The thread's identity is
                    // passed along because the lock was entered under it.
                    return statement->SQLGetDataHeld(
                        self, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind);
                }
            }
            // Reached when asynchronous execution is disabled or the call lock alone was not
            // enough. Nothing has been read or reported to the event handler up to here.
            return GetDataMarked(*statement, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind);
        },
        [&](const ErrorException& in_error) { LogErrorMessage<Statement>(StatementHandle, in_error, "SQLGetData"); });
}

SQLRETURN SQL_API SQLGetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier, SQLPOINTER Value,
    SQLINTEGER BufferLength, SQLINTEGER* StringLength)
{
    ORVEX_FRAME("SQLGetDescField");
    return Direct<Descriptor>("SQLGetDescField", DescriptorHandle, SQL_API_SQLGETDESCFIELD, [&](Descriptor& d) -> SQLRETURN {
        // Fields that are not text go to the wide form untouched, and their BufferLength is not
        // judged here: for them it may be one of ODBC's negative type codes and not a size.
        if (!DescriptorHelper::IsStringField(FieldIdentifier))
        {
            return d.SQLGetDescFieldW(RecNumber, FieldIdentifier, Value, BufferLength, StringLength);
        }
        if (BufferLength < 0)
        {
            return PostInvalidLength(d.GetDiagManager());
        }
        // Lengths beyond 32767 are cut to that value, so a larger buffer is filled only up to it.
        // The narrow length passed on is this limit, which keeps the result inside what the
        // application offered.
        const SQLINTEGER limit = std::min<SQLINTEGER>(BufferLength, 32767);
        // Allows four wide bytes for each narrow one: 100 bytes give 400, while 10000 would give
        // 40000 and are capped at 32767. Without a buffer there is nothing to allocate, and the
        // limit itself is passed so that the wide form sees the application's length.
        const SQLINTEGER bytes = (nullptr == Value)
            ? limit
            : static_cast<SQLINTEGER>(std::min<std::int64_t>(static_cast<std::int64_t>(limit) * 4, 32767));
        return AnsiConversion::ReadBytesNarrowed(d.GetDiagManager(), Value, limit, bytes, StringLength,
            [&](SQLPOINTER wide, SQLINTEGER wideBytes) {
                return d.SQLGetDescFieldW(RecNumber, FieldIdentifier, wide, wideBytes, StringLength);
            });
    });
}

SQLRETURN SQL_API SQLGetDescFieldW(SQLHDESC hdesc, SQLSMALLINT iRecord, SQLSMALLINT iField, SQLPOINTER rgbValue,
    SQLINTEGER cbValueMax, SQLINTEGER* pcbValue)
{
    ORVEX_FRAME("SQLGetDescFieldW");
    return Direct<Descriptor>("SQLGetDescFieldW", hdesc, SQL_API_SQLGETDESCFIELD,
        [&](Descriptor& d) { return d.SQLGetDescFieldW(iRecord, iField, rgbValue, cbValueMax, pcbValue); });
}

SQLRETURN SQL_API SQLGetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLCHAR* Name, SQLSMALLINT BufferLength,
    SQLSMALLINT* StringLength, SQLSMALLINT* Type, SQLSMALLINT* SubType, SQLLEN* Length, SQLSMALLINT* Precision,
    SQLSMALLINT* Scale, SQLSMALLINT* Nullable)
{
    ORVEX_FRAME("SQLGetDescRec");
    return Direct<Descriptor>("SQLGetDescRec", DescriptorHandle, SQL_API_SQLGETDESCREC, [&](Descriptor& d) -> SQLRETURN {
        // Measures the name as SQLGetCursorName does, in one pass or two. The other outputs are
        // written by each pass; the second simply stores the same values again, as the descriptor
        // has not changed in between by this call.
        if (nullptr == Name)
        {
            // Measured in narrow bytes.
            return AnsiConversion::ReadCharactersNarrowed(d.GetDiagManager(), nullptr, 0, 0, StringLength,
                [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                    return d.SQLGetDescRecW(RecNumber, wide,
                        (nullptr == wide) ? BufferLength : static_cast<SQLSMALLINT>(wideUnits), StringLength, Type,
                        SubType, Length, Precision, Scale, Nullable);
                });
        }
        // Tested only when there is a name buffer. The refusal comes before the wide form has run,
        // so Type, Length and the other outputs keep what the application had in them.
        if (BufferLength < 0)
        {
            return PostInvalidLength(d.GetDiagManager());
        }
        const SQLINTEGER units = static_cast<SQLINTEGER>(AnsiConversion::WideUnitsFor(BufferLength, 32767));
        return AnsiConversion::ReadCharactersNarrowed(d.GetDiagManager(), Name, BufferLength, units, StringLength,
            [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                return d.SQLGetDescRecW(RecNumber, wide, static_cast<SQLSMALLINT>(wideUnits), StringLength, Type,
                    SubType, Length, Precision, Scale, Nullable);
            });
    });
}

SQLRETURN SQL_API SQLGetDescRecW(SQLHDESC hdesc, SQLSMALLINT iRecord, SQLWCHAR* szName, SQLSMALLINT cbNameMax,
    SQLSMALLINT* pcbName, SQLSMALLINT* pfType, SQLSMALLINT* pfSubType, SQLLEN* pLength, SQLSMALLINT* pPrecision,
    SQLSMALLINT* pScale, SQLSMALLINT* pNullable)
{
    ORVEX_FRAME("SQLGetDescRecW");
    const SQLRETURN result = Direct<Descriptor>("SQLGetDescRecW", hdesc, SQL_API_SQLGETDESCREC, [&](Descriptor& d) {
        return d.SQLGetDescRecW(iRecord, szName, cbNameMax, pcbName, pfType, pfSubType, pLength, pPrecision, pScale, pNullable);
    });
    // With an invalid handle the outputs are set to 0, so that the application does not take
    // leftovers for a description. pLength is cleared on its own because it is an SQLLEN, and the
    // loop covers only SQLSMALLINT outputs. The name buffer is left alone.
    if (SQL_INVALID_HANDLE == result)
    {
        for (SQLSMALLINT* output : {pcbName, pfType, pfSubType, pPrecision, pScale, pNullable})
        {
            if (nullptr != output)
            {
                *output = 0;
            }
        }
        if (nullptr != pLength)
        {
            *pLength = 0;
        }
    }
    return result;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLSMALLINT DiagIdentifier,
    SQLPOINTER DiagInfo, SQLSMALLINT BufferLength, SQLSMALLINT* StringLength)
{
    ORVEX_FRAME("SQLGetDiagField");
    ProfileLogger profile("SQLGetDiagField");
    return DiagnosticRead("SQLGetDiagField", [&]() -> SQLRETURN {
        // A field that is not text is read straight into the application's memory, with no
        // temporary buffer and no change to the length.
        if (!IsStringDiagField(DiagIdentifier))
        {
            return CInterfaceUtilities::DoGetDiagFieldW(
                HandleType, Handle, RecNumber, DiagIdentifier, DiagInfo, BufferLength, StringLength, "SQLGetDiagField");
        }
        if (BufferLength < 0)
        {
            // No record is posted: the diagnostic functions report their own errors by return code
            // alone, so as not to disturb the records being read.
            return SQL_ERROR;
        }
        // The length is that of the whole narrow text, whatever the buffer; reading posts nothing.
        // The wide copy of a text of up to 32767 narrow bytes may need more bytes than a 16-bit
        // length counts, so it is read with 32-bit lengths.
        const SQLINTEGER wideBytes = (nullptr != DiagInfo)
            ? static_cast<SQLINTEGER>(AnsiConversion::WideBytesFor(BufferLength, std::numeric_limits<std::int32_t>::max() / 2))
            : BufferLength;
        // A 32-bit copy for the reads below, because the byte count of the wide text may exceed
        // what the application's 16-bit StringLength can hold. When the application gave no
        // StringLength, null is passed on and this copy stays unused.
        std::int32_t length = (nullptr != StringLength) ? *StringLength : 0;
        bool cut = false;
        const SQLRETURN result = AnsiConversion::NarrowBytesRead(DiagInfo, BufferLength, wideBytes,
            (nullptr != StringLength) ? &length : nullptr, cut, [&](SQLPOINTER wide, SQLINTEGER bytes) {
                return CInterfaceUtilities::DoGetDiagFieldW(HandleType, Handle, RecNumber, DiagIdentifier, wide,
                    static_cast<std::int32_t>(bytes), (nullptr != StringLength) ? &length : nullptr, "SQLGetDiagField");
            });
        // Copied back only after a success, so on SQL_NO_DATA or an error the application's
        // variable keeps its value. The clamp brings a length beyond the 16-bit range back into
        // it, where a plain cast could turn it negative.
        if ((nullptr != StringLength) && Succeeded(result))
        {
            *StringLength = DiagManager::ClampedLength(length);
        }
        // A cut text is reported by the return code and the log. The usual 01004 is not posted,
        // since it would become a new record among those the application is walking through.
        if (cut)
        {
            LogDiagTruncation("SQLGetDiagField");
            return SQL_SUCCESS_WITH_INFO;
        }
        return result;
    });
}

SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord, SQLSMALLINT fDiagField,
    SQLPOINTER rgbDiagInfo, SQLSMALLINT cbDiagInfoMax, SQLSMALLINT* pcbDiagInfo)
{
    ORVEX_FRAME("SQLGetDiagFieldW");
    ProfileLogger profile("SQLGetDiagFieldW");
    return DiagnosticRead("SQLGetDiagFieldW", [&]() {
        return CInterfaceUtilities::DoGetDiagFieldW(
            fHandleType, handle, iRecord, fDiagField, rgbDiagInfo, cbDiagInfoMax, pcbDiagInfo, "SQLGetDiagFieldW");
    });
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
    SQLINTEGER* NativeError, SQLCHAR* MessageText, SQLSMALLINT BufferLength, SQLSMALLINT* TextLength)
{
    ORVEX_FRAME("SQLGetDiagRec");
    ProfileLogger profile("SQLGetDiagRec");
    return DiagnosticRead("SQLGetDiagRec", [&]() -> SQLRETURN {
        // Judged before anything is read, and without a record, as in SQLGetDiagField. A negative
        // length would otherwise reach the size computations below.
        if (BufferLength < 0)
        {
            return SQL_ERROR;
        }
        // Room for the five characters of an SQLSTATE and a terminator at up to 4 bytes per code
        // unit, 24 bytes in all, so it fits whichever unit size the driver manager uses.
        Support::AutoArrayPtr<wchar_t> state = AnsiConversion::MakeBuffer(6 * 4);
        SQLWCHAR* wideState = reinterpret_cast<SQLWCHAR*>(state.Get());
        // The length is that of the whole narrow text, whatever the buffer; reading posts nothing.
        const SQLINTEGER messageUnits =
            (nullptr != MessageText) ? static_cast<SQLINTEGER>(AnsiConversion::WideUnitsFor(BufferLength, 32767)) : BufferLength;
        bool cut = false;
        // Take a message of 50 ASCII characters, a buffer of 10 bytes and 2 units per character.
        // The first read gets 20 units and reports 50; that does not fit, so the text is read
        // again with 51 units. Narrowing then cuts it to the buffer, TextLength stays 50 and cut
        // is set.
        const SQLRETURN result = AnsiConversion::NarrowCharactersRead(MessageText, BufferLength, messageUnits, TextLength, cut,
            [&](SQLWCHAR* wide, SQLINTEGER units) {
                // Runs twice when the message is read again; the state and the native error are
                // then written a second time, from the same record.
                return CInterfaceUtilities::DoGetDiagRecW(HandleType, Handle, RecNumber, wideState, NativeError, wide,
                    static_cast<SQLSMALLINT>(units), TextLength, "SQLGetDiagRec");
            });
        // SQL_NO_DATA, the normal end of a walk through the records, leaves here too, before
        // Sqlstate is touched.
        if (!Succeeded(result))
        {
            return result;
        }
        if (nullptr != Sqlstate)
        {
            SQLSMALLINT stateLength = 0;
            SQLCHAR narrow[8] = {0};
            // stateLength starts at 0 and is raised to the full narrow length, so it is 5 exactly
            // when five single-byte characters came out. Going through a local buffer means that
            // the application's memory is written only once the state has proved complete.
            AnsiConversion::Narrow(wideState, 5, narrow, sizeof(narrow), &stateLength);
            if (5 != stateLength)
            {
                return SQL_ERROR;
            }
            // Five characters and the terminator, which is present because narrow starts out
            // zeroed. The application's buffer has to hold these 6 bytes; the function has no
            // parameter for its size.
            std::memcpy(Sqlstate, narrow, 6);
        }
        if (cut)
        {
            LogDiagTruncation("SQLGetDiagRec");
            return SQL_SUCCESS_WITH_INFO;
        }
        return result;
    });
}

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord, SQLWCHAR* szSqlState,
    SQLINTEGER* pfNativeError, SQLWCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg)
{
    ORVEX_FRAME("SQLGetDiagRecW");
    ProfileLogger profile("SQLGetDiagRecW");
    return DiagnosticRead("SQLGetDiagRecW", [&]() {
        return CInterfaceUtilities::DoGetDiagRecW(
            fHandleType, handle, iRecord, szSqlState, pfNativeError, szErrorMsg, cbErrorMsgMax, pcbErrorMsg, "SQLGetDiagRecW");
    });
}

SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER BufferLength,
    SQLINTEGER* StringLength)
{
    ORVEX_FRAME("SQLGetEnvAttr");
    return Direct<Environment>("SQLGetEnvAttr", EnvironmentHandle, SQL_API_SQLGETENVATTR,
        [&](Environment& e) { return e.SQLGetEnvAttr(Attribute, Value, BufferLength, StringLength); });
}

SQLRETURN SQL_API SQLGetFunctions(SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId, SQLUSMALLINT* Supported)
{
    ORVEX_FRAME("SQLGetFunctions");
    const SQLRETURN result = Direct<Connection>("SQLGetFunctions", ConnectionHandle, SQL_API_SQLGETFUNCTIONS,
        [&](Connection& c) { return c.SQLGetFunctions(FunctionId, Supported); });
    // Only the first element is cleared. For a single function Supported is one value, while for
    // the ODBC calls that ask about all functions it is an array; element 0 exists in both cases.
    if ((SQL_INVALID_HANDLE == result) && (nullptr != Supported))
    {
        Supported[0] = 0;
    }
    return result;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValue, SQLSMALLINT BufferLength,
    SQLSMALLINT* StringLength)
{
    ORVEX_FRAME("SQLGetInfo");
    return Direct<Connection>("SQLGetInfo", ConnectionHandle, SQL_API_SQLGETINFO, [&](Connection& c) -> SQLRETURN {
        // The type follows from InfoType alone, so numbers and bit masks go to the wide form
        // unchanged, and a negative BufferLength is refused here only for text.
        if (Support::ATTR_WSTRING != CInterfaceUtilities::GetInfoSqlType(InfoType))
        {
            return c.SQLGetInfoW(InfoType, InfoValue, BufferLength, StringLength);
        }
        if (BufferLength < 0)
        {
            return PostInvalidLength(c.GetDiagManager());
        }
        // A text buffer of 100 bytes with 2 units of 2 bytes per character becomes 400 wide bytes.
        // The cap of 32767 keeps the value inside SQLSMALLINT, so neither this cast nor the one in
        // the lambda loses anything.
        const SQLINTEGER bytes = (nullptr == InfoValue)
            ? BufferLength
            : static_cast<SQLSMALLINT>(AnsiConversion::WideBytesFor(BufferLength, 32767));
        return AnsiConversion::ReadBytesNarrowed(c.GetDiagManager(), InfoValue, BufferLength, bytes, StringLength,
            [&](SQLPOINTER wide, SQLINTEGER wideBytes) {
                return c.SQLGetInfoW(InfoType, wide, static_cast<SQLSMALLINT>(wideBytes), StringLength);
            });
    });
}

SQLRETURN SQL_API SQLGetInfoW(SQLHDBC hdbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
    SQLSMALLINT* pcbInfoValue)
{
    ORVEX_FRAME("SQLGetInfoW");
    const SQLRETURN result = Direct<Connection>("SQLGetInfoW", hdbc, SQL_API_SQLGETINFO,
        [&](Connection& c) { return c.SQLGetInfoW(fInfoType, rgbInfoValue, cbInfoValueMax, pcbInfoValue); });
    if ((SQL_INVALID_HANDLE == result) && (nullptr != pcbInfoValue))
    {
        *pcbInfoValue = 0;
    }
    return result;
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER BufferLength,
    SQLINTEGER* StringLength)
{
    ORVEX_FRAME("SQLGetStmtAttr");
    return Direct<Statement>("SQLGetStmtAttr", StatementHandle, SQL_API_SQLGETSTMTATTR, [&](Statement& s) -> SQLRETURN {
        // The type lookup throws HY092 for an attribute that is neither standard nor custom, so
        // the wide form is not reached for it. The frame posts the record.
        if (Support::ATTR_WSTRING != StatementAttributeType(s, Attribute))
        {
            return s.SQLGetStmtAttrW(Attribute, Value, BufferLength, StringLength);
        }
        if (BufferLength < 0)
        {
            return PostInvalidLength(s.GetDiagManager());
        }
        // Holds the narrow length within 32767; a larger buffer is filled only up to that. The
        // same cap on the wide bytes below means that a long text may not fit at first and is then
        // read again whole, provided StringLength was given.
        const SQLINTEGER limit = std::min<SQLINTEGER>(BufferLength, 32767);
        const SQLINTEGER bytes =
            (nullptr == Value) ? limit : static_cast<SQLINTEGER>(AnsiConversion::WideBytesFor(limit, 32767));
        return AnsiConversion::ReadBytesNarrowed(s.GetDiagManager(), Value, limit, bytes, StringLength,
            [&](SQLPOINTER wide, SQLINTEGER wideBytes) { return s.SQLGetStmtAttrW(Attribute, wide, wideBytes, StringLength); });
    });
}

SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT hstmt, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValueMax,
    SQLINTEGER* pcbValue)
{
    ORVEX_FRAME("SQLGetStmtAttrW");
    return Direct<Statement>("SQLGetStmtAttrW", hstmt, SQL_API_SQLGETSTMTATTR,
        [&](Statement& s) { return s.SQLGetStmtAttrW(fAttribute, rgbValue, cbValueMax, pcbValue); });
}

SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
{
    ORVEX_FRAME("SQLGetTypeInfo");
    SQLGetTypeInfoTask<false>::TaskParameters p{DataType};
    return DoTask<SQLGetTypeInfoTask<false>>("SQLGetTypeInfo", StatementHandle, p);
}

SQLRETURN SQL_API SQLGetTypeInfoW(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
{
    ORVEX_FRAME("SQLGetTypeInfoW");
    SQLGetTypeInfoTask<false>::TaskParameters p{DataType};
    return DoTask<SQLGetTypeInfoTask<false>>("SQLGetTypeInfoW", StatementHandle, p);
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT hstmt)
{
    ORVEX_FRAME("SQLMoreResults");
    SQLMoreResultsTask::TaskParameters p{};
    return DoTask<SQLMoreResultsTask>("SQLMoreResults", hstmt, p);
}

SQLRETURN SQL_API SQLNativeSql(SQLHDBC hdbc, SQLCHAR* szSqlStrIn, SQLINTEGER cbSqlStrIn, SQLCHAR* szSqlStr, SQLINTEGER cbSqlStrMax,
    SQLINTEGER* pcbSqlStr)
{
    ORVEX_FRAME("SQLNativeSql");
    return Direct<Connection>("SQLNativeSql", hdbc, SQL_API_SQLNATIVESQL, [&](Connection& c) -> SQLRETURN {
        // A negative output length is refused here only when there is a statement text. With a
        // null text the call goes on to the wide form, which decides what to report first.
        if ((nullptr != szSqlStrIn) && (cbSqlStrMax < 0))
        {
            return PostInvalidLength(c.GetDiagManager());
        }
        // Converted once and kept for the whole body, because the lambda below may call the wide
        // form twice with it. The text belongs to this object, so it must not be destroyed before
        // both reads are over.
        AnsiConversion::WideText in = AnsiConversion::ToWide(szSqlStrIn, cbSqlStrIn);
        // The cap is a quarter of INT32_MAX, 536870911 units. Even at 4 bytes per unit that is
        // 2147483644 bytes, which MakeBuffer still accepts.
        const SQLINTEGER units = (nullptr == szSqlStr)
            ? cbSqlStrMax
            : static_cast<SQLINTEGER>(AnsiConversion::WideUnitsFor(cbSqlStrMax, std::numeric_limits<std::int32_t>::max() / 4));
        return AnsiConversion::ReadCharactersNarrowed(c.GetDiagManager(), szSqlStr, cbSqlStrMax, units, pcbSqlStr,
            [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                return c.SQLNativeSqlW(in.m_text, in.m_length, wide, wideUnits, pcbSqlStr);
            });
    });
}

SQLRETURN SQL_API SQLNativeSqlW(SQLHDBC hdbc, SQLWCHAR* szSqlStrIn, SQLINTEGER cbSqlStrIn, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStrMax,
    SQLINTEGER* pcbSqlStr)
{
    ORVEX_FRAME("SQLNativeSqlW");
    return Direct<Connection>("SQLNativeSqlW", hdbc, SQL_API_SQLNATIVESQL,
        [&](Connection& c) { return c.SQLNativeSqlW(szSqlStrIn, cbSqlStrIn, szSqlStr, cbSqlStrMax, pcbSqlStr); });
}

SQLRETURN SQL_API SQLNumParams(SQLHSTMT hstmt, SQLSMALLINT* pcpar)
{
    ORVEX_FRAME("SQLNumParams");
    SQLNumParamsTask::TaskParameters p{pcpar};
    return DoTask<SQLNumParamsTask>("SQLNumParams", hstmt, p);
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount)
{
    ORVEX_FRAME("SQLNumResultCols");
    SQLNumResultColsTask::TaskParameters p{ColumnCount};
    return DoTask<SQLNumResultColsTask>("SQLNumResultCols", StatementHandle, p);
}

SQLRETURN SQL_API SQLParamData(SQLHSTMT StatementHandle, SQLPOINTER* Value)
{
    ORVEX_FRAME("SQLParamData");
    // Value is where the application receives the pointer it gave when binding the parameter whose
    // data is wanted next. SQLPutData then sends that data, so these two calls alternate until no
    // parameter is left.
    SQLParamDataTask::TaskParameters p{Value};
    return DoTask<SQLParamDataTask>("SQLParamData", StatementHandle, p);
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
{
    ORVEX_FRAME("SQLPrepare");
    SQLPrepareTask<false>::TaskParameters p{StatementText, TextLength};
    return DoTask<SQLPrepareTask<false>>("SQLPrepare", StatementHandle, p);
}

SQLRETURN SQL_API SQLPrepareW(SQLHSTMT hstmt, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStr)
{
    ORVEX_FRAME("SQLPrepareW");
    SQLPrepareTask<true>::TaskParameters p{szSqlStr, cbSqlStr};
    return DoTask<SQLPrepareTask<true>>("SQLPrepareW", hstmt, p);
}

SQLRETURN SQL_API SQLPrimaryKeys(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLPrimaryKeys, "SQLPrimaryKeys", SQLPrimaryKeysTask<false>, SQLCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3)

SQLRETURN SQL_API SQLPrimaryKeysW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1, SQLWCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLPrimaryKeysW, "SQLPrimaryKeysW", SQLPrimaryKeysTask<true>, SQLWCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3)

SQLRETURN SQL_API SQLProcedureColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* ProcName, SQLSMALLINT NameLength3, SQLCHAR* ColumnName, SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLProcedureColumns, "SQLProcedureColumns", SQLProcedureColumnsTask<false>, SQLCHAR, CatalogName, NameLength1,
    SchemaName, NameLength2, ProcName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLProcedureColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
    SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* ProcName, SQLSMALLINT NameLength3, SQLWCHAR* ColumnName,
    SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLProcedureColumnsW, "SQLProcedureColumnsW", SQLProcedureColumnsTask<true>, SQLWCHAR, CatalogName,
    NameLength1, SchemaName, NameLength2, ProcName, NameLength3, ColumnName, NameLength4)

SQLRETURN SQL_API SQLProcedures(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* ProcName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLProcedures, "SQLProcedures", SQLProceduresTask<false>, SQLCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, ProcName, NameLength3)

SQLRETURN SQL_API SQLProceduresW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1, SQLWCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLWCHAR* ProcName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLProceduresW, "SQLProceduresW", SQLProceduresTask<true>, SQLWCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, ProcName, NameLength3)

SQLRETURN SQL_API SQLPutData(SQLHSTMT StatementHandle, SQLPOINTER Data, SQLLEN StrLen_or_Ind)
{
    ORVEX_FRAME("SQLPutData");
    SQLPutDataTask::TaskParameters p{Data, StrLen_or_Ind};
    return DoTask<SQLPutDataTask>("SQLPutData", StatementHandle, p);
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount)
{
    ORVEX_FRAME("SQLRowCount");
    const SQLRETURN result = Direct<Statement>("SQLRowCount", StatementHandle, SQL_API_SQLROWCOUNT, [&](Statement& s) { return s.SQLRowCount(RowCount); });
    // -1 is the ODBC answer for a row count that is not known. A 0 would read like a statement
    // that touched no rows.
    if ((SQL_INVALID_HANDLE == result) && (nullptr != RowCount))
    {
        *RowCount = -1;
    }
    return result;
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER StringLength)
{
    ORVEX_FRAME("SQLSetConnectAttr");
    SQLSetConnectAttrTask<false>::TaskParameters p{Attribute, Value, StringLength};
    return DoTask<SQLSetConnectAttrTask<false>>("SQLSetConnectAttr", ConnectionHandle, p);
}

SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValue)
{
    ORVEX_FRAME("SQLSetConnectAttr");
    SQLSetConnectAttrTask<true>::TaskParameters p{fAttribute, rgbValue, cbValue};
    return DoTask<SQLSetConnectAttrTask<true>>("SQLSetConnectAttr", hdbc, p);
}

SQLRETURN SQL_API SQLSetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName, SQLSMALLINT NameLength)
{
    ORVEX_FRAME("SQLSetCursorName");
    return Direct<Statement>("SQLSetCursorName", StatementHandle, SQL_API_SQLSETCURSORNAME, [&](Statement& s) {
        // The new length counts code units, as the wide cursor function expects, and ToSmall
        // brings it to SQLSMALLINT. A null name stays null and is judged by the wide form. The
        // object owns the converted text until that call has returned; an error in the conversion
        // is thrown and posted by the frame.
        AnsiConversion::WideText name = AnsiConversion::ToWide(CursorName, NameLength);
        return s.SQLSetCursorNameW(name.m_text, TextTaskDetail::ToSmall(name.m_length));
    });
}

SQLRETURN SQL_API SQLSetCursorNameW(SQLHSTMT hstmt, SQLWCHAR* szCursor, SQLSMALLINT cbCursor)
{
    ORVEX_FRAME("SQLSetCursorNameW");
    return Direct<Statement>("SQLSetCursorNameW", hstmt, SQL_API_SQLSETCURSORNAME,
        [&](Statement& s) { return s.SQLSetCursorNameW(szCursor, cbCursor); });
}

SQLRETURN SQL_API SQLSetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier, SQLPOINTER Value,
    SQLINTEGER BufferLength)
{
    ORVEX_FRAME("SQLSetDescField");
    return Direct<Descriptor>("SQLSetDescField", DescriptorHandle, SQL_API_SQLSETDESCFIELD, [&](Descriptor& d) {
        // Fields that are not text, and a null value, are passed on unchanged: there is nothing to
        // convert, and the wide form judges whether null is allowed.
        if (!DescriptorHelper::IsStringField(FieldIdentifier) || (nullptr == Value))
        {
            return d.SQLSetDescFieldW(RecNumber, FieldIdentifier, Value, BufferLength);
        }
        // Asks for the length in bytes, because descriptor fields count text that way even in the
        // wide form. With 2-byte units "abc" goes on with a length of 6. Passing code units would
        // cut the text in half.
        AnsiConversion::WideText value = AnsiConversion::ToWide(static_cast<SQLCHAR*>(Value), BufferLength, true);
        return d.SQLSetDescFieldW(RecNumber, FieldIdentifier, value.m_text, value.m_length);
    });
}

SQLRETURN SQL_API SQLSetDescFieldW(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier, SQLPOINTER Value,
    SQLINTEGER BufferLength)
{
    ORVEX_FRAME("SQLSetDescFieldW");
    return Direct<Descriptor>("SQLSetDescFieldW", DescriptorHandle, SQL_API_SQLSETDESCFIELD,
        [&](Descriptor& d) { return d.SQLSetDescFieldW(RecNumber, FieldIdentifier, Value, BufferLength); });
}

SQLRETURN SQL_API SQLSetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT Type, SQLSMALLINT SubType,
    SQLLEN Length, SQLSMALLINT Precision, SQLSMALLINT Scale, SQLPOINTER Data, SQLLEN* StringLength, SQLLEN* Indicator)
{
    ORVEX_FRAME("SQLSetDescRec");
    return Direct<Descriptor>("SQLSetDescRec", DescriptorHandle, SQL_API_SQLSETDESCREC, [&](Descriptor& d) {
        return d.SQLSetDescRec(RecNumber, Type, SubType, Length, Precision, Scale, Data, StringLength, Indicator);
    });
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER StringLength)
{
    ORVEX_FRAME("SQLSetEnvAttr");
    return Direct<Environment>("SQLSetEnvAttr", EnvironmentHandle, SQL_API_SQLSETENVATTR,
        [&](Environment& e) { return e.SQLSetEnvAttr(Attribute, Value, StringLength); });
}

SQLRETURN SQL_API SQLSetPos(SQLHSTMT hstmt, SQLSETPOSIROW irow, SQLUSMALLINT fOption, SQLUSMALLINT fLock)
{
    ORVEX_FRAME("SQLSetPos");
    // The row number, the operation and the lock type go to the dispatcher as they came; an
    // operation on a row may reach the data store and so take as long as a fetch.
    SQLSetPosTask::TaskParameters p{irow, fOption, fLock};
    return DoTask<SQLSetPosTask>("SQLSetPos", hstmt, p);
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER StringLength)
{
    ORVEX_FRAME("SQLSetStmtAttr");
    return Direct<Statement>("SQLSetStmtAttr", StatementHandle, SQL_API_SQLSETSTMTATTR, [&](Statement& s) {
        // The null test comes first, so for a null value the type is not looked up at all. An
        // unknown attribute set to null is therefore refused by the wide body and not by
        // StatementAttributeType.
        if ((nullptr == Value) || (Support::ATTR_WSTRING != StatementAttributeType(s, Attribute)))
        {
            return SetStmtAttrBody(s, Attribute, Value, StringLength);
        }
        // The length is counted in bytes, as SQLSetStmtAttrW takes it for text. The converted text
        // lives until the end of this lambda, so the statement must have taken what it needs by
        // the time the body returns.
        AnsiConversion::WideText value = AnsiConversion::ToWide(static_cast<SQLCHAR*>(Value), StringLength, true);
        return SetStmtAttrBody(s, Attribute, value.m_text, value.m_length);
    });
}

SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT hstmt, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValueMax)
{
    ORVEX_FRAME("SQLSetStmtAttrW");
    return Direct<Statement>("SQLSetStmtAttrW", hstmt, SQL_API_SQLSETSTMTATTR,
        [&](Statement& s) { return SetStmtAttrBody(s, fAttribute, rgbValue, cbValueMax); });
}

// Mixes numbers with text: IdentifierType comes first, Scope and Nullable last, and the three name
// pairs stand between them. The numbers need no conversion, so the ANSI and the wide form differ
// only in the type of the names and in the task they select.
SQLRETURN SQL_API SQLSpecialColumns(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType, SQLCHAR* CatalogName,
    SQLSMALLINT NameLength1, SQLCHAR* SchemaName, SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3,
    SQLUSMALLINT Scope, SQLUSMALLINT Nullable)
ORVEX_CATALOG_EXPORT(SQLSpecialColumns, "SQLSpecialColumns", SQLSpecialColumnsTask<false>, SQLCHAR, IdentifierType, CatalogName,
    NameLength1, SchemaName, NameLength2, TableName, NameLength3, Scope, Nullable)

SQLRETURN SQL_API SQLSpecialColumnsW(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType, SQLWCHAR* CatalogName,
    SQLSMALLINT NameLength1, SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3,
    SQLUSMALLINT Scope, SQLUSMALLINT Nullable)
ORVEX_CATALOG_EXPORT(SQLSpecialColumnsW, "SQLSpecialColumns", SQLSpecialColumnsTask<true>, SQLWCHAR, IdentifierType, CatalogName,
    NameLength1, SchemaName, NameLength2, TableName, NameLength3, Scope, Nullable)

SQLRETURN SQL_API SQLStatistics(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3, SQLUSMALLINT Unique, SQLUSMALLINT Reserved)
ORVEX_CATALOG_EXPORT(SQLStatistics, "SQLStatistics", SQLStatisticsTask<false>, SQLCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3, Unique, Reserved)

SQLRETURN SQL_API SQLStatisticsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1, SQLWCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLUSMALLINT Unique, SQLUSMALLINT Reserved)
ORVEX_CATALOG_EXPORT(SQLStatisticsW, "SQLStatisticsW", SQLStatisticsTask<true>, SQLWCHAR, CatalogName, NameLength1, SchemaName,
    NameLength2, TableName, NameLength3, Unique, Reserved)

SQLRETURN SQL_API SQLTablePrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLTablePrivileges, "SQLTablePrivileges", SQLTablePrivilegesTask<false>, SQLCHAR, CatalogName, NameLength1,
    SchemaName, NameLength2, TableName, NameLength3)

SQLRETURN SQL_API SQLTablePrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
    SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3)
ORVEX_CATALOG_EXPORT(SQLTablePrivilegesW, "SQLTablePrivilegesW", SQLTablePrivilegesTask<true>, SQLWCHAR, CatalogName,
    NameLength1, SchemaName, NameLength2, TableName, NameLength3)

SQLRETURN SQL_API SQLTables(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT NameLength1, SQLCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLCHAR* TableName, SQLSMALLINT NameLength3, SQLCHAR* TableType, SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLTables, "SQLTables", SQLTablesTask<false>, SQLCHAR, CatalogName, NameLength1, SchemaName, NameLength2,
    TableName, NameLength3, TableType, NameLength4)

SQLRETURN SQL_API SQLTablesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1, SQLWCHAR* SchemaName,
    SQLSMALLINT NameLength2, SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLWCHAR* TableType, SQLSMALLINT NameLength4)
ORVEX_CATALOG_EXPORT(SQLTablesW, "SQLTablesW", SQLTablesTask<true>, SQLWCHAR, CatalogName, NameLength1, SchemaName, NameLength2,
    TableName, NameLength3, TableType, NameLength4)

} // extern "C"
#pragma GCC visibility pop
