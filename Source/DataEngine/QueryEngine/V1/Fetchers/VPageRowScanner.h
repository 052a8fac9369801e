// Recognises the rows of a result page in their common shape, {"f":[{"v":"text"},{"v":null},...]}
// with whitespace between the tokens, faster than the general JSON reader: the cells' texts,
// unescaped as the reader unescapes them, and NULLs. Anything else (another key, another value, an
// escape or a byte the reader rejects, the end of the text) is not recognised, and nothing of the
// text is changed, so that the reader can take the row from where the scanner stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VPageRowScanner
{
public:
    // Built in its place in the row's cells, field by field (see the cache's cells).
    struct Cell
    {
        // The text: in the page text, or in the scanner's own text for an unescaped one; null
        // for a NULL cell.
        const char* m_text;
        std::uint32_t m_length;
    };

    // The row after the comma that follows in_at (after whitespace), or with in_first the row at
    // in_at (after whitespace), without a comma; in_end is the text's end, a 0 byte. True when
    // the row is of the common shape: its cells, its start (its '{'), the end of its "f" key and
    // its own end are then given (valid until the next row is scanned).
    bool ScanRow(const char* in_at, const char* in_end, bool in_first = false);

    // The row's cells, GetCellCount() of them.
    const Cell* GetCells() const { return m_cells.data(); }
    std::size_t GetCellCount() const { return m_cellCount; }
    const char* GetRowStart() const { return m_rowStart; }
    const char* GetKeyEnd() const { return m_keyEnd; }
    const char* GetRowEnd() const { return m_rowEnd; }

    // The first byte from in_at that is a quote, a backslash or a control byte (below 0x20);
    // there is one at in_end, a 0 byte, at the latest. Read in vector steps where the machine
    // has them, never past in_end; the portable road is the same search a byte at a time.
    static const char* FindStringStop(const char* in_at, const char* in_end);
    static const char* FindStringStopPortable(const char* in_at);

private:
    // Unescapes the string whose first byte (after the opening quote) is at in_at onto the
    // scanner's text, as the JSON reader would; in_stop is FindStringStop(in_at, in_end). Gives
    // the byte after its closing quote, or null when the reader would reject it (a control byte,
    // the text's end, an invalid escape).
    const char* UnescapeString(const char* in_at, const char* in_stop, const char* in_end);
    // Room for in_bytes more bytes of the scanner's text: where they go.
    char* TextRoom(std::size_t in_bytes)
    {
        if (m_textCapacity - m_textSize < in_bytes)
        {
            GrowText(in_bytes);
        }
        return m_text.get() + m_textSize;
    }
    // Room for in_bytes more, twice as much as there was at least; the row's cells that point
    // into the text follow it.
    void GrowText(std::size_t in_bytes);

    // Reads a string value from in_at (after its opening quote) into the next cell; the byte
    // after its closing quote, or null.
    const char* ReadString(const char* in_at, const char* in_end);
    // The same for a string whose first stop, FindStringStop(in_at, in_end), is not its closing
    // quote.
    const char* ReadEscapedString(const char* in_at, const char* in_stop, const char* in_end);
    // Adds the cell of the plain text from in_text up to in_stop, its closing quote, and those of
    // the cells of the form without whitespace and with plain texts that follow it; gives the
    // byte after the last one's closing quote. out_text is then the text of such a cell after it
    // whose first stop, out_stop, is not its closing quote, or null when no such cell follows.
    const char* AddPlainCells(
        const char* in_text, const char* in_stop, const char* in_end, const char*& out_text, const char*& out_stop);
    // Reads a cell object from in_at (its '{') up to its value, a string or null, into the next
    // cell; the byte after the value, or null.
    const char* ReadCellValue(const char* in_at, const char* in_end);

    // Appends a cell to the row's; inline where the cells are read.
    void AddCell(const char* in_text, std::uint32_t in_length)
    {
        if (m_cellCount == m_cellRoom)
        {
            GrowCells();
        }
        Cell& cell = m_cells[m_cellCount++];
        cell.m_text = in_text;
        cell.m_length = in_length;
    }
    // More room for the row's cells, twice as much at least.
    void GrowCells();

    // The row's cells are the first m_cellCount: the room after them is kept for the next rows.
    std::vector<Cell> m_cells;
    std::size_t m_cellCount = 0;
    // m_cells.size(), kept where the cells are added.
    std::size_t m_cellRoom = 0;
    // The unescaped texts of the row, one after the other.
    std::unique_ptr<char[]> m_text;
    std::size_t m_textSize = 0;
    std::size_t m_textCapacity = 0;
    const char* m_rowStart = nullptr;
    const char* m_keyEnd = nullptr;
    const char* m_rowEnd = nullptr;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
