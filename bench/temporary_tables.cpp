// Temporary tables under a 16 MiB memory budget that swap to private swap files (strategy 2):
// rows per second written into a table of 1M (or 10M) generated rows and read back in order,
// with and without column compression and swap-file encryption, and the bytes the swap files hold
// per row. Every row read back is checked against the generator.
//     bench_temporary_tables --benchmark_filter='/1000000/'      the 1M-row cases
//     bench_temporary_tables --benchmark_filter='/10000000/'     the 10M-row cases
#include <benchmark/benchmark.h>

#include "TestSwapAssistant.h"

#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IMemoryContext.h"
#include "DSI/MemoryManager.h"
#include "DSI/SharedSingletonManager.h"
#include "DSI/TemporaryTable/TemporaryTable.h"
#include "DSI/TemporaryTable/TemporaryTableFactory.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"
#include "Support/SwapFile.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// A query that is never cancelled, identified by its own address.
class BenchContext : public IMemoryContext
{
public:
    const std::atomic<bool>& IsCanceled() const override { return m_canceled; }
    const void* GetQuerySpecificID() const override { return this; }
    std::uint32_t GetQueryTimeOut() const override { return 10000; }

private:
    std::atomic<bool> m_canceled{false};
};

// The data store started with a 16 MiB budget, strategy 2 and a private swap folder.
class StartedStore
{
public:
    explicit StartedStore(bool in_encrypt)
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        // The process number in the name keeps two runs at the same time apart. An unset or empty
        // variable falls back to /tmp.
        m_folder = std::string((root && *root) ? root : "/tmp") + "/bench-swap-" + std::to_string(getpid());
        mkdir(m_folder.c_str(), 0700);
        // The settings file lies beside the folder, not in it, so that the folder can be empty
        // when rmdir is called.
        const std::string ini = m_folder + ".ini";
        // The stream is a temporary that is destroyed at the end of this statement. The file is
        // thus flushed and closed before the store starts and reads it.
        std::ofstream(ini) << "[Driver]\nMemoryManagerStrategy=2\nMemoryManagerMemoryLimit=16\nSWAPFILEPATH=" << m_folder
                           << "\nEncryptSwapFile=" << (in_encrypt ? "1" : "0") << "\n";
        // The variable has to name the file before Initialize runs.
        setenv("ORVEXINI", ini.c_str(), 1);
        SharedSingletonManager::Initialize(false);
        // Clears the memory manager's instance, as the destructor does, so that one made under
        // another case's settings is not carried over.
        MemoryManager::SetInstance(nullptr);
        m_ini = ini;
    }

    ~StartedStore()
    {
        // The manager is dropped before the shared singletons are shut down, and the files go
        // last, when the store no longer uses them.
        MemoryManager::SetInstance(nullptr);
        SharedSingletonManager::Uninitialize();
        unlink(m_ini.c_str());
        // rmdir removes only an empty folder, so it stays behind if any swap file is still in it.
        rmdir(m_folder.c_str());
    }

private:
    std::string m_folder;
    std::string m_ini;
};

// The expected content of one row. Only the first m_labelLength characters of the label are
// written and compared; the rest of the array does not matter.
struct Generated
{
    std::int64_t m_id;
    double m_amount;
    std::int32_t m_count;
    char m_label[64];
    std::uint32_t m_labelLength;
};

// The row depends on nothing but its number, so the reading side can generate it again instead of
// keeping millions of rows. Row 3 is id 24, amount 0.03, count 3 and "customer-3-gold"; row 10 is
// id 73, amount 0.1, count 10 and "customer-10-standard".
void Generate(std::uint64_t in_row, Generated& out_row)
{
    out_row.m_id = static_cast<std::int64_t>(in_row * 7 + 3);
    out_row.m_amount = static_cast<double>(in_row % 100000) / 100;
    out_row.m_count = static_cast<std::int32_t>(in_row % 1000);
    // snprintf returns the length without the terminating zero. The longest label,
    // "customer-49999-standard", has 23 characters, so nothing is cut off at 64.
    out_row.m_labelLength = static_cast<std::uint32_t>(
        std::snprintf(out_row.m_label, sizeof(out_row.m_label), "customer-%llu-%s", static_cast<unsigned long long>(in_row % 50000),
            (0 == in_row % 3) ? "gold" : "standard"));
}

void WriteThenRead(benchmark::State& io_state)
{
    const std::uint64_t rows = static_cast<std::uint64_t>(io_state.range(0));
    const bool compressed = 0 != io_state.range(1);
    // Declared ahead of everything that uses the store, so it is shut down last, also on the early
    // returns below.
    StartedStore store(0 != io_state.range(2));
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory types(&utilities);
    SqlDataFactory data;
    DSIResultSetColumns columns(true);
    // This order fixes the column numbers 0 to 3 that the holders and the table share, and the
    // copies below rely on it.
    const std::int16_t sqlTypes[] = {SQL_BIGINT, SQL_DOUBLE, SQL_INTEGER, SQL_VARCHAR};
    std::vector<AutoPtr<SqlTypeMetadata>> holderTypes;
    std::vector<AutoPtr<SqlData>> holders;
    for (const std::int16_t sqlType : sqlTypes)
    {
        AutoPtr<SqlTypeMetadata> type = types.CreateNewSqlTypeMetadata(sqlType);
        if (SQL_VARCHAR == sqlType)
        {
            type->SetLength(64);
            type->SetOctetLength(64);
        }
        // The holder works from a clone, since the original moves into the column. The clone must
        // be taken before that move.
        holderTypes.push_back(type->Clone());
        holders.push_back(data.CreateNewSqlData(*holderTypes.back()));
        columns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata()))));
    }
    BenchContext context;
    double writeSeconds = 0;
    double readSeconds = 0;
    std::uint64_t diskBytes = 0;
    for (auto _ : io_state)
    {
        // The table is described by a pointer to columns and given the context by reference, so
        // both are declared outside the loop and outlive it. One million rows hold 20 MB in their
        // fixed-size values alone, which already exceeds the 16 MiB budget.
        AutoPtr<TemporaryTable> table = TemporaryTableFactory::MakeNewTemporaryTable(context,
            AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(&columns)), 256, compressed, new OrvexTest::TestSwapAssistant(),
            256 * 1024, 2);
        Generated row;
        const auto writeStart = std::chrono::steady_clock::now();
        for (std::uint64_t r = 0; r < rows; ++r)
        {
            // Generating the row is timed in both phases, so it lowers both rates a little.
            Generate(r, row);
            // The row is opened first; the writes that follow name only a column and go to this
            // row.
            table->AppendRow();
            std::memcpy(holders[0]->GetBuffer(), &row.m_id, 8);
            std::memcpy(holders[1]->GetBuffer(), &row.m_amount, 8);
            std::memcpy(holders[2]->GetBuffer(), &row.m_count, 4);
            // The label varies in length from row to row, so the length is set before each copy.
            holders[3]->SetLength(row.m_labelLength);
            std::memcpy(holders[3]->GetBuffer(), row.m_label, row.m_labelLength);
            for (std::uint16_t c = 0; c < 4; ++c)
            {
                // The same holders also receive the values read back, so the null mark is cleared
                // explicitly before each write.
                holders[c]->SetNull(false);
                table->WriteData(c, holders[c].Get(), 0);
            }
        }
        const auto readStart = std::chrono::steady_clock::now();
        // The block being filled is written out by the first move.
        std::uint64_t read = 0;
        // The first move goes to the first row, so read is both the number of rows seen and the
        // index of the row to expect.
        while (table->Move(DSI_DIR_NEXT, 0))
        {
            Generate(read, row);
            for (std::uint16_t c = 0; c < 4; ++c)
            {
                table->RetrieveData(c, holders[c].Get(), 0, -1);
            }
            // Comparing raw bytes is exact for the double too, as both sides compute it by the
            // same expression. The length is tested before the label, so a value of another length
            // is rejected without comparing its bytes.
            if ((0 != std::memcmp(holders[0]->GetBuffer(), &row.m_id, 8)) ||
                (0 != std::memcmp(holders[1]->GetBuffer(), &row.m_amount, 8)) ||
                (0 != std::memcmp(holders[2]->GetBuffer(), &row.m_count, 4)) || (holders[3]->GetLength() != row.m_labelLength) ||
                (0 != std::memcmp(holders[3]->GetBuffer(), row.m_label, row.m_labelLength)))
            {
                io_state.SkipWithError("a row read back differs");
                return;
            }
            ++read;
        }
        const auto end = std::chrono::steady_clock::now();
        // The loop ends when Move returns false, so a table that stops early is noticed only by
        // this count.
        if (read != rows)
        {
            io_state.SkipWithError("rows are missing");
            return;
        }
        // Taken while the table still exists, since it is destroyed at the end of the iteration
        // along with its use of the swap files.
        diskBytes = SwapFile::GetUsedSwapDiskSize();
        // Times are added only after all rows have been verified.
        writeSeconds += std::chrono::duration<double>(readStart - writeStart).count();
        readSeconds += std::chrono::duration<double>(end - readStart).count();
    }
    // One iteration covers both phases, so the rates come from the separately measured seconds and
    // not from the benchmark's own time. One million rows written in 2 seconds give 500000 rows
    // per second.
    const double runs = static_cast<double>(io_state.iterations());
    io_state.counters["write_rows_per_s"] = static_cast<double>(rows) * runs / writeSeconds;
    io_state.counters["read_rows_per_s"] = static_cast<double>(rows) * runs / readSeconds;
    io_state.counters["disk_bytes_per_row"] = static_cast<double>(diskBytes) / static_cast<double>(rows);
}

// Rows, compressed, encrypted.
BENCHMARK(WriteThenRead)
    ->ArgsProduct({{1000000, 10000000}, {0, 1}, {0, 1}})
    ->ArgNames({"rows", "compressed", "encrypted"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
