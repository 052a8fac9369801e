/*
 * Checks that a critical section can be entered repeatedly by its holder, shuts out other threads
 * and fails loudly on misuse. The test's own thread takes or leaves the section while a second
 * thread tries to get in, and the outcome comes back through a flag. The early tests use a
 * background thread object for this. The later ones build the section in its plain and its light
 * form and probe it with short helpers that enter, leave and join. Wherever a second thread waits
 * for the section, the holder has to leave it before that thread is joined, or the test hangs
 * instead of failing.
 */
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
#include <vector>

using namespace Orvex::Support;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    /// Enters and leaves a section on another thread.
    class OtherThreadEntry
    {
    public:
        // The thread starts inside the initialiser list and keeps a reference to the section, so
        // the section must outlive this object. The tests get this by declaring the section first:
        // locals are destroyed in reverse order, and this object joins its thread before the
        // section goes.
        explicit OtherThreadEntry(const CriticalSection& in_section) :
            m_thread([this, &in_section]() {
                CriticalSectionLock lock(in_section);
                m_entered = true;
            })
        {
        }

        // Joining here keeps std::thread from calling std::terminate on a thread that is still
        // joinable. It blocks for as long as the section is held elsewhere, so the holder must
        // have left before this object goes out of scope.
        ~OtherThreadEntry()
        {
            Join();
        }

        /// Whether the other thread got in after a short while; false means it is still blocked.
        bool EnteredSoon()
        {
            // The pause gives the thread time to start and reach the section. A true result proves
            // that it got in, while a false one only says that it had not done so within 20 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return m_entered;
        }

        /// Waits until the other thread has entered and left.
        bool Join()
        {
            // A thread can be joined once only. The check lets a test call this and the destructor
            // call it again.
            if (m_thread.joinable())
            {
                m_thread.join();
            }
            return m_entered;
        }

    private:
        // Declared before the thread because members are initialised in declaration order: the new
        // thread may set the flag at once, and it must already exist by then. It is atomic because
        // EnteredSoon() reads it while the thread is still running.
        std::atomic<bool> m_entered{false};
        std::thread m_thread;
    };
}

TEST(CriticalSectionTest, ReentryNeedsOneLeavePerEnter)
{
    CriticalSection section;
    section.Enter();
    section.Enter();

    // The section is held twice at this point. The first Leave() brings the count from 2 to 1 and
    // the thread stays blocked; the second brings it to 0 and lets the thread in.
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
    // The probe has to be another thread, since this one could re-enter even if the guard had kept
    // its hold. A hold left behind would show as a hang in Join().
    OtherThreadEntry other(section);
    EXPECT_TRUE(other.Join());
}

TEST(CriticalSectionTest, ConditionalLockHonoursItsCondition)
{
    CriticalSection section;
    {
        // With a false condition the guard takes nothing, so the other thread can enter and finish
        // while the guard is still in scope.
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
    // Had the guard's destructor left the section, the count would have dropped from 1 to 0 and
    // this thread would get in.
    OtherThreadEntry blocked(section);
    EXPECT_FALSE(blocked.EnteredSoon());
    section.Leave();
    EXPECT_TRUE(blocked.Join());

    // Held by pointer so that reset() can end the guard in the middle of the scope, after the
    // other thread was seen to be blocked and before it is joined.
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
        // Each fault lives in its own block, so that it has ended before the next construction
        // that is meant to behave differently.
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
            // std::bad_alloc is reserved for ENOMEM. It does not derive from std::runtime_error,
            // so it needs its own handler to be reported as the wrong type.
            FAIL() << "std::bad_alloc for EAGAIN";
        }
        catch (const std::runtime_error& e)
        {
            // 11 is EAGAIN on Linux. Only the start of the message is compared, which leaves the
            // wording after the number open.
            EXPECT_THAT(
                e.what(),
                testing::StartsWith("Orvex::Support::CriticalSection::CriticalSection(): "
                                    "pthread_mutex_init() failed: (11) "));
        }
    }
    // Creation works again once the faults are gone, and the new section can be entered.
    CriticalSection afterwards;
    CriticalSectionLock lock(afterwards);
}

TEST(CriticalSectionDeathTest, LeaveWithoutEnterAborts)
{
    // The threadsafe style runs the test afresh in a child process up to the statement that should
    // die. The abort therefore ends the child, and the section in this process stays as it was.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CriticalSection section;
    EXPECT_DEATH(section.Leave(), "Assertion Failed: !pthread_mutex_unlock\\(&m_criticalSection\\)");
}

namespace
{
    /// Both forms of the section, each test run on each.
    std::unique_ptr<CriticalSection> MakeSection(bool in_light)
    {
        return in_light ? std::make_unique<CriticalSection>(CriticalSection::Light())
                        : std::make_unique<CriticalSection>();
    }

    /// Whether another thread gets the section without waiting (and gives it back).
    bool OtherThreadTakes(const CriticalSection& in_section)
    {
        // A plain bool is enough: join() orders the thread's write before the read below.
        bool taken = false;
        std::thread other([&]() {
            // TryEnter() returns at once, so this helper can be called while the caller holds the
            // section without hanging. On success the thread must leave again, because the hold
            // belongs to it and it is about to end.
            taken = in_section.TryEnter();
            if (taken)
            {
                in_section.Leave();
            }
        });
        other.join();
        return taken;
    }
}

TEST(CriticalSectionTest, EveryFormIsHeldUntilItsLastLeave)
{
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        std::unique_ptr<CriticalSection> section = MakeSection(light);
        EXPECT_TRUE(OtherThreadTakes(*section));
        section->Enter();
        // A successful try counts like a plain entry. The three entries here bring the count to 3;
        // two leaves bring it to 1, which still shuts others out, and the third frees the section.
        EXPECT_TRUE(section->TryEnter());
        section->Enter();
        EXPECT_FALSE(OtherThreadTakes(*section));
        section->Leave();
        section->Leave();
        EXPECT_FALSE(OtherThreadTakes(*section));
        section->Leave();
        EXPECT_TRUE(OtherThreadTakes(*section));
        // A thread entering meanwhile gets the section once it is left.
        section->Enter();
        std::atomic<bool> entered{false};
        std::thread waiter([&]() {
            CriticalSectionLock lock(*section);
            entered = true;
        });
        // Holds however far the waiter has come, because this thread still has the section. No
        // pause is needed for the check to be valid.
        EXPECT_FALSE(entered);
        section->Leave();
        waiter.join();
        EXPECT_TRUE(entered);
    }
}

TEST(CriticalSectionTest, EveryFormEnteredByTheCallersIdIsOneHoldWithItsPlainEntries)
{
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        std::unique_ptr<CriticalSection> section = MakeSection(light);
        // Entries with and without the thread's id add to one count, 2 here. Leaving once by id
        // and once plainly brings it to 0, so the two ways of leaving can be mixed too.
        section->Enter(pthread_self());
        section->Enter();
        EXPECT_FALSE(OtherThreadTakes(*section));
        section->Leave(pthread_self());
        EXPECT_FALSE(OtherThreadTakes(*section));
        section->Leave();
        EXPECT_TRUE(OtherThreadTakes(*section));
    }
}

TEST(CriticalSectionTest, EveryFormExcludesContendingThreads)
{
    const int THREADS = 4;
    const int ROUNDS = 20000;
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        std::unique_ptr<CriticalSection> section = MakeSection(light);
        // Read and written only inside the section: a lost update shows as a short total.
        long long total = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
        {
            threads.emplace_back([&, t]() {
                for (int i = 0; i < ROUNDS; ++i)
                {
                    CriticalSectionLock lock(*section);
                    const long long seen = total;
                    // Re-enters in every third round, shifted by the thread's number: thread 0 at
                    // i = 0, 3, 6 and thread 1 at i = 2, 5, 8. Nested and single holds thus
                    // compete with each other.
                    if (0 == (i + t) % 3)
                    {
                        CriticalSectionLock again(*section);
                        total = seen + 1;
                    }
                    else
                    {
                        total = seen + 1;
                    }
                }
            });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        CriticalSectionLock lock(*section);
        // 4 threads of 20000 rounds give 80000. Two threads inside at once could read the same
        // value and write the same successor, which would lose a count.
        EXPECT_EQ(static_cast<long long>(THREADS) * ROUNDS, total);
    }
}

namespace
{
    /// Whether another thread gets the section by a wait until in_until (and gives it back).
    bool OtherThreadTakesBy(const CriticalSection& in_section, std::chrono::steady_clock::time_point in_until)
    {
        bool taken = false;
        std::thread other([&]() {
            taken = in_section.TryEnterUntil(in_until);
            if (taken)
            {
                in_section.Leave();
            }
        });
        other.join();
        return taken;
    }
}

// A timed entry gives up at its time while another thread holds the section, takes it as soon as
// it is left, and enters again at once on the thread that holds it.
TEST(CriticalSectionTest, EveryFormEnteredByATimedWaitGivesUpOnlyWhileHeld)
{
    using Clock = std::chrono::steady_clock;
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        std::unique_ptr<CriticalSection> section = MakeSection(light);
        // Free: taken even by a time already past.
        EXPECT_TRUE(OtherThreadTakesBy(*section, Clock::now() - std::chrono::seconds(1)));
        // The default time point is the clock's epoch, a deadline far in the past that still must
        // not stop a free section from being taken.
        EXPECT_TRUE(OtherThreadTakesBy(*section, Clock::time_point()));

        section->Enter();
        // The deadline is reached by the time of the call, yet the holder gets in because it has
        // nothing to wait for. The Leave() after it undoes this entry only and keeps the first
        // hold for the checks below.
        EXPECT_TRUE(section->TryEnterUntil(Clock::now()));
        section->Leave();
        // Taken before the helper starts its thread, and used for both the deadline and the
        // measurement, so thread start-up cannot make the wait look too short. Only the lower
        // bound is tested, since a loaded machine may wake the thread late.
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(OtherThreadTakesBy(*section, start + std::chrono::milliseconds(200)));
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
        EXPECT_FALSE(OtherThreadTakesBy(*section, start - std::chrono::seconds(1)));

        // A waiter that gave up leaves no trace: a plain waiter still gets the section when it is
        // left, and so does a timed one.
        std::atomic<bool> entered{false};
        std::thread waiter([&]() {
            CriticalSectionLock lock(*section);
            entered = true;
        });
        EXPECT_FALSE(OtherThreadTakesBy(*section, Clock::now() + std::chrono::milliseconds(50)));
        EXPECT_FALSE(entered);
        section->Leave();
        waiter.join();
        EXPECT_TRUE(entered);

        section->Enter();
        std::atomic<bool> timedEntered{false};
        std::thread timed([&]() {
            // The 60 seconds are only a ceiling for slow machines. The wait should end when the
            // section is left, about 50 ms after the thread starts.
            if (section->TryEnterUntil(Clock::now() + std::chrono::seconds(60)))
            {
                timedEntered = true;
                section->Leave();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(timedEntered);
        section->Leave();
        timed.join();
        EXPECT_TRUE(timedEntered);
        EXPECT_TRUE(OtherThreadTakes(*section));
    }
}

// Timed entries mixed with plain ones keep the section exclusive.
TEST(CriticalSectionTest, EveryFormExcludesThreadsThatWaitWithATimeLimit)
{
    const int THREADS = 4;
    const int ROUNDS = 5000;
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        std::unique_ptr<CriticalSection> section = MakeSection(light);
        long long total = 0;
        // Atomic because it is counted outside the section, by threads that did not get in. The
        // total needs no such care, as it changes only under the section.
        std::atomic<long long> gaveUp{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
        {
            threads.emplace_back([&, t]() {
                for (int i = 0; i < ROUNDS; ++i)
                {
                    // Threads 0 and 2 enter plainly, threads 1 and 3 with a time limit. Of the
                    // timed rounds, one in four waits 1 microsecond and the others 100
                    // milliseconds.
                    if (0 == t % 2)
                    {
                        CriticalSectionLock lock(*section);
                        ++total;
                        continue;
                    }
                    // Some waits short enough to give up.
                    const auto wait = std::chrono::microseconds((0 == i % 4) ? 1 : 100000);
                    if (section->TryEnterUntil(std::chrono::steady_clock::now() + wait))
                    {
                        ++total;
                        section->Leave();
                    }
                    else
                    {
                        ++gaveUp;
                    }
                }
            });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        CriticalSectionLock lock(*section);
        // A round adds to exactly one of the two counters, so together they make 4 * 5000 = 20000
        // however many waits ran out. A lost update of the total would leave the sum short.
        EXPECT_EQ(static_cast<long long>(THREADS) * ROUNDS, total + gaveUp.load());
    }
}

TEST(CriticalSectionDeathTest, LightLeaveByAnotherThreadAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CriticalSection section{CriticalSection::Light()};
    // Nobody holds the section here. The light form is expected to report this with the same
    // assertion text as the plain one.
    EXPECT_DEATH(section.Leave(), "Assertion Failed: !pthread_mutex_unlock\\(&m_criticalSection\\)");
    section.Enter();
    // The section is held, but by the thread that called Enter(), so a Leave() from a new thread
    // must abort as well.
    EXPECT_DEATH(std::thread([&]() { section.Leave(); }).join(), "Assertion Failed");
    // Left in the name of a thread that does not hold it.
    EXPECT_DEATH(section.Leave(pthread_t()), "Assertion Failed");
    // The aborts happened in child processes, so this process still has its one hold. It has to be
    // given up before the destructor runs, because destroying a held section aborts.
    section.Leave();
}

TEST(CriticalSectionDeathTest, EveryFormDestroyedWhileHeldAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool light : {false, true})
    {
        SCOPED_TRACE(light ? "light" : "recursive mutex");
        // Held by this thread, then held by another one.
        EXPECT_DEATH(
            {
                std::unique_ptr<CriticalSection> section = MakeSection(light);
                section->Enter();
                section.reset();
            },
            "Assertion Failed: !pthread_mutex_destroy\\(&m_criticalSection\\)");
        // The section is destroyed by a thread that does not hold it, which must be refused just
        // like destruction by the holder.
        EXPECT_DEATH(
            {
                std::unique_ptr<CriticalSection> section = MakeSection(light);
                std::atomic<bool> held{false};
                std::thread holder([&]() {
                    section->Enter();
                    // Set after Enter(), so whoever sees the flag knows that the section is taken.
                    held = true;
                    // Runs without end so that the hold is still there when the section is
                    // destroyed. The abort ends the child process and this thread with it.
                    for (;;)
                    {
                        std::this_thread::yield();
                    }
                });
                while (!held)
                {
                    // Without this wait the section could be destroyed before the holder had
                    // entered it, and nothing would abort.
                    std::this_thread::yield();
                }
                section.reset();
                holder.detach();
            },
            "Assertion Failed: !pthread_mutex_destroy\\(&m_criticalSection\\)");
    }
}
