// Common attribute macros of the runtime toolkit.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ORVEX_PRINTF_LIKE(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#define ORVEX_LIKELY(x) __builtin_expect(!!(x), 1)
#define ORVEX_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define ORVEX_UNREACHABLE() __builtin_unreachable()
#else
#define ORVEX_PRINTF_LIKE(fmtIndex, firstArg)
#define ORVEX_LIKELY(x) (x)
#define ORVEX_UNLIKELY(x) (x)
#define ORVEX_UNREACHABLE() ((void)0)
#endif
