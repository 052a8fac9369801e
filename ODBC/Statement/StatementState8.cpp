#include "Statement/StatementState8.h"

#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState10.h"

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState8";
} // namespace

StatementState8::StatementState8(Statement& in_statement, NeedDataSource in_needDataSource) :
    StatementStateNeedData(in_statement, in_needDataSource)
{
}

StatementState8::~StatementState8()
{
}

void StatementState8::SQLGetStmtAttrW(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState8::SQLParamData(SQLPOINTER* out_value)
{
    LogEntrance(CLASS_NAME, "SQLParamData");
    return DoParamData(out_value, false, CLASS_NAME);
}

StatementStateResult StatementState8::SQLPutData(SQLPOINTER, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLPutData");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

} // namespace ODBC
} // namespace Orvex
