// The answer to jobs.insert: job id, location, session, script flag and result table; refines the
// retry decision for 404 (including the large-results dataset), 400 and 403.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/VTableIdentifier.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/IHasJobState.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

#include <optional>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsInsertRequest;

class VJobsInsertResponse : public VJobResponse, public IHasJobState
{
public:
    // Reads the request's finished body: dry-run flag and requested destination table.
    VJobsInsertResponse(Support::ILogger* in_log, const VJobsInsertRequest& in_request);
    VJobsInsertResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint, bool in_dryRun,
                        std::string in_projectId);
    ~VJobsInsertResponse() override;

    void PostProcess() override;
    bool DecideRetryOrThrow() override;

    // The result table the answer named, else an empty identifier.
    MetadataEngine::V1::VTableIdentifier GetDestinationTable() const;

    // An inserted job is never done: completion is learnt by polling.
    VJobState GetJobState() const override { return VJobState(JOB_STATE_RUNNING); }
    bool JobIsDone() const override { return false; }

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetSessionId() const { return m_sessionId; }
    const std::string& GetProjectId() const { return m_projectId; }
    bool IsScriptJob() const { return m_isScriptJob; }
    bool IsDryRun() const { return m_isDryRun; }

private:
    bool m_isDryRun;
    bool m_isScriptJob;
    std::string m_location;
    std::string m_jobId;
    std::string m_projectId;
    std::string m_requestedProjectId;
    std::string m_requestedDatasetId;
    std::string m_requestedTableId;
    std::optional<MetadataEngine::V1::VTableIdentifier> m_resultTable;
    std::string m_sessionId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
