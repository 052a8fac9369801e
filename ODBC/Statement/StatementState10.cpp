#include "Statement/StatementState10.h"

#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState10.h"

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState10";
} // namespace

StatementState10::StatementState10(Statement& in_statement, NeedDataSource in_needDataSource) :
    StatementStateNeedData(in_statement, in_needDataSource)
{
}

StatementState10::~StatementState10()
{
}

void StatementState10::SQLGetStmtAttrW(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState10::SQLParamData(SQLPOINTER* out_value)
{
    LogEntrance(CLASS_NAME, "SQLParamData");
    return DoParamData(out_value, true, CLASS_NAME);
}

StatementStateResult StatementState10::SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd)
{
    LogEntrance(CLASS_NAME, "SQLPutData");
    try
    {
        m_statement.GetQueryManager()->GetQueryExecutor()->PutData(in_data, in_strLenOrInd);
    }
    catch (...)
    {
        return AbandonExecution(CLASS_NAME, "SQLPutData");
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Orvex
