#include "DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"

#include "Core/VantuSettings.h"
#include "DataEngine/MetadataEngine/V1/Job.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VFetchTask.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VFirstPageFetcher.h"
#include "DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/ILogger.h"
#include "VantuAPI/Exceptions/VTaskCancelledException.h"

#include <ctime>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VParallelFetcher";

// The dialect setting's value of standard SQL.
const std::int32_t STANDARD_SQL = 1;
} // namespace

VParallelFetcher::VParallelFetcher(ILogger* in_logger,
                                   std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                   const VantuSettings& in_settings,
                                   VantuExecutionContext& in_context,
                                   const std::vector<_CVCellMetadata>& in_cellMetadata) :
    VThreadpoolFetcher(in_logger, in_clientManager, AutoPtr<ThreadPool>()),
    m_firstPage(in_context.m_firstPage),
    m_context(in_context),
    m_rowCount(0),
    m_cellMetadata(in_cellMetadata),
    m_settings(in_settings),
    m_projectId(in_settings.m_catalog)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VParallelFetcher");
    if (nullptr != in_context.m_currentJob)
    {
        m_jobId = in_context.m_currentJob->m_jobId;
        m_location = in_context.m_currentJob->m_location;
    }
    m_functor.SetFetcher(this);
    Start();
}

VParallelFetcher::~VParallelFetcher()
{
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "~VParallelFetcher", "Destroying fetcher.");
    if (STATE_STOPPED != m_state)
    {
        Stop();
    }
}

void VParallelFetcher::Start()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start");
    VThreadpoolFetcher::Start();
    if (!m_firstPage.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start", "Have pre-loaded response. Parsing.");
        ParseResponse(m_firstPage);
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Start", "Rows parsed: %lld",
                 static_cast<long long>(m_currentPage->GetRowsAdded()));
        if (!m_currentPage->GetPageToken().empty())
        {
            PostFetchTask(m_currentPage->GetPageToken());
        }
    }
    else
    {
        PostFetchTask(std::string());
        DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (!m_pageFutures.empty())
            {
                front = &m_pageFutures.front();
            }
        }
        // Only this thread removes page futures, so the element stays while it waits.
        if (nullptr != front)
        {
            front->WaitUntilReady();
        }
    }
    m_rowCount = 0;
}

void VParallelFetcher::ParseResponse(std::string& in_text)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "ParseResponse");
    m_currentPage = std::make_shared<VRestResponseCache>(m_logger, m_cellMetadata, !m_context.m_useLegacySql);
    m_currentPage->Reset(m_settings.m_rowsFetchedPerBlock, false);
    m_currentPage->SetSkipNextWait();
    m_currentPage->AppendChunk(in_text.data(), static_cast<unsigned>(in_text.size()));
    try
    {
        VStreamingParser::RunPass(*m_currentPage, nullptr);
    }
    catch (const ErrorException&)
    {
        // The rows parsed before the error stay.
    }
}

void VParallelFetcher::PostFetchTask(std::string in_pageToken)
{
    if (IsStopped())
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Fetcher is stopped, not posting task.");
        return;
    }
    CriticalSectionLock post(m_postLock);
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Posting task.");
    if (!in_pageToken.empty())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostFetchTask", "Page token: %s", in_pageToken.c_str());
    }
    AutoPtr<VAbstractReusableTask> recycled = GetNextAvailableTask();
    VFetchTask* task = nullptr;
    if (!recycled.IsNull())
    {
        task = static_cast<VFetchTask*>(recycled.Get());
        std::shared_ptr<VRestResponseCache> cache;
        {
            CriticalSectionLock lock(m_recycledPagesLock);
            if (!m_recycledPages.empty())
            {
                cache = m_recycledPages.front();
                m_recycledPages.pop_front();
            }
        }
        task->Reset(std::move(in_pageToken), cache);
    }
    else
    {
        task = new VFetchTask(m_functor, m_logger, m_clientManager, m_projectId, m_jobId, m_location,
                              m_settings.m_rowsFetchedPerBlock, STANDARD_SQL == m_settings.m_sqlDialect,
                              m_cellMetadata, static_cast<long long>(m_context.m_timeoutMs), in_pageToken);
        recycled.Reset(task);
    }
    {
        CriticalSectionLock lock(m_pageFuturesLock);
        m_pageFutures.push_back(task->GetPageDataFuture());
    }
    {
        CriticalSectionLock lock(m_tokenFuturesLock);
        m_tokenFutures.push_back(task->GetPageTokenFuture());
    }
    PostTask(std::move(recycled));
}

void VParallelFetcher::PostTaskFromFunctor(IVFunctor&)
{
    if (IsStopped())
    {
        return;
    }
    std::string token;
    try
    {
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty() || !m_tokenFutures.front().IsReady())
            {
                return;
            }
            DriverSupport::DSFuture<std::string> future = m_tokenFutures.front();
            m_tokenFutures.pop_front();
            token = *future.Get();
        }
        if (!token.empty())
        {
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Found page token.");
            PostFetchTask(token);
        }
    }
    catch (const VantuApiExceptions::VTaskCancelledException&)
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor", "Task cancelled, not posting task.");
    }
    catch (const ErrorException& error)
    {
        ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "PostTaskFromFunctor",
                  "The promise is unfulfilled. Swallowing exception to avoid a crash. Error caught: %s.",
                  error.GetMessageKeyOrText().GetAsUTF8().c_str());
    }
}

bool VParallelFetcher::MoveToNextRow()
{
    if (!(m_currentPage && m_currentPage->MoveToNextRow()))
    {
        for (;;)
        {
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>* front = nullptr;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                if (m_pageFutures.empty())
                {
                    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow",
                              "Complete fetch executed in %f seconds.",
                              static_cast<double>(std::clock()) / 1000000.0);
                    m_currentPage.reset();
                    return false;
                }
                front = &m_pageFutures.front();
            }
            if (m_currentPage)
            {
                CriticalSectionLock lock(m_recycledPagesLock);
                m_recycledPages.push_back(m_currentPage);
            }
            m_currentPage.reset();
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "Number of rows processed: %d.",
                     static_cast<int>(m_rowCount));
            // Wait outside the lock: the worker that fulfils this future may post the next page.
            DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>> future = *front;
            {
                CriticalSectionLock lock(m_pageFuturesLock);
                m_pageFutures.pop_front();
            }
            std::shared_ptr<VRestResponseCache> page = *future.Get();
            m_currentPage = page;
            INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "response %08x",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(page.get())));
            if (m_currentPage && m_currentPage->MoveToNextRow())
            {
                break;
            }
        }
    }
    ++m_rowCount;
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "current row: %d", static_cast<int>(m_rowCount));
    return true;
}

const std::string* VParallelFetcher::GetCellText(std::uint16_t in_column) const
{
    return m_currentPage ? m_currentPage->GetCellData(in_column) : nullptr;
}

bool VParallelFetcher::RetrieveDataFromCell(std::uint16_t in_column,
                                            SqlData* io_data,
                                            std::int32_t in_offset,
                                            std::int32_t in_maxSize)
{
    if (in_column >= m_cellMetadata.size())
    {
        io_data->SetNull(true);
        return false;
    }
    return VFirstPageFetcher::WriteCell(m_cellMetadata[in_column], GetCellText(in_column), io_data, in_offset,
                                        in_maxSize);
}

void VParallelFetcher::StopFetching()
{
    if (!IsStopped())
    {
        Stop();
    }
}

void VParallelFetcher::Stop()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Stop");
    CriticalSectionLock stop(m_stopLock);
    if (IsStopped())
    {
        return;
    }
    m_state = STATE_STOPPING;
    {
        // A post already under way finishes before its futures are cancelled.
        CriticalSectionLock barrier(m_postLock);
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::string>> taken;
        {
            CriticalSectionLock lock(m_tokenFuturesLock);
            if (m_tokenFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_tokenFutures, m_tokenFutures.begin());
        }
        taken.front().Cancel();
    }
    for (;;)
    {
        std::list<DriverSupport::DSFuture<std::shared_ptr<VRestResponseCache>>> taken;
        {
            CriticalSectionLock lock(m_pageFuturesLock);
            if (m_pageFutures.empty())
            {
                break;
            }
            taken.splice(taken.begin(), m_pageFutures, m_pageFutures.begin());
        }
        taken.front().Cancel();
    }
    VThreadpoolFetcher::Stop();
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
