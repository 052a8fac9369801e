#pragma once

// The logger interface, the process-wide fan-out logger and the logging sites.
//
// A logging site tests first whether the logger or the trace wants the level, and only then
// evaluates its arguments and formats the message:
//     INFO_LOG(m_log, "Orvex::Support", "FileHandler", "Open", "opened %s", path.c_str());
// The message goes to the trace (when the trace level admits it) and then to the logger.

#include <cstdint>
#include <string>

#include "orvextools/trace.h"

namespace Orvex {
namespace Support {

class ErrorException;

// A logger of level L accepts messages of levels 1 to L; LOG_OFF accepts nothing.
enum LogLevel : std::int32_t
{
    LOG_OFF = 0,
    LOG_FATAL = 1,
    LOG_ERROR = 2,
    LOG_WARNING = 3,
    LOG_INFO = 4,
    LOG_DEBUG = 5,
    LOG_TRACE = 6
};

// The interface every component logs through (as a pointer that may be null). The formatted
// operations take the namespace, class and function that log, then a printf format.
class ILogger
{
public:
    virtual ~ILogger() {}

    virtual const std::string& GetLocale() = 0;

    // Prefixes this logger's lines in the trace; empty unless the logger is bound to a connection.
    virtual const std::string& GetLoggerContext();

    virtual LogLevel GetLogLevel() = 0;

    virtual void LogDebug(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void LogError(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const ErrorException& in_exception) = 0;

    virtual void LogError(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void LogFatal(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void LogFunctionEntrance(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName) = 0;

    virtual void LogInfo(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void LogTrace(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void LogWarning(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    // Tests the level, formats once and hands the text to the operation of that level. A level
    // below LOG_OFF is an assertion failure (std::runtime_error).
    virtual void Log(
        LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) ORVEX_PRINTF_LIKE(6, 7);

    virtual void SetLocale(const std::string& in_locale) = 0;

    virtual void SetLogLevel(LogLevel in_logLevel) = 0;

    // The process-wide logger that fans every call out to the registered sinks, in registration
    // order, under a read lock. It reports the highest level among the sinks (LOG_OFF without
    // any) and the first sink's locale ("en-US" without any).
    static ILogger* GetGlobalLogger();

    // The sink is not owned: it must outlive its registration. Registering the same sink twice
    // is an assertion failure (std::runtime_error).
    static void RegisterGlobalLoggerSink(ILogger& in_logger);

    // Unregistering a sink that is not registered ends the process.
    static void UnregisterGlobalLoggerSink(ILogger& in_logger);
};

namespace Impl {

// The kinds of message a logging site writes, with their log and trace levels:
// fatal 1/1, error 2/1, warning 3/2, info 4/3, debug 5/3, trace 6/4, function entrance 6/4.
enum LogAndTr4ceType : std::int32_t
{
    LAT_FATAL = 0,
    LAT_ERROR = 1,
    LAT_WARNING = 2,
    LAT_INFO = 3,
    LAT_DEBUG = 4,
    LAT_TRACE = 5,
    LAT_FUNCTION_ENTRANCE = 6
};

// Keeps the global logger's state alive from before the first static constructor of any unit
// that includes this header to after its last static destructor.
class GlobalLoggerInitializer
{
public:
    GlobalLoggerInitializer();
    ~GlobalLoggerInitializer();
    GlobalLoggerInitializer(const GlobalLoggerInitializer&) = delete;
    GlobalLoggerInitializer& operator=(const GlobalLoggerInitializer&) = delete;
};

static GlobalLoggerInitializer g_initializeGlobalLogger;

// The trace level that a log level maps to (0 for LOG_OFF); a level outside 0 to 6 is an
// assertion failure.
int ToTr4ceLevel(LogLevel in_level);

// True when the logger is not null and its level admits the level.
inline bool LoggerWants(ILogger* in_logger, LogLevel in_level)
{
    return in_logger && in_logger->GetLogLevel() >= in_level;
}

// True when the process trace level (read from its setting first if still unread) is at least
// the level.
bool Tr4ceLevelAtLeast(int in_traceLevel);

// True when the logger (may be null) or the trace will take a message of the level.
bool WillLogOrTr4ce(ILogger* in_logger, LogLevel in_level);

// The single entry of every logging site. Formats nothing unless the logger's level admits the
// kind or, with in_alsoTrace, the trace level does; then formats once, writes the trace line
// (prefixed by the logger's context when it has one) and hands the text to the logger. Keeps
// errno. Exceptions of the logger pass through.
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
    ...) ORVEX_PRINTF_LIKE(9, 10);

// Hands the exception to the logger's LogError (exception form); a null logger does nothing.
void LogAndOrTr4ce(
    ILogger* in_logger,
    LogAndTr4ceType in_type,
    bool in_alsoTrace,
    const char* in_file,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int in_line,
    const ErrorException& in_exception);

// A trace line at the level.
void Trace(
    int in_level,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const char* in_messageFormat,
    ...) ORVEX_PRINTF_LIKE(5, 6);

// A level-1 trace line; a non-empty prefix (null counts as empty) is written before the message
// with one blank between.
void TraceError(
    const char* in_prefix,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const char* in_messageFormat,
    ...) ORVEX_PRINTF_LIKE(5, 6);

// "<prefix> Exception: <text>" (or "Exception: <text>" without a prefix) at level 1, with the
// exception's full text.
void TraceError(
    const char* in_prefix,
    const char* in_functionName,
    const char* in_file,
    int in_line,
    const ErrorException& in_exception);

// For the swallowing site macros, inside a catch handler: logs the exception being handled; if
// that throws too, traces "Exception thrown during <in_what>" at level 1. Never throws.
void LogSwallowedException(
    ILogger* in_logger,
    const char* in_file,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    int in_line,
    const char* in_what) noexcept;

} // namespace Impl
} // namespace Support
} // namespace Orvex

// ---- logging sites ---------------------------------------------------------------------------
//
// X_LOG(logger, namespaceName, className, functionName, format, ...): the logger may be null and
// is evaluated once; nothing after it is evaluated unless the level test passes. ERROR_LOG also
// takes an ErrorException in place of the format (logged only, not traced).
// ENTRANCE_LOG(logger, namespaceName, className, functionName) logs the function entrance.
// The _SWALLOW_EXCEPTIONS forms let nothing that logging throws escape.

// Switched off, the trace side costs one load and one comparison of the trace mode.
#define ORVEX_LOG_WANTS_(logger, logLevel, traceLevel)                                            \
    (::Orvex::Support::Impl::LoggerWants((logger), ::Orvex::Support::logLevel) ||                 \
        (ORVEX_TRACE_ON(traceLevel) && ::Orvex::Support::Impl::Tr4ceLevelAtLeast(traceLevel)))

#define ORVEX_LOG_SITE_(logger, kind, logLevel, traceLevel, ...)                                  \
    do                                                                                            \
    {                                                                                             \
        ::Orvex::Support::ILogger* const orvexSiteLogger_ = (logger);                             \
        if (ORVEX_LOG_WANTS_(orvexSiteLogger_, logLevel, traceLevel))                             \
        {                                                                                         \
            ::Orvex::Support::Impl::LogAndOrTr4ce(                                                \
                orvexSiteLogger_, ::Orvex::Support::Impl::kind, true, __FILE__,                   \
                ORVEX_LOG_SITE_NAMES_(__VA_ARGS__));                                              \
        }                                                                                         \
    } while (0)

// Reorders (namespace, class, function, format...) into (namespace, class, function, line,
// format...).
#define ORVEX_LOG_SITE_NAMES_(ns, cls, fn, ...) (ns), (cls), (fn), __LINE__, __VA_ARGS__

#define ORVEX_LOG_SITE_SWALLOW_(siteMacro, siteName, logger, ns, cls, fn, ...)                    \
    do                                                                                            \
    {                                                                                             \
        ::Orvex::Support::ILogger* const orvexSwallowLogger_ = (logger);                          \
        try                                                                                       \
        {                                                                                         \
            siteMacro(orvexSwallowLogger_, ns, cls, fn, __VA_ARGS__);                             \
        }                                                                                         \
        catch (...)                                                                               \
        {                                                                                         \
            ::Orvex::Support::Impl::LogSwallowedException(                                        \
                orvexSwallowLogger_, __FILE__, (ns), (cls), (fn), __LINE__, siteName);            \
        }                                                                                         \
    } while (0)

#define FATAL_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_FATAL, LOG_FATAL, 1, __VA_ARGS__)
#define ERROR_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_ERROR, LOG_ERROR, 1, __VA_ARGS__)
#define WARNING_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_WARNING, LOG_WARNING, 2, __VA_ARGS__)
#define INFO_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_INFO, LOG_INFO, 3, __VA_ARGS__)
#define DEBUG_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_DEBUG, LOG_DEBUG, 3, __VA_ARGS__)
#define TRACE_LOG(logger, ...) ORVEX_LOG_SITE_(logger, LAT_TRACE, LOG_TRACE, 4, __VA_ARGS__)
// The trace line of an entrance shows the placeholder "unused"; the logger gets no message.
#define ENTRANCE_LOG(logger, ns, cls, fn) \
    ORVEX_LOG_SITE_(logger, LAT_FUNCTION_ENTRANCE, LOG_TRACE, 4, ns, cls, fn, "unused")

#define FATAL_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(FATAL_LOG, "FATAL_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define ERROR_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(ERROR_LOG, "ERROR_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define WARNING_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(WARNING_LOG, "WARNING_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define INFO_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(INFO_LOG, "INFO_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define DEBUG_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(DEBUG_LOG, "DEBUG_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define TRACE_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn, ...) \
    ORVEX_LOG_SITE_SWALLOW_(TRACE_LOG, "TRACE_LOG", logger, ns, cls, fn, __VA_ARGS__)
#define ENTRANCE_LOG_SWALLOW_EXCEPTIONS(logger, ns, cls, fn)                                      \
    do                                                                                            \
    {                                                                                             \
        ::Orvex::Support::ILogger* const orvexSwallowLogger_ = (logger);                          \
        try                                                                                       \
        {                                                                                         \
            ENTRANCE_LOG(orvexSwallowLogger_, ns, cls, fn);                                       \
        }                                                                                         \
        catch (...)                                                                               \
        {                                                                                         \
            ::Orvex::Support::Impl::LogSwallowedException(orvexSwallowLogger_, __FILE__, (ns),  \
                (cls), (fn), __LINE__, "ENTRANCE_LOG_SWALLOW_EXCEPTIONS.");                       \
        }                                                                                         \
    } while (0)
