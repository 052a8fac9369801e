// The swap manager: its budget at construction and first append, blocks in and out of service,
// swapping to the device and reading back in any order, plain and compressed, the memory errors,
// resets, freeing and transfers between managers.
#include "TemporaryTableTestSupport.h"
#include "TestSwapAssistant.h"

#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/SwapManager.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <random>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::TestSwapAssistant;
using TemporaryTableTest::ColumnDef;

namespace {

// One INTEGER column and one VARCHAR(20) column: a plain row is 36 bytes.
const std::vector<ColumnDef> COLUMNS = {{SQL_INTEGER}, {SQL_VARCHAR, 20}};

std::string TextOf(std::uint64_t in_row)
{
    return "row " + std::to_string(in_row * 7919 % 100003);
}

class SwapManagerTest : public TemporaryTableTest::StorageFixture
{
protected:
    std::unique_ptr<SwapManager> Make(std::uint32_t in_hint, std::uint32_t in_minBlocks, bool in_compressed,
        TestSwapAssistant* in_assistant = nullptr)
    {
        m_columns = m_types.Columns(COLUMNS);
        m_assistant = in_assistant ? in_assistant : new TestSwapAssistant();
        return std::unique_ptr<SwapManager>(
            new SwapManager(m_context, in_hint, m_columns.Get(), nullptr, 256, in_minBlocks, m_assistant, in_compressed));
    }

    void Append(SwapManager& io_manager, std::uint64_t in_count)
    {
        for (std::uint64_t i = 0; i < in_count; ++i)
        {
            const std::uint64_t row = io_manager.GetRowCount();
            RowBlock* block = io_manager.AppendRow();
            const std::int32_t value = static_cast<std::int32_t>(row);
            const std::string text = TextOf(row);
            block->WriteData(0, &value, 4);
            block->WriteData(1, text.data(), static_cast<std::uint32_t>(text.size()));
        }
    }

    // Reads the row through io_block and checks both cells.
    void ExpectRow(SwapManager& io_manager, RowBlock*& io_block, std::uint64_t in_row)
    {
        io_manager.MoveToRow(io_block, in_row, true);
        ASSERT_TRUE(io_block->HasRow(in_row));
        EXPECT_FALSE(io_block->RetrieveData(in_row, 0, m_integer.Get(), 0, -1));
        std::int32_t value = -1;
        std::memcpy(&value, m_integer->GetBuffer(), 4);
        EXPECT_EQ(static_cast<std::int32_t>(in_row), value);
        EXPECT_FALSE(io_block->RetrieveData(in_row, 1, m_text.Get(), 0, -1));
        EXPECT_EQ(TextOf(in_row), *TemporaryTableTest::HeldBytes(*m_text)) << in_row;
    }

    std::uint64_t BlockMemory(const SwapManager& in_manager) const
    {
        return in_manager.GetBlockProperties().GetBlockMemorySize();
    }

    AutoPtr<DSIResultSetColumns> m_columns;
    TestSwapAssistant* m_assistant = nullptr;
    AutoPtr<SqlData> m_integer = m_types.Holder({SQL_INTEGER});
    AutoPtr<SqlData> m_text = m_types.Holder({SQL_VARCHAR, 20});
};

} // namespace

TEST_F(SwapManagerTest, TheReservationCoversTheFirstBlocks)
{
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        m_budget->m_calls.clear();
        const std::uint64_t before = m_budget->AvailableMemory();
        std::unique_ptr<SwapManager> manager = Make(3600, 2, compressed);
        const std::uint64_t blockMemory = BlockMemory(*manager);
        EXPECT_EQ(compressed ? 3600u + 112 : 3600u + 112, blockMemory);
        const std::uint64_t reserved = (compressed ? 3 : 2) * blockMemory;
        EXPECT_EQ(before - reserved, m_budget->AvailableMemory());
        EXPECT_EQ(0u, manager->GetOwnedBlockCount());
        EXPECT_EQ((std::vector<std::string>{"reserve " + std::to_string(reserved)}), m_budget->m_calls);

        Append(*manager, 1);
        EXPECT_EQ(1u, manager->GetRowCount());
        EXPECT_EQ(1u, manager->GetBlockCount());
        EXPECT_EQ(2u, manager->GetOwnedBlockCount());
        EXPECT_EQ(compressed, nullptr != manager->GetCacheBlock());
        EXPECT_EQ("allocate reserved " + std::to_string(reserved), m_budget->m_calls.back());
        EXPECT_EQ(before - reserved, m_budget->AvailableMemory());
        manager.reset();
        EXPECT_EQ(before, m_budget->AvailableMemory());
    }
    EXPECT_FALSE(LogLinesWith("SwapManager::AllocateToMinimumNumberOfOwnedBlocks: Owned blocks 2, Minimum blocks 2, "
                              "Result Success")
                     .empty());
}

TEST_F(SwapManagerTest, ReadingEndsTheAppendBlock)
{
    std::unique_ptr<SwapManager> manager = Make(3600, 2, false);
    Append(*manager, 10);
    RowBlock* block = nullptr;
    EXPECT_EQ("SwapInvalidRowNum", DSICoreTest::CatchError([&] { manager->MoveToRow(block, 10, true); }).m_key);
    EXPECT_TRUE(manager->MoveToRow(block, 3, true));
    RowBlock* first = block;
    EXPECT_FALSE(manager->MoveToRow(block, 9, true));
    EXPECT_EQ(first, block);
    Append(*manager, 1);
    EXPECT_EQ(2u, manager->GetBlockCount());
    EXPECT_EQ(0u, first->GetStartRowNumber());
    EXPECT_EQ(10u, first->GetRowCount());
    EXPECT_TRUE(manager->MoveToRow(block, 10, true));
    EXPECT_EQ(10u, block->GetStartRowNumber());
    for (std::uint64_t row = 0; row < 11; ++row)
    {
        ExpectRow(*manager, block, row);
    }
    manager->MarkFinishedWriting(false);
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { manager->AppendRow(); }).m_key);
}

TEST_F(SwapManagerTest, InMemoryOnlyRunsOutWithoutASwapDevice)
{
    UseBudget(16 * 1024 * 1024, 1);
    // 100 rows a block; the assistant allows the two blocks of the minimum and no more.
    std::unique_ptr<SwapManager> manager = Make(3600, 2, false, new TestSwapAssistant(2));
    Append(*manager, 200);
    EXPECT_EQ("DSIMemAllocErr", DSICoreTest::CatchError([&] { Append(*manager, 1); }).m_key);
    EXPECT_FALSE(manager->HasSwapDevice());
    // The rows so far are intact, and the manager goes on once memory is freed by a reset.
    EXPECT_EQ(200u, manager->GetRowCount());
    RowBlock* block = nullptr;
    for (std::uint64_t row = 0; row < 200; ++row)
    {
        ExpectRow(*manager, block, row);
    }
    manager->Reset();
    Append(*manager, 150);
    EXPECT_EQ(150u, manager->GetRowCount());
}

TEST_F(SwapManagerTest, AnAssistantThatReleasesNothingIsAMemoryError)
{
    std::unique_ptr<SwapManager> manager = Make(3600, 1, false, new TestSwapAssistant(1, true));
    Append(*manager, 100);
    EXPECT_EQ("DSIMemAllocErr", DSICoreTest::CatchError([&] { Append(*manager, 1); }).m_key);
    EXPECT_EQ(1u, LogLinesWith("ERROR Orvex::Support::SwapManager::GetBlockBySwapping: "
                               "m_swapAssistant->ReleaseBlock() returned NULL.")
                      .size());
    EXPECT_EQ(100u, manager->GetRowCount());
}

// Blocks of 100 rows (plain) under an assistant that keeps three in memory: the rest go to the
// swap device and come back in any order of reading, appending in between.
class SwappingTest : public SwapManagerTest, public ::testing::WithParamInterface<std::tuple<std::uint16_t, bool>>
{
};

TEST_P(SwappingTest, RowsComeBackFromTheDeviceInAnyOrder)
{
    UseBudget(16 * 1024 * 1024, std::get<0>(GetParam()));
    const bool compressed = std::get<1>(GetParam());
    std::unique_ptr<SwapManager> manager = Make(3600, 2, compressed, new TestSwapAssistant(3));
    std::mt19937 random(5);
    RowBlock* block = nullptr;
    // Fill, read somewhere else, fill on: each read ends the block being filled.
    for (int round = 0; round < 6; ++round)
    {
        Append(*manager, 350);
        for (int i = 0; i < 20; ++i)
        {
            ExpectRow(*manager, block, random() % manager->GetRowCount());
        }
    }
    EXPECT_TRUE(manager->HasSwapDevice());
    EXPECT_GT(m_assistant->m_releases, 0);
    EXPECT_LE(manager->GetOwnedBlockCount(), 3u);
    for (std::uint64_t row = manager->GetRowCount(); row-- > 0;)
    {
        ExpectRow(*manager, block, row);
    }
    for (int i = 0; i < 500; ++i)
    {
        ExpectRow(*manager, block, random() % manager->GetRowCount());
    }

    // Emptied, with rows of the last block left in its encoder, and filled again.
    Append(*manager, 30);
    block = nullptr;
    manager->Reset();
    EXPECT_EQ(0u, manager->GetRowCount());
    Append(*manager, 700);
    for (std::uint64_t row = 0; row < 700; ++row)
    {
        ExpectRow(*manager, block, row);
    }
}

INSTANTIATE_TEST_SUITE_P(StrategiesAndCompression, SwappingTest,
    ::testing::Combine(::testing::Values(std::uint16_t(2), std::uint16_t(3)), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<std::uint16_t, bool>>& in_info) {
        return "Strategy" + std::to_string(std::get<0>(in_info.param)) +
            (std::get<1>(in_info.param) ? "Compressed" : "Plain");
    });

TEST_F(SwapManagerTest, ResetKeepsTheBlocksAndFreePoolGivesThemBack)
{
    // One row a block: six blocks in service, then four of them free.
    std::unique_ptr<SwapManager> manager = Make(36, 2, false);
    Append(*manager, 6);
    const std::uint64_t available = m_budget->AvailableMemory();
    manager->MarkFinishedWriting(true);
    manager->Reset();
    EXPECT_EQ(0u, manager->GetRowCount());
    EXPECT_EQ(0u, manager->GetBlockCount());
    EXPECT_EQ(6u, manager->GetOwnedBlockCount());
    EXPECT_EQ(available, m_budget->AvailableMemory());
    Append(*manager, 2);
    m_budget->m_calls.clear();
    manager->FreePool();
    EXPECT_EQ(2u, manager->GetOwnedBlockCount());
    EXPECT_EQ((std::vector<std::string>{"release " + std::to_string(4 * BlockMemory(*manager))}), m_budget->m_calls);
    m_budget->m_calls.clear();
    manager->FreePool();
    EXPECT_EQ((std::vector<std::string>{"release 0"}), m_budget->m_calls);
    EXPECT_EQ(2u, LogLinesWith("TRACE Orvex::SwapManager::FreePool: Owned blocks 2, Minimum blocks 2").size());

    std::unique_ptr<SwapManager> higher = Make(36, 3, false);
    Append(*higher, 6);
    higher->Reset();
    Append(*higher, 2);
    higher->FreePool();
    EXPECT_EQ(3u, higher->GetOwnedBlockCount());
}

TEST_F(SwapManagerTest, ACompressingManagerRefillsAfterReleasingItsCacheBlock)
{
    std::unique_ptr<SwapManager> manager = Make(3600, 2, true);
    Append(*manager, 500);
    manager->MarkFinishedWriting(true);
    EXPECT_EQ(nullptr, manager->GetCacheBlock());
    manager->Reset();
    EXPECT_NE(nullptr, manager->GetCacheBlock());
    Append(*manager, 500);
    RowBlock* block = nullptr;
    for (std::uint64_t row = 0; row < 500; ++row)
    {
        ExpectRow(*manager, block, row);
    }
}

TEST_F(SwapManagerTest, BlocksMoveBetweenManagersWithTheirBudget)
{
    std::unique_ptr<SwapManager> source = Make(36, 1, false);
    Append(*source, 5);
    source->Reset();
    // The split-off manager finds free memory for its minimum.
    SwapManager split(*source, 2);
    EXPECT_EQ(2u, split.GetOwnedBlockCount());
    EXPECT_EQ(5u, source->GetOwnedBlockCount());

    // Without free memory it takes blocks of the source, and the budget moves with them.
    TemporaryTableTest::TestBudget& budget = UseBudget(5 * (36 + 112), 2);
    std::unique_ptr<SwapManager> full = Make(36, 1, false);
    Append(*full, 5);
    full->Reset();
    EXPECT_EQ(0u, budget.AvailableMemory());
    SwapManager taker(*full, 3);
    EXPECT_EQ(3u, taker.GetOwnedBlockCount());
    EXPECT_EQ(2u, full->GetOwnedBlockCount());
    // Taking the rest would leave the source below its minimum.
    EXPECT_EQ("DSIMemAllocErr", DSICoreTest::CatchError([&] { SwapManager greedy(*full, 2); }).m_key);
    EXPECT_FALSE(full->TransferBlock(taker));
    EXPECT_EQ(1u, full->GetOwnedBlockCount());
    EXPECT_FALSE(LogLinesWith("TransferBlock: Owned blocks 1, Minimum blocks 1, Result At minimum block level").empty());
}

TEST_F(SwapManagerTest, ReadBuffersHaveTheStoredLength)
{
    std::unique_ptr<SwapManager> manager = Make(3600, 1, false);
    RowBlock* block = manager->AppendRow();
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { manager->GetRowBlockBuffer(*block, 0); }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { manager->GetRowBlockBuffer(*block, 2147483648ll); }).m_key);
    EXPECT_NE(nullptr, manager->GetRowBlockBuffer(*block, 3600));
    EXPECT_TRUE(DSICoreTest::EndsWith(
        DSICoreTest::CatchAssertion([&] { manager->GetRowBlockBuffer(*block, 100); }), "length == in_length"));
}
