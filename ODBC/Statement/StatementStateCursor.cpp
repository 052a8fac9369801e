#include "Statement/StatementStateCursor.h"

#include "Attributes/Attributes.h"
#include "Attributes/StatementAttributes.h"
#include "Connection/Connection.h"
#include "DSI/IConnection.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Exceptions/ODBCInternalException.h"
#include "Cursor/ForwardOnlyCursor.h"
#include "QueryManager/QueryExecutor.h"
#include "QueryManager/QueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementState1.h"
#include "Statement/StatementState2.h"
#include "Statement/StatementState3.h"
#include "Statement/StatementState4.h"
#include "Statement/StatementState5.h"
#include "Statement/StatementState8.h"
#include "Support/AttributeData.h"
#include "Support/ConditionalCriticalSectionLock.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <limits>
#include <stdexcept>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

const char* const CLASS_NAME = "StatementStateCursor";

// Whether the data-store connection lets an open cursor be replaced.
bool CanAbandonCursor(Statement& in_statement)
{
    AttributeData* value =
        in_statement.GetParentConnection()->GetDSIConnection()->GetProperty(DSI::DSI_CONN_ALLOW_CURSOR_ABANDONMENT);
    return value && (ATTR_UINT32 == value->GetType()) && (1 == value->GetUInt32Value());
}

} // namespace

StatementStateCursor::StatementStateCursor(Statement& in_statement, bool in_hasFetchedRowset) :
    StatementState(in_statement, true),
    m_hasFetchedRowset(in_hasFetchedRowset)
{
}

StatementStateCursor::~StatementStateCursor()
{
}

void StatementStateCursor::RefuseFetchReturnCode()
{
    throw std::runtime_error("(SQL_SUCCESS == rc) || (SQL_SUCCESS_WITH_INFO == rc) || (SQL_NO_DATA == rc) || "
                             "(SQL_ERROR == rc)");
}

template <class Fetch>
SQLRETURN StatementStateCursor::FetchRowsetBy(Fetch in_fetch)
{
    const bool hadRowset = m_hasFetchedRowset;
    m_hasFetchedRowset = false;
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = in_fetch();
    }
    catch (const ErrorException& e)
    {
        // A refused orientation moves nothing: the rowset stays readable.
        if (DIAG_FETCH_TYPE_OUT_OF_RANGE == e.GetStateKey())
        {
            m_hasFetchedRowset = hadRowset;
        }
        throw;
    }
    m_hasFetchedRowset = (SQL_SUCCESS == rc) || (SQL_SUCCESS_WITH_INFO == rc);
    return rc;
}

SQLRETURN StatementStateCursor::DoFetchScroll(SQLSMALLINT in_fetchOrientation, SQLLEN in_fetchOffset)
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        m_hasFetchedRowset = false;
        throw std::runtime_error("queryManager");
    }
    AppDescriptor* ard = m_statement.GetCurrentARD();
    ImplRowDescriptor* ird = m_statement.GetIRD();
    ConditionalCriticalSectionLock ardLock(ard->GetCriticalSection(), ard->IsExplicit());
    const SQLULEN rowsetSize = ard->GetArraySize();
    return FetchRowsetBy([&]() {
        return queryManager->CursorForRowset(rowsetSize).FetchRowset(in_fetchOrientation, in_fetchOffset, rowsetSize,
            *ard, ird->GetArrayStatusPtr(), ird->GetRowsProcessedPtr());
    });
}

SQLRETURN StatementStateCursor::DoExtendedFetch(
    SQLUSMALLINT in_fetchOrientation,
    SQLLEN in_fetchOffset,
    SQLULEN* out_rowCount,
    SQLUSMALLINT* out_rowStatusArray)
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        m_hasFetchedRowset = false;
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    const SQLULEN rowsetSize = GetStatementAttributeValue(SQL_ROWSET_SIZE);
    AppDescriptor* ard = m_statement.GetCurrentARD();
    CriticalSectionLock ardLock(ard->GetCriticalSection());
    SQLULEN rowCount = 0;
    const SQLRETURN rc = FetchRowsetBy([&]() {
        return queryManager->CursorForRowset(rowsetSize).FetchRowset(static_cast<SQLSMALLINT>(in_fetchOrientation),
            in_fetchOffset, rowsetSize, *ard, out_rowStatusArray, &rowCount);
    });
    if (out_rowCount)
    {
        *out_rowCount = rowCount;
    }
    return rc;
}

StatementStatePtr StatementStateCursor::CloseCursorState()
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (queryManager)
    {
        queryManager->CloseCursor();
        queryManager->NotifyDoneWithResults();
    }
    if (m_statement.GetPreparedBySQLPrepare())
    {
        m_statement.GetAttributes()->RevertToSavedSettings();
        return PreparedStateAfterCursor();
    }
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
    m_statement.GetAttributes()->RevertToSavedSettings();
    return StatementStatePtr(new StatementState1(m_statement));
}

StatementStatePtr StatementStateCursor::PreparedStateAfterCursor()
{
    // Closing the cursor emptied the IRD; the prepared statement still describes its result.
    QueryManager* queryManager = m_statement.GetQueryManager();
    m_statement.GetIRD()->PopulateRecords(queryManager ? queryManager->GetPrepareMetadata() : nullptr);
    return StatementStatePtr(new StatementState3(m_statement));
}

StatementStatePtr StatementStateCursor::SQLCancel()
{
    LogEntrance(CLASS_NAME, "SQLCancel");
    if (m_statement.IsInCancelableFunction())
    {
        m_statement.GetDSIStatement()->OnCancel();
        QueryManager* queryManager = m_statement.GetQueryManager();
        if (queryManager)
        {
            queryManager->CancelOperation(true);
        }
        return StatementStatePtr();
    }
    // With no call running a cancel closes the cursor, as the driver managers take it.
    if (SQL_OV_ODBC2 == m_statement.GetDiagManager().GetODBCVersion())
    {
        m_statement.GetDiagManager().OnCancelTreatedAsCloseCursor();
    }
    return CloseCursorState();
}

StatementStatePtr StatementStateCursor::SQLCloseCursor()
{
    LogEntrance(CLASS_NAME, "SQLCloseCursor");
    return CloseCursorState();
}

StatementStateResult StatementStateCursor::SQLColAttributeW(
    SQLUSMALLINT in_column,
    SQLUSMALLINT in_fieldIdentifier,
    SQLPOINTER out_characterAttribute,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    return DoColAttributeAllFields(
        in_column, in_fieldIdentifier, out_characterAttribute, in_bufferLength, out_stringLength, out_numericAttribute);
}

StatementStateResult StatementStateCursor::EndTransaction(SQLSMALLINT in_completionType, bool in_flag)
{
    LogEntrance(CLASS_NAME, "EndTransaction");
    const std::uint16_t behaviour = GetEndTransactionBehaviour(in_completionType);
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (SQL_CB_DELETE == behaviour)
    {
        if (queryManager)
        {
            queryManager->CloseCursor();
        }
        return StatementStateResult(new StatementState1(m_statement), SQL_SUCCESS);
    }
    if (SQL_CB_CLOSE == behaviour)
    {
        if (queryManager)
        {
            queryManager->CloseCursor();
        }
        if (in_flag)
        {
            return StatementStateResult(new StatementState4(m_statement), SQL_SUCCESS);
        }
        if (m_statement.GetPreparedBySQLPrepare())
        {
            return StatementStateResult(PreparedStateAfterCursor(), SQL_SUCCESS);
        }
        return StatementStateResult(new StatementState1(m_statement), SQL_SUCCESS);
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

StatementStateResult StatementStateCursor::SQLExecDirectW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLExecDirectW");
    if (!CanAbandonCursor(m_statement))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    try
    {
        const SQLRETURN rc = DoExecDirect(in_statementText, in_textLength);
        if (SQL_NEED_DATA == rc)
        {
            return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXEC_DIRECT), rc);
        }
        if (SQL_ERROR == rc)
        {
            return StatementStateResult(new StatementState1(m_statement), rc);
        }
        if (CurrentResultIsResultSet())
        {
            return StatementStateResult(new StatementState5(m_statement), rc);
        }
        return StatementStateResult(new StatementState4(m_statement), rc);
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", CLASS_NAME, "SQLExecDirectW", __LINE__);
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLExecDirectW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

StatementStateResult StatementStateCursor::SQLExecute()
{
    LogEntrance(CLASS_NAME, "SQLExecute");
    if (!m_statement.GetPreparedBySQLPrepare())
    {
        Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
    }
    if (!CanAbandonCursor(m_statement))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    try
    {
        m_statement.GetQueryManager()->CloseCursor();
        const SQLRETURN rc = DoExecute();
        switch (rc)
        {
            case SQL_SUCCESS:
            case SQL_SUCCESS_WITH_INFO:
                if (CurrentResultIsResultSet())
                {
                    return StatementStateResult(new StatementState5(m_statement), rc);
                }
                return StatementStateResult(new StatementState4(m_statement), rc);
            case SQL_NEED_DATA:
                return StatementStateResult(new StatementState8(m_statement, NEED_DATA_SOURCE_EXECUTE), rc);
            case SQL_NO_DATA:
                return StatementStateResult(new StatementState4(m_statement), rc);
            case SQL_ERROR:
                break;
            default:
                throw std::runtime_error("Unexpected result " + std::to_string(rc));
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", CLASS_NAME, "SQLExecute", __LINE__);
        PostCurrentException(CLASS_NAME, "SQLExecute");
    }
    // A failed re-execution keeps the prepared statement, as in S4.
    QueryManager* queryManager = m_statement.GetQueryManager();
    QueryExecutor* executor = queryManager ? queryManager->GetQueryExecutor() : nullptr;
    if (!executor)
    {
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
    if (DSI::RESULT_SET == executor->GetFirstResultType())
    {
        return StatementStateResult(new StatementState3(m_statement), SQL_ERROR);
    }
    return StatementStateResult(new StatementState2(m_statement), SQL_ERROR);
}

StatementStatePtr StatementStateCursor::SQLFreeStmt(SQLUSMALLINT in_option)
{
    if (SQL_CLOSE != in_option)
    {
        return StatementState::SQLFreeStmt(in_option);
    }
    LogEntrance(CLASS_NAME, "SQLFreeStmt");
    return CloseCursorState();
}

StatementStateResult StatementStateCursor::SQLGetData(
    SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType,
    SQLPOINTER out_targetValue,
    SQLLEN in_bufferLength,
    SQLLEN* out_strLenOrInd)
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    ForwardOnlyCursor* cursor = queryManager ? queryManager->GetCursor() : nullptr;
    if (!m_hasFetchedRowset || !cursor)
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    return StatementStateResult(StatementStatePtr(),
        cursor->GetData(*m_statement.GetCurrentARD(), in_column, in_targetType, out_targetValue, in_bufferLength,
            out_strLenOrInd));
}

void StatementStateCursor::GetRowNumber(SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_stringLength)
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    std::uint64_t row = static_cast<std::uint64_t>(queryManager->GetCursorRow());
    if (row > std::numeric_limits<std::uint32_t>::max())
    {
        WARNING_LOG(m_statement.GetLog(), "Orvex::ODBC", CLASS_NAME, "SQLGetStmtAttrW",
            "Current row number (%llu) couldn't fit into SQLULEN. Returning 0 instead.",
            static_cast<unsigned long long>(row));
        row = 0;
    }
    AutoPtr<AttributeData> value(AttributeData::MakeNewUIntNativeAttributeData(static_cast<AttributeData::UIntNative>(row)));
    Attributes::ExtractAttrData(&m_statement.GetDiagManager(), value.Get(), in_bufferLength, out_value, out_stringLength);
}

void StatementStateCursor::SQLGetStmtAttrW(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
    {
        GetRowNumber(out_value, in_bufferLength, out_stringLength);
        return;
    }
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StatementStateResult StatementStateCursor::SQLMoreResults()
{
    LogEntrance(CLASS_NAME, "SQLMoreResults");
    if (!m_statement.GetParentConnection()->BeginTransaction(&m_statement))
    {
        return StatementStateResult(StatementStatePtr(), SQL_ERROR);
    }
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    if (queryManager->MoveToNextResult())
    {
        DSI::IResult* result = queryManager->GetCurrentResult();
        if (!result)
        {
            throw ODBCInternalException(orvex_wstring("InvalidStmtResultType"));
        }
        m_statement.GetIRD()->PopulateRecords(result->GetSelectColumns());
        const DSI::DSIResultType type = result->GetResultType();
        m_statement.GetDiagManager().OnNewResult(result);
        if (DSI::RESULT_SET == type)
        {
            return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
        }
        if (DSI::ROW_COUNT == type)
        {
            return StatementStateResult(new StatementState4(m_statement), SQL_SUCCESS);
        }
        throw ODBCInternalException(orvex_wstring("InvalidStmtResultType"));
    }
    m_statement.GetDiagManager().OnNoResult();
    if (m_statement.GetPreparedBySQLPrepare())
    {
        return StatementStateResult(PreparedStateAfterCursor(), SQL_NO_DATA);
    }
    return StatementStateResult(new StatementState1(m_statement), SQL_NO_DATA);
}

StatementStateResult StatementStateCursor::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLPrepareW");
    if (!CanAbandonCursor(m_statement))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    try
    {
        StatementStateResult result = StatementState::SQLPrepareW(in_statementText, in_textLength);
        if (SQL_ERROR == result.m_returnCode)
        {
            return result;
        }
        if (m_statement.GetQueryManager()->GetPrepareMetadata())
        {
            return StatementStateResult(new StatementState3(m_statement), result.m_returnCode);
        }
        return StatementStateResult(new StatementState2(m_statement), result.m_returnCode);
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", CLASS_NAME, "SQLPrepareW", __LINE__);
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "SQLPrepareW");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

void StatementStateCursor::SQLSetCursorNameW(SQLWCHAR*, SQLSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetCursorNameW");
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

void StatementStateCursor::RefuseSetPos()
{
    if (SQL_CURSOR_FORWARD_ONLY != GetStatementAttributeValue(SQL_ATTR_CURSOR_TYPE))
    {
        throw ODBCInternalException(orvex_wstring("InvalidCursorType"));
    }
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (queryManager && queryManager->IsCursorOnValidRow())
    {
        Throw(DIAG_INVALID_CURSOR_POS, "InvalidForwardSetPosOper");
    }
    Throw(DIAG_INVALID_CURSOR_POS, "InvalidCursorPos");
}

StatementStatePtr StatementStateCursor::SQLSetPos(SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
{
    LogEntrance(CLASS_NAME, "SQLSetPos");
    RefuseSetPos();
    return StatementStatePtr();
}

void StatementStateCursor::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_stringLength);
}

StatementStateResult StatementStateCursor::ExecuteCatalogFunction(
    CatalogFunctionId in_functionId,
    const std::vector<Variant>& in_parameters)
{
    LogEntrance(CLASS_NAME, "ExecuteCatalogFunction");
    if (!CanAbandonCursor(m_statement))
    {
        Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
    }
    try
    {
        DoExecuteCatalogFunction(in_functionId, in_parameters);
        return StatementStateResult(new StatementState5(m_statement), SQL_SUCCESS);
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, "Orvex::ODBC", CLASS_NAME, "ExecuteCatalogFunction", __LINE__);
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        PostCurrentException(CLASS_NAME, "ExecuteCatalogFunction");
        return StatementStateResult(new StatementState1(m_statement), SQL_ERROR);
    }
}

} // namespace ODBC
} // namespace Orvex
