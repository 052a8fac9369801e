/*
 * Builds the prefix of log lines and writes lines through a FileHandler. AppendLine puts time,
 * level, thread and names in front of the message format, so its result is itself a printf format
 * that the caller expands. The time comes from a replaceable clock held in an atomic pointer.
 * WriteLine and SayUnwritable let no exception out.
 */
#include "DSI/DSILogLineUtilities.h"

#include "Support/ErrorException.h"
#include "Support/FileHandler.h"
#include "Support/ILogger.h"
#include "Support/Thread.h"
#include "orvextools/trace.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

namespace {

void RealClock(struct timespec& out_now)
{
    if (0 != clock_gettime(CLOCK_REALTIME, &out_now))
    {
        out_now.tv_sec = time(nullptr);
        out_now.tv_nsec = 0;
    }
}

std::atomic<DSILogLineUtilities::ClockFunction> s_clock(&RealClock);

// Inside a catch handler. Never throws.
void TraceCurrentException(const char* in_functionName) noexcept
{
    if (!ORVEX_TRACE_ON(1))
    {
        return;
    }
    try
    {
        Impl::TraceError("", in_functionName, __FILE__, __LINE__,
            ErrorException::GetCurrentExceptionAsErrorException());
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "ORVEX_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
    }
}

} // namespace

struct timespec DSILogLineUtilities::Now()
{
    struct timespec now;
    // The struct is uninitialised at this point, so a replacement clock has to set both fields.
    s_clock.load(std::memory_order_relaxed)(now);
    return now;
}

DSILogLineUtilities::ClockFunction DSILogLineUtilities::SetClock(ClockFunction in_clock)
{
    // Null restores the real clock. The previous function is returned so that a caller can put it
    // back.
    return s_clock.exchange(in_clock ? in_clock : &RealClock);
}

void DSILogLineUtilities::AppendTime(std::string& io_text, const struct timespec& in_now, bool in_withMillis)
{
    const time_t seconds = in_now.tv_sec;
    struct tm local;
    if (!localtime_r(&seconds, &local))
    {
        // A zeroed tm still formats, giving day 00 of the first month at 00:00:00.
        std::memset(&local, 0, sizeof(local));
    }
    char buffer[64];
    std::size_t length =
        std::strftime(buffer, sizeof(buffer), in_withMillis ? "%b %d %H:%M:%S.000" : "%b %d %H:%M:%S", &local);
    if (in_withMillis && length >= 3)
    {
        // The format ends in "000", whose digits are overwritten: 42000000 ns gives 42, written as
        // 0, 4, 2. A value outside 0 to 999 becomes 0.
        long millis = in_now.tv_nsec / 1000000;
        if (millis < 0 || millis > 999)
        {
            millis = 0;
        }
        buffer[length - 3] = static_cast<char>('0' + millis / 100);
        buffer[length - 2] = static_cast<char>('0' + (millis / 10) % 10);
        buffer[length - 1] = static_cast<char>('0' + millis % 10);
    }
    io_text.append(buffer, length);
}

void DSILogLineUtilities::AppendThreadId(std::string& io_text)
{
    io_text += std::to_string(static_cast<unsigned long long>(Thread::GetThreadId()));
}

void DSILogLineUtilities::AppendJoined(
    std::string& io_text,
    const char* in_first,
    const char* in_separator,
    const char* in_second)
{
    io_text += in_first ? in_first : "";
    io_text += in_separator;
    io_text += in_second ? in_second : "";
}

void DSILogLineUtilities::DoublePercents(std::string& io_text, std::size_t in_from)
{
    // Resuming at + 2 skips the pair just made; one step less would find the same sign again
    // without end. "a%b" becomes "a%%b" and the search goes on at b.
    for (std::size_t at = io_text.find('%', in_from); std::string::npos != at; at = io_text.find('%', at + 2))
    {
        io_text.insert(at, 1, '%');
    }
}

void DSILogLineUtilities::WriteLine(
    FileHandler& in_handler,
    const char* in_format,
    va_list& in_args,
    const char* in_functionName) noexcept
{
    bool written = false;
    try
    {
        if (in_handler.CanWrite())
        {
            // The handler consumes its copy; the fallback still needs the arguments.
            va_list args;
            va_copy(args, in_args);
            try
            {
                written = in_handler.WriteFormattedLine(in_format, args, false);
            }
            catch (...)
            {
                va_end(args);
                throw;
            }
            va_end(args);
        }
    }
    catch (...)
    {
        TraceCurrentException(in_functionName);
    }
    if (written)
    {
        return;
    }
    // A separate try block lets the notice be attempted even after the write threw. NoteUnwritable
    // decides whether it is due and supplies the path.
    try
    {
        orvex_wstring path;
        if (in_handler.NoteUnwritable(path))
        {
            SayUnwritable(path);
        }
    }
    catch (...)
    {
        TraceCurrentException(in_functionName);
    }
}

void DSILogLineUtilities::SayUnwritable(const orvex_wstring& in_path) noexcept
{
    // Converting the path may throw, and an exception leaving a noexcept function would end the
    // program.
    try
    {
        std::fprintf(stderr, "[Orvex] The log file %s cannot be created or written: nothing is logged in it.\n",
            in_path.GetAsUTF8().c_str());
        std::fflush(stderr);
    }
    catch (...)
    {
    }
}

void DSILogLineUtilities::AppendLine(
    std::string& io_text,
    bool in_withMillis,
    const char* in_levelTag,
    const char* in_namespace,
    const char* in_className,
    const char* in_functionName,
    const char* in_messageFormat)
{
    const std::size_t start = io_text.size();
    AppendTime(io_text, Now(), in_withMillis);
    io_text += ' ';
    io_text += in_levelTag;
    io_text += ' ';
    AppendThreadId(io_text);
    io_text += ' ';
    // Null names become empty but keep their separators: namespace A, no class and function C give
    // "A::::C".
    AppendJoined(io_text, in_namespace, "::", in_className);
    AppendJoined(io_text, "", "::", in_functionName);
    io_text += ": ";
    // This has to run before the message format is added: percent signs in the names are literal,
    // those in the message are conversions. Text before start is left alone.
    DoublePercents(io_text, start);
    io_text += in_messageFormat ? in_messageFormat : "";
}

} // namespace DSI
} // namespace Orvex
