#pragma once

#include <cstdint>
#include <string>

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
    virtual const std::string& GetLoggerContext()
    {
        static const std::string s_emptyContext;
        return s_emptyContext;
    }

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

    // Tests the level, formats once and hands the text to the operation of that level.
    virtual void Log(
        LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) = 0;

    virtual void SetLocale(const std::string& in_locale) = 0;

    virtual void SetLogLevel(LogLevel in_logLevel) = 0;

    // The process-wide logger that fans every call out to the registered sinks.
    static ILogger* GetGlobalLogger();
    static void RegisterGlobalLoggerSink(ILogger& in_logger);
    static void UnregisterGlobalLoggerSink(ILogger& in_logger);
};

} // namespace Support
} // namespace Orvex
