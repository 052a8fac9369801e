#include "Statement/StatementState11.h"

#include "Statement/Statement.h"

namespace Orvex {
namespace ODBC {

StatementState11::StatementState11(Statement& in_statement) : StatementStateAsync(in_statement)
{
}

StatementState11::~StatementState11()
{
}

void StatementState11::SQLGetStmtAttrW(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
{
    LogEntrance("StatementState11", "SQLGetStmtAttrW");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

} // namespace ODBC
} // namespace Orvex
