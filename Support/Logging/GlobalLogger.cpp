#include "GlobalLogger.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/ReadSectionLock.h"
#include "Support/StringHelpers.h"

namespace Orvex {
namespace Support {
namespace Impl {

namespace {

alignas(GlobalLoggerState) unsigned char g_globalLoggerStateBuffer[sizeof(GlobalLoggerState)];
GlobalLoggerState* g_globalLoggerStatePtr = nullptr;
// Changed only during static initialisation and destruction, which run on one thread.
std::int32_t g_globalLoggerStateRefCount = 0;

typedef void (ILogger::*FormattedOperation)(
    const char* in_namespace, const char* in_className, const char* in_functionName,
    const char* in_messageFormat, ...);

// Calls the operation on every sink with the text already formatted.
void FanOut(FormattedOperation in_operation, const char* in_namespace, const char* in_className,
    const char* in_functionName, const std::string& in_text)
{
    GlobalLoggerState& state = GetGlobalLoggerState();
    ReadSectionLock lock(state.m_lock);
    for (ILogger* sink : state.m_sinks)
    {
        (sink->*in_operation)(in_namespace, in_className, in_functionName, "%s", in_text.c_str());
    }
}

std::string FormatOnce(const char* in_messageFormat, va_list in_args)
{
    try
    {
        return FormatStringV(in_messageFormat, in_args);
    }
    catch (...)
    {
        ORVEX_RETHROW;
    }
}

} // namespace

GlobalLoggerState& GetGlobalLoggerState()
{
    if (ORVEX_UNLIKELY(!g_globalLoggerStatePtr))
    {
        ORVEX_ABORT("%s", "The global logger is used outside the lifetime of its state");
    }
    return *g_globalLoggerStatePtr;
}

const std::string& GlobalLogger::GetLocale()
{
    GlobalLoggerState& state = GetGlobalLoggerState();
    ReadSectionLock lock(state.m_lock);
    return state.m_sinks.empty() ? state.m_defaultLocale : state.m_sinks.front()->GetLocale();
}

LogLevel GlobalLogger::GetLogLevel()
{
    GlobalLoggerState& state = GetGlobalLoggerState();
    ReadSectionLock lock(state.m_lock);
    LogLevel highest = LOG_OFF;
    for (ILogger* sink : state.m_sinks)
    {
        const LogLevel level = sink->GetLogLevel();
        if (level > highest)
        {
            highest = level;
        }
    }
    return highest;
}

#define ORVEX_GLOBAL_LOGGER_FORMATTED(Operation)                                                  \
    void GlobalLogger::Operation(const char* in_namespace, const char* in_className,              \
        const char* in_functionName, const char* in_messageFormat, ...)                           \
    {                                                                                             \
        va_list args;                                                                             \
        va_start(args, in_messageFormat);                                                         \
        std::string text;                                                                         \
        try                                                                                       \
        {                                                                                         \
            text = FormatOnce(in_messageFormat, args);                                            \
        }                                                                                         \
        catch (...)                                                                               \
        {                                                                                         \
            va_end(args);                                                                         \
            throw;                                                                                \
        }                                                                                         \
        va_end(args);                                                                             \
        FanOut(static_cast<FormattedOperation>(&ILogger::Operation), in_namespace, in_className,  \
            in_functionName, text);                                                               \
    }

ORVEX_GLOBAL_LOGGER_FORMATTED(LogFatal)
ORVEX_GLOBAL_LOGGER_FORMATTED(LogError)
ORVEX_GLOBAL_LOGGER_FORMATTED(LogWarning)
ORVEX_GLOBAL_LOGGER_FORMATTED(LogInfo)
ORVEX_GLOBAL_LOGGER_FORMATTED(LogDebug)
ORVEX_GLOBAL_LOGGER_FORMATTED(LogTrace)

#undef ORVEX_GLOBAL_LOGGER_FORMATTED

void GlobalLogger::LogError(const char* in_namespace, const char* in_className,
    const char* in_functionName, const ErrorException& in_exception)
{
    GlobalLoggerState& state = GetGlobalLoggerState();
    ReadSectionLock lock(state.m_lock);
    for (ILogger* sink : state.m_sinks)
    {
        sink->LogError(in_namespace, in_className, in_functionName, in_exception);
    }
}

void GlobalLogger::LogFunctionEntrance(
    const char* in_namespace, const char* in_className, const char* in_functionName)
{
    GlobalLoggerState& state = GetGlobalLoggerState();
    ReadSectionLock lock(state.m_lock);
    for (ILogger* sink : state.m_sinks)
    {
        sink->LogFunctionEntrance(in_namespace, in_className, in_functionName);
    }
}

void GlobalLogger::SetLocale(const std::string&)
{
}

void GlobalLogger::SetLogLevel(LogLevel)
{
}

} // namespace Impl

// ---- the counted initializer -------------------------------------------------------------------

Impl::GlobalLoggerInitializer::GlobalLoggerInitializer()
{
    if (0 == Impl::g_globalLoggerStateRefCount++)
    {
        std::memset(Impl::g_globalLoggerStateBuffer, 0, sizeof(Impl::g_globalLoggerStateBuffer));
        Impl::g_globalLoggerStatePtr = new (Impl::g_globalLoggerStateBuffer) Impl::GlobalLoggerState();
    }
}

Impl::GlobalLoggerInitializer::~GlobalLoggerInitializer()
{
    if (0 == --Impl::g_globalLoggerStateRefCount)
    {
        Impl::GlobalLoggerState* state = Impl::g_globalLoggerStatePtr;
        Impl::g_globalLoggerStatePtr = nullptr;
        // The sinks are not owned and are not destroyed.
        state->~GlobalLoggerState();
    }
}

} // namespace Support
} // namespace Orvex
