// Rowset fetch of the forward-only cursor into bound columns over scripted results.
#include "OutputTestSupport.h"

#include "DataProcessing/OutputDataSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using namespace OrvexOutputTest;
using Orvex::ODBC::ForwardOnlyCursor;
using OrvexTest::ColumnSpec;
using OrvexTest::Row;

// Column 1 is the integer and column 2 the text, the numbers the tests use in SqlBindCol and
// compare with a diagnostic's column. Both are nullable, so a test can reset a cell of its rows to
// make it NULL.
const std::vector<ColumnSpec> INT_AND_TEXT = {
    {"id", SQL_INTEGER, Orvex::DSI::DSI_NULLABLE}, {"name", SQL_VARCHAR, Orvex::DSI::DSI_NULLABLE}};

// Row i, counted from 1, holds i * 10 and the prefix with i appended, so a value read back names
// its row: Rows(3) gives 10/"row1", 20/"row2" and 30/"row3". A count of 0 gives an empty vector.
std::vector<Row> Rows(int in_count, const std::string& in_prefix = "row")
{
    std::vector<Row> rows;
    for (int i = 1; i <= in_count; ++i)
    {
        rows.push_back({Int32Cell(i * 10), in_prefix + std::to_string(i)});
    }
    return rows;
}

// One array per column with room for eight rows, so a rowset fetched into it must not be larger
// than 8. Status and count start with values no correct fetch leaves here, which tells an
// untouched field from a written one.
struct ColumnWise
{
    SQLINTEGER ids[8] = {};
    SQLLEN idInd[8] = {};
    char names[8][16] = {};
    SQLLEN nameInd[8] = {};
    SQLUSMALLINT status[8];
    SQLULEN fetched = 99;

    // SQL_ROW_SUCCESS is 0, so a zeroed status array would pass for a successful fetch even if
    // nothing had been written; 77 is no row status at all.
    ColumnWise() { std::fill(std::begin(status), std::end(status), 77); }

    // The descriptor keeps the addresses of these arrays and the fetch writes through them later,
    // so the object must stay in place and alive for as long as the binding is used. The same
    // array serves as length and as indicator: a slot gets either the byte length or
    // SQL_NULL_DATA.
    void Bind(Orvex::ODBC::ImplicitAppDescriptor& io_ard)
    {
        io_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), ids, idInd, idInd);
        // The 16 bytes of one name are both the limit for a value with its terminator and the step
        // from row to row, so row i of the rowset, from 0, lands in names[i].
        io_ard.SqlBindCol(2, SQL_C_CHAR, sizeof(names[0]), names, nameInd, nameInd);
    }
};

TEST(OutputCursorFetch, ColumnWiseRowsetPastTheEndMarksMissingRowsAndThenReturnsNoData)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(2));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ColumnWise buffers;
    buffers.Bind(store.m_ard);

    // Two rows for a rowset of three is still plain SQL_SUCCESS. The shortfall shows only in the
    // count and in the third status.
    EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, buffers.status, &buffers.fetched));
    EXPECT_EQ(2u, buffers.fetched);
    EXPECT_EQ(SQL_ROW_SUCCESS, buffers.status[0]);
    EXPECT_EQ(SQL_ROW_SUCCESS, buffers.status[1]);
    EXPECT_EQ(SQL_ROW_NOROW, buffers.status[2]);
    EXPECT_EQ(10, buffers.ids[0]);
    EXPECT_EQ(20, buffers.ids[1]);
    EXPECT_STREQ("row1", buffers.names[0]);
    EXPECT_STREQ("row2", buffers.names[1]);
    // The text length counts the four characters of "row1" without the terminator; the 4 of the
    // integer column is the size of SQLINTEGER.
    EXPECT_EQ(4, buffers.nameInd[0]);
    EXPECT_EQ(4, buffers.idInd[1]);

    // The first fetch left SQL_ROW_NOROW in the third slot. Without this refill that old value
    // would satisfy the check below even if the second fetch wrote nothing.
    std::fill(std::begin(buffers.status), std::end(buffers.status), 77);
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, buffers.status, &buffers.fetched));
    EXPECT_EQ(0u, buffers.fetched);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SQL_ROW_NOROW, buffers.status[i]);
    }
}

// The first one-row fetch past the end and the one after it differ: the first returns SQL_NO_DATA
// without touching the status, the second writes SQL_ROW_NOROW. The order of the two calls is
// therefore part of what is tested.
TEST(OutputCursorFetch, SingleRowFetchAfterTheLastRowLeavesTheStatusArrayAlone)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(1));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    ColumnWise buffers;
    buffers.Bind(store.m_ard);
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, store.m_ard, buffers.status, &buffers.fetched));
    // The successful fetch stored SQL_ROW_SUCCESS here; putting the marker back makes a write by
    // the next fetch visible.
    buffers.status[0] = 77;
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, store.m_ard, buffers.status, &buffers.fetched));
    EXPECT_EQ(0u, buffers.fetched);
    EXPECT_EQ(77, buffers.status[0]);
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, store.m_ard, buffers.status, &buffers.fetched));
    // The status still held 77 before this last fetch, so the new value can come from that call
    // alone.
    EXPECT_EQ(SQL_ROW_NOROW, buffers.status[0]);
}

// For row-wise binding: a row's values and indicators lie side by side, and the step between rows
// is the size of the whole struct, padding included.
struct RowRecord
{
    SQLINTEGER id;
    SQLLEN idInd;
    char name[12];
    SQLLEN nameInd;
};

TEST(OutputCursorFetch, RowWiseBindingWithBindOffsetFillsEachRowRecord)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(3));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    // Three rows go to records 1 to 3. Records 0 and 4 stay zero and show a write before or behind
    // the intended range.
    RowRecord records[5] = {};
    // The bindings name the first record; the offset moves them to the second.
    store.SetRowWise(sizeof(RowRecord));
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), &records[0].id, &records[0].idInd, &records[0].idInd);
    store.m_ard.SqlBindCol(2, SQL_C_CHAR, sizeof(records[0].name), records[0].name, &records[0].nameInd,
        &records[0].nameInd);
    // The offset is in bytes and applies to value and indicator addresses alike. Row i of the
    // rowset, from 0, goes to the bound address + offset + i * sizeof(RowRecord), so row 0 fills
    // records[1] and row 2 fills records[3].
    SQLLEN offset = sizeof(RowRecord);
    // The descriptor is given the address of the offset, not its value, so the variable has to
    // live until the fetch has run.
    store.m_ard.SetDescField(0, SQL_DESC_BIND_OFFSET_PTR, &offset, 0);
    SQLUSMALLINT status[3];
    SQLULEN fetched = 0;

    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, status, &fetched));
    EXPECT_EQ(3u, fetched);
    // Still zero although the bindings point here: the offset was applied to the first row too.
    EXPECT_EQ(0, records[0].id);
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(i * 10, records[i].id) << i;
        EXPECT_EQ("row" + std::to_string(i), std::string(records[i].name)) << i;
        EXPECT_EQ(4, records[i].nameInd) << i;
    }
    EXPECT_EQ(0, records[4].id);
}

// SQL_ATTR_MAX_ROWS 10 over 25 rows, in rowsets of the sizes taken in turn: one-row fetches stop at
// the limit as larger rowsets do, and each rowset holds the rows a model of the limit gives it.
TEST(OutputCursorFetch, MaxRowsCutsTheLastRowsetAndEndsTheResult)
{
    // The sizes of a pattern repeat until ten rows are read. {4} gives rowsets of 4, 4 and 2 rows;
    // {3, 1} gives 3, 1, 3, 1 and then 2 of the 3 asked for; {1, 1, 2} reaches the limit exactly,
    // with a one-row fetch.
    const std::vector<SQLULEN> patterns[] = {{4}, {1}, {3, 1}, {1, 1, 2}};
    for (const std::vector<SQLULEN>& pattern : patterns)
    {
        OutputStore store;
        store.SetMaxRows(10);
        // The result has 15 rows beyond the limit, so the end seen below can come from the limit
        // and not from the data.
        OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(25));
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        ColumnWise buffers;
        buffers.Bind(store.m_ard);
        // The pattern's length is part of the name because {1} and {1, 1, 2} start with the same
        // size.
        const std::string name = "sizes from " + std::to_string(pattern[0]) + " of " + std::to_string(pattern.size());
        SQLULEN total = 0;
        // Ends because want is at least 1 while total is below 10, and a failed ASSERT leaves the
        // test instead of repeating the fetch.
        for (std::size_t k = 0; total < 10; ++k)
        {
            const SQLULEN size = pattern[k % pattern.size()];
            // The model of the limit: with pattern {4} and total 8, a rowset of 4 may hold min(4,
            // 10 - 8) = 2 rows.
            const SQLULEN want = std::min<SQLULEN>(size, 10 - total);
            ASSERT_EQ(SQL_SUCCESS,
                cursor.FetchRowset(SQL_FETCH_NEXT, 0, size, store.m_ard, buffers.status, &buffers.fetched))
                << name << " rowset " << k;
            ASSERT_EQ(want, buffers.fetched) << name << " rowset " << k;
            for (SQLULEN i = 0; i < want; ++i)
            {
                // total rows came before this rowset. In the second rowset of {4}, total is 4 and
                // slot 0 must hold 10 * (4 + 0 + 1) = 50.
                EXPECT_EQ(static_cast<SQLINTEGER>(10 * (total + i + 1)), buffers.ids[i]) << name << " rowset " << k;
            }
            total += want;
        }
        const SQLULEN size = pattern[0];
        EXPECT_EQ(SQL_NO_DATA,
            cursor.FetchRowset(SQL_FETCH_NEXT, 0, size, store.m_ard, buffers.status, &buffers.fetched))
            << name;
        // Reaching the limit leaves no stale count or status behind.
        EXPECT_EQ(0u, buffers.fetched) << name;
        // This includes a rowset size of 1: the first one-row fetch after the row limit does write
        // SQL_ROW_NOROW, unlike the first one after the natural end of a result, which leaves the
        // status as it was.
        for (SQLULEN i = 0; i < size; ++i)
        {
            EXPECT_EQ(SQL_ROW_NOROW, buffers.status[i]) << name << " " << i;
        }
    }
}

// A NULL needs an indicator to be reported. Without one the row becomes an error row, while the
// rows around it are still converted and the call as a whole returns SQL_SUCCESS_WITH_INFO.
TEST(OutputCursorFetch, NullWithoutIndicatorMarksOnlyThatRow)
{
    OutputStore store;
    std::vector<Row> rows = Rows(3);
    // Resetting the cell makes the id of the second row NULL.
    rows[1][0].reset();
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, rows);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    SQLINTEGER ids[3] = {};
    // No length and no indicator pointer, so there is no place for SQL_NULL_DATA.
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), ids, nullptr, nullptr);
    SQLUSMALLINT status[3];
    SQLULEN fetched = 0;

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, status, &fetched));
    // The count includes the error row; it tells the rows fetched, not the rows converted without
    // error.
    EXPECT_EQ(3u, fetched);
    EXPECT_EQ(SQL_ROW_SUCCESS, status[0]);
    EXPECT_EQ(SQL_ROW_ERROR, status[1]);
    EXPECT_EQ(SQL_ROW_SUCCESS, status[2]);
    // The third row is converted into its own slot, so the error in the second neither stops the
    // rowset nor shifts the rows behind it.
    EXPECT_EQ(30, ids[2]);
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    ASSERT_EQ(1u, diags.size());
    // 22002 is the SQLSTATE for a NULL without an indicator variable. The record names the row
    // within the rowset, counted from 1, so status[1] belongs to row 2.
    EXPECT_EQ("22002", diags[0].m_state);
    EXPECT_EQ(2, diags[0].m_row);
    EXPECT_EQ(1, diags[0].m_column);
}

// The counterpart of the single error row: when no fetched row succeeds, the call returns
// SQL_ERROR instead of SQL_SUCCESS_WITH_INFO.
TEST(OutputCursorFetch, EveryRowInErrorGivesSqlError)
{
    OutputStore store;
    std::vector<Row> rows = Rows(2);
    rows[0][0].reset();
    rows[1][0].reset();
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, rows);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    SQLINTEGER ids[3] = {};
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), ids, nullptr, nullptr);
    SQLUSMALLINT status[3];
    SQLULEN fetched = 0;
    // Two error rows and one missing row fill the rowset.
    EXPECT_EQ(SQL_ERROR, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, status, &fetched));
    // The missing third row does not count as a success that would soften the return code, nor
    // does it count as fetched.
    EXPECT_EQ(2u, fetched);
    EXPECT_EQ(SQL_ROW_ERROR, status[0]);
    EXPECT_EQ(SQL_ROW_ERROR, status[1]);
    EXPECT_EQ(SQL_ROW_NOROW, status[2]);
}

TEST(OutputCursorFetch, TruncationInOneCellMarksThatRowWithInfo)
{
    OutputStore store;
    std::vector<Row> rows = Rows(3);
    // 18 characters for a slot of 8 bytes, so 7 of them and the terminator fit; "row1" and "row3"
    // fit whole.
    rows[1][1] = std::string("a-much-longer-name");
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, rows);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    char names[3][8] = {};
    SQLLEN ind[3] = {};
    // Column 1 stays unbound, so the status of a row depends on the text alone.
    store.m_ard.SqlBindCol(2, SQL_C_CHAR, sizeof(names[0]), names, ind, ind);
    SQLUSMALLINT status[3];
    SQLULEN fetched = 0;

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, status, &fetched));
    EXPECT_EQ(SQL_ROW_SUCCESS, status[0]);
    EXPECT_EQ(SQL_ROW_SUCCESS_WITH_INFO, status[1]);
    EXPECT_EQ(SQL_ROW_SUCCESS, status[2]);
    EXPECT_STREQ("a-much-", names[1]);
    // The read-ahead of a bound column tells the whole length.
    EXPECT_EQ(18, ind[1]);
    // The row after the truncated one starts at its own slot: the cut value did not run over into
    // it.
    EXPECT_STREQ("row3", names[2]);
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    ASSERT_EQ(1u, diags.size());
    EXPECT_EQ("01004", diags[0].m_state);
    // Row and column are both 2 here: the second row of the rowset and the text column, which
    // keeps its number although it is the only one bound.
    EXPECT_EQ(2, diags[0].m_row);
    EXPECT_EQ(2, diags[0].m_column);
}

// The cells are narrow text and the target is wide, so the length reported for a cut value has to
// be that of the converted text and not of the source bytes.
TEST(OutputCursorFetch, WideBoundColumnReportsTheWholeReencodedLengthOfATruncatedValue)
{
    OutputStore store;
    std::vector<Row> rows = {{Int32Cell(1), std::string("abcdefghij")}, {Int32Cell(2), std::string("xy")}};
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, rows);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    // Bytes per code unit of the wide encoding: 2 for UTF-16, otherwise 4. The sizes and offsets
    // below are multiples of it, so the test holds for both.
    const SQLLEN unit = (Orvex::Support::ENC_UTF16_LE == Orvex::ODBC::OutputDataSettings::GetWideEncoding()) ? 2 : 4;
    std::vector<unsigned char> names(static_cast<std::size_t>(2 * 4 * unit));
    SQLLEN ind[2] = {};
    // The buffer length is in bytes: four code units, that is three characters and the terminator.
    // The same amount is the step to the second row.
    store.m_ard.SqlBindCol(2, SQL_C_WCHAR, 4 * unit, names.data(), ind, ind);
    SQLUSMALLINT status[2];
    SQLULEN fetched = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 2, store.m_ard, status, &fetched));
    EXPECT_EQ(SQL_ROW_SUCCESS_WITH_INFO, status[0]);
    EXPECT_EQ(SQL_ROW_SUCCESS, status[1]);
    // Ten characters, so 20 or 40 bytes, although only three characters were stored. The
    // terminator is not counted.
    EXPECT_EQ(10 * unit, ind[0]);
    EXPECT_EQ(2 * unit, ind[1]);
    EXPECT_EQ('a', names[0]);
    // An ASCII character has its value in the lowest byte of its code unit, which comes first: the
    // third character starts at 2 * unit, the terminator at 3 * unit and the second row at 4 *
    // unit.
    EXPECT_EQ('c', names[2 * unit]);
    EXPECT_EQ(0, names[3 * unit]);
    EXPECT_EQ('x', names[4 * unit]);
}

TEST(OutputCursorFetch, MoreTruncationsThanTheBufferHoldsAreAllReportedWithTheirCells)
{
    OutputStore store;
    const int count = 101;
    // The prefix alone is longer than a slot, so each row is truncated and has to produce one
    // diagnostic.
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(count, "truncated-name-"));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    std::vector<char> names(static_cast<std::size_t>(count) * 4);
    std::vector<SQLLEN> ind(count);
    std::vector<SQLUSMALLINT> status(count);
    // Each slot takes three characters and a terminator. The vectors hold one element per row and
    // must not be resized once their addresses are bound.
    store.m_ard.SqlBindCol(2, SQL_C_CHAR, 4, names.data(), ind.data(), ind.data());
    SQLULEN fetched = 0;

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, count, store.m_ard, status.data(), &fetched));
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    // An ASSERT, because the loop at the end indexes rowsSeen up to count - 1.
    ASSERT_EQ(static_cast<std::size_t>(count), diags.size());
    std::vector<SQLLEN> rowsSeen;
    for (const DiagEntry& entry : diags)
    {
        EXPECT_EQ("01004", entry.m_state);
        EXPECT_EQ(2, entry.m_column);
        rowsSeen.push_back(entry.m_row);
    }
    // The order of the records is not part of the test. Once sorted, the rows must read 1, 2, 3 up
    // to 101, which with the size checked above rules out a lost or a doubled one.
    std::sort(rowsSeen.begin(), rowsSeen.end());
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(i + 1, rowsSeen[i]);
        EXPECT_EQ(SQL_ROW_SUCCESS_WITH_INFO, status[i]);
    }
}

// The largest rowset without a status array or bound columns, as an application that only counts
// rows asks for: the fetch ends with the rows there are, whether the result, the row limit or an
// earlier fetch ends them, without visiting the rowset's missing rows one by one.
TEST(OutputCursorFetch, LargestRowsetWithoutStatusArrayEndsWithTheRowsThereAre)
{
    // A loop over the missing rows of such a rowset would not end in any useful time, so a wrong
    // implementation shows as a test that hangs.
    const SQLULEN largest = std::numeric_limits<SQLULEN>::max();
    struct Case
    {
        const char* m_name;
        // 0 stands for no limit: SetMaxRows is then not called.
        std::uintptr_t m_maxRows;
        // The size of a fetch made beforehand; the value largest means there is none and the case
        // starts with the largest rowset.
        SQLULEN m_firstRowset;
        // The rows the largest rowset must find. 0 also selects SQL_NO_DATA as the expected return
        // code.
        SQLULEN m_fetched;
    };
    // In the third case a rowset of 8 over 5 rows has already met the end of the result. In the
    // fourth a rowset of 2 uses up a limit of 2 while three rows of the result remain.
    const Case cases[] = {
        {"the result ends inside", 0, largest, 5}, {"the row limit ends inside", 3, largest, 3},
        {"after a rowset that ended the result", 0, 8, 0}, {"after the row limit", 2, 2, 0}};
    for (const Case& c : cases)
    {
        OutputStore store;
        if (0 != c.m_maxRows)
        {
            store.SetMaxRows(c.m_maxRows);
        }
        OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(5));
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        SQLULEN fetched = 99;
        if (largest != c.m_firstRowset)
        {
            // SQL_SUCCESS also when the rowset is larger than the result, as with 8 over 5 rows.
            ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, c.m_firstRowset, store.m_ard, nullptr, &fetched))
                << c.m_name;
        }
        const SQLRETURN want = (0 == c.m_fetched) ? SQL_NO_DATA : SQL_SUCCESS;
        EXPECT_EQ(want, cursor.FetchRowset(SQL_FETCH_NEXT, 0, largest, store.m_ard, nullptr, &fetched)) << c.m_name;
        EXPECT_EQ(c.m_fetched, fetched) << c.m_name;
        // Once ended, the result stays ended: the same fetch again finds nothing, also in the
        // cases whose first largest rowset returned rows.
        EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, largest, store.m_ard, nullptr, &fetched))
            << c.m_name;
    }
}

// The store's context without special semantics gives the strict behaviour. A refusal is an
// exception, not a return code, and one cursor serves the whole loop because no orientation is
// expected to succeed.
TEST(OutputCursorFetch, StrictForwardOnlyRefusesEveryOtherOrientation)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(3));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    for (SQLSMALLINT orientation : {SQL_FETCH_PRIOR, SQL_FETCH_FIRST, SQL_FETCH_LAST, SQL_FETCH_ABSOLUTE, SQL_FETCH_RELATIVE})
    {
        try
        {
            cursor.FetchRowset(orientation, 1, 1, store.m_ard, nullptr, nullptr);
            // Reached when the call did not throw. ADD_FAILURE records that and lets the loop go
            // on with the other orientations.
            ADD_FAILURE() << orientation;
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            EXPECT_EQ(Orvex::Support::DIAG_FETCH_TYPE_OUT_OF_RANGE, e.GetStateKey()) << orientation;
        }
    }
}

TEST(OutputCursorFetch, EmulatedAbsoluteAndRelativeSkipForward)
{
    OutputStore store;
    // Handed to the context below to switch the emulation on. It is declared before the cursor and
    // so outlives it.
    StrictOffSemantics semantics;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(8));
    ForwardOnlyCursor cursor(store.Context(&semantics), &result, &store.m_diag, false, false);
    ColumnWise buffers;
    buffers.Bind(store.m_ard);
    // Row 5 is reached from the position before the first row by skipping four rows; the ids show
    // that the skipped ones were not what landed in the buffer.
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_ABSOLUTE, 5, 1, store.m_ard, nullptr, nullptr));
    EXPECT_EQ(50, buffers.ids[0]);
    EXPECT_EQ(5, cursor.GetCurrentRow());
    // Counted from the current row: 5 + 1 = 6, the row a plain next fetch would have given.
    ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_RELATIVE, 1, 1, store.m_ard, nullptr, nullptr));
    EXPECT_EQ(60, buffers.ids[0]);
    EXPECT_EQ(6, cursor.GetCurrentRow());
    // Row 2 lies behind row 6, and the emulation only moves forward, so the call throws.
    // SQL_FETCH_PRIOR is refused as well, even with the emulation on.
    EXPECT_THROW(cursor.FetchRowset(SQL_FETCH_ABSOLUTE, 2, 1, store.m_ard, nullptr, nullptr),
        Orvex::Support::ErrorException);
    EXPECT_THROW(cursor.FetchRowset(SQL_FETCH_PRIOR, 0, 1, store.m_ard, nullptr, nullptr),
        Orvex::Support::ErrorException);
}

// One-row fetches over five rows with the bindings changed before the third: after each fetch
// the ids are where a model of the bindings of that fetch puts them.
TEST(OutputCursorFetch, OneRowFetchesFollowBindingsChangedBetweenThem)
{
    // The state a case may change between two fetches. The store comes first because the second
    // descriptor is built from its members and members are initialised in the order of
    // declaration. ard and the bindings point into the object itself, so it must not be copied.
    struct Harness
    {
        OutputStore store;
        Orvex::ODBC::ImplicitAppDescriptor other{store.m_messages, nullptr, false, store.m_lock, nullptr,
            store.m_connection};
        // The descriptor the next fetch uses; a case switches it by changing this pointer.
        Orvex::ODBC::AppDescriptor* ard = &store.m_ard;
        // -1 is no id of the rows, so an unwritten slot can be told from a written one.
        SQLINTEGER ids[4] = {-1, -1, -1, -1};
        SQLLEN ind[4] = {};
        SQLLEN offset = 0;

        void Bind(Orvex::ODBC::AppDescriptor& io_ard, int in_slot)
        {
            io_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), &ids[in_slot], &ind[in_slot], &ind[in_slot]);
        }
    };
    struct Case
    {
        const char* m_name;
        // The slot row 1 and 2 land in, and row 3 on; -1: none.
        int m_slotBefore;
        int m_slotAfter;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // harness as their argument.
        void (*m_change)(Harness&);
    };
    // Column-wise, a bind offset moves the indicators too: one of them further.
    const int offsetSlot = static_cast<int>(sizeof(SQLLEN) / sizeof(SQLINTEGER));
    const Case cases[] = {
        {"bound throughout", 0, 0, [](Harness&) {}},
        {"bound at the third fetch", -1, 0, [](Harness& h) { h.Bind(*h.ard, 0); }},
        {"unbound at the third fetch", 0, -1,
            [](Harness& h) { h.ard->SetDescField(0, SQL_DESC_COUNT, reinterpret_cast<SQLPOINTER>(0), 0); }},
        {"bound again to another buffer", 0, 1, [](Harness& h) { h.Bind(*h.ard, 1); }},
        {"bind offset moved, the descriptor untouched", 0, offsetSlot,
            [](Harness& h) { h.offset = sizeof(SQLLEN); }},
        {"another ARD", 0, 3,
            [](Harness& h) {
                // The second descriptor has no binding until now and no bind offset, so slot 3 is
                // where its value goes.
                h.Bind(h.other, 3);
                h.ard = &h.other;
            }},
    };
    for (const Case& c : cases)
    {
        Harness h;
        OrvexTest::ScriptedResultSet result(h.store.m_types, INT_AND_TEXT, Rows(5));
        ForwardOnlyCursor cursor(h.store.Context(), &result, &h.store.m_diag, false, false);
        // The offset pointer is set in advance with a value of 0. The case that moves the offset
        // can then change the variable alone, which a cursor that reuses prepared bindings must
        // still notice.
        h.store.m_ard.SetDescField(0, SQL_DESC_BIND_OFFSET_PTR, &h.offset, 0);
        if (c.m_slotBefore >= 0)
        {
            h.Bind(h.store.m_ard, c.m_slotBefore);
        }
        // Starts like the real ids and gets what the bindings in force should write. For the case
        // bound again to another buffer it ends as {20, 50, -1, -1}: rows 1 and 2 go to slot 0,
        // rows 3 to 5 to slot 1.
        SQLINTEGER model[4] = {-1, -1, -1, -1};
        for (int row = 1; row <= 5; ++row)
        {
            // Two fetches have run with the old bindings, so anything the cursor keeps from one
            // fetch to the next is in place when the change comes.
            if (3 == row)
            {
                c.m_change(h);
            }
            SQLUSMALLINT status = 77;
            SQLULEN fetched = 99;
            ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, *h.ard, &status, &fetched))
                << c.m_name << " row " << row;
            // Holds for the unbound fetches too: a row without a bound column is still fetched and
            // successful.
            EXPECT_EQ(1u, fetched) << c.m_name;
            EXPECT_EQ(SQL_ROW_SUCCESS, status) << c.m_name;
            const int slot = (row < 3) ? c.m_slotBefore : c.m_slotAfter;
            if (slot >= 0)
            {
                model[slot] = 10 * row;
            }
            // Compares the four slots, not just the expected one, so a write through an old
            // binding shows as well.
            EXPECT_TRUE(std::equal(std::begin(model), std::end(model), std::begin(h.ids)))
                << c.m_name << " row " << row << ": " << h.ids[0] << " " << h.ids[1] << " " << h.ids[2] << " "
                << h.ids[3];
        }
        EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, *h.ard, nullptr, nullptr)) << c.m_name;
    }
}

// Rowsets of one and two rows in turn: each starts after the last, SQLGetData reads the row of a
// one-row rowset only, and the end leaves the status alone.
TEST(OutputCursorFetch, OneRowRowsetsBetweenLargerOnesReadTheNextRowsAndAllowSqlGetData)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(6));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    SQLINTEGER ids[2] = {};
    SQLLEN ind[2] = {};
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), ids, ind, ind);
    // The first five sizes add up to the six rows; the last fetch meets the end.
    const SQLULEN sizes[] = {1, 2, 1, 1, 1, 1};
    // The number, from 1, of the row the next rowset should start with.
    int next = 1;
    for (const SQLULEN size : sizes)
    {
        SQLUSMALLINT status[2] = {77, 77};
        SQLULEN fetched = 99;
        const SQLRETURN rc = cursor.FetchRowset(SQL_FETCH_NEXT, 0, size, store.m_ard, status, &fetched);
        char name[16] = {};
        SQLLEN length = 0;
        if (next > 6)
        {
            EXPECT_EQ(SQL_NO_DATA, rc);
            EXPECT_EQ(0u, fetched);
            // The fetch before read the last row without meeting the end, so this is the first
            // one-row fetch past it and the status keeps its marker.
            EXPECT_EQ(77, status[0]);
            continue;
        }
        ASSERT_EQ(SQL_SUCCESS, rc) << next;
        ASSERT_EQ(size, fetched) << next;
        for (SQLULEN i = 0; i < size; ++i)
        {
            EXPECT_EQ(10 * (next + static_cast<int>(i)), ids[i]) << next;
            EXPECT_EQ(SQL_ROW_SUCCESS, status[i]) << next;
        }
        // The current row is the first of the rowset: after the rowset of rows 2 and 3 it is 2.
        EXPECT_EQ(next, cursor.GetCurrentRow());
        if (1 == size)
        {
            // Column 2 is not bound, so its text reaches the test by this call alone.
            ASSERT_EQ(SQL_SUCCESS, cursor.GetData(store.m_ard, 2, SQL_C_CHAR, name, sizeof(name), &length)) << next;
            EXPECT_EQ("row" + std::to_string(next), std::string(name));
        }
        else
        {
            EXPECT_THROW(cursor.GetData(store.m_ard, 2, SQL_C_CHAR, name, sizeof(name), &length),
                Orvex::Support::ErrorException);
        }
        // Advances by the size asked for, which the ASSERT above has shown to be the number of
        // rows fetched.
        next += static_cast<int>(size);
    }
}

// An integer does not convert to a date. SqlBindCol accepts the binding all the same; the mismatch
// comes out at the fetch, as an exception that carries the column number.
TEST(OutputCursorFetch, UnconvertibleBindingFailsTheFetchWith07006NamingTheColumn)
{
    OutputStore store;
    OrvexTest::ScriptedResultSet result(store.m_types, INT_AND_TEXT, Rows(1));
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    SQL_DATE_STRUCT date;
    store.m_ard.SqlBindCol(1, SQL_C_TYPE_DATE, sizeof(date), &date, nullptr, nullptr);
    try
    {
        cursor.FetchRowset(SQL_FETCH_NEXT, 0, 1, store.m_ard, nullptr, nullptr);
        // Reached only if the fetch did not throw; it ends the test with a failure.
        FAIL();
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ(Orvex::Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, e.GetStateKey());
        EXPECT_EQ(1, e.GetColumnNumber());
    }
}

} // namespace
