// Delivers the rows of a finished job page by page: starts from the first page of the query's
// answer and keeps a chain of page requests running ahead on its own thread pool.
#pragma once

#include "Concurrency/DSFuture.h"
#include "DataEngine/QueryEngine/V1/Fetchers/IVQueryResultsFetcher.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/CriticalSection.h"
#include "VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"
#include "VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
struct VantuSettings;
class VantuExecutionContext;
namespace QueryEngine {
namespace V1 {

class VParallelFetcher : public IVQueryResultsFetcher, public VThreadpoolFetcher
{
public:
    // Starts the fetcher: when it returns, the first page is parsed, fetched or failed.
    VParallelFetcher(Support::ILogger* in_logger,
                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                     const VantuSettings& in_settings,
                     VantuExecutionContext& in_context,
                     const std::vector<_CVCellMetadata>& in_cellMetadata);
    // Stops a fetcher its owner left running, so no worker outlives it.
    ~VParallelFetcher() override;

    bool MoveToNextRow() override;
    bool RetrieveDataFromCell(std::uint16_t in_column,
                              Support::SqlData* io_data,
                              std::int32_t in_offset,
                              std::int32_t in_maxSize) override;
    void StopFetching() override;

    void Start() override;
    void Stop() override;
    void PostTaskFromFunctor(IVFunctor& in_functor) override;

    // Makes the page of the text the current page.
    void ParseResponse(std::string& in_text);
    // Posts the request of one page; an empty token asks for the first page.
    void PostFetchTask(std::string in_pageToken);

    // The cell text of the current row (null for NULL or without a row).
    const std::string* GetCellText(std::uint16_t in_column) const;

private:
    std::string& m_firstPage;
    VantuExecutionContext& m_context;
    Support::CriticalSection m_stopLock;
    Support::CriticalSection m_postLock;
    std::int64_t m_rowCount;
    VFetcherFunctor m_functor;
    std::list<DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>> m_pageFutures;
    Support::CriticalSection m_pageFuturesLock;
    std::list<DriverSupport::DSFuture<std::string>> m_tokenFutures;
    Support::CriticalSection m_tokenFuturesLock;
    std::shared_ptr<VRestResponseCache> m_currentPage;
    std::list<std::shared_ptr<VRestResponseCache>> m_recycledPages;
    Support::CriticalSection m_recycledPagesLock;
    const std::vector<_CVCellMetadata>& m_cellMetadata;
    const VantuSettings& m_settings;
    // The request values, kept here because every task refers to them.
    std::string m_projectId;
    std::string m_jobId;
    std::string m_location;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
