// Only a primary-key table named: the foreign keys of other tables that refer to its primary key,
// read by an information-schema query per named table.
#pragma once

#include "Source/Core/VantuConnectionContext.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/AbstractForeignKeysMetadataSource.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class ExportedKeysMetadataSource : public AbstractForeignKeysMetadataSource
{
public:
    ExportedKeysMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                               const VantuSettings& in_settings, const DSI::DSIMetadataRestrictions& in_restrictions,
                               bool in_metadataId);
    bool FetchConstraints() override;

private:
    VantuConnectionContext m_connectionContext;
    const VantuSettings& m_settings;
    std::shared_ptr<TablesGetProvider> m_tablesGetProvider;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
