/*
 * Translates ODBC environment attribute and info numbers into DSI environment property keys. Two
 * constant tables are copied into maps when the single instance is built, and both public mappers
 * go through Lookup, which reports an unknown number by returning false. GetInstance hands the
 * instance out as const.
 */
#include "DSI/DSIEnvProperties.h"

namespace Orvex {
namespace DSI {

namespace {

struct KeyMapping
{
    std::int32_t m_number;
    DSIEnvPropertyKey m_key;
};

const KeyMapping s_envAttrKeys[] = {
    { 200, DSI_ENV_ODBC_VERSION },              // SQL_ATTR_ODBC_VERSION
    { 203, DSI_ENV_APPLICATION_KEY },           // SQL_ATTR_APPLICATION_KEY
    { 204, DSI_ENV_PRIVATE_DRIVER_LOCATION },   // SQL_ATTR_PRIVATE_DRIVER_LOCATION
    { 10001, DSI_ENV_OUTPUT_NTS },              // SQL_ATTR_OUTPUT_NTS
};

const KeyMapping s_envInfoKeys[] = {
    { 0, DSI_ENV_MAX_DRIVER_CONNECTIONS },      // SQL_MAX_DRIVER_CONNECTIONS
};

bool Lookup(const std::map<std::int32_t, DSIEnvPropertyKey>& in_map, long in_number, DSIEnvPropertyKey& out_key)
{
    // Where long has 64 bits, the cast below would turn 4294967496 into 200 and match an attribute
    // by accident, so numbers outside 32 bits are rejected first. out_key is left untouched
    // whenever false is returned.
    const std::int64_t number = in_number;
    if ((number < INT32_MIN) || (number > INT32_MAX))
    {
        return false;
    }
    auto it = in_map.find(static_cast<std::int32_t>(number));
    if (it == in_map.end())
    {
        return false;
    }
    out_key = it->second;
    return true;
}

// Built while the library loads.
[[maybe_unused]] const DSIEnvProperties& s_loadTimeInstance = DSIEnvProperties::GetInstance();

} // namespace

DSIEnvProperties::DSIEnvProperties()
{
    for (const KeyMapping& entry : s_envAttrKeys)
    {
        // emplace keeps the first entry, so a number repeated in the table would not replace the
        // earlier key.
        m_envAttrMap.emplace(entry.m_number, entry.m_key);
    }
    for (const KeyMapping& entry : s_envInfoKeys)
    {
        m_envInfoMap.emplace(entry.m_number, entry.m_key);
    }
}

const DSIEnvProperties& DSIEnvProperties::GetInstance()
{
    static const DSIEnvProperties s_instance;
    return s_instance;
}

bool DSIEnvProperties::MapEnvAttrKeyToDSIEnvPropKey(long in_attribute, DSIEnvPropertyKey& out_key) const
{
    return Lookup(m_envAttrMap, in_attribute, out_key);
}

bool DSIEnvProperties::MapEnvInfoKeyToDSIEnvPropKey(long in_infoKey, DSIEnvPropertyKey& out_key) const
{
    return Lookup(m_envInfoMap, in_infoKey, out_key);
}

} // namespace DSI
} // namespace Orvex
