/*
 * Holds the lock and the path strings that the DirectoryUtil getters share, and asks the dynamic
 * linker where this library was loaded from.
 */
#include "Support/DirectoryUtil.h"

#include <dlfcn.h>

namespace Orvex { namespace Support {

// Constructed together, in this order, when the library loads.
CriticalSection DirectoryUtil::DRIVER_PATH_CRITICAL_SECTION;
orvex_wstring DirectoryUtil::s_driverBinaryPath;
orvex_wstring DirectoryUtil::s_driverDirectoryPath;
orvex_wstring DirectoryUtil::s_driverLibFileName;

void DirectoryUtil::ReadDriverLibDirPathAndLibFileName()
{
    Dl_info info;
    // The function's own address identifies the module that contains it, whichever program loaded
    // it.
    if ((0 == dladdr(reinterpret_cast<void*>(&DirectoryUtil::ReadDriverLibDirPathAndLibFileName), &info)) ||
        !info.dli_fname)
    {
        return;
    }
    ExtractDriverLibDirPathAndLibFileName(orvex_wstring(info.dli_fname, ORVEX_NTS, orvex_wstring::s_appCharEncoding));
}

}}
