/*
 * Turns the ODBC calls on a statement into calls on its state object, m_state, and installs the
 * state that comes back. Except for SQLCancel, SQLGetData and EndTransaction, the entries pass
 * through RunEntry, which takes the locks in the order connection, call, cancel, clears the
 * diagnostics, runs the work and turns its exceptions into SQL_ERROR. SQLCancel may come from
 * another thread: it signals a call marked in m_cancelableState, leaves a flag for one that still
 * waits, or acts on the state itself once it holds the call lock. After construction the state is
 * swapped in TransitionState, which also tells the connection when a cursor or a need-data phase
 * begins or ends.
 */
#include "Statement/Statement.h"

#include "Attributes/ConnectionAttributes.h"
#include "Attributes/StatementAttributes.h"
#include "Connection/Connection.h"
#include "Cursor/ForwardOnlyCursor.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "DSI/IDataEngine.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/OperationCanceledException.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Descriptor/ImplicitAppDescriptor.h"
#include "Driver/Driver.h"
#include "Exceptions/InvalidCTypeException.h"
#include "Exceptions/ODBCInternalException.h"
#include "QueryManager/QueryManager.h"
#include "Statement/CancelableStatementSection.h"
#include "Statement/NonCancelableStatementSection.h"
#include "Statement/StatementLogNames.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementStateCursor.h"
#include "Support/AttributeData.h"
#include "Support/ConditionalCriticalSectionLock.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/StepUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const char* const NAMESPACE_NAME = "Orvex::ODBC";
const char* const CLASS_NAME = "Statement";
const int ODBC_COMPONENT = 1;

// Chooses the scope RunEntry opens around the work. A cancelable section leaves the cancel lock
// free while the work runs, so a cancel can get in; a non-cancelable one holds that lock to the
// end, so a cancel waits.
enum SectionKind
{
    SECTION_NONE,
    SECTION_CANCELABLE,
    SECTION_NON_CANCELABLE
};

} // namespace

// Fixed description of one entry, read by RunEntry, so that locking, step messages and error
// handling are written once and an entry supplies just its work.
struct Statement::EntryInfo
{
    // The name in error records and the name in the entrance record.
    const char* m_name;
    const char* m_entranceName;
    // Takes the connection's lock while increased statement concurrency is off.
    bool m_conditionalConnectionLock;
    // Sent once the connection lock has been dealt with and before the call lock is taken. It goes
    // out even when increased concurrency made RunEntry skip the connection lock.
    const char* m_firstStep;
    const char* m_secondStep;
    // The second step follows every path, not only a completed guarded block.
    bool m_secondStepAlways;
    SectionKind m_section;
    // Sent after the section is open, thus at a moment when a cancel already finds the call
    // marked.
    const char* m_cancelableStep;
};

namespace {

typedef Statement::EntryInfo EntryInfoAlias;

// Holds a statement's call lock for the scope, by the calling thread's id asked once for the lock
// and the call's diagnostics.
struct CallLock
{
    CallLock(const Support::CriticalSection& in_section, pthread_t in_self) : m_section(in_section), m_self(in_self)
    {
        m_section.Enter(m_self);
    }
    ~CallLock() { m_section.Leave(m_self); }
    CallLock(const CallLock&) = delete;
    CallLock& operator=(const CallLock&) = delete;

    // Held by reference, so the statement that owns the section has to outlive this scope.
    const Support::CriticalSection& m_section;
    const pthread_t m_self;
};

} // namespace

// Inline: the start of every call, the log's level asked in place.
inline void Statement::LogEntrance(const char* in_functionName)
{
    ENTRANCE_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, in_functionName);
}

// Inline: the start of every call.
inline void Statement::ClearDiagnosticsForCall(pthread_t in_self)
{
    // Remembered so that CancelUnderStateLock can tell a cancel by the thread that made the last
    // call, which may clear the records, from one by another thread, which must leave them.
    m_diagnosticsThread = in_self;
    m_diagMgr.Clear();
}

void Statement::PostErrorOfCall(const ErrorException& in_error)
{
    // Drops the records of the previous call, so the given error stands alone. No lock is taken
    // here; elsewhere in this class the records are reset this way with the call lock held.
    ClearDiagnosticsForCall(pthread_self());
    m_diagMgr.PostError(in_error);
}

// Order matters throughout: count as waiting, take the connection lock, take the call lock, open
// the section, and then run the work under a handler that turns exceptions into SQL_ERROR. Locks
// are left in reverse order when the scope ends, so the step messages sent near the end still go
// out with the locks held.
template <typename Work>
SQLRETURN Statement::RunEntry(const EntryInfo& in_info, Work&& in_work)
{
    // A cancelable call counts as waiting until it is marked cancelable: another statement of the
    // connection may hold the connection for long, and a cancel meanwhile must not be lost.
    const bool isCancelable = (SECTION_CANCELABLE == in_info.m_section);
    // Takes the call off the count exactly once. Leave nulls the pointer, so after the explicit
    // call below the destructor does nothing; on the early return for a releasing statement the
    // destructor does the work.
    struct Waiting
    {
        std::atomic<unsigned>* m_count;
        ~Waiting() { Leave(); }
        void Leave()
        {
            if (nullptr != m_count)
            {
                m_count->fetch_sub(1, std::memory_order_acq_rel);
                m_count = nullptr;
            }
        }
    } waiting{isCancelable ? &m_callsWaiting : nullptr};
    if (isCancelable)
    {
        m_callsWaiting.fetch_add(1, std::memory_order_acq_rel);
    }
    const bool takeConnectionLock = in_info.m_conditionalConnectionLock && !Driver::s_allowIncreasedStmtConc;
    // The connection's lock, given up when the statement's release begins meanwhile: the release
    // (a disconnect) may hold it and wait for this call.
    if (takeConnectionLock && !EnterConnectionLock())
    {
        // Nothing but the waiting count has been taken at this point, and its guard undoes that.
        // The diagnostics are left untouched, since the call lock that protects them is not held.
        return SQL_INVALID_HANDLE;
    }
    // Adopts the lock that EnterConnectionLock has already entered instead of entering it again;
    // with a false flag it has nothing to leave.
    const ConditionalCriticalSectionLock connectionLock(
        m_parentConnection->GetCriticalSection(), takeConnectionLock, ConditionalCriticalSectionLock::Adopt());
    if (in_info.m_firstStep)
    {
        StepUtilities::SendStepMessage(in_info.m_firstStep);
    }

    const CallLock callLock(m_criticalSection, pthread_self());
    std::optional<CancelableStatementSection> cancelable;
    std::optional<NonCancelableStatementSection> nonCancelable;
    bool cancelledWhileWaiting = false;
    if (isCancelable)
    {
        // Marked first and uncounted afterwards, so there is no gap in which the call is neither.
        // A cancel that comes before the mark finds the count above zero and sets
        // m_cancelOfWaitingCall; one that comes after it finds a running call.
        cancelable.emplace(*this);
        CriticalSectionLock stateLock(m_cancelLock);
        // Count and flag change under the same cancel lock that SQLCancel holds when it reads the
        // one and sets the other. The flag is consumed here, so it cannot hit a later call.
        waiting.Leave();
        cancelledWhileWaiting = m_cancelOfWaitingCall;
        m_cancelOfWaitingCall = false;
        // While a task is registered, no other cancelable call of the statement runs: this is its call.
        if (m_taskWaiting.exchange(false, std::memory_order_acq_rel))
        {
            cancelledWhileWaiting = m_cancelOfTask.exchange(false, std::memory_order_acq_rel) || cancelledWhileWaiting;
        }
    }
    else if (SECTION_NON_CANCELABLE == in_info.m_section)
    {
        nonCancelable.emplace(*this);
    }
    if (in_info.m_cancelableStep)
    {
        StepUtilities::SendStepMessage(in_info.m_cancelableStep);
    }

    SQLRETURN rc = SQL_ERROR;
    try
    {
        LogEntrance(in_info.m_entranceName);
        // Before the pending close and the cancel check, because both may fail and their records
        // belong to this call.
        ClearDiagnosticsForCall(callLock.m_self);
        if (m_closeCursorPending.load(std::memory_order_acquire))
        {
            CloseCursorOfPendingCancel();
        }
        // Example: a call waits for the connection, so the count is 1, and SQLCancel sets the
        // flag. When the call gets here the work is skipped, the handler posts OperationCanceled
        // and the result is SQL_ERROR.
        if (cancelledWhileWaiting)
        {
            throw DSI::OperationCanceledException(ODBC_COMPONENT, orvex_wstring("OperationCanceled"));
        }
        rc = GetReturnCode(in_work(), m_diagMgr);
        // Reached when the work has returned. An entry with the always flag sends its message
        // further down instead, where an exception has been handled too.
        if (in_info.m_secondStep && !in_info.m_secondStepAlways)
        {
            StepUtilities::SendStepMessage(in_info.m_secondStep);
        }
    }
    catch (...)
    {
        rc = HandleCurrentException(in_info.m_name);
    }
    // The mark lasts for one entry: SQLCloseCursor has had its chance to read it in the work
    // above. It is cleared before EndCancelledCall, which may set it afresh for the next entry.
    m_cursorClosedByCancel = false;
    if (isCancelable)
    {
        // Unmarked first: a later cancel finds no running call.
        cancelable.reset();
        rc = EndCancelledCall(rc, cancelledWhileWaiting, in_info.m_name);
    }
    if (in_info.m_secondStep && in_info.m_secondStepAlways)
    {
        StepUtilities::SendStepMessage(in_info.m_secondStep);
    }
    return rc;
}

namespace {

// Entry descriptions: name, entrance name, conditional connection lock, steps, section.
#define ORVEX_ENTRY(name, cond, step1, step2, always, section, cancelStep) \
    static const EntryInfoAlias s_entry##name = {#name, #name, cond, step1, step2, always, section, cancelStep}

// Read the table by columns. SQLPrepareW, for example, wants the connection lock unless increased
// concurrency is on, sends its second message on failure as well, and is cancelable.
// SQLCloseCursor also wants that lock but sends its second message just on success, and cannot be
// cancelled.
ORVEX_ENTRY(SQLBindCol, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLBindParameter, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLCloseCursor, true, "GetConnectionLock_SQLCloseCursor", "FreeConnectionLock_SQLCloseCursor", false,
    SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLColAttributeW, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLDescribeColW, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLDescribeParam, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLExecute, false, nullptr, nullptr, false, SECTION_CANCELABLE, "SetCancelable_SQLExecute");
ORVEX_ENTRY(SQLExtendedFetch, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLFetch, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLFetchScroll, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLFreeStmt, true, "GetConnectionLock_SQLFreeStmt", "FreeConnectionLock_SQLFreeStmt", false,
    SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLGetCursorNameW, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLGetStmtAttrW, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLMoreResults, true, "GetConnectionLock_SQLMoreResults", "FreeConnectionLock_SQLMoreResults", true,
    SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLNumParams, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLNumResultCols, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLParamData, true, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLPrepareW, true, "GetConnectionLock_SQLPrepare", "FreeConnectionLock_SQLPrepare", true,
    SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLPutData, true, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLRowCount, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLSetCursorNameW, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLSetPos, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
ORVEX_ENTRY(SQLSetStmtAttrW, false, nullptr, nullptr, false, SECTION_NON_CANCELABLE, nullptr);
ORVEX_ENTRY(ExecuteCatalogFunction, false, nullptr, nullptr, false, SECTION_CANCELABLE, nullptr);
#undef ORVEX_ENTRY

// The entrance record of SQLExecDirectW keeps its historical spelling.
static const EntryInfoAlias s_entrySQLExecDirectW = {
    "SQLExecDirectW", "SQLExectDirectW", false, nullptr, nullptr, false, SECTION_CANCELABLE,
    "SetCancelable_SQLExecDirect"};

// Installs the next state of a state result, when it names one, and returns its code.
template <typename Result>
SQLRETURN ApplyResult(Statement& in_statement, Result&& in_result)
{
    // A null next state means the statement stays where it is. The code is returned either way, so
    // a result may report an error and still change the state.
    if (!in_result.m_nextState.IsNull())
    {
        in_statement.TransitionState(std::move(in_result.m_nextState));
    }
    return in_result.m_returnCode;
}

} // namespace

// ---- construction and teardown ---------------------------------------------------------------

Statement::Statement(Connection* in_parentConnection) :
    m_parentConnection(in_parentConnection),
    m_diagMgr(in_parentConnection->GetDSIConnection()->GetMessageSource()),
    m_log(in_parentConnection->GetDSIConnection()->GetLog()),
    m_currentARD(nullptr),
    m_currentAPD(nullptr),
    m_isCanceled(false),
    m_cancelableState(0),
    m_diagnosticsThread(),
    m_preparedBySQLPrepare(false)
{
    // Everything that can fail runs inside the try, because the destructor does not run for an
    // object whose constructor throws; the handler below undoes by hand what reaches outside the
    // object.
    DSI::IConnection* dsiConnection = m_parentConnection->GetDSIConnection();
    try
    {
        m_dsiStatement = dsiConnection->CreateStatement();
        if (m_dsiStatement.IsNull())
        {
            throw ODBCInternalException(orvex_wstring("InvalidStmt"));
        }
        // Until here the connection's log served, so that a failure to create the data store's
        // statement could still be logged.
        m_log = m_dsiStatement->GetLog();
        m_attributes.Reset(new StatementAttributes(*this, *m_parentConnection));
        m_dsiStatement->RegisterWarningListener(&m_diagMgr);
        // Locale and version have to be in place before InitializeDescriptors, which copies both
        // from this diagnostics manager into the four descriptors.
        m_diagMgr.SetLocale(m_parentConnection->GetDiagManager().GetLocale());
        m_diagMgr.SetODBCVersion(m_parentConnection->GetDiagManager().GetODBCVersion());
        InitializeDescriptors(dsiConnection->GetMessageSource());
        // Under the state lock: a change of the connection's attributes reaches the statement from
        // the making of its attributes on, and looks for a cursor in its state. The row bind type,
        // kept in the ARD, is read as the state is set: a later change reaches the state's ARD.
        AutoPtr<StatementState> first(new StatementState1(*this));
        {
            // The connection's attribute lock comes first, then the call lock, then the cancel
            // lock. The last two are in the order the entries use, so making a statement cannot
            // deadlock with them.
            CriticalSectionLock inherit(m_parentConnection->GetAttributes()->GetLock());
            CriticalSectionLock callLock(m_criticalSection);
            CriticalSectionLock stateLock(m_cancelLock);
            m_state = std::move(first);
            m_attributes->TakeConnectionRowBindType();
        }
        // A connection set to asynchronous statement execution passes that on to the new
        // statement. It goes through the normal attribute setter, after the state exists.
        if (m_parentConnection->GetStatementExecutionMode())
        {
            m_attributes->SetAttribute(
                SQL_ATTR_ASYNC_ENABLE,
                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_ASYNC_ENABLE_ON)),
                SQL_IS_UINTEGER);
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(m_log, __FILE__, NAMESPACE_NAME, CLASS_NAME, "Statement", __LINE__);
        // Before the members go: the diagnostics and the state lock go before the attributes.
        if (m_attributes)
        {
            m_attributes->LeaveConnection();
        }
        // Registered handles must not survive the object. The null checks cover a failure halfway:
        // if making the row descriptor throws, just the implementation parameter descriptor is set
        // and gets unregistered.
        Driver* driver = Driver::GetDriverUnchecked();
        if (driver)
        {
            if (m_implParamDesc)
            {
                driver->UnregisterImplDescriptor(m_implParamDesc->GetHandle());
            }
            if (m_implRowDesc)
            {
                driver->UnregisterImplDescriptor(m_implRowDesc->GetHandle());
            }
            if (m_implicitAPD)
            {
                driver->UnregisterAppDescriptor(m_implicitAPD->GetHandle());
            }
            if (m_implicitARD)
            {
                driver->UnregisterAppDescriptor(m_implicitARD->GetHandle());
            }
        }
        ORVEX_TRACE(1, "Rethrowing current exception");
        throw;
    }
}

// Cuts the ties to the outside first: the connection's attribute changes, the running task, the
// explicit descriptors that list this statement as a listener, and the driver's handle tables. An
// exception on the way is logged and goes no further, since a destructor must not let it out.
Statement::~Statement()
{
    try
    {
        // A change of the connection's attributes reaches the statement no more.
        if (m_attributes)
        {
            m_attributes->LeaveConnection();
        }
        if (HasTaskAtomic())
        {
            // Waits for a running task, then calls OnTaskFinished and deletes it.
            SetTask(nullptr);
        }
        // Pairs with the entering notice sent by TransitionState. A statement destroyed in the
        // middle of need data would otherwise stay counted with the connection.
        if (m_state && m_state->IsNeedDataState())
        {
            m_parentConnection->OnChildStatementExitingNeedData();
        }
        // Explicit descriptors are not owned here and can outlive the statement, so they must not
        // keep a pointer to it as a listener. The implicit ones end with the statement and were
        // not registered with.
        if (m_currentAPD && m_currentAPD->IsExplicit())
        {
            m_currentAPD->UnregisterListener(this);
        }
        if (m_currentARD && m_currentARD->IsExplicit())
        {
            m_currentARD->UnregisterListener(this);
        }
        Driver* driver = Driver::GetDriverUnchecked();
        if (driver)
        {
            // Calls that found an implicit descriptor end first; later ones find none.
            Descriptor* const implicit[] = {m_implParamDesc.Get(), m_implRowDesc.Get(), m_implicitAPD.Get(), m_implicitARD.Get()};
            // Three passes, in this order: announce the release on all four, unregister their
            // handles, and then wait for calls still inside. Waiting before the handles are gone
            // would leave room for a new call to enter after the wait.
            for (Descriptor* descriptor : implicit)
            {
                if (nullptr != descriptor)
                {
                    descriptor->BeginRelease();
                }
            }
            if (m_implParamDesc)
            {
                driver->UnregisterImplDescriptor(m_implParamDesc->GetHandle());
            }
            if (m_implRowDesc)
            {
                driver->UnregisterImplDescriptor(m_implRowDesc->GetHandle());
            }
            if (m_implicitAPD)
            {
                driver->UnregisterAppDescriptor(m_implicitAPD->GetHandle());
            }
            if (m_implicitARD)
            {
                driver->UnregisterAppDescriptor(m_implicitARD->GetHandle());
            }
            for (Descriptor* descriptor : implicit)
            {
                if (nullptr != descriptor)
                {
                    descriptor->WaitForCallsToLeave();
                }
            }
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(m_log, __FILE__, NAMESPACE_NAME, CLASS_NAME, "~Statement", __LINE__);
    }
    // The query manager goes before the data engine, both before the descriptors.
    m_queryManager.Reset();
    m_dataEngine.Reset();
}

// Returns true with the connection's lock held, false without it. The wait is cut into slices of
// 20 ms, and after each failed slice the release flag is looked at, so a call blocked by a
// disconnect gives up about 20 ms after the release begins instead of waiting for a lock whose
// holder waits for it.
bool Statement::EnterConnectionLock()
{
    const Support::CriticalSection& lock = m_parentConnection->GetCriticalSection();
    // An uncontended lock is had without reading the clock, and without asking whether a release
    // has begun.
    if (lock.TryEnter())
    {
        return true;
    }
    while (!lock.TryEnterUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)))
    {
        if (IsReleasing())
        {
            return false;
        }
    }
    return true;
}

// Waits first for the task, then for the synchronous calls, and last enters and leaves the call
// lock, which lets whichever call still holds it finish. The lock is not kept on return.
void Statement::WaitForCalls()
{
    WaitForRunningTask();
    WaitForSynchronousCalls();
    const CriticalSectionLock callLock(m_criticalSection);
}

// Makes the four implicit descriptors and registers their handles with the driver. Each is
// registered while a local pointer owns it and moved into its member right after, so a failure
// leaves the members made so far set, which is what the constructor's handler relies on to
// unregister them.
void Statement::InitializeDescriptors(const SharedPtr<DSI::IMessageSource>& in_messageSource)
{
    Driver* driver = Driver::GetDriverUnchecked();
    const std::string locale = m_diagMgr.GetLocale();
    const std::uint32_t version = m_diagMgr.GetODBCVersion();

    AutoPtr<ImplParamDescriptor> ipd(new ImplParamDescriptor(in_messageSource, m_log, this));
    ipd->GetDiagManager().SetLocale(locale);
    ipd->GetDiagManager().SetODBCVersion(version);
    driver->RegisterImplDescriptor(ipd.Get());
    m_implParamDesc = std::move(ipd);

    AutoPtr<ImplRowDescriptor> ird(new ImplRowDescriptor(in_messageSource, m_log, this));
    ird->GetDiagManager().SetLocale(locale);
    ird->GetDiagManager().SetODBCVersion(version);
    driver->RegisterImplDescriptor(ird.Get());
    m_implRowDesc = std::move(ird);

    AutoPtr<ImplicitAppDescriptor> apd(new ImplicitAppDescriptor(in_messageSource, m_log, false, this));
    apd->GetDiagManager().SetLocale(locale);
    apd->GetDiagManager().SetODBCVersion(version);
    driver->RegisterAppDescriptor(apd.Get());
    m_implicitAPD = std::move(apd);

    AutoPtr<ImplicitAppDescriptor> ard(new ImplicitAppDescriptor(in_messageSource, m_log, true, this));
    ard->GetDiagManager().SetLocale(locale);
    ard->GetDiagManager().SetODBCVersion(version);
    driver->RegisterAppDescriptor(ard.Get());
    m_implicitARD = std::move(ard);

    // The statement starts on its implicit descriptors. These pointers own nothing: they may later
    // point to an explicit descriptor, and DropDescriptor brings them back to the implicit ones.
    m_currentAPD = m_implicitAPD.Get();
    m_currentARD = m_implicitARD.Get();
}

// ---- helpers of the entries ------------------------------------------------------------------

void Statement::LogAttribute(SQLINTEGER in_attribute)
{
    INFO_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, "Attribute", "Attribute: %s (%ld)",
        StatementLogNames::GetStmtAttrString(in_attribute), static_cast<long>(in_attribute));
}

// Must be called from inside a catch block: the bare throw below picks up the exception in flight,
// and without one the program would terminate. It sorts the exception by type, posts one record
// where it can, swallows whatever fails on the way and returns SQL_ERROR, so that no exception
// crosses the ODBC interface.
SQLRETURN Statement::HandleCurrentException(const char* in_functionName)
{
    const char* prefix = nullptr;
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        try
        {
            // Posted before it is traced and logged: if either of those throws, the application
            // still finds its record.
            m_diagMgr.PostError(e);
            if (ORVEX_TRACE_ON(1)) { Impl::TraceError(prefix, in_functionName, __FILE__, __LINE__, e); }
            ERROR_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, in_functionName, e);
        }
        catch (...)
        {
        }
    }
    catch (const std::bad_alloc&)
    {
        try
        {
            ErrorException e(DIAG_MEM_ALLOC_ERR, ODBC_COMPONENT, orvex_wstring("MemAllocErr"));
            m_diagMgr.PostError(e);
            if (ORVEX_TRACE_ON(1)) { Impl::TraceError(prefix, in_functionName, __FILE__, __LINE__, e); }
            ERROR_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, in_functionName, e);
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        bool posted = false;
        AutoPtr<ErrorException> error;
        try
        {
            std::vector<LocalizableString> parameters;
            // An exception of an unknown kind is wrapped as a general error, with its message as
            // the parameter of the text.
            parameters.push_back(LocalizableString(ErrorException::GetCurrentExceptionMessage()));
            error.Reset(new ErrorException(DIAG_GENERAL_ERROR,
                LocalizableDiagnostic(ODBC_COMPONENT, orvex_wstring("GenErr1"), std::move(parameters))));
            // The text is built once before the record is posted. If building it throws, nothing
            // is posted and the logging below is skipped as well.
            error->GetMessageText(m_diagMgr.GetMessageSource(), m_diagMgr.GetLocale());
            m_diagMgr.PostError(*error);
            posted = true;
        }
        catch (...)
        {
        }
        if (posted)
        {
            try
            {
                if (ORVEX_TRACE_ON(1)) { Impl::TraceError(prefix, in_functionName, __FILE__, __LINE__, *error); }
                ERROR_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, in_functionName, *error);
            }
            catch (...)
            {
                Impl::LogSwallowedException(m_log, __FILE__, NAMESPACE_NAME, CLASS_NAME, in_functionName, __LINE__,
                    "ERROR_LOG");
            }
        }
    }
    return SQL_ERROR;
}

// Only SQL_SUCCESS is changed. With a warning posted it becomes SQL_SUCCESS_WITH_INFO, which tells
// the application to fetch the records; SQL_NO_DATA, SQL_ERROR and other codes pass through as
// they are.
SQLRETURN Statement::GetReturnCode(SQLRETURN in_returnCode, const DiagManager& in_diagManager)
{
    if ((SQL_SUCCESS == in_returnCode) && in_diagManager.HasWarningPosted())
    {
        return SQL_SUCCESS_WITH_INFO;
    }
    return in_returnCode;
}

// ---- entry methods ---------------------------------------------------------------------------

SQLRETURN Statement::SQLBindCol(
    SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType,
    SQLPOINTER in_targetValue,
    SQLLEN in_bufferLength,
    SQLLEN* in_strLenOrInd)
{
    return RunEntry(s_entrySQLBindCol, [&]() -> SQLRETURN {
        try
        {
            m_state->SQLBindCol(in_column, in_targetType, in_targetValue, in_bufferLength, in_strLenOrInd);
        }
        catch (const InvalidCTypeException& e)
        {
            // A bad C type surfaces as its own exception type; it is rethrown with the diagnostic
            // ODBC has for an invalid buffer type, keeping the original message.
            throw ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetLocalizableDiagnostic());
        }
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLBindParameter(
    SQLUSMALLINT in_parameterNumber,
    SQLSMALLINT in_inputOutputType,
    SQLSMALLINT in_valueType,
    SQLSMALLINT in_parameterType,
    SQLULEN in_columnSize,
    SQLSMALLINT in_decimalDigits,
    SQLPOINTER in_parameterValue,
    SQLLEN in_bufferLength,
    SQLLEN* in_strLenOrInd)
{
    return RunEntry(s_entrySQLBindParameter, [&]() -> SQLRETURN {
        m_state->SQLBindParameter(in_parameterNumber, in_inputOutputType, in_valueType, in_parameterType,
            in_columnSize, in_decimalDigits, in_parameterValue, in_bufferLength, in_strLenOrInd);
        return SQL_SUCCESS;
    });
}

// Tries three things in turn: signal a marked call under the cancel lock alone; failing that, take
// the call lock without waiting and let the state cancel; and if that lock is busy, look again for
// a marked call or else leave a flag. A blocking wait for the call lock would hold the cancel back
// until the call it is meant for had ended.
SQLRETURN Statement::SQLCancel()
{
    SQLRETURN result = SQL_SUCCESS;
    {
        CriticalSectionLock stateLock(m_cancelLock);
        if (CancelRunningCall(result))
        {
            // A running call: only the data store and the query manager are signalled.
            return result;
        }
    }
    // No cancelable call runs. The state may close a cursor or leave need data, which takes the
    // descriptors' lock (the call lock), so the call lock comes first, as in every other entry.
    // SQLCancel never waits for it: while another thread is inside a call that cannot be
    // cancelled, there is nothing to cancel, and that call goes on.
    if (!m_criticalSection.TryEnter())
    {
        // The other call may have become cancelable meanwhile, or still be on its way there.
        CriticalSectionLock stateLock(m_cancelLock);
        // When this also finds no marked call, the choice is between a counted call, which will
        // read its flag on the way in, and an open cursor, which is left for the next entry to
        // close. With neither, the cancel returns SQL_SUCCESS without effect on the state.
        if (!CancelRunningCall(result))
        {
            CancelWaitingTask();
            if (0 != m_callsWaiting.load(std::memory_order_acquire))
            {
                m_cancelOfWaitingCall = true;
            }
            else if (m_state->HasCursor())
            {
                // A call that cannot be cancelled holds the statement: the next entry closes.
                m_closeCursorPending.store(true, std::memory_order_release);
            }
        }
        return result;
    }
    // Declared before the state lock, so the cancel lock is left first and the call lock second,
    // the reverse of how they were taken.
    struct Leave
    {
        const CriticalSection& m_lock;
        ~Leave() { m_lock.Leave(); }
    } leave{m_criticalSection};
    CriticalSectionLock stateLock(m_cancelLock);
    return CancelUnderStateLock();
}

// Tells a call that has stopped waiting whether a cancel came meanwhile. On true the
// OperationCanceled record is already posted; on false the records are untouched and the call may
// go on.
bool Statement::EndWaitingCall()
{
    return EndWait(nullptr);
}

// A timeout ends the wait with an error in either case: if a cancel came as well, its record is
// posted in place of the expiry.
void Statement::EndExpiredWaitingCall(std::uint32_t in_seconds)
{
    const std::vector<orvex_wstring> parameters{orvex_wstring(std::to_string(in_seconds))};
    const ErrorException expiry(DIAG_TIMEOUT_EXPIRED, ODBC_COMPONENT, orvex_wstring("QueryTimeoutExpired"), parameters);
    EndWait(&expiry);
}

// The call must have been added to m_callsWaiting before, since it is taken off here. The cancel
// lock is left before the call lock is entered: holding it across would reverse the order of
// RunEntry, which enters the call lock first, and the two could then block each other.
bool Statement::EndWait(const ErrorException* in_expiry)
{
    bool cancelled = false;
    {
        CriticalSectionLock stateLock(m_cancelLock);
        // Count, test and reset happen under one hold of the cancel lock. A cancel therefore comes
        // either before, and is seen here, or after, and no longer finds this call counted.
        m_callsWaiting.fetch_sub(1, std::memory_order_acq_rel);
        cancelled = m_cancelOfWaitingCall || IsCancelOfRunningCall();
        m_cancelOfWaitingCall = false;
    }
    if (!cancelled && (nullptr == in_expiry))
    {
        return false;
    }
    // The records are the call's, under the call lock as every call's.
    const CallLock callLock(m_criticalSection, pthread_self());
    ClearDiagnosticsForCall(callLock.m_self);
    if (cancelled)
    {
        m_diagMgr.PostError(DSI::OperationCanceledException(ODBC_COMPONENT, orvex_wstring("OperationCanceled")));
    }
    else
    {
        m_diagMgr.PostError(*in_expiry);
    }
    return true;
}

// Looks without consuming: the flag stays set until EndWait or RunEntry takes it, so a waiting
// loop can ask repeatedly.
bool Statement::IsWaitingCallCancelled()
{
    CriticalSectionLock stateLock(m_cancelLock);
    return m_cancelOfWaitingCall || IsCancelOfRunningCall();
}

// A cancel of a cancelable call marks no waiting call: the wait inside that call sees it here.
bool Statement::IsCancelOfRunningCall() const
{
    // Both parts are needed. A cancel that found no running call also sets m_isCanceled, and it
    // stays set until the next section clears it, so on its own it says nothing about the present
    // call.
    return m_isCanceled && IsInCancelableFunction();
}

// An attribute without a value gives 0. Larger values are cut to what 32 bits hold: 4294967296
// comes back as 4294967295, where a plain cast would turn it into 0.
std::uint32_t Statement::GetQueryTimeoutSeconds()
{
    const CallLock callLock(m_criticalSection, pthread_self());
    const AttributeData* const value = m_attributes->GetAttribute(SQL_ATTR_QUERY_TIMEOUT);
    if (nullptr == value)
    {
        return 0;
    }
    const std::uint64_t seconds = value->GetUIntNativeValue();
    return (seconds > 0xFFFFFFFFull) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
}

// Does the closing that SQLCancel could not do while another call held the statement. The request
// is withdrawn before the cursor is looked for, so one that has become pointless, because the
// cursor went in the meantime, is dropped.
void Statement::CloseCursorOfPendingCancel()
{
    {
        CriticalSectionLock stateLock(m_cancelLock);
        m_closeCursorPending.store(false, std::memory_order_relaxed);
        if (!m_state->HasCursor())
        {
            return;
        }
    }
    TransitionState(m_state->SQLFreeStmt(SQL_CLOSE));
    // Example: a cancel leaves the request and the next entry is SQLCloseCursor. The cursor is
    // closed here, the work then finds this mark and no cursor, and returns SQL_SUCCESS instead of
    // an invalid cursor state.
    m_cursorClosedByCancel = true;
}

// Runs after the call has been unmarked, still under the call lock. Without a cancel, or without
// an open cursor, the code is returned as it came. A cancelled SQLExecute that returned
// SQL_SUCCESS with a cursor has the cursor closed and ends as SQL_ERROR with an OperationCanceled
// record.
SQLRETURN Statement::EndCancelledCall(SQLRETURN in_returnCode, bool in_cancelledWhileWaiting, const char* in_functionName)
{
    {
        CriticalSectionLock stateLock(m_cancelLock);
        if ((!m_isCanceled && !in_cancelledWhileWaiting) || !m_state->HasCursor())
        {
            return in_returnCode;
        }
    }
    // The driver managers take a cancelled call's cursor for closed: it is, and a call that ended
    // before it saw the cancel fails as cancelled all the same.
    try
    {
        TransitionState(m_state->SQLFreeStmt(SQL_CLOSE));
        m_cursorClosedByCancel = true;
        // The call has already failed and posted its own record, so no second one is added.
        if (SQL_ERROR == in_returnCode)
        {
            return in_returnCode;
        }
        // Thrown just to reach the handler below, which posts and logs it like an error of the
        // work itself and supplies SQL_ERROR. A failure to close the cursor takes the same way.
        throw DSI::OperationCanceledException(ODBC_COMPONENT, orvex_wstring("OperationCanceled"));
    }
    catch (...)
    {
        return HandleCurrentException(in_functionName);
    }
}

// The caller holds the cancel lock. Returns false, with out_result unchanged, if no cancelable
// call is marked; otherwise the cancel is carried out and its code stored.
bool Statement::CancelRunningCall(SQLRETURN& out_result)
{
    // Marked before the test: a call that leaves afterwards sees the mark and waits on the lock,
    // so that it stays cancelable until this cancel is done.
    if (0 == (m_cancelableState.fetch_or(CANCEL_RUNNING, std::memory_order_acq_rel) & IN_CANCELABLE_FUNCTION))
    {
        // fetch_or gave back the bits from before, without a running call among them, so this
        // cancel's own mark is taken off again. The call's bit is left alone, as a call may set it
        // at any moment.
        m_cancelableState.fetch_and(~CANCEL_RUNNING, std::memory_order_release);
        return false;
    }
    // Takes the mark off on every way out, but after the cancel is done. Until then the section's
    // destructor fails its exchange, as both bits are set, and waits for the cancel lock.
    struct Unmark
    {
        std::atomic<unsigned>& m_state;
        ~Unmark() { m_state.fetch_and(~CANCEL_RUNNING, std::memory_order_release); }
    } unmark{m_cancelableState};
    out_result = CancelUnderStateLock();
    return true;
}

// The caller holds the cancel lock, and the call lock too unless a cancelable call is running. In
// the running case the state, the records and the cursor are in use by the other thread, so the
// cancel is limited to signalling; otherwise the statement is idle and its state may be changed.
SQLRETURN Statement::CancelUnderStateLock()
{
    // A cancel from another thread (a watchdog) keeps the records of the last call, such as its
    // HY008, for the thread that made it.
    const bool inCancelableFunction = IsInCancelableFunction();
    if (!inCancelableFunction && !IsAsyncEnabledAtomic() && pthread_equal(pthread_self(), m_diagnosticsThread))
    {
        m_diagMgr.Clear();
    }
    m_isCanceled = true;
    // With the call lock in this thread's hands, a counted call is still short of its own section,
    // for instance waiting for the connection. The flag makes it fail as cancelled when it gets
    // there.
    if (!inCancelableFunction && (0 != m_callsWaiting.load(std::memory_order_acquire)))
    {
        m_cancelOfWaitingCall = true;
    }
    if (!inCancelableFunction)
    {
        CancelWaitingTask();
    }
    try
    {
        LogEntrance("SQLCancel");
        const bool hadCursor = m_state->HasCursor();
        AutoPtr<StatementState> next = m_state->SQLCancel();
        if (next)
        {
            if (inCancelableFunction)
            {
                // The running call is still using the current state, so the proposed one is thrown
                // away; EndCancelledCall closes the cursor when that call ends.
                next.Reset();
            }
            else
            {
                // Enters the cancel lock a second time on this thread, so the lock has to admit
                // its owner again. The same happens in each non-cancelable entry that changes the
                // state.
                TransitionState(std::move(next));
                m_cursorClosedByCancel = hadCursor && !m_state->HasCursor();
            }
        }
        return GetReturnCode(SQL_SUCCESS, m_diagMgr);
    }
    catch (...)
    {
        try
        {
            ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
            // The records belong to the running call and its thread, so a failed cancel of such a
            // call is traced and logged but not posted.
            if (!inCancelableFunction)
            {
                m_diagMgr.PostError(error);
            }
            if (ORVEX_TRACE_ON(1)) { Impl::TraceError(nullptr, "SQLCancel", __FILE__, __LINE__, error); }
            ERROR_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, "SQLCancel", error);
        }
        catch (...)
        {
            Impl::LogSwallowedException(m_log, __FILE__, NAMESPACE_NAME, CLASS_NAME, "SQLCancel", __LINE__,
                "ERROR_LOG");
        }
        return SQL_ERROR;
    }
}

SQLRETURN Statement::SQLCloseCursor()
{
    return RunEntry(s_entrySQLCloseCursor, [&]() -> SQLRETURN {
        // A manager that took a cancel for one of a running call still sees the cursor the cancel
        // closed: closing it once more is no error.
        if (m_cursorClosedByCancel && !m_state->HasCursor())
        {
            return SQL_SUCCESS;
        }
        TransitionState(m_state->SQLCloseCursor());
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLColAttributeW(
    SQLUSMALLINT in_column,
    SQLUSMALLINT in_fieldIdentifier,
    SQLPOINTER out_characterAttribute,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    return RunEntry(s_entrySQLColAttributeW, [&]() -> SQLRETURN {
        INFO_LOG(m_log, NAMESPACE_NAME, CLASS_NAME, "SQLColAttributeW", "FieldIdentifier: %s (%u)",
            StatementLogNames::GetColAttrString(in_fieldIdentifier), static_cast<unsigned>(in_fieldIdentifier));
        return ApplyResult(*this, m_state->SQLColAttributeW(in_column, in_fieldIdentifier, out_characterAttribute,
            in_bufferLength, out_stringLength, out_numericAttribute));
    });
}

SQLRETURN Statement::SQLDescribeColW(
    SQLUSMALLINT in_column,
    SQLWCHAR* out_columnName,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_nameLength,
    SQLSMALLINT* out_dataType,
    SQLULEN* out_columnSize,
    SQLSMALLINT* out_decimalDigits,
    SQLSMALLINT* out_nullable)
{
    return RunEntry(s_entrySQLDescribeColW, [&]() -> SQLRETURN {
        m_state->SQLDescribeColW(in_column, out_columnName, in_bufferLength, out_nameLength, out_dataType,
            out_columnSize, out_decimalDigits, out_nullable);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLDescribeParam(
    SQLUSMALLINT in_parameterNumber,
    SQLSMALLINT* out_dataType,
    SQLULEN* out_parameterSize,
    SQLSMALLINT* out_decimalDigits,
    SQLSMALLINT* out_nullable)
{
    return RunEntry(s_entrySQLDescribeParam, [&]() -> SQLRETURN {
        m_state->SQLDescribeParam(in_parameterNumber, out_dataType, out_parameterSize, out_decimalDigits,
            out_nullable);
        // The state has filled the outputs by now. The driver's semantics object is told about a
        // size of 0 first and then gets the same output pointers, so it can still change what the
        // application will see.
        DSI::ODBCSemantics& semantics = Driver::GetDriverUnchecked()->GetSemantics();
        if (out_parameterSize && (0 == *out_parameterSize))
        {
            semantics.OnSqlDescribeParamReturnsZeroSize(m_dsiStatement.Get());
        }
        ImplParamDescriptorRecord* record = m_implParamDesc->GetRecordOrDefault(in_parameterNumber);
        if (!record)
        {
            throw ODBCInternalException(orvex_wstring("InvalidDescIndex"));
        }
        semantics.SQLDescribeParamPostHook(m_dsiStatement.Get(), in_parameterNumber, out_dataType,
            reinterpret_cast<std::uintptr_t*>(out_parameterSize), out_decimalDigits, out_nullable,
            record->GetMetadata());
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    return RunEntry(s_entrySQLExecDirectW, [&]() -> SQLRETURN {
        // Zero and negative lengths are refused here, before the state sees them, with the
        // exception of SQL_NTS, itself negative, which marks null-terminated text.
        if ((in_textLength <= 0) && (SQL_NTS != in_textLength))
        {
            throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_COMPONENT, orvex_wstring("InvalidStrOrBuffLen"));
        }
        return ApplyResult(*this, m_state->SQLExecDirectW(in_statementText, in_textLength));
    });
}

SQLRETURN Statement::SQLExecute()
{
    return RunEntry(s_entrySQLExecute, [&]() -> SQLRETURN { return ApplyResult(*this, m_state->SQLExecute()); });
}

SQLRETURN Statement::SQLExtendedFetch(
    SQLUSMALLINT in_fetchOrientation,
    SQLLEN in_fetchOffset,
    SQLULEN* out_rowCount,
    SQLUSMALLINT* out_rowStatusArray)
{
    return RunEntry(s_entrySQLExtendedFetch, [&]() -> SQLRETURN {
        return ApplyResult(
            *this, m_state->SQLExtendedFetch(in_fetchOrientation, in_fetchOffset, out_rowCount, out_rowStatusArray));
    });
}

SQLRETURN Statement::SQLFetch()
{
    return RunEntry(s_entrySQLFetch, [&]() -> SQLRETURN { return ApplyResult(*this, m_state->SQLFetch()); });
}

SQLRETURN Statement::SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset)
{
    return RunEntry(s_entrySQLFetchScroll, [&]() -> SQLRETURN {
        return ApplyResult(*this, m_state->SQLFetchScroll(in_fetchOrientation, in_fetchOffset));
    });
}

SQLRETURN Statement::SQLFreeStmt(SQLUSMALLINT in_option)
{
    return RunEntry(s_entrySQLFreeStmt, [&]() -> SQLRETURN {
        TransitionState(m_state->SQLFreeStmt(in_option));
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLGetCursorNameW(SQLWCHAR* out_cursorName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength)
{
    return RunEntry(s_entrySQLGetCursorNameW, [&]() -> SQLRETURN {
        m_state->SQLGetCursorNameW(out_cursorName, in_bufferLength, out_nameLength);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLGetData(
    SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType,
    SQLPOINTER out_targetValue,
    SQLLEN in_bufferLength,
    SQLLEN* out_strLenOrInd)
{
    // Has a path of its own beside RunEntry: no connection lock and no waiting count, just the
    // call lock. The body is separate so that a caller already holding that lock can use it,
    // passing its own thread id.
    const CallLock callLock(m_criticalSection, pthread_self());
    return SQLGetDataHeld(callLock.m_self, in_column, in_targetType, out_targetValue, in_bufferLength, out_strLenOrInd);
}

SQLRETURN Statement::SQLGetDataHeld(
    pthread_t in_self,
    SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType,
    SQLPOINTER out_targetValue,
    SQLLEN in_bufferLength,
    SQLLEN* out_strLenOrInd)
{
    std::optional<CancelableStatementSection> cancelable;
    // Whether a cancel can reach this call is a driver-wide setting. When it is off, no section is
    // opened and the check for a cancelled call at the end is skipped.
    if (Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously)
    {
        cancelable.emplace(*this);
    }
    SQLRETURN rc = SQL_ERROR;
    try
    {
        ClearDiagnosticsForCall(in_self);
        if (nullptr == out_targetValue)
        {
            // A driver manager refuses it before the call comes here; a driver loaded without one
            // refuses it alike.
            throw ErrorException(DIAG_INVALID_NULL_PTR, ODBC_COMPONENT, orvex_wstring("InvalidArgumentValue"));
        }
        StatementState* state = m_state.Get();
        // With a cursor open, the data is read straight from the cursor into the application's
        // buffer, without asking the state. A null cursor here means there is no fetched rowset to
        // read from, reported as an invalid cursor state. Without a cursor the state decides, and
        // usually has an error to report.
        if (state->HasCursor())
        {
            ForwardOnlyCursor* const cursor = GetFetchedRowsetCursor();
            if (nullptr == cursor)
            {
                throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT, orvex_wstring("InvalidCursorState"));
            }
            rc = cursor->GetData(
                *m_currentARD, in_column, in_targetType, out_targetValue, in_bufferLength, out_strLenOrInd);
        }
        else
        {
            rc = ApplyResult(
                *this, state->SQLGetData(in_column, in_targetType, out_targetValue, in_bufferLength, out_strLenOrInd));
        }
        rc = GetReturnCode(rc, m_diagMgr);
    }
    catch (...)
    {
        rc = HandleCurrentException("SQLGetData");
    }
    if (cancelable)
    {
        // Unmarked before the check, as in RunEntry, so a cancel arriving later no longer counts
        // for this call. False is passed because this path does not count itself as waiting.
        cancelable.reset();
        rc = EndCancelledCall(rc, false, "SQLGetData");
    }
    return rc;
}

SQLRETURN Statement::SQLGetStmtAttrW(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    return RunEntry(s_entrySQLGetStmtAttrW, [&]() -> SQLRETURN {
        LogAttribute(in_attribute);
        m_state->SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLMoreResults()
{
    return RunEntry(s_entrySQLMoreResults, [&]() -> SQLRETURN { return ApplyResult(*this, m_state->SQLMoreResults()); });
}

SQLRETURN Statement::SQLNumParams(SQLSMALLINT* out_parameterCount)
{
    return RunEntry(s_entrySQLNumParams, [&]() -> SQLRETURN {
        m_state->SQLNumParams(out_parameterCount);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLNumResultCols(SQLSMALLINT* out_columnCount)
{
    return RunEntry(s_entrySQLNumResultCols, [&]() -> SQLRETURN {
        m_state->SQLNumResultCols(out_columnCount);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLParamData(SQLPOINTER* out_value)
{
    return RunEntry(s_entrySQLParamData, [&]() -> SQLRETURN { return ApplyResult(*this, m_state->SQLParamData(out_value)); });
}

SQLRETURN Statement::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    return RunEntry(s_entrySQLPrepareW, [&]() -> SQLRETURN {
        return ApplyResult(*this, m_state->SQLPrepareW(in_statementText, in_textLength));
    });
}

SQLRETURN Statement::SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd)
{
    return RunEntry(s_entrySQLPutData, [&]() -> SQLRETURN {
        return ApplyResult(*this, m_state->SQLPutData(in_data, in_strLenOrInd));
    });
}

SQLRETURN Statement::SQLRowCount(SQLLEN* out_rowCount)
{
    return RunEntry(s_entrySQLRowCount, [&]() -> SQLRETURN {
        m_state->SQLRowCount(out_rowCount);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength)
{
    return RunEntry(s_entrySQLSetCursorNameW, [&]() -> SQLRETURN {
        m_state->SQLSetCursorNameW(in_cursorName, in_nameLength);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType)
{
    return RunEntry(s_entrySQLSetPos, [&]() -> SQLRETURN {
        TransitionState(m_state->SQLSetPos(in_rowNumber, in_operation, in_lockType));
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    return RunEntry(s_entrySQLSetStmtAttrW, [&]() -> SQLRETURN {
        LogAttribute(in_attribute);
        m_state->SQLSetStmtAttrW(in_attribute, in_value, in_stringLength);
        return SQL_SUCCESS;
    });
}

SQLRETURN Statement::ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Variant>& in_parameters)
{
    return RunEntry(s_entryExecuteCatalogFunction, [&]() -> SQLRETURN {
        return ApplyResult(*this, m_state->ExecuteCatalogFunction(in_functionId, in_parameters));
    });
}

// ---- services --------------------------------------------------------------------------------

void Statement::TransitionState(AutoPtr<StatementState> in_nextState)
{
    // States return null when nothing changes, so callers can pass the result on without testing
    // it.
    if (in_nextState.IsNull())
    {
        return;
    }
    // Noted before the swap, since the old state is gone by the time the connection is told.
    bool oldHasCursor;
    bool newHasCursor;
    bool oldNeedData;
    bool newNeedData;
    {
        CriticalSectionLock stateLock(m_cancelLock);
        oldHasCursor = m_state->HasCursor();
        oldNeedData = m_state->IsNeedDataState();
        newHasCursor = in_nextState->HasCursor();
        newNeedData = in_nextState->IsNeedDataState();
        // A state may hand back itself. Both pointers would then own one object, so the argument
        // gives it up, and as nothing changed the connection hears nothing.
        if (in_nextState.Get() == m_state.Get())
        {
            in_nextState.Detach();
            return;
        }
        // The old state goes with the swapped pointer at the end of this scope.
        m_state.Swap(in_nextState);
    }
    // After the swap this pointer owns the old state. It is deleted outside the scope that took
    // the cancel lock, and before the notices go out.
    in_nextState.Reset();
    // Only a change is reported: going from one cursor state to another sends nothing, so opened
    // and closed notices stay paired in the connection. The need-data notices below follow the
    // same rule.
    if (oldHasCursor && !newHasCursor)
    {
        m_parentConnection->NotifyCursorClosed();
    }
    else if (!oldHasCursor && newHasCursor)
    {
        m_parentConnection->NotifyCursorOpened();
    }
    if (!oldNeedData && newNeedData)
    {
        m_parentConnection->OnChildStatementEnteringNeedData();
    }
    else if (oldNeedData && !newNeedData)
    {
        m_parentConnection->OnChildStatementExitingNeedData();
    }
}

bool Statement::HasCursor()
{
    CriticalSectionLock stateLock(m_cancelLock);
    // A statement still being made has no state yet, and no cursor.
    return !m_state.IsNull() && m_state->HasCursor();
}

SQLRETURN Statement::EndTransaction(SQLSMALLINT in_completionType, bool in_flag)
{
    // Call lock first, then the section with the cancel lock, as in RunEntry. A cancel from
    // another thread waits until the state has dealt with the end of the transaction.
    CriticalSectionLock callLock(m_criticalSection);
    NonCancelableStatementSection section(*this);
    try
    {
        LogEntrance("EndTransaction");
        StatementStateResult result = m_state->EndTransaction(in_completionType, in_flag);
        TransitionState(std::move(result.m_nextState));
        return GetReturnCode(result.m_returnCode, m_diagMgr);
    }
    catch (...)
    {
        return HandleCurrentException("EndTransaction");
    }
}

void Statement::SetARDExplicitDescriptor(AppDescriptor* in_descriptor)
{
    // The old descriptor is left before the new one is joined. Setting the same explicit
    // descriptor again thus ends with one registration. An implicit descriptor belongs to the
    // statement and needs no listener.
    if (m_currentARD && m_currentARD->IsExplicit())
    {
        m_currentARD->UnregisterListener(this);
    }
    if (in_descriptor->IsExplicit())
    {
        in_descriptor->RegisterListener(this);
    }
    m_currentARD = in_descriptor;
}

void Statement::SetAPDExplicitDescriptor(AppDescriptor* in_descriptor)
{
    // Registration is handled per role: a descriptor serving as both APD and ARD is registered
    // with once for each, and each setter takes off its own.
    if (m_currentAPD && m_currentAPD->IsExplicit())
    {
        m_currentAPD->UnregisterListener(this);
    }
    if (in_descriptor->IsExplicit())
    {
        in_descriptor->RegisterListener(this);
    }
    m_currentAPD = in_descriptor;
}

bool Statement::IsOriginalImplicitARD(AppDescriptor* in_descriptor) const
{
    return in_descriptor == m_implicitARD.Get();
}

bool Statement::IsOriginalImplicitAPD(AppDescriptor* in_descriptor) const
{
    return in_descriptor == m_implicitAPD.Get();
}

// Puts the implicit descriptor back in every role the explicit one holds. If it is both APD and
// ARD, the first branch resets the APD and control falls through to the ARD at the end; if it is
// just the APD, the early return leaves the ARD alone. A descriptor in neither role is an internal
// error.
void Statement::DropDescriptor(Descriptor* in_descriptor)
{
    if (!in_descriptor->IsExplicit())
    {
        throw ODBCInternalException(orvex_wstring("DropImplicitAppDesc"));
    }
    const bool isCurrentARD = (static_cast<Descriptor*>(m_currentARD) == in_descriptor);
    if (static_cast<Descriptor*>(m_currentAPD) == in_descriptor)
    {
        SetAPDExplicitDescriptor(m_implicitAPD.Get());
        if (!isCurrentARD)
        {
            return;
        }
    }
    else if (!isCurrentARD)
    {
        throw ODBCInternalException(orvex_wstring("ExplAppDescNotFound"));
    }
    SetARDExplicitDescriptor(m_implicitARD.Get());
}

void Statement::DropDescriptorAfterCalls(Descriptor* in_descriptor)
{
    // A call of another thread that reads the descriptor ends before it goes.
    const CriticalSectionLock callLock(m_criticalSection);
    DropDescriptor(in_descriptor);
}

bool Statement::IsAwaitingData()
{
    // The state changes under the cancel lock, which no long call holds.
    const CriticalSectionLock stateLock(m_cancelLock);
    return m_state && m_state->IsNeedDataState();
}

void Statement::ReplaceQueryManager(AutoPtr<QueryManager> in_queryManager)
{
    AutoPtr<QueryManager> old;
    AutoPtr<DSI::IDataEngine> oldEngine;
    {
        CriticalSectionLock stateLock(m_cancelLock);
        // Asked before the move below empties the argument.
        const bool isNull = in_queryManager.IsNull();
        // Being given the manager already held must not destroy it, so the argument lets go of it.
        // This also covers null given while none is held, and the engine is still dropped then.
        if (in_queryManager.Get() != m_queryManager.Get())
        {
            old = std::move(m_queryManager);
            m_queryManager = std::move(in_queryManager);
        }
        else
        {
            in_queryManager.Detach();
        }
        if (isNull)
        {
            // The manager refers to the engine: destroy it first, still under the lock.
            old.Reset();
            // A null manager means the execution is over, so the engine goes too. With a new
            // manager the engine is kept, since the new one may have been built on it.
            oldEngine = std::move(m_dataEngine);
            oldEngine.Reset();
        }
        old.Reset();
    }
}

void Statement::SetDataEngine(AutoPtr<DSI::IDataEngine> in_dataEngine)
{
    // Takes ownership. The engine is held until it is replaced, until ReplaceQueryManager gets a
    // null manager, or until the statement ends.
    m_dataEngine = std::move(in_dataEngine);
}

void Statement::SetCursorName(const orvex_wstring& in_name)
{
    CriticalSectionLock callLock(m_criticalSection);
    // These prefixes are kept for generated names such as those OnHandleSet makes, so a name like
    // SQL_CUR5 is refused and cannot collide with another statement's.
    if (in_name.StartsWith(orvex_wstring("SQL_CUR")) || in_name.StartsWith(orvex_wstring("SQLCUR")))
    {
        throw ErrorException(
            DIAG_INVALID_CURSOR_NAME, ODBC_COMPONENT, orvex_wstring("CursorNameBeginWithReservedPrefix"));
    }
    // Told first: if the data store's statement throws, the old name stays in force here.
    m_dsiStatement->NotifyCursorNameChange(in_name);
    m_cursorName = in_name;
}

// Needs the handle to be assigned already, as the default cursor name is built from its value: a
// handle of 4096 gives SQL_CUR4096. Handles in use at the same time differ, and so do the names.
void Statement::OnHandleSet()
{
    const SQLULEN handleValue = reinterpret_cast<SQLULEN>(GetHandle());
    m_cursorName = orvex_wstring(std::string("SQL_CUR") + std::to_string(static_cast<unsigned long long>(handleValue)));
    m_dsiStatement->NotifyCursorNameChange(m_cursorName);
}

// Lets code inside a running call stop once a cancel has come. Outside a cancelable section it
// does nothing, even if an earlier cancel is still noted.
void Statement::CheckAndThrowCanceledOperation()
{
    CriticalSectionLock stateLock(m_cancelLock);
    if (IsInCancelableFunction() && m_isCanceled)
    {
        throw DSI::OperationCanceledException(ODBC_COMPONENT, orvex_wstring("OperationCanceled"));
    }
}

bool Statement::IsSpecialAttrToSetOnStmt(SQLINTEGER in_attribute)
{
    switch (in_attribute)
    {
        case SQL_ATTR_CURSOR_SENSITIVITY:
        case SQL_ATTR_CURSOR_SCROLLABLE:
        case SQL_ATTR_CURSOR_TYPE:
        case SQL_ATTR_CONCURRENCY:
        case SQL_ATTR_SIMULATE_CURSOR:
        case SQL_ATTR_USE_BOOKMARKS:
            return true;
        default:
            return false;
    }
}

// False just when both sides are character, wide character or binary. SQL_C_LONG gives true
// whatever the SQL type; SQL_C_CHAR gives false for SQL_VARCHAR and true for SQL_INTEGER.
// SQL_C_DEFAULT counts as text-like, so there the SQL type decides.
bool Statement::ShouldQELHandlePushedParamsFor(const SqlTypeMetadata& in_sqlType, const SqlCTypeMetadata& in_appCType)
{
    const bool cIsTextLike = (SQL_C_DEFAULT == in_appCType.GetCType()) || in_appCType.IsCharacterType() ||
                             in_appCType.IsWideCharacterType() || in_appCType.IsBinaryType();
    if (!cIsTextLike)
    {
        return true;
    }
    const bool sqlIsTextLike =
        in_sqlType.IsCharacterType() || in_sqlType.IsWideCharacterType() || in_sqlType.IsBinaryType();
    return !sqlIsTextLike;
}

void Statement::CancelWaitingTask()
{
    // Without a registered task nothing is noted, so a cancel of an idle statement does not reach
    // a task started later.
    if (m_taskWaiting.load(std::memory_order_acquire))
    {
        m_cancelOfTask.store(true, std::memory_order_release);
    }
}

void Statement::OnTaskStarted()
{
    m_parentConnection->OnChildStatementStartAsync();
    // A cancel of an earlier task that came as it was collected is dropped here.
    m_cancelOfTask.store(false, std::memory_order_release);
    // Set after the old cancel has been dropped. In the opposite order a cancel that already saw
    // this task as waiting could be wiped out by the reset.
    m_taskWaiting.store(true, std::memory_order_release);
}

void Statement::OnTaskFinished()
{
    // Clears the registration also for a task whose call did not get as far as RunEntry's
    // exchange. The notice to the connection pairs with the one sent in OnTaskStarted.
    m_taskWaiting.store(false, std::memory_order_release);
    m_parentConnection->OnChildStatementFinishAsync();
}

} // namespace ODBC
} // namespace Orvex
