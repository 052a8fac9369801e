// The answer to jobs.query: state, location, session, job or query id and DML statistics; refines the
// retry decision for 404, 400 and 403.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Jobs/DmlStats.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasDmlQueryMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasJobState.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobState.h"

#include <boost/variant.hpp>

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsQueryRequest;

class VJobsQueryResponse : public VJobResponse, public IHasJobState, public IHasDmlQueryMetadata
{
public:
    VJobsQueryResponse(Support::ILogger* in_log, const VJobsQueryRequest& in_request);
    VJobsQueryResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint, bool in_dryRun,
                       std::string in_projectId);
    ~VJobsQueryResponse() override;

    void PostProcess() override;
    bool DecideRetryOrThrow() override;

    // Raises std::runtime_error "No job reference to retrieve." for a jobless answer.
    const VJobReference& GetJobReference() const override;

    // Raises std::runtime_error "No query ID to retrieve." when the answer named a job, and
    // boost::bad_get when it named neither.
    const std::string& GetQueryId() const;

    DmlStats GetDmlStats() const override { return m_dmlStats; }
    VJobState GetJobState() const override { return m_jobState; }
    std::string GetNumDmlAffectedRows() const override { return m_numDmlAffectedRows; }
    bool JobIsDone() const override { return JOB_STATE_DONE == m_jobState.GetValue(); }

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetSessionId() const { return m_sessionId; }
    const std::string& GetProjectId() const { return m_projectId; }
    bool HasJobReference() const { return m_hasJobReference; }

private:
    bool m_isDryRun;
    std::string m_location;
    std::string m_jobId;
    std::string m_sessionId;
    std::string m_projectId;
    std::string m_queryId;
    DmlStats m_dmlStats;
    std::string m_numDmlAffectedRows;
    VJobState m_jobState;
    bool m_hasJobReference;
    boost::variant<VJobReference, std::string> m_id;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
