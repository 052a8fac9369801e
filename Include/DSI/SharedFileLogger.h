#pragma once

// A levelled logger that shares one rotating log file with other SharedFileLogger objects; each
// tags its lines with its own logger context. A line reads, with "|" as separator:
// "<context>|Dec 14 22:19:03|INFO |77|Statement::SQLFetch|<message>" (no namespace, no
// milliseconds).

#include "DSI/DSILogger.h"
#include "Support/FileHandler.h"
#include "Support/SharedPtr.h"

namespace Orvex {
namespace DSI {

class SharedFileLogger : public DSILogger
{
public:
    // Level, namespace and locale from the settings; the file is in_fileName in the folder of
    // "LogPath", with the limits of "LogFileSize" and "LogFileCount".
    SharedFileLogger(
        const Support::orvex_wstring& in_fileName,
        const std::string& in_context,
        const std::string& in_separator);

    SharedFileLogger(
        const Support::orvex_wstring& in_fileName,
        const std::string& in_context,
        Support::LogLevel in_logLevel,
        const std::string& in_logNamespace,
        const std::string& in_separator);

    // A logger on the other's file, with the other's separator.
    SharedFileLogger(const SharedFileLogger& in_other, const std::string& in_context);

    SharedFileLogger(
        const SharedFileLogger& in_other,
        const std::string& in_context,
        Support::LogLevel in_logLevel,
        const std::string& in_logNamespace);

    ~SharedFileLogger() override;

    const std::string& GetLoggerContext() override;

    void LogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) override;

    // Appends context, time, tag, thread id and class::function, each followed by the separator,
    // with every '%' doubled, then in_messageFormat unchanged.
    void CreateFormatString(
        Support::LogLevel in_logLevel,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        std::string& io_format);

private:
    const std::string m_context;
    const std::string m_separator;
    Support::SharedPtr<Support::FileHandler> m_fileHandler;
};

} // namespace DSI
} // namespace Orvex
