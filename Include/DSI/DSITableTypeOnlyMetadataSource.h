#pragma once

#include "DSI/DSIMetadataSource.h"
#include "Support/orvex_wstring.h"

#include <cstddef>
#include <vector>

namespace Orvex {
namespace DSI {

// Lists a fixed set of table types, one per row, in TABLE_TYPE (tag 3).
class DSITableTypeOnlyMetadataSource : public DSIMetadataSource
{
public:
    // "TABLE", "SYSTEM TABLE" and "VIEW".
    explicit DSITableTypeOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions);
    DSITableTypeOnlyMetadataSource(
        const DSIMetadataRestrictions& in_restrictions,
        const std::vector<Support::orvex_wstring>& in_tableTypes);

    // The next Move starts again from the first type.
    void CloseCursor() override;
    // Tag 3 only: BadColumnException "InvalidColumnNum" with the tag for any other.
    bool GetMetadata(
        DSIOutputMetadataColumnTag in_columnTag,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // DSI_DIR_NEXT only ("ResultSetTraverseDirNotSupported" with the direction); the offset is
    // ignored.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

private:
    bool m_hasStarted;
    std::vector<Support::orvex_wstring> m_tableTypes;
    std::size_t m_current;
};

} // namespace DSI
} // namespace Orvex
