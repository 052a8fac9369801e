/*
 * Sends printf-style messages to the method of the matching log level and keeps the process-wide
 * list of logger sinks. Log drops a message that the current level rejects, formats the rest once
 * and hands the finished text on through a table of member pointers. The global logger, its sinks
 * and the empty context string live in one shared state object, and registering or unregistering
 * takes its lock before touching the list.
 */
#include "Support/ILogger.h"

#include <algorithm>
#include <cstdarg>

#include "GlobalLogger.h"
#include "Support/OrvexAbort.h"
#include "Support/WriteSectionLock.h"
#include "orvextools/buf.h"

namespace Orvex {
namespace Support {

namespace {

typedef void (ILogger::*FormattedOperation)(
    const char* in_namespace, const char* in_className, const char* in_functionName,
    const char* in_messageFormat, ...);

// The operation of each level from LOG_FATAL to LOG_TRACE.
const FormattedOperation s_levelOperations[] = {
    &ILogger::LogFatal,
    static_cast<FormattedOperation>(&ILogger::LogError),
    &ILogger::LogWarning,
    &ILogger::LogInfo,
    &ILogger::LogDebug,
    &ILogger::LogTrace,
};

FormattedOperation LogLevelToMethod(LogLevel in_logLevel)
{
    // The table starts at LOG_FATAL, so the level is checked before the subtraction below makes it
    // an index, with LOG_FATAL giving 0. LOG_OFF would throw here, which is why Log returns on it
    // first.
    if (in_logLevel < LOG_FATAL || in_logLevel > LOG_TRACE)
    {
        Impl::throw_assertion_exception("LogLevelToMethod", __FILE__, __LINE__,
            "Invalid enum value %lld", static_cast<long long>(in_logLevel));
    }
    return s_levelOperations[in_logLevel - LOG_FATAL];
}

} // namespace

const std::string& ILogger::GetLoggerContext()
{
    return Impl::GetGlobalLoggerState().m_emptyContext;
}

void ILogger::Log(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    ...)
{
    if (LOG_OFF == in_logLevel || GetLogLevel() < in_logLevel)
    {
        return;
    }
    const FormattedOperation operation = LogLevelToMethod(in_logLevel);

    ORVEX_STACK_BUF(message);
    va_list args;
    va_start(args, in_messageFormat);
    try
    {
        Orvex::buf_vprintf(&message, in_messageFormat, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    // The finished text is passed through "%s", so a percent sign in it is not read as a format
    // specifier a second time.
    va_end(args);
    (this->*operation)(in_namespace, in_className, in_functionName, "%s", message.data + message.get);
}

ILogger* ILogger::GetGlobalLogger()
{
    return &Impl::GetGlobalLoggerState().m_globalLogger;
}

void ILogger::RegisterGlobalLoggerSink(ILogger& in_logger)
{
    Impl::GlobalLoggerState& state = Impl::GetGlobalLoggerState();
    WriteSectionLock lock(state.m_lock);
    // Search and push_back share one lock scope, so two threads cannot both add the same logger.
    if (std::find(state.m_sinks.begin(), state.m_sinks.end(), &in_logger) != state.m_sinks.end())
    {
        Impl::throw_assertion_exception(
            "operator()", __FILE__, __LINE__, "%s", "Attempted to register the same logger twice!");
    }
    state.m_sinks.push_back(&in_logger);
}

void ILogger::UnregisterGlobalLoggerSink(ILogger& in_logger)
{
    Impl::GlobalLoggerState& state = Impl::GetGlobalLoggerState();
    WriteSectionLock lock(state.m_lock);
    const auto found = std::find(state.m_sinks.begin(), state.m_sinks.end(), &in_logger);
    if (found == state.m_sinks.end())
    {
        orvex_abort("operator()", __FILE__, __LINE__, "%s",
            "Attempted to unregister logger which wasn't registered!");
    }
    state.m_sinks.erase(found);
}

} // namespace Support
} // namespace Orvex
