#include "Statement/StatementState1.h"

#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"

namespace Orvex {
namespace ODBC {

StatementState1::StatementState1(Statement& in_statement) : StatementStateAllocated(in_statement)
{
}

StatementState1::~StatementState1()
{
}

StatementStateResult StatementState1::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance("StatementState1", "SQLPrepareW");
    StatementStateResult result = StatementState::SQLPrepareW(in_statementText, in_textLength);
    if (SQL_ERROR == result.m_returnCode)
    {
        return result;
    }
    if (m_statement.GetQueryManager()->GetPrepareMetadata())
    {
        return StatementStateResult(new StatementState3(m_statement), SQL_SUCCESS);
    }
    return StatementStateResult(new StatementState2(m_statement), SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Orvex
