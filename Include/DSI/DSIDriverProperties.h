#pragma once

#include "DSI/DSIDriverPropertyKey.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace DSI {

// Which SQLGetInfo items the driver's properties answer.
class DSIDriverProperties
{
public:
    static const DSIDriverProperties& GetInstance();

    // True and the key when the info number is in the table; otherwise false and the key is left
    // unchanged.
    bool MapDriverInfoKeyToDSIDriverPropKey(long in_infoKey, DSIDriverPropertyKey& out_key) const;

private:
    DSIDriverProperties();

    std::map<std::int32_t, DSIDriverPropertyKey> m_driverInfoMap;
};

} // namespace DSI
} // namespace Orvex
