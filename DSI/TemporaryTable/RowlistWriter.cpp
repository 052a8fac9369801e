/*
 * Collects the values of one row column by column and appends the finished row to a row list.
 * WriteDataToBuffer either keeps a pointer to the caller's bytes or copies them into
 * m_writeBuffer, and AddRow turns both kinds into one array of values, sizes the row and writes
 * it. After each row the collected values are cleared, and a view that has grown to the chunk size
 * is flushed.
 */
#include "DSI/TemporaryTable/RowlistWriter.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/TemporaryTable/RowForm.h"
#include "DSI/TemporaryTable/RowList.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <stdexcept>

namespace Orvex {
namespace DSI {

namespace {

const val_s NULL_VALUE{nullptr, -1};
const std::int32_t NULL_SPAN = -1;
// Tells AddRow that m_values already holds the final pointer or null for this column.
const std::int32_t NOT_COPIED = -2;

} // namespace

// Columns start as null in both modes, so one that is not written before AddRow is stored as null.
RowlistWriter::RowlistWriter(RowList& in_rowList, RowForm& in_rowForm, std::uint32_t in_viewChunkSize, bool in_directWrite) :
    m_rowForm(in_rowForm),
    m_rowList(in_rowList),
    m_values(rowform_cols(in_rowForm.Get()), NULL_VALUE),
    m_viewChunkSize(in_viewChunkSize),
    m_directWrite(in_directWrite),
    m_valueSpans(m_values.size(), std::make_pair(0u, in_directWrite ? NOT_COPIED : NULL_SPAN)),
    m_rowCount(0)
{
    m_writeBuffer.reserve(128);
}

void RowlistWriter::WriteDataToBuffer(std::uint16_t in_column, Support::SqlData& in_data, std::uint32_t in_length,
    bool in_copy)
{
    ORVEX_ASSERT_THROW(in_column < m_values.size());
    const bool isNull = in_data.IsNull();
    if (m_directWrite && !in_copy)
    {
        // The bytes are not copied here, so the caller must keep them unchanged until AddRow has
        // run.
        m_values[in_column] = isNull ? NULL_VALUE
                                     : val_s{reinterpret_cast<const char*>(in_data.GetBuffer()), static_cast<int>(in_length)};
        m_valueSpans[in_column].second = NOT_COPIED;
        return;
    }
    if (isNull)
    {
        m_valueSpans[in_column] = std::make_pair(0u, NULL_SPAN);
        return;
    }
    const char* bytes = reinterpret_cast<const char*>(in_data.GetBuffer());
    // Offsets are kept instead of pointers because a later insert may move the buffer. Writing
    // "ab" and then "cde" gives the spans (0, 2) and (2, 3).
    m_valueSpans[in_column] = std::make_pair(static_cast<std::uint32_t>(m_writeBuffer.size()), static_cast<std::int32_t>(in_length));
    m_writeBuffer.insert(m_writeBuffer.end(), bytes, bytes + in_length);
}

bool RowlistWriter::AddRow()
{
    rowlist_s* list = m_rowList.Get();
    // Appending needs the last view current: the row list would stop the process otherwise.
    if (list->_viewno != list->_viewv_count - 1)
    {
        ErrorSites::ThrowInvalidOperation("RowlistWriter::AddRow", __FILE__, __LINE__);
    }
    // The buffer no longer grows at this point, so offsets can now become pointers.
    for (std::size_t c = 0; c < m_values.size(); ++c)
    {
        const std::pair<std::uint32_t, std::int32_t>& span = m_valueSpans[c];
        if (NOT_COPIED != span.second)
        {
            m_values[c] = (NULL_SPAN == span.second) ? NULL_VALUE : val_s{m_writeBuffer.data() + span.first, span.second};
        }
    }
    // The size is computed first because the row is formed directly in the space the row list
    // allocates.
    const std::uint32_t size = rowform_size(m_rowForm.Get(), m_values.data());
    void* row = rowlist_alloc(list, size);
    if (!row)
    {
        ORVEX_THROW(std::runtime_error("rowlist_alloc() failed"));
    }
    rowform_put(m_rowForm.Get(), m_values.data(), val_s{static_cast<const char*>(row), static_cast<int>(size)});
    // The row is cleared and counted before the flush, so if the flush throws, the row already
    // counts as added.
    ClearWriteBuffer();
    ++m_rowCount;
    // True tells the caller that this row completed a chunk and that it was flushed.
    if (rowlist_last_view_size(list) >= m_viewChunkSize)
    {
        FlushDataBlock();
        return true;
    }
    return false;
}

bool RowlistWriter::FlushDataBlock()
{
    rowlist_set_view_size(m_rowList.Get(), m_viewChunkSize);
    if (rowlist_flush(m_rowList.Get()))
    {
        ORVEX_THROW(std::runtime_error("rowlist_flush() failed"));
    }
    return false;
}

void RowlistWriter::Clear()
{
    if (rowlist_clear(m_rowList.Get()))
    {
        ORVEX_THROW(std::runtime_error("rowlist_clear() failed"));
    }
    ClearWriteBuffer();
    m_rowCount = 0;
}

// Spans go back to the mode's starting value, so nothing from the last row leaks into the next.
void RowlistWriter::ClearWriteBuffer()
{
    std::fill(m_values.begin(), m_values.end(), NULL_VALUE);
    std::fill(m_valueSpans.begin(), m_valueSpans.end(), std::make_pair(0u, m_directWrite ? NOT_COPIED : NULL_SPAN));
    m_writeBuffer.clear();
}

} // namespace DSI
} // namespace Orvex
