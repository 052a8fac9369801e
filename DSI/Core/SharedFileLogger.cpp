#include "DSI/SharedFileLogger.h"

#include "DSI/DSIFileLogger.h"
#include "DSI/DSILogLineUtilities.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

FileHandler* NewFileHandler(const orvex_wstring& in_fileName)
{
    return new FileHandler(DSIFileLogger::MakeLogFilePath(in_fileName), DSIFileLogger::GetMaxFileSizeSetting(),
        DSIFileLogger::GetMaxFileCountSetting());
}

} // namespace

SharedFileLogger::SharedFileLogger(
    const orvex_wstring& in_fileName,
    const std::string& in_context,
    const std::string& in_separator) :
    DSILogger(),
    m_context(in_context),
    m_separator(in_separator),
    m_fileHandler(NewFileHandler(in_fileName))
{
}

SharedFileLogger::SharedFileLogger(
    const orvex_wstring& in_fileName,
    const std::string& in_context,
    LogLevel in_logLevel,
    const std::string& in_logNamespace,
    const std::string& in_separator) :
    DSILogger(in_logLevel, in_logNamespace),
    m_context(in_context),
    m_separator(in_separator),
    m_fileHandler(NewFileHandler(in_fileName))
{
}

SharedFileLogger::SharedFileLogger(const SharedFileLogger& in_other, const std::string& in_context) :
    DSILogger(),
    m_context(in_context),
    m_separator(in_other.m_separator),
    m_fileHandler(in_other.m_fileHandler)
{
}

SharedFileLogger::SharedFileLogger(
    const SharedFileLogger& in_other,
    const std::string& in_context,
    LogLevel in_logLevel,
    const std::string& in_logNamespace) :
    DSILogger(in_logLevel, in_logNamespace),
    m_context(in_context),
    m_separator(in_other.m_separator),
    m_fileHandler(in_other.m_fileHandler)
{
}

SharedFileLogger::~SharedFileLogger()
{
}

const std::string& SharedFileLogger::GetLoggerContext()
{
    return m_context;
}

void SharedFileLogger::LogLine(
    LogLevel in_logLevel,
    const char*,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    std::string format;
    format.reserve(256);
    CreateFormatString(in_logLevel, in_className, in_functionName, in_messageFormat, format);
    DSILogLineUtilities::WriteLine(*m_fileHandler.Get(), format.c_str(), in_args, "LogLine");
}

void SharedFileLogger::CreateFormatString(
    LogLevel in_logLevel,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    std::string& io_format)
{
    const std::size_t start = io_format.size();
    io_format += m_context;
    io_format += m_separator;
    DSILogLineUtilities::AppendTime(io_format, DSILogLineUtilities::Now(), false);
    io_format += m_separator;
    io_format += ConvertLogLevelToCString(in_logLevel);
    io_format += m_separator;
    DSILogLineUtilities::AppendThreadId(io_format);
    io_format += m_separator;
    DSILogLineUtilities::AppendJoined(io_format, in_className, "::", in_functionName);
    io_format += m_separator;
    DSILogLineUtilities::DoublePercents(io_format, start);
    io_format += in_messageFormat ? in_messageFormat : "";
}

} // namespace DSI
} // namespace Orvex
