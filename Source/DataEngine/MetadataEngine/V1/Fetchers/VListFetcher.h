// The common part of the list fetchers: per key, a queue of the posted pages' token futures and one
// of their result futures, in posting order; the first page of a key is posted by the consumer, each
// following page by the worker that received the page before it (through the token promise's
// notification), so a key's pages are fetched one after the other and different keys side by side,
// up to the pool's MaxThreads. The consumer takes a key's pages in order; Stop cancels every queued
// future, whose task then cancels itself, and stops the pool.
//
// One lock guards the two maps and makes posting and stopping exclusive: a page is either queued and
// handed to the pool before Stop takes the queues, or not posted at all. It is never held while a
// future is waited for.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListKeys.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VQueue.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VListPageTask.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

template <class Traits>
class VListFetcher : public VThreadpoolFetcher
{
public:
    typedef VListPageTask<Traits> Task;
    typedef typename Traits::Key Key;
    typedef typename Traits::Result Result;
    typedef typename Traits::Context Context;

    // The kinds' destructors stop the fetcher first, before any of its parts goes, so that no worker
    // runs against what is destroyed.
    ~VListFetcher() override = default;

    // Called inside the setting of a page's token: posts the key's next page for a token not empty.
    void PostTaskFromFunctor(IVFunctor& in_functor) override
    {
        ENTRANCE_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "PostTaskFromFunctor");
        try
        {
            if (IsStopped())
            {
                return;
            }
            const Key key = static_cast<typename Traits::Functor&>(in_functor).GetKey();
            std::optional<DriverSupport::DSFuture<std::string>> future;
            {
                Support::CriticalSectionLock lock(m_mapLock);
                auto queue = m_pageTokenFutures.find(key);
                if (m_pageTokenFutures.end() == queue)
                {
                    return;
                }
                future = queue->second.Dequeue();
            }
            if (!future)
            {
                return;
            }
            // One chain per key: the front future is the one whose setting runs this call.
            const Support::AutoPtr<std::string> token = future->Get();
            if (!token->empty())
            {
                PostPage(key, *token);
            }
        }
        catch (...)
        {
            // The page whose post failed holds the error (its task failed it), so it is not lost.
            EXCEPTION_LOG_SWALLOW_EXCEPTIONS(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "PostTaskFromFunctor");
        }
    }

    void Stop() override
    {
        ENTRANCE_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "Stop");
        if (IsStopped())
        {
            return;
        }
        m_state = STATE_STOPPING;
        std::list<DriverSupport::DSFuture<std::string>> tokens;
        std::list<DriverSupport::DSFuture<Result>> results;
        {
            Support::CriticalSectionLock lock(m_mapLock);
            for (auto& queue : m_pageTokenFutures)
            {
                tokens.splice(tokens.end(), queue.second.DequeueAll());
            }
            for (auto& queue : m_resultFutures)
            {
                results.splice(results.end(), queue.second.DequeueAll());
            }
        }
        if (Traits::LOGS_STOP)
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "Stop", "Clearing page token futures.");
        }
        for (auto& future : tokens)
        {
            future.Cancel();
        }
        if (Traits::LOGS_STOP)
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "Stop", "Clearing %s response futures.",
                      Traits::OPERATION_NAME);
        }
        for (auto& future : results)
        {
            future.Cancel();
        }
        tokens.clear();
        results.clear();
        VThreadpoolFetcher::Stop();
    }

protected:
    static constexpr const char* LOG_NAMESPACE = "Orvex::Vantu::MetadataEngine::V1";

    // Builds the base without a pool, so that it makes one of MaxThreads workers.
    VListFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                 std::uint32_t in_pageSize, Context in_context) :
        VThreadpoolFetcher(in_logger, std::move(in_clientManager), Support::AutoPtr<Support::ThreadPool>()),
        m_pageSize(in_pageSize),
        m_context(std::move(in_context)),
        m_functor(this, Key())
    {
        ENTRANCE_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, Traits::FETCHER_NAME);
    }

    // Queues the futures of one page of the key (an empty token: the first page) and hands its task
    // to the pool, a finished task recycled; a stopping or stopped fetcher posts nothing.
    void PostPage(const Key& in_key, const std::string& in_pageToken)
    {
        Support::CriticalSectionLock lock(m_mapLock);
        if (IsStopped())
        {
            if (Traits::LOGS_REFUSED_POST)
            {
                DEBUG_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, "PostTask",
                          "Threadpool fetcher is stopped. Start fetcher again before posting a task.");
            }
            return;
        }
        // A token the key's chain followed before would list its entries again, without end where
        // the service keeps answering with it: that page fails instead. A first page starts a chain.
        bool repeated = false;
        if (in_pageToken.empty())
        {
            m_followedTokens.erase(in_key);
        }
        else
        {
            repeated = !m_followedTokens[in_key].insert(in_pageToken).second;
        }
        Support::AutoPtr<VAbstractReusableTask> recycled = GetNextAvailableTask();
        Task* task = static_cast<Task*>(recycled.Get());
        if (nullptr != task)
        {
            task->Prepare(in_key, in_pageToken);
        }
        else
        {
            task = new Task(m_functor, m_logger, m_clientManager, m_pageSize, in_key, in_pageToken, m_context);
            recycled.Reset(task);
        }
        task->SetRepeatedToken(repeated);
        if constexpr (Traits::HAS_PAGE_TOKEN)
        {
            m_pageTokenFutures[in_key].Enqueue(task->GetPageTokenFuture());
        }
        m_resultFutures[in_key].Enqueue(task->GetResultFuture());
        VThreadpoolFetcher::PostTask(std::move(recycled));
    }

    // Whether a page of the key is queued; the kind's log line says why not.
    bool HasQueuedPage(const Key& in_key) const
    {
        Support::CriticalSectionLock lock(m_mapLock);
        if (m_resultFutures.empty())
        {
            if (nullptr != Traits::NO_PAGES_TEXT)
            {
                TRACE_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, Traits::GET_NAME, "%s", Traits::NO_PAGES_TEXT);
            }
            return false;
        }
        const auto queue = m_resultFutures.find(in_key);
        if ((m_resultFutures.end() == queue) || queue->second.IsEmpty())
        {
            if (nullptr != Traits::NO_PAGES_FOR_KEY_TEXT)
            {
                TRACE_LOG(m_logger, LOG_NAMESPACE, Traits::FETCHER_NAME, Traits::GET_NAME, Traits::NO_PAGES_FOR_KEY_TEXT,
                          KeyText(in_key).c_str());
            }
            return false;
        }
        return true;
    }

    // The key's next queued page, waited for (its error is raised here); false when none is queued.
    bool TakePage(const Key& in_key, Support::AutoPtr<Result>& out_page)
    {
        std::optional<DriverSupport::DSFuture<Result>> future;
        {
            Support::CriticalSectionLock lock(m_mapLock);
            const auto queue = m_resultFutures.find(in_key);
            if (m_resultFutures.end() != queue)
            {
                future = queue->second.Dequeue();
            }
        }
        if (!future)
        {
            return false;
        }
        // A cancel or the time limit of the catalog call ends the wait.
        VCatalogControl::WaitUntilReady(*future);
        out_page = future->Get();
        return true;
    }

    // Empties the output and adds the key's pages to it, in order, until one adds something: false
    // when none did, and (the output untouched) when no page is queued.
    template <class Out, class AddPage>
    bool TakeNextNonEmptyPage(const Key& in_key, Out& out_entries, AddPage in_addPage)
    {
        if (!HasQueuedPage(in_key))
        {
            return false;
        }
        out_entries.clear();
        Support::AutoPtr<Result> page;
        while (out_entries.empty() && TakePage(in_key, page))
        {
            in_addPage(*page, out_entries);
        }
        return !out_entries.empty();
    }

    const std::uint32_t m_pageSize;
    const Context m_context;

private:
    typename Traits::Functor m_functor;
    mutable Support::CriticalSection m_mapLock;
    std::map<Key, VQueue<DriverSupport::DSFuture<std::string>>> m_pageTokenFutures;
    std::map<Key, VQueue<DriverSupport::DSFuture<Result>>> m_resultFutures;
    // Per key, the page tokens its chain has followed.
    std::map<Key, std::unordered_set<std::string>> m_followedTokens;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
