// Lines of the platform services at a level chosen at run time, through the logging layer's
// LogAndOrTr4ce. Writing a line never throws.
#ifndef ORVEX_SUPPORT_PLATFORMLOG_H
#define ORVEX_SUPPORT_PLATFORMLOG_H

#include "Support/ILogger.h"
#include "orvextools/defs.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support { namespace PlatformLog {

// True when a line of that level would reach the logger (may be null) or the trace.
inline bool WillWrite(ILogger* in_logger, LogLevel in_level)
{
    return Impl::WillLogOrTr4ce(in_logger, in_level);
}

// Formats once and writes the line. An exception from the logger is logged as the current
// exception and swallowed.
void Write(
    ILogger* in_logger,
    LogLevel in_level,
    const char* in_file,
    int in_line,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_format,
    ...) ORVEX_PRINTF_LIKE(8, 9);

}}}

// PLATFORM_LOG(logger, level, namespace, class, function, format, ...): the arguments are
// evaluated only when the line will be written.
#define PLATFORM_LOG(logger, level, ns, cls, func, ...)                                                   \
    do                                                                                                    \
    {                                                                                                     \
        ::Orvex::Support::ILogger* platformLogLogger_ = (logger);                                         \
        if (::Orvex::Support::PlatformLog::WillWrite(platformLogLogger_, (level)))                        \
        {                                                                                                 \
            ::Orvex::Support::PlatformLog::Write(                                                         \
                platformLogLogger_, (level), __FILE__, __LINE__, (ns), (cls), (func), __VA_ARGS__);       \
        }                                                                                                 \
    } while (0)

#endif
