#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"

#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VRestResponseCache";
const std::size_t NO_ROW = static_cast<std::size_t>(-1);
} // namespace

const char VRestResponseCache::CellTexts::EMPTY = '\0';

void VRestResponseCache::CellTexts::Reserve(std::size_t in_capacity)
{
    // One byte more for the 0 at the end.
    if (in_capacity >= m_capacity)
    {
        std::unique_ptr<char[]> data(new char[in_capacity + 1]);
        std::memcpy(data.get(), Data(), m_size + 1);
        m_data = std::move(data);
        m_capacity = in_capacity + 1;
    }
}

void VRestResponseCache::CellTexts::Grow(std::size_t in_extra)
{
    Reserve(std::max(m_size + in_extra, 2 * m_capacity));
}

void VRestResponseCache::CellRoom::Reserve(std::size_t in_capacity)
{
    if (in_capacity > m_capacity)
    {
        std::unique_ptr<Cell[]> data(new Cell[in_capacity]);
        if (0 != m_size)
        {
            std::memcpy(data.get(), m_data.get(), m_size * sizeof(Cell));
        }
        m_data = std::move(data);
        m_capacity = in_capacity;
    }
}

void VRestResponseCache::GrowRowRoom(bool in_text)
{
    if (in_text)
    {
        CellTexts& texts = m_pending->m_text;
        texts.Reserve(std::max<std::size_t>(2 * texts.Capacity(), texts.Size() + 8 * TEXT_SLACK));
    }
    else
    {
        CellRoom& cells = m_pending->m_cells;
        cells.Reserve(std::max<std::size_t>(2 * cells.Capacity(), cells.Size() + 16));
    }
}

void VRestResponseCache::Segment::Clear()
{
    m_text.Clear();
    m_cells.Clear();
    m_rowEnds.clear();
    m_words.clear();
    m_firstRow = 0;
}

VRestResponseCache::VRestResponseCache(Support::ILogger* in_logger,
                                       const std::vector<_CVCellMetadata>& in_columns,
                                       bool in_nestedAsJson,
                                       const IVCellValueReader* in_values) :
    m_nestedAsJson(in_nestedAsJson),
    m_rowSignalling(true),
    m_done(false),
    m_logger(in_logger),
    m_columns(in_columns),
    m_values(in_values),
    m_totalRows(0),
    m_published(0),
    m_pending(nullptr),
    m_committedCells(0),
    m_committedText(0),
    m_committedWords(0),
    m_rowsAdded(0),
    m_rowsPublished(0),
    m_rowsToDrop(0),
    m_checkSegment(0),
    m_checkRow(0),
    m_droppedOther(false),
    m_followed(false),
    m_closed(false),
    m_readerNext(0),
    m_readerSegment(nullptr),
    m_readerRow(NO_ROW),
    m_currentIndex(-1),
    m_row()
{
    if (nullptr != m_values)
    {
        for (std::size_t column = 0; (column < in_columns.size()) && (column <= 0xFFFF); ++column)
        {
            m_columnReaders.push_back(m_values->GetColumnReader(static_cast<std::uint16_t>(column)));
            if (nullptr != m_columnReaders.back())
            {
                m_readColumns.push_back(static_cast<std::uint16_t>(column));
            }
        }
    }
    m_segments.emplace_back(new Segment());
    m_pending = m_segments.front().get();
    m_rowSignalling = true;
}

VRestResponseCache::~VRestResponseCache()
{
}

void VRestResponseCache::AppendChunk(const void* in_data, unsigned in_length)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "AppendChunk");
    m_text.append(static_cast<const char*>(in_data), in_length);
}

void VRestResponseCache::RemoveParsed(unsigned in_begin, unsigned in_end)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RemoveParsed");
    if (in_end > in_begin && in_begin < m_text.size())
    {
        m_text.erase(in_begin, in_end - in_begin);
    }
}

void VRestResponseCache::ClearCurrentRow()
{
    m_pending->m_cells.Truncate(m_committedCells);
    m_pending->m_text.Truncate(m_committedText);
    m_pending->m_words.resize(m_committedWords);
}

void VRestResponseCache::NextPendingSegment()
{
    // The next segment is there before the pending one is counted: a failed allocation changes
    // nothing.
    if (m_published + 1 == m_segments.size())
    {
        // Sized like the pending one, which the next pass most likely matches: its room is taken
        // once instead of growing by steps.
        const Segment& pending = *m_pending;
        std::unique_ptr<Segment> next = std::make_unique<Segment>();
        next->m_text.Reserve(pending.m_text.Size() + pending.m_text.Size() / 8);
        next->m_cells.Reserve(pending.m_cells.Size() + pending.m_cells.Size() / 8);
        next->m_rowEnds.reserve(pending.m_rowEnds.size() + pending.m_rowEnds.size() / 8);
        next->m_words.reserve(pending.m_words.size() + pending.m_words.size() / 8);
        m_segments.push_back(std::move(next));
    }
    ++m_published;
    m_pending = m_segments[m_published].get();
}

void VRestResponseCache::PublishRows(std::size_t in_minimumRows)
{
    if (m_pending->m_rowEnds.empty() || (m_pending->m_rowEnds.size() < in_minimumRows))
    {
        return;
    }
    // Cells after the last committed row stay with the writer.
    ClearCurrentRow();
    const std::size_t rows = m_pending->m_rowEnds.size();
    std::size_t dropped = std::min(rows, m_rowsToDrop);
    if (0 != dropped)
    {
        DropResumedRows(dropped);
    }
    if (m_droppedOther || m_otherToken)
    {
        // An attempt whose rows or token differ from those the reader has is not the page: none
        // of its rows go out, and the page fails at its end.
        dropped = rows;
    }
    if (dropped < rows)
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        NextPendingSegment();
        m_rowsPublished += rows - dropped;
    }
    m_pending->Clear();
    m_committedCells = 0;
    m_committedText = 0;
    m_committedWords = 0;
    if (dropped == rows)
    {
        return;
    }
    if (m_rowSignalling)
    {
        m_semaphore.Up();
    }
    if (m_handOut)
    {
        const std::function<void()> handOut = std::move(m_handOut);
        m_handOut = nullptr;
        handOut();
    }
}

void VRestResponseCache::DropResumedRows(std::size_t in_rows)
{
    Segment& pending = *m_pending;
    for (std::size_t row = 0; row < in_rows; ++row)
    {
        // The published row in its place: past the rows of a segment, the first handed-over row
        // of the next.
        while ((m_checkSegment < m_published) && (m_checkRow >= m_segments[m_checkSegment]->m_rowEnds.size()))
        {
            ++m_checkSegment;
            m_checkRow = (m_checkSegment < m_published) ? m_segments[m_checkSegment]->m_firstRow : 0;
        }
        if (m_checkSegment >= m_published)
        {
            m_droppedOther = true;
            break;
        }
        const std::vector<std::uint32_t>& ends = m_segments[m_checkSegment]->m_rowEnds;
        const std::uint32_t cells = ends[m_checkRow] - ((0 == m_checkRow) ? 0 : ends[m_checkRow - 1]);
        const std::uint32_t droppedCells = pending.m_rowEnds[row] - ((0 == row) ? 0 : pending.m_rowEnds[row - 1]);
        m_droppedOther = m_droppedOther || (cells != droppedCells);
        ++m_checkRow;
    }
    m_rowsToDrop -= in_rows;
    pending.m_firstRow = in_rows;
}

void VRestResponseCache::MarkFollowed()
{
    std::lock_guard<std::mutex> lock(m_rowsLock);
    m_followed = true;
}

void VRestResponseCache::Resume()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Resume");
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        m_done = false;
    }
    m_text.clear();
    m_pending->Clear();
    m_committedCells = 0;
    m_committedText = 0;
    m_committedWords = 0;
    m_rowsToDrop = m_rowsPublished;
    if (!m_resumedToken)
    {
        m_resumedToken = std::move(m_promisedToken);
    }
    m_promisedToken.reset();
    m_checkSegment = 0;
    m_checkRow = (0 == m_published) ? 0 : m_segments.front()->m_firstRow;
}

void VRestResponseCache::NotePromisedToken(std::string_view in_token)
{
    m_promisedToken = std::string(in_token);
    m_otherToken = m_otherToken || (m_resumedToken && (*m_resumedToken != in_token));
}

void VRestResponseCache::Close(const Support::ErrorException* in_error)
{
    std::unique_ptr<const Support::ErrorException> failure(
        (nullptr == in_error) ? nullptr : new Support::ErrorException(*in_error));
    // Signalled under the lock: a reader that finds the page closed may reset the cache at once,
    // so nothing of it is touched here after the lock.
    std::lock_guard<std::mutex> lock(m_rowsLock);
    m_failure = std::move(failure);
    m_closed = true;
    if (m_rowSignalling)
    {
        m_semaphore.Up();
    }
}

void VRestResponseCache::ThrowFailure() const
{
    std::unique_ptr<Support::ErrorException> failure;
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        if (!m_failure)
        {
            return;
        }
        failure.reset(new Support::ErrorException(*m_failure));
    }
    throw *failure;
}

void VRestResponseCache::TakeColumnReaders()
{
    // The columns the application reads only as text may have changed since the readers were
    // last taken; each cell keeps what its reader gave it.
    m_readColumns.clear();
    for (std::size_t column = 0; column < m_columnReaders.size(); ++column)
    {
        m_columnReaders[column] = m_values->GetColumnReader(static_cast<std::uint16_t>(column));
        if (nullptr != m_columnReaders[column])
        {
            m_readColumns.push_back(static_cast<std::uint16_t>(column));
        }
    }
}

void VRestResponseCache::MarkDone()
{
    ClearCurrentRow();
    try
    {
        PublishRows();
    }
    catch (...)
    {
        // The reader still comes to the end, without the rows that could not be handed over.
        EndRows();
        throw;
    }
    EndRows();
    INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MarkDone", "%d", static_cast<int>(m_rowsAdded));
}

void VRestResponseCache::EndRows()
{
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        m_done = true;
    }
    if (m_rowSignalling)
    {
        m_semaphore.Up();
    }
}

std::size_t VRestResponseCache::GetHeldBytes() const
{
    std::lock_guard<std::mutex> lock(m_rowsLock);
    std::size_t bytes = m_text.capacity();
    for (const std::unique_ptr<Segment>& segment : m_segments)
    {
        bytes += segment->m_text.Capacity() + segment->m_cells.Capacity() * sizeof(Cell) +
            segment->m_rowEnds.capacity() * sizeof(std::uint32_t) + segment->m_words.capacity() * sizeof(std::uint64_t);
    }
    return bytes;
}

void VRestResponseCache::ReserveForText(std::size_t in_textBytes)
{
    // The cell texts with their terminators are no longer than the page text they come from; a
    // cell takes some 16 bytes of it or more.
    m_pending->m_text.Reserve(in_textBytes);
    m_pending->m_cells.Reserve(in_textBytes / 16);
}

bool VRestResponseCache::MoveToNextRow()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow");
    for (;;)
    {
        if ((nullptr != m_readerSegment) && (m_readerRow + 1 < m_readerSegment->m_rowEnds.size()))
        {
            ++m_readerRow;
            ViewReaderRow();
            ++m_currentIndex;
            return true;
        }
        {
            std::lock_guard<std::mutex> lock(m_rowsLock);
            if (m_readerNext < m_published)
            {
                m_readerSegment = m_segments[m_readerNext++].get();
                // Rows dropped on a resumed attempt are passed over.
                m_readerRow = m_readerSegment->m_firstRow + NO_ROW;
                continue;
            }
            // Without row signalling the page was parsed before it was read: what is there is all.
            // A followed page ends when it is closed.
            if ((m_done && !m_followed) || m_closed || !m_rowSignalling)
            {
                INFO_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "MoveToNextRow", "%08x false",
                         static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
                m_row = RowView();
                return false;
            }
        }
        // A signal for every handed-over segment and one for the end: taken one at a time, and
        // the lists are looked at again after each.
        m_semaphore.Down();
    }
}

std::uint32_t VRestResponseCache::MoveToRows(std::uint32_t in_rows, RowRun& out_run)
{
    if ((0 == in_rows) || !MoveToNextRow())
    {
        return 0;
    }
    const std::size_t first = m_readerRow;
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::min<std::size_t>(in_rows, m_readerSegment->m_rowEnds.size() - first));
    if (count > 1)
    {
        m_readerRow = first + count - 1;
        m_currentIndex += count - 1;
        ViewReaderRow();
    }
    ViewRun(first, count, out_run);
    return count;
}

std::uint32_t VRestResponseCache::ViewRowsFromCurrent(std::uint32_t in_rows, RowRun& out_run) const
{
    if ((0 == in_rows) || (nullptr == m_readerSegment) || (0 == m_row.m_count))
    {
        return 0;
    }
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::min<std::size_t>(in_rows, m_readerSegment->m_rowEnds.size() - m_readerRow));
    ViewRun(m_readerRow, count, out_run);
    return count;
}

void VRestResponseCache::ViewRun(std::size_t in_first, std::uint32_t in_count, RowRun& out_run) const
{
    const std::size_t first = in_first;
    const std::uint32_t count = in_count;
    out_run.m_cells = m_readerSegment->m_cells.Data();
    out_run.m_rowEnds = m_readerSegment->m_rowEnds.data();
    out_run.m_text = m_readerSegment->m_text.Data();
    out_run.m_words = m_readerSegment->m_words.data();
    out_run.m_first = static_cast<std::uint32_t>(first);
    // One cell count for every row lets the run's columns be walked a stride apart: the rows' ends
    // are then the first row's start and whole strides, four of them compared at a time.
    const std::uint32_t* const ends = out_run.m_rowEnds + first;
    const std::uint32_t begin = (0 == first) ? 0 : ends[-1];
    const std::uint32_t stride = ends[0] - begin;
    std::uint32_t differ = 0;
    std::uint32_t i = 0;
#ifdef __SSE2__
    const __m128i step = _mm_set1_epi32(static_cast<int>(4 * stride));
    __m128i want = _mm_setr_epi32(static_cast<int>(begin + stride), static_cast<int>(begin + 2 * stride),
                                  static_cast<int>(begin + 3 * stride), static_cast<int>(begin + 4 * stride));
    __m128i differs = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4, want = _mm_add_epi32(want, step))
    {
        differs = _mm_or_si128(differs,
                               _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ends + i)), want));
    }
    differ = (0xFFFF == _mm_movemask_epi8(_mm_cmpeq_epi32(differs, _mm_setzero_si128()))) ? 0 : 1;
#endif
    for (; i < count; ++i)
    {
        differ |= ends[i] ^ (begin + (i + 1) * stride);
    }
    out_run.m_stride = (0 == differ) ? stride : 0;
}

void VRestResponseCache::ViewReaderRow()
{
    const std::uint32_t begin = (0 == m_readerRow) ? 0 : m_readerSegment->m_rowEnds[m_readerRow - 1];
    m_row.m_cells = m_readerSegment->m_cells.Data() + begin;
    m_row.m_count = m_readerSegment->m_rowEnds[m_readerRow] - begin;
    m_row.m_text = m_readerSegment->m_text.Data();
    m_row.m_words = m_readerSegment->m_words.data();
}

void VRestResponseCache::Reset()
{
    m_done = false;
    m_rowsAdded = 0;
    m_text.clear();
    m_rowSignalling = false;
    {
        std::lock_guard<std::mutex> lock(m_rowsLock);
        m_published = 0;
        m_pending = m_segments.front().get();
        m_followed = false;
        m_closed = false;
        m_failure.reset();
    }
    // The hand-off stays: the task sets it before the attempts, each of which resets the cache.
    m_rowsPublished = 0;
    m_rowsToDrop = 0;
    m_checkSegment = 0;
    m_checkRow = 0;
    m_droppedOther = false;
    m_promisedToken.reset();
    m_resumedToken.reset();
    m_otherToken = false;
    m_pending->Clear();
    m_committedCells = 0;
    m_committedText = 0;
    m_committedWords = 0;
    m_readerNext = 0;
    m_readerSegment = nullptr;
    m_readerRow = NO_ROW;
    m_currentIndex = -1;
    m_row = RowView();
}

void VRestResponseCache::Reset(unsigned in_rows, bool in_rowSignalling)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Reset");
    Reset();
    Segment& first = *m_segments.front();
    if ((0 == first.m_cells.Capacity()) && (0 == first.m_text.Capacity()))
    {
        // An eighth more, as for the segments after it: a page may bring more rows than it was
        // asked for, and a row is written where the room has a cell beyond it.
        const std::size_t rows = ((0 == in_rows) || (in_rows >= FIRST_ROOM_ROWS))
            ? FIRST_ROOM_ROWS
            : std::min<std::size_t>(FIRST_ROOM_ROWS, in_rows + in_rows / 8 + 1);
        const std::size_t cells = std::min(rows * std::max<std::size_t>(m_columns.size(), 1),
                                           FIRST_ROOM_BYTES / sizeof(Cell));
        first.m_cells.Reserve(cells);
        first.m_text.Reserve(std::min(16 * cells, FIRST_ROOM_BYTES));
        first.m_rowEnds.reserve(rows);
    }
    TakeColumnReaders();
    // Signals the previous reader did not take would let the next one wait for nothing.
    while (m_semaphore.TryDown())
    {
    }
    m_rowSignalling = in_rowSignalling;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
