#include "DSI/DSIDriverProperties.h"

namespace Orvex {
namespace DSI {

namespace {

const struct
{
    std::int32_t m_infoKey;
    DSIDriverPropertyKey m_key;
} s_driverInfoKeys[] = {
    { 77, DSI_DRIVER_DRIVER_ODBC_VER },              // SQL_DRIVER_ODBC_VER
    { 84, DSI_DRIVER_FILE_USAGE },                   // SQL_FILE_USAGE
    { 116, DSI_DRIVER_ACTIVE_ENVIRONMENTS },         // SQL_ACTIVE_ENVIRONMENTS
    { 152, DSI_DRIVER_ODBC_INTERFACE_CONFORMANCE },  // SQL_ODBC_INTERFACE_CONFORMANCE
    { 166, DSI_DRIVER_STANDARD_CLI_CONFORMANCE },    // SQL_STANDARD_CLI_CONFORMANCE
    { 10000, DSI_DRIVER_XOPEN_CLI_YEAR },            // SQL_XOPEN_CLI_YEAR
    { 10021, DSI_DRIVER_ASYNC_MODE },                // SQL_ASYNC_MODE
    { 10023, DSI_DRIVER_ASYNC_DBC_FUNCTIONS },       // SQL_ASYNC_DBC_FUNCTIONS
};

// Built while the library loads.
[[maybe_unused]] const DSIDriverProperties& s_loadTimeInstance = DSIDriverProperties::GetInstance();

} // namespace

DSIDriverProperties::DSIDriverProperties()
{
    for (const auto& entry : s_driverInfoKeys)
    {
        m_driverInfoMap.emplace(entry.m_infoKey, entry.m_key);
    }
}

const DSIDriverProperties& DSIDriverProperties::GetInstance()
{
    static const DSIDriverProperties s_instance;
    return s_instance;
}

bool DSIDriverProperties::MapDriverInfoKeyToDSIDriverPropKey(long in_infoKey, DSIDriverPropertyKey& out_key) const
{
    const std::int64_t infoKey = in_infoKey;
    if ((infoKey < INT32_MIN) || (infoKey > INT32_MAX))
    {
        return false;
    }
    auto it = m_driverInfoMap.find(static_cast<std::int32_t>(infoKey));
    if (it == m_driverInfoMap.end())
    {
        return false;
    }
    out_key = it->second;
    return true;
}

} // namespace DSI
} // namespace Orvex
