#pragma once

// The levelled logger base of the data-store layer: filters every call by level and by namespace
// and hands the calls that pass to the subclass's LogLine.

#include "DSI/IMessageSource.h"
#include "Support/ILogger.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"
#include "orvextools/defs.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace Orvex {
namespace DSI {

// The levelled operations with their levels.
#define ORVEX_DSILOGGER_LEVEL_OPERATIONS(X) \
    X(LogFatal, LOG_FATAL) \
    X(LogError, LOG_ERROR) \
    X(LogWarning, LOG_WARNING) \
    X(LogInfo, LOG_INFO) \
    X(LogDebug, LOG_DEBUG) \
    X(LogTrace, LOG_TRACE)

class DSILogger : public Support::ILogger
{
public:
    static constexpr Support::LogLevel LOG_MIN = Support::LOG_OFF;
    static constexpr Support::LogLevel LOG_MAX = Support::LOG_TRACE;

    // The five-character tag of each level, indexed by the level.
    static const char* const LOGLEVEL_STRINGS[LOG_MAX + 1];

    // The message source that renders logged exceptions; null while no driver is registered.
    typedef Support::SharedPtr<IMessageSource> (*MessageSourceGetter)();

    // Level from "LogLevel", namespace from "LogNamespace", locale from "DriverLocale".
    DSILogger();

    // A level outside LOG_MIN to LOG_MAX is an assertion failure. Locale from "DriverLocale".
    DSILogger(Support::LogLevel in_logLevel, const std::string& in_logNamespace);

    DSILogger(Support::LogLevel in_logLevel, const std::string& in_logNamespace, const std::string& in_locale);

    ~DSILogger() override;

    const std::string& GetLocale() override;

    Support::LogLevel GetLogLevel() override;

#define ORVEX_DSILOGGER_DECLARE(Operation, Level)                                                 \
    void Operation(                                                                               \
        const char* in_namespace,                                                                 \
        const char* in_className,                                                                 \
        const char* in_functionName,                                                              \
        const char* in_messageFormat,                                                             \
        ...) override ORVEX_PRINTF_LIKE(5, 6);
    ORVEX_DSILOGGER_LEVEL_OPERATIONS(ORVEX_DSILOGGER_DECLARE)
#undef ORVEX_DSILOGGER_DECLARE

    // The exception's text in this logger's locale (through the driver's message source when a
    // driver is registered, else its plain text), at LOG_ERROR.
    void LogError(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const Support::ErrorException& in_exception) override;

    // "+++++ enter +++++" at LOG_TRACE.
    void LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName) override;

    // The level rule with the given level; LOG_OFF writes nothing.
    void Log(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) override ORVEX_PRINTF_LIKE(6, 7);

    void SetLocale(const std::string& in_locale) override;

    // Stored without checks.
    void SetLogLevel(Support::LogLevel in_logLevel) override;

    const std::string& GetLogNamespace() const { return m_logNamespace; }

    // True when the level is at least in_logLevel and the namespace passes the filter.
    bool WillLog(Support::LogLevel in_logLevel, const char* in_namespace);

    // True when this logger's namespace is a byte-wise prefix of in_namespace (an empty one
    // accepts every namespace; null counts as empty).
    bool IsInNamespace(const char* in_namespace) const;

    // Writes one line, with no level or namespace check.
    virtual void LogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) = 0;

    // Packs the arguments and calls LogLine, with no level or namespace check.
    void LogLineVarArgs(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) ORVEX_PRINTF_LIKE(6, 7);

    // The tag of the level; "UNKWN" for any value outside LOG_MIN to LOG_MAX.
    static const char* ConvertLogLevelToCString(Support::LogLevel in_logLevel);
    static std::string ConvertLogLevelToString(Support::LogLevel in_logLevel);

    // "Off" to "Trace" or "0" to "6" in any case, with an optional "LOG_" prefix; other numbers
    // clamp to LOG_OFF or LOG_TRACE; empty or unreadable text gives LOG_OFF. Never throws.
    static Support::LogLevel ConvertStringToLogLevel(const std::string& in_text);
    static Support::LogLevel ConvertStringToLogLevel(const Support::orvex_wstring& in_text);

    // Installed by the data-store driver when it registers (null removes it). Returns the getter
    // in use before.
    static MessageSourceGetter SetMessageSourceGetter(MessageSourceGetter in_getter);

    // The exception's message as UTF-8, rendered as LogError(exception) writes it.
    static std::string RenderException(const Support::ErrorException& in_exception, const std::string& in_locale);

    DSILogger(const DSILogger&) = delete;
    DSILogger& operator=(const DSILogger&) = delete;

private:
    void WriteIfWanted(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args);

    // Written and read from any thread.
    std::atomic<Support::LogLevel> m_logLevel;
    const std::string m_logNamespace;
    std::string m_locale;
};

} // namespace DSI
} // namespace Orvex
