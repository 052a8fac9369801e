#include "Statement/StatementStateExecuted.h"

#include "Connection/Connection.h"
#include "DSI/IResult.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Exceptions/ODBCInternalException.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState5.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementStateExecuted";
} // namespace

StatementStateExecuted::StatementStateExecuted(Statement& in_statement) : StatementState(in_statement, false)
{
}

StatementStateExecuted::~StatementStateExecuted()
{
}

StatementStateResult StatementStateExecuted::SQLColAttributeW(
    SQLUSMALLINT,
    SQLUSMALLINT in_fieldIdentifier,
    SQLPOINTER,
    SQLSMALLINT,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    LogEntrance(CLASS_NAME, "SQLColAttributeW");
    if (SQL_DESC_COUNT == in_fieldIdentifier)
    {
        return DoColAttributeOnlyCount(in_fieldIdentifier, out_stringLength, out_numericAttribute);
    }
    Throw(DIAG_PREPD_STMT_NOT_CURSOR_SPEC, "PreparedStmtNotCursorSpec");
}

void StatementStateExecuted::SQLDescribeColW(
    SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLDescribeColW");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

StatementStateResult StatementStateExecuted::EndTransaction(SQLSMALLINT in_completionType, bool in_flag)
{
    LogEntrance(CLASS_NAME, "EndTransaction");
    const std::uint16_t behaviour = GetEndTransactionBehaviour(in_completionType);
    if (SQL_CB_DELETE == behaviour)
    {
        return StatementStateResult(new StatementState1(m_statement), SQL_SUCCESS);
    }
    if ((SQL_CB_CLOSE == behaviour) && !in_flag)
    {
        if (m_statement.GetPreparedBySQLPrepare())
        {
            return StatementStateResult(new StatementState2(m_statement), SQL_SUCCESS);
        }
        return StatementStateResult(new StatementState1(m_statement), SQL_SUCCESS);
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

StatementStatePtr StatementStateExecuted::SQLFreeStmt(SQLUSMALLINT in_option)
{
    if (SQL_CLOSE != in_option)
    {
        return StatementState::SQLFreeStmt(in_option);
    }
    LogEntrance(CLASS_NAME, "SQLFreeStmt");
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (queryManager)
    {
        queryManager->NotifyDoneWithResults();
    }
    if (m_statement.GetPreparedBySQLPrepare())
    {
        return StatementStatePtr(new StatementState2(m_statement));
    }
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
    return StatementStatePtr(new StatementState1(m_statement));
}

StatementStateResult StatementStateExecuted::SQLGetData(SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLGetData");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

void StatementStateExecuted::SQLGetStmtAttrW(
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

StatementStateResult StatementStateExecuted::SQLMoreResults()
{
    LogEntrance(CLASS_NAME, "SQLMoreResults");
    if (!m_statement.GetParentConnection()->BeginTransaction(&m_statement))
    {
        return StatementStateResult(StatementStatePtr(), SQL_ERROR);
    }
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    if (queryManager->MoveToNextResult())
    {
        DSI::IResult* result = queryManager->GetCurrentResult();
        if (!result)
        {
            throw ODBCInternalException(orvex_wstring("InvalidStmtResultType"));
        }
        m_statement.GetIRD()->PopulateRecords(result->GetSelectColumns());
        const DSI::DSIResultType type = result->GetResultType();
        m_statement.GetDiagManager().OnNewResult(result);
        if (DSI::RESULT_SET == type)
        {
            return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
        }
        if (DSI::ROW_COUNT == type)
        {
            return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
        }
        throw ODBCInternalException(orvex_wstring("InvalidStmtResultType"));
    }
    m_statement.GetDiagManager().OnNoResult();
    if (m_statement.GetPreparedBySQLPrepare())
    {
        return StatementStateResult(new StatementState2(m_statement), SQL_NO_DATA);
    }
    return StatementStateResult(new StatementState1(m_statement), SQL_NO_DATA);
}

void StatementStateExecuted::SQLSetCursorNameW(SQLWCHAR*, SQLSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetCursorNameW");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

StatementStatePtr StatementStateExecuted::SQLSetPos(SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetPos");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

void StatementStateExecuted::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_stringLength);
}

StatementStateResult StatementStateExecuted::ExecuteCatalogFunction(
    CatalogFunctionId in_functionId,
    const std::vector<Variant>& in_parameters)
{
    LogEntrance(CLASS_NAME, "ExecuteCatalogFunction");
    try
    {
        DoExecuteCatalogFunction(in_functionId, in_parameters);
        return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "ExecuteCatalogFunction");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

} // namespace ODBC
} // namespace Orvex
