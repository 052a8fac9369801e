// Temporary tables: the movement rule and the first move, writing and reading cells and long
// values (the in-row prefix, the long-data cache and its bookmarks), emptying, the factory, and
// the long-data cache's indicators and pieces.
#include "CachedResultSet.h"
#include "ScriptedResults.h"
#include "TemporaryTableTestSupport.h"

#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "DSI/TemporaryTable/TemporaryTable.h"
#include "DSI/TemporaryTable/TemporaryTableFactory.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::CachedResultSet;
using OrvexTest::TestSwapAssistant;
using TemporaryTableTest::ColumnDef;

namespace {

// Builds small tables, either directly or by caching scripted rows, and checks how the cursor
// moves, which writes are accepted and how a long value is divided between its row and the
// long-data cache. IntegerTable leaves its table before the first row, so a test begins with the
// special first move, and Current reads the cell there. LongValues takes the caching path, and
// ReadInPieces puts a value together again by asking for the next offset until nothing is left.
// The connection refers to the driver of the started store, so it is made after the store and
// released before it.
class TempTableTest : public TemporaryTableTest::StorageFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: it starts the store whose driver the connection is built on.
        TemporaryTableTest::StorageFixture::SetUp();
        m_connection.reset(new TemporaryTableTest::ConnectionScope(m_started->Driver()));
    }

    void TearDown() override
    {
        // Released before the base destroys the started store, since the connection's environment
        // holds a pointer to its driver.
        m_connection.reset();
        TemporaryTableTest::StorageFixture::TearDown();
    }

    // A table of INTEGER values 0 to in_rows - 1.
    AutoPtr<TemporaryTable> IntegerTable(std::uint64_t in_rows)
    {
        // The fixture holds the columns because the table info takes a plain pointer to them, and
        // GetSelectColumns hands that same pointer back. A new call replaces them.
        m_columns = m_types.Columns({{SQL_INTEGER}});
        AutoPtr<TemporaryTable> table = TemporaryTableFactory::MakeNewTemporaryTable(
            m_context, AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(m_columns.Get())), 256, false,
            new TestSwapAssistant(), 4096, 2);
        AutoPtr<SqlData> value = m_types.Holder({SQL_INTEGER});
        for (std::uint64_t row = 0; row < in_rows; ++row)
        {
            // A value can be written only while the cursor stands on an appended row, so the
            // append comes before the write.
            table->AppendRow();
            const std::int32_t number = static_cast<std::int32_t>(row);
            std::memcpy(value->GetBuffer(), &number, 4);
            value->SetNull(false);
            EXPECT_FALSE(table->WriteData(0, value.Get(), 0));
        }
        // Appending leaves the cursor on the new row. Without this step the first Move of a test
        // would count from the last row.
        table->MoveToBeforeFirstRow();
        return table;
    }

    // The value of the current row, or -1 off a row.
    std::int32_t Current(TemporaryTable& io_table)
    {
        AutoPtr<SqlData> value = m_types.Holder({SQL_INTEGER});
        // Off a row this fails with CannotAccessDataWithCursor, which is why the tests wrap
        // Current in CatchError after a failed move.
        io_table.RetrieveData(0, value.Get(), 0, -1);
        std::int32_t number = -1;
        std::memcpy(&number, value->GetBuffer(), 4);
        return number;
    }

    // A cached copy of rows of an INTEGER and a LONGVARCHAR column.
    AutoPtr<CachedResultSet> LongValues(const std::vector<OrvexTest::Row>& in_rows, bool in_compressed = false)
    {
        AutoPtr<IResult> source(new OrvexTest::ScriptedResultSet(m_scriptTypes,
            {{"id", SQL_INTEGER, DSI_NULLABLE}, {"text", SQL_LONGVARCHAR, DSI_NULLABLE}}, in_rows));
        OrvexTest::CacheOptions options;
        options.m_compressed = in_compressed;
        // The 5000-byte value used below is longer than this hint, so long values are also tried
        // beyond the size of one hinted block.
        options.m_hintBlockSize = 4096;
        return CachedResultSet::Make(SharedPtr<IMemoryContext>(new TemporaryTableTest::TestContext()), m_connection->m_connection,
            std::move(source), options);
    }

    // The value of column 1 of the current row read in pieces of at most in_piece bytes.
    std::string ReadInPieces(TemporaryTable& io_table, std::int32_t in_piece)
    {
        AutoPtr<SqlData> text = m_types.Holder({SQL_LONGVARCHAR});
        std::string value;
        bool more = true;
        while (more)
        {
            text->SetNull(false);
            // The bytes gathered so far are the next offset, so pieces join without gap or
            // overlap: 300 bytes in pieces of 100 are read at 0, 100 and 200, and the third call
            // returns false. A piece of -1 asks for the rest at once.
            more = io_table.RetrieveData(1, text.Get(), static_cast<std::int32_t>(value.size()), in_piece);
            if (text->IsNull())
            {
                // NULL is reported as this text to keep it apart from an empty value, so no test
                // may use it as a real value.
                return "NULL";
            }
            value += *TemporaryTableTest::HeldBytes(*text);
        }
        return value;
    }

    AutoPtr<DSIResultSetColumns> m_columns;
    // Kept in the fixture so that it outlives the scripted results built with it.
    OrvexTest::TypeFactory m_scriptTypes;
    std::unique_ptr<TemporaryTableTest::ConnectionScope> m_connection;
};

} // namespace

TEST(TemporaryTableMoveRow, MovesAndFailsToTheNearestEnd)
{
    // To MoveRow this is merely a row number far past the end, so NEXT from it over 3 rows fails
    // at row 2. Treating it as "before the first row" is left to the table's own Move, covered by
    // the next test.
    const std::uint64_t none = ~0ull;
    struct Case
    {
        DSIDirection m_direction;
        std::int32_t m_offset;
        std::uint64_t m_rows;
        std::uint64_t m_from;
        bool m_moved;
        std::uint64_t m_to;
    };
    // A failure upwards ends on the last row, a failure downwards on row 0, and an empty table
    // gives 0. RELATIVE 4 from row 1 of 5 aims at row 5 and stops at 4. The INT32_MAX case starts
    // so high that the sum passes the 64-bit range, and INT32_MIN has no positive 32-bit
    // counterpart; both must still end at the proper end.
    const Case cases[] = {
        {DSI_DIR_FIRST, 0, 3, 2, true, 0}, {DSI_DIR_FIRST, 0, 0, 2, false, 0},
        {DSI_DIR_LAST, 0, 3, 0, true, 2}, {DSI_DIR_LAST, 0, 0, 5, false, 0},
        {DSI_DIR_NEXT, 0, 3, 1, true, 2}, {DSI_DIR_NEXT, 0, 3, 2, false, 2}, {DSI_DIR_NEXT, 0, 0, 0, false, 0},
        {DSI_DIR_NEXT, 0, 3, none, false, 2},
        {DSI_DIR_PRIOR, 0, 3, 1, true, 0}, {DSI_DIR_PRIOR, 0, 3, 0, false, 0},
        {DSI_DIR_ABSOLUTE, 2, 3, 0, true, 2}, {DSI_DIR_ABSOLUTE, 3, 3, 0, false, 2},
        {DSI_DIR_ABSOLUTE, -1, 3, 2, false, 0}, {DSI_DIR_ABSOLUTE, 0, 0, 1, false, 0},
        {DSI_DIR_RELATIVE, 2, 5, 1, true, 3}, {DSI_DIR_RELATIVE, 4, 5, 1, false, 4},
        {DSI_DIR_RELATIVE, INT32_MAX, 5, none - 5, false, 4}, {DSI_DIR_RELATIVE, -2, 5, 3, true, 1},
        {DSI_DIR_RELATIVE, -4, 5, 3, false, 0}, {DSI_DIR_RELATIVE, INT32_MIN, 5, 3, false, 0},
    };
    for (const Case& c : cases)
    {
        // MoveRow reads the start row from this variable and writes the result back into it, so
        // each case needs a fresh copy.
        std::uint64_t row = c.m_from;
        EXPECT_EQ(c.m_moved, ITemporaryTable::MoveRow(c.m_direction, c.m_offset, c.m_rows, row))
            << c.m_direction << " " << c.m_offset << " from " << c.m_from;
        EXPECT_EQ(c.m_to, row) << c.m_direction << " " << c.m_offset << " from " << c.m_from;
    }
    // A direction outside the handled ones must stop with an assertion that names its number,
    // instead of leaving the row as it was and reporting a result.
    std::uint64_t row = 0;
    EXPECT_TRUE(DSICoreTest::EndsWith(
        DSICoreTest::CatchAssertion([&] { ITemporaryTable::MoveRow(static_cast<DSIDirection>(5), 0, 3, row); }),
        "Invalid enum value 5"));
    EXPECT_TRUE(DSICoreTest::EndsWith(
        DSICoreTest::CatchAssertion([&] { ITemporaryTable::MoveRow(static_cast<DSIDirection>(7), 0, 3, row); }),
        "Invalid enum value 7"));
}

TEST_F(TempTableTest, TheFirstMoveStartsBeforeTheFirstRow)
{
    AutoPtr<TemporaryTable> empty = IntegerTable(0);
    // With no rows even the first NEXT fails, and reading afterwards must raise the cursor error.
    EXPECT_FALSE(empty->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("CannotAccessDataWithCursor", DSICoreTest::CatchError([&] { Current(*empty); }).m_key);

    AutoPtr<TemporaryTable> table = IntegerTable(3);
    struct Step
    {
        DSIDirection m_direction;
        std::int32_t m_offset;
        bool m_moved;
        // Compared only when the move succeeds; failed steps carry -1 as a filler.
        std::int32_t m_row;
    };
    // A failed move leaves the row number at the nearest end, so the next move the other way
    // skips a row.
    const std::vector<std::vector<Step>> walks = {
        {{DSI_DIR_RELATIVE, 1, true, 0}},
        {{DSI_DIR_RELATIVE, 3, true, 2}},
        {{DSI_DIR_PRIOR, 0, false, -1}, {DSI_DIR_NEXT, 0, true, 1}},
        {{DSI_DIR_NEXT, 0, true, 0}, {DSI_DIR_NEXT, 0, true, 1}, {DSI_DIR_NEXT, 0, true, 2}, {DSI_DIR_NEXT, 0, false, -1},
            {DSI_DIR_PRIOR, 0, true, 1}},
        {{DSI_DIR_ABSOLUTE, 2, true, 2}, {DSI_DIR_ABSOLUTE, 3, false, -1}, {DSI_DIR_PRIOR, 0, true, 1},
            {DSI_DIR_ABSOLUTE, -1, false, -1}, {DSI_DIR_NEXT, 0, true, 1}},
        {{DSI_DIR_LAST, 0, true, 2}, {DSI_DIR_FIRST, 0, true, 0}, {DSI_DIR_RELATIVE, 2, true, 2}},
    };
    for (std::size_t w = 0; w < walks.size(); ++w)
    {
        // Puts every walk back to the state where the first move counts from -1: RELATIVE 1 lands
        // on row 0 and RELATIVE 3 on row 2. PRIOR fails but leaves the row number at 0, so the
        // NEXT after it gives row 1.
        table->MoveToBeforeFirstRow();
        for (const Step& step : walks[w])
        {
            EXPECT_EQ(step.m_moved, table->Move(step.m_direction, step.m_offset)) << "walk " << w;
            if (step.m_moved)
            {
                EXPECT_EQ(step.m_row, Current(*table)) << "walk " << w;
                EXPECT_EQ(static_cast<std::uint64_t>(step.m_row), table->GetCurrentRow());
            }
            else
            {
                // The row number now names an existing row, yet reading must fail: a failed move
                // leaves no current row to read from.
                EXPECT_EQ("CannotAccessDataWithCursor", DSICoreTest::CatchError([&] { Current(*table); }).m_key);
            }
        }
    }
    table->MoveToBeforeFirstRow();
    // The bad direction is tried before the first row and again after a successful move, because
    // the first move is handled differently and both cases must refuse it.
    EXPECT_FALSE(DSICoreTest::CatchAssertion([&] { table->Move(static_cast<DSIDirection>(5), 0); }).empty());
    EXPECT_TRUE(table->Move(DSI_DIR_FIRST, 0));
    EXPECT_FALSE(DSICoreTest::CatchAssertion([&] { table->Move(static_cast<DSIDirection>(5), 0); }).empty());

    EXPECT_EQ(RESULT_SET, table->GetResultType());
    EXPECT_TRUE(table->HasRowCount());
    std::set<std::uint32_t> columns{0};
    EXPECT_FALSE(table->IsBulkFetchSupported(columns));
    // Bulk fetching is declined twice: the query says no, and a caller that tries anyway gets an
    // error.
    EXPECT_EQ("FuncNotSupported", DSICoreTest::CatchError([&] { table->BulkFetch(1, {}); }).m_key);
    EXPECT_EQ(m_columns.Get(), table->GetSelectColumns());
    std::uint64_t count = 0;
    EXPECT_TRUE(table->GetRowCount(count));
    EXPECT_EQ(3u, count);

    // Closing the cursor empties the table, so afterwards there is no first row to move to.
    table->CloseCursor();
    EXPECT_EQ(0u, table->Size());
    EXPECT_FALSE(table->Move(DSI_DIR_FIRST, 0));
}

TEST_F(TempTableTest, WritesGoToTheAppendedRowOnly)
{
    AutoPtr<TemporaryTable> table = IntegerTable(2);
    AutoPtr<SqlData> value = m_types.Holder({SQL_INTEGER});
    value->SetNull(false);
    // IntegerTable ends before the first row, so there is no appended row to take this write.
    EXPECT_EQ("CannotAccessDataWithCursor", DSICoreTest::CatchError([&] { table->WriteData(0, value.Get(), 0); }).m_key);
    table->AppendRow();
    // The appended row follows rows 0 and 1 and becomes the current one at once.
    EXPECT_EQ(2u, table->GetCurrentRow());
    // The bad arguments are tried on a valid appended row, so the error comes from the argument
    // and not from the cursor: offset 5 lies outside a 4-byte INTEGER, and column 1 does not exist
    // in a table with one column.
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->WriteData(0, value.Get(), 5); }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->WriteData(1, value.Get(), 0); }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { table->RetrieveData(1, value.Get(), 0, -1); }).m_key);
    // This table was filled by hand and has no source result to read from.
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { table->RetrieveDataFromSource(0, value.Get(), 0, -1); }).m_key);
    // The factory must refuse a missing table info instead of building a table without columns.
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([] {
        TemporaryTableTest::TestContext context;
        TemporaryTableFactory::MakeNewTemporaryTable(context, AutoPtr<TemporaryTableInfo>(), 256, false,
            static_cast<Orvex::DSI::ISwapAssistant*>(nullptr), 4096, 2);
    }).m_key);
}

TEST_F(TempTableTest, LongValuesKeepTheirStartInTheRowAndComeWholeFromTheCache)
{
    // Exactly as long as the part kept in the row, so the value ends right at the boundary.
    const std::string exact(256, 'e');
    std::string longer;
    for (int i = 0; i < 5000; ++i)
    {
        // Steps of 7 letters run through the whole alphabet before repeating, so a shifted piece
        // does not match.
        longer += static_cast<char>('a' + (i * 7) % 26);
    }
    const std::string id(4, '\0');
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        AutoPtr<CachedResultSet> table =
            LongValues({{id, std::string("short")}, {id, exact}, {id, longer}, {id, std::nullopt}, {id, std::string()}}, compressed);
        ASSERT_NE(nullptr, table->GetCacheTable());
        // Short, NULL and empty values get a cache row as well, so row numbers in the cache match
        // those of the table.
        EXPECT_EQ(5u, table->GetCacheTable()->Size());
        const std::string expected[] = {"short", exact, longer, "NULL", ""};
        for (std::uint64_t row = 0; row < 5; ++row)
        {
            ASSERT_TRUE(table->Move(DSI_DIR_ABSOLUTE, static_cast<std::int32_t>(row)));
            // The sizes are chosen around the 256-byte start: with 255 the second read begins on
            // its last byte, with 256 it begins just after it, and 999 crosses it in one call.
            for (const std::int32_t piece : {-1, 1, 100, 255, 256, 999})
            {
                EXPECT_EQ(expected[row], ReadInPieces(*table, piece)) << "row " << row << " piece " << piece;
            }
        }
        // Pieces inside the prefix come from the row; the cache table is moved only for the rest.
        ASSERT_TRUE(table->Move(DSI_DIR_ABSOLUTE, 2));
        // Parks the cache on another row on purpose. If it still stands on row 0 after the first
        // read, that read did not touch it; the read at offset 256 must bring it to row 2.
        table->GetCacheTable()->Move(DSI_DIR_ABSOLUTE, 0);
        AutoPtr<SqlData> text = m_types.Holder({SQL_LONGVARCHAR});
        EXPECT_TRUE(table->RetrieveData(1, text.Get(), 0, 100));
        EXPECT_EQ(0u, table->GetCacheTable()->GetCurrentRow());
        EXPECT_TRUE(table->RetrieveData(1, text.Get(), 256, 100));
        EXPECT_EQ(2u, table->GetCacheTable()->GetCurrentRow());
        EXPECT_EQ(longer.substr(256, 100), *TemporaryTableTest::HeldBytes(*text));
    }
}

TEST_F(TempTableTest, LongValuesWithoutABookmarkBufferReadAsNullPastTheirStart)
{
    m_columns = m_types.Columns({{SQL_LONGVARCHAR}});
    AutoPtr<TemporaryTableInfo> info(new TemporaryTableInfo(m_columns.Get()));
    // Marks the single column as long by hand, without the cache that would normally come with it.
    info->m_isLongDataColumn = {1};
    // A derived table that takes the values it is handed and writes nothing more.
    class Table : public TemporaryTable
    {
    public:
        using TemporaryTable::TemporaryTable;
        bool WriteDataToCacheFromSource(std::uint16_t, std::uint16_t, SqlData*, std::uint32_t in_offset) override
        {
            // Records the offset to show that every write of the long column is passed on,
            // including the second one that starts past the 256 bytes kept in the row.
            m_offsets.push_back(in_offset);
            return false;
        }
        std::vector<std::uint32_t> m_offsets;
    };
    Table table(m_context, std::move(info), 256, 4096, 1, new TestSwapAssistant(), false);
    AutoPtr<SqlData> text = m_types.Holder({SQL_LONGVARCHAR});
    TemporaryTableTest::Put(*text, std::string(300, 'x'));
    table.AppendRow();
    table.WriteData(0, text.Get(), 0);
    table.WriteData(0, text.Get(), 300);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 300}), table.m_offsets);
    ASSERT_TRUE(table.Move(DSI_DIR_FIRST, 0));
    text->SetNull(false);
    EXPECT_TRUE(table.RetrieveData(0, text.Get(), 0, 100));
    EXPECT_EQ(std::string(100, 'x'), *TemporaryTableTest::HeldBytes(*text));
    // Bytes 200 to 299 run past the kept 256. With no bookmark to find the rest, the answer is
    // NULL as a whole, not the 56 bytes that the row does hold.
    EXPECT_FALSE(table.RetrieveData(0, text.Get(), 200, 100));
    EXPECT_TRUE(text->IsNull());
}

TEST_F(TempTableTest, TheCacheHandsOutIndicatorsAndPieces)
{
    AutoPtr<CachedResultSet> table = LongValues({{std::string(4, '\0'), std::string("0123456789")},
        {std::string(4, '\1'), std::string()}, {std::string(4, '\2'), std::string(300, 'z')}});
    LongDataCacheTable& cache = *table->GetCacheTable();
    EXPECT_EQ(65532, cache.GetRetrieveSize());
    EXPECT_EQ(8, cache.GetBookmarkSize());
    AutoPtr<SqlData> indicator = m_types.Holder({SQL_BINARY, 8});
    AutoPtr<SqlData> piece = m_types.Holder({SQL_LONGVARCHAR});
    // The first number is the length of the value, the second the total length of the values
    // before it: 0, then 10, and still 10 after the empty value.
    const std::pair<std::uint32_t, std::uint32_t> expected[] = {{10, 0}, {0, 10}, {300, 10}};
    for (std::int32_t row = 0; row < 3; ++row)
    {
        ASSERT_TRUE(cache.Move(DSI_DIR_ABSOLUTE, row));
        std::uint8_t bookmark[8];
        cache.GetBookmark(bookmark);
        // Starts at a value that none of the three rows has, so a bookmark that was not copied
        // would be noticed.
        std::uint64_t number = 99;
        std::memcpy(&number, bookmark, 8);
        EXPECT_EQ(static_cast<std::uint64_t>(row), number);
        indicator->SetNull(false);
        // The qualified call goes around the cache's own RetrieveData and reads the stored
        // indicator itself; an ordinary call would reach the override.
        cache.TemporaryTable::RetrieveData(0, indicator.Get(), 0, -1);
        std::uint32_t fields[2];
        std::memcpy(fields, indicator->GetBuffer(), 8);
        EXPECT_EQ(expected[row].first, fields[0]) << row;
        EXPECT_EQ(expected[row].second, fields[1]) << row;
    }
    ASSERT_TRUE(cache.Move(DSI_DIR_FIRST, 0));
    EXPECT_TRUE(cache.RetrieveData(1, piece.Get(), 4, 3));
    EXPECT_EQ("456", *TemporaryTableTest::HeldBytes(*piece));
    // Six bytes from offset 4 are exactly the rest of the ten, so the call must already report
    // that nothing is left, just as -1 does.
    EXPECT_FALSE(cache.RetrieveData(1, piece.Get(), 4, 6));
    EXPECT_EQ("456789", *TemporaryTableTest::HeldBytes(*piece));
    EXPECT_FALSE(cache.RetrieveData(1, piece.Get(), 4, -1));
    EXPECT_EQ("456789", *TemporaryTableTest::HeldBytes(*piece));
    ASSERT_TRUE(cache.Move(DSI_DIR_NEXT, 0));
    // An empty value is delivered as length 0 with nothing more to come. Offset 0 is its end and
    // is allowed, while offset 1 lies past it and trips an assertion.
    EXPECT_FALSE(cache.RetrieveData(1, piece.Get(), 0, 5));
    EXPECT_EQ(0u, piece->GetLength());
    EXPECT_FALSE(DSICoreTest::CatchAssertion([&] { cache.RetrieveData(1, piece.Get(), 1, 5); }).empty());

    // An attached holder borrows the cache's read buffer.
    AutoPtr<SqlData> attached = m_types.Holder({SQL_LONGVARCHAR}, TDW_BUFFER_ATTACHED);
    ASSERT_TRUE(cache.Move(DSI_DIR_LAST, 0));
    EXPECT_TRUE(cache.RetrieveData(1, attached.Get(), 10, 20));
    EXPECT_EQ(std::string(20, 'z'), *TemporaryTableTest::HeldBytes(*attached));

    // A cache row that never got its value has a NULL indicator: refused, and the next row reads
    // as before.
    table->AppendRow();
    // Appending to the table added a row to the cache too, so LAST now means that unfinished row.
    ASSERT_TRUE(cache.Move(DSI_DIR_LAST, 0));
    EXPECT_EQ("InvalidOperation", DSICoreTest::CatchError([&] { cache.RetrieveData(1, piece.Get(), 0, -1); }).m_key);
    ASSERT_TRUE(cache.Move(DSI_DIR_FIRST, 0));
    EXPECT_FALSE(cache.RetrieveData(1, piece.Get(), 0, -1));
    EXPECT_EQ("0123456789", *TemporaryTableTest::HeldBytes(*piece));

    // Takes the table's column number and gives the position among the long columns: the text in
    // column 1 is long column 0. The INTEGER in column 0 has no such position and is refused.
    EXPECT_EQ(0u, cache.GetMappedColumn(1));
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] { cache.GetMappedColumn(0); }).m_key);
    // A bookmark holds a 64-bit row number. 2^31 merely names a row that cannot be reached and
    // returns false, while 2^32 no longer fits in 32 bits and fails in the conversion.
    std::uint64_t far = 1ull << 31;
    EXPECT_FALSE(cache.GotoBookmark(reinterpret_cast<const std::uint8_t*>(&far)));
    far = 1ull << 32;
    EXPECT_EQ("NumberCastError",
        DSICoreTest::CatchError([&] { cache.GotoBookmark(reinterpret_cast<const std::uint8_t*>(&far)); }).m_key);
}

TEST_F(TempTableTest, PrepareMapsTheLongColumns)
{
    m_columns = m_types.Columns({{SQL_INTEGER}, {SQL_LONGVARCHAR}, {SQL_VARCHAR, 10}, {SQL_LONGVARBINARY}});
    AutoPtr<LongDataCacheInfo> info = LongDataCacheTable::Prepare(m_columns.Get());
    // Keys are column numbers of the table, values are positions in the cache. VARCHAR(10) is not
    // a long type and is skipped, so LONGVARBINARY in column 3 takes position 1.
    EXPECT_EQ((std::map<std::uint16_t, std::uint16_t>{{1, 0}, {3, 1}}), info->m_columnMap);
    ASSERT_EQ(2u, info->m_columns->GetColumnCount());
    EXPECT_EQ(SQL_LONGVARBINARY, info->m_columns->GetColumn(1)->GetMetadata()->GetSqlType());
}

TEST_F(TempTableTest, FullValuesAreReadFromTheSourceInPiecesOfTheChunkSize)
{
    const std::string value(2621440, 'p');
    // Pairs a configured chunk size with the offset at which the last read must start. With 65532
    // that is 40 x 65532 = 2621280, leaving 160 of the 2621440 bytes; with 0 it is 2097152,
    // leaving 524288.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 2097152}, {65532, 2621280}};
    for (const auto& c : cases)
    {
        // SetUp has already started a store. It is taken down, connection first, so that the
        // property is in place before the next store starts.
        m_connection.reset();
        m_started.reset();
        const std::int32_t chunk = c.first;
        // The chunk is captured by value because the stored function may be called after this
        // statement has ended.
        OrvexTest::TestDataStore::GetState().m_driverProperties[DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE] = [chunk] {
            return AttributeData::MakeNewInt32AttributeData(chunk);
        };
        m_started.reset(new DSICoreTest::StartedDataStore());
        UseBudget(64 * 1024 * 1024, 2);
        m_connection.reset(new TemporaryTableTest::ConnectionScope(m_started->Driver()));

        // The plain pointer is kept beside the owning one, which is handed to the table, so that
        // the test can still ask the source for its last offset.
        OrvexTest::ScriptedResultSet* source = new OrvexTest::ScriptedResultSet(m_scriptTypes,
            {{"id", SQL_INTEGER, DSI_NULLABLE}, {"text", SQL_LONGVARCHAR, DSI_NULLABLE}}, {{std::string(4, '\0'), value}});
        AutoPtr<CachedResultSet> table = CachedResultSet::Make(SharedPtr<IMemoryContext>(new TemporaryTableTest::TestContext()),
            m_connection->m_connection, AutoPtr<IResult>(source), OrvexTest::CacheOptions());
        // Checked before any move or read of the table: the whole value is copied from the source
        // while Make runs.
        EXPECT_EQ(c.second, source->m_lastOffset) << chunk;
        ASSERT_TRUE(table->Move(DSI_DIR_NEXT, 0));
        // Reading back with a piece size unlike either chunk size shows that the stored value does
        // not depend on how it was fetched.
        EXPECT_EQ(value, ReadInPieces(*table, 1000000));
    }
}
