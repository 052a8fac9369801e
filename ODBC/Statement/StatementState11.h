// S11: still executing (never constructed).
#ifndef ORVEX_ODBC_STATEMENTSTATE11_H
#define ORVEX_ODBC_STATEMENTSTATE11_H

#include "Statement/StatementStateAsync.h"

namespace Orvex {
namespace ODBC {

class StatementState11 : public StatementStateAsync
{
public:
    explicit StatementState11(Statement& in_statement);
    ~StatementState11() override;

    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
