// Base of the cursor states S5 to S7: a result set with an open cursor.
#ifndef ORVEX_ODBC_STATEMENTSTATECURSOR_H
#define ORVEX_ODBC_STATEMENTSTATECURSOR_H

#include "Statement/StatementState.h"

namespace Orvex {
namespace ODBC {

class StatementStateCursor : public StatementState
{
public:
    StatementStateCursor(Statement& in_statement, bool in_hasFetchedRowset);
    ~StatementStateCursor() override;

    StatementStatePtr SQLCancel() override;
    StatementStatePtr SQLCloseCursor() override;
    StatementStateResult SQLColAttributeW(SQLUSMALLINT in_column, SQLUSMALLINT in_fieldIdentifier, SQLPOINTER out_characterAttribute, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, SQLLEN* out_numericAttribute) override;
    StatementStateResult EndTransaction(SQLSMALLINT in_completionType, bool in_flag) override;
    StatementStateResult SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    StatementStateResult SQLExecute() override;
    StatementStatePtr SQLFreeStmt(SQLUSMALLINT in_option) override;
    StatementStateResult SQLGetData(SQLUSMALLINT in_column, SQLSMALLINT in_targetType, SQLPOINTER out_targetValue, SQLLEN in_bufferLength, SQLLEN* out_strLenOrInd) override;
    void SQLGetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength) override;
    StatementStateResult SQLMoreResults() override;
    StatementStateResult SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength) override;
    void SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength) override;
    StatementStatePtr SQLSetPos(SQLSETPOSIROW in_rowNumber, SQLUSMALLINT in_operation, SQLUSMALLINT in_lockType) override;
    void SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) override;
    StatementStateResult ExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Support::Variant>& in_parameters) override;

    bool HasFetchedRowset() const { return m_hasFetchedRowset; }

protected:
    SQLRETURN DoFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset);
    SQLRETURN DoExtendedFetch(
        SQLUSMALLINT in_fetchOrientation,
        SQLLEN in_fetchOffset,
        SQLULEN* out_rowCount,
        SQLUSMALLINT* out_rowStatusArray);

    // Closes the cursor and names S3 (prepared) or S1.
    StatementStatePtr CloseCursorState();

    // The row-number attribute of S6 and S7.
    void GetRowNumber(SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength);

    // HY000 "InvalidCursorType", HY109 on a valid row, else HY109 "InvalidCursorPos".
    void RefuseSetPos();

    // Whether a fetch return code is one the fetch calls accept.
    static void CheckFetchReturnCode(SQLRETURN in_returnCode)
    {
        if ((SQL_SUCCESS != in_returnCode) && (SQL_SUCCESS_WITH_INFO != in_returnCode) &&
            (SQL_NO_DATA != in_returnCode) && (SQL_ERROR != in_returnCode))
        {
            RefuseFetchReturnCode();
        }
    }

    bool m_hasFetchedRowset;

private:
    [[noreturn]] static void RefuseFetchReturnCode();

    // The prepared state that a closed cursor leaves: S3, its IRD describing the prepared result
    // again.
    StatementStatePtr PreparedStateAfterCursor();

    // Runs a fetch and records whether it left a rowset to read; an orientation refused with HY106
    // leaves the rowset as it was.
    template <class Fetch>
    SQLRETURN FetchRowsetBy(Fetch in_fetch);
};

} // namespace ODBC
} // namespace Orvex

#endif
