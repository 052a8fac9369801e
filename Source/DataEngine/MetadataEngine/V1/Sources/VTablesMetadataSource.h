// SQLTables: one row per table of every dataset that the datasets level walks, in the order of the
// service's pages. The tables level of the columns source.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTablesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VDatasetsMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VTablesMetadataSource : public VDatasetsMetadataSource
{
public:
    // With the metadata-id flag off, a TABLE_NAME restriction is the one table listed.
    VTablesMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                          const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                          const VantuSettings& in_settings);
    ~VTablesMetadataSource() override;

    // TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE and REMARKS of the current table.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    // Takes the catalog, schema and table filters; with FilterTablesOnDefaultDataset and no schema
    // argument, the default dataset is the one listed.
    void PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // The row move, and the parent move of the columns source (out_newPage, when given, is set when a
    // further batch of tables was fetched); the tables fetcher is stopped at the end.
    bool MoveToNextTable(bool* out_newPage = nullptr);
    // The next tables of the current dataset, or of the next dataset that has any, posting the first
    // pages of a whole new batch of datasets at once; the batch may be emptied by the table filter.
    // False when no dataset remains.
    bool FetchNextSetOfTables();

protected:
    void StopFetchers() override;
    bool IsOnTable() const { return m_currentTable < m_tables.size(); }
    const CorvantaApi::TableReference& CurrentTable() const { return *m_tables[m_currentTable].m_tableReference; }
    // Takes the filter of one of the tables source's arguments; false for another tag.
    bool TakeTablesFilter(DSI::DSIMetadataFilter* in_filter);

    std::vector<CorvantaApi::Table> m_tables;
    std::uint32_t m_tableCount;
    std::unique_ptr<VTablesListFetcher> m_tablesFetcher;
    std::vector<CorvantaApi::Table>::size_type m_currentTable;
    DSI::DSIMetadataFilter* m_tableFilter;
    Support::orvex_wstring m_tableName;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
