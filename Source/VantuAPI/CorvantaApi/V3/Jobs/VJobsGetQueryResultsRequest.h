// jobs.getQueryResults: GET projects/{project}/queries/{job}.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobsGetQueryResultsRequest : public VHTTPRequest
{
public:
    VJobsGetQueryResultsRequest(std::string in_projectId, std::string in_jobId, Support::ILogger* in_log);
    ~VJobsGetQueryResultsRequest() override;

    // Adds "location" unless the text is empty.
    VJobsGetQueryResultsRequest* SetLocation(const std::string& in_location);
    // Adds "maxResults" unless 0.
    VJobsGetQueryResultsRequest* SetMaxResults(std::uint32_t in_maxResults);
    // Adds "pageToken" unless empty.
    VJobsGetQueryResultsRequest* SetPageToken(const std::string& in_pageToken);
    // Always adds "timeoutMs".
    VJobsGetQueryResultsRequest* SetTimeoutMs(std::int64_t in_timeoutMs);

    void BuildApiEndpoint(std::ostringstream& out_stream) const override;
    using VHTTPRequest::BuildApiEndpoint;

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_jobId;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
