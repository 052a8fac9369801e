// Reads one section of the driver manager's data-source file through the installer library's
// SQLGetPrivateProfileString, found at run time (the process first, then the configured names).
#ifndef ORVEX_ODBC_ODBCINIREADER_H
#define ORVEX_ODBC_ODBCINIREADER_H

#include "DSI/DSIConnSettingMaps.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace ODBC {

extern const char* const g_odbcini;
extern const char* const g_odbcinstinit;

class ODBCIniReader
{
public:
    enum Source
    {
        ODBC_INI = 0,
        ODBCINST_INI = 1
    };

    // Adds every key of the section with its value (wide text); no keys adds nothing.
    static void GetKeyValuePairs(
        Source in_source,
        const Support::orvex_wstring& in_section,
        DSI::DSIConnSettingRequestMap& io_settings,
        Support::ILogger* in_logger);

    static void UnloadODBCInstLib();

private:
    ODBCIniReader() = delete;
};

} // namespace ODBC
} // namespace Orvex

#endif
