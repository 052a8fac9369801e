// Drives one read of one result table over the storage read path: opens the read session and feeds
// the row cache one block at a time. A stream that breaks in a way judged transient is reopened,
// after a randomised exponential back-off, at the first row the cache has not yet delivered, within
// ten reads and the retry budget (HTAPI_SessionRetryTimeout) of one call. A session or a stream
// that the service refuses as unauthenticated is opened once more, at the same row, after one
// forced renewal of the token (none when another thread has already replaced it).
//
// Calling order: CreateReadSession; PrepareRowRequest(0); GetReadOptions to make the cache;
// GetNextResponse; GetAvroSchema for the cache; GetNextResponse whenever the cache runs out of
// rows; Cancel when fetching stops.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace Authentication {
class IAuth;
}
namespace HighThroughputAPI {
class IVHighThroughputAPI;
namespace V2 {
class VReadOptions;
}
} // namespace HighThroughputAPI
namespace QueryEngine {
namespace V1 {

class VHighThroughputAPIResponseCache;

class VHighThroughputAPIClient
{
public:
    // Asks the credential provider for its credential once (its failure is raised here) and makes
    // the read client for the connection's endpoint, trusted certificates and proxy.
    VHighThroughputAPIClient(
        Support::ILogger* in_log,
        const VantuSettings& in_settings,
        std::shared_ptr<Authentication::IAuth> in_auth,
        std::string in_projectId,
        std::string in_datasetId,
        std::string in_tableId);
    virtual ~VHighThroughputAPIClient();

    VHighThroughputAPIClient(const VHighThroughputAPIClient&) = delete;
    VHighThroughputAPIClient& operator=(const VHighThroughputAPIClient&) = delete;

    // The display-name attribute always; picosecond timestamps when asked for.
    void InitializeReadOptions(bool in_enablePicoseconds);

    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> GetReadOptions() const { return m_readOptions; }

    // Raises VHighThroughputApiErrorException with the status message when the service refuses.
    void CreateReadSession();

    bool PrepareRowRequest(std::int64_t in_offset);

    const std::string& GetAvroSchema() const;

    // True when a block with rows is in the cache; false at the end of the data or once cancelled.
    bool GetNextResponse(VHighThroughputAPIResponseCache& io_cache);

    // Cancels the calls in flight and closes the session; the client hands out no more blocks.
    void Cancel();

    // The statement's cancel flag (may be null): once it is set, a wait for the stream or a back-off
    // wait between reads ends with HY008.
    void SetCancelFlag(const std::atomic<bool>* in_flag);

    // Replaces the back-off waits (milliseconds); an empty function restores real sleeping.
    static void SetSleepForTesting(std::function<void(std::int64_t)> in_sleep);

private:
    // The read of one block failed; returns when it may be retried, raises otherwise.
    void CheckRetriable(std::int32_t in_code, const std::string& in_message) const;

    // Forces a renewal of the token the service has rejected.
    void RenewRejectedToken();

    Support::ILogger* m_log;
    std::unique_ptr<HighThroughputAPI::IVHighThroughputAPI> m_client;
    const std::atomic<bool>* m_cancelFlag = nullptr;
    bool m_isActive;
    std::int64_t m_retryBudgetMs;
    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> m_readOptions;
    std::string m_datasetId;
    std::string m_projectId;
    std::string m_tableId;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
