// Scope guard of every exported call: when floating-point exception flags are already raised on
// entry, it saves the caller's environment and runs the call in non-stop mode, and on exit gives
// the caller back exactly the flags and traps it had.
#pragma once

#include <cfenv>

namespace Orvex {
namespace ODBC {

class FPExceptionDisabler
{
public:
    FPExceptionDisabler();
    ~FPExceptionDisabler();

    FPExceptionDisabler(const FPExceptionDisabler&) = delete;
    FPExceptionDisabler& operator=(const FPExceptionDisabler&) = delete;

    // False when the setting SkipFPExceptionDisable is true.
    static bool s_enabled;

    // The one-time trace line has been written.
    static bool s_behaviourLogged;

private:
    std::fenv_t m_savedEnvironment;
    bool m_enabled;
    bool m_disabled;
};

} // namespace ODBC
} // namespace Orvex
