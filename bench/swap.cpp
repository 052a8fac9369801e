// Rows of a temporary table through the swap files: rows per second appended to a swap manager
// that keeps four 64 KiB blocks in memory and swaps the rest, rows per second read back, and the
// swap-disk bytes per row, plain or compressed, clear or encrypted.
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IMemoryContext.h"
#include "DSI/SharedSingletonManager.h"
#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/SwapManager.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SwapFile.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// The fixed-size values alone take 16 bytes a row, or 3.2 MB in all. That is about twelve times
// the 256 KiB that four resident blocks hold, so uncompressed rows cannot stay in memory.
const std::uint64_t ROWS = 200000;
const std::uint64_t RESIDENT_BLOCKS = 4;

// Least recently used blocks go first; the block being appended to or read stays.
class LruAssistant : public ISwapAssistant
{
public:
    void AddBlock(RowBlock* in_block) override
    {
        // Removing the block first keeps it in the list at most once, so the size is the true
        // number of resident blocks. The push then makes the back the most recently used end.
        Forget(in_block);
        m_resident.push_back(in_block);
        m_busy = in_block;
    }
    bool CanAllocateBlock(const RowBlockProperties&) override { return m_resident.size() < RESIDENT_BLOCKS; }
    // The clone starts with an empty list: it gets the policy, not the blocks.
    AutoPtr<ISwapAssistant> Clone() override { return AutoPtr<ISwapAssistant>(new LruAssistant()); }
    std::uint64_t GetResidentBlockCount() override { return m_resident.size(); }
    void Reserved() override {}
    RowBlock* GetBlock(std::uint64_t in_rowNumber) override
    {
        for (RowBlock* block : m_resident)
        {
            if (block->HasRow(in_rowNumber))
            {
                // A hit becomes the most recently used and busy block. AddBlock changes the vector
                // being iterated, which invalidates the loop's iterators, so the function has to
                // return right after it.
                AddBlock(block);
                return block;
            }
        }
        // Null tells the caller that no resident block holds the row.
        return nullptr;
    }
    void MarkFinishAppending(RowBlock* in_block) override { Idle(in_block); }
    void MarkFinishRetrieving(RowBlock* in_block) override { Idle(in_block); }
    RowBlock* ReleaseBlock() override
    {
        for (RowBlock* block : m_resident)
        {
            // Only AddBlock sets m_busy, and it also moves that block to the back. The front
            // block, the least recently used, is therefore the one released: with A, B, C and a
            // busy D, A goes. If the busy block is the only one, or the list is empty, the result
            // is null.
            if (block != m_busy)
            {
                Forget(block);
                return block;
            }
        }
        return nullptr;
    }
    void Reset() override
    {
        m_resident.clear();
        m_busy = nullptr;
    }

private:
    void Idle(RowBlock* in_block)
    {
        // Only the current busy block is cleared, so a late notice about an earlier block does not
        // expose the one now in use.
        if (m_busy == in_block)
        {
            m_busy = nullptr;
        }
    }
    void Forget(RowBlock* in_block)
    {
        // A block that is not in the list leaves it unchanged, which is what AddBlock meets with a
        // new block.
        m_resident.erase(std::remove(m_resident.begin(), m_resident.end(), in_block), m_resident.end());
    }

    // Ordered from least to most recently used. The pointers are not owned: nothing in this class
    // deletes a block.
    std::vector<RowBlock*> m_resident;
    RowBlock* m_busy = nullptr;
};

// The memory context of a query that is never cancelled. Its own address serves as the query's
// identifier, which is unique while the object lives.
class Query : public IMemoryContext
{
public:
    const std::atomic<bool>& IsCanceled() const override { return m_canceled; }
    const void* GetQuerySpecificID() const override { return this; }
    std::uint32_t GetQueryTimeOut() const override { return 1000; }

private:
    std::atomic<bool> m_canceled{ false };
};

// A started data store with the swap folder and encryption of the benchmark, and the columns
// BIGINT, VARCHAR(40), DOUBLE.
class SwapBench
{
public:
    explicit SwapBench(bool in_encrypted)
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        // An unset or empty variable falls back to /tmp. Both settings are made before the store
        // is initialized, so that whatever it reads while starting already sees them.
        OrvexSettingReader::SetSetting("SWAPFILEPATH", (root && *root) ? root : "/tmp", true);
        OrvexSettingReader::SetSetting("EncryptSwapFile", in_encrypted ? "1" : "0", true);
        SharedSingletonManager::Initialize(false);
        m_columns.Attach(new DSIResultSetColumns(true));
        const std::pair<std::int16_t, std::uint64_t> types[] = { { SQL_BIGINT, 0 }, { SQL_VARCHAR, 40 }, { SQL_DOUBLE, 0 } };
        for (const auto& type : types)
        {
            AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
            metadata->m_name = orvex_wstring("c");
            metadata->m_tableName = orvex_wstring("t");
            // The column takes ownership of its description, so Type is called a second time for
            // the one that the holder is made from.
            m_columns->AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(Type(type.first, type.second), std::move(metadata))));
            // The vector stores pointers, so when it grows the descriptions themselves stay where
            // they are and references to them remain valid.
            m_holderTypes.push_back(Type(type.first, type.second));
            m_holders.push_back(m_dataFactory.CreateNewSqlData(*m_holderTypes.back()));
        }
    }
    ~SwapBench() { SharedSingletonManager::Uninitialize(); }

    std::unique_ptr<SwapManager> Fill(bool in_compressed)
    {
        // The manager is given this object's query context and columns, so the SwapBench must
        // outlive it. In both benchmarks the manager is gone before the bench.
        std::unique_ptr<SwapManager> manager(
            new SwapManager(m_query, 65536, m_columns.Get(), nullptr, 256, 2, new LruAssistant(), in_compressed));
        for (std::uint64_t row = 0; row < ROWS; ++row)
        {
            // The block is fetched anew for each row, since a row may begin another block and the
            // earlier one may then be swapped out.
            RowBlock* block = manager->AppendRow();
            // The largest product, for row 199999, is about 5.3 * 10^14 and fits a signed 64-bit
            // integer.
            const std::int64_t id = static_cast<std::int64_t>(row * 2654435761u);
            // Row 123456 gives "customer 3456 order 123456" and the amount 234.56. With at most 26
            // characters, the text stays within the column's 40.
            const std::string text = "customer " + std::to_string(row % 5000) + " order " + std::to_string(row);
            const double amount = static_cast<double>(row % 100000) / 100.0;
            block->WriteData(0, &id, 8);
            block->WriteData(1, text.data(), static_cast<std::uint32_t>(text.size()));
            block->WriteData(2, &amount, 8);
        }
        return manager;
    }

    std::uint64_t ReadAll(SwapManager& io_manager)
    {
        std::uint64_t sum = 0;
        RowBlock* block = nullptr;
        for (std::uint64_t row = 0; row < io_manager.GetRowCount(); ++row)
        {
            // The block pointer starts null and is carried from row to row; the move leaves it at
            // the block that holds the requested row.
            io_manager.MoveToRow(block, row, true);
            for (std::uint16_t column = 0; column < 3; ++column)
            {
                block->RetrieveData(row, column, m_holders[column].Get(), 0, -1);
                // The sum of the lengths gives the caller a result that depends on each value
                // read, so the reads cannot be dropped.
                sum += m_holders[column]->GetLength();
            }
        }
        return sum;
    }

private:
    AutoPtr<SqlTypeMetadata> Type(std::int16_t in_sqlType, std::uint64_t in_length)
    {
        AutoPtr<SqlTypeMetadata> type = m_typeFactory.CreateNewSqlTypeMetadata(in_sqlType, false, TDW_BUFFER_OWNED);
        // Zero marks a fixed-size type, whose lengths stay as the factory set them. VARCHAR(40)
        // gets 40 for both, one byte a character.
        if (0 != in_length)
        {
            type->SetLength(in_length);
            type->SetOctetLength(in_length);
        }
        return type;
    }

    SqlDataTypeUtilities m_utilities;
    SqlTypeMetadataFactory m_typeFactory{ &m_utilities };
    SqlDataFactory m_dataFactory;
    Query m_query;
    AutoPtr<DSIResultSetColumns> m_columns;
    std::vector<AutoPtr<SqlTypeMetadata>> m_holderTypes;
    std::vector<AutoPtr<SqlData>> m_holders;
};

void WriteToSwap(benchmark::State& io_state)
{
    SwapBench bench(0 != io_state.range(1));
    double bytesPerRow = 0;
    for (auto _ : io_state)
    {
        std::unique_ptr<SwapManager> manager = bench.Fill(0 != io_state.range(0));
        // Read while the manager still exists, because its swap files count only as long as they
        // are in use. The size belongs to the process, so it describes this table only because one
        // manager lives at a time.
        bytesPerRow = static_cast<double>(SwapFile::GetUsedSwapDiskSize()) / ROWS;
        io_state.PauseTiming();
        // Tearing down the manager is kept out of the time, which covers only the appending.
        manager.reset();
        io_state.ResumeTiming();
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * ROWS));
    io_state.counters["disk_bytes_per_row"] = bytesPerRow;
}

void ReadBackFromSwap(benchmark::State& io_state)
{
    SwapBench bench(0 != io_state.range(1));
    // The table is filled once, outside the timed loop.
    std::unique_ptr<SwapManager> manager = bench.Fill(0 != io_state.range(0));
    for (auto _ : io_state)
    {
        // Each pass starts again at row 0, while the resident blocks are the last ones of the
        // previous pass. With more than four blocks, least recently used order drops each block
        // before it is needed again, so later passes also read from disk.
        benchmark::DoNotOptimize(bench.ReadAll(*manager));
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations() * ROWS));
    io_state.counters["disk_bytes_per_row"] = static_cast<double>(SwapFile::GetUsedSwapDiskSize()) / ROWS;
}

} // namespace

// Arguments: compressed, encrypted.
BENCHMARK(WriteToSwap)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->ArgNames({ "compressed", "encrypted" })->Unit(benchmark::kMillisecond);
// Four runs: range(0) selects compression and range(1) encryption, the order in which both
// functions read them.
BENCHMARK(ReadBackFromSwap)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->ArgNames({ "compressed", "encrypted" })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
