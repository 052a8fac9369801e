// Chooses the source of SQLForeignKeys from the table names given.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Sources/AbstractForeignKeysMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class ForeignKeysMetadataSourceFactory
{
public:
    ForeignKeysMetadataSourceFactory(Support::ILogger* in_log,
                                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                     const VantuSettings& in_settings);

    // The runtime error "Must specify either a foreign key table or a primary key table." without
    // a table name.
    Support::AutoPtr<DSI::DSIMetadataSource> Build(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                   bool in_metadataId) const;

private:
    Support::ILogger* m_log;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    const VantuSettings& m_settings;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
