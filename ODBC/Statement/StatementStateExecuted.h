// Base of S4: executed, the current result is not a result set.
#ifndef ORVEX_ODBC_STATEMENTSTATEEXECUTED_H
#define ORVEX_ODBC_STATEMENTSTATEEXECUTED_H

#include "Statement/StatementState.h"

namespace Orvex {
namespace ODBC {

// Declares the calls that a statement answers in its own way once it has been executed and its
// current result holds no rows. The return type shows what a call can do to the state: a void
// override has no way to hand back a successor, a StatementStatePtr carries a successor only, and
// a StatementStateResult carries a successor together with the return code. Calls that are not
// overridden here keep the behaviour of StatementState.
class StatementStateExecuted : public StatementState
{
public:
    explicit StatementStateExecuted(Statement& in_statement);
    ~StatementStateExecuted() override;

    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    void SQLDescribeColW(SQLUSMALLINT in_column, SQLWCHAR* out_columnName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength, SQLSMALLINT* out_dataType, SQLULEN* out_columnSize, SQLSMALLINT* out_decimalDigits, SQLSMALLINT* out_nullable) override;
    StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) override;
    // Has no return code of its own to give, unlike SQLMoreResults, so a failure cannot be
    // expressed in the returned value.
    StatementStatePtr SQLFreeStmt(SQLUSMALLINT in_option) override;
    StatementStateResult SQLGetData(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER out_targetValue, SQLLEN in_bufferLength, SQLLEN* out_strLenOrInd) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLMoreResults() override;
    void SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
    void SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;
    StatementStateResult ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
