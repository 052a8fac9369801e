// SQLColumns: one row per column of every table that the tables level walks, the columns of a
// batch of tables read by one tables.get each, all posted together.
#pragma once

#include "DSI/DSIResultSetColumns.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTableColumnsFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VTablesMetadataSource.h"
#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {
class IColumn;
}
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VColumnsMetadataSource : public VTablesMetadataSource
{
public:
    // With the metadata-id flag off, a COLUMN_NAME restriction is kept for the columns fetcher.
    VColumnsMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                           const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                           const VantuSettings& in_settings);
    ~VColumnsMetadataSource() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    // The tables source's filters and the COLUMN_NAME filter.
    void PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    bool MoveToNextColumn();
    // The columns of the current table, or of the next table that has any, posting the tables.get
    // of a whole new batch of tables at once; the set may be emptied by the column filter. False
    // when no table remains.
    bool FetchNextSetOfColumns();

    // COLUMN_SIZE and BUFFER_LENGTH of the current column; "VInvalidUnsupportedSqlType" for a SQL
    // type without them.
    bool GetColumnSize(Support::SqlData* io_data);
    bool GetBufferLength(Support::SqlData* io_data);

protected:
    void StopFetchers() override;

private:
    // The two sizes of the current column.
    void Sizes(std::int32_t& out_columnSize, std::int32_t& out_bufferLength) const;

    DSI::DSIMetadataFilter* m_columnFilter;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    std::unique_ptr<VTableColumnsFetcher> m_columnsFetcher;
    Support::orvex_wstring m_columnName;
    DSI::IColumn* m_currentColumn;
    // 1-based position of the current column in m_columns; 0 before the first.
    std::uint16_t m_columnPosition;
    // The position in its table of each column of m_columns, from 1: the set may be narrowed by the
    // column filter, the columns keep the positions they have in the table.
    std::vector<std::int32_t> m_ordinals;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
