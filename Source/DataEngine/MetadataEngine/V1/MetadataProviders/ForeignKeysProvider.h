// A table's own foreign keys, read from its constraints through a table-resource provider and kept
// by table reference; and the foreign keys of other tables that refer to a table's primary key (its
// exported keys), found by a query on the information-schema views of the table's dataset.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ForeignKeyOutputRow.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/MetadataProviderBase.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesGetProvider.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ForeignKey.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
struct VantuConnectionContext;
class VantuExecutionContext;
namespace MetadataEngine {
namespace V1 {

class ForeignKeysProvider : public MetadataProviderBase<TablesGetProvider>
{
public:
    // A null table-resource provider: the provider makes its own.
    ForeignKeysProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                        const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables);
    ForeignKeysProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                        const VantuSettings& in_settings);
    ~ForeignKeysProvider() override;

    // The table's foreign keys in the service's order; a table without resource or constraints gives
    // none and is asked again next time.
    virtual std::vector<CorvantaApi::ForeignKey> GetForeignKeys(const CorvantaApi::TableReference& in_table,
                                                               bool in_forceRefresh);

    // The key columns of other tables that refer to the table's primary key, ordered by the referring
    // key's project, dataset, table and column position. None, without a query, for a dataset id
    // holding a full stop. The query runs in the table's location on the calling thread.
    virtual std::vector<ForeignKeyOutputRow> GetExportedKeys(
        const CorvantaApi::TableReference& in_table,
        const std::string& in_location,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);

    // The query text for the table in the location; its names are quoted and the location must be a
    // region name (letters, digits and "-"), else "VAPIErr".
    static std::string ExportedKeysQuery(const CorvantaApi::TableReference& in_table, const std::string& in_location);

private:
    std::map<CorvantaApi::TableReference, std::vector<CorvantaApi::ForeignKey>> m_foreignKeys;
    // The state of the last exported-keys query.
    std::unique_ptr<VantuExecutionContext> m_executionContext;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
