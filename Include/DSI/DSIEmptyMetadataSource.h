#pragma once

#include "DSI/DSIMetadataSource.h"

namespace Orvex {
namespace DSI {

// A source without rows: it stands in when the data store has none for a catalog call.
class DSIEmptyMetadataSource : public DSIMetadataSource
{
public:
    explicit DSIEmptyMetadataSource(const DSIMetadataRestrictions& in_restrictions);

    void CloseCursor() override;
    // NULL, false.
    bool GetMetadata(
        DSIOutputMetadataColumnTag in_columnTag,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // False.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;
};

} // namespace DSI
} // namespace Orvex
