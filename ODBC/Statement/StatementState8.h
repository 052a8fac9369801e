// S8: need data, SQLParamData expected.
#ifndef ORVEX_ODBC_STATEMENTSTATE8_H
#define ORVEX_ODBC_STATEMENTSTATE8_H

#include "Statement/StatementStateNeedData.h"

namespace Orvex {
namespace ODBC {

class StatementState8 : public StatementStateNeedData
{
public:
    StatementState8(Statement& in_statement, NeedDataSource in_needDataSource);
    ~StatementState8() override;

    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLParamData(SQLPOINTER* out_value) override;
    StatementStateResult SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
