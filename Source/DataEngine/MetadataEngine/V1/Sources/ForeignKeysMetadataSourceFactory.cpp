/*
 * Maps the table names present in a foreign-keys request to one of three sources. Each source
 * reads its rows while being constructed, so Build does the whole fetch and an exception from it
 * reaches Build's caller.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/ForeignKeysMetadataSourceFactory.h"

#include "Source/DataEngine/MetadataEngine/V1/Sources/CrossReferenceMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/ExportedKeysMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/ImportedKeysMetadataSource.h"

#include <stdexcept>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// The settings are held by reference and must outlive the factory and the sources it makes that
// keep them.
ForeignKeysMetadataSourceFactory::ForeignKeysMetadataSourceFactory(
    Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    const VantuSettings& in_settings) :
    m_log(in_log), m_clientManager(std::move(in_clientManager)), m_settings(in_settings)
{
}

Support::AutoPtr<DSI::DSIMetadataSource> ForeignKeysMetadataSourceFactory::Build(
    const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId) const
{
    // Only the presence of a restriction counts here, not its text; a catalog or schema alone
    // selects nothing and ends in the throw.
    const bool foreign = (0 != in_restrictions.count(DSI::DSI_FKTABLE_NAME_COLUMN_TAG));
    const bool primary = (0 != in_restrictions.count(DSI::DSI_PKTABLE_NAME_COLUMN_TAG));
    // The pair must be tested first, or the single-name branch below would take it and ignore the
    // primary-key table. For example, orders as foreign table with customers as primary table
    // gives the cross reference; orders alone gives its imported keys.
    if (foreign && primary)
    {
        return Support::AutoPtr<DSI::DSIMetadataSource>(
            new CrossReferenceMetadataSource(m_log, m_clientManager, m_settings, in_restrictions, in_metadataId));
    }
    if (foreign)
    {
        return Support::AutoPtr<DSI::DSIMetadataSource>(
            new ImportedKeysMetadataSource(m_log, m_clientManager, m_settings, in_restrictions, in_metadataId));
    }
    if (primary)
    {
        return Support::AutoPtr<DSI::DSIMetadataSource>(
            new ExportedKeysMetadataSource(m_log, m_clientManager, m_settings, in_restrictions, in_metadataId));
    }
    throw std::runtime_error("Must specify either a foreign key table or a primary key table.");
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
