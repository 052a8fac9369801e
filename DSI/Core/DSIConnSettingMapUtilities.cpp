#include "DSI/DSIConnSettingMapUtilities.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

ConnectionSettingParser::SettingMap DSIConnSettingMapUtilities::ToSettingMap(
    const DSIConnSettingResponseMap& in_responseMap)
{
    ConnectionSettingParser::SettingMap settings;
    for (const DSIConnSettingResponseMap::value_type& entry : in_responseMap)
    {
        if (entry.second)
        {
            settings.emplace(entry.first, *entry.second);
        }
    }
    return settings;
}

void DSIConnSettingMapUtilities::DeleteSettings(DSIConnSettingResponseMap& io_responseMap)
{
    for (DSIConnSettingResponseMap::value_type& entry : io_responseMap)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    io_responseMap.clear();
}

} // namespace DSI
} // namespace Orvex
