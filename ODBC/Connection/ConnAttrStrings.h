#ifndef ORVEX_ODBC_CONNATTRSTRINGS_H
#define ORVEX_ODBC_CONNATTRSTRINGS_H

#include <cstdint>
#include <map>
#include <string>

namespace Orvex
{
namespace ODBC
{
    // ODBC names of connection attributes, for log lines.
    class ConnAttrStrings
    {
    public:
        static const std::map<std::int32_t, std::string>& GetMap();

        // The name, or "Unknown Attribute".
        static const char* GetName(std::int32_t in_attribute);
    };
}
}

#endif
