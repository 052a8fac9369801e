// S1: allocated.
#ifndef ORVEX_ODBC_STATEMENTSTATE1_H
#define ORVEX_ODBC_STATEMENTSTATE1_H

#include "Statement/StatementStateAllocated.h"

namespace Orvex {
namespace ODBC {

class StatementState1 : public StatementStateAllocated
{
public:
    explicit StatementState1(Statement& in_statement);
    ~StatementState1() override;

    StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
