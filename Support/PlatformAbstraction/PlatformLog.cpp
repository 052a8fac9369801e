#include "PlatformLog.h"

#include <cstdarg>

#include "Support/StringHelpers.h"

namespace Orvex { namespace Support { namespace PlatformLog {

namespace {

Impl::LogAndTr4ceType KindOf(LogLevel in_level)
{
    switch (in_level)
    {
    case LOG_OFF:
    case LOG_FATAL: return Impl::LAT_FATAL;
    case LOG_ERROR: return Impl::LAT_ERROR;
    case LOG_WARNING: return Impl::LAT_WARNING;
    case LOG_INFO: return Impl::LAT_INFO;
    case LOG_DEBUG: return Impl::LAT_DEBUG;
    default: return Impl::LAT_TRACE;
    }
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
            text = FormatStringV(in_format, args);
        }
        catch (...)
        {
            va_end(args);
            throw;
        }
        va_end(args);
        Impl::LogAndOrTr4ce(in_logger, KindOf(in_level), true, in_file, in_namespace, in_className,
            in_functionName, in_line, "%s", text.c_str());
    }
    catch (...)
    {
        Impl::LogSwallowedException(in_logger, in_file, in_namespace, in_className, in_functionName, in_line,
            "PLATFORM_LOG");
    }
}

}}}
