/*
 * Turns type information into OLE DB provider types. TakeResult reads the whole wrapped result
 * into m_rows, converts the cells and keys each row by its DBTYPE and a flag that is true when the
 * row is not the best match. It then narrows m_first and m_end to the requested data type, and
 * Move and RetrieveData work on those rows in memory. The wrapped result must still stay alive,
 * because columns without a replacement are described by it.
 */
#include <sqlext.h>
#include <sqlucode.h>

#include "DSI/OLEDB/ProviderTypesResultAdapter.h"

#include "DSI/DSITypeUtilities.h"
#include "DSI/IColumn.h"
#include "DSI/IColumns.h"
#include "Support/OrvexAbort.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Positions in the wrapped type information.
const std::uint16_t DATA_TYPE = 1;
const std::uint16_t NULLABLE = 6;
const std::uint16_t CASE_SENSITIVE = 7;
const std::uint16_t SEARCHABLE = 8;
const std::uint16_t UNSIGNED_ATTRIBUTE = 9;
const std::uint16_t FIXED_PREC_SCALE = 10;
const std::uint16_t AUTO_UNIQUE_VALUE = 11;
const std::uint16_t BEST_MATCH = 19;

// Cells hold the value in native byte order, so RetrieveData can hand out the bytes without
// knowing the type.
template <typename T>
AutoArrayPtr<unsigned char> CellOf(T in_value)
{
    AutoArrayPtr<unsigned char> cell(static_cast<std::uint32_t>(sizeof(T)));
    std::memcpy(cell.Get(), &in_value, sizeof(T));
    return cell;
}

AutoArrayPtr<unsigned char> BitCell(bool in_value)
{
    return CellOf<std::uint8_t>(in_value ? 1 : 0);
}

// 0 character, 1 wide character, 2 binary; -1 for the other types.
int FamilyOf(std::int16_t in_sqlType)
{
    switch (in_sqlType)
    {
        case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
            return 0;
        case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
            return 1;
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
            return 2;
        default:
            return -1;
    }
}

bool IsLong(std::int16_t in_sqlType)
{
    return (SQL_LONGVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
}

// Within a family the variable-length type serves best, then the fixed-length one, then the long one.
bool Displaces(std::int16_t in_best, std::int16_t in_candidate)
{
    // With rows in the order SQL_LONGVARCHAR, SQL_CHAR, SQL_VARCHAR, each displaces the one
    // before. In the reverse order the first stays best. A second row of the same SQL type
    // displaces nothing.
    const bool fixedToVariable = ((SQL_CHAR == in_best) && (SQL_VARCHAR == in_candidate)) ||
        ((SQL_WCHAR == in_best) && (SQL_WVARCHAR == in_candidate)) ||
        ((SQL_BINARY == in_best) && (SQL_VARBINARY == in_candidate));
    return fixedToVariable || (IsLong(in_best) && !IsLong(in_candidate));
}

struct Replacement
{
    std::uint16_t m_position;
    const char* m_name;
    std::int16_t m_sqlType;
    bool m_isUnsigned;
    bool m_isNullable;
};

// The types must agree with the cells that LoadRows writes: two bytes for DATA_TYPE, four for
// SEARCHABLE and one for each bit column. A change on one side needs the same change on the other.
const Replacement REPLACEMENTS[] = {
    {DATA_TYPE, "DATA_TYPE", SQL_SMALLINT, true, false},
    {NULLABLE, "IS_NULLABLE", SQL_BIT, false, true},
    {CASE_SENSITIVE, "CASE_SENSITIVE", SQL_BIT, false, false},
    {AUTO_UNIQUE_VALUE, "AUTO_UNIQUE_VALUE", SQL_BIT, false, false},
    {SEARCHABLE, "SEARCHABLE", SQL_INTEGER, true, false},
    {FIXED_PREC_SCALE, "FIXED_PREC_SCALE", SQL_BIT, false, false},
    {UNSIGNED_ATTRIBUTE, "UNSIGNED_ATTRIBUTE", SQL_BIT, false, true},
};

} // namespace

// The positions all start at the end, so Move finds no row before TakeResult has run.
ProviderTypesResultAdapter::ProviderTypesResultAdapter(
    bool in_hasDataType,
    std::uint16_t in_dataType,
    bool in_hasBestMatch,
    bool in_bestMatch) :
    m_first(m_rows.end()),
    m_end(m_rows.end()),
    m_current(m_rows.end()),
    m_isPositioned(false),
    m_hasDataType(in_hasDataType),
    m_dataType(in_dataType),
    m_hasBestMatch(in_hasBestMatch),
    m_bestMatch(in_bestMatch)
{
}

ProviderTypesResultAdapter::~ProviderTypesResultAdapter()
{
    // Released before the base class lets go of the wrapped result that these columns refer to.
    m_selectColumns.Reset();
}

void ProviderTypesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result));
    m_selectColumns.Reset(new ColumnsMetadataAdapter(m_result->GetSelectColumns()));
    for (const Replacement& replacement : REPLACEMENTS)
    {
        m_selectColumns->AddMappedColumn(replacement.m_position, MakeReplacementColumn(replacement.m_name,
            replacement.m_sqlType, replacement.m_isUnsigned, replacement.m_isNullable));
    }
    // The rows must be loaded before the bounds are taken, since the bounds are iterators into the
    // filled container.
    LoadRows();
    if (m_hasDataType && m_hasBestMatch)
    {
        // The flag in the key means not best, hence the negation: a request for the best match
        // looks up the type with false.
        const auto range = m_rows.equal_range(Key(m_dataType, !m_bestMatch));
        m_first = range.first;
        m_end = range.second;
    }
    else if (m_hasDataType)
    {
        // False sorts before true, so these bounds take in both kinds of row for the type, the
        // best match first.
        m_first = m_rows.lower_bound(Key(m_dataType, false));
        m_end = m_rows.upper_bound(Key(m_dataType, true));
    }
    else
    {
        // If just the best match was restricted, the range stays whole and Move skips the unwanted
        // rows.
        m_first = m_rows.begin();
        m_end = m_rows.end();
    }
    m_current = m_first;
}

// Reads the wrapped result to its end, converting each row and settling which row is the best
// match for its type. A later row can take that role from one already stored, which is then stored
// again under another key.
void ProviderTypesResultAdapter::LoadRows()
{
    const std::uint16_t count = m_result->GetSelectColumns()->GetColumnCount();
    m_dataNeeded.assign(count, false);
    const SqlDataTypeUtilities& types = SingletonWrapperT<SqlDataTypeUtilities>::GetInstance();
    std::vector<AutoPtr<SqlData>> holders;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        // Every wrapped column is requested because whole rows are buffered, whatever the caller
        // asks for later. The caller's own choices go to m_dataNeeded, which starts out false.
        m_result->SetDataNeeded(i, true);
        holders.push_back(MakeHolder(i));
    }
    m_result->SetCursorType(DSI_FORWARD_ONLY);
    // The SQL type of each family's best row so far.
    std::optional<std::int16_t> best[3];
    while (m_result->Move(DSI_DIR_NEXT, 1))
    {
        // The full row is fetched before any cell is converted, because DATA_TYPE at position 1
        // depends on UNSIGNED_ATTRIBUTE at position 9.
        for (std::uint16_t i = 0; i < count; ++i)
        {
            holders[i]->SetNull(false);
            m_result->RetrieveData(i, *holders[i], 0, DSITypeUtilities::RETRIEVE_ALL_DATA);
        }
        bool isCandidate = true;
        std::int16_t sqlType = 0;
        std::uint16_t dbType = 0;
        Row row(count);
        for (std::uint16_t i = 0; i < count; ++i)
        {
            SqlData& holder = *holders[i];
            // A NULL cell stays null in the row, except for BEST_MATCH, where NULL counts as yes.
            if (holder.IsNull() && (BEST_MATCH != i))
            {
                continue;
            }
            switch (i)
            {
                case DATA_TYPE:
                {
                    sqlType = static_cast<std::int16_t>(ReadInteger(holder));
                    // The type is signed when the attribute column is absent or its cell is NULL.
                    const bool isUnsigned = (count > UNSIGNED_ATTRIBUTE) && !holders[UNSIGNED_ATTRIBUTE]->IsNull() &&
                        (0 != ReadInteger(*holders[UNSIGNED_ATTRIBUTE]));
                    dbType = static_cast<std::uint16_t>(types.GetDBTYPEForSQLType(sqlType, !isUnsigned));
                    row[i] = CellOf<std::uint16_t>(dbType);
                    break;
                }
                case NULLABLE:
                {
                    const std::int64_t value = ReadInteger(holder);
                    // ODBC also has 2 for unknown nullability; that and other values leave the
                    // cell null.
                    if ((0 == value) || (1 == value))
                    {
                        row[i] = BitCell(1 == value);
                    }
                    break;
                }
                case CASE_SENSITIVE:
                case UNSIGNED_ATTRIBUTE:
                case FIXED_PREC_SCALE:
                case AUTO_UNIQUE_VALUE:
                    row[i] = BitCell(1 == ReadInteger(holder));
                    break;
                case SEARCHABLE:
                {
                    const std::uint16_t value = static_cast<std::uint16_t>(ReadInteger(holder));
                    // Values 0 to 3 become 1 to 4. A negative value wraps round in the unsigned
                    // type, such as -1 to 65535, and so leaves the cell null.
                    if (value <= 3)
                    {
                        row[i] = CellOf<std::uint32_t>(value + 1u);
                    }
                    break;
                }
                case BEST_MATCH:
                {
                    const bool value = holder.IsNull() || (0 != ReadInteger(holder));
                    // Relies on the ascending order of the loop: sqlType was set at position 1,
                    // long before this position. Interval types never compete for best match.
                    isCandidate = !types.IsIntervalType(sqlType) && value;
                    row[i] = BitCell(value);
                    break;
                }
                default:
                    if (nullptr != holder.GetBuffer())
                    {
                        // The bytes are copied because the next row overwrites the holder.
                        row[i] = Cell(holder.GetLength());
                        std::copy(holder.GetBuffer(), holder.GetBuffer() + holder.GetLength(), row[i].Get());
                    }
                    break;
            }
        }
        bool isNotBest = true;
        const int family = FamilyOf(sqlType);
        if (isCandidate && (family >= 0))
        {
            // Character, wide character and binary types compete within their family. If SQL_CHAR
            // comes first, it takes the empty slot; a later SQL_VARCHAR displaces it and, when
            // both map to the same DBTYPE, the SQL_CHAR row moves from the key with false to the
            // key with true.
            std::optional<std::int16_t>& slot = best[family];
            if (!slot || Displaces(*slot, sqlType))
            {
                const auto displaced = m_rows.find(Key(dbType, false));
                if (slot && (m_rows.end() != displaced))
                {
                    // The row is moved out before the erase destroys its entry. It has to be
                    // inserted anew because the key of a stored entry cannot be changed.
                    Row former = std::move(displaced->second);
                    m_rows.erase(displaced);
                    former[BEST_MATCH] = BitCell(false);
                    m_rows.emplace(Key(dbType, true), std::move(former));
                }
                slot = sqlType;
                isNotBest = false;
            }
        }
        else if (isCandidate)
        {
            // Outside the families the first candidate of a DBTYPE is the best match, and later
            // ones with the same DBTYPE are not.
            isNotBest = (0 != m_rows.count(Key(dbType, false)));
        }
        // Brings the cell into line with the key for a candidate that lost. A result with fewer
        // than 20 columns has no such cell to write.
        if (isCandidate && isNotBest && (row.size() > BEST_MATCH))
        {
            row[BEST_MATCH] = BitCell(false);
        }
        m_rows.emplace(Key(dbType, isNotBest), std::move(row));
    }
    m_result->CloseCursor();
}

// Leaves the rows in place; Move returns false until SetCursorType rewinds.
void ProviderTypesResultAdapter::CloseCursor()
{
    m_current = m_end;
}

// The flag is just recorded for GetDataNeeded, as the rows are already in memory; a column out of
// range is ignored.
void ProviderTypesResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_needed)
{
    if (in_column < m_dataNeeded.size())
    {
        m_dataNeeded[in_column] = in_needed;
    }
}

bool ProviderTypesResultAdapter::GetDataNeeded(std::uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && m_dataNeeded[in_column];
}

bool ProviderTypesResultAdapter::RetrieveData(
    std::uint16_t in_column,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    // Needs a current row, so Move must have returned true before. A column out of range makes
    // at() throw.
    const Cell& cell = m_current->second.at(in_column);
    if (cell.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    const std::uint32_t length = cell.GetLength();
    if (DSITypeUtilities::RETRIEVE_ALL_DATA == in_maxSize)
    {
        WriteBytes(*io_data, cell.Get(), length);
        return false;
    }
    const std::uint32_t offset = static_cast<std::uint32_t>(std::max<std::int32_t>(in_offset, 0));
    // An offset past the end gives an empty value, not NULL.
    if (length < offset)
    {
        WriteBytes(*io_data, nullptr, 0);
        return false;
    }
    // A cell of 10 bytes read with a size of 4 at offset 4 copies 4 bytes and returns true, as 8
    // is less than 10. At offset 8 it copies the last 2 and returns false.
    const std::uint32_t copied = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max<std::int32_t>(in_maxSize, 0)),
        length - offset);
    WriteBytes(*io_data, cell.Get() + offset, copied);
    return offset + copied < length;
}

void ProviderTypesResultAdapter::MarkCell(std::uint16_t)
{
    ORVEX_THROW_ASSERTION("%s", "Should never be called!");
}

DSIResultType ProviderTypesResultAdapter::GetResultType()
{
    return RESULT_SET;
}

bool ProviderTypesResultAdapter::HasRowCount()
{
    return true;
}

bool ProviderTypesResultAdapter::GetRowCount(std::uint64_t& out_rowCount)
{
    out_rowCount = static_cast<std::uint64_t>(std::distance(m_first, m_end));
    return true;
}

IColumns* ProviderTypesResultAdapter::GetSelectColumns()
{
    return m_selectColumns.Get();
}

void ProviderTypesResultAdapter::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        ORVEX_THROW_ASSERTION("%s", "in_cursorType == DSI_FORWARD_ONLY");
    }
    // Rewinds to the first row of the range without reading the wrapped result again.
    m_current = m_first;
    m_isPositioned = false;
}

void ProviderTypesResultAdapter::SetFetchRowsetSize(std::uint32_t) {}

// Steps forward one row at a time; the offset is ignored.
bool ProviderTypesResultAdapter::Move(DSIDirection in_direction, std::int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        ORVEX_THROW_ASSERTION("%s", "DSI_DIR_NEXT == in_direction");
    }
    if (m_current == m_end)
    {
        return false;
    }
    // The first call after a rewind stays on m_first, which has not been delivered yet; later
    // calls advance.
    if (!m_isPositioned)
    {
        m_isPositioned = true;
    }
    else
    {
        ++m_current;
    }
    // The flag in the key means not best, so a row whose flag equals m_bestMatch is of the
    // unwanted kind. With m_bestMatch true, rows keyed with true are passed over.
    while (m_hasBestMatch && (m_current != m_end) && (m_current->first.second == m_bestMatch))
    {
        ++m_current;
    }
    return m_current != m_end;
}

} // namespace DSI
} // namespace Orvex
