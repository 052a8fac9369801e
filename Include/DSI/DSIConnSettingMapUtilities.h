#pragma once

#include "DSI/DSIConnSettingMaps.h"
#include "Support/ConnectionSettingParser.h"

namespace Orvex {
namespace DSI {

// Helpers for the owners of settings response maps.
class DSIConnSettingMapUtilities
{
public:
    // Copies of the settings, keyed alike, for the browse-connect string builder
    // (ConnectionSettingParser::BuildConnectionString). Null entries are skipped.
    static Support::ConnectionSettingParser::SettingMap ToSettingMap(const DSIConnSettingResponseMap& in_responseMap);

    // Deletes every setting and empties the map.
    static void DeleteSettings(DSIConnSettingResponseMap& io_responseMap);

private:
    DSIConnSettingMapUtilities() = delete;
};

} // namespace DSI
} // namespace Orvex
