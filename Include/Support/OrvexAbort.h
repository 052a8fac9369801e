// Abort reports of the support library (broken invariants end the process) and throwing
// assertions (a caller's broken precondition fails the call).
#pragma once

#include <cstdarg>
#include <string>

#include "orvextools/defs.h"

namespace Orvex {
namespace Support {

// The message of the exception being handled as a heap UTF-8 text (free it), or, with
// *out_failed set, a fixed text that must not be freed. Never throws.
const char* orvex_getCurrentExceptionMessageNoFail(bool* out_failed);

namespace Impl {

// A report site constructs one, calls OutputAbortMessage once and lets it be destroyed; the
// destructor writes the call stack and ends the process.
class abort_helper {
public:
    abort_helper(const char* in_func, const char* in_file, int in_line, const char* in_argText);
    abort_helper(const abort_helper&) = delete;
    abort_helper& operator=(const abort_helper&) = delete;
    // Never returns.
    ~abort_helper();

    void OutputAbortMessage(const char* in_fmt, ...) ORVEX_PRINTF_LIKE(2, 3);
    void OutputAbortMessageV(const char* in_fmt, va_list in_args);
    // Called while the exception thrown by the message's evaluation is being handled.
    void OutputEvaluationFailure();

private:
    const char* m_func;
    const char* m_file;
    int m_line;
    const char* m_argText;
    bool m_messagePrinted;
};

// The file name of a source path (what follows its last "/"): a message shown to a user names no
// folder of the build.
const char* SourceFileName(const char* in_file);

// Throws std::runtime_error "Assertion Failed at <func>:<file>:<line>: <message>" after tracing it;
// the file is named without its folders.
[[noreturn]] void throw_assertion_exception(const char* in_func, const char* in_file, int in_line,
                                            const char* in_fmt, ...) ORVEX_PRINTF_LIKE(4, 5);

}  // namespace Impl

[[noreturn]] void orvex_abort(const char* in_func, const char* in_file, int in_line,
                              const char* in_fmt, ...) ORVEX_PRINTF_LIKE(4, 5);
// Older forms.
[[noreturn]] void orvex_abort(const char* in_file, int in_line, const char* in_fmt, ...)
    ORVEX_PRINTF_LIKE(3, 4);
[[noreturn]] void orvex_abort(const char* in_file, int in_line, const std::string& in_text);

}  // namespace Support
}  // namespace Orvex

#define ORVEX_ABORT_REPORT_(argText, ...)                                                     \
    do {                                                                                      \
        {                                                                                     \
            Orvex::Support::Impl::abort_helper orvexAbortHelper_(__func__, __FILE__, __LINE__, \
                                                                 argText);                    \
            try {                                                                             \
                orvexAbortHelper_.OutputAbortMessage(__VA_ARGS__);                            \
            } catch (...) {                                                                   \
                orvexAbortHelper_.OutputEvaluationFailure();                                  \
            }                                                                                 \
        }                                                                                     \
        ORVEX_UNREACHABLE();                                                                  \
    } while (0)

// ORVEX_ABORT(fmt, ...): abort report on stderr and in the trace; ends the process.
#define ORVEX_ABORT(...) ORVEX_ABORT_REPORT_(#__VA_ARGS__, __VA_ARGS__)

// ORVEX_ASSERT(cond): fatal, "Assertion Failed: %s" with the condition's text.
#define ORVEX_ASSERT(cond)                                                   \
    do {                                                                     \
        if (ORVEX_UNLIKELY(!(cond)))                                         \
            ORVEX_ABORT_REPORT_(#cond, "Assertion Failed: %s", #cond);       \
    } while (0)

// ORVEX_ASSERT_THROW(cond): throws std::runtime_error with the condition's text.
#define ORVEX_ASSERT_THROW(cond)                                                            \
    do {                                                                                    \
        if (ORVEX_UNLIKELY(!(cond)))                                                        \
            Orvex::Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, "%s", \
                                                            #cond);                         \
    } while (0)

// ORVEX_THROW_ASSERTION(fmt, ...): throws std::runtime_error with the formatted message.
#define ORVEX_THROW_ASSERTION(...) \
    Orvex::Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, __VA_ARGS__)
