// The common part of the query clients: polling a submitted job, cancelling, the affected-row
// count, the end of an execution (first page, storage-read choice, result columns) and the query
// parameters and connection properties of both request bodies.
#pragma once

#include "Source/DataEngine/QueryEngine/V2/Clients/IQueryClient.h"
#include "Support/CriticalSection.h"

#include <cstdint>
#include <memory>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
struct VantuConnectionContext;
class Job;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
class VHTTPResponse;
class VJobsGetQueryResultsResponse;
class IHasDmlQueryMetadata;
template <typename Body> class VHasQueryParameters;
template <typename Body> class VHasQueryProperties;
} // namespace V3
} // namespace CorvantaApi
namespace QueryEngine {
namespace V2 {

class VAbstractQueryClient : public IQueryClient
{
public:
    VAbstractQueryClient(
        Support::ILogger* in_log,
        const VantuSettings& in_settings,
        VantuConnectionContext& in_connectionContext,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager);
    ~VAbstractQueryClient() override;

    static void CheckQueryCancel(const VantuExecutionContext& in_context);

    void CancelQuery(VantuExecutionContext& io_context) const override;

    // Asks the service to stop the job (known by its id); a failure is only logged.
    void CancelJobOnService(const Job& in_job) const;

    std::shared_ptr<CorvantaApi::V3::VJobResponse> FinalizeExecute(
        VantuExecutionContext& io_context,
        std::shared_ptr<CorvantaApi::V3::VJobResponse> in_response) const override;

    void InitializeMetadata(VantuExecutionContext& io_context, const VJsonDocument& in_document) const override;

    std::shared_ptr<CorvantaApi::V3::VJobsGetQueryResultsResponse> PollJob(VantuExecutionContext& io_context) const;

    std::int64_t GetNumDmlRowsAffected(
        const VantuExecutionContext& in_context,
        const std::shared_ptr<CorvantaApi::V3::IHasDmlQueryMetadata>& in_dml) const;

    template <typename Body>
    void BuildQueryParametersConfig(
        const VantuExecutionContext& in_context,
        CorvantaApi::V3::VHasQueryParameters<Body>& io_body) const;

    template <typename Body>
    void BuildQueryPropertiesConfig(
        const VantuExecutionContext& in_context,
        CorvantaApi::V3::VHasQueryProperties<Body>& io_body) const;

protected:
    // Raises the malformed-result error when the answer holds rows but the current job has no
    // column to read them into (no schema, or "fields" not an array or empty).
    static void RequireColumnsOfRows(const VantuExecutionContext& in_context,
                                     const CorvantaApi::V3::VHTTPResponse& in_answer);
    // Whether sessions are on and the connection has no session id yet (read under its lock).
    bool CreatesSession() const;
    // Whether sessions are on and the connection has a session id (read under its lock).
    bool HasSession() const;
    // Stores in_sessionId as the connection's session id when sessions are on and none is known.
    void RecordSession(const std::string& in_sessionId) const;

    Support::ILogger* m_log;
    const VantuSettings& m_settings;
    VantuConnectionContext& m_connectionContext;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    mutable Support::CriticalSection m_clientLock;
};

} // namespace V2
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
