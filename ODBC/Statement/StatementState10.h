// S10: can put data.
#ifndef ORVEX_ODBC_STATEMENTSTATE10_H
#define ORVEX_ODBC_STATEMENTSTATE10_H

#include "Statement/StatementStateNeedData.h"

namespace Orvex {
namespace ODBC {

class StatementState10 : public StatementStateNeedData
{
public:
    StatementState10(Statement& in_statement, NeedDataSource in_needDataSource);
    ~StatementState10() override;

    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLParamData(SQLPOINTER* out_value) override;
    StatementStateResult SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
