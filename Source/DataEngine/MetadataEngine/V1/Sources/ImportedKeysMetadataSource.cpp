/*
 * Lists the keys held by the named foreign-key tables, whatever tables they refer to. The
 * constructor triggers the fetch, which resolves the tables through the base, asks the shared
 * foreign-keys provider for each one's keys and lets the base turn them into rows. The base then
 * serves those rows.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/ImportedKeysMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

ImportedKeysMetadataSource::ImportedKeysMetadataSource(Support::ILogger* in_log,
                                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                       const VantuSettings& in_settings,
                                                       const DSI::DSIMetadataRestrictions& in_restrictions,
                                                       bool in_metadataId) :
    AbstractForeignKeysMetadataSource(in_log, std::move(in_clientManager), in_settings, in_restrictions, in_metadataId)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "ImportedKeysMetadataSource", "ImportedKeysMetadataSource");
    // An empty result is a warning, not a failure: the source is still built and simply has no
    // rows.
    if (!FetchConstraints())
    {
        WARNING_LOG(m_log, METADATA_LOG_NAMESPACE, "ImportedKeysMetadataSource", "ImportedKeysMetadataSource",
                    "No imported foreign keys found for the given table restrictions.");
    }
}

bool ImportedKeysMetadataSource::FetchConstraints()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "ImportedKeysMetadataSource", "FetchConstraints");
    for (const CorvantaApi::Table& table :
         ListCandidateTables(DSI::DSI_FKTABLE_CAT_COLUMN_TAG, DSI::DSI_FKTABLE_SCHEM_COLUMN_TAG, DSI::DSI_FKTABLE_NAME_COLUMN_TAG))
    {
        // Without a reference there is nothing to ask the provider for, so such an entry is passed
        // over and the rest still count.
        if (!table.m_tableReference)
        {
            continue;
        }
        for (const CorvantaApi::ForeignKey& key : m_foreignKeysProvider->GetForeignKeys(*table.m_tableReference, false))
        {
            // No filter on the referenced table applies. A table with one single-column key and
            // one two-column key gives three rows, with sequence numbers 1, then 1 and 2.
            AppendKeyRows(*table.m_tableReference, key);
        }
    }
    return !m_rows.empty();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
