/*
 * Builds the rows for the foreign keys that run between two named groups of tables. The
 * constructor runs the whole fetch: both groups are resolved through the base's table listing, the
 * primary-key side is reduced to a set of references, and each foreign-key table's keys are kept
 * only if they point into that set. Kept keys go to the base's row list, which the base then
 * walks.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/CrossReferenceMetadataSource.h"

#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include <set>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

CrossReferenceMetadataSource::CrossReferenceMetadataSource(Support::ILogger* in_log,
                                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                           const VantuSettings& in_settings,
                                                           const DSI::DSIMetadataRestrictions& in_restrictions,
                                                           bool in_metadataId) :
    AbstractForeignKeysMetadataSource(in_log, std::move(in_clientManager), in_settings, in_restrictions, in_metadataId)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "CrossReferenceMetadataSource", "CrossReferenceMetadataSource");
    // The base must be complete first, as the fetch uses its restrictions and providers. A virtual
    // call from a constructor reaches this class's own override, so a further derived class could
    // not replace the fetch here. Finding nothing only logs a warning and leaves a source without
    // rows.
    if (!FetchConstraints())
    {
        WARNING_LOG(m_log, METADATA_LOG_NAMESPACE, "CrossReferenceMetadataSource", "CrossReferenceMetadataSource",
                    "No cross reference foreign keys found for the given table restrictions.");
    }
}

bool CrossReferenceMetadataSource::FetchConstraints()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, "CrossReferenceMetadataSource", "FetchConstraints");
    const TablesListProvider::Tables foreign =
        ListCandidateTables(DSI::DSI_FKTABLE_CAT_COLUMN_TAG, DSI::DSI_FKTABLE_SCHEM_COLUMN_TAG, DSI::DSI_FKTABLE_NAME_COLUMN_TAG);
    // The primary-key tables by their whole references: a key to a table of the same name in another
    // project or dataset is not one of theirs.
    std::set<CorvantaApi::TableReference> primary;
    for (const CorvantaApi::Table& table :
         ListCandidateTables(DSI::DSI_PKTABLE_CAT_COLUMN_TAG, DSI::DSI_PKTABLE_SCHEM_COLUMN_TAG, DSI::DSI_PKTABLE_NAME_COLUMN_TAG))
    {
        if (table.m_tableReference)
        {
            primary.insert(*table.m_tableReference);
        }
    }
    for (const CorvantaApi::Table& table : foreign)
    {
        if (!table.m_tableReference)
        {
            continue;
        }
        // The keys are read from the foreign-key side, since the table that holds a key also names
        // the table it refers to.
        for (const CorvantaApi::ForeignKey& key : m_foreignKeysProvider->GetForeignKeys(*table.m_tableReference, false))
        {
            // The null test must come before the dereference. With orders holding keys to
            // customers and items, and only customers named on the primary side, just the first
            // key gives rows: two if it spans two columns.
            if (key.m_referencedTable && (0 != primary.count(*key.m_referencedTable)))
            {
                AppendKeyRows(*table.m_tableReference, key);
            }
        }
    }
    return !m_rows.empty();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
