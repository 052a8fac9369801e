/*
 * Runs the ODBC calls made on a connection and owns its statements, explicit descriptors, settings
 * and information values. A typical entry method takes the call lock, opens a section that governs
 * cancelling, clears the diagnostics and hands the work to the current state object; errors become
 * diagnostic records and a return code. Calls for a statement go through RunForStatement, which
 * can time out or be cancelled while waiting and may let several statements run together. Calls
 * that change the connection as a whole first wait until the running statement calls have ended.
 * Separate locks guard the lists, counters, cursor names and information values.
 */
#include "Connection/Connection.h"

#include "Attributes/ConnectionAttributes.h"
#include "Attributes/EnvironmentAttributes.h"
#include "CatalogFunctions/CatalogFunctionInfo.h"
#include "Connection/ConnAttrStrings.h"
#include "Connection/ConnectionState.h"
#include "Connection/InfoTypeStrings.h"
#include "ConnectionSettings/ConnectionSettings.h"
#include "ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "Descriptor/AppDescriptor.h"
#include "Driver/Driver.h"
#include "Environment/Environment.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "Statement/Statement.h"
#include "Support/CallStart.h"
#include "Support/ComponentId.h"
#include "Support/ConditionalCriticalSectionLock.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/StepUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Task/CallGuard.h"

#include <utility>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "Connection";

        // A property the connection does not have gives in_default. A value that exists is
        // converted to the enum without a range check, so the DSI connection has to supply a valid
        // encoding number.
        EncodingType ReadEncoding(DSI::IConnection* in_connection, DSI::DSIConnPropertyKey in_key, EncodingType in_default)
        {
            const AttributeData* value = in_connection->GetProperty(in_key);
            return (nullptr == value) ? in_default : static_cast<EncodingType>(value->GetInt16Value());
        }
    }

    // ---- construction ----------------------------------------------------------------------

    Connection::Connection(
        Environment* in_parentEnvironment,
        Support::AutoPtr<DSI::IConnection> in_dsiConnection,
        Support::AutoPtr<Support::ICredentials> in_credentials) :
        ODBCTaskContainer(),
        ObjectWithHandle(),
        OdbcContextImpl(in_dsiConnection.Get()),
        m_transactionManager(*this),
        m_stateManager(m_transactionManager),
        m_dsiConnection(std::move(in_dsiConnection)),
        m_diagManager(m_dsiConnection->GetMessageSource()),
        m_parentEnvironment(in_parentEnvironment),
        m_log(m_dsiConnection->GetLog()),
        m_defaultQueryTimeout(0),
        m_cancelableCalls(0),
        m_credentials(std::move(in_credentials)),
        m_delayedAutocommitOff(false),
        m_numChildStatementsInAsync(0),
        m_numChildStatementsInNeedData(0),
        m_statementExecutionMode(false),
        m_cancelPending(false)
    {
        // The members exist by now and m_dsiConnection owns the DSI connection. The steps below
        // can throw, and the version is copied from the environment before information values are
        // loaded.
        try
        {
            m_attributes.Attach(new ConnectionAttributes(this, m_parentEnvironment->GetAttributes()));
            const std::uint32_t version = m_parentEnvironment->GetDiagManager().GetODBCVersion();
            m_diagManager.SetODBCVersion(version);
            PreloadInformationValues();
            m_dsiConnection->RegisterTransactionStateListener(&m_transactionManager);
            // The factory is optional. Without one the encodings are not set; with one, narrow SQL
            // data falls back to UTF-8 and wide data to UTF-16 little endian when the connection
            // has no property for them.
            SqlTypeMetadataFactory* factory = m_dsiConnection->GetSqlTypeMetadataFactory();
            if (nullptr != factory)
            {
                factory->SetSqlCharEncoding(
                    ReadEncoding(m_dsiConnection.Get(), DSI::DSI_CONN_STRING_DATA_ENCODING, ENC_UTF8));
                factory->SetSqlWCharEncoding(
                    ReadEncoding(m_dsiConnection.Get(), DSI::DSI_CONN_WIDE_STRING_DATA_ENCODING, ENC_UTF16_LE));
            }
        }
        catch (...)
        {
            // The destructor does not run for an object whose constructor throws. The map holds
            // raw pointers that nothing else would free, so its values are deleted here before the
            // error goes on to the caller.
            for (auto& entry : m_informationValues)
            {
                delete entry.second;
            }
            m_informationValues.clear();
            m_attributes = nullptr;
            throw;
        }
    }

    // Takes the connection apart in the order of use: statements while the DSI connection is still
    // connected, then the disconnect, the attributes, the explicit descriptors and last the DSI
    // connection and the information values. Statements and disconnect have a try block each, so a
    // failure in the first does not keep the second from running, and no exception leaves the
    // destructor.
    Connection::~Connection()
    {
        try
        {
            DeleteAllStatements();
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(m_log, __FILE__, NS, CLS, "~Connection", __LINE__);
            }
            catch (...)
            {
            }
        }
        try
        {
            // A connection that still waits for more browse input is not connected yet but has
            // begun to connect, so it is disconnected too.
            if (m_stateManager.GetIsConnected() || m_stateManager.GetNeedsData())
            {
                m_dsiConnection->Disconnect();
            }
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(m_log, __FILE__, NS, CLS, "~Connection", __LINE__);
            }
            catch (...)
            {
            }
        }
        m_attributes = nullptr;
        for (AppDescriptor* descriptor : m_explicitAppDescriptors)
        {
            // The order matters: new calls are turned away first, then the handle is taken out of
            // the driver, and only after the calls already inside have left is the object deleted.
            // A failed unregistration is ignored so that the remaining descriptors are still
            // released.
            descriptor->BeginRelease();
            try
            {
                Driver::GetDriverUnchecked()->UnregisterAppDescriptor(descriptor->GetHandle());
            }
            catch (...)
            {
            }
            descriptor->WaitForCallsToLeave();
            delete descriptor;
        }
        m_explicitAppDescriptors.clear();
        m_dsiConnection = nullptr;
        for (auto& entry : m_informationValues)
        {
            delete entry.second;
        }
        m_informationValues.clear();
    }

    // Takes ownership of the settings and drops the former ones. When the same object is passed
    // again, the parameter gives it up without deleting it, as m_settings already owns it and
    // would otherwise be left with a dangling pointer.
    void Connection::SetSettings(Support::AutoPtr<ConnectionSettings> in_settings)
    {
        if (in_settings.Get() == m_settings.Get())
        {
            in_settings.Detach();
            return;
        }
        m_settings = std::move(in_settings);
    }

    // Fills in the answers that GetInfo gives when no driver, environment or connection property
    // covers the information type. The map owns the values. It is meant to run once on an empty
    // map, since an assignment here does not free a value that a slot already holds.
    void Connection::PreloadInformationValues()
    {
        m_informationValues[SQL_FETCH_DIRECTION] = AttributeData::MakeNewInt32AttributeData(1);
        m_informationValues[SQL_ODBC_API_CONFORMANCE] = AttributeData::MakeNewInt16AttributeData(2);
        m_informationValues[SQL_ODBC_SAG_CLI_CONFORMANCE] = AttributeData::MakeNewInt16AttributeData(0);
        m_informationValues[SQL_SCROLL_CONCURRENCY] = AttributeData::MakeNewInt32AttributeData(1);
        m_informationValues[SQL_SCROLL_OPTIONS] = AttributeData::MakeNewUInt32AttributeData(1);
        m_informationValues[SQL_LOCK_TYPES] = AttributeData::MakeNewInt32AttributeData(2);
        m_informationValues[SQL_POS_OPERATIONS] = AttributeData::MakeNewInt32AttributeData(0);
        m_informationValues[SQL_POSITIONED_STATEMENTS] = AttributeData::MakeNewInt32AttributeData(0);
        // The answer for SQL_GETDATA_EXTENSIONS depends on a driver property: 11 when it reads 1,
        // and 0 for another value or when the environment, the driver or the property is absent.
        bool anyOrder = false;
        DSI::IEnvironment* env = m_dsiConnection->GetParentEnvironment();
        DSI::IDriver* driver = (nullptr != env) ? env->GetParentDriver() : nullptr;
        if (nullptr != driver)
        {
            const AttributeData* property = driver->GetProperty(DSI::DSI_DRIVER_RETRIEVE_DATA_ANY_ORDER);
            anyOrder = (nullptr != property) && (1 == property->GetInt16Value());
        }
        m_informationValues[SQL_GETDATA_EXTENSIONS] = AttributeData::MakeNewUInt32AttributeData(anyOrder ? 11 : 0);
        m_informationValues[SQL_STATIC_SENSITIVITY] = AttributeData::MakeNewInt32AttributeData(3);
        m_informationValues[SQL_NEED_LONG_DATA_LEN] = AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"N"));
    }

    // ---- call sections -----------------------------------------------------------------------

    Connection::CancelableConnectionSection::CancelableConnectionSection(
        Connection& in_connection,
        bool in_clearPendingCancel) :
        m_connection(in_connection)
    {
        // The cancel lock is held only while the call is counted, not while it runs. That leaves
        // SQLCancelHandle free to take the lock and reach the DSI connection in the middle of the
        // call.
        CriticalSectionLock lock(m_connection.m_cancelLock);
        // An old cancel request is wiped before the new call starts, so it cannot hit a call made
        // after it. With in_clearPendingCancel false the request stays in force for this call.
        if (in_clearPendingCancel && m_connection.m_cancelPending)
        {
            m_connection.m_dsiConnection->ClearCancel();
            m_connection.m_cancelPending = false;
        }
        ++m_connection.m_cancelableCalls;
    }

    Connection::CancelableConnectionSection::~CancelableConnectionSection()
    {
        CriticalSectionLock lock(m_connection.m_cancelLock);
        --m_connection.m_cancelableCalls;
    }

    Connection::NonCancelableConnectionSection::NonCancelableConnectionSection(Connection& in_connection) :
        m_connection(in_connection)
    {
        // This lock is kept until the destructor, so SQLCancelHandle on another thread waits until
        // the whole section is over. Such sections should stay short.
        m_connection.m_cancelLock.Enter();
        try
        {
            m_connection.ClearPendingCancel();
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(
                    m_connection.m_log, __FILE__, NS, "NonCancelableConnectionSection", "NonCancelableConnectionSection", __LINE__);
            }
            catch (...)
            {
            }
            // The destructor is not run when the constructor throws, so the lock has to be left by
            // hand. Without this every later section and cancel on the connection would block.
            m_connection.m_cancelLock.Leave();
            ORVEX_TRACE(3, "%s", "Rethrowing current exception");
            throw;
        }
    }

    Connection::NonCancelableConnectionSection::~NonCancelableConnectionSection()
    {
        m_connection.m_cancelLock.Leave();
    }

    // Both callers hold m_cancelLock, which guards the flag. The flag is reset only after
    // ClearCancel returns, so if that throws, the request still counts as pending and is cleared
    // by a later section.
    void Connection::ClearPendingCancel()
    {
        if (m_cancelPending)
        {
            m_dsiConnection->ClearCancel();
            m_cancelPending = false;
        }
    }

    // With autocommit off the statements share one transaction and run one at a time, whatever the
    // DSI connection says. Only with autocommit on does its answer decide.
    bool Connection::RunsStatementsInTurn()
    {
        return !m_transactionManager.GetAutoCommitEnabled() || m_dsiConnection->RunsStatementsInTurn();
    }

    // ---- the call protocol -------------------------------------------------------------------

    SQLRETURN Connection::ApplyReturnCodeRule(SQLRETURN in_result)
    {
        // A plain success turns into SQL_SUCCESS_WITH_INFO when a warning was posted, so the
        // application knows to fetch it. Other codes pass unchanged: SQL_ERROR stays SQL_ERROR
        // even with warnings present.
        return ((SQL_SUCCESS == in_result) && m_diagManager.HasWarningPosted()) ? SQL_SUCCESS_WITH_INFO : in_result;
    }

    // Must be called from inside a catch block, because it reads the exception in flight. A
    // failure while tracing or logging is swallowed, so the error still reaches the diagnostics
    // and the caller still gets SQL_ERROR.
    SQLRETURN Connection::PostCurrentException(const char* in_function)
    {
        ErrorException error = CallGuard::CurrentExceptionAsError();
        try
        {
            Impl::TraceError("", in_function, __FILE__, __LINE__, error);
            ERROR_LOG(m_log, NS, CLS, in_function, error);
        }
        catch (...)
        {
        }
        m_diagManager.PostError(error);
        return SQL_ERROR;
    }

    namespace
    {
        // Selects how a call and SQLCancelHandle interact: the first kind shuts cancels out, the
        // second allows them but drops an older request, and the third allows them and leaves an
        // older request in force.
        enum SectionKind
        {
            SECTION_NON_CANCELABLE,
            SECTION_CANCELABLE,
            SECTION_CANCELABLE_KEEP_PENDING
        };

        // Runs one entry method's body inside its section: entrance record, cleared diagnostics,
        // the body, the return-code rule, and every error turned into a record.
        template <class Body>
        SQLRETURN RunInSection(Connection& in_connection, SectionKind in_kind, const char* in_function, Body&& in_body)
        {
            // Exactly one of the two pointers is filled. Both live until the body has returned, so
            // the section also covers the body's error handling and its diagnostics, and it ends
            // on an exception as well.
            AutoPtr<Connection::CancelableConnectionSection> cancelable;
            AutoPtr<Connection::NonCancelableConnectionSection> nonCancelable;
            if (SECTION_NON_CANCELABLE == in_kind)
            {
                nonCancelable.Attach(new Connection::NonCancelableConnectionSection(in_connection));
            }
            else
            {
                cancelable.Attach(
                    new Connection::CancelableConnectionSection(in_connection, SECTION_CANCELABLE == in_kind));
            }
            return in_body();
        }

        // The longest a statement's call sleeps on the connection's call lock before it looks for a
        // cancel of the call.
        const std::chrono::milliseconds CANCEL_POLL_INTERVAL(20);

        // Takes a lock of the connection for a statement's call, which waits while another call
        // holds it, perhaps for long: within the statement's query timeout counted from the call's
        // start (0: without limit), and only until a cancel of the waiting call or the start of the
        // statement's release (which the holder of the lock, a disconnect, may run). True with the
        // lock held, the call still waiting; false, the lock not held, the wait ended and the
        // statement's HY008 or HYT00 posted (nothing for a release), when the call is not to run.
        bool WaitForLock(const Support::CriticalSection& io_lock, Statement& io_statement)
        {
            // A free lock is taken at once, without reading the clock or the timeout. An expired
            // or cancelled call is therefore not refused here when it did not have to wait.
            if (io_lock.TryEnter())
            {
                return true;
            }
            const std::uint32_t seconds = io_statement.GetQueryTimeoutSeconds();
            // The end is fixed by the start of the call and not by the start of this wait, so two
            // waits share one limit. With a timeout of 5 seconds and 3 spent on the call lock, 2
            // remain for the turn lock.
            const std::chrono::steady_clock::time_point end = Support::CallStart::Get() + std::chrono::seconds(seconds);
            for (;;)
            {
                const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
                if ((0 != seconds) && (now >= end))
                {
                    io_statement.EndExpiredWaitingCall(seconds);
                    return false;
                }
                // Sleeps in slices so that a cancel or a release is noticed within about 20
                // milliseconds. The last slice is cut at the deadline: with 8 milliseconds left it
                // lasts 8, not 20.
                std::chrono::steady_clock::time_point until = now + CANCEL_POLL_INTERVAL;
                if ((0 != seconds) && (end < until))
                {
                    until = end;
                }
                // Getting the lock wins over a cancel that came in during the same slice. The
                // cancel is not lost, since RunForStatement asks EndWaitingCall about it before it
                // runs the body.
                if (io_lock.TryEnterUntil(until))
                {
                    return true;
                }
                // Looked at before the cancel flag. The thread that releases the statement may
                // hold this very lock while it waits for the call to leave, so going on waiting
                // here could block both threads for good.
                if (io_statement.IsReleasing())
                {
                    io_statement.EndWaitingCall();
                    return false;
                }
                if (io_statement.IsWaitingCallCancelled())
                {
                    io_statement.EndWaitingCall();
                    return false;
                }
            }
        }

        // A statement's call that needs the connection: it takes the connection's call lock as
        // WaitForLock does, then runs its body in its section between the lock's step messages.
        // While the driver allows increased statement concurrency the call lock is left once the
        // call is counted as running (the calls that change the connection wait for it), so that
        // the connection's other calls and statements go on meanwhile; where the statements run
        // one at a time the call then takes the turn lock, as it took the call lock. The call's
        // time limits count from before the wait.
        template <class Body>
        SQLRETURN RunForStatement(Connection& in_connection, Support::CriticalSection& io_callLock,
            Statement& io_statement, SectionKind in_kind, const char* in_function, const char* in_lockedStep,
            const char* in_freedStep, Body&& in_body)
        {
            // Opened before the first wait, as WaitForLock reads its deadline from it. The scope
            // spans the whole method, so time spent waiting is charged to the statement's query
            // timeout.
            const Support::CallStart::Scope callStart;
            io_statement.BeginWaitingCall();
            if (!WaitForLock(io_callLock, io_statement))
            {
                // A call that reached the connection only after the statement's release began.
                return io_statement.IsReleasing() ? SQL_INVALID_HANDLE : SQL_ERROR;
            }
            // Left after the lock below, so that no call sees the connection free while it is held.
            std::optional<StatementCallGate::Running> running;
            // Leaves whichever lock m_lock points to on every way out, or none when it is null. It
            // is declared after running and so destroyed before it: the lock is free by the time
            // the call stops being counted.
            struct Leave
            {
                const Support::CriticalSection* m_lock;
                ~Leave()
                {
                    if (nullptr != m_lock)
                    {
                        m_lock->Leave();
                    }
                }
            } leave{&io_callLock};
            if (Driver::s_allowIncreasedStmtConc)
            {
                StatementCallGate& gate = in_connection.GetStatementCallGate();
                // Read while the call lock is still held, so calls that change autocommit under
                // the same lock cannot change the answer halfway through.
                const bool inTurn = in_connection.RunsStatementsInTurn();
                // Counted first and the lock left afterwards. A call that takes m_callLock and
                // then waits for running calls would otherwise miss a statement that had left the
                // lock but was not yet counted.
                running.emplace(gate);
                // Reset before the lock is left by hand, so that the guard does not leave it a
                // second time. From here until the turn lock is taken the guard has nothing to
                // release.
                leave.m_lock = nullptr;
                io_callLock.Leave();
                // The turn lock replaces the call lock for statements that must not overlap. The
                // call is already counted while it waits here, so a disconnect waits for it as
                // well, and a failed wait ends the count through running.
                if (inTurn)
                {
                    if (!WaitForLock(gate.GetTurnLock(), io_statement))
                    {
                        return io_statement.IsReleasing() ? SQL_INVALID_HANDLE : SQL_ERROR;
                    }
                    leave.m_lock = &gate.GetTurnLock();
                }
            }
            // The call runs unless it was cancelled while it waited.
            if (io_statement.EndWaitingCall())
            {
                return SQL_ERROR;
            }
            StepUtilities::SendStepMessage(in_lockedStep);
            const SQLRETURN rc = RunInSection(in_connection, in_kind, in_function, std::forward<Body>(in_body));
            StepUtilities::SendStepMessage(in_freedStep);
            return rc;
        }
    }

// Opens a try block that only ORVEX_CONNECTION_ENTRY_END closes, so the two must be used as a pair
// in one function body. The old diagnostics are cleared before the try, so records left by an
// earlier call cannot turn this call's success into a warning.
#define ORVEX_CONNECTION_ENTRY_BEGIN(name)                                                   \
    ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, NS, CLS, name);                                   \
    m_diagManager.Clear();                                                                   \
    try                                                                                      \
    {

#define ORVEX_CONNECTION_ENTRY_END(name)                                                     \
    }                                                                                        \
    catch (...)                                                                              \
    {                                                                                        \
        return PostCurrentException(name);                                                   \
    }

    SQLRETURN Connection::SQLAllocHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle)
    {
        // The call lock is taken only while statements are not allowed to run together. In the
        // other mode a handle can be allocated while a statement call is running on the
        // connection.
        ConditionalCriticalSectionLock lock(m_callLock, !Driver::s_allowIncreasedStmtConc);
        StepUtilities::SendStepMessage("GetConnectionLock_SQLAllocHandle");
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLAllocHandle", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLAllocHandle")
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLAllocHandle(
                *this, in_handleType, in_inputHandle, out_outputHandle);
            // Sent while the lock object is still alive, so the lock is left shortly after the
            // message. When the state's call throws, this message is not sent.
            StepUtilities::SendStepMessage("FreeConnectionLock_SQLAllocHandle");
            return ApplyReturnCodeRule(rc);
            ORVEX_CONNECTION_ENTRY_END("SQLAllocHandle")
        });
    }

    // The state's method reports failure only by throwing, so reaching the end means success,
    // which a posted warning can still turn into SQL_SUCCESS_WITH_INFO.
    SQLRETURN Connection::SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
    {
        ConditionalCriticalSectionLock lock(m_callLock, !Driver::s_allowIncreasedStmtConc);
        StepUtilities::SendStepMessage("GetConnectionLock_SQLFreeHandle");
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLFreeHandle", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLFreeHandle")
            m_stateManager.GetCurrentState()->SQLFreeHandle(*this, in_handleType, in_handle);
            StepUtilities::SendStepMessage("FreeConnectionLock_SQLFreeHandle");
            return ApplyReturnCodeRule(SQL_SUCCESS);
            ORVEX_CONNECTION_ENTRY_END("SQLFreeHandle")
        });
    }

    SQLRETURN Connection::SQLDisconnect()
    {
        CriticalSectionLock lock(m_callLock);
        // The call lock is already held, so no further statement call can get through it, and the
        // wait covers those that left the lock and are still running.
        m_statementCallGate.WaitForRunningCalls();
        return RunInSection(*this, SECTION_CANCELABLE, "SQLDisconnect", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLDisconnect")
            if (m_transactionManager.GetTransactionInProgress())
            {
                // An open transaction blocks the disconnect, and the connection is left as it was
                // with one error posted. The exception is a suspended transaction, which is given
                // up so that the connection can still be closed.
                if (!m_transactionManager.IsInSuspendedState())
                {
                    m_diagManager.PostError(ErrorException(
                        DIAG_INVALID_TRANSACTION_STATE, ODBC_ERROR, L"OutstandingTransDuringDisconn"));
                    return SQL_ERROR;
                }
                WARNING_LOG_SWALLOW_EXCEPTIONS(m_log, NS, CLS, "SQLDisconnect", "%s",
                    "Allowing disconnect because connection is in suspended state");
                m_transactionManager.AbandonSuspendedTransaction();
            }
            // Cursors are closed before the state's call, while the DSI connection is still there
            // to serve them. With autocommit off this step is left out.
            if (m_transactionManager.GetAutoCommitEnabled())
            {
                CloseOpenCursors();
            }
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLDisconnect(*this);
            // Not reached when the state's call throws, so the state manager then goes on treating
            // the connection as it did before.
            m_stateManager.NotifyDisconnected();
            return ApplyReturnCodeRule(rc);
            ORVEX_CONNECTION_ENTRY_END("SQLDisconnect")
        });
    }

    SQLRETURN Connection::SQLEndTran(
        SQLSMALLINT in_originHandleType,
        SQLSMALLINT in_completionType,
        DiagManager* in_parentEnvDiagManager)
    {
        CriticalSectionLock lock(m_callLock);
        m_statementCallGate.WaitForRunningCalls();
        return RunInSection(*this, SECTION_CANCELABLE, "SQLEndTran", [&]() -> SQLRETURN {
            // Starts as an error because the code is set from inside a callback. If
            // DoEndTransaction returned without running the callback, the call would not be
            // reported as a success.
            SQLRETURN rc = SQL_ERROR;
            ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, NS, CLS, "SQLEndTran");
            m_diagManager.Clear();
            try
            {
                // The two arguments must agree: an environment-level call brings the environment's
                // diagnostics, and a connection-level call passes null. A mismatch is a mistake
                // inside the driver and is raised as an assertion.
                if ((SQL_HANDLE_ENV == in_originHandleType) != (nullptr != in_parentEnvDiagManager))
                {
                    ORVEX_THROW_ASSERTION(
                        "%s", "(SQL_HANDLE_ENV == OriginHandleType) == (in_parentEnvDiagManager != nullptr)");
                }
                // Nothing to end counts as success and the state is not asked. Returning here also
                // skips the copy of the diagnostics, which were cleared just above.
                if (!m_transactionManager.GetTransactionInProgress())
                {
                    return SQL_SUCCESS;
                }
                m_transactionManager.DoEndTransaction([&]() {
                    rc = m_stateManager.GetCurrentState()->SQLEndTran(*this, in_originHandleType, in_completionType);
                });
                rc = ApplyReturnCodeRule(rc);
            }
            catch (...)
            {
                rc = PostCurrentException("SQLEndTran");
            }
            // The application reads the diagnostics of the handle it called with. When that was
            // the environment, the records have to be copied there, after a failure as well as
            // after a success.
            if (nullptr != in_parentEnvDiagManager)
            {
                try
                {
                    m_diagManager.CopyDiagnosticsTo(*in_parentEnvDiagManager);
                }
                catch (...)
                {
                    try
                    {
                        in_parentEnvDiagManager->PostError(ErrorException::GetCurrentExceptionAsErrorException());
                    }
                    catch (...)
                    {
                    }
                    // Overrides a successful result, even though the transaction has ended by now,
                    // because the records that belong to it did not reach the environment.
                    return SQL_ERROR;
                }
            }
            return rc;
        });
    }

    SQLRETURN Connection::SQLGetConnectAttr(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength)
    {
        CriticalSectionLock lock(m_callLock);
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLGetConnectAttr", [&]() -> SQLRETURN {
            ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, NS, CLS, "SQLGetConnectAttr");
            m_diagManager.Clear();
            try
            {
                INFO_LOG(m_log, NS, CLS, "SQLGetConnectAttr", "Attribute: %s (%ld)", ConnAttrStrings::GetName(in_attribute),
                    static_cast<long>(in_attribute));
                m_stateManager.GetCurrentState()->SQLGetConnectAttr(
                    *this, in_attribute, out_value, in_bufferLength, out_stringLength);
                return ApplyReturnCodeRule(SQL_SUCCESS);
            }
            catch (const NoDataException&)
            {
                // Caught ahead of the general handler: an attribute without a value is a normal
                // ODBC outcome, so no diagnostic is posted and no error is logged for it.
                return SQL_NO_DATA;
            }
            catch (...)
            {
                return PostCurrentException("SQLGetConnectAttr");
            }
        });
    }

    SQLRETURN Connection::SQLGetInfoW(
        SQLUSMALLINT in_infoType,
        SQLPOINTER out_value,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength)
    {
        // Takes the call lock in both concurrency modes, but does not wait for running statement
        // calls as the connecting and disconnecting calls do.
        CriticalSectionLock lock(m_callLock);
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLGetInfoW", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLGetInfoW")
            INFO_LOG(m_log, NS, CLS, "SQLGetInfoW", "InfoType: %s (%u)", InfoTypeStrings::GetName(in_infoType),
                static_cast<unsigned>(in_infoType));
            return ApplyReturnCodeRule(m_stateManager.GetCurrentState()->SQLGetInfoW(
                *this, in_infoType, out_value, in_bufferLength, out_stringLength));
            ORVEX_CONNECTION_ENTRY_END("SQLGetInfoW")
        });
    }

    SQLRETURN Connection::SQLNativeSqlW(
        SQLWCHAR* in_statementText,
        SQLINTEGER in_textLength,
        SQLWCHAR* out_statementText,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_textLength)
    {
        CriticalSectionLock lock(m_callLock);
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLNativeSqlW", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLNativeSqlW")
            m_stateManager.GetCurrentState()->SQLNativeSqlW(
                *this, in_statementText, in_textLength, out_statementText, in_bufferLength, out_textLength);
            return ApplyReturnCodeRule(SQL_SUCCESS);
            ORVEX_CONNECTION_ENTRY_END("SQLNativeSqlW")
        });
    }

    SQLRETURN Connection::SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
    {
        CriticalSectionLock lock(m_callLock);
        return RunInSection(*this, SECTION_CANCELABLE, "SQLSetConnectAttr", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLSetConnectAttr")
            INFO_LOG(m_log, NS, CLS, "SQLSetConnectAttr", "Attribute: %s (%ld)", ConnAttrStrings::GetName(in_attribute),
                static_cast<long>(in_attribute));
            std::uint32_t numAsync = 0;
            std::uint32_t numNeedData = 0;
            // Tested before the wait below, so the application gets a sequence error at once. A
            // statement in its need-data state waits for the application itself.
            if (HasStatementsInAsyncOrNeedData(numAsync, numNeedData))
            {
                ERROR_LOG(m_log, NS, CLS, "SQLSetConnectAttr",
                    "Cannot set an attribute, since %u child statements are running asynchronously, and %u child "
                    "statements are in a NEED DATA state.",
                    static_cast<unsigned>(numAsync), static_cast<unsigned>(numNeedData));
                throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, L"FuncSeqErr");
            }
            // Changing an attribute affects the statements, so those still in a call finish first.
            // The call lock held here keeps new ones out until the change is done.
            m_statementCallGate.WaitForRunningCalls();
            m_stateManager.GetCurrentState()->SQLSetConnectAttr(*this, in_attribute, in_value, in_stringLength);
            return ApplyReturnCodeRule(SQL_SUCCESS);
            ORVEX_CONNECTION_ENTRY_END("SQLSetConnectAttr")
        });
    }

    namespace
    {
        // "%s(%s)" argument text of a catalog call: NULL, or the text (NULs as \0), quoted for
        // text-typed values.
        std::string DescribeCatalogArguments(const std::vector<Variant>& in_arguments)
        {
            // Builds the argument list for the log. A null schema followed by the text dbo gives
            // NULL, "dbo", and the quotes tell a name spelled NULL from a missing one.
            std::string result;
            for (std::size_t i = 0; i < in_arguments.size(); ++i)
            {
                if (0 != i)
                {
                    result += ", ";
                }
                const Variant& argument = in_arguments[i];
                if (argument.GetWStringValue().IsNull())
                {
                    result += "NULL";
                    continue;
                }
                std::string text = argument.GetWStringValue().GetAsAnsiString(ENC_UTF8);
                std::string escaped;
                for (char c : text)
                {
                    // The result is printed through a C string, which would end at the first zero
                    // byte. Writing such bytes as a backslash and a 0 keeps the rest of the
                    // arguments in the log line.
                    if ('\0' == c)
                    {
                        escaped += "\\0";
                    }
                    else
                    {
                        escaped += c;
                    }
                }
                const int type = static_cast<int>(argument.GetValueType());
                if ((0 == type) || (1 == type))
                {
                    result += "\"" + escaped + "\"";
                }
                else
                {
                    result += escaped;
                }
            }
            return result;
        }
    }

    SQLRETURN Connection::ExecuteCatalogFunction(
        Statement* in_statement,
        CatalogFunctionId in_functionId,
        const std::vector<Support::Variant>& in_arguments)
    {
        return RunForStatement(*this, m_callLock, *in_statement, SECTION_CANCELABLE, "ExecuteCatalogFunction",
            "GetConnectionLock_ExecuteCatalogFunction", "FreeConnectionLock_ExecuteCatalogFunction", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("ExecuteCatalogFunction")
            if (Impl::WillLogOrTr4ce(m_log, LOG_INFO))
            {
                // Converting every argument to UTF-8 costs time, so it is done only when the text
                // will be written somewhere.
                const std::string arguments = DescribeCatalogArguments(in_arguments);
                INFO_LOG(m_log, NS, CLS, "ExecuteCatalogFunction", "%s(%s)",
                    CatalogFunctionInfo::GetInstance().GetString(in_functionId), arguments.c_str());
            }
            return ApplyReturnCodeRule(m_stateManager.GetCurrentState()->ExecuteCatalogFunction(
                *this, *in_statement, in_functionId, in_arguments));
            ORVEX_CONNECTION_ENTRY_END("ExecuteCatalogFunction")
        });
    }

    SQLRETURN Connection::SQLExecute(Statement* in_statement)
    {
        // A cancel request already pending on the connection is kept for this call, whereas a
        // catalog function clears it at its start. SQLExecDirectW uses the same kind of section.
        return RunForStatement(*this, m_callLock, *in_statement, SECTION_CANCELABLE_KEEP_PENDING, "SQLExecute",
            "GetConnectionLock_SQLExecute", "FreeConnectionLock_SQLExecute", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLExecute")
            return ApplyReturnCodeRule(m_stateManager.GetCurrentState()->SQLExecute(*this, *in_statement));
            ORVEX_CONNECTION_ENTRY_END("SQLExecute")
        });
    }

    // Waits on m_completionLock and not on m_callLock, so completing one statement does not queue
    // behind the holder of the call lock. The body is passed on as it is: the connection's
    // diagnostics are not cleared here, and an exception it throws is not turned into a record
    // here.
    SQLRETURN Connection::CompleteExecution(Statement* in_statement, const std::function<SQLRETURN()>& in_execution)
    {
        return RunForStatement(*this, m_completionLock, *in_statement, SECTION_CANCELABLE_KEEP_PENDING, "SQLParamData",
            "GetConnectionLock_SQLParamData", "FreeConnectionLock_SQLParamData", in_execution);
    }

    SQLRETURN Connection::SQLExecDirectW(Statement* in_statement, SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
    {
        return RunForStatement(*this, m_callLock, *in_statement, SECTION_CANCELABLE_KEEP_PENDING, "SQLExecDirectW",
            "GetConnectionLock_SQLExecDirect", "FreeConnectionLock_SQLExecDirect", [&]() -> SQLRETURN {
            ENTRANCE_LOG_SWALLOW_EXCEPTIONS(m_log, NS, CLS, "SQLExectDirectW");
            m_diagManager.Clear();
            try
            {
                return ApplyReturnCodeRule(m_stateManager.GetCurrentState()->SQLExecDirectW(
                    *this, *in_statement, in_statementText, in_textLength));
            }
            catch (...)
            {
                return PostCurrentException("SQLExecDirectW");
            }
        });
    }

    // Shared end of the three connect calls. The first two steps depend on the result, while
    // autocommit, data source name and character encoding are refreshed after every result that
    // was returned and not thrown, including SQL_NEED_DATA.
    void Connection::AfterConnect(SQLRETURN in_result, bool in_isConnectW, bool in_isBrowse)
    {
        if (in_isBrowse && (SQL_NEED_DATA == in_result))
        {
            m_stateManager.NotifyNeedData();
        }
        if ((SQL_SUCCESS == in_result) || (SQL_SUCCESS_WITH_INFO == in_result))
        {
            // The delayed setting goes in before the connection is announced as connected. The
            // later GetAndSetAutocommitEnabled then reads the attribute that this step may have
            // changed.
            ApplyDelayedAutocommitSetting();
            m_stateManager.NotifyConnected();
        }
        GetAndSetAutocommitEnabled();
        SetDataSourceName();
        if (in_isConnectW)
        {
            SetConnectionLocale();
        }
        CacheAppCharEncoding(m_dsiConnection.Get());
    }

    SQLRETURN Connection::SQLDriverConnectW(
        SQLHWND in_windowHandle,
        SQLWCHAR* in_connectionString,
        SQLSMALLINT in_stringLength,
        SQLWCHAR* out_connectionString,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength,
        SQLUSMALLINT in_driverCompletion)
    {
        // The three connect calls open alike: the call lock first, then the wait for statement
        // calls that no longer hold it, then a section that drops an older cancel. A long connect
        // can thus be cancelled, but not by a request made before it.
        CriticalSectionLock lock(m_callLock);
        m_statementCallGate.WaitForRunningCalls();
        return RunInSection(*this, SECTION_CANCELABLE, "SQLDriverConnectW", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLDriverConnectW")
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLDriverConnectW(*this, in_windowHandle,
                in_connectionString, in_stringLength, out_connectionString, in_bufferLength, out_stringLength,
                in_driverCompletion);
            AfterConnect(rc, false, false);
            return ApplyReturnCodeRule(rc);
            ORVEX_CONNECTION_ENTRY_END("SQLDriverConnectW")
        });
    }

    SQLRETURN Connection::SQLConnectW(
        SQLWCHAR* in_serverName,
        SQLSMALLINT in_nameLength1,
        SQLWCHAR* in_userName,
        SQLSMALLINT in_nameLength2,
        SQLWCHAR* in_authentication,
        SQLSMALLINT in_nameLength3)
    {
        CriticalSectionLock lock(m_callLock);
        m_statementCallGate.WaitForRunningCalls();
        return RunInSection(*this, SECTION_CANCELABLE, "SQLConnectW", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLConnectW")
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLConnectW(*this, in_serverName, in_nameLength1,
                in_userName, in_nameLength2, in_authentication, in_nameLength3);
            AfterConnect(rc, true, false);
            return ApplyReturnCodeRule(rc);
            ORVEX_CONNECTION_ENTRY_END("SQLConnectW")
        });
    }

    SQLRETURN Connection::SQLBrowseConnectW(
        SQLWCHAR* in_connectionString,
        SQLSMALLINT in_stringLength,
        SQLWCHAR* out_connectionString,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength)
    {
        CriticalSectionLock lock(m_callLock);
        m_statementCallGate.WaitForRunningCalls();
        return RunInSection(*this, SECTION_CANCELABLE, "SQLBrowseConnectW", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLBrowseConnectW")
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLBrowseConnectW(
                *this, in_connectionString, in_stringLength, out_connectionString, in_bufferLength, out_stringLength);
            AfterConnect(rc, false, true);
            return ApplyReturnCodeRule(rc);
            ORVEX_CONNECTION_ENTRY_END("SQLBrowseConnectW")
        });
    }

    SQLRETURN Connection::SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported)
    {
        CriticalSectionLock lock(m_callLock);
        return RunInSection(*this, SECTION_NON_CANCELABLE, "SQLGetFunctions", [&]() -> SQLRETURN {
            ORVEX_CONNECTION_ENTRY_BEGIN("SQLGetFunctions")
            return ApplyReturnCodeRule(
                m_stateManager.GetCurrentState()->SQLGetFunctions(*this, in_functionId, out_supported));
            ORVEX_CONNECTION_ENTRY_END("SQLGetFunctions")
        });
    }

    // Takes only the cancel lock, because the call to be cancelled may well hold the call lock on
    // another thread. It waits for a non-cancelable section to end. Its errors are logged and
    // answered with SQL_ERROR, and are not posted to the connection's diagnostics.
    SQLRETURN Connection::SQLCancelHandle()
    {
        CriticalSectionLock lock(m_cancelLock);
        try
        {
            ClearPendingCancel();
            ENTRANCE_LOG(m_log, NS, CLS, "SQLCancelHandle");
            // Set before the state is asked, so the request is on record even if that call throws.
            // It stays set until a section or another cancel clears it.
            m_cancelPending = true;
            const SQLRETURN rc = m_stateManager.GetCurrentState()->SQLCancelHandle(*this);
            return ApplyReturnCodeRule(rc);
        }
        catch (const ErrorException& e)
        {
            try
            {
                Impl::TraceError("", "SQLCancelHandle", __FILE__, __LINE__, e);
                ERROR_LOG(m_log, NS, CLS, "SQLCancelHandle", e);
            }
            catch (...)
            {
            }
        }
        catch (const std::bad_alloc&)
        {
            try
            {
                ERROR_LOG(m_log, NS, CLS, "SQLCancelHandle", ErrorException(DIAG_MEM_ALLOC_ERR, ODBC_ERROR, L"MemAllocErr"));
            }
            catch (...)
            {
            }
        }
        catch (...)
        {
            try
            {
                ErrorException::LogCurrentException(m_log, __FILE__, NS, CLS, "SQLCancelHanle", __LINE__);
                ERROR_LOG(m_log, NS, CLS, "SQLCancelHandle", ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, L"GenErr"));
            }
            catch (...)
            {
            }
        }
        return SQL_ERROR;
    }

#undef ORVEX_CONNECTION_ENTRY_BEGIN
#undef ORVEX_CONNECTION_ENTRY_END

    // ---- statement list ----------------------------------------------------------------------

    void Connection::AddStatement(Statement* in_statement)
    {
        {
            // The list is changed under both locks, the list lock first and the cursor-name lock
            // second. A reader may therefore hold just one of them, as SetCursorNameForStatement
            // does, and this order has to be kept everywhere to avoid a deadlock.
            CriticalSectionLock lock(m_statementListLock);
            ORVEX_ASSERT_THROW(
                m_statements.end() == std::find( m_statements.begin(), m_statements.end(), in_statement));
            CriticalSectionLock nameLock(m_cursorNameLock);
            m_statements.push_back(in_statement);
        }
        // Told after both locks are left, and only for a statement that was really added, since a
        // duplicate throws before this point.
        m_stateManager.NotifyStatementAllocated();
    }

    void Connection::DeleteStatement(Statement* in_statement)
    {
        // Read now because the statement no longer exists when the state manager is told about the
        // closed cursor.
        const bool hadCursor = in_statement->HasCursor();
        {
            CriticalSectionLock lock(m_statementListLock);
            std::vector<Statement*>::iterator it = std::find(m_statements.begin(), m_statements.end(), in_statement);
            if (it == m_statements.end())
            {
                // Thrown before anything is changed, so a statement of another connection is
                // neither unregistered nor deleted.
                throw ODBCInternalException(L"InvalidStmt");
            }
            {
                // The last entry takes the freed place, which avoids shifting the list but does
                // not keep its order: removing A from A, B, C leaves C, B.
                CriticalSectionLock nameLock(m_cursorNameLock);
                *it = m_statements.back();
                m_statements.pop_back();
            }
            // No call finds the statement once it starts going.
            Driver::GetDriverUnchecked()->UnregisterStatement(in_statement->GetHandle());
        }
        // Destroyed without the list's lock: it leaves the listeners of the connection's
        // attributes, whose lock a change of them holds while it takes the list's.
        delete in_statement;
        // The cursor is reported before the freed statement, as DeleteAllStatements also does, and
        // with the count of 1 that this statement stands for.
        if (hadCursor)
        {
            m_stateManager.NotifyCursorClosed(1);
        }
        m_stateManager.NotifyStatementFreed(1);
    }

    void Connection::DeleteAllStatements()
    {
        std::uint32_t withCursor = 0;
        std::uint32_t destroyed = 0;
        std::vector<Statement*> statements;
        {
            CriticalSectionLock lock(m_statementListLock);
            {
                CriticalSectionLock nameLock(m_cursorNameLock);
                // Empties the member list in one step. From here on this method alone owns the
                // pointers, and the loops below do not need the cursor-name lock.
                statements.swap(m_statements);
            }
            for (Statement* statement : statements)
            {
                // Marked before it is unregistered: later calls are refused either way.
                statement->BeginRelease();
                const SQLHANDLE handle = statement->GetHandle();
                // A statement without a valid handle has nothing to unregister. A failure to
                // unregister is ignored, so that the other statements are still marked and
                // destroyed.
                if (ObjectWithHandle::InvalidHandleValue() != handle)
                {
                    try
                    {
                        Driver::GetDriverUnchecked()->UnregisterStatement(handle);
                    }
                    catch (...)
                    {
                    }
                }
            }
        }
        // No later call finds the statements; a call that another thread still runs in one ends
        // first, waited for without the list's lock, which such a call may take.
        for (Statement* statement : statements)
        {
            // Both waits come before the cursor test and the delete, since a call still running
            // could open or close a cursor and would go on using the statement.
            statement->WaitForCallsToLeave();
            statement->WaitForCalls();
            if (statement->HasCursor())
            {
                ++withCursor;
            }
            delete statement;
            ++destroyed;
        }
        // Reported once with totals, after the last statement is gone. For three statements of
        // which one had a cursor, the state manager gets 1 and then 3; an empty list reports 0
        // twice.
        m_stateManager.NotifyCursorClosed(withCursor);
        m_stateManager.NotifyStatementFreed(destroyed);
    }

    bool Connection::HasStatements()
    {
        CriticalSectionLock lock(m_statementListLock);
        return !m_statements.empty();
    }

    void Connection::CloseOpenCursors()
    {
        // The list lock is held while cursors are closed, so statements cannot come or go during
        // the loop. The return codes are not looked at, and one cursor that fails to close does
        // not stop the others.
        CriticalSectionLock lock(m_statementListLock);
        for (Statement* statement : m_statements)
        {
            if (statement->HasCursor())
            {
                statement->SQLCloseCursor();
            }
        }
    }

    void Connection::SetStatementExecutionMode(bool in_asyncEnabled)
    {
        CriticalSectionLock lock(m_statementListLock);
        for (Statement* statement : m_statements)
        {
            // The attribute takes its value in the pointer argument itself, so 1 or 0 is widened
            // to the size of a pointer and no memory is pointed to. The return code is not
            // examined.
            statement->SQLSetStmtAttrW(SQL_ATTR_ASYNC_ENABLE,
                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(in_asyncEnabled ? 1 : 0)), SQL_IS_UINTEGER);
        }
        m_statementExecutionMode = in_asyncEnabled;
    }

    void Connection::EndStatementTransactions(SQLSMALLINT in_completionType, bool in_flag)
    {
        CriticalSectionLock lock(m_statementListLock);
        for (Statement* statement : m_statements)
        {
            statement->EndTransaction(in_completionType, in_flag);
        }
    }

    // ---- explicit application descriptors -----------------------------------------------------

    void Connection::AddExplicitAppDescriptor(AppDescriptor* in_descriptor)
    {
        CriticalSectionLock lock(m_descriptorListLock);
        // The list owns its descriptors, and an entry held twice would be deleted twice when the
        // connection goes away. A duplicate is refused for that reason.
        ORVEX_ASSERT_THROW(m_explicitAppDescriptors.end() == std::find( m_explicitAppDescriptors.begin(), m_explicitAppDescriptors.end(), in_descriptor));
        m_explicitAppDescriptors.push_back(in_descriptor);
    }

    void Connection::DeleteExplicitAppDescriptor(AppDescriptor* in_descriptor)
    {
        CriticalSectionLock lock(m_descriptorListLock);
        std::vector<AppDescriptor*>::iterator it =
            std::find(m_explicitAppDescriptors.begin(), m_explicitAppDescriptors.end(), in_descriptor);
        if (it == m_explicitAppDescriptors.end())
        {
            // A descriptor that is not in the list raises and is not deleted, which also covers a
            // second request to delete the same one.
            throw ODBCInternalException(L"InvalidExplAppDesc");
        }
        *it = m_explicitAppDescriptors.back();
        m_explicitAppDescriptors.pop_back();
        delete in_descriptor;
    }

    // ---- cursor names ------------------------------------------------------------------------

    void Connection::SetCursorNameForStatement(const Support::orvex_wstring& in_name, Statement* in_statement)
    {
        ENTRANCE_LOG(m_log, NS, CLS, "SetCursorNameForStatement");
        const AttributeData* maxLength = GetInfo(SQL_MAX_CURSOR_NAME_LEN);
        if (nullptr != maxLength)
        {
            // A limit of 0 stands for no limit. Negative signed values are raised to 0 and a value
            // of another type leaves it at 0, so both switch the check off. With a limit of 18 a
            // name of 18 characters passes and one of 19 raises.
            std::uint64_t limit = 0;
            switch (maxLength->GetType())
            {
                case ATTR_UINT16:
                case ATTR_UINT32:
                    limit = maxLength->GetUInt32Value();
                    break;
                case ATTR_INT16:
                    limit = static_cast<std::uint64_t>(std::max<std::int32_t>(0, maxLength->GetInt16Value()));
                    break;
                case ATTR_INT32:
                    limit = static_cast<std::uint64_t>(std::max<std::int32_t>(0, maxLength->GetInt32Value()));
                    break;
                default:
                    break;
            }
            if ((0 != limit) && (limit < static_cast<std::uint64_t>(in_name.GetLength())))
            {
                throw ErrorException(DIAG_INVALID_CURSOR_NAME, ODBC_ERROR, L"CursorNameTooLong");
            }
        }
        // Held from the search to the assignment. If it were left in between, two threads could
        // both find a name free and give it to two statements.
        CriticalSectionLock lock(m_cursorNameLock);
        for (Statement* statement : m_statements)
        {
            // The statement itself is skipped, so setting the name it already has is not a
            // duplicate.
            if ((statement != in_statement) && (statement->GetCursorName() == in_name))
            {
                throw ErrorException(DIAG_DUPLICATE_CURSOR_NAME, ODBC_ERROR, L"DuplicateCursorName");
            }
        }
        in_statement->SetCursorName(in_name);
    }

    // ---- child-statement counters --------------------------------------------------------------

    void Connection::OnChildStatementStartAsync()
    {
        CriticalSectionLock lock(m_counterLock);
        // Checked before the increment, because an unsigned counter would wrap to 0 and the
        // connection would look as if no statement were running asynchronously.
        if (UINT32_MAX == m_numChildStatementsInAsync)
        {
            throw std::overflow_error("Too many async statements.");
        }
        ++m_numChildStatementsInAsync;
    }

    void Connection::OnChildStatementFinishAsync()
    {
        CriticalSectionLock lock(m_counterLock);
        // A finish without a start would wrap the counter to its largest value, and
        // SQLSetConnectAttr would refuse every change from then on. The need-data counter is
        // guarded in the same way.
        if (0 == m_numChildStatementsInAsync)
        {
            ORVEX_THROW_ASSERTION("%s", "Should not be called when no m_numChildStatementsInAsync is 0.");
        }
        --m_numChildStatementsInAsync;
    }

    void Connection::OnChildStatementEnteringNeedData()
    {
        CriticalSectionLock lock(m_counterLock);
        if (UINT32_MAX == m_numChildStatementsInNeedData)
        {
            throw std::overflow_error("Too many NEED DATA statements.");
        }
        ++m_numChildStatementsInNeedData;
    }

    void Connection::OnChildStatementExitingNeedData()
    {
        CriticalSectionLock lock(m_counterLock);
        if (0 == m_numChildStatementsInNeedData)
        {
            ORVEX_THROW_ASSERTION("%s", "Should not be called when no m_numChildStatementsInNeedData is 0.");
        }
        --m_numChildStatementsInNeedData;
    }

    bool Connection::HasStatementsInAsyncOrNeedData(std::uint32_t& out_numAsync, std::uint32_t& out_numNeedData)
    {
        // Both counters are copied under one lock, so the two numbers belong to the same moment.
        // They can be out of date once the method has returned.
        CriticalSectionLock lock(m_counterLock);
        out_numAsync = m_numChildStatementsInAsync;
        out_numNeedData = m_numChildStatementsInNeedData;
        return (out_numAsync > 0) || (out_numNeedData > 0);
    }

    // ---- transactions, autocommit and state ----------------------------------------------------

    bool Connection::BeginTransaction(Statement* in_statement)
    {
        return m_transactionManager.BeginTransaction(in_statement);
    }

    void Connection::CommitAllTransactions(bool in_flag)
    {
        m_transactionManager.CommitAllTransactions(in_flag);
    }

    void Connection::RollbackAllTransactions(bool in_flag)
    {
        m_transactionManager.RollbackAllTransactions(in_flag);
    }

    void Connection::CompleteStatementTransactions()
    {
        m_transactionManager.CompleteStatementTransactions();
    }

    bool Connection::IsTransactionInProgress()
    {
        return m_transactionManager.GetTransactionInProgress();
    }

    bool Connection::IsInSuspendedState()
    {
        return m_transactionManager.IsInSuspendedState();
    }

    bool Connection::IsAutocommitEnabled()
    {
        return m_transactionManager.GetAutoCommitEnabled();
    }

    void Connection::SetAutocommitEnabled(bool in_enabled)
    {
        m_transactionManager.SetAutoCommitEnabled(in_enabled);
    }

    void Connection::NotifyCursorOpened()
    {
        m_stateManager.NotifyCursorOpened();
    }

    void Connection::NotifyCursorClosed()
    {
        m_stateManager.NotifyCursorClosed(1);
    }

    bool Connection::HasOpenCursors()
    {
        return m_stateManager.HasOpenCursors();
    }

    bool Connection::IsConnected()
    {
        return m_stateManager.GetIsConnected();
    }

    // The value counts as "supported" when it is not 0. A missing value or one of an unexpected
    // type gives false, so a driver that says nothing is treated as having no transactions.
    bool Connection::IsTransactionsSupported()
    {
        const AttributeData* capable = GetInfo(SQL_TXN_CAPABLE);
        if (nullptr == capable)
        {
            return false;
        }
        switch (capable->GetType())
        {
            case ATTR_UINT16:
            case ATTR_UINT32:
                return 0 != capable->GetUInt32Value();
            case ATTR_INT16:
                return 0 != capable->GetInt16Value();
            case ATTR_INT32:
                return 0 != capable->GetInt32Value();
            default:
                return false;
        }
    }

    namespace
    {
        // Autocommit is on by default in ODBC, so a missing value or an unexpected type gives
        // true. An integer is on only when it equals SQL_AUTOCOMMIT_ON: 1 gives true, 0 and 2 give
        // false.
        bool IsAutocommitOn(const AttributeData* in_value)
        {
            if (nullptr == in_value)
            {
                return true;
            }
            switch (in_value->GetType())
            {
                case ATTR_UINT16:
                case ATTR_UINT32:
                    return SQL_AUTOCOMMIT_ON == in_value->GetUInt32Value();
                case ATTR_INT16:
                case ATTR_INT32:
                    return SQL_AUTOCOMMIT_ON == in_value->GetInt32Value();
                case ATTR_UINT_NATIVE:
                    return SQL_AUTOCOMMIT_ON == in_value->GetUIntNativeValue();
                case ATTR_INT_NATIVE:
                    return SQL_AUTOCOMMIT_ON == in_value->GetIntNativeValue();
                default:
                    return true;
            }
        }
    }

    void Connection::GetAndSetAutocommitEnabled()
    {
        m_transactionManager.SetAutoCommitEnabled(IsAutocommitOn(m_attributes->GetAttributeData(SQL_ATTR_AUTOCOMMIT)));
    }

    // Passing true asks for autocommit to be switched off at the next successful connect. The
    // argument is the "off" request itself and not the wanted autocommit state.
    void Connection::SetDelayedAutocommitOff(bool in_autocommitSetting)
    {
        DEBUG_LOG_SWALLOW_EXCEPTIONS(
            m_log, NS, CLS, "SetDelayedAutocommitOff", "in_autocommitSetting=%s", in_autocommitSetting ? "True" : "False");
        m_delayedAutocommitOff = in_autocommitSetting;
    }

    void Connection::ApplyDelayedAutocommitSetting()
    {
        // Without transaction support autocommit cannot be turned off. The request is not cleared
        // in that case, so it is looked at again at the next successful connect.
        if (!m_delayedAutocommitOff || !IsTransactionsSupported())
        {
            return;
        }
        m_attributes->SetAttribute(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)),
            SQL_IS_INTEGER);
        // The setting is read back from the attributes and not assumed, so the transaction manager
        // follows the value that was really stored.
        const AttributeData* attrData = m_attributes->GetAttributeData(SQL_ATTR_AUTOCOMMIT);
        ORVEX_ASSERT_THROW(attrData);
        m_transactionManager.SetAutoCommitEnabled(IsAutocommitOn(attrData));
        // Applied once: a later explicit autocommit setting must not be overridden at the next connect.
        m_delayedAutocommitOff = false;
    }

    // ---- information values, connect completion and locale ----------------------------------

    const Support::AttributeData* Connection::GetInfo(SQLUSMALLINT in_infoType)
    {
        // Looks in the driver, then the environment, then the DSI connection, and last in the
        // stored values. The first level that knows the information type decides: if its property
        // is null, null is returned and the levels below are not tried.
        DSI::IEnvironment* env = m_dsiConnection->GetParentEnvironment();
        DSI::IDriver* driver = (nullptr != env) ? env->GetParentDriver() : nullptr;
        DSI::DSIDriverPropertyKey driverKey;
        if ((nullptr != driver) &&
            DSI::DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(in_infoType, driverKey))
        {
            return driver->GetProperty(driverKey);
        }
        DSI::DSIEnvPropertyKey envKey;
        if ((nullptr != env) && DSI::DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(in_infoType, envKey))
        {
            return env->GetProperty(envKey);
        }
        DSI::DSIConnPropertyKey connKey;
        if (DSI::DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(in_infoType, connKey))
        {
            return m_dsiConnection->GetProperty(connKey);
        }
        CriticalSectionLock lock(m_informationLock);
        std::map<SQLUSMALLINT, AttributeData*>::const_iterator it = m_informationValues.find(in_infoType);
        // The connection keeps ownership of the value. The pointer outlives the lock, and the one
        // for SQL_DATA_SOURCE_NAME is good only until SetDataSourceName replaces the value.
        return (it == m_informationValues.end()) ? nullptr : it->second;
    }

    void Connection::SetDataSourceName()
    {
        // Built before the lock is taken and before the old value is deleted, so a failure here
        // leaves the former name in place. On the first call the slot is null and the delete does
        // nothing.
        AttributeData* value = AttributeData::MakeNewWStringAttributeData(m_dsiConnection->GetDataSourceName());
        CriticalSectionLock lock(m_informationLock);
        AttributeData*& slot = m_informationValues[SQL_DATA_SOURCE_NAME];
        delete slot;
        slot = value;
    }

    void Connection::CompleteConnection(ConnectionSettings& in_settings)
    {
        // The finished connection string is stored before Connect runs, so the DSI connection can
        // already read it while connecting.
        m_dsiConnection->SetProperty(DSI::DSI_CONN_CONNECTION_STRING,
            AttributeData::MakeNewWStringAttributeData(in_settings.GetResultConnectionString(*this)));
        try
        {
            ODBCConnectionSettingsRequest request = in_settings.GetConnectionSettingRequest();
            m_dsiConnection->Connect(request);
        }
        catch (...)
        {
            // A failed attempt must not leave its connection string behind. If overwriting it
            // fails too, that second error is swallowed and the caller still gets the one from
            // Connect.
            try
            {
                m_dsiConnection->SetProperty(
                    DSI::DSI_CONN_CONNECTION_STRING, AttributeData::MakeNewWStringAttributeData(orvex_wstring(L"")));
            }
            catch (...)
            {
            }
            throw;
        }
        // Done after Connect so that the locale reflects the connection just made. This method
        // leaves m_locale alone, which only SetConnectionLocale sets.
        m_diagManager.SetLocale(m_dsiConnection->GetLocale());
        const DSI::DSIDefaultConnStrBehaviourMap& behaviours = m_dsiConnection->GetDefaultConnStrBehaviour();
        // The DSI connection may name the setting that holds the default query timeout, and that
        // name is then looked up in the settings. If no name is given, the name is null or the
        // setting is absent, m_defaultQueryTimeout keeps its value.
        DSI::DSIDefaultConnStrBehaviourMap::const_iterator it = behaviours.find(static_cast<DSI::DefaultConnStrBehaviour>(1));
        if ((it != behaviours.end()) && !it->second.IsNull())
        {
            const ConnectionSettings::SettingMap& settings = in_settings.RetrieveAllSettings();
            ConnectionSettings::SettingMap::const_iterator setting = settings.find(it->second);
            if (setting != settings.end())
            {
                m_defaultQueryTimeout = static_cast<std::uint32_t>(setting->second.GetUIntNativeValue());
            }
        }
    }

    void Connection::SetConnectionLocale()
    {
        std::string locale = m_dsiConnection->GetLocale();
        // A connection without a locale of its own takes the one configured for the driver. The
        // diagnostics get the same text that is kept in m_locale, so the two stay in step.
        if (locale.empty())
        {
            locale = OrvexSettingReader::GetDriverLocale();
        }
        m_locale = locale;
        m_diagManager.SetLocale(m_locale);
    }
}
}
