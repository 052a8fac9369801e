// One page of a script's child jobs as job records, newest last; transaction-control statements and
// failed children are left out, and a failure inside an open transaction ends the listing.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsListRequest;

class VJobsListResponse : public VHTTPResponse
{
public:
    VJobsListResponse(Support::ILogger* in_log, const VJobsListRequest& in_request);
    VJobsListResponse(Support::ILogger* in_log, std::string in_baseUrl, std::string in_endpoint,
                      std::string in_projectId);
    ~VJobsListResponse() override;

    // Also drops the records and the token of the previous attempt.
    void Reset() override;
    void PostProcess() override;

    std::vector<Job>& GetJobs() { return m_jobs; }
    const std::string& GetNextPageToken() const { return m_nextPageToken; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::vector<Job> m_jobs;
    std::string m_nextPageToken;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
