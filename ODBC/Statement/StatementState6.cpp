#include "Statement/StatementState6.h"

#include "Statement/Statement.h"

namespace Orvex {
namespace ODBC {

StatementState6::StatementState6(Statement& in_statement) : StatementStateCursor(in_statement, true)
{
}

StatementState6::~StatementState6()
{
}

StatementStateResult StatementState6::SQLFetch()
{
    const SQLRETURN rc = DoFetchScroll(SQL_FETCH_NEXT, 0);
    CheckFetchReturnCode(rc);
    return StatementStateResult(StatementStatePtr(), rc);
}

StatementStateResult StatementState6::SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset)
{
    const SQLRETURN rc = DoFetchScroll(in_fetchOrientation, in_fetchOffset);
    CheckFetchReturnCode(rc);
    return StatementStateResult(StatementStatePtr(), rc);
}

} // namespace ODBC
} // namespace Orvex
