// Base of S1: a statement without a query.
#ifndef ORVEX_ODBC_STATEMENTSTATEALLOCATED_H
#define ORVEX_ODBC_STATEMENTSTATEALLOCATED_H

#include "Statement/StatementState.h"

namespace Orvex {
namespace ODBC {

class StatementStateAllocated : public StatementState
{
public:
    explicit StatementStateAllocated(Statement& in_statement);
    ~StatementStateAllocated() override;

    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    void SQLDescribeColW(SQLUSMALLINT in_column, SQLWCHAR* out_columnName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength, SQLSMALLINT* out_dataType, SQLULEN* out_columnSize, SQLSMALLINT* out_decimalDigits, SQLSMALLINT* out_nullable) override;
    StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) override;
    StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    StatementStateResult SQLExecute() override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
    StatementStateResult SQLGetData(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER out_targetValue, SQLLEN in_bufferLength, SQLLEN* out_strLenOrInd) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLMoreResults() override;
    void SQLNumParams(SQLSMALLINT* out_parameterCount) override;
    void SQLNumResultCols(SQLSMALLINT* out_columnCount) override;
    void SQLRowCount(SQLLEN* out_rowCount) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
    StatementStateResult ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters) override;
};

} // namespace ODBC
} // namespace Orvex

#endif
