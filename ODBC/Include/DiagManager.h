// The diagnostics of one ODBC handle: header fields, pooled status records, posting, ranking and
// the readers behind SQLGetDiagFieldW and SQLGetDiagRecW. Every access takes the manager's lock,
// except the posted flags (atomic) and the few reads named below.
#ifndef ORVEX_ODBC_DIAGMANAGER_H
#define ORVEX_ODBC_DIAGMANAGER_H

#include "DSI/IMessageSource.h"
#include "Support/CriticalSection.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <deque>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {
class IMessageSource;
class IResult;
} // namespace DSI

namespace ODBC {

class DataWarningOrError;
class ParameterSets;
class DiagRecord;

class DiagManager : public Support::IWarningListener
{
public:
    struct CellCoordinate
    {
        std::int32_t m_row;
        std::uint16_t m_column;
    };

    // The most records SQL_DIAG_NUMBER reports.
    static const std::int32_t MAX_REPORTED_RECORDS = 32766;

    DiagManager(
        Support::SharedPtr<DSI::IMessageSource> in_messageSource,
        const Support::orvex_wstring& in_serverName = Support::orvex_wstring(),
        const Support::orvex_wstring& in_connectionName = Support::orvex_wstring());

    ~DiagManager() override;

    DiagManager(const DiagManager&) = delete;
    DiagManager& operator=(const DiagManager&) = delete;

    // IWarningListener.
    const std::string& GetLocale() const override;
    void PostError(
        Support::DiagState in_stateKey,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostError(
        Support::DiagState in_stateKey,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostError(
        const Support::SQLState& in_sqlState,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostError(
        const Support::SQLState& in_sqlState,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostError(const Support::ErrorException& in_exception) override;
    void PostPreformattedError(
        Support::DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const Support::orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostPreformattedError(
        const Support::SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const Support::orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostPreformattedWarning(
        Support::DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const Support::orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostPreformattedWarning(
        const Support::SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const Support::orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostWarning(
        Support::DiagState in_stateKey,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostWarning(
        const Support::SQLState& in_sqlState,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostWarning(
        Support::DiagState in_stateKey,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostWarning(
        const Support::SQLState& in_sqlState,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) override;
    void PostWarning(const Support::ErrorException& in_exception, Support::DiagState in_stateKey) override;
    void PostWarning(const Support::ErrorException& in_exception, const Support::SQLState& in_sqlState) override;
    void SetLocale(const std::string& in_locale) override;

    const Support::SharedPtr<DSI::IMessageSource>& GetMessageSource() const { return m_messageSource; }

    // 2, 3 or 380; anything else throws HY024 "InvalidAttrVal".
    void SetODBCVersion(std::uint32_t in_version);
    std::uint32_t GetODBCVersion() const { return m_odbcVersion.load(std::memory_order_relaxed); }
    bool IsAtLeastODBCVersion(std::uint32_t in_version) const;
    bool IsODBCVersion(std::uint32_t in_version) const { return GetODBCVersion() == in_version; }

    void RegisterParameterSetMapper(ParameterSets* in_mapper);
    void UnregisterParameterSetMapper(ParameterSets* in_mapper);
    std::int32_t MapRow(std::int32_t in_row) const;

    void PostDataWarningOrError(const DataWarningOrError& in_dataWarningOrError);

    // The caller holds the lock.
    const Support::orvex_wstring& GetCachedTruncationWarning();
    void PostCachedTruncationWarning(std::int32_t in_row, std::int32_t in_column);
    void PostCachedTruncationWarnings(const std::vector<CellCoordinate>& in_cells);

    void OnCancelTreatedAsCloseCursor();

    void OnErrorPosted();
    void OnWarningPosted();
    bool HasWarningPosted() const { return 0 != (m_postedFlags.load() & WARNING_POSTED); }
    bool HasErrorPosted() const { return 0 != (m_postedFlags.load() & ERROR_POSTED); }

    void OnNewResult(DSI::IResult* in_result);
    void OnNoResult();

    // Whether Clear would find nothing to clear.
    bool IsClear() const
    {
        return !m_hasRecords.load(std::memory_order_acquire) && (0 == m_postedFlags.load(std::memory_order_acquire));
    }

    // Never throws. Takes no lock when nothing was posted since the last Clear.
    void Clear()
    {
        // The start of nearly every call on a handle without diagnostics.
        if (!IsClear())
        {
            ClearPosted();
        }
    }

    std::int32_t GetNumberOfRecords() const;
    bool HasRecordWithODBC3xState(const Support::SQLState& in_state);

    void CopyDiagnosticsTo(DiagManager& out_target);

    SQLRETURN SQLGetDiagFieldW(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        SQLPOINTER out_diagInfo,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength);

    // The same with 32-bit lengths, for readers whose buffers pass the 16-bit range (the ANSI
    // form widens the application's buffer); a length beyond it is not cut to 32767.
    SQLRETURN SQLGetDiagFieldW(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        SQLPOINTER out_diagInfo,
        std::int32_t in_bufferLength,
        std::int32_t* out_stringLength);

    // A length for a 16-bit length argument: one beyond the 16-bit range is reported as the
    // largest one, never wrapped.
    static SQLSMALLINT ClampedLength(std::int32_t in_length);

    SQLRETURN SQLGetDiagRecW(
        SQLSMALLINT in_recNumber,
        SQLWCHAR* out_sqlState,
        SQLINTEGER* out_nativeError,
        SQLWCHAR* out_messageText,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_textLength);

    // Shared field reader; the caller holds the lock.
    void GetField(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        std::int32_t in_bufferLength,
        bool in_lengthInBytes,
        SQLPOINTER out_value,
        bool& out_truncated,
        std::int32_t* out_stringLength);

    void GetStringField(
        const Support::orvex_wstring& in_text,
        std::int32_t in_bufferLength,
        bool in_lengthInBytes,
        SQLPOINTER out_value,
        bool& out_truncated,
        std::int32_t* out_stringLength);

    void GetAsciiStringField(
        const std::string& in_text,
        std::int32_t in_bufferLength,
        bool in_lengthInBytes,
        SQLPOINTER out_value,
        bool& out_truncated,
        std::int32_t* out_stringLength);

    void GetAsciiStringField(
        const char* in_text,
        std::int32_t in_bufferLength,
        bool in_lengthInBytes,
        SQLPOINTER out_value,
        bool& out_truncated,
        std::int32_t* out_stringLength);

    // Test hook: overrides the driver manager's need of the 512-character message cut
    // (-1 follows the detected driver manager, 0 off, 1 on).
    static void SetDiagMessageTruncWorkaroundOverride(int in_override);

private:
    enum : std::uint32_t
    {
        WARNING_POSTED = 1,
        ERROR_POSTED = 2
    };

    void PostDiagnostic(
        std::int32_t in_row,
        std::int32_t in_column,
        Support::DiagState in_stateKey,
        Support::SQLState in_sqlState,
        std::int32_t in_nativeErrorCode,
        const Support::orvex_wstring& in_text,
        bool in_copyText);

    void PostExceptionRecord(
        const Support::ErrorException& in_exception,
        Support::DiagState in_stateKey,
        const Support::SQLState& in_sqlState);

    void PostKeyedWarning(
        Support::DiagState in_stateKey,
        const Support::SQLState& in_sqlState,
        std::int32_t in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>* in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum);

    // Clear past the test for anything to clear.
    void ClearPosted();
    DiagRecord* TakeRecord();
    void ReturnLastRecordToPool() noexcept;
    void SortRecords();

    SQLRETURN DoGetDiagField(
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        SQLPOINTER out_diagInfo,
        std::int32_t in_bufferLength,
        std::int32_t* out_stringLength);

    SQLRETURN DoGetDiagRec(
        SQLSMALLINT in_recNumber,
        SQLWCHAR* out_sqlState,
        SQLINTEGER* out_nativeError,
        SQLWCHAR* out_messageText,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_textLength);

    SQLLEN m_rowCount;
    SQLLEN m_cursorRowCount;
    Support::orvex_wstring m_dynamicFunction;
    std::int32_t m_dynamicFunctionCode;
    Support::orvex_wstring m_serverName;
    Support::orvex_wstring m_connectionName;
    const Support::SQLState m_truncationState;
    // The current locale, one of m_locales.
    std::deque<std::string> m_locales;
    std::atomic<const std::string*> m_locale;
    mutable Support::CriticalSection m_lock;
    std::vector<DiagRecord*> m_recordPool;
    std::vector<DiagRecord*> m_records;
    Support::SharedPtr<DSI::IMessageSource> m_messageSource;
    ParameterSets* m_parameterSetMapper;
    Support::orvex_wstring m_truncationWarning;
    std::int32_t m_truncationWarningNativeCode;
    bool m_truncationWarningCached;
    std::atomic<std::uint32_t> m_postedFlags;
    // Set under the lock before a record is added, cleared by Clear.
    std::atomic<bool> m_hasRecords;
    bool m_isSorted;
    std::atomic<std::uint32_t> m_odbcVersion;
};

} // namespace ODBC
} // namespace Orvex

#endif
