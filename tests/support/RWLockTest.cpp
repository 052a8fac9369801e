/*
 * Runs the reader-writer lock under real threads and through one injected creation failure. The
 * section objects hold the lock until the end of their scope, so the closing brace of a loop body
 * or lambda is what lets other threads in.
 */
#include "Support/ReadSectionLock.h"
#include "Support/RWLock.h"
#include "Support/WriteSectionLock.h"

#include "PthreadFaultInjection.h"
#include "TestSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <thread>
#include <vector>

using namespace Orvex::Support;
using OrvexTest::Eventually;
using OrvexTest::PthreadFunction;
using OrvexTest::ScopedPthreadFault;

TEST(RWLockTest, ReadersHoldTheLockTogether)
{
    RWLock lock;
    // Atomic because readers sharing the lock change it at the same time.
    std::atomic<int> inside{0};
    std::atomic<bool> allInside{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
    {
        readers.emplace_back([&]() {
            ReadSectionLock read(lock);
            ++inside;
            // Every reader stays until all three are inside at once.
            allInside = allInside || Eventually([&]() { return 3 == inside.load(); });
        });
    }
    // The threads use the lock and the locals by reference, so they must be joined before the test
    // returns.
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    EXPECT_TRUE(allInside);
}

TEST(RWLockTest, WriterExcludesReadersAndWriters)
{
    RWLock lock;
    // Two fields a writer changes together; a reader or writer that sees them differ got in
    // while another writer was inside.
    long first = 0;
    // Both fields are plain longs, guarded by nothing but the lock under test.
    long second = 0;
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&]() {
            for (int i = 0; i < 2000; ++i)
            {
                WriteSectionLock write(lock);
                if (first != second)
                {
                    torn = true;
                }
                ++first;
                // Yielding between the two increments widens the moment in which they differ, say
                // 5 against 4, and gives other threads a chance to look.
                std::this_thread::yield();
                ++second;
            }
        });
        threads.emplace_back([&]() {
            for (int i = 0; i < 2000; ++i)
            {
                ReadSectionLock read(lock);
                if (first != second)
                {
                    torn = true;
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_FALSE(torn);
    // Four writers times 2000 rounds; a lost increment would leave less.
    EXPECT_EQ(8000, first);
    EXPECT_EQ(8000, second);
}

TEST(RWLockTest, CreationFailureThrowsAndSetsErrno)
{
    ScopedPthreadFault fault(PthreadFunction::RWLOCK_INIT, EAGAIN, 1);
    // The injected function returns EAGAIN without touching errno, so the value checked below has
    // to be put there on the constructor's way out.
    errno = 0;
    EXPECT_THROW(RWLock(), std::bad_alloc);
    EXPECT_EQ(EAGAIN, errno);
}
