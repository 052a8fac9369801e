#include "Statement/StatementState9.h"

#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState10.h"

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementState9";
} // namespace

StatementState9::StatementState9(Statement& in_statement, NeedDataSource in_needDataSource) :
    StatementStateNeedData(in_statement, in_needDataSource)
{
}

StatementState9::~StatementState9()
{
}

void StatementState9::SQLGetStmtAttrW(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState9::SQLParamData(SQLPOINTER*)
{
    LogEntrance(CLASS_NAME, "SQLParamData");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState9::SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd)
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
    return StatementStateResult(new StatementState10(m_statement, m_needDataSource), SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Orvex
