// The object behind an ODBC statement handle: the 27 entry methods, the services the states,
// descriptors, attributes and connection use, and the members the states, the query manager,
// the cursors and the parameter and output code read.
#ifndef ORVEX_ODBC_STATEMENT_H
#define ORVEX_ODBC_STATEMENT_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "Descriptor/IDescriptorListener.h"
#include "Include/DiagManager.h"
#include "Include/ObjectWithHandle.h"
#include "QueryManager/QueryManager.h"
#include "Statement/StatementStateCursor.h"
#include "Task/ODBCTaskContainer.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/SharedPtr.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <vector>

namespace Orvex {
namespace DSI {
class IDataEngine;
class IStatement;
class IMessageSource;
} // namespace DSI
namespace Support {
class ErrorException;
class ILogger;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC {

class AppDescriptor;
class Connection;
class Descriptor;
class ImplicitAppDescriptor;
class ImplParamDescriptor;
class ImplRowDescriptor;
class QueryManager;
class StatementAttributes;
class StatementState;

class Statement : public IDescriptorListener, public ODBCTaskContainer, public ObjectWithHandle
{
public:
    // How an entry method takes its locks and section (file-local table in the source).
    struct EntryInfo;

    explicit Statement(Connection* in_parentConnection);
    ~Statement() override;

    // Entry methods: the ODBC statement functions after the handle, in ODBC order.
    SQLRETURN SQLBindCol(
        SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType,
        SQLPOINTER in_targetValue,
        SQLLEN in_bufferLength,
        SQLLEN* in_strLenOrInd);
    SQLRETURN SQLBindParameter(
        SQLUSMALLINT in_parameterNumber,
        SQLSMALLINT in_inputOutputType,
        SQLSMALLINT in_valueType,
        SQLSMALLINT in_parameterType,
        SQLULEN in_columnSize,
        SQLSMALLINT in_decimalDigits,
        SQLPOINTER in_parameterValue,
        SQLLEN in_bufferLength,
        SQLLEN* in_strLenOrInd);
    SQLRETURN SQLCancel();
    SQLRETURN SQLCloseCursor();
    SQLRETURN SQLColAttributeW(
        SQLUSMALLINT in_column,
        SQLUSMALLINT in_fieldIdentifier,
        SQLPOINTER out_characterAttribute,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength,
        SQLLEN* out_numericAttribute);
    SQLRETURN SQLDescribeColW(
        SQLUSMALLINT in_column,
        SQLWCHAR* out_columnName,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_nameLength,
        SQLSMALLINT* out_dataType,
        SQLULEN* out_columnSize,
        SQLSMALLINT* out_decimalDigits,
        SQLSMALLINT* out_nullable);
    SQLRETURN SQLDescribeParam(
        SQLUSMALLINT in_parameterNumber,
        SQLSMALLINT* out_dataType,
        SQLULEN* out_parameterSize,
        SQLSMALLINT* out_decimalDigits,
        SQLSMALLINT* out_nullable);
    SQLRETURN SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength);
    SQLRETURN SQLExecute();
    SQLRETURN SQLExtendedFetch(
        SQLUSMALLINT in_fetchOrientation,
        SQLLEN in_fetchOffset,
        SQLULEN* out_rowCount,
        SQLUSMALLINT* out_rowStatusArray);
    SQLRETURN SQLFetch();
    SQLRETURN SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset);
    SQLRETURN SQLFreeStmt(SQLUSMALLINT in_option);
    SQLRETURN SQLGetCursorNameW(SQLWCHAR* out_cursorName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength);
    SQLRETURN SQLGetData(
        SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType,
        SQLPOINTER out_targetValue,
        SQLLEN in_bufferLength,
        SQLLEN* out_strLenOrInd);
    // SQLGetData with the call lock held by in_self.
    SQLRETURN SQLGetDataHeld(
        pthread_t in_self,
        SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType,
        SQLPOINTER out_targetValue,
        SQLLEN in_bufferLength,
        SQLLEN* out_strLenOrInd);
    // Takes the call lock, by the calling thread in_self, for a call that runs without the
    // container's mark: true, the lock held (LeaveUnmarkedCall leaves it), while the asynchronous
    // attribute is off and no task is registered; else false, the lock left. The attribute changes
    // only under the call lock (SQLSetStmtAttr) and a task is registered only while it is on, so
    // neither an asynchronous start nor a task can begin while the lock is held.
    __attribute__((always_inline)) bool EnterUnmarkedCall(pthread_t in_self)
    {
        m_criticalSection.Enter(in_self);
        if (!m_asyncEnabled.load(std::memory_order_relaxed) && (nullptr == m_task.load(std::memory_order_acquire)))
        {
            return true;
        }
        m_criticalSection.Leave(in_self);
        return false;
    }
    __attribute__((always_inline)) void LeaveUnmarkedCall(pthread_t in_self) { m_criticalSection.Leave(in_self); }
    // The cursor of a fetched rowset, which SQLGetData reads; null in any other state (inline: a
    // call per cell).
    ForwardOnlyCursor* GetFetchedRowsetCursor() const
    {
        const StatementState* const state = m_state.Get();
        if (!state->HasCursor() || !static_cast<const StatementStateCursor*>(state)->HasFetchedRowset() ||
            m_queryManager.IsNull())
        {
            return nullptr;
        }
        return m_queryManager->GetCursor();
    }
    // The start of a call by in_self, with the call lock held, that finds no diagnostics to
    // clear: true, the call then owning the ones it posts; false, nothing done, when there are
    // some to clear (SQLGetDataHeld clears them).
    __attribute__((always_inline)) bool BeginCallWithoutDiagnostics(pthread_t in_self)
    {
        if (!m_diagMgr.IsClear())
        {
            return false;
        }
        m_diagnosticsThread = in_self;
        return true;
    }
    SQLRETURN SQLGetStmtAttrW(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength);
    SQLRETURN SQLMoreResults();
    SQLRETURN SQLNumParams(SQLSMALLINT* out_parameterCount);
    SQLRETURN SQLNumResultCols(SQLSMALLINT* out_columnCount);
    SQLRETURN SQLParamData(SQLPOINTER* out_value);
    SQLRETURN SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength);
    SQLRETURN SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd);
    SQLRETURN SQLRowCount(SQLLEN* out_rowCount);
    SQLRETURN SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength);
    SQLRETURN SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType);
    SQLRETURN SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);
    SQLRETURN ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters);

    // Services.

    // Installs the next state (none: nothing) and tells the connection about cursors and need data.
    void TransitionState(Support::AutoPtr<StatementState> in_nextState);

    // SQL_SUCCESS becomes SQL_SUCCESS_WITH_INFO after a warning was posted during the call.
    static SQLRETURN GetReturnCode(SQLRETURN in_returnCode, const DiagManager& in_diagManager);

    bool HasCursor();

    // Ends the transaction for this statement; called by the connection for each statement.
    SQLRETURN EndTransaction(SQLSMALLINT in_completionType, bool in_flag);

    void InitializeDescriptors(const Support::SharedPtr<DSI::IMessageSource>& in_messageSource);
    void SetARDExplicitDescriptor(AppDescriptor* in_descriptor);
    void SetAPDExplicitDescriptor(AppDescriptor* in_descriptor);
    bool IsOriginalImplicitARD(AppDescriptor* in_descriptor) const;
    bool IsOriginalImplicitAPD(AppDescriptor* in_descriptor) const;
    void DropDescriptor(Descriptor* in_descriptor) override;
    void DropDescriptorAfterCalls(Descriptor* in_descriptor) override;
    bool EnterDrop() override { return EnterCall(); }
    void LeaveDrop() override { LeaveCall(); }
    bool IsAwaitingData() override;

    StatementAttributes* GetAttributes() { return m_attributes.Get(); }
    Support::CriticalSection& GetCriticalSection() { return m_criticalSection; }
    // Blocks, holding no lock, until the calls running on the statement have ended: a task, a
    // synchronous call that holds the mark, a fetch that holds the call lock alone. The statement
    // is released only after this; calls that begin meanwhile are not waited for.
    void WaitForCalls();
    // Takes the connection's call lock for a call of the statement, which leaves it: false, the lock
    // not held, when the statement's release begins while another thread holds the lock (a
    // disconnect that holds it may wait for this call).
    bool EnterConnectionLock();

    // Installs the query manager (owned); none also destroys the data engine.
    void ReplaceQueryManager(Support::AutoPtr<QueryManager> in_queryManager);

    const Support::orvex_wstring& GetCursorName() const { return m_cursorName; }
    // 34000 for a reserved prefix; otherwise tells the data-store statement and stores it.
    void SetCursorName(const Support::orvex_wstring& in_name);

    bool GetPreparedBySQLPrepare() const { return m_preparedBySQLPrepare; }
    void SetPreparedBySQLPrepare(bool in_prepared) { m_preparedBySQLPrepare = in_prepared; }

    bool IsInCancelableFunction() const
    {
        return 0 != (m_cancelableState.load(std::memory_order_relaxed) & IN_CANCELABLE_FUNCTION);
    }
    // Whether a cancelable call waits for the connection or the call lock.
    bool HasWaitingCall() const { return 0 != m_callsWaiting.load(std::memory_order_acquire); }
    // A call of the statement that waits for its connection before it reaches the statement, or
    // from inside a cancelable call of the statement (the last SQLParamData): begun before the
    // wait, ended after it. The end is true, with HY008 posted on the statement, when a cancel
    // came meanwhile (or, inside a cancelable call, during that call); the call then runs no further.
    void BeginWaitingCall() { m_callsWaiting.fetch_add(1, std::memory_order_acq_rel); }
    bool EndWaitingCall();
    // The end of such a wait when the query timeout of in_seconds ran out: HY008 posted when a
    // cancel came meanwhile, HYT00 otherwise.
    void EndExpiredWaitingCall(std::uint32_t in_seconds);
    // Whether a cancel came for a call waiting as above.
    bool IsWaitingCallCancelled();
    // SQL_ATTR_QUERY_TIMEOUT in seconds (0: no limit), read under the call lock.
    std::uint32_t GetQueryTimeoutSeconds();
    // HY008 when a cancel arrived while a cancelable function runs.
    void CheckAndThrowCanceledOperation();

    static bool IsSpecialAttrToSetOnStmt(SQLINTEGER in_attribute);
    // True: this layer collects and converts the data-at-execution pieces; false: the data store gets them.
    static bool ShouldQELHandlePushedParamsFor(
        const Support::SqlTypeMetadata& in_sqlType,
        const Support::SqlCTypeMetadata& in_appCType);

    // ODBCTaskContainer.
    Support::ILogger* GetLog() const override { return m_log; }
    void OnTaskStarted() override;
    void OnTaskFinished() override;

    // Members the states, the query manager, the cursors and the parameter and output code read.
    StatementState* GetState() { return m_state.Get(); }
    DSI::IStatement* GetDSIStatement() { return m_dsiStatement.Get(); }
    Connection* GetParentConnection() { return m_parentConnection; }
    DiagManager& GetDiagManager() { return m_diagMgr; }
    // The error of a call that failed on the connection before it reached the statement (the
    // implicit begin of a transaction): posted as the calling thread's own, the records before it
    // cleared, so that a cancel from another thread keeps it.
    void PostErrorOfCall(const Support::ErrorException& in_error);
    ImplParamDescriptor* GetIPD() { return m_implParamDesc.Get(); }
    ImplRowDescriptor* GetIRD() { return m_implRowDesc.Get(); }
    ImplicitAppDescriptor* GetImplicitAPD() { return m_implicitAPD.Get(); }
    ImplicitAppDescriptor* GetImplicitARD() { return m_implicitARD.Get(); }
    AppDescriptor* GetCurrentARD() { return m_currentARD; }
    AppDescriptor* GetCurrentAPD() { return m_currentAPD; }
    DSI::IDataEngine* GetDataEngine() { return m_dataEngine.Get(); }
    void SetDataEngine(Support::AutoPtr<DSI::IDataEngine> in_dataEngine);
    QueryManager* GetQueryManager() { return m_queryManager.Get(); }
    // The lock of the statement's state (HasCursor), which its calls take before its attributes'
    // lock; whoever changes its attributes from outside its calls takes it first too.
    Support::CriticalSection& GetStateLock() { return m_cancelLock; }

protected:
    void OnHandleSet() override;

private:
    friend class CancelableStatementSection;
    friend class NonCancelableStatementSection;

    // The common call protocol of an entry; the work returns the state's code.
    template <typename Work>
    SQLRETURN RunEntry(const EntryInfo& in_info, Work&& in_work);
    // Under the state lock: a cancel reached the cancelable call that runs.
    bool IsCancelOfRunningCall() const;

    // Runs the common exception guard for one entry; posts and logs, gives SQL_ERROR.
    SQLRETURN HandleCurrentException(const char* in_functionName);
    void LogEntrance(const char* in_functionName);
    // Clears the diagnostics at the start of a call made by the calling thread (in_self, its
    // pthread_self()), which then owns the records; the call lock is held.
    void ClearDiagnosticsForCall(pthread_t in_self);
    // The body of SQLCancel; the state lock is held.
    SQLRETURN CancelUnderStateLock();
    // Records a cancel for a posted task whose call is not cancelable yet (under the cancel lock).
    void CancelWaitingTask();
    // SQLCancel's test for a running cancelable call, under the state lock: cancels it, marked
    // CANCEL_RUNNING, and returns true, else returns false.
    bool CancelRunningCall(SQLRETURN& out_result);
    // The end of a cancelable call, its section left: after a cancel that reached it, or that it
    // waited through, a cursor is closed and the call fails with HY008 unless it failed already.
    SQLRETURN EndCancelledCall(SQLRETURN in_returnCode, bool in_cancelledWhileWaiting, const char* in_functionName);
    // Closes the cursor of a cancel that came while a call that cannot be cancelled ran; the call
    // lock is held.
    void CloseCursorOfPendingCancel();
    // The end of a wait for the connection: true, with HY008 posted, after a cancel; else true, with
    // in_expiry posted, when there is one; else false.
    bool EndWait(const Support::ErrorException* in_expiry);
    void LogAttribute(SQLINTEGER in_attribute);

    Support::AutoPtr<StatementState> m_state;
    Support::AutoPtr<DSI::IStatement> m_dsiStatement;
    Connection* m_parentConnection;
    Support::AutoPtr<StatementAttributes> m_attributes;
    DiagManager m_diagMgr;
    Support::ILogger* m_log;
    Support::AutoPtr<ImplParamDescriptor> m_implParamDesc;
    Support::AutoPtr<ImplRowDescriptor> m_implRowDesc;
    Support::AutoPtr<ImplicitAppDescriptor> m_implicitAPD;
    Support::AutoPtr<ImplicitAppDescriptor> m_implicitARD;
    AppDescriptor* m_currentARD;
    AppDescriptor* m_currentAPD;
    // The call lock, also the implicit descriptors' lock: light, taken on every call.
    Support::CriticalSection m_criticalSection{Support::CriticalSection::Light()};
    Support::CriticalSection m_cancelLock;
    bool m_isCanceled;
    // IN_CANCELABLE_FUNCTION while a cancelable call runs; CANCEL_RUNNING while SQLCancel acts on
    // that call. Both change under the cancel lock, except that a cancelable call, under the call
    // lock, enters without it (an or) and leaves without it when no cancel runs (one
    // compare-and-swap from exactly IN_CANCELABLE_FUNCTION): a cancel that marks itself first
    // makes the call wait for it on the lock.
    static constexpr unsigned IN_CANCELABLE_FUNCTION = 1;
    static constexpr unsigned CANCEL_RUNNING = 2;
    std::atomic<unsigned> m_cancelableState;
    // Cancelable calls waiting for the connection or the call lock; a cancel that finds one sets
    // m_cancelOfWaitingCall (under the cancel lock), and the call then fails with HY008 instead
    // of running.
    std::atomic<unsigned> m_callsWaiting{0};
    bool m_cancelOfWaitingCall = false;
    // From the posting of an asynchronous task until its call is marked cancelable or the task is
    // collected; a cancel meanwhile, before the pool has run the call that far, sets
    // m_cancelOfTask, and the call then fails with HY008. Atomic: the task hooks run under the
    // container lock, which is taken after the cancel lock.
    std::atomic<bool> m_taskWaiting{false};
    std::atomic<bool> m_cancelOfTask{false};
    // A cancel closed the cursor and no call has run since (under the call lock).
    bool m_cursorClosedByCancel = false;
    // A cancel came while a call that cannot be cancelled held the statement with a cursor.
    std::atomic<bool> m_closeCursorPending{false};
    // The thread whose call posted the current diagnostics, under the call lock: a cancel from
    // another thread leaves them for that thread to read.
    pthread_t m_diagnosticsThread;
    Support::orvex_wstring m_cursorName;
    bool m_preparedBySQLPrepare;
    Support::AutoPtr<DSI::IDataEngine> m_dataEngine;
    Support::AutoPtr<QueryManager> m_queryManager;
};

} // namespace ODBC
} // namespace Orvex

#endif
