// Base of the statement's state objects (S1 to S12): one operation per statement function, the
// common handlers and the prepare, execute and catalog-function road.
#ifndef ORVEX_ODBC_STATEMENTSTATE_H
#define ORVEX_ODBC_STATEMENTSTATE_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "Statement/StatementStateResult.h"
#include "Support/DiagState.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <utility>
#include <vector>

namespace Orvex {
namespace ODBC {

class Statement;
class QueryManager;
class QueryExecutor;
class SQLQueryManager;

typedef Support::AutoPtr<StatementState> StatementStatePtr;

class StatementState
{
public:
    StatementState(Statement& in_statement, bool in_hasCursor);
    virtual ~StatementState();

    StatementState(const StatementState&) = delete;
    StatementState& operator=(const StatementState&) = delete;

    bool HasCursor() const { return m_hasCursor; }

    virtual bool IsNeedDataState() const;

    virtual void SQLBindCol(
        SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType,
        SQLPOINTER in_targetValue,
        SQLLEN in_bufferLength,
        SQLLEN* in_strLenOrInd);

    virtual void SQLBindParameter(
        SQLUSMALLINT in_parameterNumber,
        SQLSMALLINT in_inputOutputType,
        SQLSMALLINT in_valueType,
        SQLSMALLINT in_parameterType,
        SQLULEN in_columnSize,
        SQLSMALLINT in_decimalDigits,
        SQLPOINTER in_parameterValue,
        SQLLEN in_bufferLength,
        SQLLEN* in_strLenOrInd);

    virtual StatementStatePtr SQLCancel();

    virtual StatementStatePtr SQLCloseCursor();

    virtual StatementStateResult SQLColAttributeW(
        SQLUSMALLINT in_column,
        SQLUSMALLINT in_fieldIdentifier,
        SQLPOINTER out_characterAttribute,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength,
        SQLLEN* out_numericAttribute) = 0;

    virtual void SQLDescribeColW(
        SQLUSMALLINT in_column,
        SQLWCHAR* out_columnName,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_nameLength,
        SQLSMALLINT* out_dataType,
        SQLULEN* out_columnSize,
        SQLSMALLINT* out_decimalDigits,
        SQLSMALLINT* out_nullable);

    virtual void SQLDescribeParam(
        SQLUSMALLINT in_parameterNumber,
        SQLSMALLINT* out_dataType,
        SQLULEN* out_parameterSize,
        SQLSMALLINT* out_decimalDigits,
        SQLSMALLINT* out_nullable);

    virtual StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) = 0;

    virtual StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) = 0;

    virtual StatementStateResult SQLExecute() = 0;

    virtual StatementStateResult SQLExtendedFetch(
        SQLUSMALLINT in_fetchOrientation,
        SQLLEN in_fetchOffset,
        SQLULEN* out_rowCount,
        SQLUSMALLINT* out_rowStatusArray);

    virtual StatementStateResult SQLFetch() = 0;

    virtual StatementStateResult SQLFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset) = 0;

    virtual StatementStatePtr SQLFreeStmt(SQLUSMALLINT in_option);

    virtual void SQLGetCursorNameW(SQLWCHAR* out_cursorName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength);

    virtual StatementStateResult SQLGetData(
        SQLUSMALLINT in_column,
        SQLSMALLINT in_targetType,
        SQLPOINTER out_targetValue,
        SQLLEN in_bufferLength,
        SQLLEN* out_strLenOrInd) = 0;

    virtual void SQLGetStmtAttrW(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength);

    virtual StatementStateResult SQLMoreResults() = 0;

    virtual void SQLNumParams(SQLSMALLINT* out_parameterCount);

    virtual void SQLNumResultCols(SQLSMALLINT* out_columnCount);

    virtual StatementStateResult SQLParamData(SQLPOINTER* out_value);

    virtual StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength);

    virtual StatementStateResult SQLPutData(SQLPOINTER in_data, SQLLEN in_strLenOrInd);

    virtual void SQLRowCount(SQLLEN* out_rowCount);

    virtual void SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength);

    virtual StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) = 0;

    virtual void SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);

    virtual StatementStateResult ExecuteCatalogFunction(
        CatalogFunctionId in_functionId,
        const std::vector<Support::Variant>& in_parameters) = 0;

    // False for the five descriptor fields that SQLColAttribute does not accept.
    static bool IsSQLColAttributeField(SQLUSMALLINT in_fieldIdentifier);

protected:
    StatementStateResult DoColAttributeAllFields(
        SQLUSMALLINT in_column,
        SQLUSMALLINT in_fieldIdentifier,
        SQLPOINTER out_characterAttribute,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength,
        SQLLEN* out_numericAttribute);

    StatementStateResult DoColAttributeOnlyCount(
        SQLUSMALLINT in_fieldIdentifier,
        SQLSMALLINT* out_stringLength,
        SQLLEN* out_numericAttribute);

    // A new query manager, owned by the caller, whose construction prepared the text.
    Support::AutoPtr<SQLQueryManager> InternalPrepare(SQLWCHAR* in_statementText, SQLINTEGER in_textLength, bool in_isDirect);

    SQLRETURN DoExecDirect(SQLWCHAR* in_statementText, SQLINTEGER in_textLength);

    SQLRETURN DoExecute();

    SQLRETURN InternalExecute(QueryManager* in_queryManager);

    void CompleteExecution(QueryManager* in_queryManager, SQLRETURN in_returnCode);

    // After a failed execution: the IRD over the columns the data store still describes.
    void KeepColumnsOfFailedExecution(QueryExecutor& in_executor);

    void DoExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters);

    // Whether the current result of the query manager is a result set.
    bool CurrentResultIsResultSet() const;

    // Information values of the connection, attribute values of the statement, driver properties.
    std::uint16_t GetInfoUInt16(SQLUSMALLINT in_infoType) const;
    Support::orvex_wstring GetInfoWString(SQLUSMALLINT in_infoType) const;
    SQLULEN GetStatementAttributeValue(SQLINTEGER in_attribute) const;
    static std::uint32_t GetDriverProperty(std::int32_t in_key, std::uint32_t in_default);

    // SQL_CURSOR_COMMIT_BEHAVIOR or SQL_CURSOR_ROLLBACK_BEHAVIOR; HY000 "InvalidTransType" otherwise.
    std::uint16_t GetEndTransactionBehaviour(SQLSMALLINT in_completionType) const;

    // Function-entrance line at TRACE level.
    void LogEntrance(const char* in_className, const char* in_functionName) const;

    // Posts the current exception on the statement's diagnostics (HY001 for memory, HY000
    // "GenErr1" for what is not an ErrorException) and logs it.
    void PostCurrentException(const char* in_className, const char* in_functionName) const;

    // Raises an ErrorException of the ODBC component.
    [[noreturn]] static void Throw(Support::DiagState in_state, const char* in_messageKey);

    Statement& m_statement;

private:
    const bool m_hasCursor;
};

// Here, where the state type is whole: every state's call builds one.
inline StatementStateResult::StatementStateResult(Support::AutoPtr<StatementState> in_nextState,
    SQLRETURN in_returnCode) :
    m_nextState(std::move(in_nextState)),
    m_returnCode(in_returnCode)
{
}

inline StatementStateResult::StatementStateResult(StatementState* in_nextState, SQLRETURN in_returnCode) :
    m_nextState(in_nextState),
    m_returnCode(in_returnCode)
{
}

} // namespace ODBC
} // namespace Orvex

#endif
