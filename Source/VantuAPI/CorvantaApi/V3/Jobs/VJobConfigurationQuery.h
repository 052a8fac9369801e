// The "query" configuration of a jobs.insert body.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VTableReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VEncryptionConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryParameters.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryProperties.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobConfigurationQuery : public VRequestBodyObject<VJsonValue>,
                               public VHasQueryParameters<VJobConfigurationQuery>,
                               public VHasQueryProperties<VJobConfigurationQuery>
{
public:
    // Owns an empty encryption configuration and table reference, not written.
    VJobConfigurationQuery();
    ~VJobConfigurationQuery() override;

    VJobConfigurationQuery* SetQuery(std::string in_query);
    VJobConfigurationQuery* SetWriteDisposition(std::string in_disposition);
    VJobConfigurationQuery* SetUseLegacySql(bool in_useLegacySql);
    VJobConfigurationQuery* SetUseQueryCache(bool in_useQueryCache);
    VJobConfigurationQuery* SetAllowLargeResults(bool in_allowLargeResults);
    VJobConfigurationQuery* SetCreateSession(bool in_createSession);
    VJobConfigurationQuery* SetDefaultDataset(Support::AutoPtr<VDatasetReference>& io_dataset);
    VJobConfigurationQuery* SetDestinationTable(Support::AutoPtr<VTableReference>& io_table);
    VJobConfigurationQuery* SetDestinationEncryptionConfig(Support::AutoPtr<VEncryptionConfiguration>& io_config);

    // One "formatOptions" object holding only this pair; a second call replaces it.
    VJobConfigurationQuery* SetFormatOptions(std::string in_key, std::string in_value);

    VJobConfigurationQuery* SetParameterMode(std::string in_mode) override;
    VJobConfigurationQuery* SetQueryParameters(Support::AutoPtr<VQueryParameters>& io_parameters) override;
    VJobConfigurationQuery* SetQueryProperties(Support::AutoPtr<VQueryProperties>& io_properties) override;

    const VTableReference* GetDestinationTable() const { return m_destinationTable.Get(); }
    const VEncryptionConfiguration* GetDestinationEncryptionConfig() const { return m_encryption.Get(); }
    const std::string& GetQuery() const { return m_query; }

private:
    Support::AutoPtr<VDatasetReference> m_defaultDataset;
    Support::AutoPtr<VEncryptionConfiguration> m_encryption;
    Support::AutoPtr<VTableReference> m_destinationTable;
    std::string m_formatOptionKey;
    std::string m_formatOptionValue;
    std::string m_query;
    std::string m_writeDisposition;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
