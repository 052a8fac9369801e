// The process-wide fan-out logger and the static state it lives in.
#pragma once

#include <vector>

#include "Support/ILogger.h"
#include "Support/RWLock.h"

namespace Orvex {
namespace Support {
namespace Impl {

// Hands every call to the registered sinks in registration order, under the state's read lock.
// The formatted operations format once for all sinks; each sink applies its own level.
class GlobalLogger : public ILogger
{
public:
    const std::string& GetLocale() override;
    LogLevel GetLogLevel() override;

    void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);
    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
        const ErrorException& in_exception) override;
    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);
    void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);
    void LogFunctionEntrance(
        const char* in_namespace, const char* in_className, const char* in_functionName) override;
    void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);
    void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);
    void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
        const char* in_messageFormat, ...) override ORVEX_PRINTF_LIKE(5, 6);

    // The global logger's locale and level follow its sinks.
    void SetLocale(const std::string& in_locale) override;
    void SetLogLevel(LogLevel in_logLevel) override;
};

// One per process, built in static storage by the first GlobalLoggerInitializer.
struct GlobalLoggerState
{
    RWLock m_lock;
    // Not owned; never the same logger twice.
    std::vector<ILogger*> m_sinks;
    GlobalLogger m_globalLogger;
    const std::string m_defaultLocale;
    const std::string m_emptyContext;

    GlobalLoggerState() : m_defaultLocale("en-US") {}
};

// The state; ends the process when used outside its lifetime.
GlobalLoggerState& GetGlobalLoggerState();

} // namespace Impl
} // namespace Support
} // namespace Orvex
