/*
 * Drives a forward-only result set through a scripted subclass whose rows, bulk answers and call
 * counters the tests control. The fixture supplies the result sets and the cells they fill; a test
 * moves to a row first and then retrieves data from it. Much of the checking concerns the current
 * row number, which single moves, block counting and bulk fetches all advance and which a closed
 * cursor starts again. The rest covers refused operations, data-needed flags, column metadata and
 * reading long values in pieces.
 */
#include "DSI/DSISimpleResultSet.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"

#include "DSIResultsTestSupport.h"
#include "testdatastore/ScriptedResults.h"

#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::Thrown;

namespace {

// GoogleTest builds a new fixture for each test, so the type factory and the cached cell type are
// never carried from one test to the next.
class ResultSetFixture : public ::testing::Test
{
protected:
    // Columns are named c0, c1 and so on, all nullable VARCHAR. The number of columns is not
    // compared here with the width of the rows, so the caller has to keep the two in step.
    AutoPtr<OrvexTest::ScriptedResultSet> MakeResultSet(std::size_t in_columns, std::vector<OrvexTest::Row> in_rows)
    {
        std::vector<OrvexTest::ColumnSpec> specs;
        for (std::size_t i = 0; i < in_columns; ++i)
        {
            specs.push_back({"c" + std::to_string(i), SQL_VARCHAR, DSI_NULLABLE});
        }
        return AutoPtr<OrvexTest::ScriptedResultSet>(new OrvexTest::ScriptedResultSet(m_types, specs, std::move(in_rows)));
    }

    // A cell that grows its own buffer.
    AutoPtr<SqlData> MakeCell()
    {
        // The type is made at the first request and kept in the fixture, so it outlives the cells,
        // which are locals of the test body.
        if (m_cellType.IsNull())
        {
            m_cellType = m_types.Make(SQL_VARCHAR);
        }
        return m_dataFactory.CreateNewSqlData(*m_cellType);
    }

    OrvexTest::TypeFactory m_types;
    AutoPtr<SqlTypeMetadata> m_cellType;
    SqlDataFactory m_dataFactory;
};

// Takes the length from the cell and does not look for a terminator, so a stale length left by an
// earlier, longer piece would show up.
std::string Bytes(SqlData& in_cell)
{
    return std::string(reinterpret_cast<const char*>(in_cell.GetBuffer()), in_cell.GetLength());
}

} // namespace

TEST_F(ResultSetFixture, MovesForwardOnlyAndCountsRows)
{
    AutoPtr<OrvexTest::ScriptedResultSet> rs = MakeResultSet(2, {{"a", "b"}, {"c", "d"}});
    EXPECT_EQ(RESULT_SET, rs->GetResultType());
    // The cursor starts before the first row, so the first move lands on row 0.
    EXPECT_TRUE(rs->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0u, rs->CurrentRow());
    // The 42 has no effect with this direction: the cursor goes one row on, to row 1.
    EXPECT_TRUE(rs->Move(DSI_DIR_NEXT, 42));
    EXPECT_EQ(1u, rs->CurrentRow());
    EXPECT_FALSE(rs->Move(DSI_DIR_NEXT, 0));

    // The parameter in the message is the number of the refused direction. Neither refused move
    // may change the position, which the failed move before them left at 2, one past the last row.
    EXPECT_EQ("ResultSetTraverseDirNotSupported(1) [HY000,2]", Thrown([&] { rs->Move(DSI_DIR_LAST, 0); }));
    EXPECT_EQ("ResultSetTraverseDirNotSupported(6) [HY000,2]", Thrown([&] { rs->Move(DSI_DIR_RELATIVE, 1); }));
    EXPECT_EQ(2u, rs->CurrentRow());

    // Closing clears the started flag but leaves the row number at 2; it is the next move that
    // begins again at row 0.
    rs->CloseCursor();
    EXPECT_EQ(1, rs->m_closeCalls);
    EXPECT_FALSE(rs->HasStartedFetch());
    EXPECT_EQ(2u, rs->CurrentRow());
    EXPECT_TRUE(rs->Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0u, rs->CurrentRow());
}

// Counting a block of rows at once names the same row as a move per row would, from a fresh
// start, after other blocks and after a close.
TEST_F(ResultSetFixture, RowsCountedAtOnceAsByMoves)
{
    // Each inner list is a series of block sizes applied to one result set. For example {4, 0, 1}
    // is compared after 4, 4 and 5 single moves. The zeros check that an empty block changes
    // nothing, whether it comes first or between others.
    const std::vector<std::vector<std::uint64_t>> CASES = {
        {0}, {1}, {3}, {0, 2}, {1, 1, 5}, {4, 0, 1}, {2, 0, 0, 7}};
    for (const std::vector<std::uint64_t>& steps : CASES)
    {
        for (const bool closeFirst : {false, true})
        {
            // Both sets are without rows, so the answers of Move are ignored and just the position
            // is compared.
            AutoPtr<OrvexTest::ScriptedResultSet> counted = MakeResultSet(1, {});
            AutoPtr<OrvexTest::ScriptedResultSet> moved = MakeResultSet(1, {});
            // Three rows are counted on both sides before the close, so that a row number left
            // over from before it would show in the blocks that follow.
            if (closeFirst)
            {
                counted->IncCurrRows(3);
                counted->CloseCursor();
                for (int i = 0; i < 3; ++i)
                {
                    moved->Move(DSI_DIR_NEXT, 0);
                }
                moved->CloseCursor();
            }
            for (const std::uint64_t rows : steps)
            {
                counted->IncCurrRows(rows);
                for (std::uint64_t i = 0; i < rows; ++i)
                {
                    moved->Move(DSI_DIR_NEXT, 0);
                }
                // Compared after each block and not just at the end, because a later block could
                // hide a wrong step. The started flag matters for a leading 0, which must leave it
                // as no move at all would.
                EXPECT_EQ(moved->CurrentRow(), counted->CurrentRow()) << rows;
                EXPECT_EQ(moved->HasStartedFetch(), counted->HasStartedFetch()) << rows;
            }
        }
    }
}

TEST_F(ResultSetFixture, BulkFetchCountsTheRowsFetched)
{
    AutoPtr<OrvexTest::ScriptedResultSet> rs = MakeResultSet(1, {});
    std::set<std::uint32_t> bound{0};
    // Bulk fetch is off until the script is given a number of rows, and calling it anyway throws.
    EXPECT_FALSE(rs->IsBulkFetchSupported(bound));
    EXPECT_EQ("FuncNotSupported [HY000,2]", Thrown([&] { rs->BulkFetch(5, {}); }));

    rs = MakeResultSet(1, {});
    rs->m_bulkRows = 5;
    // Five rows from a fresh start end on row 4, and three more end on row 7: the position names
    // the last row fetched.
    EXPECT_EQ(5u, rs->BulkFetch(10, {}));
    EXPECT_EQ(4u, rs->CurrentRow());
    rs->m_bulkRows = 3;
    rs->BulkFetch(10, {});
    EXPECT_EQ(7u, rs->CurrentRow());
    // A fetch that finds no rows still advances by one, from 7 to 8, just as a failed Move steps
    // past the last row.
    rs->m_bulkRows = 0;
    EXPECT_EQ(0u, rs->BulkFetch(10, {}));
    EXPECT_EQ(8u, rs->CurrentRow());
}

TEST_F(ResultSetFixture, CursorTypeRowsetSizeAndCellMarking)
{
    AutoPtr<OrvexTest::ScriptedResultSet> rs = MakeResultSet(1, {});
    EXPECT_EQ("", Thrown([&] { rs->SetCursorType(DSI_FORWARD_ONLY); }));
    // The forward-only type is accepted, while any other number needs the cast to get past the
    // compiler; the refused number is the message's parameter.
    EXPECT_EQ("CursorTypeNotSupported(1) [HY000,2]", Thrown([&] { rs->SetCursorType(static_cast<DSICursorType>(1)); }));
    EXPECT_EQ("", Thrown([&] { rs->SetFetchRowsetSize(100); }));
    EXPECT_EQ("CellmarkingNotSupported [HY000,2]", Thrown([&] { rs->MarkCell(0); }));
}

TEST_F(ResultSetFixture, DataNeededFlagsFollowTheColumnCount)
{
    AutoPtr<OrvexTest::ScriptedResultSet> eight = MakeResultSet(8, {});
    EXPECT_FALSE(eight->GetDataNeeded(5));
    eight->SetDataNeeded(5, true);
    EXPECT_TRUE(eight->GetDataNeeded(5));
    // Setting flag 5 must not spill over to its neighbour.
    EXPECT_FALSE(eight->GetDataNeeded(4));
    // Reading a flag beyond the eight columns answers false, whereas setting one out of range is
    // an assertion failure, as the three-column set below shows.
    EXPECT_FALSE(eight->GetDataNeeded(20));
    eight->SetDataNeeded(5, false);
    EXPECT_FALSE(eight->GetDataNeeded(5));

    AutoPtr<OrvexTest::ScriptedResultSet> three = MakeResultSet(3, {});
    EXPECT_EQ("assert: m_dataNeededColumns.size() > in_column", Thrown([&] { three->SetDataNeeded(5, true); }));
}

TEST_F(ResultSetFixture, ColumnMetadataOfTheScriptedColumns)
{
    // The two columns differ in name, type and nullability, so that mixed-up indexes would be
    // noticed.
    std::vector<OrvexTest::ColumnSpec> specs{{"id", SQL_INTEGER, DSI_NO_NULLS}, {"note", SQL_VARCHAR, DSI_NULLABLE}};
    OrvexTest::ScriptedResultSet rs(m_types, specs, {});
    IColumns* columns = rs.GetSelectColumns();
    ASSERT_EQ(2, columns->GetColumnCount());
    const IColumn* id = columns->GetColumn(0);
    const IColumn* note = columns->GetColumn(1);
    orvex_wstring name;
    note->GetName(name);
    EXPECT_EQ("note", name.GetAsUTF8());
    EXPECT_EQ(DSI_NO_NULLS, id->IsNullable());
    EXPECT_EQ(DSI_NULLABLE, note->IsNullable());
    EXPECT_EQ(DSI_PRED_SEARCHABLE, id->GetSearchable());
    EXPECT_EQ(SQL_INTEGER, id->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_VARCHAR, note->GetMetadata()->GetSqlType());
    EXPECT_EQ("BINARY", note->GetCollation()->GetCollationName().GetAsUTF8());
    EXPECT_FALSE(note->IsUnnamed());
}

// A long value read in pieces the way the ODBC layer asks for them: each piece from the
// offset reached so far, at most the piece size; -4 while more remains, the last piece's
// length at the end.
TEST_F(ResultSetFixture, LongValueComesInPiecesWithExactLengths)
{
    const std::string value = "0123456789ABCDEFGHIJ";
    // The row holds a long value, a null and an empty string, one for each way a retrieval can
    // end.
    AutoPtr<OrvexTest::ScriptedResultSet> rs = MakeResultSet(3, {{value, std::nullopt, ""}});
    ASSERT_TRUE(rs->Move(DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> cell = MakeCell();

    struct Piece
    {
        std::uint64_t m_offset;
        std::int32_t m_max;
        // With 20 bytes in the value, offset 8 leaves 12, more than the 8 allowed, so the answer
        // is -4. Offset 16 leaves 4, which fit, so the answer is 4. A maximum of -1 sets no limit,
        // so offset 5 gives 15. A maximum of 0 copies nothing but still answers -4 while data
        // remains.
        std::int64_t m_answer;
        std::string m_bytes;
    } pieces[] = {
        {0, 8, -4, "01234567"},
        {8, 8, -4, "89ABCDEF"},
        {16, 8, 4, "GHIJ"},
        {20, 8, 0, ""},
        {5, -1, 15, "56789ABCDEFGHIJ"},
        {19, 1, 1, "J"},
        {3, 0, -4, ""},
    };
    // One cell serves all the pieces, so each call must replace both the bytes and the length of
    // the one before, even when the new piece is empty.
    for (const Piece& p : pieces)
    {
        EXPECT_EQ(p.m_answer, rs->RetrieveData(0, *cell, p.m_offset, p.m_max)) << p.m_offset << "/" << p.m_max;
        EXPECT_EQ(p.m_bytes, Bytes(*cell)) << p.m_offset << "/" << p.m_max;
        EXPECT_FALSE(cell->IsNull());
    }

    // Null and empty both answer 0, so the null flag of the cell is what tells them apart. It must
    // be set here and cleared again by the next retrieval.
    EXPECT_EQ(0, rs->RetrieveData(1, *cell, 0, 8));
    EXPECT_TRUE(cell->IsNull());
    EXPECT_EQ(0, rs->RetrieveData(2, *cell, 0, 8));
    EXPECT_FALSE(cell->IsNull());
}

TEST_F(ResultSetFixture, OffsetsBeyondThirtyTwoBitsFailBeforeAnyCell)
{
    AutoPtr<OrvexTest::ScriptedResultSet> rs = MakeResultSet(1, {{"x"}});
    ASSERT_TRUE(rs->Move(DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> cell = MakeCell();
    // 2147483648 is one more than a signed 32-bit number can hold. The second offset, 4294967296,
    // fails too, but with a different text.
    EXPECT_EQ("due to being outside the maximum bound of the new type.",
        OrvexTest::CastCheck([&] { rs->RetrieveData(0, *cell, 2147483648ull, -1); }));
    EXPECT_EQ("due to being outside the bound of the new type.",
        OrvexTest::CastCheck([&] { rs->RetrieveData(0, *cell, 4294967296ull, -1); }));
    // Neither call may reach the scripted retrieval: the offset is converted first.
    EXPECT_EQ(0, rs->m_retrieveCalls);
    // The largest offset that fits is passed on unchanged; it lies past the one-byte value, so the
    // answer is 0.
    EXPECT_EQ(0, rs->RetrieveData(0, *cell, 2147483647ull, -1));
    EXPECT_EQ(2147483647, rs->m_lastOffset);
    rs->RetrieveData(0, *cell, 10, -1);
    EXPECT_EQ(10, rs->m_lastOffset);
}
