// Recognises the rows of a result page in their common shape, {"f":[{"v":"text"},{"v":null},...]}
// with whitespace between the tokens, faster than the general JSON reader: the cells' texts,
// unescaped as the reader unescapes them, and NULLs. Anything else (another key, another value, an
// escape or a byte the reader rejects, the end of the text) is not recognised, and nothing of the
// text is changed, so that the reader can take the row from where the scanner stopped.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"

#include <cstddef>
#include <cstdint>

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VPageRowScanner
{
public:
    // The row after the comma that follows in_at (after whitespace), or with in_first the row at
    // in_at (after whitespace), without a comma; in_end is the text's end, a 0 byte. True when
    // the row is of the common shape: its start (its '{'), the end of its "f" key and its own end
    // are then given (valid until the next row is scanned), and its cells are written in place
    // after the cache writer's row so far, for AddWrittenCells to add. The cache is otherwise as
    // it was.
    bool ScanRow(VRestResponseCache& io_cache, const char* in_at, const char* in_end, bool in_first = false);

    // Where the row's cells begin and end and where their texts end in the writer's segment, for
    // AddWrittenCells.
    std::size_t GetCellStart() const { return m_cellStart; }
    std::size_t GetCellEnd() const { return m_cellEnd; }
    std::size_t GetTextEnd() const { return m_textEnd; }
    const char* GetRowStart() const { return m_rowStart; }
    const char* GetKeyEnd() const { return m_keyEnd; }
    const char* GetRowEnd() const { return m_rowEnd; }

    // The first byte from in_at that is a quote, a backslash or a control byte (below 0x20);
    // there is one at in_end, a 0 byte, at the latest. Read in vector steps where the machine
    // has them, never past in_end; the portable road is the same search a byte at a time.
    static const char* FindStringStop(const char* in_at, const char* in_end);
    static const char* FindStringStopPortable(const char* in_at);

private:
    class Writer;

    // ScanRow's scan in the writer's room; false too where the room is full (the writer tells).
    bool ScanRow(Writer& io_writer, const char* in_at, const char* in_end, bool in_first);

    std::size_t m_cellStart = 0;
    std::size_t m_cellEnd = 0;
    std::size_t m_textEnd = 0;
    const char* m_rowStart = nullptr;
    const char* m_keyEnd = nullptr;
    const char* m_rowEnd = nullptr;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
