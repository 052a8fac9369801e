/*
 * Checks ThreadPool's nested Start and Stop, its queue, worker limit, cancelling, thread events
 * and behaviour when threads cannot be created. Tasks leave their traces in a Record or an atomic
 * counter, and the tests read these for exact results after the last Stop, which returns once the
 * queued tasks have run. A Gate holds workers inside a task, so that the queue can be examined in
 * a known state; it has to be opened for that Stop to finish. The pool works on the caller's task
 * objects, so the tests keep them alive until the pool is done with them.
 */
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Thread.h"
#include "Support/ThreadPool.h"

#include "PthreadFaultInjection.h"
#include "TestSync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Orvex::Support;
using OrvexTest::Eventually;
using OrvexTest::Gate;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    std::string KeyOf(const ErrorException& in_exception)
    {
        return in_exception.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }

    /// What the tasks of one test did.
    struct Record
    {
        // Runs on the worker at the start of a task. Order, thread and running count change under
        // one lock, and the count is raised before it is compared, so the peak includes the
        // caller: two overlapping tasks give 2.
        void Begin(int in_id)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_order.push_back(in_id);
            m_threads.insert(Thread::GetThreadId());
            m_peak = std::max(m_peak, ++m_running);
        }

        void End()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }

        int Running()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_running;
        }

        // Returns a copy made under the lock, so a test can look while workers are still adding
        // entries.
        std::vector<int> Order()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_order;
        }

        // Guards the fields below. The tests read m_threads and m_peak without it, which is sound
        // only after Stop, when no task is running any more.
        std::mutex m_mutex;
        std::vector<int> m_order;
        std::set<std::uint64_t> m_threads;
        int m_running = 0;
        int m_peak = 0;
    };

    // Records its start, waits at the gate if it has one, then records its end. A held task
    // therefore counts as running for as long as the gate is closed. The record and the gate are
    // borrowed and must outlive the run.
    class RecordingTask : public ITask
    {
    public:
        RecordingTask(Record& in_record, int in_id, Gate* in_gate = nullptr) :
            m_record(in_record),
            m_id(in_id),
            m_gate(in_gate)
        {
        }

        void Run() override
        {
            m_record.Begin(m_id);
            if (nullptr != m_gate)
            {
                m_gate->ArriveAndWait();
            }
            m_record.End();
        }

    private:
        Record& m_record;
        const int m_id;
        Gate* const m_gate;
    };

    // Only counts its runs. The counter is atomic because several workers may run such tasks at
    // once.
    class CountingTask : public ITask
    {
    public:
        explicit CountingTask(std::atomic<int>& in_count) : m_count(in_count)
        {
        }

        void Run() override
        {
            ++m_count;
        }

    private:
        std::atomic<int>& m_count;
    };

    void ExpectPostRefused(ThreadPool& io_pool, ITask& in_task)
    {
        try
        {
            io_pool.PostTask(in_task);
            // Leaves this helper only; the calling test carries on with the failure recorded.
            FAIL() << "post accepted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("CannotPostTaskToInactiveThreadPool", KeyOf(e));
            EXPECT_EQ(SUPPORT_ERROR, e.GetLocalizableDiagnostic().GetComponentID());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }
}

TEST(ThreadPoolTest, PostIsRefusedUnlessRunning)
{
    std::atomic<int> count{0};
    CountingTask task(count);
    ThreadPool pool;
    EXPECT_TRUE(pool.IsStopped());
    EXPECT_FALSE(pool.IsSynchronous());
    ExpectPostRefused(pool, task);

    pool.Start();
    EXPECT_FALSE(pool.IsStopped());
    pool.PostTask(&task);
    // The pool is running here, so it is the null pointer that is refused and not the state of the
    // pool.
    EXPECT_THROW(pool.PostTask(nullptr), std::runtime_error);
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
    // One run exactly: neither the refused posts nor the null one left anything behind.
    EXPECT_EQ(1, count.load());
    ExpectPostRefused(pool, task);
}

TEST(ThreadPoolTest, OneWorkerRunsTasksInPostingOrder)
{
    Record record;
    // Held by pointer, so that the task addresses given to the pool stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    ThreadPool pool(1);
    pool.Start();
    for (int i = 0; i < 50; ++i)
    {
        tasks.emplace_back(new RecordingTask(record, i));
        pool.PostTask(*tasks.back());
    }
    pool.Stop();

    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
    {
        expected.push_back(i);
    }
    EXPECT_EQ(expected, record.Order());
    EXPECT_EQ(1u, record.m_threads.size());
}

TEST(ThreadPoolTest, WorkerLimitQueuesTheRest)
{
    Record record;
    Gate gate;
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    ThreadPool pool(2);
    pool.Start();
    for (int i = 0; i < 5; ++i)
    {
        // Only the first two tasks are gated. Once they hold both workers, nothing else can start.
        tasks.emplace_back(new RecordingTask(record, i, (i < 2) ? &gate : nullptr));
        pool.PostTask(*tasks.back());
    }
    // Without this wait the check below could run before the workers have begun their tasks.
    ASSERT_TRUE(gate.WaitForArrivals(2));
    // Both workers are held by the first two tasks; the other three wait in the queue.
    EXPECT_EQ(2u, record.Order().size());
    gate.Open();
    pool.Stop();

    EXPECT_EQ(5u, record.Order().size());
    EXPECT_EQ(2u, record.m_threads.size());
    // Exactly 2: the gate forced both tasks to overlap, and the limit kept a third from joining
    // them.
    EXPECT_EQ(2, record.m_peak);
}

TEST(ThreadPoolTest, CancelRemovesOnlyAWaitingTask)
{
    Record record;
    Gate gate;
    RecordingTask blocker(record, 0, &gate);
    RecordingTask waiting(record, 1);
    RecordingTask last(record, 2);
    ThreadPool pool(1);
    pool.Start();
    pool.PostTask(blocker);
    pool.PostTask(waiting);
    pool.PostTask(last);
    // From here the only worker is inside the blocker, so the other two tasks are certain to be
    // waiting.
    ASSERT_TRUE(gate.WaitForArrivals(1));

    // Cancelling succeeds only for a task still in the queue. It fails for the running one, for
    // one already taken out and, after Stop, for one that has finished.
    EXPECT_FALSE(pool.CancelTask(blocker));
    EXPECT_TRUE(pool.CancelTask(waiting));
    EXPECT_FALSE(pool.CancelTask(waiting));
    gate.Open();
    pool.Stop();

    EXPECT_EQ((std::vector<int>{0, 2}), record.Order());
    EXPECT_FALSE(pool.CancelTask(last));
}

TEST(ThreadPoolTest, LastStopRunsEveryQueuedTask)
{
    Record record;
    Gate gate;
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    ThreadPool pool(1);
    pool.Start();
    // Starts are counted: after two Starts, one Stop leaves the pool running and open for posts.
    pool.Start();
    pool.Stop();
    EXPECT_FALSE(pool.IsStopped());

    for (int i = 0; i < 20; ++i)
    {
        tasks.emplace_back(new RecordingTask(record, i, (0 == i) ? &gate : nullptr));
        pool.PostTask(*tasks.back());
    }
    ASSERT_TRUE(gate.WaitForArrivals(1));
    // Stop blocks this thread until the queue is empty, and the first task is waiting at the gate,
    // so another thread has to open it.
    std::thread opener([&gate]() { gate.Open(); });
    pool.Stop();
    opener.join();
    EXPECT_TRUE(pool.IsStopped());
    EXPECT_EQ(20u, record.Order().size());
}

TEST(ThreadPoolTest, StartDuringTheLastStopWaitsForIt)
{
    Record record;
    Gate gate;
    RecordingTask blocker(record, 0, &gate);
    std::atomic<int> count{0};
    CountingTask probe(count);
    ThreadPool pool;
    pool.Start();
    pool.PostTask(blocker);
    ASSERT_TRUE(gate.WaitForArrivals(1));

    // This Stop cannot return yet, as the blocker is still held at the gate.
    std::thread stopper([&pool]() { pool.Stop(); });
    // The stop is under way once posts are refused.
    ASSERT_TRUE(Eventually([&]() {
        try
        {
            // Posts made before the stop takes effect are accepted and run later, possibly several
            // times over. The probe therefore counts separately, leaving only the blocker in the
            // record, and its count is not compared.
            pool.PostTask(probe);
            return false;
        }
        catch (const ErrorException&)
        {
            return true;
        }
    }));

    std::atomic<bool> blockerDoneAtStart{false};
    std::thread starter([&]() {
        pool.Start();
        // Sampled as soon as Start returns. It is true only if the blocker had begun and ended by
        // then, which means that Start waited for the old run to drain.
        blockerDoneAtStart = (1u == record.Order().size()) && (0 == record.Running());
    });
    gate.Open();
    starter.join();
    stopper.join();

    EXPECT_TRUE(blockerDoneAtStart);
    EXPECT_FALSE(pool.IsStopped());
    pool.PostTask(probe);
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
}

namespace
{
    // Global because the handler is a plain function; atomic because it is called on the worker
    // threads.
    std::atomic<int> g_begins{0};
    std::atomic<int> g_ends{0};

    void RecordEvent(ThreadEventID in_event, void* in_context)
    {
        EXPECT_EQ(nullptr, in_context);
        // The conditional selects a counter, which is then incremented. Anything but
        // THREAD_EVENT_BEGIN counts as an end.
        ++((THREAD_EVENT_BEGIN == in_event) ? g_begins : g_ends);
    }
}

TEST(ThreadPoolTest, WorkersReportToTheProcessWidePoolHandler)
{
    g_begins = 0;
    g_ends = 0;
    // The handler is set on the process-wide pool, yet the workers below belong to a local pool:
    // its events must arrive there all the same.
    SingletonWrapperT<ThreadPool>::SetInstance(new ThreadPool());
    SingletonWrapperT<ThreadPool>::GetInstance().SetThreadEventHandler(&RecordEvent);
    EXPECT_EQ(&RecordEvent, SingletonWrapperT<ThreadPool>::GetInstance().GetThreadEventHandler());

    Record record;
    Gate gate;
    RecordingTask first(record, 0, &gate);
    RecordingTask second(record, 1, &gate);
    {
        ThreadPool pool(2);
        pool.Start();
        pool.PostTask(first);
        pool.PostTask(second);
        ASSERT_TRUE(gate.WaitForArrivals(2));
        // Both tasks have arrived at the gate, so both workers have already reported their begin,
        // and neither can have ended.
        EXPECT_EQ(2, g_begins.load());
        EXPECT_EQ(0, g_ends.load());
        gate.Open();
        pool.Stop();
    }
    // Checked after the local pool is destroyed. The process-wide pool goes last, because the
    // workers report to its handler.
    EXPECT_EQ(2, g_ends.load());
    SingletonWrapperT<ThreadPool>::DestroyInstance();
}

TEST(ThreadPoolTest, DestroyingARunningPoolStopsIt)
{
    std::atomic<int> count{0};
    std::vector<std::unique_ptr<CountingTask>> tasks;
    for (int i = 0; i < 10; ++i)
    {
        tasks.emplace_back(new CountingTask(count));
    }
    {
        ThreadPool pool(2);
        pool.Start();
        // A second Start without any Stop: the destructor has to end the pool whatever the count,
        // and still run the ten queued tasks. They are declared outside the block so that they
        // outlive the pool.
        pool.Start();
        for (auto& task : tasks)
        {
            pool.PostTask(*task);
        }
    }
    EXPECT_EQ(10, count.load());
}

TEST(ThreadPoolTest, PostFailsWhenNoWorkerCanStart)
{
    std::atomic<int> count{0};
    CountingTask task(count);
    ThreadPool pool(2);
    pool.Start();
    {
        // Makes pthread_create fail with EAGAIN while in scope. With no worker at all, nobody
        // could run the task, so the post itself has to fail.
        ScopedPthreadFault fault(PthreadFunction::CREATE, EAGAIN, 1);
        try
        {
            pool.PostTask(task);
            FAIL() << "post accepted with no worker to run it";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("ThreadCreationFailed", KeyOf(e));
        }
    }
    // The failed post must have taken the task back out of the queue, so there is nothing left to
    // cancel.
    EXPECT_FALSE(pool.CancelTask(task));

    // With a worker in place, a failed start leaves the task queued for it.
    Record record;
    Gate gate;
    RecordingTask blocker(record, 0, &gate);
    pool.PostTask(blocker);
    ASSERT_TRUE(gate.WaitForArrivals(1));
    {
        ScopedPthreadFault fault(PthreadFunction::CREATE, EAGAIN, 1);
        // The limit of 2 allows a second worker, but starting it fails. This time the post
        // succeeds, since the blocker's worker can take the task later.
        pool.PostTask(task);
    }
    gate.Open();
    pool.Stop();
    // A total of 1 also shows that the post that failed never ran.
    EXPECT_EQ(1, count.load());
}

TEST(ThreadPoolTest, StressIsConsistent)
{
    const int POSTERS = 4;
    const int ROUNDS = 5;
    const int TASKS_PER_ROUND = 100;
    const int TASKS_PER_POSTER = ROUNDS * TASKS_PER_ROUND;
    std::atomic<int> count{0};
    std::atomic<int> cancelled{0};
    std::vector<std::unique_ptr<CountingTask>> tasks;
    // 4 posters with 5 * 100 tasks each make 2000 tasks, each posted once.
    for (int i = 0; i < POSTERS * TASKS_PER_POSTER; ++i)
    {
        tasks.emplace_back(new CountingTask(count));
    }

    ThreadPool pool(3);
    std::vector<std::thread> posters;
    for (int p = 0; p < POSTERS; ++p)
    {
        posters.emplace_back([&, p]() {
            // Each poster is a user of its own; the last of their Stops drains the queue, and a
            // Start that meets it waits.
            for (int round = 0; round < ROUNDS; ++round)
            {
                pool.Start();
                for (int i = round * TASKS_PER_ROUND; i < (round + 1) * TASKS_PER_ROUND; ++i)
                {
                    // Each poster has its own slice: poster 2 with i = 150 uses task 1150. No two
                    // posters touch the same task, so a cancel competes only with the workers.
                    ITask& task = *tasks[p * TASKS_PER_POSTER + i];
                    pool.PostTask(task);
                    // Every third task is cancelled right after its post. Whether that succeeds
                    // depends on timing, so the split between run and cancelled tasks varies.
                    if ((0 == i % 3) && pool.CancelTask(task))
                    {
                        ++cancelled;
                    }
                }
                pool.Stop();
            }
        });
    }
    for (std::thread& poster : posters)
    {
        poster.join();
    }
    EXPECT_TRUE(pool.IsStopped());
    // Only the sum is fixed: each task is either run or cancelled, exactly once. A lost or doubled
    // task would change it.
    EXPECT_EQ(POSTERS * TASKS_PER_POSTER, count.load() + cancelled.load());
}

TEST(ThreadPoolDeathTest, ExceptionEscapingATaskEndsTheProcess)
{
    // This style runs the statement in a freshly started copy of the test program, which suits
    // code that creates threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    class ThrowingTask : public ITask
    {
    public:
        void Run() override
        {
            // Thrown on a worker thread, where no caller can catch it. The process has to end with
            // the exception's text on stderr, and the Stop below keeps the process alive until the
            // task has run.
            throw std::runtime_error("task failed");
        }
    };
    EXPECT_DEATH(
        {
            ThrowingTask task;
            ThreadPool pool;
            pool.Start();
            pool.PostTask(task);
            pool.Stop();
        },
        "Unexpected exception occurred: task failed");
}
