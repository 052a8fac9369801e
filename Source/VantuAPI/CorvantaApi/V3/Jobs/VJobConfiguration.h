// The "configuration" of a jobs.insert body: "dryRun" and "query".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfigurationQuery.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobConfiguration : public VRequestBodyObject<VJsonValue>
{
public:
    // Owns an empty query configuration, not written.
    VJobConfiguration();
    ~VJobConfiguration() override;

    VJobConfiguration* SetDryRun(bool in_dryRun);
    VJobConfiguration* SetQueryConfig(Support::AutoPtr<VJobConfigurationQuery>& io_query);

    bool IsDryRun() const { return m_dryRun; }
    VJobConfigurationQuery* GetQueryConfig() const { return m_query.Get(); }

private:
    bool m_dryRun;
    Support::AutoPtr<VJobConfigurationQuery> m_query;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
