// The table-type list of SQLTables: the supported table types in enumeration order, without a
// request to the service.
#pragma once

#include "DSI/DSIMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/VTableType.h"

#include <set>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VTableTypeMetadataSource : public DSI::DSIMetadataSource
{
public:
    VTableTypeMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, Support::ILogger* in_log);

    // Rewinds: the next Move starts again from the first type.
    void CloseCursor() override;
    // TABLE_TYPE: the name of the current type.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

private:
    const std::set<TableTypeEnum>* m_tableTypes;
    std::set<TableTypeEnum>::const_iterator m_currentType;
    Support::ILogger* m_log;
    bool m_started;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
