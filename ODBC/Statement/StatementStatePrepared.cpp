/*
 * Answers calls on a statement that has been prepared but not executed. Parameter descriptions are
 * read from the implementation parameter descriptor, while calls that need a cursor or an executed
 * result are refused. Executing other text, a catalog function or a new prepare gives up the
 * prepared query, so a failure there usually ends in StatementState1. Success leads to the state
 * that fits the outcome: waiting for data, a result set, no result set, or prepared again. An
 * empty next state in a result means that the statement stays prepared.
 */
#include "Statement/StatementStatePrepared.h"

#include "Connection/Connection.h"
#include "DSI/IConnection.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {
const char* const CLASS_NAME = "StatementStatePrepared";
} // namespace

StatementStatePrepared::StatementStatePrepared(Statement& in_statement) : StatementState(in_statement, false)
{
    // Records how the statement was prepared in the statement itself, because the flag has to
    // outlive this state: StatementStateNeedData reads it later to choose a diagnostic.
    m_statement.SetPreparedBySQLPrepare(true);
}

StatementStatePrepared::~StatementStatePrepared()
{
}

// Reads the parameter's descriptor record field by field and fills only the outputs that were
// asked for. Size and decimal digits come from different fields depending on the type.
void StatementStatePrepared::SQLDescribeParam(
    SQLUSMALLINT in_parameterNumber,
    SQLSMALLINT* out_dataType,
    SQLULEN* out_parameterSize,
    SQLSMALLINT* out_decimalDigits,
    SQLSMALLINT* out_nullable)
{
    LogEntrance(CLASS_NAME, "SQLDescribeParam");
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    SQLSMALLINT conciseType = 0;
    // Read even when out_dataType is null, since the choice of fields for size and digits below
    // depends on the type.
    ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_CONCISE_TYPE, &conciseType, SQL_IS_SMALLINT, nullptr, false);
    if (out_dataType)
    {
        *out_dataType = conciseType;
    }
    if (out_nullable)
    {
        SQLSMALLINT nullable = 0;
        ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_NULLABLE, &nullable, SQL_IS_SMALLINT, nullptr, false);
        *out_nullable = nullable;
    }
    SqlDataTypeUtilities* sqlTypes = m_statement.GetParentConnection()->GetDSIConnection()->GetSqlDataTypeUtilities();
    if (out_parameterSize)
    {
        // Approximate numeric types take their size from the precision if the driver property is
        // 1; with any other setting, and for the other types, the length field is used.
        if (sqlTypes->IsApproximateNumericType(conciseType) &&
            (1 == GetDriverProperty(DSI::DSI_DRIVER_APPROX_NUMERIC_SIZE_FROM_PRECISION, 1)))
        {
            SQLSMALLINT precision = 0;
            ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT, nullptr, false);
            *out_parameterSize = (SQL_NO_TOTAL == precision) ? 0 : static_cast<SQLULEN>(precision);
        }
        else
        {
            SQLULEN length = 0;
            ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_LENGTH, &length, SQL_IS_UINTEGER, nullptr, false);
            *out_parameterSize = length;
        }
    }
    if (out_decimalDigits)
    {
        // Zero stays in place for types without decimal digits. An interval with seconds and a
        // precision of 6 gives 6, an exact numeric with precision 10 and scale 2 gives 2, and a
        // character type gives 0.
        SQLSMALLINT digits = 0;
        if (sqlTypes->IsTimeType(conciseType) || (SQL_INTERVAL_SECOND == conciseType) ||
            (SQL_INTERVAL_DAY_TO_SECOND == conciseType) || (SQL_INTERVAL_HOUR_TO_SECOND == conciseType) ||
            (SQL_INTERVAL_MINUTE_TO_SECOND == conciseType))
        {
            ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_PRECISION, &digits, SQL_IS_SMALLINT, nullptr, false);
        }
        else if (sqlTypes->IsExactNumericType(conciseType))
        {
            ipd->GetField(nullptr, in_parameterNumber, SQL_DESC_SCALE, &digits, SQL_IS_SMALLINT, nullptr, false);
        }
        *out_decimalDigits = digits;
    }
}

StatementStateResult StatementStatePrepared::EndTransaction(SQLSMALLINT in_completionType, bool)
{
    LogEntrance(CLASS_NAME, "EndTransaction");
    // Only the delete behaviour drops the prepared statement. With the others it survives the end
    // of the transaction and can be executed again.
    if (SQL_CB_DELETE == GetEndTransactionBehaviour(in_completionType))
    {
        return StatementStateResult(new StatementState1(m_statement), SQL_SUCCESS);
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

StatementStateResult StatementStatePrepared::SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLExecDirectW");
    SQLRETURN rc;
    try
    {
        rc = DoExecDirect(in_statementText, in_textLength);
    }
    catch (...)
    {
        // The query manager may hold the old query or a half-built new one, so it is removed
        // before the statement goes to StatementState1, where nothing is prepared.
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLExecDirectW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    if (SQL_ERROR == rc)
    {
        // The failure came as a return code and not as an exception, so there is no current
        // exception to post here.
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    // The statement has been executed by now, but examining the result or building the next state
    // can still throw. That is handled like a failed execution, so no query manager is left behind
    // in StatementState1.
    try
    {
        if (SQL_NEED_DATA == rc)
        {
            // The source is a direct execution, so cancelling later leads to StatementState1 and
            // not back to the prepared state that this call has replaced.
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXEC_DIRECT), rc);
        }
        if (CurrentResultIsResultSet())
        {
            return StatementStateResult(new StatementState5(m_statement), rc);
        }
        return StatementStateResult(new StatementState4(m_statement), rc);
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLExecDirectW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

StatementStateResult StatementStatePrepared::SQLFetch()
{
    LogEntrance(CLASS_NAME, "SQLFetch");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStatePrepared::SQLFetchScroll(SQLSMALLINT, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLFetchScroll");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementStatePrepared::SQLGetData(SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLGetData");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStatePrepared::SQLGetStmtAttrW(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    // The current row number exists only with an open cursor, which a prepared statement does not
    // have yet. The other attributes are answered by the base class.
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StatementStateResult StatementStatePrepared::SQLMoreResults()
{
    LogEntrance(CLASS_NAME, "SQLMoreResults");
    // Nothing has been executed, so there are no further results. This is reported as SQL_NO_DATA
    // and not as an error, and the state stays.
    return StatementStateResult(StatementStatePtr(), SQL_NO_DATA);
}

// Prepares new text in place of the old. The base class does the work, and this method maps its
// outcome, returned or thrown, to the next state.
StatementStateResult StatementStatePrepared::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLPrepareW");
    try
    {
        StatementStateResult result = StatementState::SQLPrepareW(in_statementText, in_textLength);
        if (SQL_ERROR == result.m_returnCode)
        {
            // Passed on unchanged, with the next state that the base class chose.
            return result;
        }
        // Metadata from the prepare decides between StatementState3 and StatementState2. The leave
        // logic of the need-data states repeats this test, so the two must stay in step.
        if (m_statement.GetQueryManager()->GetPrepareMetadata())
        {
            return StatementStateResult(new StatementState3(m_statement), SQL_SUCCESS);
        }
        return StatementStateResult(new StatementState2(m_statement), SQL_SUCCESS);
    }
    catch (const ErrorException& e)
    {
        // The argument checks come before the old query is touched.
        if ((DIAG_INVALID_NULL_PTR == e.GetStateKey()) || (DIAG_INVALID_STR_OR_BUFFER_LENGTH == e.GetStateKey()))
        {
            // Rethrown without a new state, so a bad argument costs the application nothing: the
            // earlier prepared statement can still be executed.
            throw;
        }
        PostCurrentException(CLASS_NAME, "SQLPrepareW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    catch (...)
    {
        PostCurrentException(CLASS_NAME, "SQLPrepareW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

void StatementStatePrepared::SQLRowCount(SQLLEN*)
{
    LogEntrance(CLASS_NAME, "SQLRowCount");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStatePtr StatementStatePrepared::SQLSetPos(SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetPos");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

void StatementStatePrepared::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    // These attributes can no longer be changed once the statement is prepared; the others go on
    // to the base class.
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
    {
        Throw(DIAG_ATTR_CANT_BE_SET, "AttrCantBeSetNow");
    }
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_stringLength);
}

StatementStateResult StatementStatePrepared::ExecuteCatalogFunction(
    CatalogFunctionId in_functionId,
    const std::vector<Variant>& in_parameters)
{
    LogEntrance(CLASS_NAME, "ExecuteCatalogFunction");
    try
    {
        DoExecuteCatalogFunction(in_functionId, in_parameters);
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "ExecuteCatalogFunction");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    // Goes to StatementState5 without checking the kind of result, unlike SQLExecDirectW, because
    // a catalog function yields a result set.
    return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Orvex
