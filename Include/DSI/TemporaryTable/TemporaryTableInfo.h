// The description of a temporary table before it is made; its creator sets the fields.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class SqlData;
} // namespace Support

namespace DSI {

class IColumn;
class IColumns;
class LongDataCacheTable;

class TemporaryTableInfo
{
public:
    // The columns stay the creator's and outlive the table.
    explicit TemporaryTableInfo(IColumns* in_columns);
    virtual ~TemporaryTableInfo();

    TemporaryTableInfo(const TemporaryTableInfo&) = delete;
    TemporaryTableInfo& operator=(const TemporaryTableInfo&) = delete;

    bool IsLongDataColumn(std::uint16_t in_column) const
    {
        return (in_column < m_isLongDataColumn.size()) && (0 != m_isLongDataColumn[in_column]);
    }

    // The longest bookmark read from the bookmark column.
    std::uint16_t m_bookmarkSize;
    // 0xFFFF: none; else the column count of m_columns.
    std::uint16_t m_bookmarkColumnIndex;
    // Receives the current row's bookmark when long data is read.
    Support::AutoPtr<Support::SqlData> m_bookmarkCache;
    // Added after the columns as the rows' last column.
    Support::AutoPtr<IColumn> m_bookmarkColumn;
    IColumns* m_columns;
    // Non-zero marks a long-data column; columns past the end are not.
    std::vector<std::uint8_t> m_isLongDataColumn;
    // The full values of the long-data columns.
    Support::AutoPtr<LongDataCacheTable> m_cacheTable;
};

} // namespace DSI
} // namespace Orvex
