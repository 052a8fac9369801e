/*
 * Works out how each column of a temporary table row is stored and moves single values in and out
 * of a row buffer. The constructor copies the column metadata, then PrepareRowInfo walks the
 * columns once to fix the size of each cell and of the row. WriteData and RetrieveData rely on
 * those numbers: a cell is a null indicator, a length for character and binary types, then the
 * value. WriteSqlData hands a value, or a part of it, to an SqlData.
 */
#include "DSI/TemporaryTable/RowProperties.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <stdexcept>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Only the first byte carries the flag, 0 for null and 1 for a value; the full four keep what
// follows at a multiple of 4 from the row start. RowBlockProperties::Validate uses the same layout
// with literal numbers, so both must change together.
const std::uint32_t NULL_INDICATOR_SIZE = 4;
const std::uint32_t LENGTH_SIZE = 4;

std::uint64_t RoundUpTo4(std::uint64_t in_value)
{
    // Adding 3 and clearing the two low bits takes 5 to 8 and leaves 8 as it is.
    return (in_value + 3) & ~static_cast<std::uint64_t>(3);
}

std::uint32_t GetOctetLengthAndThrowIfNot32Bit(const SqlTypeMetadata& in_type)
{
    const std::uint64_t length = static_cast<std::uint64_t>(in_type.GetOctetLength());
    // The cast to unsigned turns a negative length into a huge one, which is refused here too.
    if (length > 0xFFFFFFFFull)
    {
        throw std::runtime_error("RowProperties::GetMaxColumnWidth(): Columns with an octet length greater than "
                                 "2^32 - 1 are not supported.");
    }
    return static_cast<std::uint32_t>(length);
}

// The sizes of the interval value types, by TDWType.
std::uint32_t IntervalWidth(TDWType in_type)
{
    switch (in_type)
    {
    case TDW_SQL_INTERVAL_DAY:
    case TDW_SQL_INTERVAL_HOUR:
    case TDW_SQL_INTERVAL_MINUTE:
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_YEAR:
        return 8;
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
    case TDW_SQL_INTERVAL_SECOND:
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return 12;
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
        return 16;
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
        return 20;
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
        return 24;
    default:
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_type));
    }
}

[[noreturn]] void ThrowCellOverflow(const orvex_wstring& in_name, std::uint32_t in_capacity, std::uint32_t in_length)
{
    ErrorSites::Raise(DSIMessageKey::TempTableCellOverflow,
        {in_name, NumberConverter::ConvertUInt32ToWString(in_capacity), NumberConverter::ConvertUInt32ToWString(in_length)});
}

// Double quotes doubled, the whole in double quotes.
orvex_wstring EscapeAndQuoteSQLIdentifier(const orvex_wstring& in_name)
{
    orvex_wstring escaped(in_name);
    // Inner quotes are doubled before the outer ones are added; the other order would double those
    // as well.
    escaped.Replace(orvex_wstring("\""), orvex_wstring("\"\""));
    return orvex_wstring("\"") + escaped + orvex_wstring("\"");
}

} // namespace

// The order matters: the metadata is copied first, the column count is then taken from the copy so
// that it includes the extra column, and PrepareRowInfo needs that count. The caller's columns are
// read only during construction.
RowProperties::RowProperties(IColumns* in_columns, IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize,
    bool in_useCompression) :
    m_useCompression(in_useCompression),
    m_maxRowSize(0),
    m_columnCount(0),
    m_extraColumnIndex(-1),
    m_hasExtraColumn(nullptr != in_extraColumn)
{
    ORVEX_ASSERT_THROW(nullptr != in_columns);
    ORVEX_ASSERT_THROW(0 < in_columns->GetColumnCount());
    FillOwnedMetadata(*in_columns, in_extraColumn);
    if (m_hasExtraColumn)
    {
        // The extra column is appended last, so with 3 ordinary columns its index is 3; without
        // one the index stays -1.
        m_extraColumnIndex = static_cast<std::int16_t>(m_columns->GetColumnCount() - 1);
    }
    m_columnCount = m_columns->GetColumnCount();
    PrepareRowInfo(in_maxCachedLOBSize);
}

RowProperties::RowProperties(const RowProperties& in_other) :
    m_useCompression(in_other.m_useCompression),
    m_maxRowSize(in_other.m_maxRowSize),
    m_columnCount(in_other.m_columnCount),
    m_colProperties(in_other.m_colProperties),
    m_extraColumnIndex(in_other.m_extraColumnIndex),
    m_hasExtraColumn(in_other.m_hasExtraColumn)
{
    // The other object's list already contains its extra column, so none is passed; passing it
    // would append it twice.
    FillOwnedMetadata(*in_other.m_columns, nullptr);
}

RowProperties& RowProperties::operator=(const RowProperties& in_other)
{
    if (this != &in_other)
    {
        // The copies are built before a member changes, so an exception while cloning leaves this
        // object as it was.
        FillOwnedMetadata(*in_other.m_columns, nullptr);
        m_useCompression = in_other.m_useCompression;
        m_maxRowSize = in_other.m_maxRowSize;
        m_columnCount = in_other.m_columnCount;
        m_colProperties = in_other.m_colProperties;
        m_extraColumnIndex = in_other.m_extraColumnIndex;
        m_hasExtraColumn = in_other.m_hasExtraColumn;
    }
    return *this;
}

RowProperties::~RowProperties() = default;

const IColumns& RowProperties::GetColumns() const
{
    return *m_columns;
}

// Builds the complete list in a local and moves it into m_columns only at the end, replacing the
// earlier list in one step. The extra column, if there is one, goes last, which the constructor
// relies on for its index.
void RowProperties::FillOwnedMetadata(const IColumns& in_columns, IColumn* in_extraColumn)
{
    AutoPtr<DSIResultSetColumns> columns(new DSIResultSetColumns(true));
    const std::uint16_t count = in_columns.GetColumnCount();
    for (std::uint16_t c = 0; c < count; ++c)
    {
        columns->AddColumn(AutoPtr<IColumn>(CopyIColumn(*in_columns.GetColumn(c))));
    }
    if (in_extraColumn)
    {
        columns->AddColumn(AutoPtr<IColumn>(CopyIColumn(*in_extraColumn)));
    }
    m_columns = std::move(columns);
}

// Clones both the type and the column metadata, so the result does not share them with the source
// column.
AutoPtr<DSIResultSetColumn> RowProperties::CopyIColumn(const IColumn& in_column)
{
    AutoPtr<SqlTypeMetadata> type = in_column.GetMetadata()->Clone();
    AutoPtr<DSIColumnMetadata> metadata(in_column.GetColumnMetadata()->Clone());
    return AutoPtr<DSIResultSetColumn>(new DSIResultSetColumn(std::move(type), std::move(metadata)));
}

void RowProperties::PrepareRowInfo(std::uint32_t in_maxCachedLOBSize)
{
    // The sizes below are accumulated, so a second run on the same object would add to the old
    // totals; both checks prevent that.
    ORVEX_ASSERT_THROW(0 == m_maxRowSize);
    ORVEX_ASSERT_THROW(m_colProperties.empty());
    m_colProperties.reserve(m_columnCount);
    for (std::uint16_t c = 0; c < m_columnCount; ++c)
    {
        PrepareColumnInfo(c, in_maxCachedLOBSize);
    }
    if (!m_useCompression)
    {
        m_maxRowSize = RoundUpTo4(m_maxRowSize);
    }
}

// Adds one column to the running row size. Columns must come in index order, because the entry is
// pushed at the back and the offset is the sum of the cells before it.
void RowProperties::PrepareColumnInfo(std::uint16_t in_column, std::uint32_t in_maxCachedLOBSize)
{
    const IColumn* column = m_columns->GetColumn(in_column);
    const std::uint32_t width = GetMaxColumnWidth(column, in_maxCachedLOBSize);
    ColumnProperties properties{0, width, IsVariableLength(*column->GetMetadata())};
    if (m_useCompression)
    {
        // With compression just the bare widths are summed and the offset stays 0; the cell
        // arithmetic of WriteData and RetrieveData rests on the other branch.
        m_maxRowSize += width;
    }
    else
    {
        // m_size is the unrounded cell size, while the row advances by the rounded one. A
        // character column of 10 bytes has size 18 and takes 20, so the next cell starts 20
        // further on, yet the capacity check still allows exactly 10.
        properties.m_size = width + NULL_INDICATOR_SIZE + (properties.m_isVariableLength ? LENGTH_SIZE : 0);
        properties.m_offset = m_maxRowSize;
        m_maxRowSize += RoundUpTo4(properties.m_size);
    }
    m_colProperties.push_back(properties);
}

bool RowProperties::IsVariableLength(const SqlTypeMetadata& in_type)
{
    return in_type.IsBinaryType() || in_type.IsCharacterType() || in_type.IsWideCharacterType();
}

// Gives the bytes a value needs without null indicator and length. The order of the tests decides
// where a type might match more than one: character and binary types go first, and BIGINT is taken
// before the general exact numeric case so that it gets 8 rather than 68.
std::uint32_t RowProperties::GetMaxColumnWidth(const IColumn* in_column, std::uint32_t in_maxCachedLOBSize)
{
    ORVEX_ASSERT_THROW(nullptr != in_column);
    const SqlTypeMetadata& type = *in_column->GetMetadata();
    if (IsVariableLength(type))
    {
        // A LOB column is sized by the caching limit instead of its declared length, so longer
        // values do not fit the cell and WriteData refuses them.
        return type.IsLOBType() ? in_maxCachedLOBSize : GetOctetLengthAndThrowIfNot32Bit(type);
    }
    if (type.IsIntervalType())
    {
        return IntervalWidth(type.GetTDWType());
    }
    if (SQL_BIGINT == type.GetSqlType())
    {
        return 8;
    }
    if (type.IsExactNumericType())
    {
        return 68;
    }
    if (SQL_GUID == type.GetSqlType())
    {
        return 20;
    }
    if ((SQL_TIME == type.GetSqlType()) || (SQL_TYPE_TIME == type.GetSqlType()))
    {
        return 12;
    }
    return GetOctetLengthAndThrowIfNot32Bit(type);
}

// Builds the name used in the overflow message. Null parts before the first present one leave
// nothing behind, but a null part after it still leaves its dot: catalog db, no schema, table t
// and column c give "db".."t"."c".
orvex_wstring RowProperties::GetQualifiedColumnName(std::uint16_t in_column) const
{
    const IColumn* column = m_columns->GetColumn(in_column);
    orvex_wstring names[4];
    column->GetCatalogName(names[0]);
    column->GetSchemaName(names[1]);
    column->GetTableName(names[2]);
    column->GetName(names[3]);
    orvex_wstring qualified("");
    for (const orvex_wstring& name : names)
    {
        if (!qualified.IsEmpty())
        {
            qualified += orvex_wstring(".");
        }
        if (!name.IsNull())
        {
            qualified += EscapeAndQuoteSQLIdentifier(name);
        }
    }
    return qualified;
}

void RowProperties::CheckColumn(std::uint16_t in_column) const
{
    if (in_column >= m_colProperties.size())
    {
        ErrorSites::Raise(DSIMessageKey::SwapInvalidColumnNum);
    }
}

// Stores one value in its cell. A null pointer means SQL null; a non-null pointer with length 0 is
// an empty value and keeps the indicator at 1. The buffer must hold a whole row of this layout.
void RowProperties::WriteData(std::uint16_t in_column, const void* in_data, std::uint32_t in_length,
    unsigned char* io_rowBuffer) const
{
    CheckColumn(in_column);
    const ColumnProperties& properties = m_colProperties[in_column];
    unsigned char* cell = io_rowBuffer + properties.m_offset;
    if (!in_data)
    {
        // The rest of the cell keeps its old bytes, which is harmless as RetrieveData stops at the
        // indicator.
        cell[0] = 0;
        return;
    }
    std::uint32_t capacity = properties.m_size - NULL_INDICATOR_SIZE;
    unsigned char* value = cell + NULL_INDICATOR_SIZE;
    if (properties.m_isVariableLength)
    {
        capacity -= LENGTH_SIZE;
        value += LENGTH_SIZE;
    }
    // Checked before the cell is touched, so a refused value leaves the old one intact.
    if (in_length > capacity)
    {
        ThrowCellOverflow(GetQualifiedColumnName(in_column), capacity, in_length);
    }
    cell[0] = 1;
    if (properties.m_isVariableLength)
    {
        std::memcpy(cell + NULL_INDICATOR_SIZE, &in_length, LENGTH_SIZE);
    }
    if (0 != in_length)
    {
        std::memcpy(value, in_data, in_length);
    }
}

// Returns a pointer into the row buffer, not a copy, so it lasts only as long as the buffer does.
// For a null cell it returns null and leaves out_length unset, so test the pointer before using
// the length.
const unsigned char* RowProperties::RetrieveData(std::uint16_t in_column, const unsigned char* in_rowBuffer,
    std::uint32_t& out_length) const
{
    CheckColumn(in_column);
    const ColumnProperties& properties = m_colProperties[in_column];
    const unsigned char* cell = in_rowBuffer + properties.m_offset;
    if (0 == cell[0])
    {
        return nullptr;
    }
    if (properties.m_isVariableLength)
    {
        std::memcpy(&out_length, cell + NULL_INDICATOR_SIZE, LENGTH_SIZE);
        return cell + NULL_INDICATOR_SIZE + LENGTH_SIZE;
    }
    // Fixed-length cells store no length, so the whole width is reported whatever length WriteData
    // was given.
    out_length = properties.m_size - NULL_INDICATOR_SIZE;
    return cell + NULL_INDICATOR_SIZE;
}

// Passes a value on in pieces and returns true while bytes remain after this piece. Offset and
// maximum size affect variable-length columns alone; a fixed-length value goes over whole, though
// its offset is still range-checked.
bool RowProperties::WriteSqlData(std::uint16_t in_column, const unsigned char* in_value, std::uint32_t in_length,
    SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) const
{
    CheckColumn(in_column);
    // An offset equal to the length is allowed and yields an empty last piece.
    if ((in_offset < 0) || (static_cast<std::uint32_t>(in_offset) > in_length))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    const unsigned char* bytes = in_value;
    std::uint32_t count = in_length;
    bool more = false;
    if (m_colProperties[in_column].m_isVariableLength)
    {
        bytes += in_offset;
        count = in_length - static_cast<std::uint32_t>(in_offset);
        // A maximum of -1 means no limit. With length 10, offset 4 and maximum 5, 6 bytes remain,
        // so 5 are given and true is returned; a next call at offset 9 gives the last byte and
        // false.
        if ((-1 != in_maxSize) && (count > static_cast<std::uint32_t>(in_maxSize)))
        {
            ORVEX_ASSERT_THROW(0 <= in_maxSize);
            count = static_cast<std::uint32_t>(in_maxSize);
            more = true;
        }
    }
    // An attached buffer is given the pointer itself, with its const cast away, while otherwise
    // the bytes are copied into the buffer fetched after the length is set.
    if (TDW_BUFFER_ATTACHED == io_data->GetMetadata()->GetBufferOwnership())
    {
        io_data->AttachBuffer(const_cast<unsigned char*>(bytes), count);
    }
    else
    {
        io_data->SetLength(count);
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), bytes, count);
        }
    }
    return more;
}

} // namespace DSI
} // namespace Orvex
