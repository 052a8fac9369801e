// Toolkit abort reports and the call-stack line writers.
#include "orvextools/abort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "orvextools/buf.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex {

tabort_helper::tabort_helper(const char* in_func, const char* in_file, int in_line,
                             const char* in_argText, bool in_alsoTrace)
    : m_func(in_func ? in_func : "<UNKNOWN>"),
      m_file(in_file ? in_file : "?"),
      m_line(in_line),
      m_argText(in_argText ? in_argText : ""),
      m_alsoTrace(in_alsoTrace),
      m_messagePrinted(false) {
    fprintf(stderr, "TABORT called at %s:%d in %s: ", m_func, m_line, m_file);
}

void tabort_helper::OutputAbortMessage(const char* in_fmt, ...) {
    va_list args;
    va_start(args, in_fmt);
    OutputAbortMessageV(in_fmt, args);
    va_end(args);
}

void tabort_helper::OutputAbortMessageV(const char* in_fmt, va_list in_args) {
    fputs("\n\n", stderr);
    if (m_alsoTrace) {
        va_list args;
        va_copy(args, in_args);
        orvex_trace_va(1, m_func, m_file, m_line, in_fmt, args);
        va_end(args);
    }
    va_list args;
    va_copy(args, in_args);
    vfprintf(stderr, in_fmt, args);
    va_end(args);
    fputc('\n', stderr);
    m_messagePrinted = true;
}

tabort_helper::~tabort_helper() {
    if (!m_messagePrinted)
        OutputAbortMessage("Exception occurred while attempting to print/trace [%s]", m_argText);
    if (m_alsoTrace)
        orvex_tstack(1, m_func, m_file, m_line);
    orvex_stack(stderr);
    fflush(nullptr);
    abort();
}

void WriteStackLineToStream(void* in_context, bool, const char* in_fmt, ...) {
    int saved = errno;
    try {
        ORVEX_STACK_BUF(b);
        va_list args;
        va_start(args, in_fmt);
        try {
            buf_vprintf(&b, in_fmt, args);
        } catch (...) {
            va_end(args);
            throw;
        }
        va_end(args);
        buf_printf(&b, "\n");
        fwrite(b.data + b.get, 1, buf_leng(&b), static_cast<FILE*>(in_context));
    } catch (...) {
    }
    errno = saved;
}

void WriteStackLineToTrace(void*, bool in_last, const char* in_fmt, ...) {
    int saved = errno;
    try {
        ORVEX_STACK_BUF(b);
        va_list args;
        va_start(args, in_fmt);
        try {
            buf_vprintf(&b, in_fmt, args);
        } catch (...) {
            va_end(args);
            throw;
        }
        va_end(args);
        const char* tid = GetThreadID();
        buf_printf(&b, " tid:%s\n", tid ? tid : "<UNKNOWN>");
        orvex_trace_write(b.data + b.get, static_cast<unsigned int>(buf_leng(&b)), in_last);
    } catch (...) {
    }
    errno = saved;
}

}  // namespace Orvex
