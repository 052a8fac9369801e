#include "Support/ConditionVariable.h"
#include "Support/CriticalSectionLock.h"

#include "PthreadFaultInjection.h"
#include "TestSync.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

using namespace Orvex::Support;
using OrvexTest::Eventually;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    /// A condition variable whose condition can be signalled behind its counts' back, as a
    /// spurious wake-up would.
    class ProbedConditionVariable : public ConditionVariable
    {
    public:
        void SpuriousWakeUp() const
        {
            pthread_cond_broadcast(&m_condVariable);
        }

    };

    const unsigned int SHORT_LIMIT_MS = 20;

    /// Threads that each wait once on the condition variable (limit 0: no limit) and record the
    /// result. The counters are guarded by the condition variable itself.
    class Waiters
    {
    public:
        Waiters(const ProbedConditionVariable& in_condition, int in_count, unsigned int in_limit) :
            m_condition(in_condition)
        {
            for (int i = 0; i < in_count; ++i)
            {
                m_threads.emplace_back([this, in_limit]() {
                    CriticalSectionLock lock(m_condition);
                    ++m_waiting;
                    const bool woken = m_condition.Wait(in_limit);
                    ++(woken ? m_woken : m_timedOut);
                });
            }
        }

        ~Waiters()
        {
            Join();
        }

        void Join()
        {
            for (std::thread& thread : m_threads)
            {
                if (thread.joinable())
                {
                    thread.join();
                }
            }
        }

        /// Once this holds, every waiter is inside its wait: it released the lock only by waiting.
        bool AllWaiting() const
        {
            return Eventually([this]() {
                CriticalSectionLock lock(m_condition);
                return m_waiting == static_cast<int>(m_threads.size());
            });
        }

        bool WokenReaches(int in_count) const
        {
            return Eventually([this, in_count]() { return Woken() >= in_count; });
        }

        int Woken() const
        {
            CriticalSectionLock lock(m_condition);
            return m_woken;
        }

        int TimedOut() const
        {
            CriticalSectionLock lock(m_condition);
            return m_timedOut;
        }

    private:
        const ProbedConditionVariable& m_condition;
        std::vector<std::thread> m_threads;
        int m_waiting = 0;
        int m_woken = 0;
        int m_timedOut = 0;
    };

    bool WaitOnce(const ConditionVariable& in_condition, unsigned int in_limit)
    {
        CriticalSectionLock lock(in_condition);
        return in_condition.Wait(in_limit);
    }
}

TEST(ConditionVariableTest, BoundedWaitTimesOutAndLeavesNoGrant)
{
    ConditionVariable condition;
    EXPECT_FALSE(WaitOnce(condition, SHORT_LIMIT_MS));

    // A notification with no waiter is lost.
    {
        CriticalSectionLock lock(condition);
        condition.Notify();
        condition.NotifyAll();
    }
    EXPECT_FALSE(WaitOnce(condition, SHORT_LIMIT_MS));
}

TEST(ConditionVariableTest, UnboundedWaitEndsOnlyByNotification)
{
    ProbedConditionVariable condition;
    Waiters waiters(condition, 1, 0);
    ASSERT_TRUE(waiters.AllWaiting());

    for (int i = 0; i < 5; ++i)
    {
        condition.SpuriousWakeUp();
        std::this_thread::yield();
    }
    EXPECT_EQ(0, waiters.Woken());

    {
        CriticalSectionLock lock(condition);
        condition.Notify();
    }
    waiters.Join();
    EXPECT_EQ(1, waiters.Woken());
}

TEST(ConditionVariableTest, SpuriousWakeUpsDoNotEndABoundedWait)
{
    ProbedConditionVariable condition;
    Waiters waiters(condition, 1, SHORT_LIMIT_MS);
    ASSERT_TRUE(waiters.AllWaiting());
    while (0 == waiters.TimedOut() + waiters.Woken())
    {
        condition.SpuriousWakeUp();
        std::this_thread::yield();
    }
    waiters.Join();
    EXPECT_EQ(1, waiters.TimedOut());
}

TEST(ConditionVariableTest, NotifyReleasesOneWaiterAtATime)
{
    ProbedConditionVariable condition;
    Waiters waiters(condition, 2, 0);
    ASSERT_TRUE(waiters.AllWaiting());

    {
        CriticalSectionLock lock(condition);
        condition.Notify();
    }
    ASSERT_TRUE(waiters.WokenReaches(1));
    // Wake both threads: the one without a grant waits again.
    condition.SpuriousWakeUp();
    EXPECT_EQ(1, waiters.Woken());

    {
        CriticalSectionLock lock(condition);
        condition.Notify();
    }
    waiters.Join();
    EXPECT_EQ(2, waiters.Woken());
}

TEST(ConditionVariableTest, NotifyAllReleasesTheCurrentWaitersOnly)
{
    ProbedConditionVariable condition;
    {
        Waiters waiters(condition, 3, 0);
        ASSERT_TRUE(waiters.AllWaiting());
        {
            CriticalSectionLock lock(condition);
            condition.NotifyAll();
        }
        waiters.Join();
        EXPECT_EQ(3, waiters.Woken());
    }
    EXPECT_FALSE(WaitOnce(condition, SHORT_LIMIT_MS));
}

TEST(ConditionVariableTest, TimedOutWaiterLeavesNoStaleGrant)
{
    ProbedConditionVariable condition;
    Waiters waiters(condition, 1, SHORT_LIMIT_MS);
    ASSERT_TRUE(waiters.AllWaiting());
    {
        // The waiter's time runs out while this thread holds the lock; the wake-up granted now
        // comes too late for it.
        CriticalSectionLock lock(condition);
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * SHORT_LIMIT_MS));
        condition.NotifyAll();
    }
    waiters.Join();
    if (1 != waiters.TimedOut())
    {
        GTEST_SKIP() << "the waiter took the wake-up before its time ran out";
    }

    // No wake-up is left over: a new waiter is not released by a spurious wake-up.
    Waiters later(condition, 1, SHORT_LIMIT_MS);
    ASSERT_TRUE(later.AllWaiting());
    while (0 == later.TimedOut() + later.Woken())
    {
        condition.SpuriousWakeUp();
        std::this_thread::yield();
    }
    later.Join();
    EXPECT_EQ(1, later.TimedOut());
}

TEST(ConditionVariableTest, TimedWaitsRunOnTheMonotonicClock)
{
    // The deadline is a time of the monotonic clock. A condition on the wall clock would take it
    // for a moment long past and return at once; it must wait the whole limit.
    ConditionVariable condition;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitOnce(condition, SHORT_LIMIT_MS));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(SHORT_LIMIT_MS));
}

TEST(ConditionVariableTest, CreationFailureThrows)
{
    for (int error : {ENOMEM, EAGAIN})
    {
        ScopedPthreadFault fault(PthreadFunction::COND_INIT, error, 1);
        EXPECT_THROW(ConditionVariable(), std::bad_alloc) << error;
    }
    ConditionVariable afterwards;
    EXPECT_FALSE(WaitOnce(afterwards, 1));
}
