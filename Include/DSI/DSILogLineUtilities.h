#pragma once

// What every log line of the data-store loggers is made of, and the write of a line
// through a file handler, which says once on the standard error stream when it cannot write.

#include "Support/orvex_wstring.h"

#include <cstdarg>
#include <cstddef>
#include <ctime>
#include <string>

namespace Orvex {
namespace Support {
class FileHandler;
}

namespace DSI {

class DSILogLineUtilities
{
public:
    // Fills in the current wall-clock time.
    typedef void (*ClockFunction)(struct timespec& out_now);

    // Reads the clock once (CLOCK_REALTIME unless replaced).
    static struct timespec Now();

    // Replaces the clock (null restores the real one); returns the clock in use before.
    static ClockFunction SetClock(ClockFunction in_clock);

    // The local time of the instant by strftime "%b %d %H:%M:%S", then with in_withMillis "."
    // and the milliseconds of the same instant in three digits.
    static void AppendTime(std::string& io_text, const struct timespec& in_now, bool in_withMillis);

    // The calling thread's id in decimal.
    static void AppendThreadId(std::string& io_text);

    // in_first, in_separator, in_second; a null name counts as empty.
    static void AppendJoined(std::string& io_text, const char* in_first, const char* in_separator, const char* in_second);

    // Doubles every '%' at or after in_from, so that the text prints literally as a format.
    static void DoublePercents(std::string& io_text, std::size_t in_from);

    // The line prefix "<time> <level tag> <thread id> <namespace>::<class>::<function>: " with
    // every '%' in it doubled, followed by the message format (null counts as empty).
    static void AppendLine(
        std::string& io_text,
        bool in_withMillis,
        const char* in_levelTag,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat);

    // Writes the formatted line through the handler when it can write; otherwise (it cannot, the
    // write fails or throws) the line is dropped, and the first time the standard error stream
    // is told so. An exception of the handler is traced under in_functionName. Never throws.
    static void WriteLine(
        Support::FileHandler& in_handler,
        const char* in_format,
        va_list& in_args,
        const char* in_functionName) noexcept;

    // Tells the standard error stream, in one line, that the log file cannot be written and
    // nothing is logged in it. Never throws.
    static void SayUnwritable(const Support::orvex_wstring& in_path) noexcept;
};

} // namespace DSI
} // namespace Orvex
