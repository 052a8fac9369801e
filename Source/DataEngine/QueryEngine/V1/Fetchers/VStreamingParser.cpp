#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Support/NumberConverter.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
// The depth of a row object and of a cell object in the page document.
const int ROW_DEPTH = 3;
const int CELL_DEPTH = 5;

// The JSON reader's whitespace skipped; stops at the text's 0 byte at the latest.
const char* SkipSpace(const char* in_at)
{
    while ((' ' == *in_at) || ('\n' == *in_at) || ('\r' == *in_at) || ('\t' == *in_at))
    {
        ++in_at;
    }
    return in_at;
}

void CheckText(const char* in_text)
{
    if (nullptr == in_text)
    {
        throw VantuApiExceptions::VApiErrorException(
            "the string that is returned to parser is null.", Support::DIAG_GENERAL_ERROR);
    }
}
} // namespace

VStreamingParser::VStreamingParser(VPageTokenPromise* in_pageTokenPromise,
                                   VRestResponseCache* in_cache,
                                   std::size_t& out_firstRowStart,
                                   std::size_t& out_lastRowStart) :
    m_pageTokenPromise(in_pageTokenPromise),
    m_cache(in_cache),
    m_jsonNesting(0),
    m_depth(0),
    m_jsonStartDepth(0),
    m_column(0),
    m_cellColumn(0),
    m_firstRowStart(out_firstRowStart),
    m_lastRowStart(out_lastRowStart),
    m_objectStart(NO_OFFSET),
    m_inJsonValue(false),
    m_rowCellsExpected(false),
    m_pageTokenExpected(false),
    m_totalRowsExpected(false),
    m_cellValueExpected(false),
    m_rowOpen(false),
    m_nestedAsJson(in_cache->IsNestedAsJson()),
    m_rowsValueExpected(false),
    m_inRows(false),
    m_rowHasCells(false),
    m_cursor(nullptr),
    m_start(nullptr),
    m_end(nullptr),
    m_scanRows(false),
    m_batchRows(0),
    m_rowsInBatch(0),
    m_batchStart(0),
    m_stop(nullptr)
{
    m_firstRowStart = NO_OFFSET;
    m_lastRowStart = NO_OFFSET;
}

VStreamingParser::~VStreamingParser()
{
    if (0 != m_depth)
    {
        m_cache->ClearCurrentRow();
    }
    // A streaming pass takes the rows of one chunk: they go to the reader with those of the next
    // passes, a batch at a time, instead of a small segment each.
    m_cache->PublishRows((0 == m_batchRows) ? WHOLE_PAGE_BATCH_ROWS : 1);
}

bool VStreamingParser::RunPass(VRestResponseCache& io_cache, VPageTokenPromise* in_pageTokenPromise, bool in_scanRows)
{
    // The columns the application reads only as text may have changed since the last pass.
    io_cache.TakeColumnReaders();
    // Read where it lies: the pass changes nothing of the text, which keeps its rows not committed.
    const char* const text = io_cache.GetText().c_str();
    std::size_t firstRowStart = NO_OFFSET;
    std::size_t lastRowStart = NO_OFFSET;
    {
        VStreamingParser parser(in_pageTokenPromise, &io_cache, firstRowStart, lastRowStart);
        rapidjson::StringStream stream(text);
        parser.SetPositionSource(&stream.src_, text, text + io_cache.GetText().size(), in_scanRows);
        rapidjson::Reader reader;
        // A text that ends inside the document stops the pass where it ends.
        reader.Parse(stream, parser);
    }
    if (NO_OFFSET != firstRowStart)
    {
        // Both offsets are at the start of a row object: what is left is a prefix of the page,
        // or, once it is done, the page with its last row only, for its post-processing.
        io_cache.RemoveParsed(static_cast<unsigned>(firstRowStart), static_cast<unsigned>(lastRowStart));
    }
    return NO_OFFSET != firstRowStart;
}

bool VStreamingParser::ParseWholePage(VRestResponseCache& io_cache,
                                      const std::string& in_text,
                                      VPageTokenPromise* in_pageTokenPromise,
                                      const std::atomic<bool>* in_stop,
                                      bool in_scanRows)
{
    return ParseWholePage(io_cache, in_text.c_str(), in_text.size(), in_pageTokenPromise, in_stop, in_scanRows);
}

bool VStreamingParser::ParseWholePage(VRestResponseCache& io_cache,
                                      const char* in_text,
                                      std::size_t in_size,
                                      VPageTokenPromise* in_pageTokenPromise,
                                      const std::atomic<bool>* in_stop,
                                      bool in_scanRows)
{
    std::size_t firstRowStart = NO_OFFSET;
    std::size_t lastRowStart = NO_OFFSET;
    VStreamingParser parser(in_pageTokenPromise, &io_cache, firstRowStart, lastRowStart);
    parser.m_batchRows = WHOLE_PAGE_BATCH_ROWS;
    parser.m_stop = in_stop;
    // The terminator ends the stream.
    rapidjson::StringStream stream(in_text);
    parser.SetPositionSource(&stream.src_, in_text, in_text + in_size, in_scanRows);
    rapidjson::Reader reader;
    // The end of the root object ends the parse, and marks the page done.
    reader.Parse(stream, parser);
    return io_cache.IsDone();
}

void VStreamingParser::StreamChunk(VRestResponseCache& io_cache,
                                   VPageTokenPromise* in_pageTokenPromise,
                                   const char* in_data,
                                   std::size_t in_length,
                                   bool in_scanRows,
                                   Stream* io_stream)
{
    io_cache.AppendChunk(in_data, static_cast<unsigned>(in_length));
    // A finished page keeps its last rows in the text: another pass would add them again. Until
    // its rows begin, a stream's passes run at every chunk, so that the page token is read at once.
    const std::size_t size = io_cache.GetText().size();
    if (io_cache.IsDone() ||
        ((nullptr != io_stream) && io_stream->m_inRows &&
         (size - io_stream->m_passedSize < std::max(io_stream->m_passBytes, io_stream->m_passedSize))))
    {
        return;
    }
    const bool rows = RunPass(io_cache, in_pageTokenPromise, in_scanRows);
    if (nullptr != io_stream)
    {
        io_stream->m_inRows = io_stream->m_inRows || rows;
        io_stream->m_passedSize = io_cache.GetText().size();
        io_stream->m_readBytes += size;
    }
}

void VStreamingParser::EndStream(VRestResponseCache& io_cache,
                                 VPageTokenPromise* in_pageTokenPromise,
                                 Stream& io_stream,
                                 bool in_scanRows)
{
    if (!io_cache.IsDone() && (io_cache.GetText().size() != io_stream.m_passedSize))
    {
        io_stream.m_readBytes += io_cache.GetText().size();
        RunPass(io_cache, in_pageTokenPromise, in_scanRows);
    }
    io_stream.m_passedSize = io_cache.GetText().size();
}

void VStreamingParser::AddCell(const char* in_text, std::uint32_t in_length)
{
    m_cache->AddFieldToCurrentRow(in_text, in_length);
    ++m_column;
    m_cellValueExpected = false;
}

bool VStreamingParser::EndBatch()
{
    m_rowsInBatch = 0;
    m_cache->PublishRows();
    // A page parsed before the application bound its columns learns here, batch by batch, which
    // of them it reads only as text.
    m_cache->TakeColumnReaders();
    const std::size_t at = static_cast<std::size_t>(*m_cursor - m_start);
    m_cache->ReserveForText(at - m_batchStart);
    m_batchStart = at;
    return (nullptr == m_stop) || !m_stop->load(std::memory_order_relaxed);
}

void VStreamingParser::CheckRowsShape(ValueKind in_kind)
{
    if ((1 == m_depth) && m_rowsValueExpected)
    {
        m_rowsValueExpected = false;
        if (ARRAY_VALUE != in_kind)
        {
            throw VantuApiExceptions::VApiErrorException(
                "The result page is malformed: its \"rows\" is not an array.", Support::DIAG_GENERAL_ERROR);
        }
        m_inRows = true;
    }
    else if (!m_inRows)
    {
        return;
    }
    else if (ROW_DEPTH - 1 == m_depth)
    {
        if (OBJECT_VALUE != in_kind)
        {
            throw VantuApiExceptions::VApiErrorException(
                "The result page is malformed: an entry of its \"rows\" is not a row object.",
                Support::DIAG_GENERAL_ERROR);
        }
        m_rowHasCells = false;
    }
    else if ((ROW_DEPTH == m_depth) && m_rowCellsExpected && !m_rowHasCells)
    {
        if (ARRAY_VALUE != in_kind)
        {
            throw VantuApiExceptions::VApiErrorException(
                "The result page is malformed: the cells (\"f\") of a row are not an array.",
                Support::DIAG_GENERAL_ERROR);
        }
        m_rowHasCells = true;
    }
    else if ((CELL_DEPTH - 1 == m_depth) && m_rowCellsExpected)
    {
        // A cell that is no object would leave the cells after it a column too far to the left.
        if (OBJECT_VALUE != in_kind)
        {
            throw VantuApiExceptions::VApiErrorException(
                "The result page is malformed: a cell of a row is not a cell object.", Support::DIAG_GENERAL_ERROR);
        }
        m_cellColumn = m_column;
    }
}

void VStreamingParser::CheckNestedValue() const
{
    // A cell's own value that is an object or an array belongs to a RECORD or REPEATED column: in
    // another column it would pass as its JSON text, of its scalars alone. Pages that keep nested
    // values as their first scalar (legacy SQL, whose columns are a RECORD's fields) take that.
    if (m_nestedAsJson && m_cellValueExpected && !m_inJsonValue && (CELL_DEPTH == m_depth))
    {
        const _CVCellMetadata* const column = m_cache->GetColumn(static_cast<std::size_t>(m_column));
        if ((nullptr != column) && !column->isNested && !column->isRepeated)
        {
            throw VantuApiExceptions::VApiErrorException(
                "The result page is malformed: a value of a column that is neither RECORD nor REPEATED is a JSON "
                "object or array.", Support::DIAG_GENERAL_ERROR);
        }
    }
}

bool VStreamingParser::Scalar()
{
    if (m_depth < CELL_DEPTH)
    {
        CheckRowsShape(SCALAR_VALUE);
    }
    // The service writes every value of a row as text, at any depth: a number or a boolean has no
    // text to give, and a NULL in its place would pass as the service's value.
    if (m_cellValueExpected)
    {
        throw VantuApiExceptions::VApiErrorException(
            "The result page is malformed: a value of a row is a JSON number or boolean, not text.",
            Support::DIAG_GENERAL_ERROR);
    }
    return true;
}

bool VStreamingParser::Key(const char* in_text, unsigned in_length, bool)
{
    CheckText(in_text);
    if (1 == m_depth)
    {
        // Members of the root; the next one ends what the one before expected.
        m_rowsValueExpected = (4 == in_length) && (0 == std::memcmp(in_text, "rows", 4));
        m_pageTokenExpected = (9 == in_length) && (0 == std::memcmp(in_text, "pageToken", 9));
        m_totalRowsExpected = (9 == in_length) && (0 == std::memcmp(in_text, "totalRows", 9));
    }
    else if (1 == in_length && 'v' == in_text[0])
    {
        if (m_inJsonValue)
        {
            m_jsonText.append("\"v\":");
        }
        // A cell's value, in the rows only: a member elsewhere at that depth adds no cell.
        if ((CELL_DEPTH == m_depth) && m_inRows)
        {
            m_cellValueExpected = true;
        }
    }
    else if (1 == in_length && 'f' == in_text[0])
    {
        if (m_inJsonValue)
        {
            m_jsonText.append("\"f\":");
        }
        // A row's cells, in the rows only.
        if ((ROW_DEPTH == m_depth) && m_inRows)
        {
            m_lastRowStart = m_objectStart;
            if (NO_OFFSET == m_firstRowStart)
            {
                m_firstRowStart = m_objectStart;
            }
            if (m_rowOpen)
            {
                m_cache->EndCurrentRow();
                m_rowOpen = false;
                if ((0 != m_batchRows) && (++m_rowsInBatch == m_batchRows) && !EndBatch())
                {
                    return false;
                }
            }
            m_rowCellsExpected = true;
        }
    }
    return true;
}

bool VStreamingParser::String(const char* in_text, unsigned in_length, bool)
{
    CheckText(in_text);
    if (m_depth < CELL_DEPTH)
    {
        CheckRowsShape(SCALAR_VALUE);
    }
    // The root's own strings: a value of another kind, or inside another value, is not read.
    if (m_pageTokenExpected && (1 == m_depth))
    {
        if (nullptr != m_pageTokenPromise)
        {
            if (!m_pageTokenPromise->IsReady())
            {
                m_pageTokenPromise->Set(std::string(in_text, in_length));
            }
            m_cache->NotePromisedToken(std::string_view(in_text, in_length));
        }
        else
        {
            m_cache->SetPageToken(std::string(in_text, in_length));
        }
        m_pageTokenExpected = false;
    }
    else if (m_totalRowsExpected && (1 == m_depth))
    {
        m_cache->SetTotalRows(
            Support::NumberConverter::ConvertStringToInt64(in_text, static_cast<std::uint32_t>(in_length), true));
        m_totalRowsExpected = false;
    }
    else if (m_cellValueExpected)
    {
        if (m_nestedAsJson && m_inJsonValue)
        {
            std::string escaped(in_text, in_length);
            VUtilities::EscapeString(escaped);
            m_jsonText.push_back('"');
            // The escape table leaves U+0000 as it is, which JSON text cannot hold.
            std::size_t from = 0;
            for (std::size_t at = escaped.find('\0'); std::string::npos != at; at = escaped.find('\0', from))
            {
                m_jsonText.append(escaped, from, at - from);
                m_jsonText.append("\\u0000");
                from = at + 1;
            }
            m_jsonText.append(escaped, from, std::string::npos);
            m_jsonText.push_back('"');
        }
        else
        {
            AddCell(in_text, in_length);
        }
    }
    return true;
}

bool VStreamingParser::Null()
{
    if (m_depth < CELL_DEPTH)
    {
        CheckRowsShape(SCALAR_VALUE);
    }
    if (m_cellValueExpected)
    {
        if (m_inJsonValue)
        {
            m_jsonText.append("null");
        }
        else
        {
            AddCell(nullptr, 0);
        }
    }
    return true;
}

void VStreamingParser::StartJsonObject(bool in_isArray)
{
    m_jsonStartDepth = m_depth;
    m_jsonNesting = 0;
    m_inJsonValue = true;
    m_jsonText.clear();
    m_jsonText.reserve(2048);
    m_jsonText.append("{\"v\":");
    ++m_jsonNesting;
    m_jsonText.push_back(in_isArray ? '[' : '{');
    ++m_jsonNesting;
}

void VStreamingParser::EndJsonObject()
{
    m_jsonText.push_back('}');
    m_inJsonValue = false;
    m_jsonStartDepth = 0;
    AddCell(m_jsonText.data(), static_cast<std::uint32_t>(m_jsonText.size()));
}

bool VStreamingParser::StartObject()
{
    if (TooDeep())
    {
        return false;
    }
    if (m_depth < CELL_DEPTH)
    {
        CheckRowsShape(OBJECT_VALUE);
    }
    CheckNestedValue();
    if (ROW_DEPTH - 1 == m_depth)
    {
        // The reader has just taken the object's opening brace.
        m_objectStart = static_cast<std::size_t>(*m_cursor - m_start) - 1;
    }
    if (m_nestedAsJson && (m_cellValueExpected || m_inJsonValue))
    {
        if (m_inJsonValue)
        {
            if (0 != m_jsonNesting && !m_jsonText.empty() && '}' == m_jsonText.back())
            {
                m_jsonText.push_back(',');
            }
            m_jsonText.push_back('{');
            ++m_jsonNesting;
        }
        else
        {
            StartJsonObject(false);
        }
    }
    ++m_depth;
    return true;
}

bool VStreamingParser::StartArray()
{
    if (TooDeep())
    {
        return false;
    }
    const bool rowsArray = (1 == m_depth) && m_rowsValueExpected;
    if (m_depth < CELL_DEPTH)
    {
        CheckRowsShape(ARRAY_VALUE);
    }
    CheckNestedValue();
    if (m_nestedAsJson && (m_cellValueExpected || m_inJsonValue))
    {
        if (m_inJsonValue)
        {
            m_jsonText.push_back('[');
            ++m_jsonNesting;
        }
        else
        {
            StartJsonObject(true);
        }
    }
    if (m_rowCellsExpected && ROW_DEPTH == m_depth)
    {
        m_rowOpen = true;
        m_column = 0;
    }
    ++m_depth;
    if (rowsArray && m_scanRows)
    {
        return ScanRows(true);
    }
    return true;
}

bool VStreamingParser::EndArray(unsigned)
{
    --m_depth;
    if (1 == m_depth)
    {
        m_inRows = false;
    }
    if (m_nestedAsJson && m_inJsonValue)
    {
        m_jsonText.push_back(']');
        --m_jsonNesting;
        if (m_depth == m_jsonStartDepth)
        {
            EndJsonObject();
        }
    }
    if (m_rowCellsExpected && ROW_DEPTH == m_depth)
    {
        m_rowCellsExpected = false;
    }
    return true;
}

bool VStreamingParser::EndObject(unsigned)
{
    --m_depth;
    if ((ROW_DEPTH - 1 == m_depth) && m_inRows && !m_rowHasCells)
    {
        throw VantuApiExceptions::VApiErrorException(
            "The result page is malformed: a row holds no cells (\"f\").", Support::DIAG_GENERAL_ERROR);
    }
    if (m_nestedAsJson && m_inJsonValue)
    {
        m_jsonText.push_back('}');
        --m_jsonNesting;
        if (m_depth == m_jsonStartDepth)
        {
            EndJsonObject();
        }
    }
    // A cell whose value gave no scalar (an empty array where nested values are not kept as JSON)
    // still holds its column, as NULL, so the cells after it stay in their columns.
    if (CELL_DEPTH - 1 == m_depth && m_cellValueExpected)
    {
        AddCell(nullptr, 0);
    }
    else if ((CELL_DEPTH - 1 == m_depth) && m_rowCellsExpected && (m_column == m_cellColumn))
    {
        throw VantuApiExceptions::VApiErrorException(
            "The result page is malformed: a cell of a row holds no value (\"v\").", Support::DIAG_GENERAL_ERROR);
    }
    if (0 == m_depth)
    {
        if (m_rowOpen)
        {
            m_cache->EndCurrentRow();
            m_rowOpen = false;
        }
        m_cache->MarkDone();
        return false;
    }
    if ((ROW_DEPTH - 1 == m_depth) && m_inRows && m_scanRows && !m_inJsonValue && !m_cellValueExpected)
    {
        return ScanRows();
    }
    return true;
}

bool VStreamingParser::TakeScannedRow(const char* in_at, bool in_first)
{
    // The state the row's events leave where a row is due: the row's start, the previous row ended
    // (its batch handed over), the row open with its cells and its cells' key no longer expected.
    m_objectStart = static_cast<std::size_t>(m_scanner.GetRowStart() - m_start);
    m_lastRowStart = m_objectStart;
    if (NO_OFFSET == m_firstRowStart)
    {
        m_firstRowStart = m_objectStart;
    }
    if (m_rowOpen)
    {
        m_cache->EndCurrentRow();
        m_rowOpen = false;
        if ((0 != m_batchRows) && (++m_rowsInBatch == m_batchRows))
        {
            // Where the key's event leaves the reader, inside the row.
            *m_cursor = m_scanner.GetKeyEnd();
            m_depth = ROW_DEPTH;
            if (!EndBatch())
            {
                return false;
            }
            m_depth = ROW_DEPTH - 1;
            // The row was written in the segment handed over: again, in the one that follows.
            m_scanner.ScanRow(*m_cache, in_at, m_end, in_first);
        }
    }
    m_rowHasCells = true;
    m_rowOpen = true;
    m_rowCellsExpected = false;
    // The cells as AddCell adds them, written in place by the scanner.
    m_cache->AddWrittenCells(m_scanner.GetCellStart(), m_scanner.GetCellEnd(), m_scanner.GetTextEnd());
    m_column = static_cast<int>(m_scanner.GetCellEnd() - m_scanner.GetCellStart());
    return true;
}

bool VStreamingParser::ScanRows(bool in_first)
{
    // The reader goes on from the cursor: a comma and the next row, or the end of the rows.
    const char* at = *m_cursor;
    bool first = in_first;
    while (m_scanner.ScanRow(*m_cache, at, m_end, first))
    {
        if (!TakeScannedRow(at, first))
        {
            return false;
        }
        first = false;
        at = m_scanner.GetRowEnd();
    }
    if (in_first && !first)
    {
        // The reader is where the array has opened: it takes the array's end, or a value, so
        // the comma before a value is passed here. It would refuse the rest, and so does the pass.
        const char* const next = SkipSpace(at);
        if (',' == *next)
        {
            if (']' == *SkipSpace(next + 1))
            {
                return false;
            }
            at = next + 1;
        }
        else if (']' != *next)
        {
            return false;
        }
    }
    *m_cursor = at;
    return true;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
