// Temporary stand-ins for the abort, assertion and trace macros until the toolkit headers are
// merged in. Each macro is defined only when the real header has not defined it.
#ifndef ORVEX_SUPPORT_SUPPORTASSERTFALLBACK_H
#define ORVEX_SUPPORT_SUPPORTASSERTFALLBACK_H

#if __has_include("Support/OrvexAbort.h")
#include "Support/OrvexAbort.h"
#endif
#if __has_include("orvextools.h")
#include "orvextools.h"
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Orvex { namespace Support { namespace FallbackImpl {
[[noreturn]] inline void Abort(const char* in_func, const char* in_file, int in_line, const char* in_fmt, ...)
{
    std::fprintf(stderr, "orvex_abort() called from %s() at %s:%d for reason: \n\n", in_func, in_file, in_line);
    va_list args;
    va_start(args, in_fmt);
    std::vfprintf(stderr, in_fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(nullptr);
    std::abort();
}
[[noreturn]] inline void ThrowAssertion(const char* in_func, const char* in_file, int in_line, const char* in_fmt, ...)
{
    char msg[1024];
    va_list args;
    va_start(args, in_fmt);
    std::vsnprintf(msg, sizeof(msg), in_fmt, args);
    va_end(args);
    char text[1400];
    std::snprintf(text, sizeof(text), "Assertion Failed at %s:%s:%d: %s", in_func, in_file, in_line, msg);
    throw std::runtime_error(text);
}
}}}

#ifndef ORVEX_ABORT
#define ORVEX_ABORT(...) ::Orvex::Support::FallbackImpl::Abort(__func__, __FILE__, __LINE__, __VA_ARGS__)
#endif
#ifndef ORVEX_ASSERT
#define ORVEX_ASSERT(cond) do { if (!(cond)) ORVEX_ABORT("Assertion Failed: %s", #cond); } while (0)
#endif
#ifndef ORVEX_THROW_ASSERTION
#define ORVEX_THROW_ASSERTION(...) ::Orvex::Support::FallbackImpl::ThrowAssertion(__func__, __FILE__, __LINE__, __VA_ARGS__)
#endif
#ifndef ORVEX_ASSERT_THROW
#define ORVEX_ASSERT_THROW(cond) do { if (!(cond)) ORVEX_THROW_ASSERTION("%s", #cond); } while (0)
#endif
#ifndef ORVEX_TRACE
#define ORVEX_TRACE(level, ...) ((void)0)
#endif

#endif
