// Abort reports of the runtime toolkit (broken internal invariants only) and the call-stack
// line writers.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "orvextools/defs.h"

namespace Orvex {

// A report site constructs one, calls OutputAbortMessage once and lets it be destroyed; the
// destructor writes the call stack and ends the process.
class tabort_helper {
public:
    tabort_helper(const char* in_func, const char* in_file, int in_line, const char* in_argText,
                  bool in_alsoTrace);
    tabort_helper(const tabort_helper&) = delete;
    tabort_helper& operator=(const tabort_helper&) = delete;
    // Never returns.
    ~tabort_helper();

    void OutputAbortMessage(const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);
    void OutputAbortMessageV(const char* in_fmt, va_list in_args);

private:
    const char* m_func;
    const char* m_file;
    int m_line;
    const char* m_argText;
    bool m_alsoTrace;
    bool m_messagePrinted;
};

// Writers of call-stack lines: context, last-line flag, format and arguments.
typedef void (*StackLineWriter)(void* in_context, bool in_last, const char* in_fmt, ...);

// The context is a FILE*: one line with a newline per call.
void WriteStackLineToStream(void* in_context, bool in_last, const char* in_fmt, ...)
    ORVEX_PRINTF_LIKE(3, 4);
// Writes the line with " tid:<id>" to the trace; flushes after the last line.
void WriteStackLineToTrace(void* in_context, bool in_last, const char* in_fmt, ...)
    ORVEX_PRINTF_LIKE(3, 4);

}  // namespace Orvex

#define ORVEX_TABORT_REPORT_(alsoTrace, argText, ...)                                   \
    do {                                                                                \
        {                                                                               \
            Orvex::tabort_helper orvexTabortHelper_(__func__, __FILE__, __LINE__, argText, \
                                                    alsoTrace);                         \
            try {                                                                       \
                orvexTabortHelper_.OutputAbortMessage(__VA_ARGS__);                     \
            } catch (...) {                                                             \
            }                                                                           \
        }                                                                               \
        ORVEX_UNREACHABLE();                                                            \
    } while (0)

// TABORT(fmt, ...): toolkit abort report on stderr and in the trace; ends the process.
#define TABORT(...) ORVEX_TABORT_REPORT_(true, #__VA_ARGS__, __VA_ARGS__)
// The same report kept out of the trace (for code the trace itself depends on).
#define TABORT_NOTRACE(...) ORVEX_TABORT_REPORT_(false, #__VA_ARGS__, __VA_ARGS__)

// TASSERT(cond): "Assertion failed: %s" with the condition's text.
#define TASSERT(cond)                                                          \
    do {                                                                       \
        if (ORVEX_UNLIKELY(!(cond)))                                           \
            ORVEX_TABORT_REPORT_(true, #cond, "Assertion failed: %s", #cond); \
    } while (0)
