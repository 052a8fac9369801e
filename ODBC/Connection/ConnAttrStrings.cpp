/*
 * Turns the number of a connection attribute into its ODBC name for log text. The lookup goes
 * through one table that is built on the first call and never changed afterwards, so several
 * threads can read it without a lock.
 */
#include "Connection/ConnAttrStrings.h"

namespace Orvex
{
namespace ODBC
{
    const std::map<std::int32_t, std::string>& ConnAttrStrings::GetMap()
    {
        static const std::map<std::int32_t, std::string> s_map = {
            {0, "SQL_ATTR_QUERY_TIMEOUT"},
            {1, "SQL_ATTR_MAX_ROWS"},
            {4, "SQL_ATTR_ASYNC_ENABLE"},
            {101, "SQL_ATTR_ACCESS_MODE"},
            {102, "SQL_ATTR_AUTOCOMMIT"},
            {103, "SQL_ATTR_LOGIN_TIMEOUT"},
            {106, "SQL_ATTR_TRANSLATE_LIB"},
            {107, "SQL_ATTR_TRANSLATE_OPTION"},
            {108, "SQL_ATTR_TXN_ISOLATION"},
            {109, "SQL_ATTR_CURRENT_CATALOG"},
            {111, "SQL_ATTR_QUIET_MODE"},
            {112, "SQL_ATTR_PACKET_SIZE"},
            {113, "SQL_ATTR_CONNECTION_TIMEOUT"},
            {114, "SQL_ATTR_DISCONNECT_BEHAVIOR"},
            {115, "SQL_ATTR_ANSI_APP"},
            {116, "SQL_ATTR_RESET_CONNECTION"},
            {117, "SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE"},
            {122, "SQL_ATTR_CREDENTIALS"},
            {123, "SQL_ATTR_REFRESH_CONNECTION"},
            {1207, "SQL_ATTR_ENLIST_IN_DTC"},
            {1208, "SQL_ATTR_ENLIST_IN_XA"},
            {1209, "SQL_ATTR_CONNECTION_DEAD"},
            {10001, "SQL_ATTR_AUTO_IPD"},
            {10014, "SQL_ATTR_METADATA_ID"},
        };
        return s_map;
    }

    const char* ConnAttrStrings::GetName(std::int32_t in_attribute)
    {
        const std::map<std::int32_t, std::string>& names = GetMap();
        std::map<std::int32_t, std::string>::const_iterator it = names.find(in_attribute);
        // The pointer refers to a literal or to a string inside the static table, so the caller
        // must not free it and may keep it while the program runs. A number that is not listed,
        // such as 105, gives the fallback text.
        return (it == names.end()) ? "Unknown Attribute" : it->second.c_str();
    }
}
}
