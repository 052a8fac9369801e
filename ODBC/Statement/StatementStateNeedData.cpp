/*
 * Drives a statement while the application supplies parameter values piece by piece. DoParamData
 * asks the executor for the next parameter and moves to StatementState9, or, when none is left,
 * completes the execution or returns to the cursor state the operation came from. Failures end in
 * a cancelled execution and the state picked by MakeNewLeaveNeedDataState, which SQLCancel uses as
 * well. The need-data source is handed from state to state, because it decides both what finishing
 * means and where leaving leads. Other statement calls are refused by throwing, which leaves the
 * state as it is.
 */
#include "Statement/StatementStateNeedData.h"

#include "Connection/Connection.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState6.h"
#include "Statement/StatementState7.h"
#include "Statement/StatementState9.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"

#include <optional>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementStateNeedData";
} // namespace

StatementStateNeedData::StatementStateNeedData(Statement& in_statement, NeedDataSource in_needDataSource) :
    StatementState(in_statement, false),
    m_needDataSource(in_needDataSource)
{
}

StatementStateNeedData::~StatementStateNeedData()
{
}

bool StatementStateNeedData::IsNeedDataState() const
{
    return true;
}

StatementStatePtr StatementStateNeedData::MakeNewLeaveNeedDataState()
{
    // Leaving goes back to where the statement stood before the operation began. A direct
    // execution had nothing prepared and returns to StatementState1, while the cursor sources
    // return to the cursor state they name.
    switch (m_needDataSource)
    {
        case NEED_DATA_SOURCE_EXEC_DIRECT:
            return StatementStatePtr(new StatementState1(m_statement));
        case NEED_DATA_SOURCE_EXECUTE:
        {
            QueryManager* queryManager = m_statement.GetQueryManager();
            // Prepare metadata tells the two prepared states apart, by the same test that
            // StatementStatePrepared::SQLPrepareW makes: with metadata the statement returns to
            // StatementState3, without it, or without a query manager, to StatementState2.
            if (queryManager && queryManager->GetPrepareMetadata())
            {
                return StatementStatePtr(new StatementState3(m_statement));
            }
            return StatementStatePtr(new StatementState2(m_statement));
        }
        case NEED_DATA_SOURCE_CURSOR_S7:
            return StatementStatePtr(new StatementState7(m_statement));
        case NEED_DATA_SOURCE_CURSOR_S5:
            return StatementStatePtr(new StatementState5(m_statement));
        case NEED_DATA_SOURCE_CURSOR_S6:
            return StatementStatePtr(new StatementState6(m_statement));
        default:
            throw std::runtime_error("Invalid need data source " + std::to_string(m_needDataSource));
    }
}

// Must be called from inside a catch handler, since it posts the exception being handled. It then
// cancels the execution and leaves the need-data states with SQL_ERROR.
StatementStateResult StatementStateNeedData::AbandonExecution(const char* in_className, const char* in_functionName)
{
    // Posting comes first so that the application gets the original error; a second failure while
    // cancelling is only logged below and cannot replace it.
    PostCurrentException(in_className, in_functionName);
    try
    {
        QueryManager* queryManager = m_statement.GetQueryManager();
        QueryExecutor* executor = queryManager ? queryManager->GetQueryExecutor() : nullptr;
        if (executor)
        {
            executor->CancelExecute(false);
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", in_className, in_functionName, __LINE__);
    }
    return StatementStateResult(MakeNewLeaveNeedDataState(), SQL_ERROR);
}

// Takes one step of the parameter loop. With two parameters outstanding, two calls return
// SQL_NEED_DATA with a token each, and the following call finds none left and finishes. A failure
// is turned into a result here and does not reach the caller as an exception, unless building that
// result throws.
StatementStateResult StatementStateNeedData::DoParamData(SQLPOINTER* out_value, bool in_mayExecute, const char* in_className)
{
    // Carries the code of a failed execution out of the try block, so that the cancel below runs
    // after the descriptor locks have been released.
    std::optional<SQLRETURN> failedExecution;
    try
    {
        QueryManager* queryManager = m_statement.GetQueryManager();
        QueryExecutor* executor = queryManager ? queryManager->GetQueryExecutor() : nullptr;
        if (!executor)
        {
            throw std::runtime_error("queryExecutor");
        }
        // The APD is locked before the IPD; code that takes both must keep this order or two
        // threads can deadlock. Both locks last until the try block is left, so they also cover
        // the execution.
        CriticalSectionLock apdLock(m_statement.GetCurrentAPD()->GetCriticalSection());
        CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
        bool more = false;
        void* token = executor->GetNextNeedDataPtr(more);
        if (more)
        {
            // A null out_value only loses the token: the step still counts, and the state still
            // moves on.
            if (out_value)
            {
                *out_value = token;
            }
            // The source goes along to the next state, so a later step or a cancel still knows
            // where the operation began.
            return StatementStateResult(new StatementState9(m_statement, m_needDataSource), SQL_NEED_DATA);
        }
        // A caller that passes false expects at least one parameter to be outstanding. Finding
        // none is treated as an error and abandons the execution.
        if (!in_mayExecute)
        {
            throw std::runtime_error("needMoreData");
        }
        switch (m_needDataSource)
        {
            case NEED_DATA_SOURCE_EXEC_DIRECT:
            case NEED_DATA_SOURCE_EXECUTE:
            {
                // Drops diagnostics left from earlier steps, so that what remains after the
                // execution belongs to the execution. It has to run before CompleteExecution,
                // which may post new ones.
                m_statement.GetDiagManager().Clear();
                // The connection runs the callback that completes the execution. The raw executor
                // pointer is captured by value, so the query manager must keep that executor alive
                // until the call returns.
                const SQLRETURN rc = m_statement.GetParentConnection()->CompleteExecution(
                    &m_statement, [executor]() { return executor->CompleteExecution(); });
                if (SQL_ERROR == rc)
                {
                    failedExecution = rc;
                    // Leaves the switch and then the try block, which releases both locks before
                    // the cancel at the end of the method.
                    break;
                }
                DSI::IResult* result = queryManager->GetCurrentResult();
                // The row descriptor is filled before the new state is built, so it already
                // describes the columns when the state takes over. Without a result it gets a null
                // column list, and the statement goes on to StatementState4.
                m_statement.GetIRD()->PopulateRecords(result ? result->GetSelectColumns() : nullptr);
                if (result && (DSI::RESULT_SET == result->GetResultType()))
                {
                    return StatementStateResult(new StatementState5(m_statement), rc);
                }
                return StatementStateResult(new StatementState4(m_statement), rc);
            }
            // The cursor sources execute nothing at this point: once the last parameter is in, the
            // statement returns to its cursor state with SQL_SUCCESS.
            case NEED_DATA_SOURCE_CURSOR_S7:
                return StatementStateResult(new StatementState7(m_statement), SQL_SUCCESS);
            case NEED_DATA_SOURCE_CURSOR_S5:
                return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
            case NEED_DATA_SOURCE_CURSOR_S6:
                return StatementStateResult(new StatementState6(m_statement), SQL_SUCCESS);
            default:
                throw std::runtime_error("Invalid enum value " + std::to_string(static_cast<long long>(m_needDataSource)));
        }
    }
    catch (...)
    {
        // Unwinding has already released the descriptor locks when this handler runs, so the
        // cancel inside AbandonExecution does not hold them either.
        return AbandonExecution(in_className, "SQLParamData");
    }
    // The execution failed: its errors are posted; the descriptor locks are released.
    QueryManager* queryManager = m_statement.GetQueryManager();
    QueryExecutor* executor = queryManager ? queryManager->GetQueryExecutor() : nullptr;
    try
    {
        if (executor)
        {
            executor->CancelExecute(false);
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", in_className, "SQLParamData", __LINE__);
    }
    // The execution's own return code is passed on, even if the cancel above threw.
    return StatementStateResult(MakeNewLeaveNeedDataState(), *failedExecution);
}

// Tells a call in progress apart from a statement waiting between calls. In the first case the
// running call is only signalled and decides the next state itself; in the second the need-data
// sequence ends at once.
StatementStatePtr StatementStateNeedData::SQLCancel()
{
    LogEntrance(CLASS_NAME, "SQLCancel");
    const bool running = m_statement.IsInCancelableFunction();
    if (running)
    {
        m_statement.GetDSIStatement()->OnCancel();
    }
    // A running call may be the last SQLParamData, executing the statement: its data store is told.
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (queryManager)
    {
        queryManager->CancelOperation(running);
    }
    // An empty pointer keeps the current state. Replacing it here would pull the state away from
    // under the call that is still running in it.
    return running ? StatementStatePtr() : MakeNewLeaveNeedDataState();
}

void StatementStateNeedData::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER, SQLINTEGER)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    // Both branches refuse and differ only in the diagnostic. The flag is set by the constructor
    // of StatementStatePrepared, so a special attribute gets the more precise error after
    // SQLPrepare, and other attributes get the sequence error.
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute) && m_statement.GetPreparedBySQLPrepare())
    {
        Throw(DIAG_ATTR_CANT_BE_SET, "AttrCantBeSetNow");
    }
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

// Every other statement function is out of sequence while data is being supplied.
#define ORVEX_NEED_DATA_REFUSE(returnType, name, ...)                 \
    returnType StatementStateNeedData::name(__VA_ARGS__)              \
    {                                                                 \
        LogEntrance(CLASS_NAME, #name);                               \
        Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");                     \
    }

// Each use expands to a full method definition that logs its name and throws. The parameters stay
// unnamed because the bodies do not read them, and no return statement is needed since Throw does
// not come back. Refusing a further function takes one line here and a matching declaration in the
// class.
ORVEX_NEED_DATA_REFUSE(void, SQLBindCol, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_NEED_DATA_REFUSE(void, SQLBindParameter, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
    SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_NEED_DATA_REFUSE(StatementStatePtr, SQLCloseCursor)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLColAttributeW, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT,
    SQLSMALLINT*, SQLLEN*)
ORVEX_NEED_DATA_REFUSE(void, SQLDescribeColW, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
    SQLULEN*, SQLSMALLINT*, SQLSMALLINT*)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, EndTransaction, SQLSMALLINT, bool)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLExecDirectW, SQLWCHAR*, SQLINTEGER)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLExecute)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLFetch)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLFetchScroll, SQLSMALLINT, SQLLEN)
ORVEX_NEED_DATA_REFUSE(StatementStatePtr, SQLFreeStmt, SQLUSMALLINT)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLGetData, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_NEED_DATA_REFUSE(void, SQLGetStmtAttrW, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLMoreResults)
ORVEX_NEED_DATA_REFUSE(void, SQLNumParams, SQLSMALLINT*)
ORVEX_NEED_DATA_REFUSE(void, SQLNumResultCols, SQLSMALLINT*)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, SQLPrepareW, SQLWCHAR*, SQLINTEGER)
ORVEX_NEED_DATA_REFUSE(void, SQLRowCount, SQLLEN*)
ORVEX_NEED_DATA_REFUSE(void, SQLSetCursorNameW, SQLWCHAR*, SQLSMALLINT)
ORVEX_NEED_DATA_REFUSE(StatementStatePtr, SQLSetPos, SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
ORVEX_NEED_DATA_REFUSE(StatementStateResult, ExecuteCatalogFunction, CatalogFunctionId, const std::vector<Variant>&)

#undef ORVEX_NEED_DATA_REFUSE

} // namespace ODBC
} // namespace Orvex
