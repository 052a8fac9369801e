// Maps the rows of one view of a row list into values that point into the mapping.
#pragma once

#include "orvextools/strutil.h"

#include <cstdint>
#include <vector>

namespace Orvex {
class RowForm;
class RowList;

namespace DSI {

class RowlistReader
{
public:
    RowlistReader(RowList& in_rowList, RowForm& in_rowForm);

    // Maps the view holding the row; false when it is in the open last view of several.
    bool MoveToRow(std::uint64_t in_rowNumber);
    // Maps every row of the view; its row count, -1 when there is no such view.
    std::int32_t MoveToBlock(std::uint64_t in_block);
    void MapAllRows(std::uint64_t in_rowCount);
    // No rows.
    void Clear();

    std::uint64_t GetRowCount() const;
    std::uint64_t GetBlockCount() const;
    std::uint64_t GetNonEmptyBlockCount() const;

    // Whether the mapped values hold the current row.
    bool HoldsCurrentRow() const { return (m_rowIndex + 1) * m_columnCount <= m_values.size(); }
    // A value of the current row.
    const val_s& GetValue(std::uint32_t in_column) const { return m_values[m_rowIndex * m_columnCount + in_column]; }

private:
    void ForgetRange();

    RowList& m_rowList;
    RowForm& m_rowForm;
    const std::uint32_t m_columnCount;
    std::vector<val_s> m_values;
    std::uint64_t m_rowIndex;
    std::uint64_t m_firstRow;
    std::uint64_t m_lastRow;
};

} // namespace DSI
} // namespace Orvex
