#include "PlatformLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

namespace Orvex { namespace Support { namespace PlatformLog {

namespace {

std::string FormatV(const char* in_format, va_list in_args)
{
    char small[512];
    va_list copy;
    va_copy(copy, in_args);
    const int needed = std::vsnprintf(small, sizeof(small), in_format, copy);
    va_end(copy);
    if (needed < 0)
    {
        return std::string(in_format);
    }
    if (static_cast<std::size_t>(needed) < sizeof(small))
    {
        return std::string(small, static_cast<std::size_t>(needed));
    }
    std::vector<char> large(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), in_format, in_args);
    return std::string(large.data(), static_cast<std::size_t>(needed));
}

void ToLogger(ILogger& in_logger, LogLevel in_level, const char* in_ns, const char* in_cls, const char* in_func,
    const std::string& in_text)
{
    switch (in_level)
    {
    case LOG_FATAL: in_logger.LogFatal(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    case LOG_ERROR: in_logger.LogError(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    case LOG_WARNING: in_logger.LogWarning(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    case LOG_INFO: in_logger.LogInfo(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    case LOG_DEBUG: in_logger.LogDebug(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    default: in_logger.LogTrace(in_ns, in_cls, in_func, "%s", in_text.c_str()); break;
    }
}

}

int TraceLevelOf(LogLevel in_level)
{
    switch (in_level)
    {
    case LOG_OFF:
    case LOG_FATAL:
    case LOG_ERROR: return 1;
    case LOG_WARNING: return 2;
    case LOG_INFO:
    case LOG_DEBUG: return 3;
    default: return 4;
    }
}

void Write(
    ILogger* in_logger,
    LogLevel in_level,
    const char* in_file,
    int in_line,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_format,
    ...)
{
    try
    {
        va_list args;
        va_start(args, in_format);
        std::string text;
        try
        {
            text = FormatV(in_format, args);
        }
        catch (...)
        {
            va_end(args);
            throw;
        }
        va_end(args);

        if (in_logger && (in_logger->GetLogLevel() >= in_level))
        {
            ToLogger(*in_logger, in_level, in_namespace, in_className, in_functionName, text);
        }
        const int traceLevel = TraceLevelOf(in_level);
        if (ORVEX_TRACE_ON(traceLevel))
        {
            const std::string context = in_logger ? in_logger->GetLoggerContext() : std::string();
            Orvex::orvex_trace(traceLevel, in_functionName, in_file, in_line, "%s%s%s", context.c_str(),
                context.empty() ? "" : " ", text.c_str());
        }
    }
    catch (...)
    {
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(in_logger, in_namespace, in_className, in_functionName);
    }
}

}}}
