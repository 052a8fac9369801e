// A table's primary key, read from the table's constraints through a table-resource provider and
// kept by table reference; a table without one keeps null.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/MetadataProviderBase.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesGetProvider.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrimaryKey.h"

#include <map>
#include <memory>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class PrimaryKeyProvider : public MetadataProviderBase<TablesGetProvider>
{
public:
    typedef std::shared_ptr<const CorvantaApi::PrimaryKey> PrimaryKeyPtr;

    // A null table-resource provider: the provider makes its own.
    PrimaryKeyProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables);
    PrimaryKeyProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       const VantuSettings& in_settings);
    ~PrimaryKeyProvider() override;

    // Null when the table has no resource, no constraints or no primary key.
    virtual PrimaryKeyPtr GetPrimaryKey(const CorvantaApi::TableReference& in_table, bool in_forceRefresh);

private:
    std::map<CorvantaApi::TableReference, PrimaryKeyPtr> m_primaryKeys;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
