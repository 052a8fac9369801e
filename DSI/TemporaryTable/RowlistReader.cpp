/*
 * Reads rows back from a row list by row number or by block. Either move makes one view current
 * and maps its rows into m_values, a flat table of rows times columns. The row range of that view
 * is remembered, so moves within it need no call to the row list.
 */
#include "DSI/TemporaryTable/RowlistReader.h"

#include "DSI/TemporaryTable/RowForm.h"
#include "DSI/TemporaryTable/RowList.h"
#include "Support/OrvexThrow.h"

#include <stdexcept>

namespace Orvex {
namespace DSI {

namespace {

// Marks the range as unknown; MoveToRow tests m_firstRow against it before trusting the range.
const std::uint64_t NONE = ~static_cast<std::uint64_t>(0);

} // namespace

RowlistReader::RowlistReader(RowList& in_rowList, RowForm& in_rowForm) :
    m_rowList(in_rowList),
    m_rowForm(in_rowForm),
    m_columnCount(rowform_cols(in_rowForm.Get())),
    m_rowIndex(0),
    m_firstRow(NONE),
    m_lastRow(NONE)
{
}

void RowlistReader::ForgetRange()
{
    m_firstRow = NONE;
    m_lastRow = NONE;
}

bool RowlistReader::MoveToRow(std::uint64_t in_rowNumber)
{
    // With rows 100 to 149 mapped, a move to row 120 just sets the index to 20.
    if ((NONE != m_firstRow) && (m_firstRow <= in_rowNumber) && (in_rowNumber <= m_lastRow))
    {
        m_rowIndex = in_rowNumber - m_firstRow;
        return true;
    }
    std::int64_t lastRow = 0;
    const std::int64_t first = rowlist_move_to_row(m_rowList.Get(), in_rowNumber, lastRow);
    if (first < -1)
    {
        ORVEX_THROW(std::runtime_error("rowlist_move_to_row() failed"));
    }
    // -1 means that there is no such row, which is an ordinary result; values below it are
    // failures and throw.
    if (-1 == first)
    {
        ForgetRange();
        return false;
    }
    m_firstRow = static_cast<std::uint64_t>(first);
    m_lastRow = static_cast<std::uint64_t>(lastRow);
    MapAllRows(m_lastRow - m_firstRow + 1);
    m_rowIndex = in_rowNumber - m_firstRow;
    return true;
}

// Row i starts at i times the column count: with 3 columns, row 20 begins at element 60. The row
// list must already be on the wanted view, since rows are fetched by their index in it.
void RowlistReader::MapAllRows(std::uint64_t in_rowCount)
{
    m_values.resize(static_cast<std::size_t>(in_rowCount * m_columnCount));
    for (std::uint64_t i = 0; i < in_rowCount; ++i)
    {
        rowform_map(m_rowForm.Get(), m_values.data() + i * m_columnCount, rowlist_val(m_rowList.Get(), i).ptr);
    }
}

std::int32_t RowlistReader::MoveToBlock(std::uint64_t in_block)
{
    if (in_block >= rowlist_count(m_rowList.Get()))
    {
        return -1;
    }
    if (rowlist_view(m_rowList.Get(), in_block))
    {
        ORVEX_THROW(std::runtime_error("rowlist_view() failed"));
    }
    const std::uint32_t rows = rowlist_rows(m_rowList.Get());
    MapAllRows(rows);
    // The view has changed and its absolute row numbers are not known here, so the next MoveToRow
    // has to ask the row list.
    ForgetRange();
    return static_cast<std::int32_t>(rows);
}

void RowlistReader::Clear()
{
    if (rowlist_clear(m_rowList.Get()))
    {
        ORVEX_THROW(std::runtime_error("rowlist_clear() failed"));
    }
    m_values.clear();
    ForgetRange();
}

std::uint64_t RowlistReader::GetRowCount() const
{
    return rowlist_rowcount(m_rowList.Get());
}

std::uint64_t RowlistReader::GetBlockCount() const
{
    return rowlist_count(m_rowList.Get());
}

std::uint64_t RowlistReader::GetNonEmptyBlockCount() const
{
    return rowlist_nonempty_count(m_rowList.Get());
}

} // namespace DSI
} // namespace Orvex
