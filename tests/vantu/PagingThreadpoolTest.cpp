// The background-task framework: recycling in post order, cancelling and destroying on Stop,
// refused posts, restart, the REST task's cancelled test and the functor's exchange.
#include "Support/ErrorException.h"
#include "Support/ThreadPool.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VApiTask.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VFetcherFunctor.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Orvex::Vantu;
using Orvex::Support::AutoPtr;
using Orvex::Support::ThreadPool;

namespace {

// A gate a task can wait at until the test opens it.
struct Gate
{
    // Guards both m_open and m_entered, which are written by worker threads and by the test's own
    // threads.
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_open = false;
    // Goes up on each entry and never down, so a task that has already left the gate still counts
    // as entered.
    int m_entered = 0;

    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }
    // The entry is counted and announced before the wait, so a test can learn that a task is
    // inside Run while the gate still holds it. After Open, later callers go straight through,
    // because m_open is never reset.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entered;
        // Tasks waiting to pass and a test in WaitEntered share one condition, so waking a single
        // thread could pick the wrong kind of waiter.
        m_condition.notify_all();
        m_condition.wait(lock, [this] { return m_open; });
    }
    void WaitEntered(int in_count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] { return m_entered >= in_count; });
    }
};

// Reports its runs and its destruction through counters the test owns, since the task itself may
// be gone when they are checked. The counters and the gate are held by reference or pointer and
// must outlive the task.
class TestTask : public VAbstractReusableTask
{
public:
    TestTask(std::atomic<int>& io_destroyed, std::atomic<int>& io_runs, Gate* in_gate = nullptr) :
        VAbstractReusableTask(nullptr), m_destroyed(io_destroyed), m_runs(io_runs), m_gate(in_gate)
    {
    }
    ~TestTask() override { ++m_destroyed; }

    void Run() override
    {
        // Cancellation is looked at only here. A task cancelled while it waits at the gate still
        // counts a run and completes.
        if (IsCancelled())
        {
            return;
        }
        if (nullptr != m_gate)
        {
            m_gate->Pass();
        }
        ++m_runs;
        m_isComplete = true;
    }

    void MarkComplete() { m_isComplete = true; }

    std::atomic<int>& m_destroyed;
    std::atomic<int>& m_runs;
    Gate* m_gate;
};

class TestFetcher : public VThreadpoolFetcher
{
public:
    // The pool size matters to the tests: two tasks must be able to sit at a gate together, or
    // WaitEntered(2) would never return.
    TestFetcher() : VThreadpoolFetcher(nullptr, nullptr, AutoPtr<ThreadPool>(new ThreadPool(2))) {}
};

struct Counters
{
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
};

TEST(PagingThreadpool, RecyclingLooksOnlyAtTheFrontTask)
{
    Counters n;
    TestFetcher fetcher;
    EXPECT_TRUE(fetcher.GetNextAvailableTask().IsNull());

    // Posted while new: the pool refuses and the task is not kept. The fetcher is not stopped yet.
    EXPECT_THROW(fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs))),
                 Orvex::Support::ErrorException);
    EXPECT_EQ(0u, fetcher.GetPostedTaskCount());
    EXPECT_EQ(1, n.destroyed.load());

    fetcher.Start();
    Gate gate;
    fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs, &gate)));
    // Without this wait the first task might not have reached a worker yet; here it is surely
    // inside Run and unfinished.
    gate.WaitEntered(1);
    fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs)));
    // The first task is still running: the finished second one behind it is not recycled.
    EXPECT_TRUE(fetcher.GetNextAvailableTask().IsNull());
    // Opened before Stop so that the held task can leave Run and be destroyed while the gate still
    // exists.
    gate.Open();
    fetcher.Stop();
    EXPECT_EQ(0u, fetcher.GetPostedTaskCount());
    // One refused task plus the two that were posted.
    EXPECT_EQ(3, n.destroyed.load());
}

TEST(PagingThreadpool, CancelledFrontTaskIsRecycledWithClearedFlags)
{
    Counters n;
    TestFetcher fetcher;
    fetcher.Start();
    fetcher.Stop();
    // A stopped fetcher keeps the task without running it.
    TestTask* task = new TestTask(n.destroyed, n.runs);
    // Ownership passes to the fetcher; the raw pointer stays behind to cancel the task and to
    // recognise it when it comes back.
    fetcher.PostTask(AutoPtr<VAbstractReusableTask>(task));
    EXPECT_EQ(1u, fetcher.GetPostedTaskCount());
    EXPECT_TRUE(fetcher.GetNextAvailableTask().IsNull());
    // Neither complete nor cancelled, the task was held back above; cancelling alone makes it
    // eligible, though it never ran.
    task->Cancel();
    AutoPtr<VAbstractReusableTask> recycled = fetcher.GetNextAvailableTask();
    ASSERT_EQ(task, recycled.Get());
    EXPECT_FALSE(recycled->IsCancelled());
    EXPECT_FALSE(recycled->IsComplete());
    EXPECT_EQ(0, n.runs.load());

    // Started again, the recycled task runs.
    fetcher.Start();
    EXPECT_EQ(VThreadpoolFetcher::STATE_STARTED, fetcher.GetState());
    fetcher.PostTask(std::move(recycled));
    // The wait has to end before Stop, which destroys the posted tasks and would leave this
    // pointer dangling.
    while (!task->IsComplete())
    {
        std::this_thread::yield();
    }
    fetcher.Stop();
    EXPECT_EQ(1, n.runs.load());
    // One destruction for two posts: the same object was used again, not a copy.
    EXPECT_EQ(1, n.destroyed.load());
}

TEST(PagingThreadpool, StartAndStopStates)
{
    TestFetcher fetcher;
    EXPECT_EQ(VThreadpoolFetcher::STATE_NEW, fetcher.GetState());
    EXPECT_FALSE(fetcher.IsStopped());
    fetcher.Start();
    // A second Start, like the second Stop below, must leave the state as it is.
    fetcher.Start();
    EXPECT_EQ(VThreadpoolFetcher::STATE_STARTED, fetcher.GetState());
    fetcher.Stop();
    EXPECT_TRUE(fetcher.IsStopped());
    fetcher.Stop();
    EXPECT_EQ(VThreadpoolFetcher::STATE_STOPPED, fetcher.GetState());
}

TEST(PagingThreadpool, StopCancelsUnfinishedTasksAndDestroysEveryTask)
{
    Counters n;
    Gate gate;
    TestFetcher fetcher;
    fetcher.Start();
    // Two workers: one task runs and waits, the queued ones are withdrawn without running.
    fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs, &gate)));
    fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs, &gate)));
    // With both workers held at the gate, the five tasks posted next can only queue.
    gate.WaitEntered(2);
    for (int i = 0; i < 5; ++i)
    {
        fetcher.PostTask(AutoPtr<VAbstractReusableTask>(new TestTask(n.destroyed, n.runs)));
    }
    // Opened from another thread so that Stop can begin while both tasks may still be held. Which
    // comes first is left to chance, so the run count can lie anywhere from 2 to 7.
    std::thread opener([&] {
        gate.Open();
    });
    fetcher.Stop();
    opener.join();
    EXPECT_EQ(0u, fetcher.GetPostedTaskCount());
    EXPECT_EQ(7, n.destroyed.load());
    // The two that were running finished; queued ones ran only if a worker took them first.
    EXPECT_GE(n.runs.load(), 2);
}

TEST(PagingThreadpool, ApiTaskIsCancelledOnlyWithItsRequest)
{
    using Orvex::Vantu::CorvantaApi::V3::VApiTask;
    using Orvex::Vantu::CorvantaApi::V3::VJobsGetQueryResultsRequest;
    class PageTask : public VApiTask<VJobsGetQueryResultsRequest>
    {
    public:
        PageTask() : VApiTask<VJobsGetQueryResultsRequest>(nullptr, nullptr)
        {
            // The request is put in place directly, so the task can be asked about cancellation
            // without anything being posted or sent.
            m_request.Reset(new VJobsGetQueryResultsRequest("p", "j", nullptr));
        }
        void Run() override {}
        void CancelRequest() { m_request->Cancel(); }
    };
    PageTask task;
    EXPECT_FALSE(task.IsCancelled());
    // The task's own Cancel does not show in IsCancelled, which follows the request's state
    // instead.
    task.Cancel();
    EXPECT_FALSE(task.IsCancelled());
    task.CancelRequest();
    EXPECT_TRUE(task.IsCancelled());
}

TEST(PagingThreadpool, FunctorAssignmentExchangesFetchers)
{
    TestFetcher a;
    TestFetcher b;
    VFetcherFunctor first(&a);
    VFetcherFunctor second(&b);
    VFetcherFunctor unbound;
    EXPECT_EQ(nullptr, unbound.GetFetcher());
    // Comparing addresses shows that the functor now refers to the very same fetcher.
    first = second;
    EXPECT_EQ(&b, first.GetFetcher());
    second.SetFetcher(&a);
    EXPECT_EQ(&a, second.GetFetcher());
}

} // namespace
