#include "DSI/DSISimpleResultSet.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/IColumns.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSISimpleResultSet::DSISimpleResultSet() : m_hasStartedFetch(false), m_currentRow(0) {}

void DSISimpleResultSet::IncCurrRow()
{
    if (!m_hasStartedFetch)
    {
        m_currentRow = 0;
        m_hasStartedFetch = true;
    }
    else
    {
        ++m_currentRow;
    }
}

void DSISimpleResultSet::IncCurrRows(std::uint64_t in_rows)
{
    if (0 == in_rows)
    {
        return;
    }
    IncCurrRow();
    m_currentRow += in_rows - 1;
}

bool DSISimpleResultSet::Move(DSIDirection in_direction, std::int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        ErrorSites::Raise(
            "ResultSetTraverseDirNotSupported",
            {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_direction))});
    }
    IncCurrRow();
    return MoveToNextRow();
}

std::uint32_t DSISimpleResultSet::BulkFetch(
    std::uint32_t in_rowCount,
    const std::vector<IBulkProcessor*>& in_processors)
{
    IncCurrRow();
    const std::uint32_t fetched = DoBulkFetch(in_rowCount, in_processors);
    if (0 != fetched)
    {
        m_currentRow += fetched - 1;
    }
    return fetched;
}

std::uint32_t DSISimpleResultSet::DoBulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::Raise("FuncNotSupported");
}

void DSISimpleResultSet::CloseCursor()
{
    m_hasStartedFetch = false;
    DoCloseCursor();
}

void DSISimpleResultSet::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        ErrorSites::Raise(
            "CursorTypeNotSupported",
            {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_cursorType))});
    }
}

void DSISimpleResultSet::SetFetchRowsetSize(std::uint32_t) {}

bool DSISimpleResultSet::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

DSIResultType DSISimpleResultSet::GetResultType()
{
    return RESULT_SET;
}

void DSISimpleResultSet::MarkCell(std::uint16_t)
{
    ErrorSites::Raise("CellmarkingNotSupported");
}

void DSISimpleResultSet::SetDataNeeded(std::uint16_t in_column, bool in_needed)
{
    if (in_column >= m_dataNeededColumns.size())
    {
        IColumns* columns = GetSelectColumns();
        m_dataNeededColumns.resize((nullptr != columns) ? columns->GetColumnCount() : 0, 0);
    }
    if (in_column >= m_dataNeededColumns.size())
    {
        ORVEX_THROW_ASSERTION("%s", "m_dataNeededColumns.size() > in_column");
    }
    m_dataNeededColumns[in_column] = in_needed ? 1 : 0;
}

bool DSISimpleResultSet::GetDataNeeded(std::uint16_t in_column)
{
    return (in_column < m_dataNeededColumns.size()) && (0 != m_dataNeededColumns[in_column]);
}

} // namespace DSI
} // namespace Orvex
