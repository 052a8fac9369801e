// The base of every job operation's response: the transport response plus the echoed job reference.
#pragma once

#include "VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"

#include <optional>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobResponse : public VHTTPResponse
{
public:
    VJobResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint);
    ~VJobResponse() override;

    // The transport's post-processing, then the "jobReference" of the answer when it has one.
    void PostProcess() override;

    // Raises std::bad_optional_access when no answer has named a job.
    virtual const VJobReference& GetJobReference() const;

protected:
    std::optional<VJobReference> m_jobReference;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
