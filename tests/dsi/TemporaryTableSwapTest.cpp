// A temporary table with long values whose blocks do not all fit in memory, over every swapping
// strategy, compression and encryption: moved in every direction at random, every row and every
// piece of a long value reads back as generated, and the swap folder stays empty.
#include "CachedResultSet.h"
#include "ScriptedResults.h"
#include "TemporaryTableTestSupport.h"

#include "DSI/DSISimpleResultSet.h"
#include "Support/SwapFile.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <random>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// Fills a cached table from rows that are computed on demand, then walks it at random and compares
// the rows it reaches with the same formulas. GeneratedResult and the test body both call
// LongCell, so no expected data has to be stored. ITemporaryTable::MoveRow acts as the model of
// the cursor: it updates the expected row number beside the table, on failed moves too. The test
// writes the settings, starts the data store, sets the budget and opens the connection in that
// order. TearDown releases them, the connection before the store whose driver it uses, and then
// checks that no swap space is still in use.
const std::uint64_t ROWS = 8000;

// NULL every seventh row; lengths up to 1200, most past the 256 bytes kept in the row.
std::optional<std::string> LongCell(std::uint64_t in_row)
{
    if (0 == in_row % 7)
    {
        return std::nullopt;
    }
    // Row 1 gets 7919 % 1200 = 719 characters. Row 1200 gets 0, which makes an empty string that
    // must stay distinct from the NULL of row 7.
    std::string text(in_row * 7919 % 1200, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Neighbouring characters differ by 3 letters and the start shifts with the row (row 1
        // begins "beh"), so a piece taken from a wrong row or a slightly wrong offset shows up.
        text[i] = static_cast<char>('a' + (in_row + i * 3) % 26);
    }
    return text;
}

// ROWS rows of an INTEGER, a LONGVARCHAR and a DOUBLE, made as they are read.
class GeneratedResult : public DSISimpleResultSet
{
public:
    explicit GeneratedResult(OrvexTest::TypeFactory& io_types)
    {
        for (std::int16_t type : {SQL_INTEGER, SQL_LONGVARCHAR, SQL_DOUBLE})
        {
            m_columns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(io_types.Make(type), AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata()))));
        }
    }

    using IResult::RetrieveData;
    bool RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        // The number and the double are functions of the row number, so the test can recompute
        // them from its expected row.
        const std::int32_t number = static_cast<std::int32_t>(m_row);
        const double amount = static_cast<double>(m_row) / 3;
        std::optional<std::string> text = LongCell(m_row);
        if (1 != in_column)
        {
            const void* bytes = (0 == in_column) ? static_cast<const void*>(&number) : static_cast<const void*>(&amount);
            // Fixed-size columns become raw bytes in the same string, so the piece logic below
            // serves all three columns.
            text = std::string(static_cast<const char*>(bytes), (0 == in_column) ? 4 : 8);
        }
        if (!text)
        {
            io_data->SetNull(true);
            return false;
        }
        // The offset must not pass the end of the value, because this subtraction is unsigned.
        const std::size_t left = text->size() - static_cast<std::size_t>(in_offset);
        // A negative maximum asks for all that is left. For the 719 bytes of row 1, offset 600
        // with a maximum of 100 delivers 100 of 119 bytes and returns true; offset 700 delivers
        // the last 19 and returns false.
        const std::size_t count = (in_maxSize < 0) ? left : std::min<std::size_t>(left, static_cast<std::size_t>(in_maxSize));
        io_data->SetLength(static_cast<std::uint32_t>(count));
        std::memcpy(io_data->GetBuffer(), text->data() + in_offset, count);
        return count < left;
    }

    // With no count offered, the size of 8000 checked in the test comes from reading the rows to
    // the end.
    bool HasRowCount() override { return false; }
    IColumns* GetSelectColumns() override { return &m_columns; }

protected:
    void DoCloseCursor() override { m_row = ~0ull; }
    // The start value is the largest 64-bit number, so the first increment wraps to row 0. Closing
    // the cursor restores it, and reading can start over.
    bool MoveToNextRow() override { return ++m_row < ROWS; }

private:
    DSIResultSetColumns m_columns;
    std::uint64_t m_row = ~0ull;
};

class TemporaryTableSwapTest : public DSICoreTest::DataStoreFixture,
                               public ::testing::WithParamInterface<std::tuple<std::uint16_t, bool, bool>>
{
protected:
    void TearDown() override
    {
        // The test's table is a local variable, so it is already gone here, even when an ASSERT
        // left the test early.
        MemoryManager::SetInstance(nullptr);
        m_connection.reset();
        m_started.reset();
        EXPECT_EQ(0u, SwapFile::GetUsedSwapDiskSize());
        DSICoreTest::DataStoreFixture::TearDown();
    }

    // Declared before the store and the connection, so the folder is destroyed after them.
    DSILogHelpers::TempDir m_folder;
    OrvexTest::TypeFactory m_types;
    std::unique_ptr<DSICoreTest::StartedDataStore> m_started;
    std::unique_ptr<TemporaryTableTest::ConnectionScope> m_connection;
};

} // namespace

TEST_P(TemporaryTableSwapTest, EveryRowReadsBackInEveryDirection)
{
    const std::uint16_t strategy = std::get<0>(GetParam());
    // Written before the store is created, so that the swap folder and the encryption choice are
    // in place when it starts.
    m_configuration.Write({{"SWAPFILEPATH", m_folder.Path()}, {"EncryptSwapFile", std::get<2>(GetParam()) ? "1" : "0"}});
    m_started.reset(new DSICoreTest::StartedDataStore());
    MemoryManager::SetInstance(new TemporaryTableTest::TestBudget(16 * 1024 * 1024, strategy));
    m_connection.reset(new TemporaryTableTest::ConnectionScope(m_started->Driver()));

    OrvexTest::CacheOptions options;
    options.m_compressed = std::get<1>(GetParam());
    // Four blocks of 64 KB make 256 KB, while the 6857 non-NULL long values average about 600
    // bytes, some 4 MB together. That gap is what forces swapping.
    options.m_hintBlockSize = 64 * 1024;
    options.m_maxBlocks = 4;
    AutoPtr<OrvexTest::CachedResultSet> table = OrvexTest::CachedResultSet::Make(
        SharedPtr<IMemoryContext>(new TemporaryTableTest::TestContext()), m_connection->m_connection, AutoPtr<IResult>(new GeneratedResult(m_types)), options);
    ASSERT_EQ(ROWS, table->Size());
    // Swap space is in use at this point, yet the folder must show no entry while the table is
    // still alive.
    EXPECT_GT(SwapFile::GetUsedSwapDiskSize(), 0u);
    EXPECT_TRUE(TemporaryTableTest::FolderEntries(m_folder.Path()).empty());

    TemporaryTableTest::Types holders;
    AutoPtr<SqlData> number = holders.Holder({SQL_INTEGER});
    AutoPtr<SqlData> amount = holders.Holder({SQL_DOUBLE});
    AutoPtr<SqlData> text = holders.Holder({SQL_LONGVARCHAR});
    // The seed differs for the eight combinations, from 8 (strategy 2, plain, clear) to 15
    // (strategy 3, compressed, encrypted), and is fixed for each, so a failing walk can be
    // repeated.
    std::mt19937 random(std::get<0>(GetParam()) * 4 + std::get<1>(GetParam()) * 2 + std::get<2>(GetParam()));
    // Table and model start from a known row, because the first move of a fresh table follows a
    // rule of its own that MoveRow does not cover.
    ASSERT_TRUE(table->Move(DSI_DIR_ABSOLUTE, 5));
    std::uint64_t expected = 5;
    const DSIDirection directions[] = {DSI_DIR_FIRST, DSI_DIR_LAST, DSI_DIR_NEXT, DSI_DIR_PRIOR, DSI_DIR_ABSOLUTE, DSI_DIR_RELATIVE};
    for (int step = 0; step < 3000; ++step)
    {
        const DSIDirection direction = directions[random() % 6];
        // Gives -8010 to 8009, so absolute and relative moves also run past both ends.
        const std::int32_t offset = static_cast<std::int32_t>(random() % (2 * ROWS + 20)) - static_cast<std::int32_t>(ROWS + 10);
        // The shared rule gives the row; the table must land there with that row's values.
        const bool moved = ITemporaryTable::MoveRow(direction, offset, ROWS, expected);
        ASSERT_EQ(moved, table->Move(direction, offset)) << step;
        // A failed move has still set the expected row to the nearest end: ABSOLUTE 8003 leaves
        // 7999, and a following PRIOR must reach 7998. Skipping the value checks therefore keeps
        // model and table in step.
        if (!moved)
        {
            continue;
        }
        ASSERT_EQ(expected, table->GetCurrentRow());
        table->RetrieveData(0, number.Get(), 0, -1);
        table->RetrieveData(2, amount.Get(), 0, -1);
        std::int32_t n = -1;
        double a = -1;
        std::memcpy(&n, number->GetBuffer(), 4);
        std::memcpy(&a, amount->GetBuffer(), 8);
        ASSERT_EQ(static_cast<std::int32_t>(expected), n);
        // Exact comparison is right here: both sides come from the same division, and the table
        // only has to return the same 8 bytes.
        ASSERT_EQ(static_cast<double>(expected) / 3, a);
        // Pieces of 1 to 400 bytes fall inside the 256 bytes kept in the row, cross their end or
        // lie wholly past it.
        const std::int32_t piece = 1 + static_cast<std::int32_t>(random() % 400);
        std::string value;
        bool more = true;
        while (more)
        {
            // The holder is reused between rows, so a NULL left by an earlier row has to be
            // cleared before the flag is read again.
            text->SetNull(false);
            more = table->RetrieveData(1, text.Get(), static_cast<std::int32_t>(value.size()), piece);
            if (text->IsNull())
            {
                break;
            }
            value += *TemporaryTableTest::HeldBytes(*text);
        }
        // Comparing optionals keeps NULL and the empty string apart; comparing plain strings would
        // not.
        ASSERT_EQ(LongCell(expected), text->IsNull() ? std::optional<std::string>() : std::optional<std::string>(value)) << expected;
    }
    table.Reset();
    EXPECT_TRUE(TemporaryTableTest::FolderEntries(m_folder.Path()).empty());
}

// Strategy 1 is left out because TestBudget reports that it cannot swap. The generated names, such
// as Strategy2PlainClear, must be unique and hold only characters that the test framework accepts.
INSTANTIATE_TEST_SUITE_P(StrategyCompressionEncryption, TemporaryTableSwapTest,
    ::testing::Combine(::testing::Values(std::uint16_t(2), std::uint16_t(3)), ::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<std::uint16_t, bool, bool>>& in_info) {
        return "Strategy" + std::to_string(std::get<0>(in_info.param)) + (std::get<1>(in_info.param) ? "Compressed" : "Plain") +
            (std::get<2>(in_info.param) ? "Encrypted" : "Clear");
    });
