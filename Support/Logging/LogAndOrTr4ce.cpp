/*
 * Decides whether a message goes to a logger, to the trace or to both, formats it once and writes
 * it to each side that wants it. A table ties each message kind to its log level, trace level and
 * logger method. Both sides are tested before formatting, so a message that neither wants costs no
 * formatting. Other helpers trace errors directly, with a message or an exception, and report
 * exceptions that are being swallowed.
 */
#include "Support/ILogger.h"

#include <cerrno>
#include <cstdarg>

#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "orvextools/buf.h"

namespace Orvex {
namespace Support {
namespace Impl {

namespace {

// Usable bytes of the stack block a log line is formatted in.
const size_t LOG_LINE_STACK_BYTES = 504;

typedef void (ILogger::*FormattedOperation)(
    const char* in_namespace, const char* in_className, const char* in_functionName,
    const char* in_messageFormat, ...);

struct KindInfo
{
    LogLevel m_logLevel;
    int m_traceLevel;
    // Null for the function entrance, which takes no message.
    FormattedOperation m_operation;
};

// Indexed directly by LogAndTr4ceType, so the rows must keep that enum's order. The trace levels
// must also agree with s_traceLevels, or WillLogOrTr4ce would predict something other than what
// LogAndOrTr4ce does.
const KindInfo s_kinds[] = {
    { LOG_FATAL, 1, &ILogger::LogFatal },
    { LOG_ERROR, 1, static_cast<FormattedOperation>(&ILogger::LogError) },
    { LOG_WARNING, 2, &ILogger::LogWarning },
    { LOG_INFO, 3, &ILogger::LogInfo },
    { LOG_DEBUG, 3, &ILogger::LogDebug },
    { LOG_TRACE, 4, &ILogger::LogTrace },
    { LOG_TRACE, 4, nullptr },
};

// Trace levels of the log levels LOG_OFF to LOG_TRACE.
const int s_traceLevels[] = { 0, 1, 1, 2, 3, 3, 4 };

const KindInfo& GetLogMethod(LogAndTr4ceType in_type)
{
    // The cast turns a negative value into a large unsigned one, -1 into 4294967295, so a single
    // comparison rejects both ends of the range.
    if (static_cast<std::uint32_t>(in_type) > static_cast<std::uint32_t>(LAT_FUNCTION_ENTRANCE))
    {
        throw_assertion_exception("GetLogMethod", __FILE__, __LINE__, "Invalid enum value %lld",
            static_cast<long long>(in_type));
    }
    return s_kinds[in_type];
}

// The low byte of the trace mode, reading the setting first when it has not been read yet.
int CurrentTraceLevel()
{
    if (Orvex::orvex_trace_mode.load(std::memory_order_relaxed) == Orvex::ORVEX_TRACE_UNREAD)
    {
        Orvex::_orvex_trace_check();
    }
    return Orvex::orvex_trace_level();
}

// Restores errno when the scope ends.
class ErrnoKeeper
{
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int m_saved;
};

} // namespace

bool Tr4ceLevelAtLeast(int in_traceLevel)
{
    return CurrentTraceLevel() >= in_traceLevel;
}

int ToTr4ceLevel(LogLevel in_level)
{
    if (in_level < LOG_OFF || in_level > LOG_TRACE)
    {
        throw_assertion_exception("ToTR4CELevel", __FILE__, __LINE__, "Invalid enum value %lld",
            static_cast<long long>(in_level));
    }
    return s_traceLevels[in_level];
}

// The logger is asked first, and a null one leaves the decision to the trace. LOG_WARNING maps to
// trace level 2, so without a logger it needs a current trace level of at least 2. LOG_OFF maps to
// 0, which is excluded explicitly because a current level of 0 would otherwise satisfy it.
bool WillLogOrTr4ce(ILogger* const in_logger, LogLevel in_level)
{
    if (in_logger && in_logger->GetLogLevel() >= in_level)
    {
        return true;
    }
    const int traceLevel = ToTr4ceLevel(in_level);
    return 0 != traceLevel && CurrentTraceLevel() >= traceLevel;
}

void LogAndOrTr4ce(
    ILogger* in_logger,
    LogAndTr4ceType in_type,
    bool in_alsoTrace,
    const char* in_file,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int in_line,
    const char* in_messageFormat,
    ...)
{
    if (!(in_file && in_namespace && in_className && in_functionName && in_messageFormat))
    {
        throw_assertion_exception("LogAndOrTr4ce", __FILE__, __LINE__, "%s",
            "in_file && in_namespace && in_className && in_functionName && in_messageFormat");
    }
    const KindInfo& kind = GetLogMethod(in_type);
    // Each side has its own threshold. With a logger at LOG_INFO and a trace level of 1, a warning
    // is logged but not traced, because tracing it takes level 2.
    const bool logSide = in_logger && in_logger->GetLogLevel() >= kind.m_logLevel;
    const bool traceSide = in_alsoTrace && CurrentTraceLevel() >= kind.m_traceLevel;
    if (!logSide && !traceSide)
    {
        return;
    }

    // Destructors run in reverse order, so declaring this before the buffer restores errno last,
    // after all writing and the buffer's cleanup. A caller can therefore still read errno from an
    // earlier failure after logging.
    ErrnoKeeper keepErrno;
    // The header space comes on top of the 504 usable bytes, and the capacity given to Buf counts
    // only the latter.
    alignas(16) char block[LOG_LINE_STACK_BYTES + Orvex::ORVEX_MALLOCA_HEADER];
    Orvex::Buf message(
        Orvex::_malloca_mark(block, LOG_LINE_STACK_BYTES), LOG_LINE_STACK_BYTES, Orvex::Buf::WasMalloca);
    va_list args;
    va_start(args, in_messageFormat);
    // A va_start needs its va_end in the same function even when formatting throws, hence the
    // catch that only cleans up and rethrows.
    try
    {
        Orvex::buf_vprintf(&message, in_messageFormat, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    const char* const text = message.data + message.get;

    if (traceSide)
    {
        // Only the trace line carries the logger's context here: context "c1" and text "open" are
        // traced as "c1 open", while the logger is handed just "open".
        const std::string* context = in_logger ? &in_logger->GetLoggerContext() : nullptr;
        if (context && !context->empty())
        {
            Orvex::orvex_trace(kind.m_traceLevel, in_functionName, in_file, in_line, "%s %s",
                context->c_str(), text);
        }
        else
        {
            Orvex::orvex_trace(kind.m_traceLevel, in_functionName, in_file, in_line, "%s", text);
        }
    }
    if (logSide)
    {
        // A function entrance has no operation, so its message text reaches the trace only.
        if (kind.m_operation)
        {
            (in_logger->*kind.m_operation)(in_namespace, in_className, in_functionName, "%s", text);
        }
        else
        {
            in_logger->LogFunctionEntrance(in_namespace, in_className, in_functionName);
        }
    }
}

// The kind, trace flag, file and line are ignored in this overload. The exception goes to the
// logger alone, and with a null logger nothing happens.
void LogAndOrTr4ce(
    ILogger* in_logger,
    LogAndTr4ceType,
    bool,
    const char*,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int,
    const ErrorException& in_exception)
{
    if (in_logger)
    {
        in_logger->LogError(in_namespace, in_className, in_functionName, in_exception);
    }
}

void Trace(
    int in_level,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const char* in_messageFormat,
    ...)
{
    va_list args;
    va_start(args, in_messageFormat);
    Orvex::orvex_trace_va(in_level, in_functionName, in_file, in_line, in_messageFormat, args);
    va_end(args);
}

void TraceError(
    const char* in_prefix,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const char* in_messageFormat,
    ...)
{
    if (!ORVEX_TRACE_ON(1))
    {
        return;
    }
    va_list args;
    va_start(args, in_messageFormat);
    // Without a prefix the arguments go straight to the trace. Otherwise prefix and message are
    // first joined in a buffer: "conn" and "code %d" with 5 become "conn code 5".
    if (!in_prefix || !*in_prefix)
    {
        Orvex::orvex_trace_va(1, in_functionName, in_file, in_line, in_messageFormat, args);
        va_end(args);
        return;
    }
    ORVEX_STACK_BUF(message);
    try
    {
        Orvex::buf_printf(&message, "%s ", in_prefix);
        Orvex::buf_vprintf(&message, in_messageFormat, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    Orvex::orvex_trace(1, in_functionName, in_file, in_line, "%s", message.data + message.get);
}

void TraceError(
    const char* in_prefix,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const ErrorException& in_exception)
{
    if (!ORVEX_TRACE_ON(1))
    {
        return;
    }
    const std::string text = in_exception.ToString().GetAsUTF8();
    if (in_prefix && *in_prefix)
    {
        Orvex::orvex_trace(1, in_functionName, in_file, in_line, "%s Exception: %s", in_prefix,
            text.c_str());
    }
    else
    {
        Orvex::orvex_trace(1, in_functionName, in_file, in_line, "Exception: %s", text.c_str());
    }
}

void LogSwallowedException(
    ILogger* in_logger,
    const char* in_file,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int in_line,
    const char* in_what) noexcept
{
    // An exception that left this noexcept function would end the process through std::terminate,
    // so a failure during the reporting itself is caught and traced under in_what.
    try
    {
        ErrorException::LogCurrentException(
            in_logger, in_file, in_namespace, in_className, in_functionName, in_line);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "Exception thrown during %s", in_what);
    }
}

} // namespace Impl
} // namespace Support
} // namespace Orvex
