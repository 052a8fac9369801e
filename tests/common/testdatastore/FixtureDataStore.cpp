/*
 * Serves SQL statements from a test fixture instead of a real data store. Prepare looks the
 * statement text up in the current fixture and turns its entry into an executor script: a delay,
 * an error, a row count or a set of rows. Statements with parameters run in the executor's own
 * Execute, which records what the parameter sets delivered so that an echo statement can return it
 * as rows. Result sets, executors and the script refer to the fixture entry without copying it, so
 * the entry has to outlive them.
 */
#include "FixtureDataStore.h"

#include "FixtureMetadataSource.h"
#include "CachedResultSet.h"
#include "ScriptedQueryExecutor.h"

#include "DSI/DSIMetadataSource.h"
#include "DSI/DSISimpleResultSet.h"
#include "DSI/IBulkProcessor.h"
#include "DSI/IParameterManager.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSetStatusSet.h"
#include "DSI/IParameterSource.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/OperationCanceledException.h"
#include "DSI/StatementMemoryContext.h"
#include "Support/ErrorException.h"
#include "Support/IWStringConverter.h"
#include "Support/Platform.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace OrvexTest {
namespace TestDataStore {

namespace {

// The bytes of a cell in the layout of its SQL type: the text itself for the types kept as text
// (not copied: a long value read in parts costs each part only its own bytes), else the bytes
// made in out_bytes.
const std::string& Encode(std::int16_t in_sqlType, const std::string& in_text, std::string& out_bytes)
{
    // Copies the value's bytes as they lie in memory, in the machine's own byte order: the text
    // "1" as SQL_INTEGER becomes four bytes. The returned reference is out_bytes itself, so it
    // holds only until the caller changes or drops that string.
    auto raw = [&out_bytes](const auto in_value) -> const std::string& {
        out_bytes.assign(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
        return out_bytes;
    };
    switch (in_sqlType)
    {
    case SQL_INTEGER:
        return raw(static_cast<std::int32_t>(std::stol(in_text)));
    case SQL_BIGINT:
        return raw(static_cast<std::int64_t>(std::stoll(in_text)));
    case SQL_SMALLINT:
        return raw(static_cast<std::int16_t>(std::stoi(in_text)));
    case SQL_TINYINT:
        return raw(static_cast<std::int8_t>(std::stoi(in_text)));
    case SQL_DOUBLE:
        return raw(std::stod(in_text));
    case SQL_REAL:
        return raw(std::stof(in_text));
    case SQL_NUMERIC:
        return raw(TDWExactNumericType(in_text, true));
    case SQL_TYPE_DATE:
        return raw(TDWDate(in_text, true));
    case SQL_TYPE_TIME:
        return raw(TDWTime(in_text, true));
    case SQL_GUID:
        return raw(TDWGuid(in_text, true));
    case SQL_VARBINARY:
    {
        // Hexadecimal digits, two a byte.
        out_bytes.clear();
        // "0AFF" gives the two bytes 0x0A and 0xFF. The bound i + 1 < size() keeps substr on whole
        // pairs, so a last unpaired digit adds no byte and an empty text gives no bytes.
        for (std::size_t i = 0; i + 1 < in_text.size(); i += 2)
        {
            out_bytes.push_back(static_cast<char>(std::stoi(in_text.substr(i, 2), nullptr, 16)));
        }
        return out_bytes;
    }
    case SQL_BIT:
        return raw(static_cast<std::uint8_t>(std::stoi(in_text)));
    case SQL_TYPE_TIMESTAMP:
    {
        // "YYYY-MM-DD hh:mm:ss[.fraction digits]", the fraction in nanoseconds.
        TDWTimestamp value{};
        unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        char fraction[16] = {0};
        // Fields that sscanf doesn't reach keep their zeros, so a date alone means midnight and a
        // text without a dot leaves the fraction empty. The width of 9 keeps the digits and their
        // terminator inside the 16 characters.
        std::sscanf(in_text.c_str(), "%u-%u-%u %u:%u:%u.%9[0-9]", &year, &month, &day, &hour, &minute, &second, fraction);
        std::string digits(fraction);
        // Padding on the right turns the digits into nanoseconds: "25" becomes "250000000", a
        // quarter of a second, and an empty fraction becomes nine zeros, which stoul reads as 0.
        digits.resize(9, '0');
        value.Year = static_cast<std::int16_t>(year);
        value.Month = static_cast<std::uint16_t>(month);
        value.Day = static_cast<std::uint16_t>(day);
        value.Hour = static_cast<std::uint16_t>(hour);
        value.Minute = static_cast<std::uint16_t>(minute);
        value.Second = static_cast<std::uint16_t>(second);
        value.Fraction = static_cast<std::uint32_t>(std::stoul(digits));
        return raw(value);
    }
    default:
        // Here the result is the caller's own string, so in_text must live as long as the
        // reference is used; a temporary passed in would leave it dangling.
        return in_text;
    }
}

// The parameter markers of a text: '?' outside quoted literals.
std::uint16_t CountMarkers(const std::string& in_sql)
{
    std::uint16_t count = 0;
    char quote = 0;
    for (const char c : in_sql)
    {
        if (0 != quote)
        {
            // Inside a literal only the quote character that opened it ends it, so a '?' or the
            // other kind of quote is plain text there. A doubled quote closes and reopens the
            // literal: 'it''s ?' holds no marker.
            quote = (c == quote) ? 0 : quote;
        }
        else if (('\'' == c) || ('"' == c))
        {
            quote = c;
        }
        else if ('?' == c)
        {
            ++count;
        }
    }
    return count;
}

// Rows of the fixture, given or generated on the fly, so results of any size cost no memory.
// With "bulk" the result hands its rows to a bulk fetch in column segments.
class FixtureResultSet : public DSISimpleResultSet
{
public:
    FixtureResultSet(TypeFactory& io_types, const FixtureEntry& in_entry) : m_entry(in_entry)
    {
        for (const FixtureColumn& column : in_entry.m_columns)
        {
            AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
            // The fixture's text is UTF-8 whatever the application's narrow encoding.
            metadata->m_name = orvex_wstring().SetFromUTF8(column.m_name);
            metadata->m_label = metadata->m_name;
            metadata->m_unnamed = column.m_name.empty();
            metadata->m_nullable = DSI_NULLABLE;
            AutoPtr<SqlTypeMetadata> type = io_types.Make(column.m_sqlType);
            // Character and binary columns say how long they may be, as a data store's do.
            if (type->IsAnyCharacterType() || type->IsBinaryType())
            {
                type->SetLength(FIXTURE_TEXT_LENGTH);
            }
            // Kept by column position for CellBytes, and read before the next statement moves the
            // type into the column.
            m_encodings.push_back(type->GetEncoding());
            m_columns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), std::move(metadata))));
        }
    }

    static const std::uint64_t FIXTURE_TEXT_LENGTH = 255;

    using IResult::RetrieveData;

    // Copies at most in_maxSize bytes from in_offset and returns true while more remain; a
    // negative in_maxSize means all the rest. A 10-byte cell read in parts of 4 gives 4 bytes and
    // true at offset 0, 4 and true at offset 4, then 2 and false at offset 8.
    bool RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        if (!m_onRow || (in_column >= m_entry.m_columns.size()))
        {
            throw std::logic_error("no such cell");
        }
        // CellBytes may return a pointer to either of these strings, so both have to live until
        // the memcpy below is done.
        std::string text;
        std::string bytes;
        // A later part of a cell read in parts comes from the bytes the first part made, so that a
        // long value costs its parts' sizes and not its whole size a part.
        const bool later = (in_offset > 0) && m_partHeld && (m_partRow == m_row) && (m_partColumn == in_column);
        const std::string* cell = later ? &m_partBytes : CellBytes(m_row, in_column, text, bytes);
        if (nullptr == cell)
        {
            io_data->SetNull(true);
            return false;
        }
        io_data->SetNull(false);
        const std::size_t offset = static_cast<std::size_t>(std::max<std::int32_t>(0, in_offset));
        // An offset at or past the end leaves 0 bytes: the subtraction can't wrap, and the caller
        // gets a length of 0 and false.
        const std::size_t left = (offset < cell->size()) ? cell->size() - offset : 0;
        const std::size_t count = (in_maxSize < 0) ? left : std::min<std::size_t>(left, static_cast<std::size_t>(in_maxSize));
        io_data->SetLength(static_cast<std::uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), cell->data() + offset, count);
        }
        // Bytes are held only when a further part is due, so cells read in one go cost no second
        // copy. When later is true the cell already is m_partBytes and needs no new copy.
        if (!later && (count < left))
        {
            m_partBytes = *cell;
            m_partRow = m_row;
            m_partColumn = in_column;
            m_partHeld = true;
        }
        return count < left;
    }

    bool HasRowCount() override { return false; }
    IColumns* GetSelectColumns() override { return &m_columns; }
    const ExecutedSQLInfo& GetExecutedSQLInfo() const override { return ExecutedSQLInfo::SELECT_CURSOR; }
    bool IsBulkFetchSupported(std::set<std::uint32_t>&) override { return 0 != m_entry.m_bulkRows; }

protected:
    void DoCloseCursor() override
    {
        // Rewinds to the first row. The segment counter is left alone, so the alternation of
        // layouts goes on where it was if the rows are fetched again.
        m_onRow = false;
        m_next = 0;
    }

    bool MoveToNextRow() override
    {
        // m_next advances only when a row was found. Calls after the last row therefore keep
        // returning false, and m_next never exceeds RowCount(), which the subtraction in
        // DoBulkFetch relies on.
        m_row = m_next;
        m_onRow = m_row < RowCount();
        if (m_onRow)
        {
            ++m_next;
        }
        return m_onRow;
    }

    // The next rows, at most one segment of each bound column.
    std::uint32_t DoBulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override
    {
        if (0 == m_entry.m_bulkRows)
        {
            // Without "bulk" in the fixture the base class does the fetch.
            return DSISimpleResultSet::DoBulkFetch(in_rowCount, in_processors);
        }
        // The smallest of the rows asked for, the fixture's segment size and the rows left. With
        // 10 rows, a segment size of 4 and 100 asked for, successive calls give 4, 4, 2 and 0.
        const std::uint32_t rows = static_cast<std::uint32_t>(
            std::min<std::uint64_t>({in_rowCount, m_entry.m_bulkRows, RowCount() - m_next}));
        if (0 == rows)
        {
            return 0;
        }
        for (IBulkProcessor* processor : in_processors)
        {
            // The segment owns the cells and lives for one pass of this loop, so its pointers are
            // good only during Process. All columns of one fetch see the same m_segments and thus
            // the same layout.
            ColumnSegment segment(*this, processor->GetColumnIndex(), m_next, rows);
            processor->Process(m_entry.m_bulkCustom ? segment.Custom() : segment.Layout(m_segments));
        }
        ++m_segments;
        m_next += rows;
        // A bulk fetch leaves no current row, so RetrieveData throws until MoveToNextRow finds
        // one.
        m_onRow = false;
        return rows;
    }

private:
    // One column's cells of a run of rows, in the three layouts.
    class ColumnSegment
    {
    public:
        // Works in two passes: the first gathers the cells and finds the widest one, the second
        // lays them out, since the stride must be known before the strided buffer can be sized.
        ColumnSegment(const FixtureResultSet& in_result, std::uint16_t in_column, std::uint64_t in_first,
            std::uint32_t in_rows) :
            m_cells(in_rows), m_lengths(in_rows), m_refs(in_rows)
        {
            // The stride is the widest cell rounded up to a multiple of 8, and at least 8: a
            // widest cell of 13 bytes gives (13 + 7) / 8 * 8 = 16.
            std::size_t stride = 8;
            for (std::uint32_t i = 0; i < in_rows; ++i)
            {
                std::string text;
                std::string bytes;
                const std::string* cell = in_result.CellBytes(in_first + i, in_column, text, bytes);
                // A NULL and an empty text both store an empty string in m_cells, so the length
                // alone tells them apart: NULL_LENGTH against 0.
                m_lengths[i] =
                    (nullptr == cell) ? AbstractColumnSegment::NULL_LENGTH : static_cast<std::int32_t>(cell->size());
                m_cells[i] = (nullptr == cell) ? std::string() : *cell;
                stride = std::max(stride, (m_cells[i].size() + 7) / 8 * 8);
            }
            // Starts as zeros, so the bytes between a short cell's end and the next stride stay
            // zero.
            m_values.assign(stride * in_rows, 0);
            for (std::uint32_t i = 0; i < in_rows; ++i)
            {
                std::memcpy(&m_values[i * stride], m_cells[i].data(), m_cells[i].size());
                // Points into m_cells, which must not grow or be copied from here on: a short
                // string may keep its characters inside the string object, and moving that object
                // would move them.
                m_refs[i].m_value = m_cells[i].data();
                m_refs[i].m_length = m_lengths[i];
            }
            m_strided.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
            m_strided.m_rowCount = in_rows;
            m_strided.m_values = m_values.data();
            m_strided.m_valueStride = static_cast<std::int32_t>(stride);
            m_strided.m_lengths = m_lengths.data();
            m_strided.m_lengthStride = sizeof(std::int32_t);
            m_indirect.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_INDIRECT;
            m_indirect.m_rowCount = in_rows;
            m_indirect.m_valueRefs = m_refs.data();
            // The custom layout carries just its number and the row count, with no pointers to the
            // cells.
            m_custom.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_CUSTOM_FIRST;
            m_custom.m_rowCount = in_rows;
        }

        // Strided for even segment numbers, indirect for odd ones.
        const AbstractColumnSegment& Layout(std::uint64_t in_segment) const
        {
            return (0 == in_segment % 2) ? static_cast<const AbstractColumnSegment&>(m_strided) : m_indirect;
        }
        const AbstractColumnSegment& Custom() const { return m_custom; }

    private:
        // Owns the bytes the indirect layout points at; the strided layout has its own copy in
        // m_values. The segment structs below hold raw pointers into these vectors, so a copied
        // ColumnSegment would still point at the first one's data.
        std::vector<std::string> m_cells;
        std::vector<std::int32_t> m_lengths;
        std::vector<IndirectColumnSegment::ValueRef> m_refs;
        std::vector<unsigned char> m_values;
        StridedColumnSegment m_strided;
        IndirectColumnSegment m_indirect;
        AbstractColumnSegment m_custom;
    };

    std::uint64_t RowCount() const
    {
        // A generated row count takes precedence over rows listed in the fixture.
        return (0 != m_entry.m_generatedRows) ? m_entry.m_generatedRows : m_entry.m_rows.size();
    }

    // The bytes of a cell in the layout of its SQL type, or null for NULL: wide text in the
    // column's encoding.
    const std::string* CellBytes(std::uint64_t in_row, std::uint16_t in_column, std::string& out_text,
        std::string& out_bytes) const
    {
        const std::int16_t type = m_entry.m_columns[in_column].m_sqlType;
        if (0 != m_entry.m_generatedRows)
        {
            // NULLs fall on diagonals. With m_nullEvery at 3 they are at column 2 of row 0, column
            // 1 of row 1 and column 0 of row 2; with 1 every cell is NULL.
            if ((0 != m_entry.m_nullEvery) && ((in_row + in_column) % m_entry.m_nullEvery == m_entry.m_nullEvery - 1))
            {
                return nullptr;
            }
            out_text = Fixture::GeneratedCell(type, in_row, in_column);
        }
        else if (m_entry.m_rows[in_row][in_column])
        {
            out_text = *m_entry.m_rows[in_row][in_column];
        }
        else
        {
            return nullptr;
        }
        if ((SQL_WCHAR == type) || (SQL_WVARCHAR == type) || (SQL_WLONGVARCHAR == type))
        {
            const orvex_wstring text(out_text.data(), static_cast<int>(out_text.size()), ENC_UTF8);
            IWStringConverter& converter = *Platform::GetPlatform()->GetWStringConverter();
            // The size is asked for in the column's encoding first, because the converter writes
            // into a buffer that must already exist.
            out_bytes.assign(converter.GetLengthAsEncoding(text, m_encodings[in_column]), '\0');
            bool truncated = false;
            converter.ConvertFromWString(
                text, &out_bytes[0], static_cast<std::int32_t>(out_bytes.size()), m_encodings[in_column], truncated);
            // The result points into a string the caller passed in, here and through Encode below,
            // so it is good only as long as the caller keeps both strings unchanged.
            return &out_bytes;
        }
        return &Encode(type, out_text, out_bytes);
    }

    const FixtureEntry& m_entry;
    DSIResultSetColumns m_columns;
    std::vector<EncodingType> m_encodings;
    // The bytes of the cell whose first part was read, for its later parts.
    std::string m_partBytes;
    std::uint64_t m_partRow = 0;
    std::uint16_t m_partColumn = 0;
    // Needed beside the row and column, whose starting values of 0 and 0 name a real cell.
    bool m_partHeld = false;
    // The row RetrieveData reads, while m_next is the row the next fetch starts with. A bulk fetch
    // moves m_next only.
    std::uint64_t m_row = 0;
    std::uint64_t m_next = 0;
    std::uint64_t m_segments = 0;
    bool m_onRow = false;
};

// A result of given columns and byte cells: the parameter values a statement received.
class EchoResultSet : public DSISimpleResultSet
{
public:
    // Takes the columns out of the caller's vector and leaves emptied pointers there, so the
    // caller has to clear or drop the vector before using it again.
    EchoResultSet(std::vector<AutoPtr<IColumn>>& io_columns, std::vector<std::vector<std::optional<std::string>>> in_rows) :
        m_rows(std::move(in_rows))
    {
        for (AutoPtr<IColumn>& column : io_columns)
        {
            m_columns.AddColumn(std::move(column));
        }
    }

    using IResult::RetrieveData;

    // Follows the same offset and size rules as FixtureResultSet but holds no part between calls,
    // since its cells are already stored as bytes.
    bool RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) override
    {
        // m_onRow is tested first because m_row is a valid index into m_rows only while it is
        // true.
        if (!m_onRow || (in_column >= m_rows[m_row].size()))
        {
            throw std::logic_error("no such cell");
        }
        const std::optional<std::string>& cell = m_rows[m_row][in_column];
        if (!cell)
        {
            io_data->SetNull(true);
            return false;
        }
        io_data->SetNull(false);
        const std::size_t offset = static_cast<std::size_t>(std::max<std::int32_t>(0, in_offset));
        const std::size_t left = (offset < cell->size()) ? cell->size() - offset : 0;
        const std::size_t count = (in_maxSize < 0) ? left : std::min<std::size_t>(left, static_cast<std::size_t>(in_maxSize));
        io_data->SetLength(static_cast<std::uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), cell->data() + offset, count);
        }
        return count < left;
    }

    bool HasRowCount() override { return false; }
    IColumns* GetSelectColumns() override { return &m_columns; }
    const ExecutedSQLInfo& GetExecutedSQLInfo() const override { return ExecutedSQLInfo::SELECT_CURSOR; }

protected:
    void DoCloseCursor() override
    {
        m_onRow = false;
        m_next = 0;
    }

    bool MoveToNextRow() override
    {
        m_row = m_next;
        // An empty result fails here on the first call, so m_rows is never indexed.
        m_onRow = m_row < m_rows.size();
        if (m_onRow)
        {
            ++m_next;
        }
        return m_onRow;
    }

private:
    DSIResultSetColumns m_columns;
    std::vector<std::vector<std::optional<std::string>>> m_rows;
    std::size_t m_row = 0;
    std::size_t m_next = 0;
    bool m_onRow = false;
};

// The bytes of an output value in the holder's type; text types in the holder's encoding.
std::string EncodeFor(const SqlTypeMetadata& in_type, const std::string& in_text)
{
    if (in_type.IsCharacterType() || in_type.IsWideCharacterType())
    {
        return orvex_wstring(in_text).GetAsAnsiString(in_type.GetEncoding());
    }
    std::string bytes;
    // Encode may return a reference to the local string; returning by value copies the bytes
    // before that string is gone.
    return Encode(in_type.GetSqlType(), in_text, bytes);
}

// The scripted executor with a cancellable delay; with parameters it reads every set's values
// (bound and pushed), fails the sets the fixture names and writes the output values.
class FixtureQueryExecutor : public ScriptedQueryExecutor
{
public:
    // The steps are copied out of the script because Execute below runs them itself when there are
    // parameters. The cancel flag is shared with the delay step made in Prepare.
    FixtureQueryExecutor(ExecutorScript in_script, std::shared_ptr<std::atomic<bool>> in_cancelled, const FixtureEntry& in_entry) :
        ScriptedQueryExecutor(in_script), m_steps(in_script.m_duringExecute), m_cancelled(std::move(in_cancelled)), m_entry(in_entry)
    {
        // Echo statements are described at prepare as text columns; the executed result has the
        // parameters' own types.
        for (std::uint16_t param = 1; m_entry.m_echo && (param <= m_entry.m_params); ++param)
        {
            AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
            metadata->m_name = orvex_wstring("p" + std::to_string(param));
            metadata->m_label = metadata->m_name;
            metadata->m_unnamed = false;
            metadata->m_nullable = DSI_NULLABLE;
            AutoPtr<SqlTypeMetadata> type = m_types.Make(SQL_VARCHAR);
            type->SetLength(FixtureResultSet::FIXTURE_TEXT_LENGTH);
            m_prepareColumns.AddColumn(AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), std::move(metadata))));
        }
    }

    PushedParamMode GetPushedParamMode() override
    {
        // The mode follows from the fixture: any entry in m_stream means the executor asks for
        // pushed values after Execute; none means they are already there when Execute reads them.
        return m_entry.m_stream.empty() ? PUSHED_PARAM_CLASSIC : PUSHED_PARAM_STREAMING;
    }

    bool GetNextPushedParamRequested(std::uint32_t& out_paramSet, std::uint16_t& out_paramNum) override
    {
        if (m_entry.m_stream.empty())
        {
            return ScriptedQueryExecutor::GetNextPushedParamRequested(out_paramSet, out_paramNum);
        }
        // Requests go out in the order the fixture lists them, as pairs of set and parameter
        // number. False ends the asking, and Execute sets the position back to 0.
        if (m_requested >= m_entry.m_stream.size())
        {
            return false;
        }
        out_paramSet = m_entry.m_stream[m_requested].first;
        out_paramNum = m_entry.m_stream[m_requested].second;
        ++m_requested;
        return true;
    }

    // Streaming: the pushed values have all arrived; the echo rows get them.
    void FinalizePushedParamData() override
    {
        if (m_entry.m_stream.empty())
        {
            return;
        }
        // The waiting cells are filled before the rows are moved into the result below. A
        // requested value that never arrived becomes NULL.
        for (const PendingCell& cell : m_pendingCells)
        {
            const auto found = m_pushed.find(std::make_pair(cell.m_set, cell.m_param));
            m_pendingRows[cell.m_row][cell.m_column] = (m_pushed.end() == found) ? std::nullopt : found->second;
        }
        m_pendingCells.clear();
        m_pushed.clear();
        m_echoResults.Clear();
        m_echoResults.Reset();
        // The columns are empty when Execute saw no parameter set; then no echo result is made.
        if (m_entry.m_echo && !m_pendingColumns.empty())
        {
            m_echoResults.AddResult(new EchoResultSet(m_pendingColumns, std::move(m_pendingRows)));
        }
        m_pendingColumns.clear();
        m_pendingRows.clear();
    }

    IColumns* GetPrepareMetadata() override
    {
        return m_entry.m_echo ? &m_prepareColumns : ScriptedQueryExecutor::GetPrepareMetadata();
    }

    // The flag is the one the delay step polls, so setting it ends a running wait with an
    // OperationCanceledException. It stays set until ClearCancel, and a delay started before then
    // ends at its first check.
    void CancelExecute() override
    {
        *m_cancelled = true;
        m_pushed.clear();
    }
    void ClearCancel() override { *m_cancelled = false; }

    void PushParamData(std::uint32_t in_paramSet, IParameterSource* in_source) override
    {
        const auto key = std::make_pair(in_paramSet, in_source->GetParameterNumber());
        std::uint32_t length = 0;
        // A null pointer stands for both NULL and the default value, and length stays 0 for the
        // default.
        const void* data = in_source->IsInputDefaultValue() ? nullptr : in_source->GetInputData(length);
        if (m_entry.m_chunks)
        {
            // Records how the value was cut up instead of its bytes: parts of 4, 4 and 2 bytes
            // give the text "4,4,2", and a null part adds "NULL".
            std::optional<std::string>& sizes = m_pushed[key];
            sizes = (sizes ? *sizes + "," : std::string()) + ((nullptr == data) ? std::string("NULL") : std::to_string(length));
            return;
        }
        const auto found = m_pushed.find(key);
        if (nullptr == data)
        {
            // A NULL replaces whatever had been gathered for this parameter; a part that comes
            // after it starts a new value in the last branch.
            m_pushed[key] = std::nullopt;
        }
        else if ((m_pushed.end() != found) && found->second)
        {
            // Later parts join the first, so "ab" followed by "cd" is stored as "abcd".
            found->second->append(static_cast<const char*>(data), length);
        }
        else
        {
            m_pushed[key] = std::string(static_cast<const char*>(data), length);
        }
    }

    // Every parameter is described as an input VARCHAR; the application's binding decides its type.
    void PopulateParameters(IParameterManager* in_manager) override
    {
        for (std::uint16_t param = 1; param <= m_entry.m_params; ++param)
        {
            IParameterSource* source = in_manager->RegisterParameter(param);
            source->SetSQLType(SQL_VARCHAR);
            source->SetLength(FixtureResultSet::FIXTURE_TEXT_LENGTH);
            source->SetParameterType(PARAMETER_TYPE_INPUT);
            source->SetNullable(DSI_NULLABLE);
        }
    }

    IResults* GetResults() override { return m_entry.m_echo ? &m_echoResults : ScriptedQueryExecutor::GetResults(); }
    using ScriptedQueryExecutor::GetResults;

    void Execute(IWarningListener* in_listener, IParameterSetIter* in_input, IParameterSetIter* in_output,
        IParameterSetStatusSet* in_statuses) override
    {
        // Without parameters the base class runs the script, including its steps, so m_steps must
        // not run here as well.
        if (0 == m_entry.m_params)
        {
            ScriptedQueryExecutor::Execute(in_listener, in_input, in_output, in_statuses);
            return;
        }
        // Runs the delay and the error in the order Prepare added them. A step that throws ends
        // the execution before any parameter set is read.
        for (auto& step : m_steps)
        {
            step(*in_listener);
        }
        // Puts streaming back to its first request and drops cells that waited in an earlier
        // execution, so a prepared statement can run again.
        m_requested = 0;
        m_pendingCells.clear();
        std::vector<AutoPtr<IColumn>> columns;
        std::vector<std::vector<std::optional<std::string>>> rows;
        // Outputs are handled only when there is an output iterator with sets in it and the
        // fixture has values to write.
        const bool outputs = (nullptr != in_output) && !in_output->IsEmpty() && !m_entry.m_outputs.empty();
        std::vector<IParameterSource*> sources;
        bool first = true;
        while (in_input->Next())
        {
            const std::uint32_t set = in_input->GetParameterSetIndex();
            sources.clear();
            in_input->GetParameterSet()->GetParamSources(sources);
            std::vector<std::optional<std::string>> row;
            for (IParameterSource* source : sources)
            {
                // The echo columns come from the first set alone. The type is cloned because the
                // column takes ownership of what it gets while the source keeps its own.
                if (first)
                {
                    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
                    metadata->m_name = orvex_wstring("p" + std::to_string(source->GetParameterNumber()));
                    metadata->m_label = metadata->m_name;
                    metadata->m_unnamed = false;
                    metadata->m_nullable = DSI_NULLABLE;
                    columns.emplace_back(new DSIResultSetColumn(source->GetMetadata()->Clone(), std::move(metadata)));
                }
                if (m_entry.m_echo && !m_entry.m_stream.empty() && source->IsPushedValue())
                {
                    // Stored as positions, not pointers, since the rows are moved before the value
                    // arrives. rows.size() and row.size() are the indexes this cell will have once
                    // it and its row are added below.
                    m_pendingCells.push_back(PendingCell{rows.size(), row.size(), set, source->GetParameterNumber()});
                }
                // Added for a waiting cell too, so that the cells after it keep their column
                // positions.
                row.push_back(ValueOf(set, *source));
            }
            first = false;
            if (m_entry.m_echo)
            {
                rows.push_back(std::move(row));
            }
            const auto failure = m_entry.m_failSets.find(set);
            if (m_entry.m_failSets.end() != failure)
            {
                // The error is posted and not thrown, so the sets after a failed one still run and
                // get their own status.
                in_listener->PostPreformattedError(SQLState(failure->second.first.c_str()), 0,
                    orvex_wstring(failure->second.second), static_cast<std::int32_t>(set), -1);
                in_statuses->SetStatus(set, DSI_PARAMSET_ERROR);
            }
            else
            {
                in_statuses->SetStatus(set, DSI_PARAMSET_SUCCESS);
            }
            if (outputs)
            {
                // Next on the output iterator moves the outputs of the set it leaves, so it comes
                // before each write and once more after the loop. For two sets: Next, write the
                // first, Next moves the first, write the second, and the last Next moves the
                // second.
                MoveOutputs(*in_listener, *in_output);
                WriteOutputs(set, *in_output);
            }
        }
        if (outputs)
        {
            MoveOutputs(*in_listener, *in_output);
        }
        if (!m_entry.m_stream.empty())
        {
            // The values come after Execute: the result is made when they are all in.
            m_pendingColumns = std::move(columns);
            m_pendingRows = std::move(rows);
            return;
        }
        // Values pushed for this execution are used up; left in place, they would be appended to
        // by the next one.
        m_pushed.clear();
        if (m_entry.m_echo)
        {
            m_echoResults.Clear();
            m_echoResults.Reset();
            // No parameter set was read, so the echo statement ends without a result.
            if (columns.empty())
            {
                return;
            }
            m_echoResults.AddResult(new EchoResultSet(columns, std::move(rows)));
        }
    }

private:
    // The pushed test comes first because such a value lives in m_pushed and not in the source's
    // data. Pushed values that are absent, defaults and NULLs all come back as nullopt; anything
    // else is the raw bytes of the parameter's own type.
    std::optional<std::string> ValueOf(std::uint32_t in_set, IParameterSource& io_source)
    {
        if (io_source.IsPushedValue())
        {
            const auto found = m_pushed.find(std::make_pair(in_set, io_source.GetParameterNumber()));
            return (m_pushed.end() == found) ? std::nullopt : found->second;
        }
        if (io_source.IsInputDefaultValue())
        {
            return std::nullopt;
        }
        SqlData* data = io_source.GetInputSqlData();
        if (data->IsNull())
        {
            return std::nullopt;
        }
        return std::string(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
    }

    // Moves the outputs of the set before; a failed move is that set's error and the run goes on.
    static void MoveOutputs(IWarningListener& io_listener, IParameterSetIter& io_output)
    {
        // Only ErrorException is turned into a posted error; other exceptions leave Execute.
        try
        {
            io_output.Next();
        }
        catch (const ErrorException& e)
        {
            io_listener.PostError(e);
        }
    }

    void WriteOutputs(std::uint32_t in_set, IParameterSetIter& io_output)
    {
        std::vector<IParameterSource*> sources;
        io_output.GetParameterSet()->GetParamSources(sources);
        for (IParameterSource* source : sources)
        {
            // Parameters the fixture gives no output for are left untouched.
            const auto found = m_entry.m_outputs.find(source->GetParameterNumber());
            if (m_entry.m_outputs.end() == found)
            {
                continue;
            }
            SqlData* data = source->GetSqlDataForOutput();
            if ("NULL" == found->second)
            {
                data->SetNull(true);
                continue;
            }
            std::string text = found->second;
            // Each '#' becomes the set's number, so "row#" gives "row12" for set 12. The search
            // can go on from the same position because the digits put there hold no '#'.
            for (std::size_t at = text.find('#'); std::string::npos != at; at = text.find('#', at))
            {
                text.replace(at, 1, std::to_string(in_set));
            }
            // Encoded for the type of the holder that receives it, since the application's binding
            // decides that type.
            const std::string bytes = EncodeFor(*data->GetMetadata(), text);
            data->SetNull(false);
            data->SetLength(static_cast<std::uint32_t>(bytes.size()));
            if (!bytes.empty())
            {
                std::memcpy(data->GetBuffer(), bytes.data(), bytes.size());
            }
        }
    }

    std::vector<std::function<void(IWarningListener&)>> m_steps;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    const FixtureEntry& m_entry;
    // Pushed values by set and parameter; none is NULL or the default.
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::optional<std::string>> m_pushed;
    DSIResults m_echoResults;
    // Streaming: the cells that wait for pushed values, and the result they complete.
    struct PendingCell
    {
        std::size_t m_row;
        std::size_t m_column;
        std::uint32_t m_set;
        std::uint16_t m_param;
    };
    std::vector<PendingCell> m_pendingCells;
    std::vector<AutoPtr<IColumn>> m_pendingColumns;
    std::vector<std::vector<std::optional<std::string>>> m_pendingRows;
    // Index into the fixture's m_stream of the next value to ask for.
    std::size_t m_requested = 0;
    TypeFactory m_types;
    DSIResultSetColumns m_prepareColumns;
};

} // namespace

AutoPtr<DSIMetadataSource> FixtureDataEngine::MakeNewMetadataTable(DSIMetadataTableID in_tableId,
    const DSIMetadataRestrictions& in_restrictions, const std::vector<DSIMetadataFilter*>&, const orvex_wstring&,
    const orvex_wstring&, bool)
{
    // The table is looked up by its id alone, and the restrictions go to the metadata source. An
    // empty pointer tells the caller the fixture has no such catalog table.
    const FixtureEntry* entry = Fixture::Current().FindCatalog(in_tableId);
    if (nullptr == entry)
    {
        return AutoPtr<DSIMetadataSource>();
    }
    return AutoPtr<DSIMetadataSource>(new FixtureMetadataSource(in_restrictions, *entry));
}

// Nothing runs here: the steps and the result maker are lambdas that wait in the script until
// execution. A statement the fixture doesn't know fails at once with SQLSTATE 42000 and its own
// text in the message.
AutoPtr<IQueryExecutor> FixtureDataEngine::Prepare(const orvex_wstring& in_sqlQuery, bool)
{
    const FixtureEntry* entry = Fixture::Current().Find(in_sqlQuery.GetAsUTF8());
    if (nullptr == entry)
    {
        throw ErrorException(true, SQLState("42000"), 0, orvex_wstring("Statement not in the test fixture: " + in_sqlQuery.GetAsUTF8()));
    }
    ExecutorScript script;
    script.m_numParams = CountMarkers(in_sqlQuery.GetAsUTF8());
    // One flag with two holders: the delay step captures a copy of the pointer and the executor
    // keeps another, so CancelExecute reaches a wait in progress.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    if (0 != entry->m_delayMs)
    {
        const std::uint32_t delay = entry->m_delayMs;
        const std::string sql = in_sqlQuery.GetAsUTF8();
        script.m_duringExecute.push_back([delay, cancelled, sql](IWarningListener&) {
            // The statement is running: a line in the journal of executions, where there is one.
            if (const char* journal = std::getenv("ORVEX_TEST_EXECUTIONS"))
            {
                // The temporary stream is closed at the end of this statement, so the line is in
                // the file before the wait begins and a watcher can tell that the statement is
                // running.
                std::ofstream(journal, std::ios::app) << sql << '\n';
            }
            // The steady clock keeps the delay's length independent of changes to the system time.
            // The flag is looked at about every 5 ms, which is also how late a cancel may be
            // noticed.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
            while (std::chrono::steady_clock::now() < until)
            {
                if (*cancelled)
                {
                    throw OperationCanceledException(2, orvex_wstring(L"OperationCanceled"));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    if (!entry->m_errorState.empty())
    {
        const std::string state = entry->m_errorState;
        const std::string text = entry->m_errorText;
        // Added after the delay, so a statement with both waits first and then fails, and a cancel
        // during the wait takes the place of this error.
        script.m_duringExecute.push_back([state, text](IWarningListener&) {
            throw ErrorException(true, SQLState(state.c_str()), 0, orvex_wstring(text));
        });
    }
    // The lambda below uses the engine's type factory through this pointer, so the engine must
    // still exist when the results are made.
    TypeFactory* types = &m_types;
    // Tests that a count is present and not its value, so a row count of 0 is still reported. A
    // row count wins over columns, and an entry with neither leaves m_results unset.
    if (entry->m_rowCount)
    {
        const std::uint64_t count = *entry->m_rowCount;
        script.m_results = [count](DSIResults& io_results) {
            io_results.AddResult(new ScriptedRowCountResult(count, true));
        };
    }
    else if (!entry->m_columns.empty())
    {
        IStatement* statement = m_statement;
        script.m_results = [types, entry, statement](DSIResults& io_results) {
            // The rows are made anew each time the script's results are asked for.
            AutoPtr<IResult> rows(new FixtureResultSet(*types, *entry));
            if (entry->m_temporary)
            {
                // The rows go through a temporary table under the process's memory budget.
                CacheOptions options;
                options.m_compressed = entry->m_compressed;
                // Zero means the fixture sets no limit, so the default of CacheOptions stays.
                if (0 != entry->m_maxBlocks)
                {
                    options.m_maxBlocks = entry->m_maxBlocks;
                }
                // Make takes over the fixture rows, and rows then holds the cached result in their
                // place. Detach below hands whichever result it is to io_results.
                rows = CachedResultSet::Make(StatementMemoryContext::Create(statement),
                    *statement->GetParentConnection(), std::move(rows), options);
            }
            io_results.AddResult(rows.Detach());
        };
    }
    script.m_numParams = entry->m_params;
    // The executor gets the entry by reference and the cancel flag by shared pointer; the script
    // itself is moved in.
    return AutoPtr<IQueryExecutor>(new FixtureQueryExecutor(std::move(script), cancelled, *entry));
}

AutoPtr<IDataEngine> FixtureStatement::CreateDataEngine()
{
    // The last link of the chain that the factory methods below begin: driver, environment,
    // connection, statement, data engine. Each one passes itself to what it creates as the parent.
    return AutoPtr<IDataEngine>(new FixtureDataEngine(this));
}

AutoPtr<IStatement> FixtureConnection::CreateStatement()
{
    return AutoPtr<IStatement>(new FixtureStatement(this));
}

AutoPtr<IConnection> FixtureEnvironment::CreateConnection()
{
    return AutoPtr<IConnection>(new FixtureConnection(this));
}

AutoPtr<IEnvironment> FixtureDriver::CreateEnvironment()
{
    return AutoPtr<IEnvironment>(new FixtureEnvironment(this));
}

} // namespace TestDataStore
} // namespace OrvexTest
