// The base of every job operation's response: the transport response plus the echoed job reference.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/DmlStats.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"

#include <functional>
#include <optional>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHttpNotFoundException;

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
    // The reading every job submission's answer starts with: the job reference; an answer other
    // than 200 is a failed query (VQueryExecFailException with the service's message), a dry run's
    // too; then false for a dry run (nothing more to read).
    bool ReadSubmission(bool in_isDryRun, const char* in_logClass);

    // The retry decision of a job submission: a 404 refined by in_refineNotFound, a 400 into the
    // service's reason, a 403 retried for quota or rate limits and an access violation otherwise.
    bool DecideSubmitRetryOrThrow(const std::function<void(const VHttpNotFoundException&)>& in_refineNotFound);

    // The per-operation DML counts of a statistics member (left empty when absent), logged.
    void ReadDmlStats(const VJsonValue* in_stats, DmlStats& io_stats, const char* in_logClass) const;

    std::optional<VJobReference> m_jobReference;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
