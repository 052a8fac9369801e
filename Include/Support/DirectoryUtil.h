// Where the driver library lies: found once through the dynamic loader, then kept for the life of
// the process.
#ifndef ORVEX_SUPPORT_DIRECTORYUTIL_H
#define ORVEX_SUPPORT_DIRECTORYUTIL_H

#include <string>

#include "Support/CriticalSection.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class DirectoryUtil
{
public:
    // Each getter first looks for the location while its value is still null; a location that
    // cannot be found leaves the values null (empty for the callers) and is looked for again.
    static const orvex_wstring& GetBinaryPath();
    // The directory, ending in "/".
    static const orvex_wstring& GetDirectoryPath();
    static const orvex_wstring& GetDriverLibFileName();

    // Asks the loader for the object that holds this code.
    static void ReadDriverLibDirPathAndLibFileName();

    // Fills the three values from a path holding a "/"; any other path changes nothing.
    static void ExtractDriverLibDirPathAndLibFileName(const orvex_wstring& in_path);

    // False for an empty path, else true unless the path starts with "/".
    static bool IsPathRelative(const std::string& in_path);
    static bool IsPathRelative(const orvex_wstring& in_path);

private:
    static const orvex_wstring& GetFound(const orvex_wstring& in_value);

    static orvex_wstring s_driverBinaryPath;
    static orvex_wstring s_driverDirectoryPath;
    static orvex_wstring s_driverLibFileName;
    static CriticalSection DRIVER_PATH_CRITICAL_SECTION;
};

}}

#endif
