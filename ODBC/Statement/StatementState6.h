// S6: fetched with SQLFetch or SQLFetchScroll.
#ifndef ORVEX_ODBC_STATEMENTSTATE6_H
#define ORVEX_ODBC_STATEMENTSTATE6_H

#include "Statement/StatementStateCursor.h"

namespace Orvex {
namespace ODBC {

class StatementState6 : public StatementStateCursor
{
public:
    explicit StatementState6(Statement& in_statement);
    ~StatementState6() override;

    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
