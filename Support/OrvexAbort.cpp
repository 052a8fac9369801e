// Abort reports and throwing assertions of the support library.
#include "Support/OrvexAbort.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "orvextools.h"

namespace Orvex {
namespace Support {

namespace {

// Traces at level 1 with this file as the source, then writes the text and a newline to stderr.
void TraceAndStdErr(const char* in_func, int in_line, const char* in_fmt, ...)
    ORVEX_PRINTF_LIKE(3, 4);
void TraceAndStdErr(const char* in_func, int in_line, const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    va_list copy;
    // A va_list that has been read cannot be read again, so the trace gets a copy and vfprintf the
    // original.
    va_copy(copy, args);
    orvex_trace_va(1, in_func, __FILE__, in_line, in_fmt, copy);
    va_end(copy);
    vfprintf(stderr, in_fmt, args);
    va_end(args);
    fputc('\n', stderr);
}

}  // namespace


namespace Impl {

abort_helper::abort_helper(const char* in_func, const char* in_file, int in_line,
                           const char* in_argText)
    : m_func(in_func),
      m_file(in_file ? in_file : "?"),
      m_line(in_line),
      m_argText(in_argText ? in_argText : ""),
      m_messagePrinted(false) {
    fprintf(stderr, "orvex_abort() called from %s%s at %s:%d for reason: ",
            m_func ? m_func : "<UNKNOWN>", m_func ? "()" : "", m_file, m_line);
}

void abort_helper::OutputAbortMessage(const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    OutputAbortMessageV(in_fmt, args);
    va_end(args);
}

// Each output reads its own copy, so in_args stays unread and the caller still has to end it.
// m_messagePrinted is set last: a throw on the way leaves it false, and OutputEvaluationFailure
// can still report.
void abort_helper::OutputAbortMessageV(const char* in_fmt, va_list in_args) {
    fputs("\n\n", stderr);
    va_list args;
    va_copy(args, in_args);
    orvex_trace_va(1, m_func, m_file, m_line, in_fmt, args);
    va_end(args);
    va_copy(args, in_args);
    vfprintf(stderr, in_fmt, args);
    va_end(args);
    fputc('\n', stderr);
    m_messagePrinted = true;
}

// Reports the current exception in place of the message that could not be produced. It does
// nothing once a message is out, so a catch block and the destructor can both lead here without a
// double report.
void abort_helper::OutputEvaluationFailure() {
    if (m_messagePrinted)
        return;
    bool failed = false;
    const char* message = orvex_getCurrentExceptionMessageNoFail(&failed);
    OutputAbortMessage("Exception occurred while evaluating abort message [%s]: %s", m_argText,
                       message);
    // The text is heap memory to be freed only when the lookup succeeded.
    if (!failed)
        free(const_cast<char*>(message));
}

abort_helper::~abort_helper() {
    if (!m_messagePrinted)
        OutputEvaluationFailure();
    orvex_tstack(1, m_func, m_file, m_line);
    orvex_stack(stderr);
    // abort() need not flush open streams, so buffered output could be lost without this.
    fflush(nullptr);
    abort();
}

// "src/a.cpp" gives "a.cpp", and a name without a slash comes back whole. The result points into
// in_file, so it lives no longer than that string.
const char* SourceFileName(const char* in_file) {
    if (!in_file)
        return "?";
    const char* slash = std::strrchr(in_file, '/');
    return slash ? slash + 1 : in_file;
}

void throw_assertion_exception(const char* in_func, const char* in_file, int in_line,
                               const char* in_fmt, ...) {
    std::string text;
    va_list args;
    va_start(args, in_fmt);
    try {
        std::string message = format_string_v(in_fmt, args);
        text = format_string("Assertion Failed at %s:%s:%d: ", in_func ? in_func : "<UNKNOWN>",
                             SourceFileName(in_file), in_line) +
               message;
    } catch (...) {
        va_end(args);
        orvex_tstack(1, in_func, in_file, in_line);
        if (orvex_trace_mode.load(std::memory_order_relaxed) != 0)
            orvex_trace(1, "throw_assertion_exception", __FILE__, __LINE__, "%s",
                        "Rethrowing current exception");
        throw;
    }
    va_end(args);
    if (orvex_trace_mode.load(std::memory_order_relaxed) != 0)
        orvex_trace(1, "throw_assertion_exception", __FILE__, __LINE__, "%s", text.c_str());
    // Traced before the throw, while the frames that led here are still on the stack.
    orvex_tstack(1, in_func, in_file, in_line);
    throw std::runtime_error(text);
}

}  // namespace Impl

void orvex_abort(const char* in_func, const char* in_file, int in_line, const char* in_fmt, ...) {
    {
        // Leaving the block destroys the helper, and its destructor writes the stack and ends the
        // process.
        Impl::abort_helper helper(in_func, in_file, in_line, in_fmt);
        va_list args;
        va_start(args, in_fmt);
        try {
            helper.OutputAbortMessageV(in_fmt, args);
        } catch (...) {
            helper.OutputEvaluationFailure();
        }
        va_end(args);
    }
    abort();
}

void orvex_abort(const char* in_file, int in_line, const char* in_fmt, ...) {
    TraceAndStdErr("orvex_abort", __LINE__,
                   "orvex_abort(const char*, int, const char*) deprecated in 10.1. Use "
                   "orvex_abort(const char*, const char*, const char*, int, const char*, ...) "
                   "instead.");
    {
        // This overload receives no function name, so the report shows <UNKNOWN>.
        Impl::abort_helper helper(nullptr, in_file, in_line, in_fmt);
        va_list args;
        va_start(args, in_fmt);
        try {
            helper.OutputAbortMessageV(in_fmt, args);
        } catch (...) {
            helper.OutputEvaluationFailure();
        }
        va_end(args);
    }
    abort();
}

void orvex_abort(const char* in_file, int in_line, const std::string& in_text) {
    TraceAndStdErr("orvex_abort", __LINE__,
                   "orvex_abort(const char*, int, const orvex_string&) deprecated in 10.0. Use "
                   "orvex_abort(const char*, const char*, const char*, int, const char*, ...) "
                   "instead.");
    {
        Impl::abort_helper helper(nullptr, in_file, in_line, "in_text");
        try {
            // Passing the text as an argument keeps percent signs in it from being read as format
            // specifiers.
            helper.OutputAbortMessage("%s", in_text.c_str());
        } catch (...) {
            helper.OutputEvaluationFailure();
        }
    }
    abort();
}

}  // namespace Support
}  // namespace Orvex
