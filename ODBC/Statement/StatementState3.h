// S3: prepared, with result-set metadata.
#ifndef ORVEX_ODBC_STATEMENTSTATE3_H
#define ORVEX_ODBC_STATEMENTSTATE3_H

#include "Statement/StatementStatePrepared.h"

namespace Orvex {
namespace ODBC {

class StatementState3 : public StatementStatePrepared
{
public:
    explicit StatementState3(Statement& in_statement);
    ~StatementState3() override;

    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    StatementStateResult SQLExecute() override;
};

} // namespace ODBC
} // namespace Orvex

#endif
