// The memory budget: its configuration from the driver's settings, tokens, grants, reservations
// that wait, time out or are cancelled, transfers, and eight threads at once.
#include "CollationTestSupport.h"
#include "DSICoreTestSupport.h"

#include "DSI/MemoryManager.h"
#include "Support/SwapFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// A query of the tests: its id is its address.
class TestContext : public IMemoryContext
{
public:
    explicit TestContext(std::uint32_t in_timeOut = 0) : m_timeOut(in_timeOut) {}

    // Read by a reservation under the budget's lock just before each wait.
    const std::atomic<bool>& IsCanceled() const override
    {
        // Counted before the flag is handed back, so a nonzero count means a reservation has
        // reached its wait loop. The flag goes out by reference, so a later change to it is seen
        // through that reference.
        ++m_checks;
        return m_canceled;
    }

    // Until a reservation of this query is about to wait (it waits once the caller next gets
    // the budget's lock), at most ten seconds.
    bool AwaitWaiter() const
    {
        // The deadline turns a reservation that never waits into a false result, so the
        // ASSERT_TRUE around the call fails rather than the test spinning forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((0 == m_checks.load()) && (std::chrono::steady_clock::now() < deadline))
        {
            std::this_thread::yield();
        }
        return 0 != m_checks.load();
    }

    // Mutable because IsCanceled is const. It is never set back to 0, so AwaitWaiter can only
    // detect the first wait of a context; the waiting tests use a fresh context for each case.
    mutable std::atomic<int> m_checks{ 0 };
    // As the address is the id, a context must stay in place and alive until CleanupMemoryRecords
    // has been called with the same address.
    const void* GetQuerySpecificID() const override { return this; }
    std::uint32_t GetQueryTimeOut() const override { return m_timeOut; }

    std::atomic<bool> m_canceled{ false };

private:
    const std::uint32_t m_timeOut;
};

// A manager of its own for each test, out of the process-wide instance's way.
class BudgetFixture : public ::testing::Test
{
protected:
    MemoryManager m_budget{ 10000, 100 };
};

// The SQLSTATE and message key of what the call raises.
template <class TCall>
std::string Failure(TCall in_call)
{
    const DSICoreTest::RaisedError raised = DSICoreTest::CatchError(in_call);
    return CollationTest::StateOf(raised) + " " + raised.m_key;
}

typedef std::chrono::steady_clock Clock;

long long MillisecondsSince(Clock::time_point in_start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - in_start).count();
}

} // namespace

class MemoryBudgetConfiguration : public DSICoreTest::DataStoreFixture
{
protected:
    void TearDown() override
    {
        // The configured manager goes first, so the next GetInstance has to build another and no
        // later test meets the settings of this one.
        MemoryManager::SetInstance(nullptr);
        DSICoreTest::DataStoreFixture::TearDown();
    }
};

TEST_F(MemoryBudgetConfiguration, SettingsGiveLimitThresholdStrategyAndSwapQuota)
{
    struct Case
    {
        const char* m_strategy;
        const char* m_limit;
        const char* m_threshold;
        const char* m_swapLimit;
        std::uint16_t m_expectedStrategy;
        std::uint64_t m_expectedLimit;
        std::uint64_t m_expectedThreshold;
        std::uint64_t m_expectedSwapQuota;
    };
    // The limits are in MiB: 4095 gives 4095 * 1048576 = 4293918720 bytes, and 50 percent of that
    // is 2146959360. 4096 is out of range and yields 1073741824, whose 80 percent, rounded down,
    // is 858993459. Under strategy 1 the threshold equals the limit despite the 10, and the swap
    // quota is 0 despite the 5.
    const Case cases[] = {
        { "", "", "", "", 2, 1073741824ull, 858993459ull, 0 },
        { "2", "4095", "50", "7", 2, 4293918720ull, 2146959360ull, 7340032ull },
        { "3", "4096", "", "1", 3, 1073741824ull, 858993459ull, 1048576ull },
        { "1", "2", "10", "5", 1, 2097152ull, 2097152ull, 0 },
        { "2", "1", "0", "", 2, 1048576ull, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_strategy) + " " + c.m_limit + " " + c.m_threshold + " " + c.m_swapLimit);
        m_configuration.Write({ { "MemoryManagerStrategy", c.m_strategy }, { "MemoryManagerMemoryLimit", c.m_limit },
            { "MemoryManagerThresholdPercent", c.m_threshold }, { "MemoryManagerSwapDiskLimit", c.m_swapLimit } });
        // A value that no row expects, so that an expected quota of 0 proves the manager wrote it.
        SwapFile::SetSwapFileLimit(12345);
        {
            DSICoreTest::StartedDataStore started;
            // Drops any manager made while the data store started, so the next call builds one
            // from this row's settings.
            MemoryManager::SetInstance(nullptr);
            MemoryManager& budget = *MemoryManager::GetInstance();
            EXPECT_EQ(&budget, MemoryManager::GetInstance());
            EXPECT_EQ(c.m_expectedStrategy, budget.GetMemoryStrategy());
            EXPECT_EQ(c.m_expectedSwapQuota, SwapFile::GetSwapFileLimit());
            EXPECT_EQ(1 != c.m_expectedStrategy, budget.CanSwap());
            EXPECT_EQ((2 == c.m_expectedStrategy) ? 5u : 0u, budget.ChooseBlockCount(5));
            EXPECT_EQ(c.m_expectedLimit, budget.AvailableMemory());
            // Unreserved grants are made while the total is below the threshold.
            TestContext query;
            const void* token = budget.GetUniqueMemoryToken();
            if (0 == c.m_expectedThreshold)
            {
                EXPECT_FALSE(budget.AllocateUnreservedBlock(query, token, 1));
                EXPECT_FALSE(budget.IsMemoryAvailable(1));
                EXPECT_EQ(nullptr, budget.AllocateMemoryFileBlock(16));
            }
            else
            {
                // The total before the grant is what is compared. With a threshold of 2097152 the
                // first grant leaves the total at 2097151, one more byte is still granted, and at
                // 2097152 the next is refused.
                EXPECT_TRUE(budget.AllocateUnreservedBlock(query, token, c.m_expectedThreshold - 1));
                EXPECT_TRUE(budget.AllocateUnreservedBlock(query, token, 1));
                EXPECT_FALSE(budget.AllocateUnreservedBlock(query, token, 1));
                EXPECT_FALSE(budget.IsMemoryAvailable(1));
            }
            // Reservations and block grants go up to the maximum whatever the threshold.
            budget.ReleaseMemoryResources(token);
            budget.ReserveBlocks(query, token, 1, c.m_expectedLimit);
            EXPECT_EQ(1u, budget.AllocateBlocks(query, token, 1, c.m_expectedLimit, true));
            budget.ReleaseMemoryToken(token);
            budget.CleanupMemoryRecords(&query);
        }
    }
}

TEST(MemoryBudget, FileBlocksAreChargedSixteenBytesMoreUpToTheThreshold)
{
    // 80 percent of 1 MiB is 838860 bytes: 51 blocks stay below it, the 52nd goes above.
    MemoryManager budget(1048576ull, 80);
    std::vector<MemoryFileBlock*> blocks;
    // Each block costs 16400 bytes: 51 make 836400, still below the threshold, so one more is
    // granted and the total becomes 852800. The null pointer that ends the loop is the refusal of
    // the 53rd.
    for (MemoryFileBlock* block = budget.AllocateMemoryFileBlock(16384); block;
         block = budget.AllocateMemoryFileBlock(16384))
    {
        blocks.push_back(block);
    }
    EXPECT_EQ(52u, blocks.size());
    // The last block was granted below the threshold and took the total above it.
    EXPECT_EQ(0u, budget.AvailableMemory());
    // Above the threshold nothing counts as available, although 1048576 - 852800 = 195776 bytes of
    // the limit are unused.
    EXPECT_FALSE(budget.IsMemoryAvailable(1));
    EXPECT_EQ(std::vector<unsigned char>(16384, 0), std::vector<unsigned char>(blocks[0]->GetData(), blocks[0]->GetData() + 16384));
    for (MemoryFileBlock* block : blocks)
    {
        budget.ReleaseBlock(block);
    }
    budget.ReleaseBlock(nullptr);
    EXPECT_EQ(1048576ull, budget.AvailableMemory());
    EXPECT_EQ("HY000 InvalidArgument", Failure([&] { budget.AllocateMemoryFileBlock(0); }));
    EXPECT_EQ("HY000 InvalidArgument", Failure([&] { budget.IsMemoryAvailable(0); }));
}

TEST(MemoryBudget, TokensAreReusedLastInFirstOut)
{
    MemoryManager budget(1000, 100);
    const void* first = budget.GetUniqueMemoryToken();
    const void* second = budget.GetUniqueMemoryToken();
    const void* third = budget.GetUniqueMemoryToken();
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(3u, std::set<const void*>({ first, second, third }).size());
    budget.ReleaseMemoryToken(second);
    EXPECT_EQ(second, budget.GetUniqueMemoryToken());
    for (const void* token : { first, second, third })
    {
        budget.ReleaseMemoryToken(token);
    }
    EXPECT_EQ(third, budget.GetUniqueMemoryToken());
    EXPECT_EQ(second, budget.GetUniqueMemoryToken());
    EXPECT_EQ(first, budget.GetUniqueMemoryToken());
    for (const void* token : { first, second, third })
    {
        budget.ReleaseMemoryToken(token);
    }
}

TEST(MemoryBudgetDeathTest, ReturningATokenTwiceEndsTheProcess)
{
    MemoryManager budget(1000, 100);
    const void* token = budget.GetUniqueMemoryToken();
    budget.ReleaseMemoryToken(token);
    // The pattern is a regular expression over the assertion text, so the brackets are escaped.
    // The death happens in a child process, and the token pool of this one is unchanged.
    EXPECT_DEATH(budget.ReleaseMemoryToken(token), "m_tokenPool.end\\(\\) == std::find");
    EXPECT_DEATH(budget.ReleaseMemoryToken(nullptr), "in_token");
}

TEST_F(BudgetFixture, BlockGrantsPayFromReservations)
{
    TestContext query;
    const void* token = m_budget.GetUniqueMemoryToken();
    m_budget.ReserveBlocks(query, token, 5, 1000);
    EXPECT_EQ(5000u, m_budget.AvailableMemory());
    // Paid from the reservation: the total does not move.
    EXPECT_EQ(2u, m_budget.AllocateBlocks(query, token, 2, 1000, true));
    EXPECT_EQ(5000u, m_budget.AvailableMemory());
    // More than is reserved: the rest of the reservation is given up and what fits is granted.
    EXPECT_EQ(8u, m_budget.AllocateBlocks(query, token, 9, 1000, true));
    // Of the 5000 reserved, 2000 were paid out and 3000 given up, which leaves 8000 free: eight of
    // the nine blocks fit and use up the rest.
    EXPECT_EQ(0u, m_budget.AvailableMemory());
    // The last argument decides what happens when not even one block fits: true raises, false
    // returns 0.
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.AllocateBlocks(query, token, 1, 1000, true); }));
    EXPECT_EQ(0u, m_budget.AllocateBlocks(query, token, 4, 1000, false));
    m_budget.ReleaseBlock(token, 4000);
    EXPECT_EQ(4000u, m_budget.AvailableMemory());
    // The token holds 6000 bytes; giving back more raises and leaves the totals alone, as the
    // third of 4000 taken below shows.
    EXPECT_THROW(m_budget.ReleaseBlock(token, 99999), std::runtime_error);
    EXPECT_EQ("HY000 InvalidArgument", Failure([&] { m_budget.AllocateBlocks(query, token, 0, 1000, false); }));
    EXPECT_EQ("HY000 InvalidArgument", Failure([&] { m_budget.AllocateBlocks(query, token, 3, 0, false); }));
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.AllocateBlocks(query, nullptr, 1, 10, false); }));
    EXPECT_TRUE(m_budget.StatusMapContainsToken(token));

    // A token belongs to the query it was first used for.
    TestContext other;
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.AllocateUnreservedBlock(other, token, 1); }));

    // A third of what is left; only for a token with a record.
    EXPECT_EQ(1333u, m_budget.ReserveMax(token));
    const void* fresh = m_budget.GetUniqueMemoryToken();
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.ReserveMax(fresh); }));

    // The token gives back the 6000 bytes used and the 1333 reserved in one call, and its record
    // goes too.
    m_budget.ReleaseMemoryToken(token);
    m_budget.ReleaseMemoryToken(fresh);
    EXPECT_FALSE(m_budget.StatusMapContainsToken(token));
    EXPECT_EQ(10000u, m_budget.AvailableMemory());
    m_budget.CleanupMemoryRecords(&query);
    m_budget.CleanupMemoryRecords(&other);
}

TEST_F(BudgetFixture, TransfersMoveUsedMemoryBetweenTokens)
{
    TestContext query;
    TestContext other;
    const void* source = m_budget.GetUniqueMemoryToken();
    const void* target = m_budget.GetUniqueMemoryToken();
    const void* elsewhere = m_budget.GetUniqueMemoryToken();
    ASSERT_TRUE(m_budget.AllocateUnreservedBlock(query, source, 3000));
    m_budget.TransferAllocationBetweenRequesters(source, target, query, 1000);
    // The receiving tokens had no record before; the transfer makes one under the query named in
    // the call, which may differ from the giver's. The total stays at 3000.
    m_budget.TransferAllocationBetweenRequesters(source, elsewhere, other, 500);
    EXPECT_EQ(7000u, m_budget.AvailableMemory());
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.TransferAllocationBetweenRequesters(source, source, query, 1); }));
    // 3000 - 1000 - 500 leaves 1500, so 1501 is one byte too many.
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.TransferAllocationBetweenRequesters(source, target, query, 1501); }));
    const void* unknown = m_budget.GetUniqueMemoryToken();
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.TransferAllocationBetweenRequesters(unknown, target, query, 1); }));
    // What moved is given back by its new holder.
    m_budget.ReleaseBlock(target, 1000);
    m_budget.ReleaseBlock(elsewhere, 500);
    m_budget.ReleaseBlock(source, 1500);
    EXPECT_EQ(10000u, m_budget.AvailableMemory());
    EXPECT_THROW(m_budget.ReleaseBlock(target, 1), std::runtime_error);
    for (const void* token : { source, target, elsewhere, unknown })
    {
        m_budget.ReleaseMemoryToken(token);
    }
    m_budget.CleanupMemoryRecords(&query);
    m_budget.CleanupMemoryRecords(&other);
}

TEST_F(BudgetFixture, ReservationsOverTheMaximumFailAtOnce)
{
    TestContext query;
    const void* first = m_budget.GetUniqueMemoryToken();
    const void* second = m_budget.GetUniqueMemoryToken();
    // Together with the 4001 asked for below, the query would stand at 10001 of 10000 bytes; it is
    // refused at once, since both tokens count for the same query.
    m_budget.ReserveBlocks(query, first, 6, 1000);
    // The query would hold more than the whole maximum.
    EXPECT_EQ("HY000 DSIMemAllocErr", Failure([&] { m_budget.ReserveBlocks(query, second, 4001, 1); }));
    // Exactly the maximum is accepted (it need not wait here).
    m_budget.ReleaseMemoryResources(first);
    m_budget.ReserveBlocks(query, second, 1, 10000);
    EXPECT_EQ(0u, m_budget.AvailableMemory());
    m_budget.ReleaseMemoryToken(first);
    m_budget.ReleaseMemoryToken(second);
    EXPECT_THROW(m_budget.ReserveBlocks(query, nullptr, 1, 1), std::runtime_error);
    m_budget.CleanupMemoryRecords(&query);
}

TEST_F(BudgetFixture, WaitingReservationsEndWithMemoryTimeOutOrCancel)
{
    TestContext holder;
    const void* held = m_budget.GetUniqueMemoryToken();
    // Leaves 2000 bytes free, too few for the 5000 that the waiting thread asks for.
    ASSERT_TRUE(m_budget.AllocateUnreservedBlock(holder, held, 8000));

    // Released memory lets a waiting reservation through.
    TestContext patient;
    const void* waiting = m_budget.GetUniqueMemoryToken();
    std::thread waiter([&] { m_budget.ReserveBlocks(patient, waiting, 5, 1000); });
    // Without this wait the release could come first, and the reservation would pass without ever
    // having waited.
    ASSERT_TRUE(patient.AwaitWaiter());
    m_budget.ReleaseBlock(held, 4000);
    waiter.join();
    EXPECT_EQ(1000u, m_budget.AvailableMemory());
    EXPECT_TRUE(m_budget.StatusMapContainsToken(waiting));
    m_budget.ReleaseMemoryToken(waiting);

    // A time-out counts from the start of the call however often the wait is woken.
    TestContext bounded(200);
    const void* late = m_budget.GetUniqueMemoryToken();
    std::atomic<bool> done(false);
    std::string outcome;
    // Taken before the thread starts, so the measured time includes the whole wait. The outcome is
    // a plain string and may be read only after the join.
    const Clock::time_point start = Clock::now();
    // 9000 bytes exceed the 6000 free but not the maximum, so the call waits instead of failing at
    // once.
    std::thread timed([&] {
        outcome = Failure([&] { m_budget.ReserveBlocks(bounded, late, 9, 1000); });
        done = true;
    });
    while (!done)
    {
        // Wakes the waiter over and over; if every wake restarted its time-out, this loop would
        // not end.
        m_budget.NotifyCancellation();
        std::this_thread::yield();
    }
    timed.join();
    EXPECT_EQ("HY000 DSIMemAllocErr", outcome);
    EXPECT_GE(MillisecondsSince(start), 200);
    EXPECT_EQ(6000u, m_budget.AvailableMemory());

    // A cancel reaches a waiting reservation, and one that comes before the wait too.
    TestContext cancelled;
    const void* stopped = m_budget.GetUniqueMemoryToken();
    done = false;
    std::thread cancel([&] { outcome = Failure([&] { m_budget.ReserveBlocks(cancelled, stopped, 9, 1000); }); });
    ASSERT_TRUE(cancelled.AwaitWaiter());
    // The flag must be set before the notification: a waiter woken first would find it clear and
    // wait again.
    cancelled.m_canceled = true;
    m_budget.NotifyCancellation();
    cancel.join();
    EXPECT_EQ("HY008 OperationCanceled", outcome);
    EXPECT_EQ("HY008 OperationCanceled", Failure([&] { m_budget.ReserveBlocks(cancelled, stopped, 9, 1000); }));
    EXPECT_EQ(6000u, m_budget.AvailableMemory());

    // The token of the first wait was returned above already and must not be in this list, as a
    // second return ends the process.
    for (const void* token : { held, late, stopped })
    {
        m_budget.ReleaseMemoryToken(token);
    }
    for (const TestContext* query : { &holder, &patient, &bounded, &cancelled })
    {
        m_budget.CleanupMemoryRecords(query);
    }
}

TEST_F(BudgetFixture, AQueryWhoseContextGoesMustHaveReturnedItsTokens)
{
    TestContext query;
    const void* token = m_budget.GetUniqueMemoryToken();
    ASSERT_TRUE(m_budget.AllocateUnreservedBlock(query, token, 10));
    // The death takes place in a child process, so the token and its record still exist here and
    // can be released in the right order; cleaning up a query without records does nothing.
    EXPECT_DEATH(m_budget.CleanupMemoryRecords(&query), "still contains 1 sub-requesters");
    m_budget.ReleaseMemoryToken(token);
    m_budget.CleanupMemoryRecords(&query);
    m_budget.CleanupMemoryRecords(&query);
}

// Eight requesters of four queries reserve, take, transfer, give back and recycle their tokens,
// some waiting for each other, some cancelled; the totals come back to nothing.
TEST(MemoryBudget, EightThreadsKeepTheTotalsRight)
{
    MemoryManager budget(64000, 100);
    TestContext queries[4];
    std::atomic<int> cancelledCount(0);
    std::atomic<int> otherErrors(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back([&, t] {
            TestContext& query = queries[t % 4];
            // Seeding with the thread number repeats the same sequence of sizes in every run; only
            // the interleaving differs.
            std::mt19937 random(static_cast<unsigned>(t));
            for (int round = 0; round < 300; ++round)
            {
                const void* token = budget.GetUniqueMemoryToken();
                const void* partner = budget.GetUniqueMemoryToken();
                try
                {
                    budget.ReserveBlocks(query, token, 1 + random() % 8, 1000);
                    // Asks for 1 to 8 blocks regardless of how many were reserved. The reservation
                    // of at least one block guarantees a grant, so nothing but a cancel should
                    // raise in this loop.
                    const std::uint32_t granted = budget.AllocateBlocks(query, token, 1 + random() % 8, 1000, true);
                    if (granted > 1)
                    {
                        budget.TransferAllocationBetweenRequesters(token, partner, query, 1000);
                        budget.ReleaseBlock(partner, 1000);
                    }
                    if (budget.AllocateUnreservedBlock(query, partner, 500))
                    {
                        budget.ReleaseMemoryResources(partner);
                    }
                }
                catch (const ErrorException& e)
                {
                    (DIAG_OPER_CANCELED == e.GetStateKey() ? cancelledCount : otherErrors)++;
                }
                // Outside the try block, so both tokens go back after an exception too; otherwise
                // the final total would fall short.
                budget.ReleaseMemoryToken(partner);
                budget.ReleaseMemoryToken(token);
            }
        });
    }
    // One query is cancelled for a while: its waiting reservations are woken and fail.
    queries[3].m_canceled = true;
    // The flag is not cleared again, so threads 3 and 7, which share this query, may fail in later
    // rounds too. How often depends on timing, so no fixed cancelledCount can be expected.
    budget.NotifyCancellation();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(64000u, budget.AvailableMemory());
    EXPECT_EQ(0, otherErrors.load());
    for (const TestContext& query : queries)
    {
        // Possible only after all threads have joined and returned their tokens; a query with a
        // token left ends the process.
        budget.CleanupMemoryRecords(&query);
    }
}
