// Scope guard of every exported call. A raised floating-point exception flag can trap only where
// that exception is unmasked: then, when flags are already raised on entry, the guard saves the
// caller's environment, runs the call in non-stop mode and on exit gives the caller back exactly
// the flags and traps it had. With every exception masked (the run time's default) it changes
// nothing, and the flags the call raises stay raised.
#pragma once

#include <cfenv>

namespace Orvex {
namespace ODBC {

class FPExceptionDisabler
{
public:
    // Inline in every exported call.
    __attribute__((always_inline)) FPExceptionDisabler() : m_enabled(s_enabled), m_disabled(false)
    {
        if (m_enabled && AnyExceptionUnmasked())
        {
            DisableWhenRaised();
        }
    }

    ~FPExceptionDisabler()
    {
        if (m_enabled && m_disabled)
        {
            Restore();
        }
    }

    FPExceptionDisabler(const FPExceptionDisabler&) = delete;
    FPExceptionDisabler& operator=(const FPExceptionDisabler&) = delete;

    // Whether any exception of FE_ALL_EXCEPT is unmasked on the calling thread, in the x87 unit
    // or in the SSE unit.
    __attribute__((always_inline)) static bool AnyExceptionUnmasked();

    // False when the setting SkipFPExceptionDisable is true.
    static bool s_enabled;

    // The one-time trace line has been written.
    static bool s_behaviourLogged;

private:
    void DisableWhenRaised();
    void Restore();

    std::fenv_t m_savedEnvironment;
    bool m_enabled;
    bool m_disabled;
};

inline bool FPExceptionDisabler::AnyExceptionUnmasked()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // A set bit masks: the x87 control word holds the masks in the flags' own positions, the SSE
    // control register seven bits higher.
    static_assert(0x3D == FE_ALL_EXCEPT, "the x86 exception bits");
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    unsigned int masks = control;
#if defined(__x86_64__) || defined(__SSE__)
    const bool sse = true;
#else
    const bool sse = __builtin_cpu_supports("sse");
#endif
    if (sse)
    {
        unsigned int status = 0;
        __asm__ __volatile__("stmxcsr %0" : "=m"(status));
        masks &= status >> 7;
    }
    return FE_ALL_EXCEPT != (masks & FE_ALL_EXCEPT);
#elif defined(__GLIBC__)
    return 0 != fegetexcept();
#else
    return true;
#endif
}

} // namespace ODBC
} // namespace Orvex
