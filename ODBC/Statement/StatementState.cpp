/*
 * Holds the behaviour that the states of an ODBC statement share: default refusals for calls that
 * need a particular state, handlers for binding, attributes and column description, and the steps
 * that prepare and execute a query or run a catalog function. The state keeps no query data of its
 * own; it works on the Statement it refers to, whose query manager, data engine and descriptors
 * carry results from one call to the next. A query goes through InternalPrepare, which builds a
 * query manager, then InternalExecute, and CompleteExecution then fills the IRD that the
 * describing calls read. Errors leave as exceptions, and PostCurrentException turns the one in
 * flight into a diagnostic record.
 */
#include "Statement/StatementState.h"

#include "Attributes/StatementAttributes.h"
#include "CatalogFunctions/CatalogFunctionInfo.h"
#include "CatalogFunctions/CatalogFunctionUtilities.h"
#include "Connection/Connection.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IResult.h"
#include "DSI/IStatement.h"
#include "DSI/IDataEngine.h"
#include "DSI/ODBCSemantics.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/AppDescriptorRecord.h"
#include "Descriptor/DescriptorHelper.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Descriptor/ImplRowDescriptor.h"
#include "Driver/Driver.h"
#include "Exceptions/NoDataException.h"
#include "Exceptions/ODBCInternalException.h"
#include "OrvexWStringHelper.h"
#include "QueryManager/CatalogQueryManager.h"
#include "QueryManager/QueryExecutor.h"
#include "QueryManager/SQLQueryManager.h"
#include "Statement/Statement.h"
#include "Statement/StatementInfo.h"
#include "Statement/StatementTextReader.h"
#include "Support/AttributeData.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <limits>
#include <new>
#include <string>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

// These two names only label log entries and logged exceptions.
const char* const NAMESPACE_NAME = "Orvex::ODBC";
const char* const CLASS_NAME = "StatementState";
// The component number given to each ErrorException and warning raised in this code, next to its
// message key.
const int ODBC_COMPONENT = 1;

// The fields of one parameter's APD and IPD records that a bind changes, kept so a failed
// re-bind puts the earlier binding back.
struct BoundParameterFields
{
    // The members from m_cType to m_indicatorPtr mirror the APD record, those from m_sqlType on
    // the IPD record. The defaults are never restored: SQLBindParameter calls Restore only when
    // both records existed before the bind, which is also when it called Save.
    std::int16_t m_cType = 0;
    SQLULEN m_cLength = 0;
    std::int16_t m_cPrecision = 0;
    std::int16_t m_cScale = 0;
    std::int32_t m_cIntervalPrecision = 0;
    SQLLEN m_cOctetLength = 0;
    SQLPOINTER m_data = nullptr;
    SQLLEN* m_octetLengthPtr = nullptr;
    SQLLEN* m_indicatorPtr = nullptr;
    std::int16_t m_sqlType = 0;
    SQLULEN m_sqlLength = 0;
    std::int16_t m_sqlPrecision = 0;
    std::int16_t m_sqlScale = 0;
    std::int32_t m_sqlIntervalPrecision = 0;
    std::int16_t m_unsigned = 0;
    std::int16_t m_parameterType = 0;

    // Reads the fields through the descriptor's own GetField, each with the buffer type that
    // matches the member's width. A field that a bind starts to change must be added here and in
    // Restore, or a failed re-bind leaves the new value behind.
    void Save(IWarningListener* in_listener, const AppDescriptorRecord& in_apd, const ImplParamDescriptorRecord& in_ipd)
    {
        in_apd.GetField(in_listener, SQL_DESC_CONCISE_TYPE, &m_cType, SQL_IS_SMALLINT, nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_LENGTH, &m_cLength, SQL_IS_UINTEGER, nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_PRECISION, &m_cPrecision, SQL_IS_SMALLINT, nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_SCALE, &m_cScale, SQL_IS_SMALLINT, nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_DATETIME_INTERVAL_PRECISION, &m_cIntervalPrecision, SQL_IS_INTEGER,
            nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_OCTET_LENGTH, &m_cOctetLength, SQL_IS_INTEGER, nullptr, false);
        in_apd.GetField(in_listener, SQL_DESC_DATA_PTR, &m_data, SQL_IS_POINTER, nullptr, false);
        // The two length pointers come from accessors of the record and not through GetField;
        // Restore writes them back as ordinary pointer fields.
        m_octetLengthPtr = in_apd.GetOctetLengthPtr();
        m_indicatorPtr = in_apd.GetIndicatorPtr();
        in_ipd.GetField(in_listener, SQL_DESC_CONCISE_TYPE, &m_sqlType, SQL_IS_SMALLINT, nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_LENGTH, &m_sqlLength, SQL_IS_UINTEGER, nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_PRECISION, &m_sqlPrecision, SQL_IS_SMALLINT, nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_SCALE, &m_sqlScale, SQL_IS_SMALLINT, nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_DATETIME_INTERVAL_PRECISION, &m_sqlIntervalPrecision, SQL_IS_INTEGER,
            nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_UNSIGNED, &m_unsigned, SQL_IS_SMALLINT, nullptr, false);
        in_ipd.GetField(in_listener, SQL_DESC_PARAMETER_TYPE, &m_parameterType, SQL_IS_SMALLINT, nullptr, false);
    }

    // The concise types first: they reset the fields that follow them.
    void Restore(IWarningListener* in_listener, SqlDataTypeUtilities& in_sqlTypes, AppDescriptorRecord& io_apd,
        ImplParamDescriptorRecord& io_ipd)
    {
        // The C type goes in before length, precision, scale and octet length. In the other order,
        // the reset that comes with the type would wipe the values just restored.
        io_apd.SetField(in_listener, SQL_DESC_CONCISE_TYPE, &m_cType, SQL_IS_SMALLINT);
        io_apd.SetField(in_listener, SQL_DESC_LENGTH, &m_cLength, SQL_IS_UINTEGER);
        io_apd.SetField(in_listener, SQL_DESC_PRECISION, &m_cPrecision, SQL_IS_SMALLINT);
        io_apd.SetField(in_listener, SQL_DESC_SCALE, &m_cScale, SQL_IS_SMALLINT);
        io_apd.SetField(in_listener, SQL_DESC_DATETIME_INTERVAL_PRECISION, &m_cIntervalPrecision, SQL_IS_INTEGER);
        io_apd.SetField(in_listener, SQL_DESC_OCTET_LENGTH, &m_cOctetLength, SQL_IS_INTEGER);
        // Pointer fields are handed over as the pointer itself, whereas the number fields above
        // are handed over by the address of the member that holds them.
        io_apd.SetField(in_listener, SQL_DESC_OCTET_LENGTH_PTR, m_octetLengthPtr, SQL_IS_POINTER);
        io_apd.SetField(in_listener, SQL_DESC_INDICATOR_PTR, m_indicatorPtr, SQL_IS_POINTER);
        io_ipd.SetField(SQL_DESC_CONCISE_TYPE, &m_sqlType, SQL_IS_SMALLINT);
        // Length is written back only for character and binary types, the same types for which
        // SQLBindParameter sets it. For a DECIMAL parameter, precision and scale below carry the
        // size.
        if (in_sqlTypes.IsCharacterOrBinaryType(m_sqlType))
        {
            io_ipd.SetField(SQL_DESC_LENGTH, &m_sqlLength, SQL_IS_UINTEGER);
        }
        io_ipd.SetField(SQL_DESC_PRECISION, &m_sqlPrecision, SQL_IS_SMALLINT);
        io_ipd.SetField(SQL_DESC_SCALE, &m_sqlScale, SQL_IS_SMALLINT);
        io_ipd.SetField(SQL_DESC_DATETIME_INTERVAL_PRECISION, &m_sqlIntervalPrecision, SQL_IS_INTEGER);
        io_ipd.SetField(SQL_DESC_UNSIGNED, &m_unsigned, SQL_IS_SMALLINT);
        io_ipd.SetField(SQL_DESC_PARAMETER_TYPE, &m_parameterType, SQL_IS_SMALLINT);
        // The data pointer goes last, as in SQLBindParameter. Under ODBC rules, setting another
        // non-deferred field of an application record can unbind it, and setting this pointer is
        // what binds it and starts the consistency check.
        io_apd.SetField(in_listener, SQL_DESC_DATA_PTR, m_data, SQL_IS_POINTER);
    }
};

// The default covers three cases: no driver is loaded, the property is absent, or its value is not
// an integer. ToUnsigned handles the last two. The result is cut to 32 bits, so wider native
// values lose their upper half.
std::uint32_t GetDriverUInt32Property(DSI::DSIDriverPropertyKey in_key, std::uint32_t in_default)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return driver ? static_cast<std::uint32_t>(StatementInfo::ToUnsigned(driver->GetProperty(in_key), in_default))
                  : in_default;
}

} // namespace

// Takes the key as a plain integer and casts it without a check, so the caller must pass a value
// of DSIDriverPropertyKey.
std::uint32_t StatementState::GetDriverProperty(std::int32_t in_key, std::uint32_t in_default)
{
    return GetDriverUInt32Property(static_cast<DSI::DSIDriverPropertyKey>(in_key), in_default);
}

// The statement is held by reference and not owned, so it must outlive the state.
StatementState::StatementState(Statement& in_statement, bool in_hasCursor) :
    m_statement(in_statement),
    m_hasCursor(in_hasCursor)
{
}

StatementState::~StatementState()
{
}

bool StatementState::IsNeedDataState() const
{
    return false;
}

// Does not return. Functions with a result can therefore end in a call to it without a return
// statement, as the refusals below do. The message key is looked up text, not the final wording.
void StatementState::Throw(DiagState in_state, const char* in_messageKey)
{
    throw ErrorException(in_state, ODBC_COMPONENT, orvex_wstring(in_messageKey));
}

void StatementState::LogEntrance(const char* in_className, const char* in_functionName) const
{
    ENTRANCE_LOG(m_statement.GetLog(), NAMESPACE_NAME, in_className, in_functionName);
}

// Must be called from inside a catch block: the bare throw below raises the current exception
// again to sort it by type, and with no exception active it would end the process. Each branch
// posts the error to the statement's diagnostics first and then logs it. The exception stops here,
// so the caller still has to return the error code.
void StatementState::PostCurrentException(const char* in_className, const char* in_functionName) const
{
    DiagManager& diag = m_statement.GetDiagManager();
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        diag.PostError(e);
        ERROR_LOG(m_statement.GetLog(), NAMESPACE_NAME, in_className, in_functionName, e);
    }
    catch (const std::bad_alloc&)
    {
        // Memory shortage gets its own diagnostic state, and not the general one that the last
        // branch gives to other foreign exceptions.
        ErrorException e(DIAG_MEM_ALLOC_ERR, ODBC_COMPONENT, orvex_wstring("MemAllocErr"));
        diag.PostError(e);
        ERROR_LOG(m_statement.GetLog(), NAMESPACE_NAME, in_className, in_functionName, e);
    }
    catch (...)
    {
        // An exception of another type has no diagnostic state of its own, so it becomes a general
        // error with the exception's text as the message parameter. The text has to be fetched
        // here, while the exception is still the current one.
        std::vector<LocalizableString> parameters;
        parameters.push_back(LocalizableString(ErrorException::GetCurrentExceptionMessage()));
        ErrorException e(DIAG_GENERAL_ERROR,
            LocalizableDiagnostic(ODBC_COMPONENT, orvex_wstring("GenErr1"), std::move(parameters)));
        diag.PostError(e);
        ERROR_LOG(m_statement.GetLog(), NAMESPACE_NAME, in_className, in_functionName, e);
    }
}

// False in three cases: nothing is prepared or executed, the query manager has no current result,
// or the result is of another kind, such as the row count of an UPDATE.
bool StatementState::CurrentResultIsResultSet() const
{
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        return false;
    }
    DSI::IResult* result = queryManager->GetCurrentResult();
    return result && (DSI::RESULT_SET == result->GetResultType());
}

std::uint16_t StatementState::GetInfoUInt16(SQLUSMALLINT in_infoType) const
{
    return StatementInfo::GetInfoUInt16(m_statement, in_infoType);
}

orvex_wstring StatementState::GetInfoWString(SQLUSMALLINT in_infoType) const
{
    return StatementInfo::GetInfoWString(m_statement, in_infoType);
}

SQLULEN StatementState::GetStatementAttributeValue(SQLINTEGER in_attribute) const
{
    return StatementInfo::GetAttributeValue(m_statement, in_attribute);
}

// Looks up what the end of a transaction does to open cursors, separately for commit and rollback.
// An absent information value reads as 0, which is SQL_CB_DELETE in ODBC, so the caller then sees
// the strictest behaviour: cursors closed and prepared statements dropped. Another completion type
// is an error.
std::uint16_t StatementState::GetEndTransactionBehaviour(SQLSMALLINT in_completionType) const
{
    if (SQL_COMMIT == in_completionType)
    {
        return GetInfoUInt16(SQL_CURSOR_COMMIT_BEHAVIOR);
    }
    if (SQL_ROLLBACK == in_completionType)
    {
        return GetInfoUInt16(SQL_CURSOR_ROLLBACK_BEHAVIOR);
    }
    Throw(DIAG_GENERAL_ERROR, "InvalidTransType");
}

// ---- refusals of the base --------------------------------------------------------------------

StatementStatePtr StatementState::SQLCloseCursor()
{
    LogEntrance(CLASS_NAME, "SQLCloseCursor");
    // With no cursor open there is nothing to close, so ODBC wants the invalid cursor state here,
    // where the refusals below report a function sequence error.
    Throw(DIAG_INVALID_CURSOR_STATE, "InvalidCursorState");
}

// The parameters are left unnamed because the call is refused whatever they hold, and no output is
// written.
void StatementState::SQLDescribeParam(SQLUSMALLINT, SQLSMALLINT*, SQLULEN*, SQLSMALLINT*, SQLSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLDescribeParam");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState::SQLExtendedFetch(SQLUSMALLINT, SQLLEN, SQLULEN*, SQLUSMALLINT*)
{
    LogEntrance(CLASS_NAME, "SQLExtendedFetch");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState::SQLParamData(SQLPOINTER*)
{
    LogEntrance(CLASS_NAME, "SQLParamData");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

StatementStateResult StatementState::SQLPutData(SQLPOINTER, SQLLEN)
{
    LogEntrance(CLASS_NAME, "SQLPutData");
    Throw(DIAG_FUNC_SQNCE_ERR, "FuncSeqErr");
}

// ---- common handlers -------------------------------------------------------------------------

StatementStatePtr StatementState::SQLCancel()
{
    LogEntrance(CLASS_NAME, "SQLCancel");
    // Outside a cancelable function the call succeeds and does nothing. Inside one, the data
    // source's statement is told first and the query manager, if there is one, after it. The query
    // manager may be missing, for example while a catalog function has dropped the old one and its
    // new result is not yet built.
    if (m_statement.IsInCancelableFunction())
    {
        m_statement.GetDSIStatement()->OnCancel();
        QueryManager* queryManager = m_statement.GetQueryManager();
        if (queryManager)
        {
            queryManager->CancelOperation(true);
        }
    }
    return StatementStatePtr();
}

void StatementState::SQLGetStmtAttrW(
    SQLINTEGER in_attribute,
    SQLPOINTER out_value,
    SQLINTEGER in_bufferLength,
    SQLINTEGER* out_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLGetStmtAttrW");
    // The output pointers go on unchanged, so the attribute object decides how much is written and
    // how a short buffer is handled.
    m_statement.GetAttributes()->GetAttribute(in_attribute, out_value, in_bufferLength, out_stringLength);
}

void StatementState::SQLSetStmtAttrW(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength)
{
    LogEntrance(CLASS_NAME, "SQLSetStmtAttrW");
    m_statement.GetAttributes()->SetAttribute(in_attribute, in_value, in_stringLength);
}

void StatementState::SQLGetCursorNameW(SQLWCHAR* out_cursorName, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength)
{
    LogEntrance(CLASS_NAME, "SQLGetCursorNameW");
    const orvex_wstring name = m_statement.GetCursorName();
    // The length is received in a local because the application may pass a null out_nameLength,
    // and is copied out only if it asked for it.
    std::int16_t totalLength = 0;
    bool truncated = false;
    OrvexWStringHelper::ExtractWStringForODBCReturnValue(
        name, true, out_cursorName, in_bufferLength, &totalLength, &m_statement.GetDiagManager(), &truncated);
    if (out_nameLength)
    {
        *out_nameLength = totalLength;
    }
}

void StatementState::SQLSetCursorNameW(SQLWCHAR* in_cursorName, SQLSMALLINT in_nameLength)
{
    LogEntrance(CLASS_NAME, "SQLSetCursorNameW");
    const orvex_wstring name = StatementTextReader::Read(in_cursorName, in_nameLength, false);
    // The connection sets the name, not the statement, because ODBC wants cursor names to be
    // unique among the statements of one connection.
    m_statement.GetParentConnection()->SetCursorNameForStatement(name, &m_statement);
}

StatementStatePtr StatementState::SQLFreeStmt(SQLUSMALLINT in_option)
{
    LogEntrance(CLASS_NAME, "SQLFreeStmt");
    std::int16_t zero = 0;
    // Two options change only a descriptor and leave the query manager alone, so a prepared query
    // can still be executed after unbinding its columns or parameters.
    switch (in_option)
    {
        // Closing needs no work here, since this common handler touches no cursor.
        case SQL_CLOSE:
            break;
        case SQL_DROP:
            // Dropping frees the whole statement and must be dealt with before a state is asked.
            // Arriving here is an internal error, not one of the application.
            throw ODBCInternalException(orvex_wstring("FreeStmtDropReachedState"));
        case SQL_UNBIND:
            // A count of 0 in the descriptor header removes the bound records in one step, which
            // is how ODBC defines unbinding all columns. The parameter case below does the same on
            // the APD.
            m_statement.GetCurrentARD()->SetHeaderField(SQL_DESC_COUNT, &zero);
            break;
        case SQL_RESET_PARAMS:
            m_statement.GetCurrentAPD()->SetHeaderField(SQL_DESC_COUNT, &zero);
            break;
        default:
            Throw(DIAG_INVALID_ATTR_OPT_IDENT, "InvalidFreeStmtOptionIdent");
    }
    return StatementStatePtr();
}

void StatementState::SQLNumParams(SQLSMALLINT* out_parameterCount)
{
    LogEntrance(CLASS_NAME, "SQLNumParams");
    if (out_parameterCount)
    {
        // Without a query manager nothing is prepared, and the count is given as 0 and not as an
        // error.
        QueryManager* queryManager = m_statement.GetQueryManager();
        *out_parameterCount = queryManager ? static_cast<SQLSMALLINT>(queryManager->GetNumParams()) : 0;
    }
}

// Reads the IRD and not the query manager, so the answer follows the last PopulateRecords call.
// After a statement without a result, CompleteExecution has populated the IRD with null, which
// leaves no columns to count.
void StatementState::SQLNumResultCols(SQLSMALLINT* out_columnCount)
{
    LogEntrance(CLASS_NAME, "SQLNumResultCols");
    if (out_columnCount)
    {
        *out_columnCount = m_statement.GetIRD()->GetCount();
    }
}

void StatementState::SQLRowCount(SQLLEN* out_rowCount)
{
    LogEntrance(CLASS_NAME, "SQLRowCount");
    if (!out_rowCount)
    {
        return;
    }
    // A row count presumes an executed statement. A missing query manager or result therefore
    // counts as an internal error, unlike in CurrentResultIsResultSet, where the same cases are an
    // ordinary answer.
    QueryManager* queryManager = m_statement.GetQueryManager();
    if (!queryManager)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    DSI::IResult* result = queryManager->GetCurrentResult();
    if (!result)
    {
        throw ODBCInternalException(orvex_wstring("InvalidExecResults"));
    }
    std::uint64_t rowCount = 0;
    // A source that does not know its row count gives -1 without a warning; the warning below is
    // only for a count that is known but does not fit.
    if (!result->GetRowCount(rowCount))
    {
        *out_rowCount = -1;
        return;
    }
    // A count beyond SQLLEN (a 32-bit build) is unknown, with a warning that gives it.
    if (rowCount <= static_cast<std::uint64_t>(std::numeric_limits<SQLLEN>::max()))
    {
        *out_rowCount = static_cast<SQLLEN>(rowCount);
        return;
    }
    ORVEX_TRACE(2, "Rowcount returned from DSII (%llu) was truncated. Returning ROW_COUNT_UNKNOWN instead.",
        static_cast<unsigned long long>(rowCount));
    // On a 32-bit build the largest SQLLEN is 2147483647, so a count of 3000000000 comes back as
    // -1 and the warning carries the true number as text.
    std::vector<orvex_wstring> parameters(1, orvex_wstring(std::to_string(static_cast<unsigned long long>(rowCount))));
    m_statement.GetDiagManager().PostWarning(
        DIAG_GENERAL_WARNING, ODBC_COMPONENT, orvex_wstring("SQLRowcountTruncation"), parameters, -1, -1);
    *out_rowCount = -1;
}

void StatementState::SQLBindCol(
    SQLUSMALLINT in_column,
    SQLSMALLINT in_targetType,
    SQLPOINTER in_targetValue,
    SQLLEN in_bufferLength,
    SQLLEN* in_strLenOrInd)
{
    LogEntrance(CLASS_NAME, "SQLBindCol");
    // Column 0 is the bookmark column in ODBC, and it is refused before a record is looked up or
    // created.
    if (0 == in_column)
    {
        Throw(DIAG_OPTL_FEAT_NOT_IMPLD, "BookmarkColumnNotSupported");
    }
    DSI::IConnection* dsiConnection = m_statement.GetParentConnection()->GetDSIConnection();
    // A null target means unbind, so the C type is checked only when there is a buffer. An
    // application may unbind with any type value.
    if (in_targetValue && !dsiConnection->GetTypeConversionInfo()->IsSupportedCType(in_targetType))
    {
        Throw(DIAG_OPTL_FEAT_NOT_IMPLD, "SqlCTypeNotSupported");
    }
    // A limit of 0 stands for no limit or an unknown one, and then no check is made. With a limit
    // of 100, column 100 passes and column 101 is refused. The check is against the source's limit
    // and not the current result, because columns may be bound before a query is executed.
    const std::uint16_t maxColumns = GetInfoUInt16(SQL_MAX_COLUMNS_IN_SELECT);
    if ((0 != maxColumns) && (maxColumns < in_column))
    {
        Throw(DIAG_INVALID_DSCPTR_INDEX, "InvalidDescIndex");
    }
    AppDescriptor* ard = m_statement.GetCurrentARD();
    if (in_targetValue)
    {
        // Binding an existing column keeps the old binding when the new one fails (the record
        // is only dropped when this call created it).
        const bool existed = ard->HasRecord(in_column);
        try
        {
            // The same application pointer serves as length pointer and as indicator pointer,
            // since SQLBindCol has one argument for both.
            ard->SqlBindCol(in_column, in_targetType, in_bufferLength, in_targetValue, in_strLenOrInd, in_strLenOrInd);
        }
        catch (...)
        {
            // The exception is logged before the clean-up, and thrown on unchanged by the bare
            // throw at the end.
            ErrorException::LogCurrentException(
                m_statement.GetLog(), __FILE__, NAMESPACE_NAME, CLASS_NAME, "SQLBindCol", __LINE__);
            if (!existed && ard->HasRecord(in_column))
            {
                ard->DropRecord(in_column);
            }
            throw;
        }
    }
    else if (ard->HasRecord(in_column))
    {
        // Unbinding a column that was never bound skips this branch and succeeds.
        ard->DropRecord(in_column);
    }
}

void StatementState::SQLBindParameter(
    SQLUSMALLINT in_parameterNumber,
    SQLSMALLINT in_inputOutputType,
    SQLSMALLINT in_valueType,
    SQLSMALLINT in_parameterType,
    SQLULEN in_columnSize,
    SQLSMALLINT in_decimalDigits,
    SQLPOINTER in_parameterValue,
    SQLLEN in_bufferLength,
    SQLLEN* in_strLenOrInd)
{
    // Binds in stages: the driver's hook may adjust the arguments, the types are checked, the APD
    // and IPD records are filled under lock, and a second hook sees the finished binding. An error
    // in the last two stages goes to the catch block, which restores or drops the records. An
    // error before them leaves both descriptors untouched.
    LogEntrance(CLASS_NAME, "SQLBindParameter");
    DSI::ODBCSemantics& semantics = Driver::GetDriverUnchecked()->GetSemantics();
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    // The hook works on local copies, and the code below reads these copies. Using an in_ argument
    // after the hook would ignore what the hook changed.
    std::uint16_t parameterNumber = in_parameterNumber;
    std::int16_t inputOutputType = in_inputOutputType;
    std::int16_t valueType = in_valueType;
    std::int16_t parameterType = in_parameterType;
    std::uintptr_t hookColumnSize = in_columnSize;
    std::int16_t decimalDigits = in_decimalDigits;
    void* parameterValue = in_parameterValue;
    std::intptr_t hookBufferLength = in_bufferLength;
    std::intptr_t* hookStrLenOrInd = reinterpret_cast<std::intptr_t*>(in_strLenOrInd);
    semantics.SqlBindParameterPreHook(dsiStatement, parameterNumber, inputOutputType, valueType, parameterType,
        hookColumnSize, decimalDigits, parameterValue, hookBufferLength, hookStrLenOrInd);
    const SQLULEN columnSize = static_cast<SQLULEN>(hookColumnSize);
    SQLLEN bufferLength = static_cast<SQLLEN>(hookBufferLength);
    SQLLEN* strLenOrInd = reinterpret_cast<SQLLEN*>(hookStrLenOrInd);

    DSI::IConnection* dsiConnection = m_statement.GetParentConnection()->GetDSIConnection();
    TypeConversionInfo* conversionInfo = dsiConnection->GetTypeConversionInfo();
    // The checks use the types as the hook left them, so a hook can map a type of its own to one
    // that the conversion tables know.
    if (!conversionInfo->IsSupportedCType(valueType))
    {
        Throw(DIAG_INVALID_APP_BUFFER_TYPE, "SqlCTypeNotSupported");
    }
    if (!conversionInfo->IsSupportedSQLType(parameterType))
    {
        Throw(DIAG_INVALID_SQL_DATA_TYPE, "SqlTypeNotSupported");
    }
    // SQL_C_DEFAULT names no C type yet: it is derived from the SQL type, so there is no pair to
    // check here.
    if ((SQL_C_DEFAULT != valueType) && !conversionInfo->CanConvertCToSql(valueType, parameterType))
    {
        Throw(DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "DataConvNotSupported");
    }
    // A pure output parameter with a buffer length above 0 but no buffer has nowhere to put its
    // text or bytes. Only SQL_C_CHAR and SQL_C_BINARY are tested, as the fixed-size C types do not
    // depend on the buffer length.
    if ((SQL_PARAM_OUTPUT == inputOutputType) && !parameterValue &&
        ((SQL_C_CHAR == valueType) || (SQL_C_BINARY == valueType)) && (bufferLength > 0))
    {
        Throw(DIAG_INVALID_NULL_PTR, "InvalidArgumentValue");
    }

    AppDescriptor* apd = m_statement.GetCurrentAPD();
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    // Both descriptors stay locked to the end of the function, through the roll-back too, so no
    // other thread that takes these locks sees a half-made binding. InternalExecute takes the two
    // locks in the same order, APD then IPD; reversing it in one place could deadlock the two.
    CriticalSectionLock apdLock(apd->GetCriticalSection());
    CriticalSectionLock ipdLock(ipd->GetCriticalSection());
    // These flags must be read before the first write, because FindOrCreateRecord may add the
    // record. The catch block relies on them to tell a new record, which it drops, from an earlier
    // one, which it restores.
    const bool apdHad = apd->HasRecord(parameterNumber);
    const bool ipdHad = ipd->HasRecord(parameterNumber);
    DiagManager* listener = &m_statement.GetDiagManager();
    BoundParameterFields earlier;
    if (apdHad && ipdHad)
    {
        earlier.Save(listener, *apd->GetRecord(parameterNumber), *ipd->GetRecord(parameterNumber));
    }
    try
    {
        AppDescriptorRecord* apdRecord = apd->FindOrCreateRecord(parameterNumber);
        apdRecord->SetField(listener, SQL_DESC_OCTET_LENGTH_PTR, strLenOrInd, SQL_IS_POINTER);
        apdRecord->SetField(listener, SQL_DESC_INDICATOR_PTR, strLenOrInd, SQL_IS_POINTER);
        // The type goes in before the octet length, as the type resets fields that follow from it.
        apdRecord->SetField(listener, SQL_DESC_CONCISE_TYPE, &valueType, SQL_IS_SMALLINT);
        apdRecord->SetField(listener, SQL_DESC_OCTET_LENGTH, &bufferLength, SQL_IS_INTEGER);
        // The IPD gets the SQL side: the type first, then the direction, and then the size fields
        // that fit the type. One branch at most applies; a type that matches none, such as
        // SQL_TYPE_DATE, keeps what its concise type implies.
        ipd->SetField(parameterNumber, SQL_DESC_CONCISE_TYPE, &parameterType, SQL_IS_SMALLINT);
        ipd->SetField(parameterNumber, SQL_DESC_PARAMETER_TYPE, &inputOutputType, SQL_IS_SMALLINT);

        SqlDataTypeUtilities* sqlTypes = dsiConnection->GetSqlDataTypeUtilities();
        if (sqlTypes->IsCharacterOrBinaryType(parameterType))
        {
            // For VARCHAR(50) the column size 50 is the length. Decimal digits have no meaning for
            // these types and are not stored.
            SQLULEN length = columnSize;
            ipd->SetField(parameterNumber, SQL_DESC_LENGTH, &length, SQL_IS_UINTEGER);
        }
        else if (sqlTypes->IsExactNumericType(parameterType))
        {
            // For DECIMAL(18,4) the column size 18 becomes the precision and the decimal digits 4
            // the scale.
            std::int16_t precision = static_cast<std::int16_t>(columnSize);
            ipd->SetField(parameterNumber, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT);
            ipd->SetField(parameterNumber, SQL_DESC_SCALE, &decimalDigits, SQL_IS_SMALLINT);
        }
        else if (sqlTypes->IsIntegerType(parameterType))
        {
            // Integer types have a fixed size, so column size and decimal digits are ignored. What
            // remains open is the sign, and it is settled only for pure input parameters.
            if (SQL_PARAM_INPUT == inputOutputType)
            {
                ImplParamDescriptorRecord* ipdRecord = ipd->GetRecord(parameterNumber);
                apdRecord = apd->GetRecord(parameterNumber);
                if (!ipdRecord || !apdRecord)
                {
                    throw ODBCInternalException(orvex_wstring("DescRecNotFound"));
                }
                bool isUnsigned = false;
                // Compares the C type's metadata with that of the SQL type and reports whether the
                // SQL side has to change its sign. SQL_DESC_UNSIGNED is written only then, so a
                // pair that already agrees keeps the value its type gave it. Both records must
                // have their types set by now, or the comparison would see the earlier binding.
                if (dsiConnection->GetSqlCDataTypeUtilities()->ChangeSignedness(
                        *apdRecord->GetSqlCData().GetMetadata(), *ipdRecord->GetMetadata(), isUnsigned))
                {
                    std::int16_t unsignedValue = isUnsigned ? SQL_TRUE : SQL_FALSE;
                    ipd->SetField(parameterNumber, SQL_DESC_UNSIGNED, &unsignedValue, SQL_IS_SMALLINT);
                }
            }
        }
        else if (sqlTypes->IsApproximateNumericType(parameterType))
        {
            // Approximate types have a precision but no scale, so the decimal digits are left out.
            std::int16_t precision = static_cast<std::int16_t>(columnSize);
            ipd->SetField(parameterNumber, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT);
        }
        else if (sqlTypes->IsTimeType(parameterType) || (SQL_INTERVAL_SECOND == parameterType) ||
                 (SQL_INTERVAL_DAY_TO_SECOND == parameterType) || (SQL_INTERVAL_HOUR_TO_SECOND == parameterType) ||
                 (SQL_INTERVAL_MINUTE_TO_SECOND == parameterType))
        {
            // For times and for intervals with seconds, the decimal digits count the fractional
            // digits of the second, which the descriptor keeps as precision. A TIMESTAMP with 3
            // decimal digits gets precision 3, and its scale is not written.
            ipd->SetField(parameterNumber, SQL_DESC_PRECISION, &decimalDigits, SQL_IS_SMALLINT);
        }

        apdRecord = apd->GetRecord(parameterNumber);
        // The data pointer is set only when type, length and precision are in place, since this
        // write makes the record a bound one. Setting it earlier would let a later field unbind it
        // again.
        apdRecord->SetField(listener, SQL_DESC_DATA_PTR, parameterValue, SQL_IS_POINTER);

        ImplParamDescriptorRecord* ipdRecord = ipd->GetRecord(parameterNumber);
        // Runs inside the try block, so a hook that throws undoes the binding as well. It receives
        // the direction as the IPD record now holds it, and of the data pointer it learns only
        // whether it is null.
        semantics.SqlBindParameterPostHook(dsiStatement, parameterNumber,
            static_cast<DSI::DSIParameterType>(ipdRecord->GetParameterType()), valueType,
            parameterType, static_cast<std::uint32_t>(columnSize), decimalDigits, nullptr == parameterValue,
            static_cast<std::intptr_t>(bufferLength), ipdRecord->GetMetadata(), apdRecord->GetSqlCData().GetMetadata());
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, NAMESPACE_NAME, CLASS_NAME, "SQLBindParameter", __LINE__);
        // The earlier values can be put back only if Save ran, which needs both records to have
        // existed, and if both are still there after the failure.
        if (apdHad && ipdHad && apd->HasRecord(parameterNumber) && ipd->HasRecord(parameterNumber))
        {
            try
            {
                earlier.Restore(listener, *dsiConnection->GetSqlDataTypeUtilities(), *apd->GetRecord(parameterNumber),
                    *ipd->GetRecord(parameterNumber));
            }
            catch (...)
            {
                // The bind's own error is the one reported.
            }
        }
        // A record that this call created holds no earlier binding, so it is dropped. Leaving it
        // would make the parameter look bound at the next execution.
        if (!apdHad && apd->HasRecord(parameterNumber))
        {
            apd->DropRecord(parameterNumber);
        }
        if (!ipdHad && ipd->HasRecord(parameterNumber))
        {
            ipd->DropRecord(parameterNumber);
        }
        throw;
    }
}

void StatementState::SQLDescribeColW(
    SQLUSMALLINT in_column,
    SQLWCHAR* out_columnName,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_nameLength,
    SQLSMALLINT* out_dataType,
    SQLULEN* out_columnSize,
    SQLSMALLINT* out_decimalDigits,
    SQLSMALLINT* out_nullable)
{
    LogEntrance(CLASS_NAME, "SQLDescribeColW");
    ImplRowDescriptor* ird = m_statement.GetIRD();
    // The lock is held over all the reads below, so name, type and size come from the same result
    // even if another thread repopulates the IRD.
    CriticalSectionLock irdLock(ird->GetCriticalSection());
    if (!ird->HasRecord(in_column))
    {
        Throw(DIAG_INVALID_DSCPTR_INDEX, "InvalidDescIndex");
    }
    DiagManager* listener = &m_statement.GetDiagManager();
    // The name is also fetched when only its length is wanted; the null buffer is then passed on
    // as it is.
    if (out_columnName || out_nameLength)
    {
        SQLINTEGER length = 0;
        // ODBC counts this buffer in characters, whereas SQLColAttributeW counts in bytes. The
        // last argument is true here and false in DoColAttributeAllFields, so it should not be
        // made the same in both.
        ird->GetField(listener, in_column, SQL_DESC_NAME, out_columnName,
            static_cast<SQLINTEGER>(in_bufferLength), &length, true);
        if (out_nameLength)
        {
            *out_nameLength = DescriptorHelper::ToSmallLength(length);
        }
    }
    // The type is read even if the application did not ask for it, because the size and the
    // decimal digits below depend on it.
    SQLSMALLINT conciseType = 0;
    ird->GetField(listener, in_column, SQL_DESC_CONCISE_TYPE, &conciseType, SQL_IS_SMALLINT, nullptr, false);
    if (out_dataType)
    {
        *out_dataType = conciseType;
    }
    if (out_columnSize)
    {
        DSI::IConnection* dsiConnection = m_statement.GetParentConnection()->GetDSIConnection();
        // For approximate types the size comes from the precision, unless the driver property has
        // a value other than 1; if it is not set, precision is used. A DOUBLE with precision 53 is
        // then reported with size 53. An unknown precision, SQL_NO_TOTAL, is reported as 0, since
        // the negative marker would turn into a huge unsigned size.
        if (dsiConnection->GetSqlDataTypeUtilities()->IsApproximateNumericType(conciseType) &&
            (1 == GetDriverProperty(DSI::DSI_DRIVER_APPROX_NUMERIC_SIZE_FROM_PRECISION, 1)))
        {
            SQLSMALLINT precision = 0;
            ird->GetField(listener, in_column, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT, nullptr, false);
            *out_columnSize = (SQL_NO_TOTAL == precision) ? 0 : static_cast<SQLULEN>(precision);
        }
        else
        {
            SQLULEN length = 0;
            ird->GetField(listener, in_column, SQL_DESC_LENGTH, &length, SQL_IS_UINTEGER, nullptr, false);
            *out_columnSize = length;
        }
    }
    if (out_decimalDigits)
    {
        // Time types keep their fractional digits in the precision field and other types their
        // decimal digits in the scale: TIMESTAMP(6) gives 6 from precision, DECIMAL(10,2) gives 2
        // from scale. Both the older and the newer type codes are tested, as the IRD may hold
        // either.
        const bool isTime = (SQL_TIME == conciseType) || (SQL_TIMESTAMP == conciseType) ||
                            (SQL_TYPE_TIME == conciseType) || (SQL_TYPE_TIMESTAMP == conciseType);
        SQLSMALLINT digits = 0;
        ird->GetField(listener, in_column, isTime ? SQL_DESC_PRECISION : SQL_DESC_SCALE, &digits, SQL_IS_SMALLINT,
            nullptr, false);
        *out_decimalDigits = digits;
    }
    if (out_nullable)
    {
        SQLSMALLINT nullable = 0;
        ird->GetField(listener, in_column, SQL_DESC_NULLABLE, &nullable, SQL_IS_SMALLINT, nullptr, false);
        *out_nullable = nullable;
    }
}

// Lists the descriptor fields that exist but are not to be read through SQLColAttribute. An
// unknown number passes with true; it is refused later, when DoColAttributeAllFields finds no case
// for its field type.
bool StatementState::IsSQLColAttributeField(SQLUSMALLINT in_fieldIdentifier)
{
    switch (in_fieldIdentifier)
    {
        case SQL_DESC_ARRAY_STATUS_PTR:
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        case SQL_DESC_ROWS_PROCESSED_PTR:
        case SQL_DESC_DATETIME_INTERVAL_CODE:
        case SQL_DESC_ALLOC_TYPE:
            return false;
        default:
            return true;
    }
}

StatementStateResult StatementState::DoColAttributeOnlyCount(
    SQLUSMALLINT in_fieldIdentifier,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    // The column count is the one field that needs no column, so it can be answered without a
    // result set. The length output is set to 4, the same value that DoColAttributeAllFields
    // starts with for numeric fields.
    if (SQL_DESC_COUNT != in_fieldIdentifier)
    {
        Throw(DIAG_INVALID_DSCPTR_FIELD_IDENT, "InvalidDescFieldIdent");
    }
    if (out_stringLength)
    {
        *out_stringLength = 4;
    }
    if (out_numericAttribute)
    {
        ImplRowDescriptor* ird = m_statement.GetIRD();
        CriticalSectionLock irdLock(ird->GetCriticalSection());
        // A header without a count is reported as 0 columns and not as an error.
        try
        {
            std::int16_t count = 0;
            ird->GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
            *out_numericAttribute = count;
        }
        catch (const NoDataException&)
        {
            *out_numericAttribute = 0;
        }
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

StatementStateResult StatementState::DoColAttributeAllFields(
    SQLUSMALLINT in_column,
    SQLUSMALLINT in_fieldIdentifier,
    SQLPOINTER out_characterAttribute,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength,
    SQLLEN* out_numericAttribute)
{
    // The count of the result's columns, whatever column is named.
    if (SQL_DESC_COUNT == in_fieldIdentifier)
    {
        // Answered before the lock below is taken, since the called function locks the IRD itself.
        return DoColAttributeOnlyCount(in_fieldIdentifier, out_stringLength, out_numericAttribute);
    }
    // Reads one field in four steps: swap the field where the type demands it, find the width of
    // the field, read it into a variable of that width, and let the driver's hook adjust a numeric
    // value. The application's SQLLEN is wider than most fields, so reading a 16-bit field
    // straight into it would leave the other bytes unset.
    ImplRowDescriptor* ird = m_statement.GetIRD();
    CriticalSectionLock irdLock(ird->GetCriticalSection());
    if (!IsSQLColAttributeField(in_fieldIdentifier))
    {
        Throw(DIAG_INVALID_DSCPTR_FIELD_IDENT, "InvalidColAttrFieldIdent");
    }
    DiagManager* listener = &m_statement.GetDiagManager();
    DSI::IConnection* dsiConnection = m_statement.GetParentConnection()->GetDSIConnection();
    try
    {
        std::int16_t field = static_cast<std::int16_t>(in_fieldIdentifier);
        // Two fields are answered from another one, depending on the column's type. The length of
        // a DOUBLE is its precision, and the octet length of a DECIMAL(10,2) is its display size,
        // 12 under the ODBC rule of precision plus 2. The swap is skipped when no numeric output
        // is wanted.
        if (out_numericAttribute && ((SQL_DESC_LENGTH == field) || (SQL_DESC_OCTET_LENGTH == field)))
        {
            SQLSMALLINT conciseType = 0;
            ird->GetField(listener, in_column, SQL_DESC_CONCISE_TYPE, &conciseType, SQL_IS_SMALLINT, nullptr, false);
            SqlDataTypeUtilities* sqlTypes = dsiConnection->GetSqlDataTypeUtilities();
            if ((SQL_DESC_LENGTH == field) && sqlTypes->IsApproximateNumericType(conciseType))
            {
                field = SQL_DESC_PRECISION;
            }
            else if ((SQL_DESC_OCTET_LENGTH == field) && sqlTypes->IsExactNumericType(conciseType))
            {
                field = SQL_DESC_DISPLAY_SIZE;
            }
        }
        // The kind is taken after the swap, so that the variable read below has the width of the
        // field really read.
        const DescFieldType kind = DescriptorHelper::GetFieldType(field, dsiConnection->GetSqlDataTypeUtilities());
        // Numeric fields keep this value; a string field replaces it with the length of its text.
        SQLINTEGER stringLength = 4;
        switch (kind)
        {
            case DESC_FIELD_STRING:
                ird->GetField(listener, in_column, field, out_characterAttribute, in_bufferLength, &stringLength, false);
                break;
            case DESC_FIELD_INT16:
                if (out_numericAttribute)
                {
                    std::int16_t value = 0;
                    ird->GetField(listener, in_column, field, &value, SQL_IS_SMALLINT, nullptr, false);
                    *out_numericAttribute = value;
                }
                break;
            case DESC_FIELD_UINT16:
                if (out_numericAttribute)
                {
                    std::uint16_t value = 0;
                    ird->GetField(listener, in_column, field, &value, SQL_IS_USMALLINT, nullptr, false);
                    *out_numericAttribute = value;
                }
                break;
            case DESC_FIELD_INT32:
                if (out_numericAttribute)
                {
                    std::int32_t value = 0;
                    ird->GetField(listener, in_column, field, &value, SQL_IS_INTEGER, nullptr, false);
                    *out_numericAttribute = value;
                }
                break;
            case DESC_FIELD_UINT32:
                if (out_numericAttribute)
                {
                    std::uint32_t value = 0;
                    ird->GetField(listener, in_column, field, &value, SQL_IS_UINTEGER, nullptr, false);
                    // A value above the signed 32-bit range is the number-cast error.
                    value = static_cast<std::uint32_t>(
                        orvex_number_cast_throw<std::int32_t>(value, "DoColAttributeAllFields", __FILE__, __LINE__));
                    *out_numericAttribute = static_cast<SQLLEN>(value);
                }
                break;
            case DESC_FIELD_LEN:
            case DESC_FIELD_ULEN:
                if (out_numericAttribute)
                {
                    // These kinds have the width of SQLLEN, so they are read directly into the
                    // application's variable without a local.
                    ird->GetField(listener, in_column, field, out_numericAttribute, SQL_IS_INTEGER, nullptr, false);
                }
                break;
            default:
                Throw(DIAG_INVALID_DSCPTR_FIELD_IDENT, "InvalidDescFieldIdent");
        }
        if (out_stringLength)
        {
            // The length output is a 16-bit signed number. A text length of 40000 is therefore
            // reported as 32767 and logged, where a plain cast would give a negative length.
            if (stringLength > 32767)
            {
                WARNING_LOG(m_statement.GetLog(), NAMESPACE_NAME, CLASS_NAME, "DoColAttributeAllFields",
                    "Output string length truncated from %ld to %d", static_cast<long>(stringLength), 32767);
                stringLength = 32767;
            }
            *out_stringLength = static_cast<SQLSMALLINT>(stringLength);
        }
        if ((DESC_FIELD_STRING != kind) && out_numericAttribute)
        {
            // By now every numeric kind has stored its value, as an unknown kind has thrown. The
            // hook works on a copy that is written back afterwards, and it is told the field after
            // the swap: for the length of a DOUBLE it sees SQL_DESC_PRECISION.
            std::intptr_t value = static_cast<std::intptr_t>(*out_numericAttribute);
            Driver::GetDriverUnchecked()->GetSemantics().SQLColAttributeNumericPostHook(
                m_statement.GetDSIStatement(), ird->GetColumn(in_column), static_cast<std::uint16_t>(field), value);
            *out_numericAttribute = static_cast<SQLLEN>(value);
        }
    }
    catch (const NoDataException&)
    {
        // A column that the IRD does not hold shows up as NoDataException from the reads above,
        // and the application gets the invalid index error for it.
        Throw(DIAG_INVALID_DSCPTR_INDEX, "InvalidDescIndex");
    }
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

// ---- the prepare, execute and catalog road ---------------------------------------------------

StatementStateResult StatementState::SQLPrepareW(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    LogEntrance(CLASS_NAME, "SQLPrepareW");
    if (!in_statementText)
    {
        Throw(DIAG_INVALID_NULL_PTR, "InvalidArgumentValue");
    }
    // A length must be positive or SQL_NTS, which marks a null-terminated text. A length of 0 is
    // refused here, before a transaction is begun or the old query is dropped.
    if ((0 == in_textLength) || ((in_textLength < 0) && (SQL_NTS != in_textLength)))
    {
        Throw(DIAG_INVALID_STR_OR_BUFFER_LENGTH, "InvalidStrOrBuffLen");
    }
    // The transaction is begun before the old query manager is dropped, so a failure here leaves
    // the earlier prepared query in place.
    if (!m_statement.GetParentConnection()->BeginTransaction(&m_statement))
    {
        return StatementStateResult(StatementStatePtr(), SQL_ERROR);
    }
    // The earlier query goes before the new one is built. If InternalPrepare throws, the statement
    // is left with no query manager, and not with the old query under a new text.
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
    AutoPtr<SQLQueryManager> queryManager = InternalPrepare(in_statementText, in_textLength, false);
    // Detach gives up ownership so that the statement's pointer, which is of the base type,
    // becomes the only owner.
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>(queryManager.Detach()));
    // Set only after the prepare has succeeded. DoExecDirect and the catalog functions clear it,
    // so it tells where the current query manager comes from.
    m_statement.SetPreparedBySQLPrepare(true);
    return StatementStateResult(StatementStatePtr(), SQL_SUCCESS);
}

AutoPtr<SQLQueryManager> StatementState::InternalPrepare(SQLWCHAR* in_statementText, SQLINTEGER in_textLength, bool in_isDirect)
{
    // Shared by SQLPrepareW and DoExecDirect: reads the text, logs it, translates it if the driver
    // asks for that, and builds a query manager for it. It does not install the result in the
    // statement; the caller owns it and does that.
    orvex_wstring text = StatementTextReader::Read(in_statementText, in_textLength, true);

    // With the property unset the level is 4, which logs at DEBUG; 6 and above log at TRACE, and 0
    // turns this entry off.
    const std::uint32_t logLevel = GetDriverProperty(DSI::DSI_DRIVER_LOG_QUERY_AT_PREPARE, 4);
    if (0 != logLevel)
    {
        // Logging has its own try block, so a failed conversion to UTF-8 is logged and the prepare
        // goes on.
        try
        {
            // The text may carry secrets in literals: it is written at DEBUG or TRACE only.
            const LogLevel level = (logLevel >= 6) ? LOG_TRACE : LOG_DEBUG;
            const std::string utf8 = text.GetAsUTF8();
            if (LOG_TRACE == level)
            {
                TRACE_LOG(m_statement.GetLog(), NAMESPACE_NAME, CLASS_NAME, "InternalPrepare", "Preparing query: %s",
                    utf8.c_str());
            }
            else
            {
                DEBUG_LOG(m_statement.GetLog(), NAMESPACE_NAME, CLASS_NAME, "InternalPrepare", "Preparing query: %s",
                    utf8.c_str());
            }
        }
        catch (...)
        {
            ErrorException::LogCurrentException(
                m_statement.GetLog(), __FILE__, NAMESPACE_NAME, CLASS_NAME, "InternalPrepare", __LINE__);
        }
    }

    // Off unless the driver sets the property to 1. It comes after the log entry, so the log shows
    // the application's text and the engine gets the translated one.
    if (1 == GetDriverProperty(DSI::DSI_DRIVER_NATIVE_SQL_BEFORE_PREPARE, 0))
    {
        orvex_wstring nativeText;
        m_statement.GetDSIStatement()->GetParentConnection()->ToNativeSQL(text, nativeText);
        text = nativeText;
    }

    try
    {
        // An engine left from an earlier prepare is used again; one is created only when the
        // statement has none. The catalog functions, in contrast, create a new one each time.
        if (!m_statement.GetDataEngine())
        {
            m_statement.SetDataEngine(m_statement.GetDSIStatement()->CreateDataEngine());
        }
        DSI::IDataEngine* engine = m_statement.GetDataEngine();
        if (!engine)
        {
            throw ODBCInternalException(orvex_wstring("InvalidDataEngine"));
        }
        // Direct execution has a mode of its own. Otherwise the automatic IPD attribute decides
        // whether the prepare also fills in the parameter descriptions.
        QueryExecutor::Mode mode = QueryExecutor::MODE_EXECUTE_DIRECT;
        if (!in_isDirect)
        {
            mode = (SQL_TRUE == GetStatementAttributeValue(SQL_ATTR_ENABLE_AUTO_IPD))
                       ? QueryExecutor::MODE_PREPARE_AUTO_IPD
                       : QueryExecutor::MODE_PREPARE;
        }
        return AutoPtr<SQLQueryManager>(new SQLQueryManager(mode, *engine, text, m_statement));
    }
    catch (const std::bad_alloc&)
    {
        // Callers get memory shortage as an ErrorException with its own state, like the other
        // errors of this path.
        throw ErrorException(DIAG_MEM_ALLOC_ERR, ODBC_COMPONENT, orvex_wstring("MemAllocErr"));
    }
}

SQLRETURN StatementState::DoExecDirect(SQLWCHAR* in_statementText, SQLINTEGER in_textLength)
{
    // Prepares and executes in one go. A failure at either step leaves the statement without a
    // query manager, because a direct query that failed cannot be executed again. DoExecute
    // differs here: it keeps the prepared query, so the application can correct its parameters and
    // try again.
    m_statement.SetPreparedBySQLPrepare(false);
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
    AutoPtr<SQLQueryManager> queryManager = InternalPrepare(in_statementText, in_textLength, true);
    // The plain pointer is taken before Detach empties the smart pointer. The statement owns the
    // object from the next line on, and the pointer is valid until the query manager is replaced.
    QueryManager* installed = queryManager.Get();
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>(queryManager.Detach()));
    try
    {
        const SQLRETURN rc = InternalExecute(installed);
        // A failure may come back as a return code or as an exception, so the query manager is
        // dropped in both places. SQL_NEED_DATA is not a failure: the query must stay installed
        // until its parameter data has arrived.
        if (SQL_ERROR == rc)
        {
            m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        }
        return rc;
    }
    catch (...)
    {
        ErrorException::LogCurrentException(
            m_statement.GetLog(), __FILE__, NAMESPACE_NAME, CLASS_NAME, "DoExecDirect", __LINE__);
        m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
        throw;
    }
}

SQLRETURN StatementState::DoExecute()
{
    return InternalExecute(m_statement.GetQueryManager());
}

SQLRETURN StatementState::InternalExecute(QueryManager* in_queryManager)
{
    // Runs the query of the given manager, which must already be installed in the statement, and
    // then updates diagnostics and IRD to match the outcome. DoExecute passes whatever the
    // statement holds, so null is possible here and gives an internal error.
    if (!in_queryManager)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    AppDescriptor* apd = m_statement.GetCurrentAPD();
    // Both locks are held until the function returns, so SQLBindParameter on another thread cannot
    // change the bindings while the executor reads them. The order, APD before IPD, must match the
    // one used there.
    CriticalSectionLock apdLock(apd->GetCriticalSection());
    CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
    QueryExecutor* executor = in_queryManager->GetQueryExecutor();
    if (!executor)
    {
        throw ODBCInternalException(orvex_wstring("InvalidQueryMgr"));
    }
    executor->ResetAndCheckExecuteErrors();
    // ODBC lets the application change the bind offset between executions without binding again,
    // so it is taken anew for each run and before the executor reads the parameters.
    apd->LatchBindOffset();
    // The last check for a cancel before the query reaches the data source. It throws outside the
    // try block below, so the columns in the IRD stay as they are.
    m_statement.CheckAndThrowCanceledOperation();
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = executor->Execute();
    }
    catch (...)
    {
        // An exception and the SQL_ERROR code get the same treatment, so the IRD is refreshed
        // however the executor reports its failure.
        KeepColumnsOfFailedExecution(*executor);
        throw;
    }
    if (SQL_ERROR == rc)
    {
        KeepColumnsOfFailedExecution(*executor);
    }
    // For SQL_ERROR this call returns at once, so the columns just kept are not overwritten.
    CompleteExecution(in_queryManager, rc);
    return rc;
}

void StatementState::KeepColumnsOfFailedExecution(QueryExecutor& in_executor)
{
    // A failed execution may have dropped the prepared result whose columns the IRD shows: it
    // shows what the data store still describes, or none.
    m_statement.GetIRD()->PopulateRecords(in_executor.GetDSIQueryExecutor().GetPrepareMetadata());
}

void StatementState::CompleteExecution(QueryManager* in_queryManager, SQLRETURN in_returnCode)
{
    // Only a finished execution has a result to publish. With SQL_NEED_DATA the execution still
    // waits for parameter data, and after SQL_ERROR the IRD has already been set. SQL_NO_DATA
    // counts as finished: ODBC uses it for an UPDATE or DELETE that touched no row.
    switch (in_returnCode)
    {
        case SQL_NEED_DATA:
        case SQL_ERROR:
            return;
        case SQL_SUCCESS:
        case SQL_SUCCESS_WITH_INFO:
        case SQL_NO_DATA:
            break;
        default:
            // Stops an unknown code from passing as a success; it reaches PostCurrentException's
            // last branch as a general error.
            throw std::runtime_error("Unexpected return value " + std::to_string(in_returnCode));
    }
    DSI::IResult* result = in_queryManager->GetCurrentResult();
    if (result)
    {
        DSI::IColumns* columns = result->GetSelectColumns();
        // Diagnostics and IRD change together, in both branches, so that a later row count or
        // column query does not mix two executions.
        m_statement.GetDiagManager().OnNewResult(result);
        m_statement.GetIRD()->PopulateRecords(columns);
    }
    else
    {
        m_statement.GetDiagManager().OnNoResult();
        m_statement.GetIRD()->PopulateRecords(nullptr);
    }
}

void StatementState::DoExecuteCatalogFunction(CatalogFunctionId in_functionId, const std::vector<Variant>& in_parameters)
{
    // Runs in a fixed order: settle which function is meant, validate, replace the engine, fetch
    // the result, and publish it. Validation comes before the first change to the statement, so
    // wrong arguments leave the earlier query usable.
    const bool isMetadataId = (SQL_TRUE == GetStatementAttributeValue(SQL_ATTR_METADATA_ID));
    CatalogFunctionId functionId = in_functionId;
    // SQLTables has three special forms that list catalogs, schemas or table types in place of
    // tables. They apply only when the arguments are patterns; with SQL_ATTR_METADATA_ID on, a
    // percent sign is an ordinary identifier character. The size check guards the four reads
    // below.
    if ((CATALOG_FUNCTION_TABLES == in_functionId) && !isMetadataId && (in_parameters.size() >= 4))
    {
        const orvex_wstring& catalog = in_parameters[0].GetWStringValue();
        const orvex_wstring& schema = in_parameters[1].GetWStringValue();
        const orvex_wstring& table = in_parameters[2].GetWStringValue();
        const orvex_wstring& tableTypes = in_parameters[3].GetWStringValue();
        const orvex_wstring percent("%");
        const orvex_wstring empty("");
        // The other names must be empty, not merely absent from the filter: catalog "%" with empty
        // schema and table lists the catalogs, while "%" in all three stays an ordinary table
        // search. The table type is compared only in the last form.
        if ((catalog == percent) && (schema == empty) && (table == empty))
        {
            functionId = CATALOG_FUNCTION_TABLES_CATALOGS;
        }
        else if ((catalog == empty) && (schema == percent) && (table == empty))
        {
            functionId = CATALOG_FUNCTION_TABLES_SCHEMAS;
        }
        else if ((catalog == empty) && (schema == empty) && (table == empty) && (tableTypes == percent))
        {
            functionId = CATALOG_FUNCTION_TABLES_TABLE_TYPES;
        }
    }

    // Works on the settled function, so a listing of catalogs is checked by its own rules and not
    // by those of a table search.
    CatalogFunctionUtilities::ValidateParametersForCatalogFunction(m_statement, functionId, in_parameters, isMetadataId);
    CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
        m_statement, functionId, in_parameters, isMetadataId);
    const DSI::DSIMetadataTableID table =
        CatalogFunctionInfo::GetInstance().GetDSIMetadataTableIdForCatalogFunctionId(functionId);

    // The old query manager was built on the old engine, so it is dropped before the engine is
    // replaced.
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>());
    m_statement.SetDataEngine(m_statement.GetDSIStatement()->CreateDataEngine());
    DSI::IDataEngine* engine = m_statement.GetDataEngine();
    if (!engine)
    {
        throw ODBCInternalException(orvex_wstring("InvalidDataEngine"));
    }
    const orvex_wstring escape = GetInfoWString(SQL_SEARCH_PATTERN_ESCAPE);
    const orvex_wstring quote = GetInfoWString(SQL_IDENTIFIER_QUOTE_CHAR);

    // Checked here because fetching the metadata below may take long, and a cancel that arrived
    // during the set-up should stop it.
    m_statement.CheckAndThrowCanceledOperation();

    AutoPtr<DSI::IResult> result;
    if (DSI::DSI_SCHEMAONLY_METADATA == table)
    {
        // The arguments are const, so a copy is made in which the first one, the catalog, is
        // replaced by a filter worked out for this table. The other tables get the arguments as
        // the application gave them.
        std::vector<Variant> parameters(in_parameters);
        if (!parameters.empty())
        {
            parameters[0] = Variant(CatalogFunctionUtilities::GetFilterForNullCatalog(table, m_statement, false));
        }
        result = engine->MakeNewMetadataResult(table, parameters, escape, quote, isMetadataId);
    }
    else
    {
        result = engine->MakeNewMetadataResult(table, in_parameters, escape, quote, isMetadataId);
    }
    // The engine must give a result object; a search that matches nothing is expected as an empty
    // result, not as null.
    if (result.IsNull())
    {
        throw ODBCInternalException(orvex_wstring("NoAvailableResultSet"));
    }
    // The columns are read before the next line moves the result into the query manager and leaves
    // this pointer empty.
    m_statement.GetIRD()->PopulateRecords(result->GetSelectColumns());
    m_statement.ReplaceQueryManager(AutoPtr<QueryManager>(new CatalogQueryManager(std::move(result), m_statement)));
    // Cleared last, so a later execute can tell that the installed query manager does not come
    // from SQLPrepareW.
    m_statement.SetPreparedBySQLPrepare(false);
}

} // namespace ODBC
} // namespace Orvex
