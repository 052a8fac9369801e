// The texts a FLOAT64 column's character forms write for the cells of a page's next rows, written
// in one run for a reader that takes the column's cells as text one row after another, so that
// its next reads find them written. A column whose service texts are mostly the formatter's own
// (which the converter takes as they are) keeps the one-cell road.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/Utils/CellValues/VDoubleToCConverter.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"

#include <cstdint>
#include <memory>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VDoubleTextsAhead
{
public:
    // Rows read one after another before texts are written ahead (a reader of a row or two pays
    // for none), and the most rows written at once.
    static constexpr std::uint32_t ONWARD_READS = 4;
    static constexpr std::uint32_t BLOCK = 128;
    // The cells whose service texts a write looks at first, and the rows then read one by one
    // when most of those texts were the formatter's.
    static constexpr std::uint32_t SAMPLE = 16;
    static constexpr std::uint32_t TOLD_ROWS = 4096;

    // The first row after those read one by one after a look at the texts (no reads are noted
    // for those).
    std::int64_t GetOneByOneUntil() const { return m_oneByOneUntil; }

    // Notes a read of the cell of row in_row, which holds no text.
    void NoteRead(std::int64_t in_row)
    {
        m_onward = (in_row == m_lastRow + 1) ? m_onward + 1 : 1;
        m_lastRow = in_row;
    }

    // Sets out row in_row's cell (the result's row number) with the text written ahead of it, the
    // double it was written from beside it, where one is held; false, the cell untouched, where
    // none is. Notes no read: the rows written count as read one after another up to the last of
    // them.
    bool SetOutHeld(std::int64_t in_row, Support::SqlRunCell& out_cell) const
    {
        const std::uint64_t at = static_cast<std::uint64_t>(in_row - m_first);
        if ((at >= m_count) || (m_lengths[at] < 0))
        {
            return false;
        }
        out_cell.m_alone = false;
        out_cell.m_written = true;
        out_cell.m_value = &m_values[at];
        out_cell.m_length = sizeof(double);
        out_cell.m_text = m_texts.get() + at * VDoubleToCConverter::TEXT_ROOM;
        out_cell.m_textLength = m_lengths[at];
        return true;
    }

    // Whether texts are to be written from row in_row, which holds none: it is not of the
    // rows written, the last reads were of rows one after another, and no look at the texts
    // before has the rows up to it read one by one.
    bool IsToWrite(std::int64_t in_row) const
    {
        return (m_onward >= ONWARD_READS) && (static_cast<std::uint64_t>(in_row - m_first) >= m_count) &&
            (in_row >= m_oneByOneUntil);
    }

    // Writes the texts of the cells of column in_column in the in_count rows (at most BLOCK) of
    // in_rows, the first being row in_row: of those whose value the page read (the texts of all
    // others are not held), in place of the texts written before. Where the service texts of the
    // first SAMPLE cells with values are mostly the formatter's, writes none and has the next
    // TOLD_ROWS rows read one by one; false then. The texts are looked at so once in TOLD_ROWS
    // rows.
    bool Write(std::int64_t in_row, const VRestResponseCache::RowRun& in_rows, std::uint32_t in_count,
        std::uint16_t in_column);

    // Holds no texts (those of a page that is gone, say).
    void DropTexts() { m_count = 0; }

    // Holds no texts, counts no reads and has looked at no texts.
    void Clear();

private:
    std::int64_t m_first = 0;
    std::uint32_t m_count = 0;
    std::int64_t m_lastRow = -1;
    std::uint32_t m_onward = 0;
    // The first row that may be written after a look at the texts found them the formatter's.
    std::int64_t m_oneByOneUntil = 0;
    // The first row whose write looks at the texts again.
    std::int64_t m_lookedUntil = 0;
    // BLOCK rooms of TEXT_ROOM bytes, made at the first write, and each row's text length (-1:
    // none).
    std::unique_ptr<char[]> m_texts;
    std::int32_t m_lengths[BLOCK];
    // Each held text's value.
    double m_values[BLOCK];
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
