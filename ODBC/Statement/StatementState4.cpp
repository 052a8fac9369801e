#include "Statement/StatementState4.h"

#include "DSI/IResult.h"
#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"
#include "Support/ErrorException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState4";
} // namespace

StatementState4::StatementState4(Statement& in_statement) : StatementStateExecuted(in_statement)
{
}

StatementState4::~StatementState4()
{
}

StatementStateResult StatementState4::SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLExecDirectW");
    SQLRETURN rc;
    try
    {
        rc = DoExecDirect(in_statementText, in_textLength);
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLExecDirectW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    if (SQL_ERROR == rc)
    {
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    try
    {
        if (SQL_NEED_DATA == rc)
        {
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXEC_DIRECT), rc);
        }
        if (CurrentResultIsResultSet())
        {
            return StatementStateResult(new StatementState5(m_statement), rc);
        }
        return StatementStateResult(new StatementState4(m_statement), rc);
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", CLASS_NAME, "SQLExecDirectW", __LINE__);
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLExecDirectW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

StatementStateResult StatementState4::SQLExecute()
{
    LogEntrance(CLASS_NAME, "SQLExecute");
    m_statement.GetDiagManager().Clear();
    LogEntrance(CLASS_NAME, "SQLExecute");
    if (!m_statement.GetPreparedBySQLPrepare())
    {
        Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
    }
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = DoExecute();
    }
    catch (...)
    {
        PostCurrentException(CLASS_NAME, "SQLExecute");
        rc = SQL_ERROR;
    }
    if (SQL_NEED_DATA == rc)
    {
        return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXECUTE), rc);
    }
    if (SQL_ERROR == rc)
    {
        // The prepared statement stays: back to the prepared state its first result asks for.
        QueryManager* queryManager = m_statement.GetQueryManager();
        QueryExecutor* executor = queryManager ? queryManager->GetQueryExecutor() : nullptr;
        if (executor && (DSI::RESULT_SET == executor->GetFirstResultType()))
        {
            return StatementStateResult(new StatementState3(m_statement), SQL_ERROR);
        }
        return StatementStateResult(new StatementState2(m_statement), SQL_ERROR);
    }
    if (CurrentResultIsResultSet())
    {
        return StatementStateResult(new StatementState5(m_statement), rc);
    }
    return StatementStateResult(StatementStatePtr(), rc);
}

StatementStateResult StatementState4::SQLExtendedFetch(SQLUSMALLINT, SQLLEN, SQLULEN*, SQLUSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLExtendedFetch");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

StatementStateResult StatementState4::SQLFetch()
{
    LogEntrance(CLASS_NAME, "SQLFetch");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

StatementStateResult StatementState4::SQLFetchScroll(SQLSMALLINT, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLFetchScroll");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

StatementStateResult StatementState4::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLPrepareW");
    try
    {
        StatementStateResult result = StatementState::SQLPrepareW(in_statementText, in_textLength);
        if (SQL_ERROR == result.m_returnCode)
        {
            return result;
        }
        if (m_statement.GetQueryManager()->GetPrepareMetadata())
        {
            return StatementStateResult(new StatementState3(m_statement), SQL_SUCCESS);
        }
        return StatementStateResult(new StatementState2(m_statement), SQL_SUCCESS);
    }
    catch (const ErrorException& e)
    {
        // Argument errors are found before the executed query is touched: S4 stays.
        if ((DIAG_INVALID_NULL_PTR == e.GetStateKey()) || (DIAG_INVALID_STR_OR_BUFFER_LENGTH == e.GetStateKey()))
        {
            if (m_statement.GetQueryManager())
            {
                throw;
            }
        }
        PostCurrentException(CLASS_NAME, "SQLPrepareW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    catch (...)
    {
        PostCurrentException(CLASS_NAME, "SQLPrepareW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

} // namespace ODBC
} // namespace Orvex
