/*
 * Presents a wrapped metadata result in OLE DB form, driven by a table of adapted columns.
 * TakeResult must come first: it adopts the result, builds the replacement column descriptions and
 * creates a holder for each wrapped column that needs converting. RetrieveData then reads the
 * wrapped cell into its holder and writes the converted value to the caller's data. Columns
 * outside the table pass straight through.
 */
#include "DSI/OLEDB/MappedSchemaResultAdapter.h"

#include "DSI/DSITypeUtilities.h"
#include "DSI/IColumn.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The ODBC rule codes of a foreign key and their names; 1 (restrict) has none.
const char* KeyRuleName(std::int64_t in_code)
{
    switch (in_code)
    {
        case 0:
            return "CASCADE";
        case 2:
            return "SET NULL";
        case 3:
            return "NO ACTION";
        case 4:
            return "SET DEFAULT";
        default:
            return nullptr;
    }
}

// A non-character cell counts as yes when the lowest bit of its first byte is set; a character
// cell must hold the word YES.
bool IsYes(SqlData& in_data)
{
    if (!in_data.GetMetadata()->IsAnyCharacterType())
    {
        return 1 == (in_data.GetBuffer()[0] & 1);
    }
    const orvex_wstring text(in_data.GetBuffer(), static_cast<int>(in_data.GetLength()), in_data.GetMetadata()->GetEncoding());
    return text.IsEqual(orvex_wstring("YES"), true);
}

} // namespace

// The table is kept by pointer, not copied, so it must outlive the adapter.
MappedSchemaResultAdapter::MappedSchemaResultAdapter(const AdaptedColumn* in_columns, std::size_t in_count) :
    m_columns(in_columns),
    m_count(in_count)
{
}

MappedSchemaResultAdapter::~MappedSchemaResultAdapter()
{
    // The adapted columns refer to those of the wrapped result, so they go before the base class
    // gives that result up.
    m_selectColumns.Reset();
    m_sourceData.clear();
}

void MappedSchemaResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result));
    bool hasReplacements = false;
    AutoPtr<ColumnsMetadataAdapter> columns(new ColumnsMetadataAdapter(m_result->GetSelectColumns()));
    for (std::size_t i = 0; i < m_count; ++i)
    {
        const AdaptedColumn& column = m_columns[i];
        // An entry without a name converts the data but keeps the wrapped description.
        if (column.m_name)
        {
            columns->AddMappedColumn(column.m_position,
                MakeReplacementColumn(column.m_name, column.m_sqlType, column.m_isUnsigned, column.m_isNullable));
            hasReplacements = true;
        }
    }
    // With no replacement at all, the pointer stays null and GetSelectColumns returns the wrapped
    // columns directly.
    m_selectColumns = hasReplacements ? std::move(columns) : AutoPtr<ColumnsMetadataAdapter>();
    for (std::size_t i = 0; i < m_count; ++i)
    {
        CacheHolder(m_columns[i].m_position);
        // This rule reads two wrapped cells, the SQL type and its unsigned attribute, so it needs
        // a second holder.
        if (RULE_OLEDB_TYPE == m_columns[i].m_rule)
        {
            CacheHolder(m_columns[i].m_unsignedPosition);
        }
    }
}

void MappedSchemaResultAdapter::CacheHolder(std::uint16_t in_position)
{
    m_sourceData[in_position] = MakeHolder(in_position);
}

IColumns* MappedSchemaResultAdapter::GetSelectColumns()
{
    return m_selectColumns.IsNull() ? m_result->GetSelectColumns() : m_selectColumns.Get();
}

void MappedSchemaResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_needed)
{
    for (std::size_t i = 0; i < m_count; ++i)
    {
        // RetrieveData also reads the unsigned attribute for this rule, so the caller's request
        // for the type must switch on both columns.
        if (in_needed && (in_column == m_columns[i].m_position) && (RULE_OLEDB_TYPE == m_columns[i].m_rule))
        {
            m_result->SetDataNeeded(m_columns[i].m_unsignedPosition, true);
        }
    }
    m_result->SetDataNeeded(in_column, in_needed);
}

// Returns null for a NULL cell. The position must have been cached by TakeResult, as at() throws
// otherwise.
SqlData* MappedSchemaResultAdapter::ReadWrapped(std::uint16_t in_position)
{
    SqlData& holder = *m_sourceData.at(in_position);
    // The holder is reused from row to row, so the NULL state of an earlier row is cleared before
    // the read.
    holder.SetNull(false);
    m_result->RetrieveData(in_position, holder, 0, DSITypeUtilities::RETRIEVE_ALL_DATA);
    return holder.IsNull() ? nullptr : &holder;
}

bool MappedSchemaResultAdapter::RetrieveData(
    std::uint16_t in_column,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    const AdaptedColumn* column = nullptr;
    for (std::size_t i = 0; (i < m_count) && !column; ++i)
    {
        column = (in_column == m_columns[i].m_position) ? &m_columns[i] : nullptr;
    }
    if (nullptr == column)
    {
        return m_result->RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }
    SqlData* wrapped = ReadWrapped(in_column);
    if (nullptr == wrapped)
    {
        io_data->SetNull(true);
        return false;
    }
    switch (column->m_rule)
    {
        case RULE_NUMBER:
            WriteInteger(*io_data, ReadInteger(*wrapped));
            break;
        case RULE_OLEDB_TYPE:
        {
            SqlData* attribute = ReadWrapped(column->m_unsignedPosition);
            // A NULL attribute is taken as signed, the same as 0.
            const bool isSigned = (nullptr == attribute) || (0 == ReadInteger(*attribute));
            WriteInteger(*io_data, SingletonWrapperT<SqlDataTypeUtilities>::GetInstance().GetDBTYPEForSQLType(
                static_cast<std::int16_t>(ReadInteger(*wrapped)), isSigned));
            break;
        }
        case RULE_YES_TO_BIT:
            WriteInteger(*io_data, IsYes(*wrapped) ? 1 : 0);
            break;
        case RULE_NAME_OF_KEY_RULE:
        {
            const char* name = KeyRuleName(ReadInteger(*wrapped));
            // Code 1 and unknown codes have no name and reach the caller as NULL.
            if (nullptr == name)
            {
                io_data->SetNull(true);
                return false;
            }
            // Names are the one converted value that honours the offset and size; integers are
            // written whole.
            return DSITypeUtilities::OutputWVarCharStringData(orvex_wstring(name), io_data, in_offset, in_maxSize);
        }
        case RULE_PLUS_ONE:
            // For example, a wrapped 1 is delivered as 2.
            WriteInteger(*io_data, ReadInteger(*wrapped) + 1);
            break;
    }
    return false;
}

} // namespace DSI
} // namespace Orvex
