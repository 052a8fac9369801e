// Only a foreign-key table named: the foreign keys that the named tables hold.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Sources/AbstractForeignKeysMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class ImportedKeysMetadataSource : public AbstractForeignKeysMetadataSource
{
public:
    ImportedKeysMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                               const VantuSettings& in_settings, const DSI::DSIMetadataRestrictions& in_restrictions,
                               bool in_metadataId);
    bool FetchConstraints() override;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
