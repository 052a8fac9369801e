// Base of the need-data states S8 to S10: data-at-execution parameters are being supplied.
#ifndef ORVEX_ODBC_STATEMENTSTATENEEDDATA_H
#define ORVEX_ODBC_STATEMENTSTATENEEDDATA_H

#include "Statement/NeedDataSource.h"
#include "Statement/StatementState.h"

namespace Orvex {
namespace ODBC {

// Holds what the states share while an application feeds parameter data to a statement. A derived
// state is built with the source of the need for data, answers SQLParamData through DoParamData,
// and falls back on AbandonExecution when a step fails. Both may replace the state, and they do so
// by returning the successor instead of changing the statement's state themselves. Most other
// calls are overridden just to be refused, so an application has to finish or cancel the sequence
// first.
class StatementStateNeedData : public StatementState
{
public:
    // The source must be one of the values handled in MakeNewLeaveNeedDataState; another value is
    // accepted here and throws only when the state is left or finished.
    StatementStateNeedData(Statement& in_statement, NeedDataSource in_needDataSource);
    ~StatementStateNeedData() override;

    // Constant for the whole family, so callers can recognise these states without knowing the
    // concrete class.
    bool IsNeedDataState() const override;
    void SQLBindCol(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER in_targetValue, SQLLEN in_bufferLength, SQLLEN* in_strLenOrInd) override;
    void SQLBindParameter(SQLUSMALLINT in_parameterNumber, SQLSMALLINT in_inputOutputType, SQLSMALLINT in_valueType, SQLSMALLINT in_parameterType, SQLULEN in_columnSize, SQLSMALLINT in_decimalDigits, SQLPOINTER in_parameterValue, SQLLEN in_bufferLength, SQLLEN* in_strLenOrInd) override;
    // Returns an empty pointer while another call is running on the statement, and the leave state
    // otherwise.
    StatementStatePtr SQLCancel() override;
    StatementStatePtr SQLCloseCursor() override;
    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    void SQLDescribeColW(SQLUSMALLINT in_column, SQLWCHAR* out_columnName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength, SQLSMALLINT* out_dataType, SQLULEN* out_columnSize, SQLSMALLINT* out_decimalDigits, SQLSMALLINT* out_nullable) override;
    // Refused like the other calls, so a transaction cannot be ended through a statement that
    // still waits for data.
    StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) override;
    StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    StatementStateResult SQLExecute() override;
    StatementStateResult SQLFetch() override;
    StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) override;
    StatementStatePtr SQLFreeStmt(SQLUSMALLINT in_option) override;
    StatementStateResult SQLGetData(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER out_targetValue, SQLLEN in_bufferLength, SQLLEN* out_strLenOrInd) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLMoreResults() override;
    void SQLNumParams(SQLSMALLINT* out_parameterCount) override;
    void SQLNumResultCols(SQLSMALLINT* out_columnCount) override;
    StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    void SQLRowCount(SQLLEN* out_rowCount) override;
    void SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
    // Refuses whatever the attribute is; the attribute only selects which diagnostic is raised.
    void SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;
    StatementStateResult ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters) override;

    NeedDataSource GetNeedDataSource() const { return m_needDataSource; }

    // The state that leaving need data without executing returns to.
    StatementStatePtr MakeNewLeaveNeedDataState();

protected:
    // Posts the current exception, logs it, abandons the execution; the leave state with SQL_ERROR.
    StatementStateResult AbandonExecution(const char* in_className, const char* in_functionName);

    // SQLParamData of S10 (and the first step of S8): the next parameter, or the execution.
    StatementStateResult DoParamData(SQLPOINTER* out_value, bool in_mayExecute, const char* in_className);

    // Fixed for the life of the state and copied into the next one. With
    // NEED_DATA_SOURCE_CURSOR_S6, for example, finishing and cancelling both lead to
    // StatementState6.
    const NeedDataSource m_needDataSource;
};

} // namespace ODBC
} // namespace Orvex

#endif
