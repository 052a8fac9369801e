#include "Support/ConditionalCriticalSectionLock.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"

#include "PthreadFaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

using namespace Orvex::Support;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    /// Enters and leaves a section on another thread.
    class OtherThreadEntry
    {
    public:
        explicit OtherThreadEntry(const CriticalSection& in_section) :
            m_thread([this, &in_section]() {
                CriticalSectionLock lock(in_section);
                m_entered = true;
            })
        {
        }

        ~OtherThreadEntry()
        {
            Join();
        }

        /// Whether the other thread got in after a short while; false means it is still blocked.
        bool EnteredSoon()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return m_entered;
        }

        /// Waits until the other thread has entered and left.
        bool Join()
        {
            if (m_thread.joinable())
            {
                m_thread.join();
            }
            return m_entered;
        }

    private:
        std::atomic<bool> m_entered{false};
        std::thread m_thread;
    };
}

TEST(CriticalSectionTest, ReentryNeedsOneLeavePerEnter)
{
    CriticalSection section;
    section.Enter();
    section.Enter();

    OtherThreadEntry other(section);
    section.Leave();
    EXPECT_FALSE(other.EnteredSoon());

    section.Leave();
    EXPECT_TRUE(other.Join());
}

TEST(CriticalSectionTest, ScopedLockReleasesOnException)
{
    CriticalSection section;
    try
    {
        CriticalSectionLock lock(section);
        throw std::runtime_error("leaving the scope");
    }
    catch (const std::runtime_error&)
    {
    }
    OtherThreadEntry other(section);
    EXPECT_TRUE(other.Join());
}

TEST(CriticalSectionTest, ConditionalLockHonoursItsCondition)
{
    CriticalSection section;
    {
        ConditionalCriticalSectionLock lock(section, false);
        EXPECT_FALSE(lock.IsLocked());
        OtherThreadEntry other(section);
        EXPECT_TRUE(other.Join());
    }

    // A false guard does not leave either: the section stays held by this thread's own Enter.
    section.Enter();
    {
        ConditionalCriticalSectionLock lock(section, false);
    }
    OtherThreadEntry blocked(section);
    EXPECT_FALSE(blocked.EnteredSoon());
    section.Leave();
    EXPECT_TRUE(blocked.Join());

    std::unique_ptr<ConditionalCriticalSectionLock> lock(new ConditionalCriticalSectionLock(section, true));
    EXPECT_TRUE(lock->IsLocked());
    OtherThreadEntry other(section);
    EXPECT_FALSE(other.EnteredSoon());
    lock.reset();
    EXPECT_TRUE(other.Join());
}

TEST(CriticalSectionTest, CreationFailureThrows)
{
    {
        ScopedPthreadFault fault(PthreadFunction::MUTEX_INIT, ENOMEM, 1);
        EXPECT_THROW(CriticalSection(), std::bad_alloc);
    }
    {
        ScopedPthreadFault fault(PthreadFunction::MUTEX_INIT, EAGAIN, 1);
        try
        {
            CriticalSection section;
            FAIL() << "no exception";
        }
        catch (const std::bad_alloc&)
        {
            FAIL() << "std::bad_alloc for EAGAIN";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_THAT(
                e.what(),
                testing::StartsWith("Orvex::Support::CriticalSection::CriticalSection(): "
                                    "pthread_mutex_init() failed: (11) "));
        }
    }
    CriticalSection afterwards;
    CriticalSectionLock lock(afterwards);
}

TEST(CriticalSectionDeathTest, LeaveWithoutEnterAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CriticalSection section;
    EXPECT_DEATH(section.Leave(), "Assertion Failed: !pthread_mutex_unlock\\(&m_criticalSection\\)");
}
