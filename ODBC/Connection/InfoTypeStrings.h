#ifndef ORVEX_ODBC_INFOTYPESTRINGS_H
#define ORVEX_ODBC_INFOTYPESTRINGS_H

#include <cstdint>
#include <map>
#include <string>

namespace Orvex
{
namespace ODBC
{
    // ODBC names of SQLGetInfo information types, for log lines.
    class InfoTypeStrings
    {
    public:
        static const std::map<std::uint16_t, std::string>& GetMap();

        // The name, or "Unknown InfoType".
        static const char* GetName(std::uint16_t in_infoType);
    };
}
}

#endif
