// Collects the values of one row and appends the row, laid out by the row format, to the row list;
// closes the view once it has reached the view chunk size. Direct mode keeps pointers into the
// callers' holders until the row is added; copy mode copies each value at once.
#pragma once

#include "orvextools/strutil.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvex {
class RowForm;
class RowList;

namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class RowlistWriter
{
public:
    RowlistWriter(RowList& in_rowList, RowForm& in_rowForm, std::uint32_t in_viewChunkSize, bool in_directWrite);

    // The first in_length bytes of the value (or its NULL) for the column of the row; with
    // in_copy they are copied in direct mode too, for a holder that changes before the row is added.
    void WriteDataToBuffer(std::uint16_t in_column, Support::SqlData& in_data, std::uint32_t in_length,
        bool in_copy = false);
    // Appends the row; true when that closed the view. Columns not written are NULL.
    // "InvalidOperation" while a reader has an older view current.
    bool AddRow();
    // Closes the last view. False.
    bool FlushDataBlock();
    // No rows.
    void Clear();
    void ClearWriteBuffer();

    std::uint64_t GetRowCount() const { return m_rowCount; }

private:
    RowForm& m_rowForm;
    RowList& m_rowList;
    std::vector<val_s> m_values;
    const std::uint32_t m_viewChunkSize;
    const bool m_directWrite;
    std::vector<char> m_writeBuffer;
    // Offset into the write buffer and length of each column: -1 NULL, -2 (direct mode) not copied.
    std::vector<std::pair<std::uint32_t, std::int32_t>> m_valueSpans;
    std::uint64_t m_rowCount;
};

} // namespace DSI
} // namespace Orvex
