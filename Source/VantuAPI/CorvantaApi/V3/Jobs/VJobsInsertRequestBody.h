// The root of a jobs.insert body: "jobReference" and "configuration".
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyDocument.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobConfiguration.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsInsertRequestBody : public VRequestBodyDocument
{
public:
    // Owns an empty configuration and job reference, not written.
    VJobsInsertRequestBody();
    ~VJobsInsertRequestBody() override;

    VJobsInsertRequestBody* SetJobReference(Support::AutoPtr<VJobReference>& io_reference);
    VJobsInsertRequestBody* SetJobConfiguration(Support::AutoPtr<VJobConfiguration>& io_configuration);

    VJobConfiguration* GetJobConfiguration() const { return m_configuration.Get(); }
    const VJobReference* GetJobReference() const { return m_reference.Get(); }

private:
    Support::AutoPtr<VJobConfiguration> m_configuration;
    Support::AutoPtr<VJobReference> m_reference;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
