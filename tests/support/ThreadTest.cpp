/*
 * Runs Thread subclasses through start, join, restart, failure and destruction, and checks the
 * signal mask that new threads receive. Gates hold a body at a known point, so the tests can act
 * while it is certainly running; counters and flags that a body shares with the test are atomic.
 * Subclasses whose body uses their own members join in their own destructor, because those members
 * are destroyed before the base destructor runs. Creation errors are provoked by a scoped fault on
 * pthread creation and recognised by message key.
 */
#include "Support/ProductException.h"
#include "Support/Thread.h"
#include "Support/ThreadInterruptException.h"

#include "PthreadFaultInjection.h"
#include "TestSync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <future>
#include <memory>
#include <stdexcept>
#include <pthread.h>
#include <thread>

using namespace Orvex::Support;
using OrvexTest::Gate;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    std::string KeyOf(const ErrorException& in_exception)
    {
        return in_exception.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }

    class CountingListener : public INotifiable
    {
    public:
        void Notify() override
        {
            ++m_notifications;
        }

        std::atomic<int> m_notifications{0};
    };

    /// A body that waits at a gate, then optionally throws.
    class GatedThread : public Thread
    {
    public:
        explicit GatedThread(INotifiable* in_listener = nullptr) : Thread(in_listener)
        {
        }

        // The gate opens before the join; a body still waiting there would otherwise keep Join
        // from ever returning. Both steps happen while m_gate and the other members still exist.
        ~GatedThread() override
        {
            m_gate.Open();
            Join();
        }

        Gate m_gate;
        std::atomic<int> m_runs{0};
        // Read only after the gate, so a test may set it at any time before opening the gate.
        std::atomic<bool> m_throw{false};

    protected:
        void DoExecute() override
        {
            // Counted ahead of the gate and the throw, so runs that fail are included.
            ++m_runs;
            m_gate.ArriveAndWait();
            if (m_throw)
            {
                throw std::runtime_error("body failed");
            }
        }
    };

    sigset_t CurrentMask()
    {
        sigset_t mask;
        sigemptyset(&mask);
        // With a null new set the call changes nothing and just reports the calling thread's mask;
        // SIG_BLOCK is ignored then.
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        return mask;
    }

    class MaskRecordingThread : public Thread
    {
    public:
        ~MaskRecordingThread() override
        {
            Join();
        }

        // A plain member is enough: the body writes it and the test reads it only after Join.
        sigset_t m_mask;

    protected:
        void DoExecute() override
        {
            m_mask = CurrentMask();
        }
    };

    // Read by a body that may outlive its object's derived part; set before the thread starts.
    std::unique_ptr<Gate> g_outlivingGate;
    std::atomic<bool> g_outlivingBodyDone{false};

    // Has no joining destructor on purpose of the test below: the wait must come from the base
    // class. The body touches globals only, since the derived part may be gone while it is still
    // running.
    class OutlivingThread : public Thread
    {
    protected:
        void DoExecute() override
        {
            g_outlivingGate->ArriveAndWait();
            // Keeps the body busy well after the gate opens, so that a destructor that did not
            // wait would return before the flag is set.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            g_outlivingBodyDone = true;
        }
    };
}

TEST(ThreadTest, StartJoinAndRestart)
{
    CountingListener listener;
    GatedThread thread(&listener);
    // Joining a thread that was never started returns at once.
    thread.Join();

    thread.Start();
    // The body is now held at the gate, so the second Start certainly meets a running thread.
    ASSERT_TRUE(thread.m_gate.WaitForArrivals(1));
    try
    {
        thread.Start();
        FAIL() << "no exception";
    }
    catch (const ProductException& e)
    {
        EXPECT_EQ("ThreadAlreadyStarted", KeyOf(e));
    }

    thread.m_gate.Open();
    thread.Join();
    EXPECT_EQ(1, listener.m_notifications.load());

    // A body that has ended may run again; the earlier thread is joined on the way.
    thread.Start();
    // The gate is still open from the first run, so the second body passes straight through.
    thread.Join();
    EXPECT_EQ(2, thread.m_runs.load());
    EXPECT_EQ(2, listener.m_notifications.load());
}

TEST(ThreadTest, ExceptionOfTheBodyIsDropped)
{
    CountingListener listener;
    GatedThread thread(&listener);
    thread.m_throw = true;
    thread.m_gate.Open();
    thread.Start();
    thread.Join();
    // The listener is notified even when the body ended by throwing, and the object can be started
    // again.
    EXPECT_EQ(1, listener.m_notifications.load());
    thread.Start();
    thread.Join();
    EXPECT_EQ(2, thread.m_runs.load());
}

TEST(ThreadTest, DestructionWaitsForTheBody)
{
    g_outlivingGate.reset(new Gate());
    g_outlivingBodyDone = false;
    OutlivingThread* thread = new OutlivingThread();
    thread->Start();
    // The body must have been entered before the delete, because the call to DoExecute needs the
    // derived object to be intact.
    ASSERT_TRUE(g_outlivingGate->WaitForArrivals(1));
    g_outlivingGate->Open();
    delete thread;
    EXPECT_TRUE(g_outlivingBodyDone);
}

TEST(ThreadTest, DetachedThreadRunsTheFunction)
{
    std::promise<int> result;
    // A lambda without captures converts to a plain function pointer, so the promise has to travel
    // through the void pointer. The blocking get() below is what waits for the detached thread,
    // which cannot be joined.
    Thread::StartDetachedThread(
        [](void* in_data) { static_cast<std::promise<int>*>(in_data)->set_value(7); }, &result);
    EXPECT_EQ(7, result.get_future().get());

    try
    {
        Thread::StartDetachedThread(nullptr, nullptr);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_THAT(e.what(), testing::EndsWith(": in_function"));
    }
}

TEST(ThreadTest, NewThreadsLeaveTheProcesssSignalsToTheApplication)
{
    // A signal the application sends itself (alarm, interrupt, child, its own) must not run its
    // handler on one of these threads; faults and profiling stay with the thread that causes them.
    const int blocked[] = {SIGALRM, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2, SIGPIPE, SIGRTMIN};
    const int deliverable[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPROF};
    // Taken before any thread is started, for the comparison at the end.
    const sigset_t before = CurrentMask();

    MaskRecordingThread joinable;
    joinable.Start();
    joinable.Join();

    std::promise<sigset_t> detachedMask;
    Thread::StartDetachedThread(
        [](void* in_data) { static_cast<std::promise<sigset_t>*>(in_data)->set_value(CurrentMask()); },
        &detachedMask);
    const sigset_t detached = detachedMask.get_future().get();

    // Both ways of starting a thread, joinable and detached, have to give the same result.
    const sigset_t joined = joinable.m_mask;
    for (const sigset_t* mask : {&joined, &detached})
    {
        for (const int signal : blocked)
        {
            EXPECT_EQ(1, sigismember(mask, signal)) << "signal " << signal;
        }
        for (const int signal : deliverable)
        {
            EXPECT_EQ(0, sigismember(mask, signal)) << "signal " << signal;
        }
    }
    // The starting thread's own mask is as it was.
    const sigset_t after = CurrentMask();
    // Signals are compared one at a time because sigset_t has no equality operator.
    for (int signal = 1; signal < SIGRTMAX; ++signal)
    {
        EXPECT_EQ(sigismember(&before, signal), sigismember(&after, signal)) << "signal " << signal;
    }
}

TEST(ThreadTest, CreationFailureRaisesThreadCreationFailed)
{
    GatedThread thread;
    // Opened in advance so that the successful start at the end does not block in Join.
    thread.m_gate.Open();
    {
        // The fault covers both attempts and ends with this block, after which threads can be
        // created again.
        ScopedPthreadFault fault(PthreadFunction::CREATE, EAGAIN);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            try
            {
                // Attempt 0 goes through the member Start, attempt 1 through the detached form;
                // both must report the same key.
                if (0 == attempt)
                {
                    thread.Start();
                }
                else
                {
                    Thread::StartDetachedThread([](void*) {}, nullptr);
                }
                FAIL() << "no exception";
            }
            catch (const ProductException& e)
            {
                EXPECT_EQ("ThreadCreationFailed", KeyOf(e));
                ASSERT_EQ(1u, e.GetLocalizableDiagnostic().GetMessageParameters().size());
            }
        }
    }
    // A failed Start leaves the object startable. The count is 1 because the failed attempt never
    // reached the body.
    thread.Start();
    thread.Join();
    EXPECT_EQ(1, thread.m_runs.load());
}

TEST(ThreadTest, InterruptExceptionIsAGeneralSupportError)
{
    const ThreadInterruptException plain(L"ThreadInterrupted");
    const ThreadInterruptException withParameters(L"ThreadInterrupted", {orvex_wstring(L"worker")});
    // Covers both constructors; the message parameters must not affect state, component or key.
    for (const ThreadInterruptException* e : {&plain, &withParameters})
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e->GetStateKey());
        EXPECT_EQ(SUPPORT_ERROR, e->GetComponentId());
        EXPECT_EQ("ThreadInterrupted", KeyOf(*e));
        // Row and column are -1 when the exception was given no position.
        EXPECT_EQ(-1, e->GetRowNumber());
        EXPECT_EQ(-1, e->GetColumnNumber());
    }
    EXPECT_EQ(1u, withParameters.GetMessageParams().size());
}
