// The background task of one page of a list (or of one table resource): runs the request through the
// client manager, hands the next page's token to its token promise and has its fetcher post the next
// page (the functor), and then hands the page to its result promise, so the next page is queued before
// this one is handed over. A finished task is prepared for another page.
//
// No lock of the task is held while a promise is set or the fetcher is called: the promises live as
// long as the task (only a finished task, not running, gets new ones), each state decides by its own
// lock which of Run and Cancel sets it first, and the other leaves it alone. The request runs under
// the task lock; cancelling marks it without waiting for it.
//
// Traits give: Key, Request, Response, Result (what the result future carries), Functor (carries the
// key to the fetcher), Context (the fetcher's own data the page needs), HAS_PAGE_TOKEN,
// NAMES_RUNNING_THREAD (the cancelled error names the running thread, else the cancelling one),
// TASK_NAME, and MakeRequest, NextPageToken, MakeResult and LogRun.
#pragma once

#include "DriverSupport/Concurrency/DSPromise.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"
#include "Support/ConditionVariable.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/INotifiable.h"
#include "Support/OrvexThrow.h"
#include "Support/Thread.h"
#include "Source/VantuAPI/Exceptions/VTaskCancelledException.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VApiTask.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

template <class Traits>
class VListPageTask : public CorvantaApi::V3::VApiTask<typename Traits::Request>, public Support::INotifiable
{
public:
    typedef typename Traits::Key Key;
    typedef typename Traits::Result Result;
    typedef typename Traits::Functor Functor;
    typedef typename Traits::Context Context;

    VListPageTask(const Functor& in_functor, Support::ILogger* in_logger,
                  std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager, std::uint32_t in_pageSize,
                  Key in_key, const std::string& in_pageToken, const Context& in_context) :
        CorvantaApi::V3::VApiTask<typename Traits::Request>(in_logger, std::move(in_clientManager)),
        m_functor(in_functor),
        m_pageSize(in_pageSize),
        m_context(in_context)
    {
        ENTRANCE_LOG(this->m_logger, LOG_NAMESPACE, Traits::TASK_NAME, Traits::TASK_NAME);
        NewResultPromise();
        Prepare(std::move(in_key), in_pageToken);
    }

    ~VListPageTask() override
    {
        ENTRANCE_LOG(this->m_logger, LOG_NAMESPACE, Traits::TASK_NAME, "~VListPageTask");
        Cancel();
    }

    // Points the task at the page of the key and token: a new request, and a new token promise.
    void Prepare(Key in_key, const std::string& in_pageToken)
    {
        m_repeatedToken = false;
        m_key = std::move(in_key);
        m_functor = Functor(m_functor.GetFetcher(), m_key);
        {
            Support::CriticalSectionLock lock(this->m_taskLock);
            this->m_request.Reset(Traits::MakeRequest(this->m_logger, m_key, m_pageSize));
            if constexpr (Traits::HAS_PAGE_TOKEN)
            {
                this->m_request->SetPageToken(in_pageToken);
            }
        }
        if constexpr (Traits::HAS_PAGE_TOKEN)
        {
            m_tokenPromise.reset(new TokenPromise(m_tokenCondition));
            m_tokenPromise->SetCancelNotification(this);
        }
    }

    void Run() override
    {
        ENTRANCE_LOG(this->m_logger, LOG_NAMESPACE, Traits::TASK_NAME, "Run");
        this->m_runningThreadId = Support::Thread::GetThreadId();
        Traits::LogRun(this->m_logger, m_key);
        Support::AutoPtr<typename Traits::Response> response;
        {
            Support::CriticalSectionLock lock(this->m_taskLock);
            response.Reset(new typename Traits::Response(this->m_logger, *this->m_request));
        }
        if (this->m_isCancelled)
        {
            return;
        }
        try
        {
            if (m_repeatedToken)
            {
                throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, V_ERROR,
                                              Support::orvex_wstring("VListPageTokenRepeated"));
            }
            {
                Support::CriticalSectionLock lock(this->m_taskLock);
                this->m_clientManager->ExecuteRetriable(*this->m_request, *response);
                VTaskErrors::ThrowUnlessSuccess(*this->m_request, *response);
            }
            if (this->m_isCancelled)
            {
                return;
            }
            std::string token;
            if constexpr (Traits::HAS_PAGE_TOKEN)
            {
                token = Traits::NextPageToken(*response);
            }
            Result result = Traits::MakeResult(m_context, response);
            if (!Publish(token, result))
            {
                return;
            }
        }
        catch (...)
        {
            Fail(VTaskErrors::AsErrorException(std::current_exception()));
        }
        this->m_isComplete = true;
    }

    // Sets what is still unset: an empty token, and the cancelled error; a request in flight is marked
    // cancelled.
    void Cancel() override
    {
        ENTRANCE_LOG(this->m_logger, LOG_NAMESPACE, Traits::TASK_NAME, "Cancel");
        if (this->m_isCancelled || this->m_isComplete)
        {
            return;
        }
        try
        {
            VAbstractTask::Cancel();
            if (!this->m_request.IsNull())
            {
                this->m_request->Cancel();
            }
            const std::uint32_t thread = static_cast<std::uint32_t>(
                Traits::NAMES_RUNNING_THREAD ? this->m_runningThreadId.load() : Support::Thread::GetThreadId());
            Fail(VantuApiExceptions::VTaskCancelledException(Traits::TASK_NAME, thread));
        }
        catch (...)
        {
        }
    }

    // Clears the flags and makes a new result promise; Prepare gives the token promise.
    void Reset() override
    {
        VAbstractReusableTask::Reset();
        NewResultPromise();
        m_tokenPromise.reset();
    }

    // A cancelled future cancels its task.
    void Notify() override
    {
        ENTRANCE_LOG(this->m_logger, LOG_NAMESPACE, Traits::TASK_NAME, "Notify");
        Cancel();
    }

    // Futures over the current promises, taken before the task is posted.
    DriverSupport::DSFuture<std::string> GetPageTokenFuture() const { return m_tokenPromise->GetFuture(); }
    DriverSupport::DSFuture<Result> GetResultFuture() const { return m_resultPromise->GetFuture(); }

    const Key& GetKey() const { return m_key; }

    // A task for a token the key's list already followed fails its page without asking for it;
    // set after Prepare, before posting.
    void SetRepeatedToken(bool in_repeated) { m_repeatedToken = in_repeated; }

private:
    typedef DriverSupport::DSPromise<std::string> TokenPromise;
    typedef DriverSupport::DSPromise<Result> ResultPromise;
    static constexpr const char* LOG_NAMESPACE = "Orvex::Vantu::MetadataEngine::V1";

    void NewResultPromise()
    {
        m_resultPromise.reset(new ResultPromise(m_resultCondition));
        m_resultPromise->SetCancelNotification(this);
    }

    // False when the task was cancelled meanwhile (its promises are then set already).
    bool Publish(const std::string& in_token, const Result& in_result)
    {
        if (this->m_isCancelled)
        {
            return false;
        }
        SetToken(in_token);
        if (!m_resultPromise->IsReady())
        {
            Settle([&] { m_resultPromise->Set(in_result); });
        }
        return true;
    }

    // Ends the chain (an empty token) and stores the error, in what is still unset.
    void Fail(const Support::ErrorException& in_error)
    {
        SetToken(std::string());
        if (!m_resultPromise->IsReady())
        {
            Settle([&] { m_resultPromise->SetError(in_error); });
        }
    }

    // The token, then the fetcher's turn: it takes the token's future and posts the next page for a
    // token that is not empty.
    void SetToken(const std::string& in_token)
    {
        if constexpr (Traits::HAS_PAGE_TOKEN)
        {
            if (!m_tokenPromise)
            {
                return;
            }
            if (!m_tokenPromise->IsReady())
            {
                Settle([&] { m_tokenPromise->Set(in_token); });
            }
            m_functor();
        }
    }

    // Run and Cancel may both find a state unset: the second to set it leaves it as it is.
    template <class SetState>
    void Settle(SetState in_set)
    {
        try
        {
            in_set();
        }
        catch (const Support::ErrorException&)
        {
        }
    }

    Functor m_functor;
    std::uint32_t m_pageSize;
    bool m_repeatedToken = false;
    Key m_key;
    const Context& m_context;
    // The states of the promises wait on these; they outlive the promises.
    Support::ConditionVariable m_tokenCondition;
    Support::ConditionVariable m_resultCondition;
    std::unique_ptr<TokenPromise> m_tokenPromise;
    std::unique_ptr<ResultPromise> m_resultPromise;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
