// The response of one result page: the body is parsed chunk by chunk into the page's row cache
// as it arrives; the page token is published the moment it is read.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/ResponseChunk.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/INotifiable.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VFetchQueryResultsResponse : public CorvantaApi::V3::VJobsGetQueryResultsResponse, public Support::INotifiable
{
public:
    VFetchQueryResultsResponse(Support::ILogger* in_log,
                               const CorvantaApi::V3::VJobsGetQueryResultsRequest& in_request,
                               VFetcherFunctor in_functor,
                               const std::vector<_CVCellMetadata>& in_columns,
                               bool in_nestedAsJson,
                               unsigned in_pageSize,
                               std::shared_ptr<VRestResponseCache> in_cache);
    VFetchQueryResultsResponse(Support::ILogger* in_log,
                               std::string in_baseUrl,
                               std::string in_endpoint,
                               std::string in_jobId,
                               std::string in_projectId,
                               VFetcherFunctor in_functor,
                               const std::vector<_CVCellMetadata>& in_columns,
                               bool in_nestedAsJson,
                               unsigned in_pageSize,
                               std::shared_ptr<VRestResponseCache> in_cache);
    ~VFetchQueryResultsResponse() override;

    // Before every attempt: the cache emptied (a followed one resumed), a used page-token promise
    // renewed, flags cleared.
    void Reset() override;
    void PostProcess() override;
    bool DecideRetryOrThrow() override;
    // The page-token future was cancelled: the token becomes empty and the functor runs.
    void Notify() override;

    // After an exchange that succeeded: raises the error that kept the passes from the end of the
    // page, when they did not reach it; the reader would wait for rows that never come.
    void CheckPageRead() const;
    // After an exchange that succeeded: raises an error when a followed page's last attempt gave
    // fewer rows than were handed out, rows of another shape in their place, or another token.
    void CheckFollowedPage() const;

    // Takes the cache for the next page (keeps its own when null) and renews the retry budget.
    void RecycleResponseCache(std::shared_ptr<VRestResponseCache> in_cache);

    std::shared_ptr<VRestResponseCache> GetCache() const { return m_cache; }
    DriverSupport::DSFuture<std::string> GetPageTokenFuture() const;

    static std::size_t WriteResponseStringToChunk(char* in_data, std::size_t in_size, std::size_t in_count,
                                                  void* in_userData);

private:
    void Initialize(const std::vector<_CVCellMetadata>& in_columns, bool in_nestedAsJson,
                    std::shared_ptr<VRestResponseCache> in_cache);
    void NewPageTokenPromise();

    unsigned m_pageSize;
    VFetcherFunctor m_functor;
    std::shared_ptr<VRestResponseCache> m_cache;
    std::shared_ptr<ResponseChunk> m_chunk;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
