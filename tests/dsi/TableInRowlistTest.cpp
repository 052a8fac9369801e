// Temporary tables in a row list: rows written in direct and copy mode and read back through the
// mapped views, the bookmark column and long values through a long-data cache table, views closed
// by size and by flushing, moves by row and by block, refills, reads in pieces, and the refusals.
#include "ScriptedResults.h"
#include "TemporaryTableTestSupport.h"
#include "TestSwapAssistant.h"

#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "DSI/TemporaryTable/TableInRowlist.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <random>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using TemporaryTableTest::HeldBytes;
using TemporaryTableTest::Put;

namespace {

// An empty optional stands for NULL, which keeps it apart from a text of length zero.
typedef std::optional<std::string> Cell;

// Full long values come from here, by column, for the current row.
struct LongSource
{
    // Holds one value for a column, overwritten as AddRow goes on. A NULL cell leaves the former
    // row's value in place.
    std::map<std::uint16_t, std::string> m_values;
};

// Feeds the cache from a LongSource kept by reference, so the source has to outlive the cache. In
// the fixture it is a member, while the tables that hold the caches are local to the tests.
class SourceCache : public LongDataCacheTable
{
public:
    SourceCache(const IMemoryContext& in_context, IConnection& in_connection, IColumns* in_columns, LongSource& in_source) :
        LongDataCacheTable(in_context, in_connection, Prepare(in_columns), MakeInfo(in_columns), 4096,
            new OrvexTest::TestSwapAssistant(), false),
        m_source(in_source)
    {
    }

    // Copies the smaller of what is left and what is asked for, and returns true while bytes
    // remain. For 1000 bytes, offset 900 and a maximum of 256 it copies 100 and returns false. The
    // offset must not pass the end, as the subtraction is unsigned.
    bool RetrieveChunkFromSource(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        const std::string& value = m_source.m_values.at(in_column);
        const std::size_t count = std::min<std::size_t>(value.size() - in_offset, static_cast<std::size_t>(in_maxSize));
        io_data->SetLength(static_cast<std::uint32_t>(count));
        std::memcpy(io_data->GetBuffer(), value.data() + in_offset, count);
        return in_offset + count < value.size();
    }

private:
    // The cache's own description over the long columns, which the info holds.
    static AutoPtr<TemporaryTableInfo> MakeInfo(IColumns* in_columns)
    {
        // Runs while the base class is still waiting for its arguments, when no member of the
        // object exists, so the description is kept in a static. The next cache replaces it; the
        // tests keep one cache at a time.
        s_info = Prepare(in_columns);
        return AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(s_info->m_columns.Get()));
    }

    static AutoPtr<LongDataCacheInfo> s_info;
    LongSource& m_source;
};

AutoPtr<LongDataCacheInfo> SourceCache::s_info;

class Table : public TableInRowlist
{
public:
    Table(AutoPtr<TemporaryTableInfo> in_info, std::uint32_t in_chunk, bool in_direct) :
        TableInRowlist(std::move(in_info), in_chunk, in_direct)
    {
        // Asks GetTableInfo because in_info was moved into the base class and is empty here. The 8
        // bytes match the bookmark size that Make sets.
        if (GetTableInfo().m_cacheTable)
        {
            m_bookmarkBuffer.reset(new std::uint8_t[8]);
        }
    }

    // Records the column and hands out NULL, so a test can tell a value that came from here from
    // one the table or its cache had stored.
    bool RetrieveDataFromSource(std::uint16_t in_column, SqlData* io_data, std::int32_t, std::int32_t) override
    {
        m_sourceReads.push_back(in_column);
        io_data->SetNull(true);
        return false;
    }

    bool WriteDataToCacheFromSource(std::uint16_t in_column, std::uint16_t in_sourceColumn, SqlData* in_sqlData,
        std::uint32_t in_offset) override
    {
        // The whole value is written at offset 0, so calls for later offsets have nothing to add.
        // Without a cache table nothing is written.
        if (GetTableInfo().m_cacheTable && (0 == in_offset))
        {
            GetTableInfo().m_cacheTable->WriteAllData(in_column, in_sourceColumn, in_sqlData);
        }
        return false;
    }

    const std::uint8_t* Bookmark() const { return m_bookmarkBuffer.get(); }

    std::vector<std::uint16_t> m_sourceReads;
};

class TableInRowlistTest : public TemporaryTableTest::StorageFixture
{
protected:
    // The folder has to be in the settings before the base class starts the store, and the
    // connection needs the driver of that started store. TearDown goes the other way round.
    void SetUp() override
    {
        m_configuration.Write({{"SWAPFILEPATH", m_folder.Path()}});
        TemporaryTableTest::StorageFixture::SetUp();
        m_connection.reset(new TemporaryTableTest::ConnectionScope(m_started->Driver()));
    }

    void TearDown() override
    {
        m_connection.reset();
        TemporaryTableTest::StorageFixture::TearDown();
    }

    // A table of the columns; with in_bookmarks a bookmark column and, for long columns, a cache.
    std::unique_ptr<Table> Make(const std::vector<TemporaryTableTest::ColumnDef>& in_defs, std::uint32_t in_chunk,
        bool in_direct, bool in_bookmarks = false, std::vector<std::uint16_t> in_order = {})
    {
        // AddRow and Read take their column types from m_defs, so they fit the table made last.
        // Work with an earlier table has to be done before the next call.
        m_columns = m_types.Columns(in_defs);
        m_defs = in_defs;
        AutoPtr<TemporaryTableInfo> info(new TemporaryTableInfo(m_columns.Get()));
        for (const TemporaryTableTest::ColumnDef& def : in_defs)
        {
            info->m_isLongDataColumn.push_back((SQL_LONGVARCHAR == def.m_sqlType) ? 1 : 0);
        }
        if (in_bookmarks)
        {
            info->m_bookmarkCache = m_types.Holder({SQL_BINARY, 8});
            info->m_bookmarkSize = 8;
            // The bookmark comes right after the data columns: with two of them, 0 and 1, its
            // index is 2.
            info->m_bookmarkColumnIndex = m_columns->GetColumnCount();
            info->m_cacheTable.Reset(new SourceCache(m_context, m_connection->m_connection, m_columns.Get(), m_longSource));
        }
        std::unique_ptr<Table> table(new Table(std::move(info), in_chunk, in_direct));
        if (in_order.empty())
        {
            for (std::uint16_t c = 0; c < in_defs.size(); ++c)
            {
                in_order.push_back(c);
            }
        }
        // Rows are refused until the columns are set, so this is done before the table is handed
        // out.
        table->InitializeColumns(in_order);
        return table;
    }

    // Appends one row of cells (a shorter row leaves the rest unwritten).
    bool AddRow(Table& io_table, const std::vector<Cell>& in_cells)
    {
        io_table.AppendRow();
        // Declared outside the loop to keep the values alive up to the return; a holder local to
        // the loop would be gone before RowDone.
        std::vector<AutoPtr<SqlData>> holders;
        for (std::uint16_t c = 0; c < in_cells.size(); ++c)
        {
            const std::int16_t type = m_defs[c].m_sqlType;
            holders.push_back(m_types.Holder({type, 300}));
            if (in_cells[c] && (SQL_LONGVARCHAR == type))
            {
                // Set before WriteData, because a table with a cache fetches the full long value
                // from this source and not from the holder alone.
                m_longSource.m_values[c] = *in_cells[c];
            }
            Put(*holders.back(), in_cells[c]);
            io_table.WriteData(c, holders.back().Get(), 0);
        }
        if (io_table.Bookmark())
        {
            // Copies the bookmark buffer as it stands after the data columns were written. Tables
            // without a cache have no buffer and skip this.
            AutoPtr<SqlData> bookmark = m_types.Holder({SQL_BINARY, 8});
            Put(*bookmark, std::string(reinterpret_cast<const char*>(io_table.Bookmark()), 8));
            io_table.WriteData(m_columns->GetColumnCount(), bookmark.Get(), 0);
            holders.push_back(std::move(bookmark));
        }
        // Direct mode reads the holders only now.
        return io_table.RowDone();
    }

    Cell Read(Table& io_table, std::uint16_t in_column, std::int32_t in_offset = 0, std::int32_t in_max = -1, bool* out_more = nullptr)
    {
        AutoPtr<SqlData> holder = m_types.Holder({m_defs[in_column].m_sqlType, 300});
        // Cleared first, so a NULL result can only come from the table and not from the state of a
        // new holder.
        holder->SetNull(false);
        const bool more = io_table.RetrieveData(in_column, holder.Get(), in_offset, in_max);
        if (out_more)
        {
            *out_more = more;
        }
        return HeldBytes(*holder);
    }

    DSILogHelpers::TempDir m_folder;
    AutoPtr<DSIResultSetColumns> m_columns;
    std::vector<TemporaryTableTest::ColumnDef> m_defs;
    LongSource m_longSource;
    std::unique_ptr<TemporaryTableTest::ConnectionScope> m_connection;
};

} // namespace

TEST_F(TableInRowlistTest, RowsComeBackInBothWriteModes)
{
    for (const bool direct : {true, false})
    {
        SCOPED_TRACE(direct);
        std::unique_ptr<Table> table = Make({{SQL_INTEGER}, {SQL_VARCHAR, 40}, {SQL_DOUBLE}}, 4096, direct);
        EXPECT_TRUE(TemporaryTableTest::FolderEntries(m_folder.Path()).empty());
        std::mt19937 random(3);
        std::vector<std::vector<Cell>> rows;
        int filled = 0;
        for (int r = 0; r < 2000; ++r)
        {
            const std::int32_t number = r;
            const double amount = r * 0.25;
            // Every fifth row, from row 0 on, has a NULL text. The others have 0 to 40 letters, so
            // empty texts and texts of the full column width can both occur.
            rows.push_back({std::string(reinterpret_cast<const char*>(&number), 4),
                (0 == r % 5) ? Cell() : Cell(std::string(random() % 41, static_cast<char>('a' + r % 26))),
                std::string(reinterpret_cast<const char*>(&amount), 8)});
            filled += AddRow(*table, rows.back()) ? 1 : 0;
        }
        table->FlushDataBlock();
        // The integers and doubles alone take 12 bytes a row, 24000 in all, which is more than
        // five chunks of 4096.
        EXPECT_GT(filled, 5);
        EXPECT_EQ(2000u, table->Size());
        // A table without a filled view already counts one block. Each filled view adds one and
        // the flush one more, so the count is filled + 2.
        EXPECT_EQ(static_cast<std::uint64_t>(filled + 2), table->GetBlockCount());
        for (std::uint64_t r = 2000; r-- > 0;)
        {
            ASSERT_TRUE(table->Move(DSI_DIR_ABSOLUTE, static_cast<std::int32_t>(r)));
            for (std::uint16_t c = 0; c < 3; ++c)
            {
                ASSERT_EQ(rows[r][c], Read(*table, c)) << r << " " << c;
            }
        }
        // Refilled with fewer rows, the old ones are gone.
        table->CloseCursor();
        AddRow(*table, rows[0]);
        table->FlushDataBlock();
        // Only row 0 exists after the refill, so a row number that was valid before must be
        // refused. The text of rows[0] is NULL, so the last read expects an empty cell.
        EXPECT_FALSE(table->Move(DSI_DIR_ABSOLUTE, 5));
        EXPECT_TRUE(table->Move(DSI_DIR_FIRST, 0));
        EXPECT_EQ(rows[0][1], Read(*table, 1));
    }
    EXPECT_TRUE(TemporaryTableTest::FolderEntries(m_folder.Path()).empty());
}

TEST_F(TableInRowlistTest, ColumnsLeftUnwrittenAreNull)
{
    std::unique_ptr<Table> table = Make({{SQL_INTEGER}, {SQL_VARCHAR, 10}}, 4096, false);
    const std::string one(4, '\1');
    AddRow(*table, {one, std::string("first")});
    AddRow(*table, {one});
    // The cursor starts before the first row, so the first DSI_DIR_NEXT lands on row 0.
    ASSERT_TRUE(table->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(Cell("first"), Read(*table, 1));
    ASSERT_TRUE(table->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(Cell(), Read(*table, 1));
    // A single view: its rows are reached without a flush.
    EXPECT_EQ(1u, table->GetBlockCount());
}

TEST_F(TableInRowlistTest, ValuesAreReadInPieces)
{
    std::unique_ptr<Table> table = Make({{SQL_VARCHAR, 20}, {SQL_INTEGER}}, 4096, true);
    AddRow(*table, {std::string("0123456789"), std::string(4, '\2')});
    AddRow(*table, {Cell(), Cell()});
    ASSERT_TRUE(table->Move(DSI_DIR_FIRST, 0));
    bool more = false;
    // Offset 3 and a maximum of 4 give the bytes 3 to 6 and leave three, so more is true. With -1
    // there is no limit and the other seven bytes come at once. Offset 10, the length itself,
    // gives an empty text and not NULL; 11 is refused.
    EXPECT_EQ(Cell("3456"), Read(*table, 0, 3, 4, &more));
    EXPECT_TRUE(more);
    EXPECT_EQ(Cell("3456789"), Read(*table, 0, 3, -1, &more));
    EXPECT_FALSE(more);
    EXPECT_EQ(Cell(""), Read(*table, 0, 10, 4, &more));
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { Read(*table, 0, 11); }).m_key);
    // A fixed-length value goes whole whatever the offset.
    EXPECT_EQ(Cell(std::string(4, '\2')), Read(*table, 1, 2));
    ASSERT_TRUE(table->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(Cell(), Read(*table, 0));
    // The failed move leaves the cursor on no row, so the read after it is refused and does not
    // return the last row again.
    EXPECT_FALSE(table->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("CannotAccessDataWithCursor", DSICoreTest::CatchError([&] { Read(*table, 0); }).m_key);
    // Calls RetrieveData directly, since Read would look up m_defs[2] and the table has only the
    // columns 0 and 1.
    AutoPtr<SqlData> beyond = m_types.Holder({SQL_INTEGER});
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->RetrieveData(2, beyond.Get(), 0, -1); }).m_key);
}

TEST_F(TableInRowlistTest, TheOpenLastViewIsReachedOnlyAfterTheFlush)
{
    // A view chunk smaller than a row closes a view with every row.
    std::unique_ptr<Table> small = Make({{SQL_INTEGER}}, 4, false);
    EXPECT_TRUE(AddRow(*small, {std::string(4, 'a')}));
    EXPECT_TRUE(AddRow(*small, {std::string(4, 'b')}));

    // Ten rows hold 600 bytes of text against a chunk of 200, so several views are closed by size,
    // while the last rows stay in the open one.
    std::unique_ptr<Table> table = Make({{SQL_VARCHAR, 100}}, 200, false);
    int closed = 0;
    for (int r = 0; r < 10; ++r)
    {
        closed += AddRow(*table, {std::string(60, static_cast<char>('a' + r))}) ? 1 : 0;
    }
    ASSERT_GT(closed, 1);
    // The last row lies in the view still open, so the move to it fails although the row was
    // added. The first row is in a closed view and can be reached.
    EXPECT_FALSE(table->Move(DSI_DIR_LAST, 0));
    EXPECT_TRUE(table->Move(DSI_DIR_FIRST, 0));
    EXPECT_EQ(Cell(std::string(60, 'a')), Read(*table, 0));
    // Appending while an older view is current is refused, not a stop of the process.
    table->AppendRow();
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { table->RowDone(); }).m_key);
    table->CloseCursor();
    for (int r = 0; r < 10; ++r)
    {
        AddRow(*table, {std::string(60, static_cast<char>('a' + r))});
    }
    table->FlushDataBlock();
    EXPECT_TRUE(table->LastAppendFilledBlock());
    EXPECT_TRUE(table->Move(DSI_DIR_LAST, 0));
    EXPECT_EQ(Cell(std::string(60, 'j')), Read(*table, 0));

    const std::uint64_t blocks = table->GetBlockCount();
    // Blocks are counted from 0, so the block count itself is one past the last and gives -1.
    EXPECT_EQ(-1, table->MoveToBlock(blocks));
    EXPECT_LT(0, table->MoveToBlock(1));
    // Moving to a block sets no current row, so a read has to wait for the next move by row.
    EXPECT_EQ("CannotAccessDataWithCursor", DSICoreTest::CatchError([&] { Read(*table, 0); }).m_key);
    // The next move looks its row up again.
    EXPECT_TRUE(table->Move(DSI_DIR_ABSOLUTE, 0));
    EXPECT_EQ(Cell(std::string(60, 'a')), Read(*table, 0));
}

TEST_F(TableInRowlistTest, LongValuesComeWholeThroughTheCacheTable)
{
    for (const bool direct : {true, false})
    {
        SCOPED_TRACE(direct);
        std::unique_ptr<Table> table = Make({{SQL_INTEGER}, {SQL_LONGVARCHAR}}, 4096, direct, true);
        // The letter changes at byte 300, so a piece taken from the wrong place near that point
        // shows up in the comparison.
        const std::string longValue = std::string(300, 'x') + std::string(700, 'y');
        // Longer than the pieces the cache reads it in: its last piece ends in the holder.
        std::string longer(70000, '\0');
        for (std::size_t i = 0; i < longer.size(); ++i)
        {
            // The letter changes every 1000 bytes and starts again after 26000. The last byte,
            // 69999, has 69 % 26 = 17 and is an r.
            longer[i] = static_cast<char>('a' + i / 1000 % 26);
        }
        AddRow(*table, {std::string(4, '\0'), longValue});
        AddRow(*table, {std::string(4, '\1'), std::string("short")});
        AddRow(*table, {std::string(4, '\2'), Cell()});
        AddRow(*table, {std::string(4, '\3'), longer});
        // The bookmark column is the column count; one past it is refused.
        AutoPtr<SqlData> extra = m_types.Holder({SQL_BINARY, 8});
        Put(*extra, std::string(8, '\0'));
        EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->WriteData(3, extra.Get(), 0); }).m_key);
        table->FlushDataBlock();
        const Cell expected[] = {longValue, std::string("short"), Cell(), longer};
        for (std::int32_t r = 3; r >= 0; --r)
        {
            ASSERT_TRUE(table->Move(DSI_DIR_ABSOLUTE, r));
            // -1 asks for the value at once. The others cut it unevenly: 1000 bytes in pieces of
            // 333 need four reads, the last of one byte.
            for (const std::int32_t piece : {-1, 7, 256, 333})
            {
                std::string value;
                bool more = true;
                Cell got;
                while (more)
                {
                    // The bytes collected so far are the next offset, so a skipped or repeated
                    // piece would spoil the joined text.
                    got = Read(*table, 1, static_cast<std::int32_t>(value.size()), piece, &more);
                    if (!got)
                    {
                        break;
                    }
                    value += *got;
                }
                // A NULL ends the loop with got empty. The comparison then uses an empty cell, so
                // a NULL in the middle of a value fails as well.
                EXPECT_EQ(expected[r], got ? Cell(value) : Cell()) << r << " " << piece;
            }
        }
        // No read fell back to RetrieveDataFromSource, so the long values came from the row or the
        // cache.
        EXPECT_TRUE(table->m_sourceReads.empty());
    }
}

TEST_F(TableInRowlistTest, WithoutABookmarkBufferTheRestComesFromTheSourceOrNull)
{
    std::unique_ptr<Table> table = Make({{SQL_LONGVARCHAR}}, 4096, false);
    AddRow(*table, {std::string(400, 'z')});
    ASSERT_TRUE(table->Move(DSI_DIR_FIRST, 0));
    bool more = false;
    EXPECT_EQ(Cell(std::string(100, 'z')), Read(*table, 0, 0, 100, &more));
    EXPECT_TRUE(more);
    // This read starts inside the 400 bytes but comes back NULL, which is what the source override
    // of Table hands out.
    EXPECT_EQ(Cell(), Read(*table, 0, 200, 100));
    // The bookmark column exists only with a bookmark buffer.
    table->AppendRow();
    AutoPtr<SqlData> value = m_types.Holder({SQL_BINARY, 8});
    Put(*value, std::string(8, '\0'));
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->WriteData(1, value.Get(), 0); }).m_key);
    // A long value goes on at an offset; NULL at an offset is refused.
    AutoPtr<SqlData> text = m_types.Holder({SQL_LONGVARCHAR});
    Put(*text, std::string("abc"));
    // Continuing at an offset is accepted for a long text, while the same call with NULL is
    // refused: a NULL has no bytes that could go on.
    EXPECT_FALSE(DSICoreTest::CatchError([&] { table->WriteData(0, text.Get(), 5); }).m_raised);
    Put(*text, Cell());
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->WriteData(0, text.Get(), 5); }).m_key);
}

TEST_F(TableInRowlistTest, ColumnsAreChosenAndAlignedForTheRowList)
{
    // No columns given: column 0 alone.
    std::unique_ptr<Table> single = Make({{SQL_INTEGER}, {SQL_DOUBLE}}, 4096, false, false, {});
    // Called again here because Make turns an empty order into all columns, so the empty list
    // would not reach the table through it.
    single->InitializeColumns({});
    AddRow(*single, {std::string(4, '\7')});
    ASSERT_TRUE(single->Move(DSI_DIR_FIRST, 0));
    EXPECT_EQ(Cell(std::string(4, '\7')), Read(*single, 0));

    // A type whose alignment is 16 is placed at 8, where every row of a row list starts.
    std::unique_ptr<Table> wide = Make({{SQL_TINYINT}, {SQL_INTEGER}}, 4096, false);
    m_columns->GetColumn(1)->GetMetadata()->SetSqlType(0);
    ASSERT_EQ(16u, m_columns->GetColumn(1)->GetMetadata()->GetAlignment());
    // The metadata changed after Make had set up the columns, so they are set up again to take in
    // the alignment of 16. AddRow and Read still use SQL_INTEGER from m_defs for their holders.
    wide->InitializeColumns({0, 1});
    for (int r = 0; r < 50; ++r)
    {
        AddRow(*wide, {std::string(1, static_cast<char>(r)), std::string(4, static_cast<char>(r))});
    }
    for (int r = 0; r < 50; ++r)
    {
        ASSERT_TRUE(wide->Move(DSI_DIR_ABSOLUTE, r));
        EXPECT_EQ(Cell(std::string(4, static_cast<char>(r))), Read(*wide, 1));
    }
}

TEST_F(TableInRowlistTest, AnEmptyTableFlushesAndRefusesRowsBeforeItsColumns)
{
    std::unique_ptr<Table> table = Make({{SQL_INTEGER}}, 4096, false);
    EXPECT_FALSE(table->FlushDataBlock());
    EXPECT_EQ(0u, table->Size());
    EXPECT_FALSE(table->Move(DSI_DIR_FIRST, 0));

    m_columns = m_types.Columns({{SQL_INTEGER}});
    // Built without Make, so InitializeColumns was not called; appending and moving must both be
    // refused in that state.
    Table bare(AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(m_columns.Get())), 4096, false);
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { bare.AppendRow(); }).m_key);
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { bare.Move(DSI_DIR_FIRST, 0); }).m_key);
    EXPECT_EQ("rowlist_create() failed",
        DSICoreTest::CatchAssertion([&] { Table(AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(m_columns.Get())), 0, false); }));
    EXPECT_EQ("FuncNotSupported", DSICoreTest::CatchError([&] { table->BulkFetch(1, {}); }).m_key);
    EXPECT_EQ(RESULT_SET, table->GetResultType());
}

TEST_F(TableInRowlistTest, EncryptedSwapFilesRefuseATableThatWouldKeepRowsInTheClear)
{
    // The connection is released before the store it came from, and the new setting is written
    // before the next store starts. No new connection is made, as the refusal comes from the
    // table's constructor.
    m_connection.reset();
    m_started.reset();
    m_configuration.Write({{"SWAPFILEPATH", m_folder.Path()}, {"EncryptSwapFile", "1"}});
    m_started.reset(new DSICoreTest::StartedDataStore());
    m_columns = m_types.Columns({{SQL_INTEGER}});
    const DSICoreTest::RaisedError refused = DSICoreTest::CatchError(
        [&] { Table(AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(m_columns.Get())), 4096, false); });
    EXPECT_EQ("RowlistTableNotEncrypted", refused.m_key);
    EXPECT_EQ(DSI_ERROR, refused.m_component);
    EXPECT_TRUE(TemporaryTableTest::FolderEntries(m_folder.Path()).empty());
}
