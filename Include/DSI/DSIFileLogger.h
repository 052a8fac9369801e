#pragma once

// The rotating file logger: one line of text per call, in a file whose size and number of
// rotated copies are limited.
//
// A line reads "Dec 14 22:19:03.045 INFO  77 Orvex::ODBC::Statement::SQLFetch: <message>": local
// time with milliseconds, the level tag, the thread id, namespace::class::function. Lines that the
// file cannot take go to the standard error stream; every later line tries the file again.

#include "DSI/DSILogger.h"
#include "Support/FileHandler.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class DSIFileLogger : public DSILogger
{
public:
    // Level, namespace and locale from the settings; the file is in_fileName in the folder of
    // "LogPath"; limits from "LogFileSize" and "LogFileCount".
    explicit DSIFileLogger(const Support::orvex_wstring& in_fileName);

    // in_filePath is the complete path; limits from the settings.
    DSIFileLogger(
        const Support::orvex_wstring& in_filePath,
        Support::LogLevel in_logLevel,
        const std::string& in_logNamespace);

    // A maximum size of 0 never rotates; a count of 0 raises InvalidArgumentException.
    DSIFileLogger(
        const Support::orvex_wstring& in_filePath,
        Support::LogLevel in_logLevel,
        const std::string& in_logNamespace,
        std::uint32_t in_maxFileSize,
        std::uint32_t in_maxFileCount);

    ~DSIFileLogger() override;

    void LogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) override;

    // Appends the line's format: the prefix (time, tag, thread id, names) with every '%' doubled,
    // then in_messageFormat unchanged.
    virtual void CreateFormatString(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        std::string& io_format);

    // The next line goes to the new path.
    void SetFilename(const Support::orvex_wstring& in_filePath);

    // Writes through the file handler, else to the standard error stream. Never throws.
    void WriteFormattedLine(const char* in_format, va_list& in_args);

    // The settings "LogFileSize" and "LogFileCount", parsed, with their defaults.
    static std::uint32_t GetMaxFileSizeSetting();
    static std::uint32_t GetMaxFileCountSetting();

    // The "LogPath" folder (with a trailing "/") followed by the file name.
    static Support::orvex_wstring MakeLogFilePath(const Support::orvex_wstring& in_fileName);

private:
    Support::SharedPtr<Support::FileHandler> m_fileHandler;
};

} // namespace DSI
} // namespace Orvex
