// SQLPrimaryKeys: one row per column of the primary key of every table that the catalog, schema and
// table arguments name, all read when the source is made.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/DatasetsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/PrimaryKeyProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ProjectsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"

#include <map>
#include <memory>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class PrimaryKeysMetadataSource : public VAbstractMetadataSource
{
public:
    PrimaryKeysMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                              const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                              const VantuSettings& in_settings);
    ~PrimaryKeysMetadataSource() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // Reads the keys of the named tables; whether one was found.
    bool FetchConstraints();
    bool MoveToNextConstraint();

private:
    typedef std::map<CorvantaApi::TableReference, std::shared_ptr<const CorvantaApi::PrimaryKey>> Keys;

    const bool m_exactNames;
    bool m_started;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::shared_ptr<ProjectsListProvider> m_projectsProvider;
    std::shared_ptr<DatasetsListProvider> m_datasetsProvider;
    std::shared_ptr<TablesListProvider> m_tablesProvider;
    std::shared_ptr<PrimaryKeyProvider> m_primaryKeyProvider;
    Keys m_primaryKeys;
    Keys::const_iterator m_currentKey;
    std::vector<std::string>::const_iterator m_currentColumn;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
