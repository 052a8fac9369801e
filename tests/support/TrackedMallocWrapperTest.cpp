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
    void TearDown() override { Impl::SetTrackedMallocFunctions(nullptr, nullptr); }
};

TEST(TrackedMallocWrapperBlocks, MallocReallocFree)
{
    TrackedMallocWrapper wrapper;
    char* block = static_cast<char*>(wrapper.Malloc(8));
    ASSERT_NE(nullptr, block);
    std::memcpy(block, "1234567", 8);
    block = static_cast<char*>(wrapper.Realloc(block, 4096));
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("1234567", block);
    wrapper.Free(block);
    wrapper.Free(nullptr);

    void* fromNull = wrapper.Realloc(nullptr, 16);
    ASSERT_NE(nullptr, fromNull);
    std::memset(fromNull, 0, 16);
    wrapper.Free(fromNull);

    // Left recorded: the destructor frees them (the sanitizer build would report a leak).
    wrapper.Malloc(32);
    wrapper.Malloc(0);
    wrapper.Realloc(wrapper.Malloc(1), 0);
}

TEST(TrackedMallocWrapperBlocks, ConcurrentUse)
{
    TrackedMallocWrapper wrapper;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&wrapper] {
            for (int i = 0; i < 500; ++i)
            {
                void* block = wrapper.Malloc(16);
                block = wrapper.Realloc(block, 64);
                if (i % 2)
                {
                    wrapper.Free(block);
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

TEST_F(TrackedMallocFailures, ZeroBytesFromNullRecordsNothing)
{
    Impl::SetTrackedMallocFunctions(&FailingMalloc, nullptr);
    TrackedMallocWrapper wrapper;
    EXPECT_EQ(nullptr, wrapper.Malloc(0));
    EXPECT_THROW(wrapper.Malloc(1), std::bad_alloc);
}

TEST_F(TrackedMallocFailures, FailedReallocKeepsTheOldBlock)
{
    TrackedMallocWrapper wrapper;
    char* block = static_cast<char*>(wrapper.Malloc(4));
    std::memcpy(block, "abc", 4);
    Impl::SetTrackedMallocFunctions(nullptr, &FailingRealloc);
    EXPECT_THROW(wrapper.Realloc(block, 1 << 20), std::bad_alloc);
    EXPECT_STREQ("abc", block);
    wrapper.Free(block);  // still recorded
}

TEST(TrackedMallocWrapperDeathTest, UnrecordedBlockAborts)
{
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
