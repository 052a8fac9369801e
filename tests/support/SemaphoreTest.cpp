/*
 * Checks the counting semaphore: taking units with and without waiting, passing them between
 * threads, failed and interrupted waits, and the upper limit of the count. Injected faults show
 * that Down without a timeout waits through sem_wait and Down with one through sem_clockwait.
 */
#include "Support/Semaphore.h"
#include "Support/SupportException.h"

#include "PthreadFaultInjection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace Orvex::Support;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

namespace
{
    std::string KeyOf(const ErrorException& in_exception)
    {
        return in_exception.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
}

TEST(SemaphoreTest, CountsUnits)
{
    Semaphore empty;
    EXPECT_FALSE(empty.TryDown());
    // With no unit available, a zero or short timeout ends in false, not in an exception.
    EXPECT_FALSE(empty.Down(0));
    EXPECT_FALSE(empty.Down(20));
    empty.Up();
    EXPECT_TRUE(empty.TryDown());
    EXPECT_FALSE(empty.TryDown());

    Semaphore two(2);
    EXPECT_TRUE(two.Down(0));
    EXPECT_TRUE(two.Down());
    EXPECT_FALSE(two.TryDown());
}

TEST(SemaphoreTest, WaitsForAUnitFromAnotherThread)
{
    Semaphore ready;
    Semaphore done;
    std::thread other([&]() {
        EXPECT_TRUE(ready.Down());
        done.Up();
    });
    // The unit is kept if the other thread is not waiting yet, so the order in which the two get
    // here does not matter.
    ready.Up();
    // The long timeout turns a lost unit into a failure instead of a hang.
    EXPECT_TRUE(done.Down(60000));
    other.join();
}

TEST(SemaphoreTest, FailedWaitIsNotSuccess)
{
    // The two failed waits take nothing and the two interrupted ones take a unit each, which
    // leaves one of the three for the last TryDown.
    Semaphore semaphore(3);
    {
        ScopedPthreadFault fault(PthreadFunction::SEM_WAIT, EINVAL, 1);
        EXPECT_FALSE(semaphore.Down());
    }
    {
        ScopedPthreadFault fault(PthreadFunction::SEM_CLOCKWAIT, EINVAL, 1);
        EXPECT_FALSE(semaphore.Down(20));
    }
    // An interrupted wait is repeated.
    {
        // Two interruptions are used up by the retries, and the third attempt reaches the system.
        ScopedPthreadFault fault(PthreadFunction::SEM_WAIT, EINTR, 2);
        EXPECT_TRUE(semaphore.Down());
    }
    {
        ScopedPthreadFault fault(PthreadFunction::SEM_CLOCKWAIT, EINTR, 2);
        EXPECT_TRUE(semaphore.Down(20));
    }
    EXPECT_TRUE(semaphore.TryDown());
    EXPECT_FALSE(semaphore.TryDown());
}

TEST(SemaphoreTest, CountLimits)
{
    try
    {
        // One more than the largest count, 2147483647.
        Semaphore tooMany(2147483648u);
        FAIL() << "no exception";
    }
    catch (const SupportException& e)
    {
        EXPECT_EQ("ErrSemaphoreMaxValue", KeyOf(e));
    }

    Semaphore full(2147483647u);
    try
    {
        full.Up();
        FAIL() << "no exception";
    }
    catch (const SupportException& e)
    {
        EXPECT_EQ("ErrSemaphoreMaxValue", KeyOf(e));
    }
    // The refused Up must leave the full semaphore usable.
    EXPECT_TRUE(full.TryDown());
}
