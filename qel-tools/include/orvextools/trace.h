// Process-wide trace: switched by the environment variable "TR4CE".
//
// The setting is "<level><flags>[:<file>]": a decimal level (its low byte is the level, higher bits
// are flags), flag letters before the first ':' and an optional trace file after it (".log" is
// appended unless the name already ends in ".log"). Without a file the trace goes to stderr.
#pragma once

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "orvextools/defs.h"

namespace Orvex {

// Flag bits of the mode word above the level byte.
enum : int32_t {
    ORVEX_TRACE_LEVEL_MASK = 0xFF,
    ORVEX_TRACE_FLUSH = 0x100,      // 'f': line-buffered trace file, dumps flush at their end
    ORVEX_TRACE_SECONDS = 0x200,    // 's': " @%.5f" seconds since tracing started
    ORVEX_TRACE_THREAD = 0x400,     // 't': " tid:%s"
    ORVEX_TRACE_NOFILE = 0x800,     // 'n': no source file name on the line
    ORVEX_TRACE_PID = 0x1000,       // 'p': " pid:%u"
    ORVEX_TRACE_LOCKING = 0x2000,   // 'l': unbuffered, every line under a whole-file lock
    ORVEX_TRACE_TAB = 0x4000,       // no letter: only forces the tab before the suffix fields
    ORVEX_TRACE_TIME = 0x8000,      // 'T': " %02d:%02d:%02d" local time of day
    ORVEX_TRACE_MODULE = 0x10000,   // 'm': " module:%s"
    ORVEX_TRACE_UNREAD = INT_MAX    // the setting has not been read yet
};

// The mode word: INT_MAX until the setting is read, 0 when tracing is off, else level | flags.
// Read by every trace site without a lock.
extern std::atomic<int32_t> orvex_trace_mode;
// The trace stream (the trace file or stderr); null while no stream is open.
extern std::atomic<FILE*> orvex_trace_file;
// The trace file's name; empty when tracing goes to stderr.
enum : size_t { ORVEX_TRACE_FILENAME_MAX = 4096 };
extern char orvex_trace_filename[ORVEX_TRACE_FILENAME_MAX];
// Seconds since the epoch when tracing was first switched on; 0 when not set.
extern double trace_start;

inline int32_t orvex_trace_level() {
    return orvex_trace_mode.load(std::memory_order_relaxed) & ORVEX_TRACE_LEVEL_MASK;
}

// One trace line when the level admits `level`; reads the setting on first use. Keeps errno.
void orvex_trace(int level, const char* func, const char* file, int line, const char* fmt, ...)
    ORVEX_PRINTF_LIKE(5, 6);
void orvex_trace_va(int level, const char* func, const char* file, int line, const char* fmt,
                    va_list args);
// Build and write one line without a level test. A format ending in ' ' or ':' gets
// errname(errnum) appended.
void do_orvex_trace_va(const char* func, const char* file, int line, int errnum, bool flush,
                       const char* fmt, va_list args);
void do_orvex_trace(const char* func, const char* file, int line, const char* fmt, ...)
    ORVEX_PRINTF_LIKE(4, 5);

// The current call stack, one line per frame.
void orvex_tstack(int level, const char* func, const char* file, int line);
// Hex dump of a memory block in rows of 32 bytes.
void orvex_tdump(int level, const char* func, const char* file, int line, const void* data,
                 unsigned int size, const char* label);
// Rows of 16 integers.
void orvex_prvec(int level, const char* func, const char* file, int line, const int* values,
                 int count);

// Writes bytes to the trace stream as one block. A failed write or flush switches tracing off
// with one warning on stderr.
void orvex_trace_write(const void* bytes, unsigned int length, bool flush);

// Reads "TR4CE" from the environment (only while the mode is still unread).
void _orvex_trace_check();
// Parses a setting text and applies it (also for settings that do not come from the environment).
// A bad value leaves tracing off with one warning on stderr.
void _orvex_trace_check(const char* value);
const char* _orvex_trace_name();

// Forgets the stream and the start time and marks the setting unread, so the next trace call reads
// "TR4CE" again (as in a child after fork). Only for single-threaded use, such as tests and tools
// that change the variable.
void _orvex_trace_reset();

// "Throwing: %s" with the expression text and the call stack at level 1, when tracing is on.
void _orvex_trace_throw(const char* exprText, const char* func, const char* file, int line);

}  // namespace Orvex

// Trace sites. Switched off they cost one load and one comparison of the mode word.
#define ORVEX_TRACE_ON(level) \
    (ORVEX_UNLIKELY((Orvex::orvex_trace_mode.load(std::memory_order_relaxed) & 0xFF) >= (level)))

// ORVEX_TRACE(level, fmt, ...)
#define ORVEX_TRACE(level, ...)                                                  \
    do {                                                                         \
        if (ORVEX_TRACE_ON(level))                                               \
            Orvex::orvex_trace((level), __func__, __FILE__, __LINE__, __VA_ARGS__); \
    } while (0)

#define ORVEX_TSTACK(level)                                                \
    do {                                                                   \
        if (ORVEX_TRACE_ON(level))                                         \
            Orvex::orvex_tstack((level), __func__, __FILE__, __LINE__);    \
    } while (0)

#define ORVEX_TDUMP(level, data, size, label)                                                  \
    do {                                                                                       \
        if (ORVEX_TRACE_ON(level))                                                             \
            Orvex::orvex_tdump((level), __func__, __FILE__, __LINE__, (data), (size), (label)); \
    } while (0)

#define ORVEX_PRVEC(level, values, count)                                                  \
    do {                                                                                   \
        if (ORVEX_TRACE_ON(level))                                                         \
            Orvex::orvex_prvec((level), __func__, __FILE__, __LINE__, (values), (count));  \
    } while (0)

// Throw from toolkit code after the "Throwing: %s" trace line and the call stack.
#define ORVEX_TOOLS_THROW(expr)                                                \
    do {                                                                       \
        Orvex::_orvex_trace_throw(#expr, __func__, __FILE__, __LINE__);        \
        throw expr;                                                            \
    } while (0)
