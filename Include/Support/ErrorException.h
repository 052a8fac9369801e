#pragma once

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/OrvexThrow.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {

class ILogger;

// The exception of every diagnosable failure: a diagnostic state (or a custom SQLSTATE), a
// localizable diagnostic, and the row and column it refers to. The message is resolved when the
// error is reported, through a message source, and cached in an immutable state shared by copies.
class ErrorException : public std::exception
{
public:
    // Immutable once made; every update builds a new one.
    struct CopyOnWriteState;

    // Unlocalized, no parameters.
    ErrorException(
        DiagState in_stateKey,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    // Unlocalized, plain-text parameters.
    ErrorException(
        DiagState in_stateKey,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    // Preformatted; the bool only selects this form.
    ErrorException(
        bool in_preformatted,
        DiagState in_stateKey,
        int in_nativeErrorCode,
        const orvex_wstring& in_text,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    // The custom-state forms report DIAG_GENERAL_ERROR as their state key.
    ErrorException(
        const SQLState& in_customState,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        const SQLState& in_customState,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        bool in_preformatted,
        const SQLState& in_customState,
        int in_nativeErrorCode,
        const orvex_wstring& in_text,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        DiagState in_stateKey,
        const SQLState& in_customState,
        int in_nativeErrorCode,
        const orvex_wstring& in_text,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        DiagState in_stateKey,
        LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        const SQLState& in_customState,
        LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    ErrorException(
        DiagState in_stateKey,
        const SQLState& in_customState,
        LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    // The other's state, custom state, row and column with another diagnostic.
    ErrorException(const ErrorException& in_other, LocalizableDiagnostic in_diagnostic);

    ErrorException(const ErrorException& in_other);
    ErrorException& operator=(const ErrorException& in_other);

    ~ErrorException() override;

    // A general error (DIAG_GENERAL_ERROR, row and column -1).
    static ErrorException CreateGeneralException(LocalizableDiagnostic in_diagnostic);
    static ErrorException CreateGeneralException(const orvex_wstring& in_text, int in_nativeErrorCode);

    // The resolved message once resolved, else the log rendering, as UTF-8. Never throws. The
    // returned text stays valid for the lifetime of this object.
    const char* what() const noexcept override;

    DiagState GetStateKey() const { return m_stateKey; }
    void SetStateKey(DiagState in_stateKey) { m_stateKey = in_stateKey; }

    SQLState GetCustomState() const { return m_customState; }
    bool HasCustomState() const { return m_customState.IsSet(); }

    const LocalizableDiagnostic& GetLocalizableDiagnostic() const { return m_diagnostic; }
    int GetComponentId() const;

    int GetRowNumber() const { return m_rowNumber; }
    int GetColumnNumber() const { return m_columnNumber; }

    // Stores the value when none is set (-1) or when in_overwrite is true.
    ErrorException& SetRowNumber(int in_rowNumber, bool in_overwrite = false);
    ErrorException& SetColumnNumber(int in_columnNumber, bool in_overwrite = false);

    // The message for a locale, resolved once per object (a null source gives a fixed text).
    orvex_wstring GetMessageText(DSI::IMessageSource* in_source, const std::string& in_locale);
    orvex_wstring GetMessageText(DSI::IMessageSource& in_source, const std::string& in_locale);
    orvex_wstring GetMessageText(
        const SharedPtr<DSI::IMessageSource>& in_source,
        const std::string& in_locale);

    int GetNativeErrorCode(DSI::IMessageSource* in_source, const std::string& in_locale);
    int GetNativeErrorCode(DSI::IMessageSource& in_source, const std::string& in_locale);
    int GetNativeErrorCode(
        const SharedPtr<DSI::IMessageSource>& in_source,
        const std::string& in_locale);

    // The resolved message if there is one, else the message key (or preformatted text). The
    // reference stays valid for the lifetime of this object.
    const orvex_wstring& GetMessageKeyOrText() const;
    void GetMessageKeyOrText(orvex_wstring& out_keyOrText) const;

    bool HasPreformattedMessage() const;
    bool HasMessageParams() const;

    // The parameters as logging text; valid for the lifetime of this object.
    const std::vector<orvex_wstring>& GetMessageParams() const;

    // The rendering for logs.
    orvex_wstring ToString() const;

    // Conversions of the exception being handled; call only inside a catch handler.
    static LocalizableDiagnostic GetCurrentExceptionLocalizableDiagnostic(int in_nativeErrorCode = 0);
    static ErrorException GetCurrentExceptionAsErrorException(int in_nativeErrorCode = 0);
    static orvex_wstring GetCurrentExceptionMessage(
        DSI::IMessageSource* in_source,
        const std::string& in_locale);
    static orvex_wstring GetCurrentExceptionMessage(
        const SharedPtr<DSI::IMessageSource>& in_source,
        const std::string& in_locale);
    static orvex_wstring GetCurrentExceptionMessage();

    // Writes the exception being handled to the trace and the logger (which may be null).
    static void LogCurrentException(
        ILogger* in_logger,
        const char* in_file,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        int in_line);

    // The shared state of every new exception.
    static std::shared_ptr<const CopyOnWriteState> GetInitialState();

private:
    typedef std::shared_ptr<const CopyOnWriteState> StatePtr;

    StatePtr LoadState() const;

    // Installs the new state, keeping alive any state whose text was handed out.
    void StoreState(StatePtr in_state) const;

    // Keeps a state alive for the lifetime of this object (it backs a returned pointer).
    void Pin(const StatePtr& in_state) const;

    orvex_wstring Resolve(DSI::IMessageSource* in_source, const std::string& in_locale, int* out_native);

    DiagState m_stateKey;
    SQLState m_customState;
    LocalizableDiagnostic m_diagnostic;
    std::int32_t m_rowNumber;
    std::int32_t m_columnNumber;
    mutable StatePtr m_messageState;

    // Guards m_messageState and m_pinned: one object can be read from two threads when an
    // exception_ptr crosses threads.
    mutable std::mutex m_stateLock;
    mutable std::vector<StatePtr> m_pinned;
};

} // namespace Support
} // namespace Orvex
