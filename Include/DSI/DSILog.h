#pragma once

// A self-contained logger that appends lines to one plain stream, without size limits or
// rotation. A line reads "Dec 14 22:19:03 INFO  77 Orvex::ODBC::Statement::SQLFetch: <message>"
// (seconds resolution). The stream is open while the level is not LOG_OFF; its missing folders are
// created for their owner alone. When the file cannot be opened nothing is logged, and the
// standard error stream is told so once.

#include "DSI/DSILogger.h"
#include "Support/CriticalSection.h"
#include "Support/ILogger.h"
#include "Support/orvex_wstring.h"
#include "orvextools/defs.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace Orvex {
namespace DSI {

class DSILog : public Support::ILogger
{
public:
    // Level from "LogLevel", the file in_fileName in the folder of "LogPath", namespace from
    // "LogNamespace", locale from "DriverLocale". An empty name is an assertion failure.
    explicit DSILog(const Support::orvex_wstring& in_fileName);

    // in_filePath (application encoding) is used unchanged; an empty one is an assertion failure.
    DSILog(const std::string& in_filePath, Support::LogLevel in_logLevel, const std::string& in_logNamespace);

    ~DSILog() override;

    const std::string& GetLocale() override;

    Support::LogLevel GetLogLevel() override;

#define ORVEX_DSILOG_DECLARE(Operation, Level)                                                    \
    void Operation(                                                                               \
        const char* in_namespace,                                                                 \
        const char* in_className,                                                                 \
        const char* in_functionName,                                                              \
        const char* in_messageFormat,                                                             \
        ...) override ORVEX_PRINTF_LIKE(5, 6);
    ORVEX_DSILOGGER_LEVEL_OPERATIONS(ORVEX_DSILOG_DECLARE)
#undef ORVEX_DSILOG_DECLARE

    void LogError(
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const Support::ErrorException& in_exception) override;

    void LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName) override;

    void Log(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        ...) override ORVEX_PRINTF_LIKE(6, 7);

    void SetLocale(const std::string& in_locale) override;

    // Opens the stream for a level other than LOG_OFF, closes it for LOG_OFF.
    void SetLogLevel(Support::LogLevel in_logLevel) override;

    virtual void SetLogNamespace(const std::string& in_logNamespace);

    // Closes the stream, takes the path and opens it again unless the level is LOG_OFF.
    virtual void SetFilename(const Support::orvex_wstring& in_filePath);

    // Appends time, tag, thread id and namespace::class::function with every '%' doubled, then
    // in_messageFormat and a newline.
    virtual void FormatLogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        std::string& io_line);

    // True when the level is not LOG_OFF and is at least in_logLevel.
    bool IsInLevel(Support::LogLevel in_logLevel);

    bool IsInNamespace(const char* in_namespace) const;

    bool IsStreamOpen() const;

    static const char* ConvertLogLevelToCString(Support::LogLevel in_logLevel);
    static std::string ConvertLogLevelToString(Support::LogLevel in_logLevel);
    static Support::LogLevel ConvertStringToLogLevel(const std::string& in_text);
    static Support::LogLevel ConvertStringToLogLevel(const Support::orvex_wstring& in_text);

    DSILog(const DSILog&) = delete;
    DSILog& operator=(const DSILog&) = delete;

private:
    void LogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args);

    // With m_lock held.
    void OpenStream();
    void CloseStream();

    std::FILE* m_stream;
    std::atomic<Support::LogLevel> m_logLevel;
    Support::orvex_wstring m_filePath;
    std::string m_logNamespace;
    Support::CriticalSection m_lock;
    // Whether the standard error stream was told that the file cannot be opened.
    bool m_saidUnwritable;
    std::string m_locale;
};

} // namespace DSI
} // namespace Orvex
