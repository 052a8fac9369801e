// The answer to jobs.getQueryResults: job state and affected-row count; the page stays in the document.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasDmlQueryMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasJobState.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobState.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsGetQueryResultsRequest;

class VJobsGetQueryResultsResponse : public VJobResponse, public IHasJobState, public IHasDmlQueryMetadata
{
public:
    VJobsGetQueryResultsResponse(Support::ILogger* in_log, const VJobsGetQueryResultsRequest& in_request);
    VJobsGetQueryResultsResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                                 std::string in_jobId, std::string in_projectId);
    ~VJobsGetQueryResultsResponse() override;

    void PostProcess() override;

    VJobState GetJobState() const override { return m_jobState; }
    bool JobIsDone() const override { return JOB_STATE_DONE == m_jobState.GetValue(); }
    std::string GetNumDmlAffectedRows() const override { return m_numDmlAffectedRows; }

    // Always three empty texts: this answer carries no per-operation statistics.
    DmlStats GetDmlStats() const override { return DmlStats(); }

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetProjectId() const { return m_projectId; }

protected:
    std::string m_jobId;
    std::string m_projectId;
    std::string m_numDmlAffectedRows;
    VJobState m_jobState;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
