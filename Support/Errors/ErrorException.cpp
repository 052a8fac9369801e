/*
 * Builds a throwable error from a diagnostic state, an optional custom SQL state, a localizable
 * diagnostic and a row and column, and renders its texts on demand. The delegating constructors
 * end in one that starts from a shared empty state; resolving the message, listing the parameters
 * or calling what() replaces that state with a fuller one under m_stateLock. States whose texts
 * were handed out by pointer or reference are pinned, so those texts last as long as the
 * exception. The static helpers rethrow the exception in flight to turn it into a diagnostic, an
 * ErrorException, a message or a log entry.
 */
#include "Support/ErrorException.h"

#include "DSI/IMessageSource.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/orvex_wstring.h"

#include "LocalizableImpl.h"
#include "ParameterText.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace Orvex {
namespace Support {

// An immutable snapshot of the texts rendered so far. All fields are const, so a reader who copied
// the shared pointer under the lock can go on reading after releasing it. A change means building
// a new snapshot that carries over the other fields and then swapping the pointer.
struct ErrorException::CopyOnWriteState
{
    CopyOnWriteState() : m_nativeErrorCode(0) {}

    CopyOnWriteState(
        std::int32_t in_nativeErrorCode,
        std::string in_narrowMessage,
        orvex_wstring in_message,
        std::vector<orvex_wstring> in_messageParams)
        : m_nativeErrorCode(in_nativeErrorCode),
          m_narrowMessage(std::move(in_narrowMessage)),
          m_message(std::move(in_message)),
          m_messageParams(std::move(in_messageParams))
    {
    }

    // Belongs to m_message and means something only once that is resolved, which is why
    // GetNativeErrorCode tests the message first.
    const std::int32_t m_nativeErrorCode;

    // UTF-8; empty until produced.
    const std::string m_narrowMessage;

    // Null until resolved (an empty but non-null message counts as resolved).
    const orvex_wstring m_message;

    // The parameters as logging text; empty until asked for.
    const std::vector<orvex_wstring> m_messageParams;
};

namespace {

const char* const NULL_SOURCE_MESSAGE = "Cannot create a message with a NULL message source.";
const char* const WHAT_FAILED_MESSAGE = "Failed to generate message for std::exception::what().";
const char* const UNKNOWN_EXCEPTION_MESSAGE = "Unknown exception type.";

} // namespace

// New exceptions share this one empty state, so after the first call constructing an exception
// allocates no state. C++ makes the initialization of a local static thread-safe.
std::shared_ptr<const ErrorException::CopyOnWriteState> ErrorException::GetInitialState()
{
    static const StatePtr s_initialState = std::make_shared<const CopyOnWriteState>();
    return s_initialState;
}

// The key is only stored here; it is turned into text later, when a caller supplies a message
// source.
ErrorException::ErrorException(
    DiagState in_stateKey,
    int in_componentId,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(in_componentId, in_messageKey),
          in_rowNumber,
          in_columnNumber)
{
}

ErrorException::ErrorException(
    DiagState in_stateKey,
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(in_componentId, in_messageKey, in_parameters),
          in_rowNumber,
          in_columnNumber)
{
}

// The unnamed bool is a tag. Without it the parameter list would equal that of the component ID
// and message key constructor, and finished text could not be told from a key.
ErrorException::ErrorException(
    bool,
    DiagState in_stateKey,
    int in_nativeErrorCode,
    const orvex_wstring& in_text,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(in_text, in_nativeErrorCode),
          in_rowNumber,
          in_columnNumber)
{
}

// The caller names no DiagState, so DIAG_GENERAL_ERROR fills m_stateKey beside the custom state.
ErrorException::ErrorException(
    const SQLState& in_customState,
    int in_componentId,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          DIAG_GENERAL_ERROR,
          in_customState,
          LocalizableDiagnostic(in_componentId, in_messageKey),
          in_rowNumber,
          in_columnNumber)
{
}

ErrorException::ErrorException(
    const SQLState& in_customState,
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          DIAG_GENERAL_ERROR,
          in_customState,
          LocalizableDiagnostic(in_componentId, in_messageKey, in_parameters),
          in_rowNumber,
          in_columnNumber)
{
}

ErrorException::ErrorException(
    bool,
    const SQLState& in_customState,
    int in_nativeErrorCode,
    const orvex_wstring& in_text,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          DIAG_GENERAL_ERROR,
          in_customState,
          LocalizableDiagnostic(in_text, in_nativeErrorCode),
          in_rowNumber,
          in_columnNumber)
{
}

// No tag is needed, because a DiagState followed by a SQLState already sets this overload apart.
ErrorException::ErrorException(
    DiagState in_stateKey,
    const SQLState& in_customState,
    int in_nativeErrorCode,
    const orvex_wstring& in_text,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          in_stateKey,
          in_customState,
          LocalizableDiagnostic(in_text, in_nativeErrorCode),
          in_rowNumber,
          in_columnNumber)
{
}

ErrorException::ErrorException(
    DiagState in_stateKey,
    LocalizableDiagnostic in_diagnostic,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(in_stateKey, SQLState(), std::move(in_diagnostic), in_rowNumber, in_columnNumber)
{
}

ErrorException::ErrorException(
    const SQLState& in_customState,
    LocalizableDiagnostic in_diagnostic,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          DIAG_GENERAL_ERROR,
          in_customState,
          std::move(in_diagnostic),
          in_rowNumber,
          in_columnNumber)
{
}

ErrorException::ErrorException(
    DiagState in_stateKey,
    const SQLState& in_customState,
    LocalizableDiagnostic in_diagnostic,
    int in_rowNumber,
    int in_columnNumber)
    : m_stateKey(in_stateKey),
      m_customState(in_customState),
      m_diagnostic(std::move(in_diagnostic)),
      m_rowNumber(in_rowNumber),
      m_columnNumber(in_columnNumber),
      m_messageState(GetInitialState())
{
}

// Takes over the state key, custom state and position but not the rendered texts: those came from
// the old diagnostic and would not fit the new one, so rendering starts afresh.
ErrorException::ErrorException(const ErrorException& in_other, LocalizableDiagnostic in_diagnostic)
    : m_stateKey(in_other.m_stateKey),
      m_customState(in_other.m_customState),
      m_diagnostic(std::move(in_diagnostic)),
      m_rowNumber(in_other.m_rowNumber),
      m_columnNumber(in_other.m_columnNumber),
      m_messageState(GetInitialState())
{
}

// Shares the current state, so a message already resolved is not resolved again. The pins are not
// copied: a pointer handed out by in_other depends on the lifetime of in_other, not on that of
// this copy.
ErrorException::ErrorException(const ErrorException& in_other)
    : std::exception(in_other),
      m_stateKey(in_other.m_stateKey),
      m_customState(in_other.m_customState),
      m_diagnostic(in_other.m_diagnostic),
      m_rowNumber(in_other.m_rowNumber),
      m_columnNumber(in_other.m_columnNumber),
      m_messageState(in_other.LoadState())
{
}

ErrorException& ErrorException::operator=(const ErrorException& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    // LoadState and StoreState each take and release one lock, so the locks of the two objects are
    // never held together and cannot deadlock.
    StatePtr state = in_other.LoadState();
    m_diagnostic = in_other.m_diagnostic;
    m_stateKey = in_other.m_stateKey;
    m_customState = in_other.m_customState;
    m_rowNumber = in_other.m_rowNumber;
    m_columnNumber = in_other.m_columnNumber;
    // Texts handed out by this object stay pinned; only the current state changes.
    StoreState(std::move(state));
    return *this;
}

ErrorException::~ErrorException()
{
}

ErrorException ErrorException::CreateGeneralException(LocalizableDiagnostic in_diagnostic)
{
    // -1 marks the row and the column as unknown.
    return ErrorException(DIAG_GENERAL_ERROR, std::move(in_diagnostic), -1, -1);
}

ErrorException ErrorException::CreateGeneralException(const orvex_wstring& in_text, int in_nativeErrorCode)
{
    return ErrorException(true, DIAG_GENERAL_ERROR, in_nativeErrorCode, in_text, -1, -1);
}

// Returns a counted pointer, which keeps the snapshot alive even if another thread replaces
// m_messageState right after the lock is released.
ErrorException::StatePtr ErrorException::LoadState() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_messageState;
}

void ErrorException::StoreState(StatePtr in_state) const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_messageState = std::move(in_state);
}

// Keeps a state alive until this object is destroyed, because a caller holds a pointer or
// reference into it. States are compared by pointer, so asking for the same one again adds no
// second entry.
void ErrorException::Pin(const StatePtr& in_state) const
{
    // Caller holds m_stateLock.
    for (const StatePtr& pinned : m_pinned)
    {
        if (pinned == in_state)
        {
            return;
        }
    }
    m_pinned.push_back(in_state);
}

int ErrorException::GetComponentId() const
{
    return m_diagnostic.GetComponentID();
}

// Without in_overwrite only an unknown row is filled in: from -1, setting 7 stores 7, and a later
// 9 leaves the 7 in place. Code nearer to the error can thus set the position first and outer code
// cannot replace it by accident.
ErrorException& ErrorException::SetRowNumber(int in_rowNumber, bool in_overwrite)
{
    if ((-1 == m_rowNumber) || in_overwrite)
    {
        m_rowNumber = in_rowNumber;
    }
    return *this;
}

ErrorException& ErrorException::SetColumnNumber(int in_columnNumber, bool in_overwrite)
{
    if ((-1 == m_columnNumber) || in_overwrite)
    {
        m_columnNumber = in_columnNumber;
    }
    return *this;
}

// Localizes without holding the lock, then publishes the result under it. Two threads may both do
// the work, but the first to store wins and the other returns the stored text and code. The source
// and locale of that first call therefore settle the message for later ones. out_nativeErrorCode
// may be null.
orvex_wstring ErrorException::Resolve(
    DSI::IMessageSource* in_source,
    const std::string& in_locale,
    int* out_nativeErrorCode)
{
    orvex_wstring text;
    // Stays -1 when there is no source to supply a code.
    int nativeErrorCode = -1;
    if (in_source)
    {
        text = m_diagnostic.GetLocalizedString(*in_source, in_locale, nativeErrorCode);
    }
    else
    {
        text = orvex_wstring(NULL_SOURCE_MESSAGE);
    }
    // Converted from the same text, so what() returns the resolved message from now on.
    std::string narrow = text.GetAsUTF8();

    std::lock_guard<std::mutex> lock(m_stateLock);
    const StatePtr current = m_messageState;
    if (!current->m_message.IsNull())
    {
        // Another reader of this object resolved it meanwhile: keep the first resolution.
        if (out_nativeErrorCode)
        {
            *out_nativeErrorCode = current->m_nativeErrorCode;
        }
        return current->m_message;
    }
    // The parameter texts do not depend on the resolution and are carried over.
    m_messageState = std::make_shared<const CopyOnWriteState>(
        nativeErrorCode, std::move(narrow), text, current->m_messageParams);
    if (out_nativeErrorCode)
    {
        *out_nativeErrorCode = nativeErrorCode;
    }
    return text;
}

orvex_wstring ErrorException::GetMessageText(DSI::IMessageSource* in_source, const std::string& in_locale)
{
    // For a preformatted diagnostic the key slot holds the finished text, so the source is not
    // used and may be null.
    if (m_diagnostic.IsPreFormatted())
    {
        return m_diagnostic.GetMessageKey();
    }
    const StatePtr state = LoadState();
    if (!state->m_message.IsNull())
    {
        return state->m_message;
    }
    return Resolve(in_source, in_locale, nullptr);
}

orvex_wstring ErrorException::GetMessageText(DSI::IMessageSource& in_source, const std::string& in_locale)
{
    return GetMessageText(&in_source, in_locale);
}

orvex_wstring ErrorException::GetMessageText(
    const SharedPtr<DSI::IMessageSource>& in_source,
    const std::string& in_locale)
{
    return GetMessageText(in_source.Get(), in_locale);
}

// Shares its resolution with GetMessageText: whichever runs first fixes both the text and the
// code, and the other reads them from the state.
int ErrorException::GetNativeErrorCode(DSI::IMessageSource* in_source, const std::string& in_locale)
{
    if (m_diagnostic.IsPreFormatted())
    {
        // A null diagnostic stands for the default one, which stores no code.
        return m_diagnostic.IsNull() ? 0 : m_diagnostic.GetNativeErrorCode();
    }
    const StatePtr state = LoadState();
    if (!state->m_message.IsNull())
    {
        return state->m_nativeErrorCode;
    }
    int nativeErrorCode = -1;
    Resolve(in_source, in_locale, &nativeErrorCode);
    return nativeErrorCode;
}

int ErrorException::GetNativeErrorCode(DSI::IMessageSource& in_source, const std::string& in_locale)
{
    return GetNativeErrorCode(&in_source, in_locale);
}

int ErrorException::GetNativeErrorCode(
    const SharedPtr<DSI::IMessageSource>& in_source,
    const std::string& in_locale)
{
    return GetNativeErrorCode(in_source.Get(), in_locale);
}

// Returns a reference, so the state behind it has to be pinned; otherwise an assignment could free
// the text while the caller still uses it. Before any resolution the reference comes from
// m_diagnostic instead.
const orvex_wstring& ErrorException::GetMessageKeyOrText() const
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (!m_messageState->m_message.IsNull())
        {
            Pin(m_messageState);
            return m_messageState->m_message;
        }
    }
    return m_diagnostic.GetMessageKey();
}

void ErrorException::GetMessageKeyOrText(orvex_wstring& out_keyOrText) const
{
    // The text is copied out while this local pointer holds the state, so nothing needs pinning.
    const StatePtr state = LoadState();
    out_keyOrText = state->m_message.IsNull() ? m_diagnostic.GetMessageKey() : state->m_message;
}

// Also true once Resolve has stored a message, even an empty one, so ToString switches from its
// debugging form to the message at that point. Text cached by what() does not count, since it is
// stored with a null message.
bool ErrorException::HasPreformattedMessage() const
{
    return !LoadState()->m_message.IsNull() || m_diagnostic.IsPreFormatted();
}

bool ErrorException::HasMessageParams() const
{
    return !m_diagnostic.GetMessageParameters().empty();
}

// Renders the parameters for logging on the first request and stores them in the state, so that
// the returned reference has an owner.
const std::vector<orvex_wstring>& ErrorException::GetMessageParams() const
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Without parameters the empty list of the current state is already the answer.
        if (!m_messageState->m_messageParams.empty() || !HasMessageParams())
        {
            Pin(m_messageState);
            return m_messageState->m_messageParams;
        }
    }

    const std::vector<LocalizableString>& parameters = m_diagnostic.GetMessageParameters();
    std::vector<orvex_wstring> texts;
    texts.reserve(parameters.size());
    for (const LocalizableString& parameter : parameters)
    {
        texts.push_back(parameter.GetStringForLogging());
    }

    std::lock_guard<std::mutex> lock(m_stateLock);
    // The rendering above ran unlocked, so the state is read again: another thread may have stored
    // its own list, which is then used, or resolved the message, which must be carried over.
    const StatePtr current = m_messageState;
    if (current->m_messageParams.empty())
    {
        StatePtr next = std::make_shared<const CopyOnWriteState>(
            current->m_nativeErrorCode, current->m_narrowMessage, current->m_message, std::move(texts));
        // Pinned before it becomes current, so the reference returned below outlives later changes
        // of state.
        Pin(next);
        m_messageState = std::move(next);
    }
    else
    {
        Pin(current);
    }
    return m_messageState->m_messageParams;
}

// Gives the message if there is one, else a debugging form of the stored fields. With row -1 and
// column 5 that form contains "RowNumber=UNKNOWN ColumnNumber=5". CustomState appears only when
// one is set.
orvex_wstring ErrorException::ToString() const
{
    if (HasPreformattedMessage())
    {
        orvex_wstring keyOrText;
        GetMessageKeyOrText(keyOrText);
        return keyOrText;
    }
    orvex_wstring text("Unformatted ErrorException: {Message=");
    text += ErrorText::QuoteForLogging(m_diagnostic.GetStringForLogging());
    text += orvex_wstring(" ComponentID=");
    text += ParameterText::FromInt64(GetComponentId());
    text += orvex_wstring(" RowNumber=");
    text += (-1 == m_rowNumber) ? orvex_wstring("UNKNOWN") : ParameterText::FromInt64(m_rowNumber);
    text += orvex_wstring(" ColumnNumber=");
    text += (-1 == m_columnNumber) ? orvex_wstring("UNKNOWN") : ParameterText::FromInt64(m_columnNumber);
    if (HasCustomState())
    {
        text += orvex_wstring(" CustomState=");
        text += ErrorText::QuoteForLogging(orvex_wstring(m_customState.c_str()));
    }
    text += orvex_wstring(" DiagState=");
    text += ParameterText::FromInt64(m_stateKey);
    text += orvex_wstring("}");
    return text;
}

// Must not throw, so a failure on the way, such as a failed allocation, yields a fixed literal.
// Other results point into a pinned state or at a literal and stay valid for the life of this
// exception.
const char* ErrorException::what() const noexcept
{
    try
    {
        {
            // The scope ends before ToString is called, because ToString takes the same lock and a
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard<std::mutex> lock(m_stateLock);
            if (!m_messageState->m_narrowMessage.empty())
            {
                Pin(m_messageState);
                return m_messageState->m_narrowMessage.c_str();
            }
        }

        std::string narrow = ToString().GetAsUTF8();
        if (narrow.empty())
        {
            return "";
        }

        std::lock_guard<std::mutex> lock(m_stateLock);
        const StatePtr current = m_messageState;
        // Another thread may have stored a text since the first check; that one is served and the
        // text made here is dropped.
        if (!current->m_narrowMessage.empty())
        {
            Pin(current);
            return current->m_narrowMessage.c_str();
        }
        // A text equal to one handed out before is served from the state that holds it, so
        // repeated renderings do not pile up.
        for (const StatePtr& pinned : m_pinned)
        {
            if (pinned->m_narrowMessage == narrow)
            {
                // The current state gets its own copy of the text, while the caller gets the
                // pointer into the pinned state. The message stays null, since nothing was
                // localized and GetMessageText must still be able to resolve it.
                m_messageState = std::make_shared<const CopyOnWriteState>(
                    current->m_nativeErrorCode, narrow, orvex_wstring(), current->m_messageParams);
                return pinned->m_narrowMessage.c_str();
            }
        }
        StatePtr next = std::make_shared<const CopyOnWriteState>(
            current->m_nativeErrorCode, std::move(narrow), orvex_wstring(), current->m_messageParams);
        Pin(next);
        m_messageState = next;
        return next->m_narrowMessage.c_str();
    }
    catch (...)
    {
        return WHAT_FAILED_MESSAGE;
    }
}

// Finds the type of the exception in flight by rethrowing it into a row of handlers. A bare throw
// with nothing in flight would call std::terminate, hence the check before it. in_nativeErrorCode
// is used where only a text is known; an ErrorException or a LocalizableDiagnostic supplies its
// own diagnostic.
LocalizableDiagnostic ErrorException::GetCurrentExceptionLocalizableDiagnostic(int in_nativeErrorCode)
{
    if (!std::current_exception())
    {
        return LocalizableDiagnostic(orvex_wstring(UNKNOWN_EXCEPTION_MESSAGE), in_nativeErrorCode);
    }
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        // This handler has to stand before the one for std::exception, which is a base of
        // ErrorException and would reduce the diagnostic to the text of what().
        return e.GetLocalizableDiagnostic();
    }
    catch (const LocalizableDiagnostic& d)
    {
        return d;
    }
    catch (const LocalizableString& s)
    {
        // The string becomes the single parameter of a wrapper message, so it can still be
        // localized later.
        std::vector<LocalizableString> parameters(1, s);
        return LocalizableDiagnostic(SUPPORT_ERROR, orvex_wstring("WrapperMessage"), std::move(parameters));
    }
    catch (const std::exception& e)
    {
        return LocalizableDiagnostic(orvex_wstring(e.what()), in_nativeErrorCode);
    }
    catch (const std::string& s)
    {
        return LocalizableDiagnostic(orvex_wstring(s), in_nativeErrorCode);
    }
    catch (const std::wstring& s)
    {
        return LocalizableDiagnostic(orvex_wstring(s), in_nativeErrorCode);
    }
    catch (const orvex_wstring& s)
    {
        return LocalizableDiagnostic(s, in_nativeErrorCode);
    }
    catch (const char* s)
    {
        return LocalizableDiagnostic(orvex_wstring(s), in_nativeErrorCode);
    }
    catch (const wchar_t* s)
    {
        return LocalizableDiagnostic(orvex_wstring(s), in_nativeErrorCode);
    }
    catch (...)
    {
        return LocalizableDiagnostic(orvex_wstring(UNKNOWN_EXCEPTION_MESSAGE), in_nativeErrorCode);
    }
}

// Never rethrows to the caller: an ErrorException is copied, other types are wrapped as a general
// error with unknown position.
ErrorException ErrorException::GetCurrentExceptionAsErrorException(int in_nativeErrorCode)
{
    if (std::current_exception())
    {
        try
        {
            throw;
        }
        catch (const ErrorException& e)
        {
            // Copies only the ErrorException part, so the result no longer has the type of a
            // derived exception.
            return e;
        }
        catch (...)
        {
            // Inside this handler the exception is still in flight, so the helper can rethrow and
            // classify it once more.
            return ErrorException(
                DIAG_GENERAL_ERROR,
                GetCurrentExceptionLocalizableDiagnostic(in_nativeErrorCode),
                -1,
                -1);
        }
    }
    return ErrorException(
        DIAG_GENERAL_ERROR,
        GetCurrentExceptionLocalizableDiagnostic(in_nativeErrorCode),
        -1,
        -1);
}

// Same rethrow technique, but the result is text. A null in_source is allowed and selects the
// unlocalized logging forms.
orvex_wstring ErrorException::GetCurrentExceptionMessage(
    DSI::IMessageSource* in_source,
    const std::string& in_locale)
{
    if (!std::current_exception())
    {
        return orvex_wstring(UNKNOWN_EXCEPTION_MESSAGE);
    }
    try
    {
        throw;
    }
    catch (ErrorException& e)
    {
        // Caught by non-const reference because GetMessageText stores the resolved text in the
        // exception, where later handlers of the same object find it.
        return in_source ? e.GetMessageText(in_source, in_locale) : e.ToString();
    }
    catch (const LocalizableString& s)
    {
        return in_source ? s.GetLocalizedString(*in_source, in_locale) : s.GetStringForLogging();
    }
    catch (const std::exception& e)
    {
        return orvex_wstring(e.what());
    }
    catch (const std::string& s)
    {
        return orvex_wstring(s);
    }
    catch (const std::wstring& s)
    {
        return orvex_wstring(s);
    }
    catch (const orvex_wstring& s)
    {
        return s;
    }
    catch (const char* s)
    {
        return orvex_wstring(s);
    }
    catch (const wchar_t* s)
    {
        return orvex_wstring(s);
    }
    catch (...)
    {
        return orvex_wstring(UNKNOWN_EXCEPTION_MESSAGE);
    }
}

orvex_wstring ErrorException::GetCurrentExceptionMessage(
    const SharedPtr<DSI::IMessageSource>& in_source,
    const std::string& in_locale)
{
    return GetCurrentExceptionMessage(in_source.Get(), in_locale);
}

orvex_wstring ErrorException::GetCurrentExceptionMessage()
{
    return GetCurrentExceptionMessage(static_cast<DSI::IMessageSource*>(nullptr), std::string());
}

// Meant to be called from a catch block. It returns early unless tracing is on or the logger's
// level lies above LOG_FATAL, which avoids building the exception copy and its text for nobody.
void ErrorException::LogCurrentException(
    ILogger* in_logger,
    const char* in_file,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int in_line)
{
    const bool traceOn = ORVEX_TRACE_ON(1);
    if (!((in_logger && (in_logger->GetLogLevel() > LOG_FATAL)) || traceOn))
    {
        return;
    }
    ErrorException exception = GetCurrentExceptionAsErrorException(0);
    if (traceOn)
    {
        std::string text = exception.ToString().GetAsUTF8();
        // The text is passed as an argument to "%s", so a percent sign in a message is not read as
        // a format directive.
        Orvex::orvex_trace(1, in_functionName, in_file, in_line, "Exception: %s", text.c_str());
    }
    if (in_logger)
    {
        in_logger->LogError(in_namespace, in_className, in_functionName, exception);
    }
}

// Defined beside the exception so that it is linked wherever exceptions are, in place of the
// toolkit's stand-in.
namespace {

const char* const OUT_OF_MEMORY_TEXT =
    "Out-of-memory occurred in orvex_getCurrentExceptionMessageNoFail() while attempting to get "
    "exception message.";
const char* const EXCEPTION_TEXT =
    "Exception occurred in orvex_getCurrentExceptionMessageNoFail() while attempting to get "
    "exception message.";

} // namespace

// Returns the current exception's message as a C string without letting an exception out. On
// success the result is a malloc copy that the caller has to free; when the flag is set it is a
// static text that must not be freed. out_failed may be null.
const char* orvex_getCurrentExceptionMessageNoFail(bool* out_failed)
{
    if (out_failed)
    {
        *out_failed = false;
    }
    try
    {
        const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        // One extra byte for the terminator, which the memcpy below copies along with the text.
        char* copy = static_cast<char*>(std::malloc(message.size() + 1));
        if (!copy)
        {
            // Sends a failed malloc to the same handler as a failed allocation in the string code.
            throw std::bad_alloc();
        }
        std::memcpy(copy, message.c_str(), message.size() + 1);
        return copy;
    }
    catch (const std::bad_alloc&)
    {
        if (out_failed)
        {
            *out_failed = true;
        }
        return OUT_OF_MEMORY_TEXT;
    }
    catch (...)
    {
        if (out_failed)
        {
            *out_failed = true;
        }
        if (ORVEX_TRACE_ON(1))
        {
            // Rendering the failure for the trace can itself throw, so it has its own try block,
            // which keeps the promise not to throw and still leaves a fixed line in the trace.
            try
            {
                const std::string text =
                    ErrorException::GetCurrentExceptionAsErrorException().ToString().GetAsUTF8();
                ORVEX_TRACE(1, "Exception: %s", text.c_str());
            }
            catch (...)
            {
                ORVEX_TRACE(1, "%s",
                    "ORVEX_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
            }
        }
        return EXCEPTION_TEXT;
    }
}

} // namespace Support
} // namespace Orvex
