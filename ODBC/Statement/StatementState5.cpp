#include "Statement/StatementState5.h"

#include "Exceptions/ODBCInternalException.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState6.h"
#include "Statement/StatementState7.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState5";
} // namespace

StatementState5::StatementState5(Statement& in_statement) : StatementStateCursor(in_statement, false)
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager || !queryManager->GetCurrentResult())
    {
        throw ODBCInternalException(orvex_wstring("NoAvailableResultSet"));
    }
    queryManager->InitializeCursor();
}

StatementState5::~StatementState5()
{
}

StatementStateResult StatementState5::SQLExtendedFetch(
    SQLUSMALLINT in_fetchOrientation,
    SQLLEN in_fetchOffset,
    SQLULEN* out_rowCount,
    SQLUSMALLINT* out_rowStatusArray)
{
    LogEntrance(CLASS_NAME, "SQLExtendedFetch");
    const SQLRETURN rc = DoExtendedFetch(in_fetchOrientation, in_fetchOffset, out_rowCount, out_rowStatusArray);
    return StatementStateResult(new StatementState7(m_statement), rc);
}

StatementStateResult StatementState5::SQLFetch()
{
    LogEntrance(CLASS_NAME, "SQLFetch");
    const SQLRETURN rc = DoFetchScroll(SQL_FETCH_NEXT, 0);
    CheckFetchReturnCode(rc);
    return StatementStateResult(new StatementState6(m_statement), rc);
}

StatementStateResult StatementState5::SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset)
{
    LogEntrance(CLASS_NAME, "SQLFetchScroll");
    const SQLRETURN rc = DoFetchScroll(in_fetchOrientation, in_fetchOffset);
    CheckFetchReturnCode(rc);
    return StatementStateResult(new StatementState6(m_statement), rc);
}

void StatementState5::SQLGetStmtAttrW(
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

StatementStatePtr StatementState5::SQLSetPos(SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetPos");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

} // namespace ODBC
} // namespace Orvex
