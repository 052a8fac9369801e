/*
 * Exercises an allocator wrapper that records each block it hands out, frees what is still
 * recorded when it is destroyed, and aborts on a block it does not know. Plain tests cover
 * resizing, null and zero sizes, and use from several threads. The fixture tests swap in
 * allocation functions that fail, a process-wide setting that must be undone afterwards. The death
 * tests run their statement in a child process, because they end in an abort or an exit.
 */
#include "Support/TrackedMallocWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "orvextools.h"

using namespace Orvex::Support;

namespace {

void* FailingMalloc(std::size_t) { return nullptr; }
void* FailingRealloc(void*, std::size_t) { return nullptr; }

// Installs failing runtime functions for one test and restores the real ones.
class TrackedMallocFailures : public ::testing::Test
{
protected:
    // Null for either function selects the real one, so this call resets both.
    void TearDown() override { Impl::SetTrackedMallocFunctions(nullptr, nullptr); }
};

TEST(TrackedMallocWrapperBlocks, MallocReallocFree)
{
    TrackedMallocWrapper wrapper;
    char* block = static_cast<char*>(wrapper.Malloc(8));
    ASSERT_NE(nullptr, block);
    // Seven characters and the terminator fill the 8 bytes exactly.
    std::memcpy(block, "1234567", 8);
    // Growth may move the block, so only the returned pointer may be used from here on.
    block = static_cast<char*>(wrapper.Realloc(block, 4096));
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("1234567", block);
    wrapper.Free(block);
    wrapper.Free(nullptr);

    // Resizing null acts as a fresh allocation, and the result is recorded like any other.
    void* fromNull = wrapper.Realloc(nullptr, 16);
    ASSERT_NE(nullptr, fromNull);
    std::memset(fromNull, 0, 16);
    wrapper.Free(fromNull);

    // Left recorded: the destructor frees them (the sanitizer build would report a leak).
    wrapper.Malloc(32);
    wrapper.Malloc(0);
    wrapper.Realloc(wrapper.Malloc(1), 0);
}

// Four threads at once: every block keeps its bytes through the resize, and every block kept is
// still recorded, so the main thread can free each one (a lost or doubled record aborts there).
TEST(TrackedMallocWrapperBlocks, ConcurrentUse)
{
    TrackedMallocWrapper wrapper;
    const int threadCount = 4;
    const int rounds = 500;
    // The outer vector has its full size before the threads start, so each thread appends to its
    // own inner vector and none needs a lock.
    std::vector<std::vector<unsigned char*>> kept(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back([&wrapper, &kept, t] {
            // Each thread has its own byte value, 0x40 to 0x43, so memory handed to two threads at
            // once shows up as foreign bytes.
            const unsigned char mark = static_cast<unsigned char>(0x40 + t);
            for (int i = 0; i < rounds; ++i)
            {
                unsigned char* block = static_cast<unsigned char*>(wrapper.Malloc(16));
                std::memset(block, mark, 16);
                block = static_cast<unsigned char*>(wrapper.Realloc(block, 64));
                // Only the new 48 bytes are filled. The first 16 must have survived the resize for
                // the 64-byte comparison below to succeed.
                std::memset(block + 16, mark, 48);
                if (i % 2)
                {
                    wrapper.Free(block);
                }
                else
                {
                    kept[t].push_back(block);
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int t = 0; t < threadCount; ++t)
    {
        // Even rounds keep their block and odd ones free it, so 500 rounds leave 250 per thread.
        ASSERT_EQ(static_cast<std::size_t>(rounds / 2), kept[t].size());
        const std::vector<unsigned char> expected(64, static_cast<unsigned char>(0x40 + t));
        for (unsigned char* block : kept[t])
        {
            ASSERT_EQ(0, std::memcmp(expected.data(), block, 64)) << "thread " << t;
            wrapper.Free(block);
        }
    }
}

TEST_F(TrackedMallocFailures, ZeroBytesFromNullRecordsNothing)
{
    Impl::SetTrackedMallocFunctions(&FailingMalloc, nullptr);
    TrackedMallocWrapper wrapper;
    // A null result is an error only when bytes were requested: size 0 returns the null, size 1
    // throws.
    EXPECT_EQ(nullptr, wrapper.Malloc(0));
    EXPECT_THROW(wrapper.Malloc(1), std::bad_alloc);
}

TEST_F(TrackedMallocFailures, FailedReallocKeepsTheOldBlock)
{
    TrackedMallocWrapper wrapper;
    char* block = static_cast<char*>(wrapper.Malloc(4));
    std::memcpy(block, "abc", 4);
    Impl::SetTrackedMallocFunctions(nullptr, &FailingRealloc);
    // As with realloc itself, a failed resize leaves the old block valid, so its record must stay
    // as well.
    EXPECT_THROW(wrapper.Realloc(block, 1 << 20), std::bad_alloc);
    EXPECT_STREQ("abc", block);
    wrapper.Free(block);  // still recorded
}

TEST(TrackedMallocWrapperDeathTest, UnrecordedBlockAborts)
{
    // The address of a local was never recorded. The pattern is matched against what the child
    // writes to stderr.
    EXPECT_DEATH(
        {
            TrackedMallocWrapper wrapper;
            int local = 0;
            wrapper.Free(&local);
        },
        "FindAndRemoveAllocation.*Assertion Failed: it != m_allocatedBlocks.end\\(\\)");
}

TEST(TrackedMallocWrapperDeathTest, LeakedBlocksAreTracedAndFreed)
{
    // The environment change and trace reset stay in the child. The inner braces matter: std::exit
    // does not destroy locals, so the wrapper has to leave its scope first for its destructor to
    // trace the two blocks. The group with the newline lets the pattern span both lines.
    EXPECT_EXIT(
        {
            setenv("TR4CE", "1", 1);
            Orvex::_orvex_trace_reset();
            {
                TrackedMallocWrapper wrapper;
                wrapper.Malloc(8);
                wrapper.Malloc(8);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "0x[0-9a-f]+ leaked(.|\n)*0x[0-9a-f]+ leaked");
}

} // namespace
