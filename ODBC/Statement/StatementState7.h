// S7: fetched with SQLExtendedFetch.
#ifndef ORVEX_ODBC_STATEMENTSTATE7_H
#define ORVEX_ODBC_STATEMENTSTATE7_H

#include "Statement/StatementStateCursor.h"

namespace Orvex {
namespace ODBC {

class StatementState7 : public StatementStateCursor
{
public:
    explicit StatementState7(Statement& in_statement);
    ~StatementState7() override;

    StatementStateResult SQLExtendedFetch(SQLUSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset, SQLULEN* out_rowCount, SQLUSMALLINT* out_rowStatusArray) override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
