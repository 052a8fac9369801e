// S9: must put data.
#ifndef ORVEX_ODBC_STATEMENTSTATE9_H
#define ORVEX_ODBC_STATEMENTSTATE9_H

#include "Statement/StatementStateNeedData.h"

namespace Orvex {
namespace ODBC {

class StatementState9 : public StatementStateNeedData
{
public:
    StatementState9(Statement& in_statement, NeedDataSource in_needDataSource);
    ~StatementState9() override;

    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLParamData(SQLPOINTER* out_value) override;
    StatementStateResult SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
