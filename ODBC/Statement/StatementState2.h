// S2: prepared, no result-set metadata.
#ifndef ORVEX_ODBC_STATEMENTSTATE2_H
#define ORVEX_ODBC_STATEMENTSTATE2_H

#include "Statement/StatementStatePrepared.h"

namespace Orvex {
namespace ODBC {

class StatementState2 : public StatementStatePrepared
{
public:
    explicit StatementState2(Statement& in_statement);
    ~StatementState2() override;

    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    void SQLDescribeColW(SQLUSMALLINT in_column, SQLWCHAR* out_columnName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength, SQLSMALLINT* out_dataType, SQLULEN* out_columnSize, SQLSMALLINT* out_decimalDigits, SQLSMALLINT* out_nullable) override;
    StatementStateResult SQLExecute() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
