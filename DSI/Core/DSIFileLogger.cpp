/*
 * Writes log lines to files through a FileHandler it creates on construction. LogLine turns the
 * time, level, thread, names and message format into one printf format, and WriteFormattedLine has
 * DSILogLineUtilities expand it with the arguments and write it. The size and count limits come
 * from the settings unless the caller passes them.
 */
#include "DSI/DSIFileLogger.h"

#include "DSI/DSILogLineUtilities.h"
#include "Support/OrvexSettingReader.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

// This constructor treats its argument as a bare file name and puts the configured log path in
// front; the other two use the given path as it is.
DSIFileLogger::DSIFileLogger(const orvex_wstring& in_fileName) :
    DSILogger(),
    m_fileHandler(new FileHandler(MakeLogFilePath(in_fileName), GetMaxFileSizeSetting(), GetMaxFileCountSetting()))
{
}

DSIFileLogger::DSIFileLogger(const orvex_wstring& in_filePath, LogLevel in_logLevel, const std::string& in_logNamespace) :
    DSILogger(in_logLevel, in_logNamespace),
    m_fileHandler(new FileHandler(in_filePath, GetMaxFileSizeSetting(), GetMaxFileCountSetting()))
{
}

DSIFileLogger::DSIFileLogger(
    const orvex_wstring& in_filePath,
    LogLevel in_logLevel,
    const std::string& in_logNamespace,
    std::uint32_t in_maxFileSize,
    std::uint32_t in_maxFileCount) :
    DSILogger(in_logLevel, in_logNamespace),
    m_fileHandler(new FileHandler(in_filePath, in_maxFileSize, in_maxFileCount))
{
}

DSIFileLogger::~DSIFileLogger()
{
}

void DSIFileLogger::LogLine(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    std::string format;
    format.reserve(256);
    // CreateFormatString appends, so the string has to start empty. No newline is added here,
    // unlike in DSILog.
    CreateFormatString(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, format);
    WriteFormattedLine(format.c_str(), in_args);
}

void DSIFileLogger::CreateFormatString(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    std::string& io_format)
{
    DSILogLineUtilities::AppendLine(io_format, true, ConvertLogLevelToCString(in_logLevel), in_namespace, in_className,
        in_functionName, in_messageFormat);
}

void DSIFileLogger::SetFilename(const orvex_wstring& in_filePath)
{
    m_fileHandler->SetFilepath(in_filePath);
}

void DSIFileLogger::WriteFormattedLine(const char* in_format, va_list& in_args)
{
    DSILogLineUtilities::WriteLine(*m_fileHandler.Get(), in_format, in_args, "WriteFormattedLine");
}

std::uint32_t DSIFileLogger::GetMaxFileSizeSetting()
{
    return FileHandler::ConvertStringToMaxFileSize(
        OrvexSettingReader::GetLogFileSize(), FileHandler::DEFAULT_MAX_FILE_SIZE);
}

std::uint32_t DSIFileLogger::GetMaxFileCountSetting()
{
    return FileHandler::ConvertStringToMaxFileCount(
        OrvexSettingReader::GetLogFileCount(), FileHandler::DEFAULT_MAX_FILE_COUNT);
}

orvex_wstring DSIFileLogger::MakeLogFilePath(const orvex_wstring& in_fileName)
{
    // The parts are joined without a separator: "/logs/" and "a.log" give "/logs/a.log", so the
    // slash has to come from what GetLogPath returns.
    orvex_wstring path;
    path.SetFromUTF8(OrvexSettingReader::GetLogPath());
    path += in_fileName;
    return path;
}

} // namespace DSI
} // namespace Orvex
