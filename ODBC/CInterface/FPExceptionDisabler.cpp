/*
 * Does the guard's slow work, reached only when an exception is unmasked: saving and replacing the
 * environment on entry, restoring it on exit.
 */
#include "CInterface/FPExceptionDisabler.h"

#include "orvextools/trace.h"

#include <cerrno>
#include <cstring>

namespace Orvex {
namespace ODBC {

bool FPExceptionDisabler::s_enabled = true;
bool FPExceptionDisabler::s_behaviourLogged = false;

void FPExceptionDisabler::DisableWhenRaised()
{
    if (0 == std::fetestexcept(FE_ALL_EXCEPT))
    {
        return;
    }
    std::memset(&m_savedEnvironment, 0, sizeof(m_savedEnvironment));
    errno = 0;
    // On success the flags are cleared and traps are off; on failure m_disabled stays false, so
    // the destructor skips Restore.
    m_disabled = (0 == std::feholdexcept(&m_savedEnvironment));
    if (!m_disabled)
    {
        ORVEX_TRACE(1, "%s", "feholdexcept failed:");
    }
    else if (!s_behaviourLogged)
    {
        s_behaviourLogged = true;
        ORVEX_TRACE(1, "%s", "FPExceptionDisabler enabled.");
    }
}

void FPExceptionDisabler::Restore()
{
    errno = 0;
    // feupdateenv raises again whatever flags are set, so the call's own flags are cleared first.
    if (0 != std::feclearexcept(FE_ALL_EXCEPT))
    {
        ORVEX_TRACE(1, "%s", "feclearexcept(FE_ALL_EXCEPT) failed:");
    }
    errno = 0;
    if (0 != std::feupdateenv(&m_savedEnvironment))
    {
        ORVEX_TRACE(1, "%s", "feupdateenv() failed:");
    }
}

} // namespace ODBC
} // namespace Orvex
