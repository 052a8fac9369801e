// The rows of one temporary table: their columns (owned copies), the width of each column's cell
// and, for plain storage, the layout of a row: per cell a null indicator, for variable-length
// columns a 32-bit length, then the value, each cell at a multiple of 4.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace Support {
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class DSIResultSetColumn;
class DSIResultSetColumns;
class IColumn;
class IColumns;

struct ColumnProperties
{
    // From the start of a plain row; 0 when compressed.
    std::uint64_t m_offset;
    // Plain: width + 4, + 4 more when variable-length. Compressed: the width.
    std::uint32_t m_size;
    // Binary and character columns.
    bool m_isVariableLength;
};

class RowProperties
{
public:
    // The extra column (may be null) goes after the given columns. Columns must be given.
    RowProperties(IColumns* in_columns, IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize,
        bool in_useCompression);
    RowProperties(const RowProperties& in_other);
    RowProperties& operator=(const RowProperties& in_other);
    ~RowProperties();

    // The cell width of a column: long binary and character columns keep in_maxCachedLOBSize
    // bytes, intervals, exact numerics, GUIDs and times the size of their value types, the rest
    // their octet length (std::runtime_error when that needs more than 32 bits).
    static std::uint32_t GetMaxColumnWidth(const IColumn* in_column, std::uint32_t in_maxCachedLOBSize);

    // Binary and character types: their cells hold a length, and their values are read in pieces.
    static bool IsVariableLength(const Support::SqlTypeMetadata& in_type);

    // Catalog, schema, table and column name, each quoted, joined by periods.
    Support::orvex_wstring GetQualifiedColumnName(std::uint16_t in_column) const;

    // One cell of a plain row; null data writes NULL. "TempTableCellOverflow" for a value longer
    // than the cell holds.
    void WriteData(std::uint16_t in_column, const void* in_data, std::uint32_t in_length,
        unsigned char* io_rowBuffer) const;

    // The value of a cell of a plain row, null for NULL; a fixed-length value has its full width.
    const unsigned char* RetrieveData(std::uint16_t in_column, const unsigned char* in_rowBuffer,
        std::uint32_t& out_length) const;

    // Hands a non-NULL value to the holder from the offset, at most in_maxSize bytes (-1: all) of
    // a variable-length value; a fixed-length value goes whole. An attached holder points at the
    // value. True when bytes remain. The holder's NULL flag is left alone.
    bool WriteSqlData(std::uint16_t in_column, const unsigned char* in_value, std::uint32_t in_length,
        Support::SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) const;

    bool UsesCompression() const { return m_useCompression; }
    std::uint64_t GetMaxRowSize() const { return m_maxRowSize; }
    std::uint16_t GetColumnCount() const { return m_columnCount; }
    // The owned copies, the extra column last.
    const IColumns& GetColumns() const;
    const ColumnProperties& GetColumnProperties(std::uint16_t in_column) const { return m_colProperties[in_column]; }
    std::int16_t GetExtraColumnIndex() const { return m_extraColumnIndex; }
    bool HasExtraColumn() const { return m_hasExtraColumn; }

private:
    void FillOwnedMetadata(const IColumns& in_columns, IColumn* in_extraColumn);
    static Support::AutoPtr<DSIResultSetColumn> CopyIColumn(const IColumn& in_column);
    void PrepareRowInfo(std::uint32_t in_maxCachedLOBSize);
    void PrepareColumnInfo(std::uint16_t in_column, std::uint32_t in_maxCachedLOBSize);
    // "SwapInvalidColumnNum" past the last column.
    void CheckColumn(std::uint16_t in_column) const;

    bool m_useCompression;
    std::uint64_t m_maxRowSize;
    std::uint16_t m_columnCount;
    Support::AutoPtr<DSIResultSetColumns> m_columns;
    std::vector<ColumnProperties> m_colProperties;
    std::int16_t m_extraColumnIndex;
    bool m_hasExtraColumn;
};

} // namespace DSI
} // namespace Orvex
