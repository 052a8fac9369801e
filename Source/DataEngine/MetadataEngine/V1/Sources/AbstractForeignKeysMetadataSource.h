// The base of the three SQLForeignKeys sources: every row is computed when the source is made,
// through the list providers and the foreign-keys provider, and then walked in order.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/DatasetsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ForeignKeysProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ProjectsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"

#include <memory>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class AbstractForeignKeysMetadataSource : public VAbstractMetadataSource
{
public:
    ~AbstractForeignKeysMetadataSource() override;

    // PKTABLE_CAT to DEFERRABILITY of the current row; the rules and deferrability are NULL.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // Fills the rows; whether there is one.
    virtual bool FetchConstraints() = 0;
    bool MoveToNextConstraint();

protected:
    AbstractForeignKeysMetadataSource(Support::ILogger* in_log,
                                      std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                      const VantuSettings& in_settings,
                                      const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId);

    // The tables that the catalog, schema and table restrictions of one side name.
    TablesListProvider::Tables ListCandidateTables(DSI::DSIOutputMetadataColumnTag in_catalogTag,
                                                   DSI::DSIOutputMetadataColumnTag in_schemaTag,
                                                   DSI::DSIOutputMetadataColumnTag in_tableTag);
    // One row per column reference of the key of the table, numbered from 1.
    void AppendKeyRows(const CorvantaApi::TableReference& in_table, const CorvantaApi::ForeignKey& in_key);

    const bool m_metadataId;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    bool m_started;
    std::vector<ForeignKeyOutputRow> m_rows;
    std::vector<ForeignKeyOutputRow>::size_type m_currentRow;
    std::shared_ptr<ProjectsListProvider> m_projectsProvider;
    std::shared_ptr<DatasetsListProvider> m_datasetsProvider;
    std::shared_ptr<TablesListProvider> m_tablesProvider;
    std::shared_ptr<ForeignKeysProvider> m_foreignKeysProvider;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
