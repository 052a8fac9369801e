#pragma once

#include "DSI/DSIEnvPropertyKey.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace DSI {

// Which ODBC environment attributes and SQLGetInfo items the environment's properties hold.
class DSIEnvProperties
{
public:
    static const DSIEnvProperties& GetInstance();

    // For SQLSetEnvAttr and SQLGetEnvAttr: true and the key when the attribute has a property;
    // otherwise false and the key is left unchanged.
    bool MapEnvAttrKeyToDSIEnvPropKey(long in_attribute, DSIEnvPropertyKey& out_key) const;

    // For SQLGetInfo, as above.
    bool MapEnvInfoKeyToDSIEnvPropKey(long in_infoKey, DSIEnvPropertyKey& out_key) const;

private:
    DSIEnvProperties();

    std::map<std::int32_t, DSIEnvPropertyKey> m_envAttrMap;
    std::map<std::int32_t, DSIEnvPropertyKey> m_envInfoMap;
};

} // namespace DSI
} // namespace Orvex
