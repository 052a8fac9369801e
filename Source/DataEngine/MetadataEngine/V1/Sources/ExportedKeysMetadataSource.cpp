/*
 * Collects the rows for keys that point at the named primary-key tables. Unlike a walk over the
 * keys a table holds, this starts from the referenced table, so the provider has to find the
 * referring tables and hands back finished rows. The constructor fills the base's row list table
 * by table, in the order of the listing.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/ExportedKeysMetadataSource.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The base takes over the client manager by move, so the initialisers here use the base's
// m_clientManager; the parameter is empty by then. The settings are kept by reference and must
// outlive the source.
ExportedKeysMetadataSource::ExportedKeysMetadataSource(Support::ILogger* in_log,
                                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                       const VantuSettings& in_settings,
                                                       const DSI::DSIMetadataRestrictions& in_restrictions,
                                                       bool in_metadataId) :
    AbstractForeignKeysMetadataSource(in_log, std::move(in_clientManager), in_settings, in_restrictions, in_metadataId),
    m_connectionContext(&in_settings.m_enableSession),
    m_settings(in_settings),
    m_tablesGetProvider(std::make_shared<TablesGetProvider>(in_log, m_clientManager, in_settings))
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "ExportedKeysMetadataSource", "ExportedKeysMetadataSource");
    // The table provider and connection context are used by the fetch, so it can run only in the
    // body, after the members are set.
    if (!FetchConstraints())
    {
        WARNING_LOG(m_log, METADATA_LOG_NAMESPACE, "ExportedKeysMetadataSource", "ExportedKeysMetadataSource",
                    "No exported foreign keys found for the given table restrictions.");
    }
}

bool ExportedKeysMetadataSource::FetchConstraints()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "ExportedKeysMetadataSource", "FetchConstraints");
    for (const CorvantaApi::Table& table :
         ListCandidateTables(DSI::DSI_PKTABLE_CAT_COLUMN_TAG, DSI::DSI_PKTABLE_SCHEM_COLUMN_TAG, DSI::DSI_PKTABLE_NAME_COLUMN_TAG))
    {
        if (!table.m_tableReference)
        {
            continue;
        }
        // The location is taken from the table's own resource, fetched here per table. If no
        // resource comes back, the table is still queried, without a location.
        const TablesGetProvider::TablePtr resource = m_tablesGetProvider->GetTable(*table.m_tableReference, false);
        std::vector<ForeignKeyOutputRow> rows = m_foreignKeysProvider->GetExportedKeys(
            *table.m_tableReference, resource ? resource->m_location : std::string(), m_settings, m_connectionContext,
            m_clientManager);
        // Appending keeps the rows of earlier tables. The local vector is not needed again, so its
        // rows are moved, not copied.
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return !m_rows.empty();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
