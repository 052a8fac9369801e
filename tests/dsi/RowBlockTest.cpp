// Row blocks, plain and compressed: filling and closing, values of every kind stored and read back
// through the serialized form, NULLs for columns left unwritten, the row estimate handed on with
// the encoder, and damaged or mismatched chunks refused.
#include "DSICoreTestSupport.h"
#include "TemporaryTableTestSupport.h"

#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/RowBlockProperties.h"
#include "Support/Slick/slick.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <gtest/gtest.h>

#include <random>

using namespace Orvex;
using namespace Orvex::DSI;
using namespace Orvex::Support;
using TemporaryTableTest::HeldBytes;
using TemporaryTableTest::ColumnDef;

namespace {

typedef std::optional<std::string> Cell;

// One column of each kind the blocks store differently.
const std::vector<ColumnDef> ALL_KINDS = {{SQL_BIT}, {SQL_TINYINT}, {SQL_SMALLINT}, {SQL_INTEGER},
    {SQL_INTEGER, 0, "u", true}, {SQL_BIGINT}, {SQL_REAL}, {SQL_DOUBLE}, {SQL_VARCHAR, 40}, {SQL_WVARCHAR, 40},
    {SQL_VARBINARY, 40}, {SQL_TYPE_TIMESTAMP}, {SQL_DECIMAL}, {SQL_GUID}, {SQL_INTERVAL_DAY_TO_SECOND}};

class RowBlockTest : public ::testing::TestWithParam<bool>
{
protected:
    void MakeProperties(const std::vector<ColumnDef>& in_defs, std::uint64_t in_hint, bool in_compressed)
    {
        m_defs = in_defs;
        m_columns = m_types.Columns(in_defs);
        m_properties.Reset(new RowBlockProperties(m_columns.Get(), nullptr, 256, in_hint, in_compressed));
    }

    // A random cell of the column: NULL one time in five, else a value of the column's width or,
    // for a variable-length column, of a random length up to it (empty included).
    Cell RandomCell(std::uint16_t in_column)
    {
        if (0 == m_random() % 5)
        {
            return std::nullopt;
        }
        const ColumnProperties& properties = m_properties->GetColumnProperties(in_column);
        const std::uint32_t width = RowProperties::GetMaxColumnWidth(m_columns->GetColumn(in_column), 256);
        const std::uint32_t length = properties.m_isVariableLength ? m_random() % (width + 1) : width;
        std::string bytes(length, '\0');
        // Few distinct values, so that the encoder's dictionaries and widths have work to do.
        const unsigned base = m_random() % 7;
        for (std::uint32_t i = 0; i < length; ++i)
        {
            bytes[i] = static_cast<char>((0 == m_random() % 3) ? m_random() : base + i);
        }
        return bytes;
    }

    void Fill(RowBlock& io_block, const std::vector<std::vector<Cell>>& in_rows)
    {
        io_block.PrepareWrite();
        io_block.Update(0, 0);
        for (const std::vector<Cell>& row : in_rows)
        {
            ASSERT_TRUE(io_block.AppendRow());
            for (std::uint16_t c = 0; c < row.size(); ++c)
            {
                io_block.WriteData(c, row[c] ? row[c]->data() : nullptr, row[c] ? static_cast<std::uint32_t>(row[c]->size()) : 0);
            }
        }
    }

    // The serialized bytes of the block, read back into a fresh block as a swap device would.
    std::unique_ptr<RowBlock> StoreAndReadBack(RowBlock& io_block)
    {
        io_block.Serialize();
        std::int64_t length = -1;
        const unsigned char* bytes = io_block.GetBuffer(length);
        std::unique_ptr<RowBlock> copy(new RowBlock(*m_properties));
        std::int64_t wanted = length;
        std::memcpy(copy->GetBuffer(wanted), bytes, static_cast<std::size_t>(length));
        EXPECT_EQ(length, wanted);
        copy->Update(io_block.GetStartRowNumber(), io_block.GetRowCount());
        copy->PrepareRead();
        return copy;
    }

    void ExpectRows(RowBlock& io_block, const std::vector<std::vector<Cell>>& in_rows)
    {
        for (std::uint64_t r = 0; r < in_rows.size(); ++r)
        {
            for (std::uint16_t c = 0; c < in_rows[r].size(); ++c)
            {
                AutoPtr<SqlData> holder = m_types.Holder(m_defs[c]);
                holder->SetNull(false);
                EXPECT_FALSE(io_block.RetrieveData(io_block.GetStartRowNumber() + r, c, holder.Get(), 0, -1));
                EXPECT_EQ(in_rows[r][c], HeldBytes(*holder)) << "row " << r << " column " << c;
            }
        }
    }

    TemporaryTableTest::Types m_types;
    std::vector<ColumnDef> m_defs;
    AutoPtr<DSIResultSetColumns> m_columns;
    AutoPtr<RowBlockProperties> m_properties;
    std::mt19937 m_random{42};
};

} // namespace

TEST_P(RowBlockTest, RandomRowsOfEveryKindComeBackThroughTheStoredForm)
{
    MakeProperties(ALL_KINDS, 128 * 1024, GetParam());
    std::vector<std::vector<Cell>> rows(200);
    for (std::vector<Cell>& row : rows)
    {
        for (std::uint16_t c = 0; c < ALL_KINDS.size(); ++c)
        {
            row.push_back(RandomCell(c));
        }
    }
    RowBlock block(*m_properties);
    Fill(block, rows);
    block.Update(1000, block.GetRowCount());
    std::unique_ptr<RowBlock> copy = StoreAndReadBack(block);
    EXPECT_EQ(1000u, copy->GetStartRowNumber());
    ExpectRows(*copy, rows);

    // The row just past the block and a null holder are refused.
    AutoPtr<SqlData> holder = m_types.Holder(ALL_KINDS[3]);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { copy->RetrieveData(1200, 3, holder.Get(), 0, -1); }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { copy->RetrieveData(999, 3, holder.Get(), 0, -1); }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { copy->RetrieveData(1000, 3, nullptr, 0, -1); }).m_key);
    EXPECT_EQ("SwapInvalidColumnNum",
        DSICoreTest::CatchError([&] { copy->RetrieveData(1000, static_cast<std::uint16_t>(ALL_KINDS.size()), holder.Get(), 0, -1); })
            .m_key);
}

TEST_P(RowBlockTest, NullsAndEmptyValuesAreKeptApart)
{
    MakeProperties({{SQL_VARCHAR, 10}, {SQL_INTEGER}}, 4096, GetParam());
    RowBlock block(*m_properties);
    Fill(block, {{std::string(), std::string(4, 'a')}, {std::nullopt, std::nullopt}});
    std::unique_ptr<RowBlock> copy = StoreAndReadBack(block);
    AutoPtr<SqlData> text = m_types.Holder({SQL_VARCHAR, 10});
    text->SetNull(false);
    EXPECT_FALSE(copy->RetrieveData(0, 0, text.Get(), 0, -1));
    EXPECT_FALSE(text->IsNull());
    EXPECT_EQ(0u, text->GetLength());
    EXPECT_FALSE(copy->RetrieveData(1, 0, text.Get(), 0, -1));
    EXPECT_TRUE(text->IsNull());
    // Delivering a value leaves the NULL flag to the caller.
    EXPECT_FALSE(copy->RetrieveData(0, 0, text.Get(), 0, -1));
    EXPECT_TRUE(text->IsNull());
}

TEST_P(RowBlockTest, ColumnsLeftUnwrittenAreNull)
{
    MakeProperties({{SQL_INTEGER}, {SQL_INTEGER}, {SQL_INTEGER}}, 4096, GetParam());
    RowBlock block(*m_properties);
    block.PrepareWrite();
    const std::int32_t values[] = {1, 2, 3};
    for (int row = 0; row < 2; ++row)
    {
        ASSERT_TRUE(block.AppendRow());
        block.WriteData(0, &values[0], 4);
        block.WriteData(2, &values[2], 4);
        if (GetParam())
        {
            continue;
        }
        // A plain cell is NULL only once written as NULL.
        block.WriteData(1, nullptr, 0);
    }
    std::unique_ptr<RowBlock> copy = StoreAndReadBack(block);
    const std::string one(reinterpret_cast<const char*>(&values[0]), 4);
    const std::string three(reinterpret_cast<const char*>(&values[2]), 4);
    ExpectRows(*copy, {{one, std::nullopt, three}, {one, std::nullopt, three}});
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, RowBlockTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& in_info) { return in_info.param ? "Compressed" : "Plain"; });

TEST_F(RowBlockTest, PlainBlocksCloseWhenFullAndStoreTheirWholeDataBlock)
{
    MakeProperties({{SQL_INTEGER}, {SQL_VARCHAR, 10}, {SQL_BIGINT}}, 120, false);
    RowBlock block(*m_properties);
    EXPECT_TRUE(block.IsReadable());
    EXPECT_TRUE(block.IsWritable());
    block.PrepareWrite();
    EXPECT_TRUE(block.AppendRow());
    std::int64_t length = -1;
    block.GetBuffer(length);
    EXPECT_EQ(120, length);
    EXPECT_TRUE(block.AppendRow());
    EXPECT_TRUE(block.AppendRow());
    EXPECT_FALSE(block.AppendRow());
    EXPECT_FALSE(block.AppendRow());
    EXPECT_EQ(3u, block.GetRowCount());
    block.Reset();
    EXPECT_EQ(0u, block.GetRowCount());
    EXPECT_TRUE(block.AppendRow());
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] {
        RowBlock empty(*m_properties);
        empty.PrepareRead();
    }).m_key);
}

TEST_F(RowBlockTest, PlainRowsReadBackWithBadCellsAreRefused)
{
    MakeProperties({{SQL_VARCHAR, 10}}, 64, false);
    RowBlock block(*m_properties);
    Fill(block, {{std::string("abc")}, {std::string("de")}});
    std::int64_t length = -1;
    unsigned char* bytes = block.GetBuffer(length);
    const std::uint32_t tooLong = 11;
    std::memcpy(bytes + m_properties->GetMaxRowSize() + 4, &tooLong, 4);
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { block.Update(0, 2); }).m_key);
    // Rows past the count are not looked at.
    block.Update(0, 1);
}

TEST_F(RowBlockTest, CompressedBlocksTakeRowsByTheirSizes)
{
    struct Case
    {
        std::uint64_t m_hint;
        std::uint32_t m_rows;
    };
    // One BIT column: the row is 1 byte wide.
    const Case cases[] = {{0, 1}, {1, 1}, {1000, 1000}, {4000000000ull, 4000000000u}, {50000000000ull, 4000000000u}};
    for (const Case& c : cases)
    {
        MakeProperties({{SQL_BIT}}, c.m_hint, true);
        RowBlock block(*m_properties);
        EXPECT_FALSE(block.IsReadable());
        EXPECT_FALSE(block.IsWritable());
        block.PrepareWrite();
        EXPECT_TRUE(block.IsWritable());
        EXPECT_EQ(c.m_rows, block.GetWritableRows()) << c.m_hint;
    }
    MakeProperties({{SQL_INTEGER}, {SQL_VARCHAR, 100}}, 10, true);
    RowBlock wide(*m_properties);
    wide.PrepareWrite();
    EXPECT_EQ(1u, wide.GetWritableRows());
}

TEST_F(RowBlockTest, TheEncoderTravelsWithAnEstimateOfTheNextBlocksRows)
{
    const std::uint64_t maxBlockSize = 1000 * 20;
    MakeProperties({{SQL_INTEGER}, {SQL_VARCHAR, 16}}, maxBlockSize, true);
    // The same rows through an encoder of its own give the memory the block's encoder occupies.
    const COLTYPE types[] = {COLTYPE_INT32, COLTYPE_BYTES};
    enslick_s* twin = enslick_create(2, types, 0);
    RowBlock first(*m_properties);
    first.PrepareWrite();
    ASSERT_EQ(1000u, first.GetWritableRows());
    for (std::int32_t row = 0; first.AppendRow(); ++row)
    {
        const std::string text = "text " + std::to_string(row % 50);
        first.WriteData(0, &row, 4);
        first.WriteData(1, text.data(), static_cast<std::uint32_t>(text.size()));
        enslick_putval(twin, 0, &row, 4);
        enslick_putval(twin, 1, text.data(), static_cast<std::int32_t>(text.size()));
    }
    std::vector<unsigned char> chunk(enslick_size(twin));
    enslick_save(twin, chunk.data());
    const double used = static_cast<double>(enslick_mem(twin));
    enslick_destroy(twin);

    first.Serialize();
    RowBlock cache(*m_properties);
    cache.TransferSlick(first);
    EXPECT_FALSE(first.IsWritable());
    EXPECT_TRUE(cache.IsWritable());
    const std::uint32_t expected = static_cast<std::uint32_t>((maxBlockSize / used * 1000 + 1000) * 0.5);
    EXPECT_EQ(expected, cache.GetWritableRows());
    EXPECT_GT(expected, 1000u);

    // From a block that was not filled, its own count goes on.
    RowBlock next(*m_properties);
    next.TransferSlick(cache);
    EXPECT_EQ(expected, next.GetWritableRows());
    // A block without an encoder hands on nothing.
    RowBlock other(*m_properties);
    other.TransferSlick(cache);
    EXPECT_FALSE(other.IsWritable());
    // Block after block the encoder's memory only grows; the count never drops below the rows that
    // fit by the maximum row size (1000 here).
    RowBlock* holder = &next;
    std::vector<std::unique_ptr<RowBlock>> chain;
    for (int block = 0; block < 30; ++block)
    {
        for (std::int32_t row = 0; holder->AppendRow(); ++row)
        {
            const std::string text = "a longer text " + std::to_string(row);
            holder->WriteData(0, &row, 4);
            holder->WriteData(1, text.data(), static_cast<std::uint32_t>(text.size()));
        }
        holder->Serialize();
        chain.emplace_back(new RowBlock(*m_properties));
        chain.back()->TransferSlick(*holder);
        EXPECT_GE(chain.back()->GetWritableRows(), 1000u) << block;
        holder = chain.back().get();
    }
    // The block that holds the encoder can give it back only once it has none.
    EXPECT_TRUE(DSICoreTest::EndsWith(DSICoreTest::CatchAssertion([&] { holder->Reset(); }), "!m_enslick"));
}

TEST_F(RowBlockTest, CompressedChunksAreHandedOutAndRefusedWhenDamaged)
{
    MakeProperties({{SQL_INTEGER}, {SQL_VARCHAR, 30}}, 4096, true);
    RowBlock block(*m_properties);
    const std::vector<std::vector<Cell>> rows = {{std::string(4, 'a'), std::string("first value")},
        {std::string(4, 'b'), std::string("second value")}, {std::nullopt, std::string("third")}};
    Fill(block, rows);
    block.Serialize();
    std::int64_t length = -1;
    const unsigned char* chunk = block.GetBuffer(length);
    const std::string good(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(length));
    EXPECT_GT(length, 0);

    RowBlock target(*m_properties);
    std::int64_t ten = 10;
    target.GetBuffer(ten);
    EXPECT_EQ(10, ten);
    std::int64_t all = -1;
    target.GetBuffer(all);
    EXPECT_EQ(10, all);

    // A chunk cut short, then the whole chunk for fewer rows than it holds, then the chunk.
    std::int64_t cut = length - 1;
    std::memcpy(target.GetBuffer(cut), good.data(), static_cast<std::size_t>(cut));
    target.Update(0, 3);
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { target.PrepareRead(); }).m_key);
    EXPECT_FALSE(target.IsReadable());
    std::int64_t whole = length;
    std::memcpy(target.GetBuffer(whole), good.data(), good.size());
    target.Update(0, 2);
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { target.PrepareRead(); }).m_key);
    target.Update(0, 3);
    target.PrepareRead();
    EXPECT_TRUE(target.IsReadable());
    ExpectRows(target, rows);

    // Serializing twice, or without an encoder, is refused.
    RowBlock bare(*m_properties);
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { bare.Serialize(); }).m_key);
}
