#include "DSI/FilteredMetadataResult.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/BadColumnException.h"
#include "DSI/DSICustomMetadataColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIMetadataColumns.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIOutputMetadataColumn.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// The column that SQLStatistics' flag answers with NULL.
const std::uint16_t STATISTICS_NULL_COLUMN = 9;

template <class T>
void DeleteAll(std::vector<T*>& io_items)
{
    for (T* item : io_items)
    {
        delete item;
    }
    io_items.clear();
}

} // namespace

FilteredMetadataResult::FilteredMetadataResult(
    DSIMetadataSource* in_source,
    std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
    std::vector<DSIMetadataFilter*>& io_filters,
    ILogger*,
    bool in_isFilteringRows) :
    m_source(in_source),
    m_selectColumns(nullptr),
    m_isSqlStatistics(false),
    m_isFilteringRows(in_isFilteringRows)
{
    Init(io_outputColumns, io_filters);
}

FilteredMetadataResult::FilteredMetadataResult(
    AutoPtr<DSIMetadataSource> in_source,
    std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
    std::vector<DSIMetadataFilter*>& io_filters,
    ILogger* in_log,
    bool in_isFilteringRows) :
    FilteredMetadataResult(in_source.Release(), io_outputColumns, io_filters, in_log, in_isFilteringRows)
{
}

void FilteredMetadataResult::Init(
    std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
    std::vector<DSIMetadataFilter*>& io_filters)
{
    if (nullptr == m_source)
    {
        ErrorSites::Raise("MetadataSourceNotFound");
    }
    try
    {
        if (m_isFilteringRows)
        {
            m_source->PassdownFilters(io_filters);
        }
        m_outputColumns.swap(io_outputColumns);
        m_filters.swap(io_filters);
        io_outputColumns.clear();
        io_filters.clear();
        m_source->GetCustomColumns(m_customColumns);
        m_selectColumns = new DSIMetadataColumns(m_outputColumns, m_customColumns);
    }
    catch (...)
    {
        // The destructor does not run for a constructor that fails.
        DeleteAll(m_filters);
        DeleteAll(m_outputColumns);
        delete m_source;
        DeleteAll(m_customColumns);
        throw;
    }
}

FilteredMetadataResult::~FilteredMetadataResult()
{
    delete m_selectColumns;
    DeleteAll(m_filters);
    DeleteAll(m_outputColumns);
    delete m_source;
    DeleteAll(m_customColumns);
}

std::uint32_t FilteredMetadataResult::BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&)
{
    ErrorSites::Raise(DSIMessageKey::FuncNotSupported);
}

void FilteredMetadataResult::CloseCursor()
{
    m_source->CloseCursor();
}

void FilteredMetadataResult::SetDataNeeded(std::uint16_t in_column, bool in_needed)
{
    if (in_column >= m_dataNeeded.size())
    {
        m_dataNeeded.resize(static_cast<std::size_t>(in_column) + 1, 0);
    }
    m_dataNeeded[in_column] = in_needed ? 1 : 0;
}

bool FilteredMetadataResult::GetDataNeeded(std::uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && (0 != m_dataNeeded[in_column]);
}

bool FilteredMetadataResult::RetrieveData(
    std::uint16_t in_column,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    if (m_isSqlStatistics && (STATISTICS_NULL_COLUMN == in_column))
    {
        io_data->SetNull(true);
        return false;
    }
    if (in_column < m_outputColumns.size())
    {
        const DSIOutputMetadataColumn* column = m_outputColumns[in_column];
        if (DSI_SOURCE_DERIVED_COLUMN == column->GetDerivedColumnID())
        {
            return m_source->GetMetadata(column->GetColumnTag(), io_data, in_offset, in_maxSize);
        }
        return GetDerivedMetadata(column->GetDerivedColumnID(), io_data, in_offset, in_maxSize);
    }
    const std::size_t custom = in_column - m_outputColumns.size();
    if (custom < m_customColumns.size())
    {
        return m_source->GetCustomMetadata(m_customColumns[custom]->GetCustomColumnID(), io_data, in_offset, in_maxSize);
    }
    ORVEX_THROW(BadColumnException(orvex_wstring(DSIMessageKey::InvalidColumnNum),
        {NumberConverter::ConvertUInt16ToWString(in_column)}));
}

bool FilteredMetadataResult::GetDerivedMetadata(
    DSIDerivedMetadataColumnID in_derivedId,
    SqlData* io_data,
    std::int32_t,
    std::int32_t)
{
    if (DSI_NULL_DERIVED_COLUMN != in_derivedId)
    {
        ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(in_derivedId));
    }
    io_data->SetNull(true);
    return false;
}

void FilteredMetadataResult::MarkCell(std::uint16_t)
{
    ErrorSites::Raise(DSIMessageKey::CellmarkingNotSupported);
}

DSIResultType FilteredMetadataResult::GetResultType()
{
    return RESULT_SET;
}

bool FilteredMetadataResult::HasRowCount()
{
    std::uint64_t scratch = 0;
    return GetRowCount(scratch);
}

bool FilteredMetadataResult::GetRowCount(std::uint64_t& out_rowCount)
{
    if (m_isFilteringRows && !m_filters.empty())
    {
        return false;
    }
    const std::uint32_t count = m_source->GetRowCount();
    out_rowCount = count;
    return DSI_NO_ROW_COUNT != count;
}

IColumns* FilteredMetadataResult::GetSelectColumns()
{
    return m_selectColumns;
}

bool FilteredMetadataResult::IsBulkFetchSupported(std::set<std::uint32_t>&)
{
    return false;
}

void FilteredMetadataResult::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        ErrorSites::Raise(DSIMessageKey::CursorTypeNotSupported,
            {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_cursorType))});
    }
}

void FilteredMetadataResult::SetFetchRowsetSize(std::uint32_t) {}

bool FilteredMetadataResult::Move(DSIDirection in_direction, std::int32_t in_offset)
{
    if (!m_isFilteringRows)
    {
        return m_source->Move(in_direction, in_offset);
    }
    while (m_source->Move(in_direction, in_offset))
    {
        if (CheckRow())
        {
            return true;
        }
    }
    return false;
}

bool FilteredMetadataResult::CheckRow()
{
    for (DSIMetadataFilter* filter : m_filters)
    {
        m_source->GetMetadata(filter->GetTag(), filter->GetSqlData(), 0, DSITypeUtilities::RETRIEVE_ALL_DATA);
        if (!filter->Filter())
        {
            return false;
        }
    }
    return true;
}

} // namespace DSI
} // namespace Orvex
