// S4: executed.
#ifndef ORVEX_ODBC_STATEMENTSTATE4_H
#define ORVEX_ODBC_STATEMENTSTATE4_H

#include "Statement/StatementStateExecuted.h"

namespace Orvex {
namespace ODBC {

class StatementState4 : public StatementStateExecuted
{
public:
    explicit StatementState4(Statement& in_statement);
    ~StatementState4() override;

    StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    StatementStateResult SQLExecute() override;
    StatementStateResult SQLExtendedFetch(SQLUSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset, SQLULEN* out_rowCount, SQLUSMALLINT* out_rowStatusArray) override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
    StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
