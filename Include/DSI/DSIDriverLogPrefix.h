#pragma once

// The prefix of the driver's log-file names: "<user>_<process id>_" while the setting
// "UseLogPrefix" is on (it is when unset), so that processes and users sharing a log folder
// write separate files. Built once per process unless replaced.

#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DSI {

class DSIDriverLogPrefix
{
public:
    // The base name of the driver log.
    static const char* const DRIVER_LOG_FILE_NAME;

    // "UseLogPrefix": on when unset, else on for "true" or "1" in any case.
    static bool IsLogPrefixOn();

    // The stored prefix; when it is empty and the setting is on, it is built first from the
    // current user's name and the process id (it stays empty while the platform is not set up).
    static Support::orvex_wstring GetDriverLogPrefix();

    static void SetDriverLogPrefix(const Support::orvex_wstring& in_prefix);

    // GetDriverLogPrefix() followed by DRIVER_LOG_FILE_NAME.
    static Support::orvex_wstring GetDriverLogFileName();
};

} // namespace DSI
} // namespace Orvex
