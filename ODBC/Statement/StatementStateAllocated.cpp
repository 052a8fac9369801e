#include "Statement/StatementStateAllocated.h"

#include "Statement/Statement.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"
#include "QueryManager/QueryManager.h"
#include "Support/ErrorException.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementStateAllocated";
} // namespace

StatementStateAllocated::StatementStateAllocated(Statement& in_statement) : StatementState(in_statement, false)
{
    m_statement.SetPreparedBySQLPrepare(false);
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
}

StatementStateAllocated::~StatementStateAllocated()
{
}

StatementStateResult StatementStateAllocated::SQLColAttributeW(
    SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*, SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLColAttributeW");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStateAllocated::SQLDescribeColW(
    SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLDescribeColW");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStateAllocated::EndTransaction(SQLSMALLINT, bool)
{
    LogEntrance(CLASS_NAME, "EndTransaction");
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

StatementStateResult StatementStateAllocated::SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLExecDirectW");
    try
    {
        const SQLRETURN rc = DoExecDirect(in_statementText, in_textLength);
        if (SQL_NEED_DATA == rc)
        {
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXEC_DIRECT), rc);
        }
        if (SQL_ERROR == rc)
        {
            return StatementStateResult(StatementStatePtr(), rc);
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
        throw;
    }
}

StatementStateResult StatementStateAllocated::SQLExecute()
{
    LogEntrance(CLASS_NAME, "SQLExecute");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStateAllocated::SQLFetch()
{
    LogEntrance(CLASS_NAME, "SQLFetch");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStateAllocated::SQLFetchScroll(SQLSMALLINT, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLFetchScroll");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStateAllocated::SQLGetData(SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLGetData");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStateAllocated::SQLGetStmtAttrW(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StatementStateResult StatementStateAllocated::SQLMoreResults()
{
    LogEntrance(CLASS_NAME, "SQLMoreResults");
    return StatementStateResult(StatementStatePtr(), SQL_NO_DATA);
}

void StatementStateAllocated::SQLNumParams(SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLNumParams");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStateAllocated::SQLNumResultCols(SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLNumResultCols");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStateAllocated::SQLRowCount(SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLRowCount");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStatePtr StatementStateAllocated::SQLSetPos(SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetPos");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStateAllocated::ExecuteCatalogFunction(
    CatalogFunctionId in_functionId,
    const std::vector<Variant>& in_parameters)
{
    LogEntrance(CLASS_NAME, "ExecuteCatalogFunction");
    DoExecuteCatalogFunction(in_functionId, in_parameters);
    return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Orvex
