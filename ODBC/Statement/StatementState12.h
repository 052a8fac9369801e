// S12: cancelled asynchronous call (never constructed).
#ifndef ORVEX_ODBC_STATEMENTSTATE12_H
#define ORVEX_ODBC_STATEMENTSTATE12_H

#include "Statement/StatementStateAsync.h"

namespace Orvex {
namespace ODBC {

class StatementState12 : public StatementStateAsync
{
public:
    explicit StatementState12(Statement& in_statement);
    ~StatementState12() override;

    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
