/*
 * Looks up a table's primary key in the constraints of its table resource and remembers the answer
 * per table reference in m_primaryKeys. A call is served from that map unless a refresh is forced;
 * otherwise GetTable of the table-resource provider supplies the resource, with the refresh flag
 * passed on.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/PrimaryKeyProvider.h"

#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The client manager is copied into the base because the helper in the same argument list needs it
// too, and arguments are evaluated in no fixed order.
PrimaryKeyProvider::PrimaryKeyProvider(Support::ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables) :
    MetadataProviderBase<TablesGetProvider>(
        in_logger, in_clientManager, in_settings,
        TablesGetProviderOrOwn(in_logger, in_clientManager, in_settings, std::move(in_tables)))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, "PrimaryKeyProvider", "PrimaryKeyProvider");
}

PrimaryKeyProvider::PrimaryKeyProvider(Support::ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       const VantuSettings& in_settings) :
    PrimaryKeyProvider(in_logger, std::move(in_clientManager), in_settings, nullptr)
{
}

PrimaryKeyProvider::~PrimaryKeyProvider() = default;

PrimaryKeyProvider::PrimaryKeyPtr PrimaryKeyProvider::GetPrimaryKey(const CorvantaApi::TableReference& in_table,
                                                                    bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, "PrimaryKeyProvider", "GetPrimaryKey");
    if (!in_forceRefresh)
    {
        const auto cached = m_primaryKeys.find(in_table);
        if (m_primaryKeys.end() != cached)
        {
            return cached->second;
        }
    }
    else
    {
        m_primaryKeys[in_table].reset();
    }
    const TablesGetProvider::TablePtr table = m_fetcher->GetTable(in_table, in_forceRefresh);
    // A missing resource, missing constraints and constraints without a primary key all give a
    // null key, so the caller cannot tell them apart.
    PrimaryKeyPtr key = (table && table->m_tableConstraints) ? table->m_tableConstraints->m_primaryKey : PrimaryKeyPtr();
    // A null key is stored as well: a table found to have none is answered from the map until a
    // refresh, unlike in ForeignKeysProvider, which asks again when constraints are missing.
    m_primaryKeys[in_table] = key;
    return key;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
