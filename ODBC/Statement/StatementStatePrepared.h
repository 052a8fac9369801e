// Base of S2 and S3: prepared by SQLPrepare.
#ifndef ORVEX_ODBC_STATEMENTSTATEPREPARED_H
#define ORVEX_ODBC_STATEMENTSTATEPREPARED_H

#include "Statement/StatementState.h"

namespace Orvex {
namespace ODBC {

// Shared behaviour of a statement that holds a prepared query and has not been executed. It
// describes parameters, allows the query to be replaced by a new prepare, a direct execution or a
// catalog function, and refuses fetching, row counts and positioning. Calls that can move the
// statement on return the successor state, and an empty successor keeps the prepared one.
class StatementStatePrepared : public StatementState
{
public:
    // Building the state already changes the statement: it marks it as prepared by SQLPrepare, so
    // create it only when the prepare has succeeded.
    explicit StatementStatePrepared(Statement& in_statement);
    ~StatementStatePrepared() override;

    void SQLDescribeParam(SQLUSMALLINT in_parameterNumber, SQLSMALLINT* out_dataType, SQLULEN* out_parameterSize, SQLSMALLINT* out_decimalDigits, SQLSMALLINT* out_nullable) override;
    StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) override;
    StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
    StatementStateResult SQLGetData(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER out_targetValue, SQLLEN in_bufferLength, SQLLEN* out_strLenOrInd) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLMoreResults() override;
    StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    void SQLRowCount(SQLLEN* out_rowCount) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
    void SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;
    StatementStateResult ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
