// The base of forward-only result sets: next-row moves only, no cell marking, no bulk fetch
// unless a derived class supplies one; counts the current row and keeps per-column data-needed
// flags. The derived class supplies the rows, the cells and the columns.
#pragma once

#include "DSI/IResult.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class DSISimpleResultSet : public IResult
{
public:
    DSISimpleResultSet();

    // Counts the rows fetched, so that the counter names the last row fetched.
    std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override;
    // Not started again; the row counter restarts at the next move.
    void CloseCursor() override;
    // Grows the flags to the column count when the column is beyond them.
    void SetDataNeeded(std::uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    // "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool IsBulkFetchSupported(std::set<std::uint32_t>& in_columns) override;
    // DSI_FORWARD_ONLY only: "CursorTypeNotSupported" with the type otherwise.
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(std::uint32_t in_rowsetSize) override;
    // DSI_DIR_NEXT only ("ResultSetTraverseDirNotSupported" with the direction otherwise); the
    // offset is ignored.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

protected:
    virtual void DoCloseCursor() = 0;
    // "FuncNotSupported" unless overridden.
    virtual std::uint32_t DoBulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors);
    // True when the cursor now stands on a row.
    virtual bool MoveToNextRow() = 0;

    // Row 0 on the first call after a start, else the next row.
    void IncCurrRow();
    // As in_rows calls of IncCurrRow.
    void IncCurrRows(std::uint64_t in_rows);

    bool m_hasStartedFetch;
    // 0-based number of the row the cursor stands on.
    std::uint64_t m_currentRow;
    std::vector<std::uint8_t> m_dataNeededColumns;
};

} // namespace DSI
} // namespace Orvex
