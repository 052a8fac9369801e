// S5: cursor opened, nothing fetched.
#ifndef ORVEX_ODBC_STATEMENTSTATE5_H
#define ORVEX_ODBC_STATEMENTSTATE5_H

#include "Statement/StatementStateCursor.h"

namespace Orvex {
namespace ODBC {

class StatementState5 : public StatementStateCursor
{
public:
    explicit StatementState5(Statement& in_statement);
    ~StatementState5() override;

    StatementStateResult SQLExtendedFetch(SQLUSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset, SQLULEN* out_rowCount, SQLUSMALLINT* out_rowStatusArray) override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
