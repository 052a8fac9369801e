// The jobs.query body; each member is written when its setter is called.
#pragma once

#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyDocument.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryParameters.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VHasQueryProperties.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// Both base templates take this class as their argument, and the overrides below return this type,
// so they chain with the setters declared here.
class VJobsQueryRequestBody : public VRequestBodyDocument,
                              public VHasQueryParameters<VJobsQueryRequestBody>,
                              public VHasQueryProperties<VJobsQueryRequestBody>
{
public:
    VJobsQueryRequestBody();
    ~VJobsQueryRequestBody() override;

    VJobsQueryRequestBody* SetQuery(std::string in_query);
    VJobsQueryRequestBody* SetDryRun(bool in_dryRun);
    VJobsQueryRequestBody* SetUseLegacySql(bool in_useLegacySql);
    VJobsQueryRequestBody* SetUseQueryCache(bool in_useQueryCache);
    VJobsQueryRequestBody* SetCreateSession(bool in_createSession);
    VJobsQueryRequestBody* SetDefaultDataset(Support::AutoPtr<VDatasetReference>& io_dataset);
    VJobsQueryRequestBody* SetLocation(std::string in_location);
    VJobsQueryRequestBody* SetQueryRequestId(std::string in_requestId);
    VJobsQueryRequestBody* SetJobCreationMode(std::string in_mode);
    // A limit of 0 is passed on like another number; to leave the key out, do not call the setter.
    VJobsQueryRequestBody* SetMaxResults(std::uint32_t in_maxResults);
    // The wait is in milliseconds, in the same type as VJobsQueryRequest::s_defaultTimeout.
    VJobsQueryRequestBody* SetTimeoutMs(std::uint32_t in_timeoutMs);
    VJobsQueryRequestBody* SetFormatOptions(std::string in_key, std::string in_value);

    // These three override virtual setters of the bases, so code that knows only a base still
    // reaches this body.
    VJobsQueryRequestBody* SetParameterMode(std::string in_mode) override;
    VJobsQueryRequestBody* SetQueryParameters(Support::AutoPtr<VQueryParameters>& io_parameters) override;
    VJobsQueryRequestBody* SetQueryProperties(Support::AutoPtr<VQueryProperties>& io_properties) override;

    // Answers from the flag, not from the document.
    bool IsDryRun() const { return m_dryRun; }

private:
    // Set to false in the constructor, so the flag is defined even when SetDryRun is not called.
    bool m_dryRun;
    // Owned by this body once SetDefaultDataset has swapped it in.
    Support::AutoPtr<VDatasetReference> m_defaultDataset;
    // Key and value belong together and are set in one call.
    std::string m_formatOptionKey;
    std::string m_formatOptionValue;
    std::string m_location;
    std::string m_query;
    std::string m_requestId;
    std::string m_jobCreationMode;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
