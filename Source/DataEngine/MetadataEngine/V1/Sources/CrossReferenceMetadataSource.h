// Both tables named: the foreign keys of the foreign-key tables that refer to one of the
// primary-key tables.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Sources/AbstractForeignKeysMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class CrossReferenceMetadataSource : public AbstractForeignKeysMetadataSource
{
public:
    CrossReferenceMetadataSource(Support::ILogger* in_log,
                                 std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                 const VantuSettings& in_settings, const DSI::DSIMetadataRestrictions& in_restrictions,
                                 bool in_metadataId);
    bool FetchConstraints() override;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
