// The row cache of one result page: the page text not yet consumed, the rows parsed so far, the
// page token, the total row count, and a semaphore through which the reader follows the rows as
// they are committed.
//
// A page handed to the reader while it downloads is followed: the reader sees its end when the
// page is closed (whole, or with the error that ended it), not when a parse of it ends, and
// another attempt at it resumes it: the rows already published stay as they are, and as many of
// the attempt's first rows are checked against them and dropped; once one of them differs, or the
// attempt's page token differs from an earlier attempt's, the attempt hands out no rows.
//
// The rows are kept in segments, one per streaming pass: the cell texts of a segment lie one after
// the other in one buffer (each followed by a 0 byte), and each cell is an offset and a length into
// it. The writer fills its segment alone and hands it to the reader at the end of the pass; the
// reader reads handed-over segments without a lock. A reset cache keeps its segments and buffers,
// so a recycled cache fills again without allocating. A cell may also carry a value read from its
// text by the cache's value reader while the page is parsed.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVCellValueReader.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/Semaphore.h"

#include "orvextools/shortcopy.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvex {
namespace Support {
class ErrorException;
class ILogger;
}
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VRestResponseCache
{
    // Built in its place in the segment, field by field: a cell put together first and copied
    // whole would be read back in one wide load from the narrower stores just made, which stalls.
    struct Cell
    {
        Cell() = default;
        Cell(std::uint32_t in_offset, std::uint32_t in_length, std::uint64_t in_value) :
            m_offset(in_offset), m_length(in_length), m_value(in_value)
        {
        }

        std::uint32_t m_offset;
        std::uint32_t m_length;
        std::uint64_t m_value;
    };

public:
    // The bytes of a cell's record, beside its text.
    static constexpr std::size_t CELL_RECORD_BYTES = sizeof(Cell);

    // One row of the page, readable while the page is read (the reader may move past it).
    class RowView
    {
        friend class VRestResponseCache;
        const Cell* m_cells = nullptr;
        std::uint32_t m_count = 0;
        const char* m_text = nullptr;
        const std::uint64_t* m_words = nullptr;

    public:
        // The cells the row holds (its NULL cells included).
        std::uint32_t GetCellCount() const { return m_count; }
    };

    // Rows that follow one another in one pass of the page, read in place.
    class RowRun
    {
        friend class VRestResponseCache;
        const Cell* m_cells = nullptr;
        const std::uint32_t* m_rowEnds = nullptr;
        const char* m_text = nullptr;
        const std::uint64_t* m_words = nullptr;
        // The first row's index in its pass.
        std::uint32_t m_first = 0;
        // The cells of each row where every row of the run holds as many (not 0), else 0.
        std::uint32_t m_stride = 0;

    public:
        // Row in_row (0-based) of the run.
        RowView GetRow(std::uint32_t in_row) const
        {
            const std::uint32_t index = m_first + in_row;
            const std::uint32_t begin = (0 == index) ? 0 : m_rowEnds[index - 1];
            RowView row;
            row.m_cells = m_cells + begin;
            row.m_count = m_rowEnds[index] - begin;
            row.m_text = m_text;
            row.m_words = m_words;
            return row;
        }

        // The cells of each row where every row of the run holds as many, else 0.
        std::uint32_t GetStride() const { return m_stride; }

        // in_visit(row, i) for rows in_begin to in_end - 1 of the run in turn, i counted from 0;
        // each row starts where the one before it ended.
        template <typename Visit>
        void VisitRows(std::uint32_t in_begin, std::uint32_t in_end, const Visit& in_visit) const
        {
            const std::uint32_t first = m_first + in_begin;
            const std::uint32_t last = m_first + in_end;
            std::uint32_t begin = (0 == first) ? 0 : m_rowEnds[first - 1];
            RowView row;
            row.m_text = m_text;
            row.m_words = m_words;
            for (std::uint32_t index = first; index < last; ++index)
            {
                const std::uint32_t end = m_rowEnds[index];
                row.m_cells = m_cells + begin;
                row.m_count = end - begin;
                in_visit(static_cast<const RowView&>(row), index - first);
                begin = end;
            }
        }

        // in_visit(text, words, i) for the cell of column in_column of rows in_begin to in_end - 1
        // of the run in turn, as GetCellData gives it, i counted from 0; rows of one cell count
        // are walked a stride apart, without their ends.
        template <typename Visit>
        void VisitColumn(std::uint32_t in_begin,
                         std::uint32_t in_end,
                         unsigned short in_column,
                         const Visit& in_visit) const
        {
            if (in_column >= m_stride)
            {
                VisitRows(in_begin, in_end, [in_column, &in_visit](const RowView& in_row, std::uint32_t in_index) {
                    const std::uint64_t* words = nullptr;
                    const std::optional<std::string_view> cell = GetCellData(in_row, in_column, words);
                    in_visit(cell, words, in_index);
                });
                return;
            }
            const std::uint32_t first = m_first + in_begin;
            const Cell* cell = m_cells + ((0 == first) ? 0 : m_rowEnds[first - 1]) + in_column;
            const std::uint32_t count = in_end - in_begin;
            for (std::uint32_t i = 0; i < count; ++i, cell += m_stride)
            {
                if (i + CELLS_AHEAD < count)
                {
                    __builtin_prefetch(cell + CELLS_AHEAD * m_stride);
                }
                const std::uint64_t* words = nullptr;
                const std::optional<std::string_view> text = CellData(*cell, m_text, m_words, words);
                in_visit(text, words, i);
            }
        }
    };

    // in_values (may be null) reads the values of the cells as they are added; it outlives the cache.
    VRestResponseCache(Support::ILogger* in_logger,
                       const std::vector<_CVCellMetadata>& in_columns,
                       bool in_nestedAsJson,
                       const IVCellValueReader* in_values = nullptr);
    ~VRestResponseCache();

    VRestResponseCache(const VRestResponseCache&) = delete;
    VRestResponseCache& operator=(const VRestResponseCache&) = delete;

    void AppendChunk(const void* in_data, unsigned in_length);
    // Removes [in_begin, in_end) of the text; nothing when the two are equal.
    void RemoveParsed(unsigned in_begin, unsigned in_end);

    // Writer side. A cell of the row being filled, its text copied; a null text is a NULL cell.
    void AddFieldToCurrentRow(const char* in_text, std::uint32_t in_length);
    // The same for in_count cells one after the other, each with its m_text and m_length, whose
    // texts are in_textBytes long at most; their room taken at once. (The page's row scanner
    // writes its rows in place instead: AddWrittenCells.)
    template <typename TextCell>
    void AddFieldsToCurrentRow(const TextCell* in_cells, std::size_t in_count, std::size_t in_textBytes);
    // Drops the cells of the row being filled (an incomplete row).
    void ClearCurrentRow();
    // Commits the row being filled; inline where the page's rows are read.
    void EndCurrentRow()
    {
        Segment& segment = *m_pending;
        m_committedCells = segment.m_cells.Size();
        m_committedText = segment.m_text.Size();
        m_committedWords = segment.m_words.size();
        segment.m_rowEnds.push_back(static_cast<std::uint32_t>(m_committedCells));
        // The writer alone adds rows: a plain increment, without a locked one.
        m_rowsAdded.store(m_rowsAdded.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // Adds to the row being filled the cells that the page's row scanner has written in place
    // after it (see VPageRowScanner): the segment's cells from in_cellStart up to in_cellEnd, their
    // texts one after the other up to in_textEnd of its text, each followed by its 0 byte. Their
    // values are read then, as AddFieldsToCurrentRow reads them, the texts after one that a value
    // needs not moved up over its room.
    void AddWrittenCells(std::size_t in_cellStart, std::size_t in_cellEnd, std::size_t in_textEnd)
    {
        Segment& segment = *m_pending;
        std::size_t textEnd = in_textEnd;
        if (nullptr != m_values)
        {
            // The row's columns within the result's and texts short enough for a flag, the common
            // case: their readers from the table alone, without the tests of each cell.
            const std::size_t columnEnd = segment.m_cells.Size() - m_committedCells + (in_cellEnd - in_cellStart);
            textEnd = ((columnEnd <= m_columnReaders.size()) && (in_textEnd - segment.m_text.Size() < WIDE_VALUE_FLAG))
                ? ReadWrittenValues<true>(segment, in_cellStart, in_cellEnd, in_textEnd)
                : ReadWrittenValues<false>(segment, in_cellStart, in_cellEnd, in_textEnd);
        }
        segment.m_cells.Truncate(in_cellEnd);
        segment.m_text.Truncate(textEnd);
    }
    // Hands the rows committed since the last call to the reader, when they are in_minimumRows or
    // more.
    void PublishRows(std::size_t in_minimumRows = 1);
    // The column readers as they are now, for the cells written from here on (the writer's; a pass
    // over the page's text takes them as it begins).
    void TakeColumnReaders();
    // Publishes the last rows and marks the page done (done also when the publishing fails).
    void MarkDone();
    // Room in the writer's segment for the rows of in_textBytes of page text, so that the
    // segment does not copy its cells while it grows (room not filled is not touched).
    void ReserveForText(std::size_t in_textBytes);
    // The bytes the cache holds for its rows and text (what it keeps for reuse included), once
    // the page is done.
    std::size_t GetHeldBytes() const;

    // Reader side: advances to the next row; false at the end of the page.
    bool MoveToNextRow();
    // Moves past up to in_rows rows of one pass, as as many MoveToNextRow would, and gives their
    // run; how many (0 at the end of the page).
    std::uint32_t MoveToRows(std::uint32_t in_rows, RowRun& out_run);
    // The current row and up to in_rows - 1 rows after it in its pass, as a run, without moving;
    // how many (0 without a current row).
    std::uint32_t ViewRowsFromCurrent(std::uint32_t in_rows, RowRun& out_run) const;
    // The cell of the current row; none for NULL, for a row without cells and beyond the cells.
    // The text is followed by a 0 byte.
    std::optional<std::string_view> GetCellData(unsigned short in_column) const
    {
        const std::uint64_t* value = nullptr;
        return GetCellData(in_column, value);
    }
    // The same, and the words of the value the value reader gave the cell (null when it gave none);
    // the text of a cell with a value is empty when the value reader said it is not needed.
    std::optional<std::string_view> GetCellData(unsigned short in_column, const std::uint64_t*& out_value) const
    {
        return GetCellData(m_row, in_column, out_value);
    }
    // The current row; an empty one before the first row and at the end.
    const RowView& GetCurrentRow() const { return m_row; }
    // A walk down a column asks for the cell this many rows on ahead of its read: a page's rows
    // are seldom in the cache when a column is first walked, and each row's cells take their own
    // cache lines.
    static constexpr std::uint32_t CELLS_AHEAD = 16;
    // Asks for a row's cell ahead of its read by GetCellData. Inline at any rate: a call of its
    // own, which returns nothing, is taken for one without effect and left out.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    static void PrefetchCell(const RowView& in_row, unsigned short in_column)
    {
        // Its address without a test of the row's cells: a prefetch of any address is harmless.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(in_row.m_cells) +
                                                         in_column * sizeof(Cell)));
    }
    // Asks for the cell of column in_column in_rows rows after the current one, where the rows of
    // its pass hold as many cells as the current one.
    void PrefetchCellAhead(unsigned short in_column, std::uint32_t in_rows) const
    {
        // By its address alone, which may lie past the pass: a prefetch of any address is harmless.
        __builtin_prefetch(reinterpret_cast<const void*>(
            reinterpret_cast<std::uintptr_t>(m_row.m_cells) +
            (static_cast<std::uintptr_t>(in_rows) * m_row.m_count + in_column) * sizeof(Cell)));
    }
    // The same for a row of the page.
    static std::optional<std::string_view> GetCellData(const RowView& in_row,
                                                       unsigned short in_column,
                                                       const std::uint64_t*& out_value)
    {
        out_value = nullptr;
        if (in_column >= in_row.m_count)
        {
            return std::nullopt;
        }
        return CellData(in_row.m_cells[in_column], in_row.m_text, in_row.m_words, out_value);
    }

    void Reset();
    // Reset for a page of in_rows rows (a page may bring more), with row signalling as given. A new
    // cache's first segment takes room for the rows of a segment at once (see FIRST_ROOM_ROWS).
    void Reset(unsigned in_rows, bool in_rowSignalling);

    std::string& GetText() { return m_text; }
    const std::string& GetPageToken() const { return m_pageToken; }
    void SetPageToken(const std::string& in_token) { m_pageToken = in_token; }
    std::int64_t GetTotalRows() const { return m_totalRows; }
    void SetTotalRows(std::int64_t in_rows) { m_totalRows = in_rows; }
    bool IsDone() const { return m_done; }
    std::int64_t GetRowsAdded() const { return m_rowsAdded; }

    // Writer side of a followed page. in_handOut (may be empty) runs once, on the writer's
    // thread, after the first rows are published.
    void SetHandOut(std::function<void()> in_handOut) { m_handOut = std::move(in_handOut); }
    // The reader has the page from here on (before it is handed to it).
    void MarkFollowed();
    bool IsFollowed() const { return m_followed; }
    // Before another attempt at a followed page: the published rows stay, the text and the rows
    // not published go, and the attempt's first rows, as many as were published, are to be
    // checked against them and dropped.
    void Resume();
    // The rows of the attempt still to be dropped: an attempt with fewer rows leaves some.
    std::size_t GetRowsToDrop() const { return m_rowsToDrop; }
    // Whether a dropped row held other cells than the published row in its place.
    bool HasDroppedOtherRows() const { return m_droppedOther; }
    // The token the page's text gave where it was promised, for the attempts at a followed page
    // to be compared.
    void NotePromisedToken(std::string_view in_token);
    // Whether this attempt read another token than an earlier attempt did, or (at its end) none.
    bool HasOtherToken() const { return m_otherToken || (m_resumedToken && !m_promisedToken); }
    // Ends a followed page for the reader, with a copy of the error that ended it (null: the page
    // is whole).
    void Close(const Support::ErrorException* in_error);
    // Raises a copy of the error a followed page was closed with, if any, once the reader is at its
    // end: the reader never shares an exception object with the writer's thread.
    void ThrowFailure() const;
    bool IsNestedAsJson() const { return m_nestedAsJson; }
    std::size_t GetColumnCount() const { return m_columns.size(); }
    // The description of a column, or null past the last one.
    const _CVCellMetadata* GetColumn(std::size_t in_column) const
    {
        return (in_column < m_columns.size()) ? &m_columns[in_column] : nullptr;
    }

private:
    static constexpr std::uint32_t NULL_LENGTH = 0xFFFFFFFFu;
    // Set in the length of a cell whose value is its one word, or whose value's words are in its
    // segment's words from the index its word gives.
    static constexpr std::uint32_t VALUE_FLAG = 0x80000000u;
    static constexpr std::uint32_t WIDE_VALUE_FLAG = 0x40000000u;

    // GetCellData for a cell of a segment of the text and words given.
    static std::optional<std::string_view> CellData(const Cell& in_cell,
                                                    const char* in_text,
                                                    const std::uint64_t* in_words,
                                                    const std::uint64_t*& out_value)
    {
        out_value = nullptr;
        if (NULL_LENGTH == in_cell.m_length)
        {
            return std::nullopt;
        }
        if (0 != (in_cell.m_length & VALUE_FLAG))
        {
            out_value = &in_cell.m_value;
        }
        else if (0 != (in_cell.m_length & WIDE_VALUE_FLAG))
        {
            out_value = in_words + in_cell.m_value;
        }
        return std::string_view(in_text + in_cell.m_offset, in_cell.m_length & ~(VALUE_FLAG | WIDE_VALUE_FLAG));
    }

    // The cell texts of a segment, each followed by its 0 byte: appended without the zero fill
    // and the checks of a string's growth, and like a string 0 at its end.
    class CellTexts
    {
    public:
        const char* Data() const { return m_data ? m_data.get() : &EMPTY; }
        std::size_t Size() const { return m_size; }
        std::size_t Capacity() const { return m_capacity; }
        // Room for in_bytes more bytes after the size.
        void MakeRoom(std::size_t in_bytes)
        {
            if (m_capacity - m_size < in_bytes)
            {
                Grow(in_bytes);
            }
        }
        // The bytes, to be written up to the capacity (null before any room is made).
        char* Begin() { return m_data.get(); }
        // To in_size (within the room), 0 there. Data()[Size()] is 0 at any time.
        void Truncate(std::size_t in_size)
        {
            m_size = in_size;
            if (m_data)
            {
                m_data[in_size] = '\0';
            }
        }
        void Clear() { Truncate(0); }
        void Reserve(std::size_t in_capacity);

    private:
        static const char EMPTY;
        // Room for in_extra bytes more, at least twice the room there was.
        void Grow(std::size_t in_extra);

        std::unique_ptr<char[]> m_data;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    // The cells of a segment: room taken for a row's cells at once and written in place through
    // a pointer, without the size and capacity checks of each append (room not yet written is
    // not initialised).
    class CellRoom
    {
    public:
        const Cell* Data() const { return m_data.get(); }
        std::size_t Size() const { return m_size; }
        std::size_t Capacity() const { return m_capacity; }
        // Room for in_count more cells after the size, which now counts them: where they go.
        Cell* Extend(std::size_t in_count)
        {
            if (m_capacity - m_size < in_count)
            {
                Reserve(std::max(2 * m_capacity, m_size + in_count));
            }
            Cell* const at = m_data.get() + m_size;
            m_size += in_count;
            return at;
        }
        // To in_size cells: at most the size, or cells written in place within the capacity.
        void Truncate(std::size_t in_size) { m_size = in_size; }
        void Clear() { m_size = 0; }
        void Reserve(std::size_t in_capacity);
        // The cells, to be written up to the capacity.
        Cell* Begin() { return m_data.get(); }

    private:
        std::unique_ptr<Cell[]> m_data;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    // The rows of one pass: their cell texts, their cells, and the end of each row's cells.
    struct Segment
    {
        CellTexts m_text;
        CellRoom m_cells;
        std::vector<std::uint32_t> m_rowEnds;
        // The values of more than one word.
        std::vector<std::uint64_t> m_words;
        // The rows at the start not handed to the reader (dropped on a resumed attempt).
        std::size_t m_firstRow = 0;

        void Clear();
    };

    // Writes in_count cells, their texts at in_size of the segment's text (room made), into
    // out_cells: with VALUES, their values read by the column readers (COMMON: the cells are
    // within the result's columns and their texts below WIDE_VALUE_FLAG). Gives the text's size.
    template <bool VALUES, bool COMMON, typename TextCell>
    std::size_t AddCells(Segment& io_segment,
                         const TextCell* in_cells,
                         std::size_t in_count,
                         Cell* out_cells,
                         std::size_t in_size,
                         std::size_t in_firstColumn);
    // The page's row scanner writes its rows in place, in a row room.
    friend class VPageRowScanner;
    // The room after the writer's row so far: the segment's text, written up to m_textLimit with
    // TEXT_SLACK bytes more after it, and its cells, written up to m_cellLimit.
    struct RowRoom
    {
        char* m_text;
        char* m_textLimit;
        Cell* m_cells;
        Cell* m_cellLimit;
    };
    static constexpr std::size_t TEXT_SLACK = 32;
    // The rows a new cache's first segment has room for at once (of a page of fewer rows, its rows
    // and an eighth), as cells and as texts of 16 bytes a cell, each within FIRST_ROOM_BYTES:
    // grown from nothing, it would copy what it holds at every doubling and touch twice the
    // memory. Room not written is not touched.
    static constexpr std::size_t FIRST_ROOM_ROWS = 8192;
    static constexpr std::size_t FIRST_ROOM_BYTES = 1 << 20;
    // The room after the writer's row so far, and where its text and its cells begin.
    void OpenRowRoom(RowRoom& out_room, std::size_t& out_text, std::size_t& out_cells);
    // Twice the room for text (with in_text) or for cells after the writer's row so far, for a row
    // that did not fit in it (what was written after the row so far is not kept).
    void GrowRowRoom(bool in_text);
    // The words a reader gave for a cell (in_count of them) as its value: one in the cell, more in
    // the segment's words, the length flagged for either.
    static void StoreValue(Segment& io_segment,
                           const std::uint64_t* in_words,
                           unsigned in_count,
                           std::uint32_t& io_length,
                           std::uint64_t& out_value);
    // The value of a cell written in place read by in_read from its text at in_text, its length
    // and value set as AddCells sets them; whether the text is kept.
    bool ReadRoomValue(Segment& io_segment,
                       Cell& io_cell,
                       IVCellValueReader::ColumnReader in_read,
                       std::size_t in_column,
                       const char* in_text);
    // AddWrittenCells's reads of the values (COMMON as AddCells has it); the text's end after them.
    template <bool COMMON>
    std::size_t ReadWrittenValues(Segment& io_segment,
                                  std::size_t in_cellStart,
                                  std::size_t in_cellEnd,
                                  std::size_t in_textEnd);

    // Publishes the writer's segment and makes the one after it the writer's (under m_rowsLock).
    void NextPendingSegment();
    // Marks the page done and wakes the reader.
    void EndRows();
    // Drops the first in_rows rows of the writer's segment on a resumed attempt, each checked
    // against the published row in its place.
    void DropResumedRows(std::size_t in_rows);
    // The current row's view, from the reader's segment and row.
    void ViewReaderRow();
    // The run of in_count rows of the reader's segment from its row in_first.
    void ViewRun(std::size_t in_first, std::uint32_t in_count, RowRun& out_run) const;

    bool m_nestedAsJson;
    bool m_rowSignalling;
    std::atomic<bool> m_done;
    Support::ILogger* m_logger;
    const std::vector<_CVCellMetadata>& m_columns;
    const IVCellValueReader* m_values;
    // For each column of the result when the cache was made, what reads its cells' values (null
    // for none), taken again as each page and each pass over its text begins.
    std::vector<IVCellValueReader::ColumnReader> m_columnReaders;
    // The columns whose reader is not null, in order.
    std::vector<std::uint16_t> m_readColumns;
    std::string m_pageToken;
    std::string m_text;
    std::int64_t m_totalRows;
    Support::Semaphore m_semaphore;

    // Every segment ever filled, kept for reuse; the first m_published belong to the reader.
    // Growth and the published count are guarded by m_rowsLock.
    std::vector<std::unique_ptr<Segment>> m_segments;
    std::size_t m_published;
    mutable std::mutex m_rowsLock;

    // Writer: the segment being filled, and its cells and text up to the last committed row. The
    // writer's and the reader's fields change at every row, on two threads: each group has cache
    // lines of its own.
    alignas(64) Segment* m_pending;
    std::size_t m_committedCells;
    std::size_t m_committedText;
    std::size_t m_committedWords;
    // Written by the writer alone, at every row.
    std::atomic<std::int64_t> m_rowsAdded;
    // A followed page's: the hand-off, the rows published, those of a resumed attempt still to be
    // dropped, the published row the next dropped one is checked against, and whether one differed.
    std::function<void()> m_handOut;
    std::size_t m_rowsPublished;
    std::size_t m_rowsToDrop;
    std::size_t m_checkSegment;
    std::size_t m_checkRow;
    bool m_droppedOther;
    std::optional<std::string> m_promisedToken;
    // The token an earlier attempt gave, and whether a later one gave another.
    std::optional<std::string> m_resumedToken;
    bool m_otherToken = false;
    // Set by the writer under m_rowsLock; the reader looks at them under it.
    bool m_followed;
    bool m_closed;
    std::unique_ptr<const Support::ErrorException> m_failure;

    // Reader: the next segment to read, the one being read, the row in it and that row's cells.
    alignas(64) std::size_t m_readerNext;
    const Segment* m_readerSegment;
    std::size_t m_readerRow;
    std::int64_t m_currentIndex;
    RowView m_row;
};

template <typename TextCell>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void VRestResponseCache::AddFieldsToCurrentRow(const TextCell* in_cells,
                                                      std::size_t in_count,
                                                      std::size_t in_textBytes)
{
    Segment& segment = *m_pending;
    // The texts, a 0 byte after each and the 0 at the end: the bound tells where there is room
    // enough, the texts' own lengths where the room is to grow (by them, as without the bound).
    CellTexts& texts = segment.m_text;
    if (texts.Capacity() - texts.Size() < in_textBytes + in_count + 1)
    {
        std::size_t bytes = 1;
        for (std::size_t i = 0; i < in_count; ++i)
        {
            if (nullptr != in_cells[i].m_text)
            {
                bytes += static_cast<std::size_t>(in_cells[i].m_length) + 1;
            }
        }
        texts.MakeRoom(bytes);
    }
    CellRoom& cells = segment.m_cells;
    // The cells of the row so far give the column.
    const std::size_t firstColumn = cells.Size() - m_committedCells;
    Cell* const out = cells.Extend(in_count);
    std::size_t size = texts.Size();
    if (nullptr == m_values)
    {
        size = AddCells<false, false>(segment, in_cells, in_count, out, size, firstColumn);
    }
    else if ((firstColumn + in_count <= m_columnReaders.size()) && (in_textBytes < WIDE_VALUE_FLAG))
    {
        // The row's columns within the result's and texts short enough for a flag, the common
        // case: their readers from the table alone, without the tests of each cell.
        size = AddCells<true, true>(segment, in_cells, in_count, out, size, firstColumn);
    }
    else
    {
        size = AddCells<true, false>(segment, in_cells, in_count, out, size, firstColumn);
    }
    texts.Truncate(size);
}

template <bool VALUES, bool COMMON, typename TextCell>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::size_t VRestResponseCache::AddCells(Segment& io_segment,
                                                const TextCell* in_cells,
                                                std::size_t in_count,
                                                Cell* out_cells,
                                                std::size_t in_size,
                                                std::size_t in_firstColumn)
{
    char* const data = io_segment.m_text.Begin();
    std::size_t size = in_size;
    const IVCellValueReader* const values = m_values;
    const IVCellValueReader::ColumnReader* const readers = m_columnReaders.data();
    const std::size_t readerCount = m_columnReaders.size();
    for (std::size_t i = 0; i < in_count; ++i)
    {
        Cell& cell = out_cells[i];
        const char* const text = in_cells[i].m_text;
        const std::uint32_t textLength = in_cells[i].m_length;
        if (nullptr == text)
        {
            cell.m_offset = 0;
            cell.m_length = NULL_LENGTH;
            cell.m_value = 0;
            continue;
        }
        // Each copy is followed by its 0 byte.
        const std::size_t offset = size;
        char* const at = data + offset;
        CopyText(at, text, textLength);
        at[textLength] = '\0';
        size = offset + textLength + 1;
        cell.m_offset = static_cast<std::uint32_t>(offset);
        if constexpr (!VALUES)
        {
            cell.m_length = textLength;
            cell.m_value = 0;
            continue;
        }
        std::uint32_t length = textLength;
        std::uint64_t value = 0;
        const std::size_t column = in_firstColumn + i;
        // A column beyond the result's is asked through ReadCellValue.
        const IVCellValueReader::ColumnReader read = COMMON ? readers[column]
            : (column < readerCount) ? readers[column]
            : (column <= 0xFFFF) ? &IVCellValueReader::ReadAnyColumn : nullptr;
        if ((nullptr != read) && (COMMON || (textLength < WIDE_VALUE_FLAG)))
        {
            std::uint64_t words[IVCellValueReader::MAX_WORDS];
            bool textNeeded = true;
            const unsigned count =
                read(*values, static_cast<std::uint16_t>(column), std::string_view(at, textLength), words, textNeeded);
            if ((0 != count) && !textNeeded)
            {
                // The value is all its reader needs: the text's room goes back.
                size = offset;
                *at = '\0';
                length = 0;
            }
            StoreValue(io_segment, words, count, length, value);
        }
        cell.m_length = length;
        cell.m_value = value;
    }
    return size;
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void VRestResponseCache::StoreValue(Segment& io_segment,
                                           const std::uint64_t* in_words,
                                           unsigned in_count,
                                           std::uint32_t& io_length,
                                           std::uint64_t& out_value)
{
    if (1 == in_count)
    {
        out_value = in_words[0];
        io_length |= VALUE_FLAG;
    }
    else if ((in_count > 1) && (in_count <= IVCellValueReader::MAX_WORDS))
    {
        out_value = io_segment.m_words.size();
        for (unsigned word = 0; word < in_count; ++word)
        {
            io_segment.m_words.push_back(in_words[word]);
        }
        io_length |= WIDE_VALUE_FLAG;
    }
}

inline void VRestResponseCache::OpenRowRoom(RowRoom& out_room, std::size_t& out_text, std::size_t& out_cells)
{
    Segment& segment = *m_pending;
    CellTexts& texts = segment.m_text;
    // Room for the slack and a cell or two at once, so that the limit is within the text.
    texts.MakeRoom(4 * TEXT_SLACK);
    if (segment.m_cells.Capacity() == segment.m_cells.Size())
    {
        GrowRowRoom(false);
    }
    out_text = texts.Size();
    out_cells = segment.m_cells.Size();
    out_room.m_text = texts.Begin();
    out_room.m_textLimit = out_room.m_text + texts.Capacity() - TEXT_SLACK;
    out_room.m_cells = segment.m_cells.Begin();
    out_room.m_cellLimit = out_room.m_cells + segment.m_cells.Capacity();
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool VRestResponseCache::ReadRoomValue(Segment& io_segment,
                                              Cell& io_cell,
                                              IVCellValueReader::ColumnReader in_read,
                                              std::size_t in_column,
                                              const char* in_text)
{
    const std::uint32_t textLength = io_cell.m_length;
    std::uint32_t length = textLength;
    std::uint64_t value = 0;
    std::uint64_t words[IVCellValueReader::MAX_WORDS];
    bool textNeeded = true;
    const unsigned wordCount = in_read(
        *m_values, static_cast<std::uint16_t>(in_column), std::string_view(in_text, textLength), words, textNeeded);
    const bool kept = (0 == wordCount) || textNeeded;
    if (!kept)
    {
        // The value is all its reader needs: the text's room goes back.
        length = 0;
    }
    StoreValue(io_segment, words, wordCount, length, value);
    io_cell.m_length = length;
    io_cell.m_value = value;
    return kept;
}

template <bool COMMON>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::size_t VRestResponseCache::ReadWrittenValues(Segment& io_segment,
                                                         std::size_t in_cellStart,
                                                         std::size_t in_cellEnd,
                                                         std::size_t in_textEnd)
{
    Cell* const cells = io_segment.m_cells.Begin() + in_cellStart;
    const std::size_t count = in_cellEnd - in_cellStart;
    char* const data = io_segment.m_text.Begin();
    const IVCellValueReader::ColumnReader* const readers = m_columnReaders.data();
    const std::size_t readerCount = m_columnReaders.size();
    // The cells of the row so far give the column.
    const std::size_t firstColumn = io_segment.m_cells.Size() - m_committedCells;
    // Where the next text goes: where it is, until a value has taken the room of a text. Each text
    // is read where it was written, which what moves up never reaches, and moved up only when it
    // is kept.
    std::size_t size = SIZE_MAX;
    std::size_t i = 0;
    if (COMMON && (0 == firstColumn))
    {
        // The columns with readers alone, in order, until a text's room goes back.
        const std::uint16_t* column = m_readColumns.data();
        const std::uint16_t* const end = column + m_readColumns.size();
        for (;; ++column)
        {
            if ((column == end) || (*column >= count))
            {
                return in_textEnd;
            }
            Cell& cell = cells[*column];
            if ((NULL_LENGTH != cell.m_length) &&
                !ReadRoomValue(io_segment, cell, readers[*column], *column, data + cell.m_offset))
            {
                break;
            }
        }
        // The cells after it as below, their texts moved up over its room.
        Cell& dropped = cells[*column];
        size = dropped.m_offset;
        data[size] = '\0';
        i = *column + 1;
    }
    for (; i < count; ++i)
    {
        Cell& cell = cells[i];
        const std::uint32_t textLength = cell.m_length;
        if (NULL_LENGTH == textLength)
        {
            continue;
        }
        const std::size_t offset = cell.m_offset;
        if (SIZE_MAX == size)
        {
            size = offset;
        }
        const std::size_t column = firstColumn + i;
        // A column beyond the result's is asked through ReadCellValue.
        const IVCellValueReader::ColumnReader read = COMMON ? readers[column]
            : (column < readerCount) ? readers[column]
            : (column <= 0xFFFF) ? &IVCellValueReader::ReadAnyColumn : nullptr;
        if ((nullptr != read) && (COMMON || (textLength < WIDE_VALUE_FLAG)) &&
            !ReadRoomValue(io_segment, cell, read, column, data + offset))
        {
            data[size] = '\0';
            cell.m_offset = static_cast<std::uint32_t>(size);
            continue;
        }
        if (size != offset)
        {
            // The text and its 0 byte moved up: a short one by CopyShort, which reads all its bytes
            // before it writes any.
            const std::size_t bytes = static_cast<std::size_t>(textLength) + 1;
            if (bytes <= 32)
            {
                CopyShort(data + size, data + offset, bytes);
            }
            else
            {
                std::memmove(data + size, data + offset, bytes);
            }
            cell.m_offset = static_cast<std::uint32_t>(size);
        }
        size += static_cast<std::size_t>(textLength) + 1;
    }
    return (SIZE_MAX == size) ? in_textEnd : size;
}

inline void VRestResponseCache::AddFieldToCurrentRow(const char* in_text, std::uint32_t in_length)
{
    const struct
    {
        const char* m_text;
        std::uint32_t m_length;
    } cell = {in_text, in_length};
    AddFieldsToCurrentRow(&cell, 1, (nullptr == in_text) ? 0 : in_length);
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
