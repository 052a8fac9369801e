#include "Statement/StatementState12.h"

#include "Statement/Statement.h"

namespace Orvex {
namespace ODBC {

StatementState12::StatementState12(Statement& in_statement) : StatementStateAsync(in_statement)
{
}

StatementState12::~StatementState12()
{
}

void StatementState12::SQLGetStmtAttrW(SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*)
{
    LogEntrance("StatementState12", "SQLGetStmtAttrW");
    Throw(Support::DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

} // namespace ODBC
} // namespace Orvex
