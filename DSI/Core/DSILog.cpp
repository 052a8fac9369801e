/*
 * Appends printf-style log lines to one file, kept open while the level is anything but LOG_OFF. A
 * call first passes the level and namespace filters without taking the lock, then LogLine builds
 * the line and writes it under m_lock. Changing the level or the path opens or closes the stream
 * under the same lock, which OpenStream and CloseStream expect their caller to hold. A failed open
 * is not thrown: a notice goes to stderr and lines are dropped until a later change of level or
 * path opens the file.
 */
#include "DSI/DSILog.h"

#include "DSI/DSILogLineUtilities.h"
#include "DSI/DSILogger.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/FileSystemUtils.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexSettingReader.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

#ifdef O_LARGEFILE
const int LARGE_FILE_FLAG = O_LARGEFILE;
#else
const int LARGE_FILE_FLAG = 0;
#endif

// Opens the path for appending, created with mode 0600 when missing; refuses a symbolic link and
// anything but a regular file (a FIFO cannot stall the open). The stream may grow past 2 GiB on
// 32-bit builds too. Null on failure.
std::FILE* OpenForAppending(const std::string& in_path)
{
    // O_APPEND moves each write to the current end of the file. O_NOFOLLOW covers only the last
    // part of the path. The mode applies when the file is created; an existing one keeps its own.
    const int fd = open(in_path.c_str(),
        O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | LARGE_FILE_FLAG,
        S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        return nullptr;
    }
    struct stat status;
    const int flags = fcntl(fd, F_GETFL);
    // The descriptor is examined rather than the path, so the file checked is the file opened.
    // fstat has to come first because status is unset until it succeeds, and O_NONBLOCK, needed
    // only for the open, is cleared last.
    if ((0 != fstat(fd, &status)) || !S_ISREG(status.st_mode) || (flags < 0) ||
        (0 != fcntl(fd, F_SETFL, flags & ~O_NONBLOCK)))
    {
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "a+");
    if (!stream)
    {
        // The stream takes over the descriptor only when fdopen succeeds; otherwise it has to be
        // closed here.
        close(fd);
    }
    return stream;
}

} // namespace

DSILog::DSILog(const orvex_wstring& in_fileName) :
    m_stream(nullptr),
    m_logLevel(DSILogger::ConvertStringToLogLevel(OrvexSettingReader::GetLogLevel())),
    m_logNamespace(OrvexSettingReader::GetLogNamespace()),
    m_saidUnwritable(false),
    m_locale(OrvexSettingReader::GetDriverLocale())
{
    if (!(0 < in_fileName.GetLength()))
    {
        ORVEX_THROW_ASSERTION("%s", "0 < in_fileName.GetLength()");
    }
    m_filePath.SetFromUTF8(OrvexSettingReader::GetLogPath());
    m_filePath += in_fileName;
    // With LOG_OFF no file is created; SetLogLevel opens m_filePath later if logging is turned on.
    if (LOG_OFF != GetLogLevel())
    {
        CriticalSectionLock lock(m_lock);
        OpenStream();
    }
}

DSILog::DSILog(const std::string& in_filePath, LogLevel in_logLevel, const std::string& in_logNamespace) :
    m_stream(nullptr),
    m_logLevel(in_logLevel),
    m_logNamespace(in_logNamespace),
    m_saidUnwritable(false),
    m_locale(OrvexSettingReader::GetDriverLocale())
{
    if (in_filePath.empty())
    {
        ORVEX_THROW_ASSERTION("%s", "!in_fileName.empty()");
    }
    m_filePath = orvex_wstring(in_filePath);
    if (LOG_OFF != in_logLevel)
    {
        CriticalSectionLock lock(m_lock);
        OpenStream();
    }
}

DSILog::~DSILog()
{
    CriticalSectionLock lock(m_lock);
    CloseStream();
}

const std::string& DSILog::GetLocale()
{
    return m_locale;
}

LogLevel DSILog::GetLogLevel()
{
    // Relaxed order is enough because the level guards no other data: LogLine looks at the stream
    // again under the lock.
    return m_logLevel.load(std::memory_order_relaxed);
}

void DSILog::SetLocale(const std::string& in_locale)
{
    m_locale = in_locale;
}

void DSILog::SetLogNamespace(const std::string& in_logNamespace)
{
    m_logNamespace = in_logNamespace;
}

void DSILog::SetLogLevel(LogLevel in_logLevel)
{
    CriticalSectionLock lock(m_lock);
    // The level has to be stored before OpenStream runs, because that throws while the level is
    // LOG_OFF. Going from one enabled level to another keeps the open stream.
    m_logLevel.store(in_logLevel, std::memory_order_relaxed);
    if (LOG_OFF != in_logLevel)
    {
        OpenStream();
    }
    else
    {
        CloseStream();
    }
}

void DSILog::SetFilename(const orvex_wstring& in_filePath)
{
    CriticalSectionLock lock(m_lock);
    if (LOG_OFF != GetLogLevel())
    {
        // The old file is closed first because OpenStream returns at once while a stream is open.
        // With LOG_OFF only the path is remembered.
        CloseStream();
    }
    m_filePath = in_filePath;
    if (LOG_OFF != GetLogLevel())
    {
        OpenStream();
    }
}

bool DSILog::IsInLevel(LogLevel in_logLevel)
{
    const LogLevel level = GetLogLevel();
    // A message whose level equals the configured one passes. LOG_OFF as the message's own level
    // is not tested here, which is why Log tests it itself.
    return (LOG_OFF != level) && (level >= in_logLevel);
}

bool DSILog::IsInNamespace(const char* in_namespace) const
{
    if (m_logNamespace.empty())
    {
        return true;
    }
    // This is a plain prefix match: the filter "Orvex::DSI" also admits "Orvex::DSIExtra". An
    // empty filter admits even a null namespace, a set filter does not.
    return in_namespace && (0 == std::strncmp(in_namespace, m_logNamespace.c_str(), m_logNamespace.size()));
}

bool DSILog::IsStreamOpen() const
{
    CriticalSectionLock lock(m_lock);
    return (nullptr != m_stream);
}

void DSILog::OpenStream()
{
    if (LOG_OFF == GetLogLevel())
    {
        ORVEX_THROW_ASSERTION("%s", "LOG_OFF != m_level");
    }
    if (m_stream)
    {
        return;
    }
    if (0 < m_filePath.GetLength())
    {
        try
        {
            FileSystemUtils::CreatePrivateFileDirectories(m_filePath);
        }
        catch (const ErrorException&)
        {
            // The open below fails and says so.
        }
        m_stream = OpenForAppending(m_filePath.GetAsAnsiString(orvex_wstring::s_appCharEncoding));
    }
    // The flag limits the notice to one for each DSILog, however often opening is retried. An
    // empty path also ends up here.
    if (!m_stream && !m_saidUnwritable)
    {
        m_saidUnwritable = true;
        DSILogLineUtilities::SayUnwritable(m_filePath);
    }
}

void DSILog::CloseStream()
{
    if (m_stream)
    {
        std::fflush(m_stream);
        std::fclose(m_stream);
    }
    m_stream = nullptr;
}

void DSILog::FormatLogLine(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    std::string& io_line)
{
    DSILogLineUtilities::AppendLine(io_line, false, ConvertLogLevelToCString(in_logLevel), in_namespace, in_className,
        in_functionName, in_messageFormat);
    io_line += '\n';
}

void DSILog::LogLine(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    va_list& in_args)
{
    std::string format;
    format.reserve(256);
    // The line is built before the lock is taken, which keeps the lock short. Its time is also
    // read here, so lines from two threads may land in a slightly different order than their times
    // show.
    FormatLogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, format);
    CriticalSectionLock lock(m_lock);
    // The level may have been set to LOG_OFF since the filter ran, or the open may have failed;
    // the line is then dropped.
    if (m_stream)
    {
        va_list args;
        va_copy(args, in_args);
        std::vfprintf(m_stream, format.c_str(), args);
        va_end(args);
        // Flushing each line hands it to the system at once, so it does not sit in the stream's
        // buffer if the process dies.
        std::fflush(m_stream);
    }
}

// Writes the call when the level and the namespace pass.
#define ORVEX_DSILOG_DEFINE(Operation, Level)                                                     \
    void DSILog::Operation(                                                                       \
        const char* in_namespace,                                                                 \
        const char* in_className,                                                                 \
        const char* in_functionName,                                                              \
        const char* in_messageFormat,                                                             \
        ...)                                                                                      \
    {                                                                                             \
        if (!(IsInLevel(Level) && IsInNamespace(in_namespace)))                                   \
        {                                                                                         \
            return;                                                                               \
        }                                                                                         \
        va_list args;                                                                             \
        va_start(args, in_messageFormat);                                                         \
        try                                                                                       \
        {                                                                                         \
            LogLine(Level, in_namespace, in_className, in_functionName, in_messageFormat, args);  \
        }                                                                                         \
        catch (...)                                                                               \
        {                                                                                         \
            va_end(args);                                                                         \
            throw;                                                                                \
        }                                                                                         \
        va_end(args);                                                                             \
    }
// Defines one member for each operation and level pair in the list. LogLine can throw, so va_end
// is called on both the normal and the exception path.
ORVEX_DSILOGGER_LEVEL_OPERATIONS(ORVEX_DSILOG_DEFINE)
#undef ORVEX_DSILOG_DEFINE

void DSILog::Log(
    LogLevel in_logLevel,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat,
    ...)
{
    if ((LOG_OFF == in_logLevel) || !(IsInLevel(in_logLevel) && IsInNamespace(in_namespace)))
    {
        return;
    }
    va_list args;
    va_start(args, in_messageFormat);
    try
    {
        LogLine(in_logLevel, in_namespace, in_className, in_functionName, in_messageFormat, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
}

void DSILog::LogFunctionEntrance(const char* in_namespace, const char* in_className, const char* in_functionName)
{
    // Only the exact level LOG_TRACE counts; the namespace filter is applied inside LogTrace.
    if (LOG_TRACE == GetLogLevel())
    {
        LogTrace(in_namespace, in_className, in_functionName, "%s", "+++++ enter +++++");
    }
}

void DSILog::LogError(
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const ErrorException& in_exception)
{
    // Filtering first avoids rendering an exception that would be dropped.
    if (IsInLevel(LOG_ERROR) && IsInNamespace(in_namespace))
    {
        const std::string text = DSILogger::RenderException(in_exception, m_locale);
        // The text is passed as an argument to "%s", so a percent sign in it is not read as a
        // conversion.
        LogError(in_namespace, in_className, in_functionName, "%s", text.c_str());
    }
}

const char* DSILog::ConvertLogLevelToCString(LogLevel in_logLevel)
{
    return DSILogger::ConvertLogLevelToCString(in_logLevel);
}

std::string DSILog::ConvertLogLevelToString(LogLevel in_logLevel)
{
    return DSILogger::ConvertLogLevelToString(in_logLevel);
}

LogLevel DSILog::ConvertStringToLogLevel(const std::string& in_text)
{
    return DSILogger::ConvertStringToLogLevel(in_text);
}

LogLevel DSILog::ConvertStringToLogLevel(const orvex_wstring& in_text)
{
    return DSILogger::ConvertStringToLogLevel(in_text);
}

} // namespace DSI
} // namespace Orvex
