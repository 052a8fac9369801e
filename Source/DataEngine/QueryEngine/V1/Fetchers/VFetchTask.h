// The task that fetches one result page on a worker thread and publishes its row cache: at its
// first rows, for the reader to follow while the rest downloads, or at its end.
#pragma once

#include "DriverSupport/Concurrency/DSNotifications.h"
#include "DriverSupport/Concurrency/DSPromise.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchQueryResultsResponse.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/ConditionVariable.h"
#include "Support/INotifiable.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VApiTask.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class IVCellValueReader;

typedef DriverSupport::DSPromise<std::shared_ptr<VRestResponseCache>, DriverSupport::DSNotifications::DoNothing>
    VPageDataPromise;

class VFetchTask : public CorvantaApi::V3::VApiTask<CorvantaApi::V3::VJobsGetQueryResultsRequest>,
                   public Support::INotifiable
{
public:
    VFetchTask(const VFetcherFunctor& in_functor,
               Support::ILogger* in_logger,
               std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
               const std::string& in_projectId,
               const std::string& in_jobId,
               const std::string& in_location,
               unsigned in_pageSize,
               bool in_nestedAsJson,
               const std::vector<_CVCellMetadata>& in_columns,
               long long in_timeoutMs,
               const std::string& in_pageToken,
               const IVCellValueReader* in_values = nullptr,
               std::shared_ptr<VRestResponseCache> in_cache = nullptr);
    ~VFetchTask() override;

    void Run() override;
    void Cancel() override;
    using VAbstractReusableTask::Reset;
    // Prepares the task for the page of the token, reusing the cache when there is one.
    void Reset(std::string in_pageToken, std::shared_ptr<VRestResponseCache> in_cache);
    // The page-data future was cancelled.
    void Notify() override;
    // A task for a token already followed fails its page without asking for it; set before posting.
    void SetRepeatedToken(bool in_repeated) { m_repeatedToken = in_repeated; }

    // Ties the page requests to the statement's cancel flag (may be null), so that a cancel ends
    // the transfer under way; the page then fails as cancelled, never passes as whole.
    void SetCancelFlag(const std::atomic<bool>* in_flag);

    // Taken after construction or Reset, before posting.
    DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>> GetPageDataFuture() const;
    DriverSupport::DSFuture<std::string> GetPageTokenFuture() const;
    // Each query parameter as name=value;
    std::string GetRequestParamString() const;

private:
    void BuildRequest(const std::string& in_pageToken);
    void NewPageDataPromise();
    // Hands the page to the reader at its first rows (see VRestResponseCache's followed pages).
    void HandOut(const std::shared_ptr<VRestResponseCache>& in_cache);
    // Ends the transfer's hand-off; a page the reader follows is closed with in_error.
    void ClosePage(const std::shared_ptr<VRestResponseCache>& in_cache, const Support::ErrorException* in_error);

    const std::string& m_location;
    unsigned m_pageSize;
    const std::string& m_jobId;
    const std::string& m_projectId;
    VFetcherFunctor m_functor;
    bool m_nestedAsJson;
    const std::vector<_CVCellMetadata>& m_columns;
    // Reads the values of the page's cells as they are parsed (may be null).
    const IVCellValueReader* m_values;
    Support::ConditionVariable m_condition;
    std::unique_ptr<VFetchQueryResultsResponse> m_response;
    std::unique_ptr<VPageDataPromise> m_pageDataPromise;
    long long m_timeoutMs;
    const std::atomic<bool>* m_cancelFlag = nullptr;
    bool m_repeatedToken = false;
    // Serialises publishing and releasing the page-data promise between Run and Cancel.
    mutable std::recursive_mutex m_promiseLock;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
