// The type information of an OLE DB caller: every row of the wrapped result read once and
// converted (OLE DB type codes, booleans, searchability from 1), the best SQL type of each OLE DB
// type code marked, and the rows kept in memory ordered by OLE DB type code, best match first.
#pragma once

#include "DSI/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/OLEDB/SchemaResultAdapter.h"
#include "Support/AutoArrayPtr.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Orvex {
namespace DSI {

class ProviderTypesResultAdapter : public SchemaResultAdapter
{
public:
    // The OLE DB type-code and best-match restrictions of the call.
    ProviderTypesResultAdapter(bool in_hasDataType, std::uint16_t in_dataType, bool in_hasBestMatch, bool in_bestMatch);
    ~ProviderTypesResultAdapter() override;

    void CloseCursor() override;
    void SetDataNeeded(std::uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // The assertion "Should never be called!".
    void MarkCell(std::uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    // The number of rows in the range.
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    IColumns* GetSelectColumns() override;
    // DSI_FORWARD_ONLY only (an assertion otherwise): back to the first row of the range.
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(std::uint32_t in_rowsetSize) override;
    // DSI_DIR_NEXT only (an assertion otherwise).
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;
    // Reads and converts every row of the result, then fixes the range.
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    // A cell: no array for NULL.
    typedef Support::AutoArrayPtr<unsigned char> Cell;
    typedef std::vector<Cell> Row;
    // The OLE DB type code, then whether the row is not the best match.
    typedef std::pair<std::uint16_t, bool> Key;
    typedef std::multimap<Key, Row> Rows;

    void LoadRows();

    Rows m_rows;
    Rows::iterator m_first;
    Rows::iterator m_end;
    Rows::iterator m_current;
    std::vector<bool> m_dataNeeded;
    bool m_isPositioned;
    bool m_hasDataType;
    std::uint16_t m_dataType;
    bool m_hasBestMatch;
    bool m_bestMatch;
    Support::AutoPtr<ColumnsMetadataAdapter> m_selectColumns;
};

} // namespace DSI
} // namespace Orvex
