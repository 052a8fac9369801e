/*
 * Collects the errors and warnings raised on an ODBC handle and hands them back through the
 * SQLGetDiagFieldW and SQLGetDiagRecW calls. The posting methods end in a pooled DiagRecord
 * appended to m_records, with its SQLSTATE already in the form of the application's ODBC version.
 * Sorting waits until a record field is read, so a record number has a settled meaning only once
 * GetField has run SortRecords. Header fields such as the row counts live beside the records and
 * are set by OnNewResult and OnNoResult. One lock, m_lock, guards records, pool and header fields;
 * methods that hold it call others that take it again, so it has to be recursive.
 */
#include "Include/DiagManager.h"

#include "DSI/ExecutedSQLInfo.h"
#include "DSI/IMessageSource.h"
#include "DSI/IResult.h"
#include "Exceptions/DataWarningOrError.h"
#include "ODBCDiagnostics/DiagRecord.h"
#include "ODBCDiagnostics/StateUtilities.h"
#include "OrvexWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DMCharacteristics.h"
#include "Support/DMCharacteristicsSingleton.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"
#include "Support/OrvexThrow.h"

#include "DataProcessing/ParameterSets.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

using namespace Orvex::Support;

namespace Orvex {
namespace ODBC {

namespace {

// Keys of messages in the message source. This one is also compared in PostKeyedWarning to find
// the warnings that can share the cached text, and it serves as the text itself when there is no
// message source.
const orvex_wstring s_truncationKey("StrRightTruncWarn");
const orvex_wstring s_invalidDiagIdentKey("InvalidDiagIdent");
const orvex_wstring s_noBinaryDiagFieldsKey("NoBinaryDiagFields");
const orvex_wstring s_invalidAttrValKey("InvalidAttrVal");
const orvex_wstring s_cancelTreatedAsCloseKey("CancelTreatedAsCloseWarn");

// The cut of diagnostic texts some driver managers need, in characters.
const std::int32_t DM_MESSAGE_CUT = 512;

// Shared by all managers of the process. -1 leaves the choice to the driver manager's
// characteristics, 0 forces the workaround off and a positive value forces it on.
std::atomic<int> s_truncWorkaroundOverride(-1);

// The override wins whenever it is 0 or more; only a negative one lets the driver manager decide.
// Without known characteristics the answer is no.
bool NeedsTruncWorkaround()
{
    int forced = s_truncWorkaroundOverride.load();
    if (0 <= forced)
    {
        return 0 != forced;
    }
    DMCharacteristics* dm = DMCharacteristicsSingleton::GetInstance();
    return (nullptr != dm) && dm->NeedsDiagMessageTruncWorkaround();
}

// These identifiers must stay the same as the cases of the first switch in GetField.
// DoGetDiagField uses the answer to skip the record number check, so a header field left out here
// would give SQL_NO_DATA on a handle without records.
bool IsHeaderField(SQLSMALLINT in_identifier)
{
    switch (in_identifier)
    {
        case SQL_DIAG_NUMBER:
        case SQL_DIAG_ROW_COUNT:
        case SQL_DIAG_DYNAMIC_FUNCTION:
        case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
        case SQL_DIAG_CURSOR_ROW_COUNT:
            return true;
        default:
            return false;
    }
}

// Goes by the state key, not by the SQLSTATE text, so a record posted with a custom state counts
// here only if its key is one of these.
bool IsTransactionState(DiagState in_state)
{
    switch (in_state)
    {
        case DIAG_CONN_FAILURE_IN_TRANSACTION:
        case DIAG_INVALID_TRANSACTION_STATE:
        case DIAG_TRANSACTION_STATE_UNKNOWN:
        case DIAG_TRANSACTION_STILL_ACTIVE:
        case DIAG_TRANSACTION_ROLLED_BACK:
        case DIAG_TRANSACTION_SERIALIZATION_FAILURE:
        case DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION:
        case DIAG_STMT_COMPLETION_UNKNOWN:
        case DIAG_INVALID_TRANSACTION_OPCODE:
            return true;
        default:
            return false;
    }
}

// Gives the order of records within one row, higher first: 250 or 251 for transaction states, 200
// or 201 for the general case, 100 for class 02 and 1 for class 01 warnings that are not ODBC
// specific. The added 1 puts a state that is not ODBC specific just before one that is. The class
// is read from the stored SQLSTATE, the rest from the state key.
std::int32_t RankOf(const DiagRecord& in_record)
{
    const char* state = in_record.m_sqlState.c_str();
    bool odbcSpecific = StateUtilities::IsStateODBCSpecific(in_record.m_stateKey);
    // The first character is tested before the second, so for an empty state the test stops at the
    // terminator and reads nothing behind it.
    if ('0' == state[0] && '1' == state[1] && !odbcSpecific)
    {
        return 1;
    }
    if ('0' == state[0] && '2' == state[1])
    {
        return 100;
    }
    return (IsTransactionState(in_record.m_stateKey) ? 250 : 200) + (odbcSpecific ? 0 : 1);
}

// T fixes how many bytes land in the caller's memory, so each call names the type ODBC gives the
// field: SQLINTEGER is 4 bytes, while SQLLEN is 8 on a 64-bit build. A wider type than the caller
// provided for would overwrite its neighbours. The bytes are copied with memcpy because the
// pointer need not be aligned for T. A null pointer writes nothing.
template <typename T>
void WriteNumeric(SQLPOINTER out_value, T in_value)
{
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &in_value, sizeof(T));
    }
}

} // namespace

// m_locale gets the address of an entry added to m_locales in the same initializer list, so it is
// not null when SetLocale and GetLocale dereference it. Members are initialized in the order of
// their declaration, so m_locales has to be declared before m_locale. Row counts start at 0, the
// same values OnNoResult restores.
DiagManager::DiagManager(
    SharedPtr<DSI::IMessageSource> in_messageSource,
    const orvex_wstring& in_serverName,
    const orvex_wstring& in_connectionName) :
    m_rowCount(0),
    m_cursorRowCount(0),
    m_dynamicFunction(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.m_name),
    m_dynamicFunctionCode(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.m_code),
    m_serverName(in_serverName),
    m_connectionName(in_connectionName),
    m_truncationState(DIAG_STR_RIGHT_TRUNC_WARNING),
    m_locale(&m_locales.emplace_back()),
    m_messageSource(std::move(in_messageSource)),
    m_parameterSetMapper(nullptr),
    m_truncationWarningNativeCode(-1),
    m_truncationWarningCached(false),
    m_postedFlags(0),
    m_hasRecords(false),
    m_isSorted(true),
    m_odbcVersion(SQL_OV_ODBC3_80)
{
    SetLocale(OrvexSettingReader::GetDriverLocale());
}

// A record is in m_records or in m_recordPool, not in both, so freeing the two lists frees each
// record once. Code that moves records between the lists has to keep it so.
DiagManager::~DiagManager()
{
    for (DiagRecord* record : m_records)
    {
        delete record;
    }
    for (DiagRecord* record : m_recordPool)
    {
        delete record;
    }
}

void DiagManager::SetDiagMessageTruncWorkaroundOverride(int in_override)
{
    s_truncWorkaroundOverride.store(in_override);
}

// Reads the atomic pointer without m_lock. The reference stays usable after a later SetLocale
// because that adds entries to m_locales or picks an old one, and removes none.
const std::string& DiagManager::GetLocale() const
{
    return *m_locale.load();
}

// Switches m_locale to an entry of m_locales equal to the wanted one, adding it only when none is
// held, so going back and forth between two locales doesn't grow the list. The container must keep
// the addresses of its elements when it grows, as m_locale and references from GetLocale point
// into it.
void DiagManager::SetLocale(const std::string& in_locale)
{
    CriticalSectionLock lock(m_lock);
    if (in_locale != *m_locale.load())
    {
        // Every locale once held stays, so a reference handed out by GetLocale never dangles.
        const std::string* held = nullptr;
        for (const std::string& locale : m_locales)
        {
            if (locale == in_locale)
            {
                held = &locale;
            }
        }
        m_locale.store((nullptr != held) ? held : &m_locales.emplace_back(in_locale));
        // The cached text is in the former locale; the next truncation warning loads it again.
        // Setting the locale already in use doesn't get here and keeps the cache.
        m_truncationWarningCached = false;
    }
}

// Takes only the three known versions and throws for others, leaving the version as it was. The
// SQLSTATE is converted when a record is posted, so a change of version affects later records and
// not the stored ones.
void DiagManager::SetODBCVersion(std::uint32_t in_version)
{
    if (SQL_OV_ODBC2 != in_version && SQL_OV_ODBC3 != in_version && SQL_OV_ODBC3_80 != in_version)
    {
        ORVEX_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, s_invalidAttrValKey));
    }
    m_odbcVersion.store(in_version);
}

// Lists the accepted versions instead of comparing numbers, so an unknown version gives false.
// With SQL_OV_ODBC3_80 (380) set, asking for 3 gives true, but asking for 4 gives false although
// 380 is greater than 4.
bool DiagManager::IsAtLeastODBCVersion(std::uint32_t in_version) const
{
    std::uint32_t version = GetODBCVersion();
    switch (in_version)
    {
        case SQL_OV_ODBC2:
            return SQL_OV_ODBC2 == version || SQL_OV_ODBC3 == version || SQL_OV_ODBC3_80 == version;
        case SQL_OV_ODBC3:
            return SQL_OV_ODBC3 == version || SQL_OV_ODBC3_80 == version;
        case SQL_OV_ODBC3_80:
            return SQL_OV_ODBC3_80 == version;
        default:
            return false;
    }
}

// Holds one mapper at a time and does not own it. MapRow calls through the raw pointer on later
// posts, so the mapper must be unregistered before it is destroyed.
void DiagManager::RegisterParameterSetMapper(ParameterSets* in_mapper)
{
    CriticalSectionLock lock(m_lock);
    if (nullptr != m_parameterSetMapper)
    {
        ORVEX_THROW_ASSERTION("Calling RegisterParameterSetMapper() when a mapper is already registered!");
    }
    m_parameterSetMapper = in_mapper;
}

// The caller must name the registered mapper; any other pointer aborts instead of removing a
// mapper that belongs to someone else.
void DiagManager::UnregisterParameterSetMapper(ParameterSets* in_mapper)
{
    CriticalSectionLock lock(m_lock);
    if (in_mapper != m_parameterSetMapper)
    {
        ORVEX_ABORT("Unregistering mapper which wasn't registered!");
    }
    m_parameterSetMapper = nullptr;
}

// Turns the row number given to PostDiagnostic into the application's parameter set number while a
// mapper is registered; otherwise the number passes unchanged. It takes no lock itself, so the
// caller must hold m_lock to keep the mapper in place during the call.
std::int32_t DiagManager::MapRow(std::int32_t in_row) const
{
    if (nullptr != m_parameterSetMapper)
    {
        return static_cast<std::int32_t>(m_parameterSetMapper->MapDSIIParameterSetToApplicationParameterSet(in_row));
    }
    return in_row;
}

// Posting ---------------------------------------------------------------------------------------

DiagRecord* DiagManager::TakeRecord()
{
    // Appends a record to m_records and returns it still carrying its former content, so the
    // caller must set each field. The caller holds m_lock.
    m_hasRecords.store(true, std::memory_order_release);
    // With no records and a single pooled one, swapping the vectors moves it over without
    // allocating. This is the usual path for a handle that posts one diagnostic, clears it and
    // posts again.
    if (m_records.empty() && 1 == m_recordPool.size())
    {
        m_records.swap(m_recordPool);
        return m_records.back();
    }
    if (m_recordPool.empty())
    {
        DiagRecord* record = new DiagRecord();
        try
        {
            // Until push_back succeeds only the local pointer knows the record, so a failed
            // allocation must delete it here.
            m_records.push_back(record);
        }
        catch (...)
        {
            delete record;
            throw;
        }
        return record;
    }
    // Room is made before the record leaves the pool. After that neither pop_back nor push_back
    // can throw, so the record can't drop out of both lists and leak.
    m_records.reserve(m_records.size() + 1);
    DiagRecord* record = m_recordPool.back();
    m_recordPool.pop_back();
    m_records.push_back(record);
    return record;
}

// Undoes TakeRecord when filling the record failed. It runs inside a catch block whose exception
// is thrown on, so it must not throw: if the pool can't grow, the record is deleted instead.
// m_records must not be empty.
void DiagManager::ReturnLastRecordToPool() noexcept
{
    DiagRecord* record = m_records.back();
    m_records.pop_back();
    try
    {
        m_recordPool.push_back(record);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Could not return a diagnostic record to the pool");
        delete record;
    }
}

// Stores one record; the callers hold m_lock and set the posted flag afterwards. A custom
// in_sqlState wins over the state that belongs to in_stateKey. With in_copyText false the record
// only points at in_text, which then has to live as long as the record; the cached truncation
// warning is the one text passed that way here.
void DiagManager::PostDiagnostic(
    std::int32_t in_row,
    std::int32_t in_column,
    DiagState in_stateKey,
    SQLState in_sqlState,
    std::int32_t in_nativeErrorCode,
    const orvex_wstring& in_text,
    bool in_copyText)
{
    if (!in_sqlState.IsSet())
    {
        in_sqlState = StateUtilities::GetODBC3xState(in_stateKey);
    }
    // Converted here, custom states included, so the readers return the stored state as it is.
    // HasRecordWithODBC3xState has to convert the state it looks for in the same way.
    if (IsODBCVersion(SQL_OV_ODBC2))
    {
        in_sqlState = StateUtilities::ConvertODBC3xTo2xState(in_sqlState);
    }
    if (ORVEX_TRACE_ON(1))
    {
        ORVEX_TRACE(
            1,
            "Row=%zd Column=%d DiagState=%d SQLState=%s NativeErrorCode=%d Message=%s",
            static_cast<ssize_t>(in_row),
            static_cast<int>(in_column),
            static_cast<int>(in_stateKey),
            in_sqlState.c_str(),
            static_cast<int>(in_nativeErrorCode),
            in_text.GetAsUTF8().c_str());
        ORVEX_TSTACK(4);
    }

    DiagRecord* record = TakeRecord();
    try
    {
        record->m_rowNumber = MapRow(in_row);
        record->m_columnNumber = in_column;
        record->m_stateKey = in_stateKey;
        record->m_sqlState = in_sqlState;
        record->m_nativeErrorCode = in_nativeErrorCode;
        // Only a placeholder: SortRecords computes the rank of all records before it compares
        // them.
        record->m_rank = 0;
        if (in_copyText)
        {
            record->m_ownMessageText = in_text;
            record->m_messageText = &record->m_ownMessageText;
        }
        else
        {
            // A pooled record may still hold the text of an earlier diagnostic, which is dropped
            // before the record points elsewhere.
            record->m_ownMessageText.Clear();
            record->m_messageText = &in_text;
        }
    }
    catch (...)
    {
        // The record is already the last in m_records; left there it would be reported half
        // filled.
        ReturnLastRecordToPool();
        ORVEX_RETHROW;
    }
    m_isSorted = false;
}

// Builds the localized text from the exception and posts a copy of it, since the text is a local.
// Without a message source the native code stays -1. The state key and the custom state come
// separately so that the PostWarning overloads can replace one of them.
void DiagManager::PostExceptionRecord(
    const ErrorException& in_exception,
    DiagState in_stateKey,
    const SQLState& in_sqlState)
{
    std::int32_t native = -1;
    orvex_wstring text;
    if (m_messageSource)
    {
        int code = -1;
        text = in_exception.GetLocalizableDiagnostic().GetLocalizedString(*m_messageSource, GetLocale(), code);
        native = code;
    }
    else
    {
        ErrorException copy(in_exception);
        text = copy.GetMessageText(static_cast<DSI::IMessageSource*>(nullptr), GetLocale());
    }
    PostDiagnostic(
        in_exception.GetRowNumber(),
        in_exception.GetColumnNumber(),
        in_stateKey,
        in_sqlState,
        native,
        text,
        true);
}

// The overloads that take a message key build an ErrorException and end here, so text lookup,
// locking and the error flag are in one place.
void DiagManager::PostError(const ErrorException& in_exception)
{
    CriticalSectionLock lock(m_lock);
    PostExceptionRecord(in_exception, in_exception.GetStateKey(), in_exception.GetCustomState());
    OnErrorPosted();
}

void DiagManager::PostError(
    DiagState in_stateKey,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_messageParams,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostError(ErrorException(in_stateKey, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum));
}

void DiagManager::PostError(
    DiagState in_stateKey,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostError(ErrorException(in_stateKey, in_componentId, in_messageKey, in_rowNum, in_colNum));
}

// With an SQLState instead of a DiagState, the exception carries it as a custom state, which
// PostError above passes on to PostDiagnostic.
void DiagManager::PostError(
    const SQLState& in_sqlState,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_messageParams,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostError(ErrorException(in_sqlState, in_componentId, in_messageKey, in_messageParams, in_rowNum, in_colNum));
}

void DiagManager::PostError(
    const SQLState& in_sqlState,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostError(ErrorException(in_sqlState, in_componentId, in_messageKey, in_rowNum, in_colNum));
}

// For texts that are already final: neither the message source nor the locale is consulted, and
// the native code is stored as given. The empty SQLState makes PostDiagnostic derive the state
// from in_stateKey.
void DiagManager::PostPreformattedError(
    DiagState in_stateKey,
    std::int32_t in_nativeErrorCode,
    const orvex_wstring& in_text,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    CriticalSectionLock lock(m_lock);
    PostDiagnostic(in_rowNum, in_colNum, in_stateKey, SQLState(), in_nativeErrorCode, in_text, true);
    OnErrorPosted();
}

// The record gets the caller's state but DIAG_GENERAL_ERROR as its key. What goes by the key, such
// as the test for transaction states and the subclass origin, therefore follows the general error.
void DiagManager::PostPreformattedError(
    const SQLState& in_sqlState,
    std::int32_t in_nativeErrorCode,
    const orvex_wstring& in_text,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    CriticalSectionLock lock(m_lock);
    PostDiagnostic(in_rowNum, in_colNum, DIAG_GENERAL_ERROR, in_sqlState, in_nativeErrorCode, in_text, true);
    OnErrorPosted();
}

void DiagManager::PostPreformattedWarning(
    DiagState in_stateKey,
    std::int32_t in_nativeErrorCode,
    const orvex_wstring& in_text,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    CriticalSectionLock lock(m_lock);
    PostDiagnostic(in_rowNum, in_colNum, in_stateKey, SQLState(), in_nativeErrorCode, in_text, true);
    OnWarningPosted();
}

void DiagManager::PostPreformattedWarning(
    const SQLState& in_sqlState,
    std::int32_t in_nativeErrorCode,
    const orvex_wstring& in_text,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    CriticalSectionLock lock(m_lock);
    PostDiagnostic(in_rowNum, in_colNum, DIAG_GENERAL_WARNING, in_sqlState, in_nativeErrorCode, in_text, true);
    OnWarningPosted();
}

// The PostWarning overloads that take a message key meet here. in_messageParams is null when the
// message takes no parameters, which selects the LoadMessage overload without them.
void DiagManager::PostKeyedWarning(
    DiagState in_stateKey,
    const SQLState& in_sqlState,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>* in_messageParams,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    CriticalSectionLock lock(m_lock);
    // Right truncation can be posted for many cells of one fetch. When component, key and state
    // are the standard ones and no custom state is set, the record refers to the cached text,
    // which saves a message lookup and a text copy per warning.
    if (ODBC_ERROR == in_componentId && !in_sqlState.IsSet() && DIAG_STR_RIGHT_TRUNC_WARNING == in_stateKey &&
        in_messageKey == s_truncationKey)
    {
        // This call comes first because it may load the message and so set
        // m_truncationWarningNativeCode, which the next statement reads.
        const orvex_wstring& text = GetCachedTruncationWarning();
        PostDiagnostic(
            in_rowNum, in_colNum, in_stateKey, SQLState(), m_truncationWarningNativeCode, text, false);
        OnWarningPosted();
        return;
    }
    orvex_wstring text;
    std::int32_t native = -1;
    if (!m_messageSource)
    {
        // With nothing to look the key up in, the key itself becomes the text and the native code
        // stays -1.
        text = in_messageKey;
    }
    else if (nullptr == in_messageParams)
    {
        m_messageSource->LoadMessage(GetLocale(), in_messageKey, in_componentId, text, native);
    }
    else
    {
        m_messageSource->LoadMessage(GetLocale(), in_messageKey, in_componentId, *in_messageParams, text, native);
    }
    PostDiagnostic(in_rowNum, in_colNum, in_stateKey, in_sqlState, native, text, true);
    OnWarningPosted();
}

void DiagManager::PostWarning(
    DiagState in_stateKey,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostKeyedWarning(in_stateKey, SQLState(), in_componentId, in_messageKey, nullptr, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(
    const SQLState& in_sqlState,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostKeyedWarning(DIAG_GENERAL_WARNING, in_sqlState, in_componentId, in_messageKey, nullptr, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(
    DiagState in_stateKey,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_messageParams,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostKeyedWarning(
        in_stateKey, SQLState(), in_componentId, in_messageKey, &in_messageParams, in_rowNum, in_colNum);
}

void DiagManager::PostWarning(
    const SQLState& in_sqlState,
    std::int32_t in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_messageParams,
    std::int32_t in_rowNum,
    std::int32_t in_colNum)
{
    PostKeyedWarning(
        DIAG_GENERAL_WARNING, in_sqlState, in_componentId, in_messageKey, &in_messageParams, in_rowNum, in_colNum);
}

// Posts the exception as a warning under another state key. A custom state in the exception still
// decides the SQLSTATE; in_stateKey supplies it only if there is none.
void DiagManager::PostWarning(const ErrorException& in_exception, DiagState in_stateKey)
{
    CriticalSectionLock lock(m_lock);
    PostExceptionRecord(in_exception, in_stateKey, in_exception.GetCustomState());
    OnWarningPosted();
}

// Here the given state decides the SQLSTATE and the exception keeps its own key. An unset
// in_sqlState falls back to the state of that key.
void DiagManager::PostWarning(const ErrorException& in_exception, const SQLState& in_sqlState)
{
    CriticalSectionLock lock(m_lock);
    PostExceptionRecord(in_exception, in_exception.GetStateKey(), in_sqlState);
    OnWarningPosted();
}

// Warnings are taken apart and posted by key instead of as an exception, so a standard truncation
// warning reaches the cached text in PostKeyedWarning. Errors go to PostError whole.
void DiagManager::PostDataWarningOrError(const DataWarningOrError& in_dataWarningOrError)
{
    if (in_dataWarningOrError.IsError())
    {
        PostError(in_dataWarningOrError);
        return;
    }
    const LocalizableDiagnostic& diagnostic = in_dataWarningOrError.GetLocalizableDiagnostic();
    if (in_dataWarningOrError.HasMessageParams())
    {
        PostWarning(
            in_dataWarningOrError.GetStateKey(),
            diagnostic.GetComponentID(),
            diagnostic.GetMessageKey(),
            in_dataWarningOrError.GetMessageParams(),
            in_dataWarningOrError.GetRowNumber(),
            in_dataWarningOrError.GetColumnNumber());
    }
    else
    {
        PostWarning(
            in_dataWarningOrError.GetStateKey(),
            diagnostic.GetComponentID(),
            diagnostic.GetMessageKey(),
            in_dataWarningOrError.GetRowNumber(),
            in_dataWarningOrError.GetColumnNumber());
    }
}

// Loads the text on first use and again after a locale change. Records point at
// m_truncationWarning itself, so it must remain the same object for the life of the manager: a
// reload swaps new content into it, and records posted earlier then show the new text.
const orvex_wstring& DiagManager::GetCachedTruncationWarning()
{
    CriticalSectionLock lock(m_lock);
    if (!m_truncationWarningCached)
    {
        orvex_wstring text;
        std::int32_t native = -1;
        if (m_messageSource)
        {
            m_messageSource->LoadMessage(GetLocale(), s_truncationKey, ODBC_ERROR, text, native);
        }
        else
        {
            text = s_truncationKey;
        }
        m_truncationWarning.Swap(text);
        m_truncationWarningNativeCode = native;
        // A native code of -1 means that no code came with the message, as happens without a
        // message source. One general warning with the same text is then posted per load. It is
        // posted with a copied text, so it doesn't come back into this method while the cache is
        // still marked unfilled.
        if (-1 == native)
        {
            PostPreformattedWarning(DIAG_GENERAL_WARNING, -1, m_truncationWarning, -1, -1);
        }
        m_truncationWarningCached = true;
    }
    return m_truncationWarning;
}

// A short way round PostDiagnostic for truncated cells: the state is ready in m_truncationState,
// the text is shared and nothing is formatted for the trace.
void DiagManager::PostCachedTruncationWarning(std::int32_t in_row, std::int32_t in_column)
{
    CriticalSectionLock lock(m_lock);
    // Fetched before TakeRecord, because loading the text may post a record of its own. That one
    // then stands complete in m_records before this one is added.
    const orvex_wstring& text = GetCachedTruncationWarning();
    DiagRecord* record = TakeRecord();
    record->m_rowNumber = in_row;
    record->m_columnNumber = in_column;
    record->m_stateKey = DIAG_STR_RIGHT_TRUNC_WARNING;
    record->m_sqlState =
        IsODBCVersion(SQL_OV_ODBC2) ? StateUtilities::ConvertODBC3xTo2xState(m_truncationState) : m_truncationState;
    record->m_nativeErrorCode = m_truncationWarningNativeCode;
    record->m_rank = 0;
    record->m_ownMessageText.Clear();
    record->m_messageText = &text;
    OnWarningPosted();
    m_isSorted = false;
}

void DiagManager::PostCachedTruncationWarnings(const std::vector<CellCoordinate>& in_cells)
{
    if (in_cells.empty())
    {
        return;
    }
    // Held over the whole loop, so that no other thread can clear or read the records between two
    // cells. An empty list returns earlier without taking the lock.
    CriticalSectionLock lock(m_lock);
    for (const CellCoordinate& cell : in_cells)
    {
        PostCachedTruncationWarning(cell.m_row, cell.m_column);
    }
}

void DiagManager::OnCancelTreatedAsCloseCursor()
{
    if (DMCharacteristicsSingleton::IsSet())
    {
        const std::string& name = DMCharacteristicsSingleton::GetInstance()->GetName();
        if (UNIXODBC_NAME == name || IODBC_NAME == name)
        {
            return;
        }
    }
    CriticalSectionLock lock(m_lock);
    ORVEX_ASSERT_THROW(IsODBCVersion(SQL_OV_ODBC2));
    PostWarning(DIAG_CANCEL_TREATED_AS_CLOSE, ODBC_ERROR, s_cancelTreatedAsCloseKey, -1, -1);
}

// fetch_or returns the flags from before the call, so the trace line appears only for the first
// error after ClearPosted, even when threads post at the same time.
void DiagManager::OnErrorPosted()
{
    std::uint32_t before = m_postedFlags.fetch_or(ERROR_POSTED);
    if (0 == (before & ERROR_POSTED))
    {
        ORVEX_TRACE(1, "%s", "Error posted (First on this object since last Clear())");
    }
}

void DiagManager::OnWarningPosted()
{
    std::uint32_t before = m_postedFlags.fetch_or(WARNING_POSTED);
    if (0 == (before & WARNING_POSTED))
    {
        ORVEX_TRACE(1, "%s", "Warning posted (First on this object since last Clear())");
    }
}

// Header fields ---------------------------------------------------------------------------------

void DiagManager::OnNewResult(DSI::IResult* in_result)
{
    CriticalSectionLock lock(m_lock);
    const DSI::ExecutedSQLInfo& info = in_result->GetExecutedSQLInfo();
    m_dynamicFunctionCode = info.m_code;
    m_dynamicFunction = info.m_name;

    // -1 means unknown. It stays when the result has no count or when the count doesn't fit: on a
    // 32-bit build 3000000000 is above the largest SQLLEN, 2147483647, and is reported as -1
    // instead of wrapping round.
    SQLLEN count = -1;
    std::uint64_t rowCount = 0;
    if (in_result->GetRowCount(rowCount))
    {
        // The count as wide as SQLLEN: 64 bits, or 32 on a 32-bit build, where more is unknown.
        if (rowCount <= static_cast<std::uint64_t>(std::numeric_limits<SQLLEN>::max()))
        {
            count = static_cast<SQLLEN>(rowCount);
        }
        else
        {
            ORVEX_TRACE(2, "Rowcount truncated, originally %llu", static_cast<unsigned long long>(rowCount));
        }
    }
    DSI::DSIResultType type = in_result->GetResultType();
    // A result has either affected rows or a cursor, so the count goes to the matching header
    // field and the other becomes -1. That way no count of an earlier result stays behind.
    switch (type)
    {
        case DSI::ROW_COUNT:
            m_rowCount = count;
            m_cursorRowCount = -1;
            break;
        case DSI::RESULT_SET:
            m_cursorRowCount = count;
            m_rowCount = -1;
            break;
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(type));
    }
}

void DiagManager::OnNoResult()
{
    // Puts the header fields back to the values the constructor gave them: counts of 0, not -1,
    // and the unknown statement.
    CriticalSectionLock lock(m_lock);
    m_rowCount = 0;
    m_cursorRowCount = 0;
    m_dynamicFunctionCode = DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.m_code;
    m_dynamicFunction = DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.m_name;
}

// Records ---------------------------------------------------------------------------------------

void DiagManager::ClearPosted()
{
    // Empties the record list but keeps the records for TakeRecord to use again. The header fields
    // are not touched; OnNewResult and OnNoResult look after those.
    CriticalSectionLock lock(m_lock);
    if (!m_records.empty())
    {
        if (m_recordPool.empty())
        {
            // Swapping with an empty pool needs no memory, so the common case can't fail.
            m_records.swap(m_recordPool);
        }
        else
        {
            try
            {
                // The elements are plain pointers, so only the allocation can throw, and it does
                // so before any pointer is added. The handler may therefore delete all the records
                // without the pool still holding one of them.
                m_recordPool.insert(m_recordPool.end(), m_records.begin(), m_records.end());
            }
            catch (...)
            {
                ORVEX_TRACE(1, "%s", "Could not return the diagnostic records to the pool");
                for (DiagRecord* record : m_records)
                {
                    delete record;
                }
            }
            // After either outcome the pointers belong to the pool or are deleted, so they must
            // leave this list.
            m_records.clear();
        }
    }
    m_hasRecords.store(false, std::memory_order_release);
    m_postedFlags.store(0);
}

// Records above MAX_REPORTED_RECORDS stay stored, but the readers check their record number
// against this result and so can't reach them.
std::int32_t DiagManager::GetNumberOfRecords() const
{
    CriticalSectionLock lock(m_lock);
    std::size_t size = m_records.size();
    return (size > static_cast<std::size_t>(MAX_REPORTED_RECORDS)) ? MAX_REPORTED_RECORDS
                                                                  : static_cast<std::int32_t>(size);
}

// Takes the state in its ODBC 3.x form. The records hold the form converted at posting, so under
// ODBC 2.x the wanted state is converted before the comparison.
bool DiagManager::HasRecordWithODBC3xState(const SQLState& in_state)
{
    CriticalSectionLock lock(m_lock);
    SQLState wanted = IsODBCVersion(SQL_OV_ODBC2) ? StateUtilities::ConvertODBC3xTo2xState(in_state) : in_state;
    for (const DiagRecord* record : m_records)
    {
        if (record->m_sqlState == wanted)
        {
            return true;
        }
    }
    return false;
}

// Adds copies of this manager's records to those of out_target and leaves the source as it is. The
// work has two phases, each under one manager's lock, so two threads copying in opposite
// directions can't block each other. Copying to itself is refused.
void DiagManager::CopyDiagnosticsTo(DiagManager& out_target)
{
    ORVEX_ASSERT_THROW(&out_target != this);

    // Copies marked true reference the target's truncation warning.
    std::vector<std::pair<DiagRecord*, bool>> copies;
    std::uint32_t flags = 0;
    // The copies belong to the local list until the target takes them, and each failure path frees
    // them through this.
    auto release = [&copies]() {
        for (auto& copy : copies)
        {
            delete copy.first;
        }
    };
    {
        CriticalSectionLock lock(m_lock);
        if (m_records.empty())
        {
            return;
        }
        try
        {
            // With the room reserved, emplace_back below can't throw, so a new record is in the
            // list before anything else can fail.
            copies.reserve(m_records.size());
            for (const DiagRecord* record : m_records)
            {
                bool cached = !record->ReferencesOwnText();
                // A record without its own text refers to the source's cached warning, which may
                // not outlive the target. It is only marked here and gets its text in the second
                // phase, under the target's lock.
                if (cached)
                {
                    ORVEX_ASSERT_THROW(m_truncationWarningCached);
                    ORVEX_ASSERT_THROW(record->m_messageText == &m_truncationWarning);
                }
                DiagRecord* copy = new DiagRecord();
                copies.emplace_back(copy, cached);
                if (!cached)
                {
                    copy->m_ownMessageText = record->m_ownMessageText;
                }
                copy->m_rowNumber = record->m_rowNumber;
                copy->m_columnNumber = record->m_columnNumber;
                copy->m_stateKey = record->m_stateKey;
                copy->m_sqlState = record->m_sqlState;
                copy->m_rank = record->m_rank;
                copy->m_nativeErrorCode = record->m_nativeErrorCode;
            }
        }
        catch (...)
        {
            release();
            ORVEX_RETHROW;
        }
        flags = m_postedFlags.load();
    }

    CriticalSectionLock targetLock(out_target.m_lock);
    std::size_t firstAppended = out_target.m_records.size();
    try
    {
        for (auto& copy : copies)
        {
            if (copy.second)
            {
                copy.first->m_messageText = &out_target.GetCachedTruncationWarning();
            }
        }
        // Counted again because GetCachedTruncationWarning may have posted a general warning on
        // the target. With the old count, a later failure would cut that record off as well.
        firstAppended = out_target.m_records.size();
        // After this push_back can't throw, so either all copies are taken over or none.
        out_target.m_records.reserve(firstAppended + copies.size());
        out_target.m_hasRecords.store(true, std::memory_order_release);
        // Appended from last to first. The sort is stable, so copies equal in row and rank are
        // read in the reverse of their order in the source.
        for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        {
            out_target.m_records.push_back(it->first);
        }
    }
    catch (...)
    {
        // Removes pointers the target may already hold before release deletes the copies, so none
        // is left dangling. The minimum keeps resize from growing the list with null pointers.
        out_target.m_records.resize(std::min(out_target.m_records.size(), firstAppended));
        release();
        ORVEX_RETHROW;
    }
    out_target.m_isSorted = false;
    // Added to the flags of the target, which keeps those of its own records.
    out_target.m_postedFlags.fetch_or(flags);
}

// Orders by row number, lowest first, then by rank, highest first. Records with row and rank (0,
// 1), (0, 201), (-1, 1) become (-1, 1), (0, 201), (0, 1), so diagnostics without a row (-1) come
// before those of row 0. Equal records keep the order of posting, as the sort is stable. Posting
// clears m_isSorted, so record numbers may shift when something is posted between two reads.
void DiagManager::SortRecords()
{
    if (m_isSorted || m_records.size() < 2)
    {
        return;
    }
    for (DiagRecord* record : m_records)
    {
        record->m_rank = RankOf(*record);
    }
    std::stable_sort(m_records.begin(), m_records.end(), [](const DiagRecord* in_a, const DiagRecord* in_b) {
        if (in_a->m_rowNumber != in_b->m_rowNumber)
        {
            return in_a->m_rowNumber < in_b->m_rowNumber;
        }
        return in_a->m_rank > in_b->m_rank;
    });
    m_isSorted = true;
}

// Reading ---------------------------------------------------------------------------------------

void DiagManager::GetStringField(
    const orvex_wstring& in_text,
    std::int32_t in_bufferLength,
    bool in_lengthInBytes,
    SQLPOINTER out_value,
    bool& out_truncated,
    std::int32_t* out_stringLength)
{
    // Tested first, so a negative length is refused even when the caller only asks for the length.
    if (in_bufferLength < 0)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, s_noBinaryDiagFieldsKey));
    }
    SQLWCHAR* buffer = static_cast<SQLWCHAR*>(out_value);
    bool truncated = false;
    bool done = false;
    // Applies only to lengths in characters, which is how SQLGetDiagRecW asks; SQLGetDiagFieldW
    // passes lengths in bytes and goes straight to the plain extraction. For a text of 700
    // characters and a buffer of 1024, the first try is limited to 512 and reports truncation.
    // With the workaround, 512 is returned as the full length and the call counts as complete;
    // without it, the extraction below runs again with all 1024.
    if (!in_lengthInBytes && in_bufferLength >= DM_MESSAGE_CUT)
    {
        OrvexWStringHelper::ExtractWStringForODBCReturnValue(
            in_text, true, buffer, DM_MESSAGE_CUT, out_stringLength, nullptr, &truncated);
        if (!truncated)
        {
            done = true;
        }
        else if (NeedsTruncWorkaround())
        {
            truncated = false;
            if (nullptr != out_stringLength)
            {
                *out_stringLength = DM_MESSAGE_CUT;
            }
            done = true;
        }
    }
    // May follow a first try that was cut short; it overwrites buffer, length and truncation mark
    // of that try.
    if (!done)
    {
        OrvexWStringHelper::ExtractWStringForODBCReturnValue(
            in_text, !in_lengthInBytes, buffer, in_bufferLength, out_stringLength, nullptr, &truncated);
    }
    out_truncated = truncated;
    if (ORVEX_TRACE_ON(2))
    {
        ORVEX_TRACE(
            2,
            "Str=\"%s\" Buf=%p BufLen=%d LenInBytes=%s Truncated=%s",
            in_text.GetAsUTF8().c_str(),
            out_value,
            static_cast<int>(in_bufferLength),
            in_lengthInBytes ? "Y" : "N",
            truncated ? "Y" : "N");
        if (nullptr != out_stringLength)
        {
            ORVEX_TRACE(2, "outLen=%d", static_cast<int>(*out_stringLength));
        }
    }
}

// Widens the text first, since the fields are returned as SQLWCHAR, then follows the same length
// and truncation rules as GetStringField.
void DiagManager::GetAsciiStringField(
    const std::string& in_text,
    std::int32_t in_bufferLength,
    bool in_lengthInBytes,
    SQLPOINTER out_value,
    bool& out_truncated,
    std::int32_t* out_stringLength)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    GetStringField(text, in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
}

void DiagManager::GetAsciiStringField(
    const char* in_text,
    std::int32_t in_bufferLength,
    bool in_lengthInBytes,
    SQLPOINTER out_value,
    bool& out_truncated,
    std::int32_t* out_stringLength)
{
    // A std::string must not be made from a null pointer, so null is read as an empty text.
    GetAsciiStringField(
        std::string(nullptr == in_text ? "" : in_text),
        in_bufferLength,
        in_lengthInBytes,
        out_value,
        out_truncated,
        out_stringLength);
}

// Header fields are answered first and ignore in_recNumber; the others need a valid one. Numeric
// fields write neither out_stringLength nor the truncation mark, so a caller has to give the
// length a value of its own beforehand. Failures are thrown, and the public SQLGetDiag methods
// turn them into SQL_ERROR.
void DiagManager::GetField(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    std::int32_t in_bufferLength,
    bool in_lengthInBytes,
    SQLPOINTER out_value,
    bool& out_truncated,
    std::int32_t* out_stringLength)
{
    CriticalSectionLock lock(m_lock);
    out_truncated = false;
    switch (in_diagIdentifier)
    {
        case SQL_DIAG_NUMBER:
        {
            std::int32_t count = GetNumberOfRecords();
            ORVEX_TRACE(3, "Reporting %ld records", static_cast<long>(count));
            WriteNumeric<SQLINTEGER>(out_value, count);
            return;
        }
        case SQL_DIAG_ROW_COUNT:
            WriteNumeric<SQLLEN>(out_value, m_rowCount);
            return;
        case SQL_DIAG_DYNAMIC_FUNCTION:
            GetStringField(
                m_dynamicFunction, in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
            return;
        case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
            WriteNumeric<SQLINTEGER>(out_value, m_dynamicFunctionCode);
            return;
        case SQL_DIAG_CURSOR_ROW_COUNT:
            WriteNumeric<SQLLEN>(out_value, m_cursorRowCount);
            return;
        default:
            break;
    }

    // Has to come before m_records is indexed, or a number would pick a record by order of
    // posting. After the first read it costs nothing until the next post.
    SortRecords();
    if (in_recNumber < 1 || in_recNumber > GetNumberOfRecords())
    {
        ORVEX_THROW_ASSERTION("Invalid diagnostic record number %d", static_cast<int>(in_recNumber));
    }
    // Record numbers start at 1, the vector at 0; the check above keeps the index in range.
    const DiagRecord& record = *m_records[in_recNumber - 1];
    switch (in_diagIdentifier)
    {
        case SQL_DIAG_SQLSTATE:
            GetAsciiStringField(
                record.m_sqlState.c_str(), in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
            return;
        case SQL_DIAG_NATIVE:
            WriteNumeric<SQLINTEGER>(out_value, record.m_nativeErrorCode);
            return;
        case SQL_DIAG_MESSAGE_TEXT:
            GetStringField(
                record.GetMessageText(), in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
            return;
        case SQL_DIAG_CLASS_ORIGIN:
            GetAsciiStringField(
                StateUtilities::GetClassOrigin(record.m_sqlState),
                in_bufferLength,
                in_lengthInBytes,
                out_value,
                out_truncated,
                out_stringLength);
            return;
        case SQL_DIAG_SUBCLASS_ORIGIN:
            GetAsciiStringField(
                StateUtilities::GetSubclassOrigin(record.m_stateKey),
                in_bufferLength,
                in_lengthInBytes,
                out_value,
                out_truncated,
                out_stringLength);
            return;
        case SQL_DIAG_CONNECTION_NAME:
            GetStringField(
                m_connectionName, in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
            return;
        case SQL_DIAG_SERVER_NAME:
            GetStringField(m_serverName, in_bufferLength, in_lengthInBytes, out_value, out_truncated, out_stringLength);
            return;
        case SQL_DIAG_ROW_NUMBER:
            WriteNumeric<SQLLEN>(out_value, record.m_rowNumber);
            return;
        case SQL_DIAG_COLUMN_NUMBER:
            WriteNumeric<SQLINTEGER>(out_value, record.m_columnNumber);
            return;
        default:
        {
            std::vector<orvex_wstring> params;
            params.emplace_back(std::to_string(in_diagIdentifier));
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, s_invalidDiagIdentKey, params));
        }
    }
}

// Keeps a long text from coming out as a negative length: 40000 becomes 32767, the largest
// SQLSMALLINT.
SQLSMALLINT DiagManager::ClampedLength(std::int32_t in_length)
{
    return static_cast<SQLSMALLINT>(std::min<std::int32_t>(in_length, std::numeric_limits<SQLSMALLINT>::max()));
}

SQLRETURN DiagManager::SQLGetDiagFieldW(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_stringLength)
{
    // Starts from the caller's value because numeric fields don't set a length. If the caller had
    // 7 there and asks for SQL_DIAG_NATIVE, it finds 7 again.
    std::int32_t length = (nullptr != out_stringLength) ? *out_stringLength : 0;
    // The type of the length pointer, std::int32_t*, selects the overload below; with an
    // SQLSMALLINT* this would call itself.
    const SQLRETURN result = SQLGetDiagFieldW(
        in_recNumber, in_diagIdentifier, out_diagInfo, in_bufferLength, (nullptr != out_stringLength) ? &length : nullptr);
    if (nullptr != out_stringLength)
    {
        *out_stringLength = ClampedLength(length);
    }
    return result;
}

// Exceptions stop here, since the caller expects a return code. A failure is only traced and not
// posted, so reading diagnostics doesn't alter the list being read.
SQLRETURN DiagManager::SQLGetDiagFieldW(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    std::int32_t in_bufferLength,
    std::int32_t* out_stringLength)
{
    try
    {
        CriticalSectionLock lock(m_lock);
        return DoGetDiagField(in_recNumber, in_diagIdentifier, out_diagInfo, in_bufferLength, out_stringLength);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "SQLGetDiagFieldW failed");
        return SQL_ERROR;
    }
}

// A record number of 0 or less is an error, while one past the last record gives SQL_NO_DATA,
// which ends an application's reading loop. Both are settled before GetField, which would throw
// for them. Lengths are in bytes here.
SQLRETURN DiagManager::DoGetDiagField(
    SQLSMALLINT in_recNumber,
    SQLSMALLINT in_diagIdentifier,
    SQLPOINTER out_diagInfo,
    std::int32_t in_bufferLength,
    std::int32_t* out_stringLength)
{
    if (!IsHeaderField(in_diagIdentifier))
    {
        if (in_recNumber <= 0)
        {
            return SQL_ERROR;
        }
        if (in_recNumber > GetNumberOfRecords())
        {
            return SQL_NO_DATA;
        }
    }
    bool truncated = false;
    GetField(in_recNumber, in_diagIdentifier, in_bufferLength, true, out_diagInfo, truncated, out_stringLength);
    return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN DiagManager::SQLGetDiagRecW(
    SQLSMALLINT in_recNumber,
    SQLWCHAR* out_sqlState,
    SQLINTEGER* out_nativeError,
    SQLWCHAR* out_messageText,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_textLength)
{
    try
    {
        // Held over the whole call, so that state, native code and message come from the same
        // record. A post by another thread in between could sort a different record into this
        // number.
        CriticalSectionLock lock(m_lock);
        return DoGetDiagRec(in_recNumber, out_sqlState, out_nativeError, out_messageText, in_bufferLength, out_textLength);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "SQLGetDiagRecW failed");
        return SQL_ERROR;
    }
}

SQLRETURN DiagManager::DoGetDiagRec(
    SQLSMALLINT in_recNumber,
    SQLWCHAR* out_sqlState,
    SQLINTEGER* out_nativeError,
    SQLWCHAR* out_messageText,
    SQLSMALLINT in_bufferLength,
    SQLSMALLINT* out_textLength)
{
    if (in_recNumber <= 0)
    {
        ORVEX_TRACE(1, "RecNumber == %d <= 0", static_cast<int>(in_recNumber));
        return SQL_ERROR;
    }
    std::int32_t count = GetNumberOfRecords();
    if (in_recNumber > count)
    {
        // Reading until SQL_NO_DATA ends at count + 1, so that is not worth a trace. With 2
        // records, asking for number 3 is the normal end and asking for 4 is traced.
        if (in_recNumber > count + 1)
        {
            ORVEX_TRACE(
                1,
                "Attempted to retrieve (1-based) record %d even though only %d reported",
                static_cast<int>(in_recNumber),
                static_cast<int>(count));
        }
        return SQL_NO_DATA;
    }
    ORVEX_TRACE(3, "RecNumber == %d", static_cast<int>(in_recNumber));
    bool truncated = false;
    if (nullptr != out_nativeError)
    {
        GetField(in_recNumber, SQL_DIAG_NATIVE, 0, false, out_nativeError, truncated, nullptr);
    }
    if (nullptr != out_sqlState)
    {
        // Room for the state's characters and the terminator; the caller's buffer must have that
        // size, as no length for it is passed in.
        GetField(in_recNumber, SQL_DIAG_SQLSTATE, SQL_SQLSTATE_SIZE + 1, false, out_sqlState, truncated, nullptr);
    }
    // Only a cut message may turn the result into SQL_SUCCESS_WITH_INFO, so what the state left
    // here is dropped.
    truncated = false;
    // The length can be asked for without a message buffer. With neither wanted, the message is
    // not read and the result is SQL_SUCCESS.
    if (nullptr != out_messageText || nullptr != out_textLength)
    {
        std::int32_t length = (nullptr != out_textLength) ? *out_textLength : 0;
        GetField(in_recNumber, SQL_DIAG_MESSAGE_TEXT, in_bufferLength, false, out_messageText, truncated,
            (nullptr != out_textLength) ? &length : nullptr);
        if (nullptr != out_textLength)
        {
            *out_textLength = ClampedLength(length);
        }
    }
    return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

} // namespace ODBC
} // namespace Orvex
