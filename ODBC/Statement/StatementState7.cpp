#include "Statement/StatementState7.h"

#include "Statement/Statement.h"

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState7";
} // namespace

StatementState7::StatementState7(Statement& in_statement) : StatementStateCursor(in_statement, true)
{
}

StatementState7::~StatementState7()
{
}

StatementStateResult StatementState7::SQLExtendedFetch(
    SQLUSMALLINT in_fetchOrientation,
    SQLLEN in_fetchOffset,
    SQLULEN* out_rowCount,
    SQLUSMALLINT* out_rowStatusArray)
{
    const SQLRETURN rc = DoExtendedFetch(in_fetchOrientation, in_fetchOffset, out_rowCount, out_rowStatusArray);
    CheckFetchReturnCode(rc);
    return StatementStateResult(StatementStatePtr(), rc);
}

StatementStateResult StatementState7::SQLFetch()
{
    LogEntrance(CLASS_NAME, "SQLFetch");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState7::SQLFetchScroll(SQLSMALLINT, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLFetchScroll");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

} // namespace ODBC
} // namespace Orvex
