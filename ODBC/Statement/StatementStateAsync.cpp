#include "Statement/StatementStateAsync.h"

#include "Statement/Statement.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementStateAsync";
} // namespace

StatementStateAsync::StatementStateAsync(Statement& in_statement) : StatementState(in_statement, false)
{
}

StatementStateAsync::~StatementStateAsync()
{
}

void StatementStateAsync::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER, SQLINTEGER)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
    {
        Throw(DIAG_ATTR_CANT_BE_SET, "AttrCantBeSetNow");
    }
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

// Every other function is out of sequence while an asynchronous call is pending.
#define ORVEX_ASYNC_REFUSE(returnType, name, ...)                     \
    returnType StatementStateAsync::name(__VA_ARGS__)                 \
    {                                                                 \
        LogEntrance(CLASS_NAME, #name);                               \
        Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");                     \
    }

ORVEX_ASYNC_REFUSE(void, SQLBindCol, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_ASYNC_REFUSE(void, SQLBindParameter, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN, SQLSMALLINT,
    SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_ASYNC_REFUSE(StatementStatePtr, SQLCloseCursor)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLColAttributeW, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT,
    SQLSMALLINT*, SQLLEN*)
ORVEX_ASYNC_REFUSE(void, SQLDescribeColW, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
    SQLSMALLINT*, SQLSMALLINT*)
ORVEX_ASYNC_REFUSE(StatementStateResult, EndTransaction, SQLSMALLINT, bool)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLExecDirectW, SQLWCHAR*, SQLINTEGER)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLExecute)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLFetch)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLFetchScroll, SQLSMALLINT, SQLLEN)
ORVEX_ASYNC_REFUSE(StatementStatePtr, SQLFreeStmt, SQLUSMALLINT)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLGetData, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
ORVEX_ASYNC_REFUSE(void, SQLGetStmtAttrW, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLMoreResults)
ORVEX_ASYNC_REFUSE(void, SQLNumParams, SQLSMALLINT*)
ORVEX_ASYNC_REFUSE(void, SQLNumResultCols, SQLSMALLINT*)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLParamData, SQLPOINTER*)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLPrepareW, SQLWCHAR*, SQLINTEGER)
ORVEX_ASYNC_REFUSE(StatementStateResult, SQLPutData, SQLPOINTER, SQLLEN)
ORVEX_ASYNC_REFUSE(void, SQLRowCount, SQLLEN*)
ORVEX_ASYNC_REFUSE(void, SQLSetCursorNameW, SQLWCHAR*, SQLSMALLINT)
ORVEX_ASYNC_REFUSE(StatementStatePtr, SQLSetPos, SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
ORVEX_ASYNC_REFUSE(StatementStateResult, ExecuteCatalogFunction, CatalogFunctionId, const std::vector<Variant>&)

#undef ORVEX_ASYNC_REFUSE

} // namespace ODBC
} // namespace Orvex
