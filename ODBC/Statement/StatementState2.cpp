#include "Statement/StatementState2.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/IResult.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"

#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState2";
} // namespace

StatementState2::StatementState2(Statement& in_statement) : StatementStatePrepared(in_statement)
{
}

StatementState2::~StatementState2()
{
}

StatementStateResult StatementState2::SQLColAttributeW(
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

void StatementState2::SQLDescribeColW(
    SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLDescribeColW");
    Throw(DIAG_PREPD_STMT_NOT_CURSOR_SPEC, "PreparedStmtNotCursorSpec");
}

StatementStateResult StatementState2::SQLExecute()
{
    LogEntrance(CLASS_NAME, "SQLExecute");
    const SQLRETURN rc = DoExecute();
    switch (rc)
    {
        case SQL_SUCCESS:
        case SQL_SUCCESS_WITH_INFO:
            if ((0 != (GetDriverProperty(DSI::DSI_DRIVER_EXECUTE_TO_CURSOR_STATE, 0) & 1)) && CurrentResultIsResultSet())
            {
                return StatementStateResult(new StatementState5(m_statement), rc);
            }
            return StatementStateResult(new StatementState4(m_statement), rc);
        case SQL_NO_DATA:
            return StatementStateResult(new StatementState4(m_statement), rc);
        case SQL_NEED_DATA:
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXECUTE), rc);
        case SQL_ERROR:
            return StatementStateResult(StatementStatePtr(), rc);
        default:
            throw std::runtime_error("Unexpected result " + std::to_string(rc));
    }
}

} // namespace ODBC
} // namespace Orvex
