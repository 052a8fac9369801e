/*
 * Lays replacement columns over a wrapped column set, so that a result can describe some columns
 * differently and leave the others as they are.
 */
#include "DSI/OLEDB/ColumnsMetadataAdapter.h"

#include "DSI/IColumn.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

ColumnsMetadataAdapter::ColumnsMetadataAdapter(IColumns* in_columns) : m_columns(in_columns)
{
    ORVEX_ASSERT_THROW(in_columns);
}

ColumnsMetadataAdapter::~ColumnsMetadataAdapter() = default;

IColumn* ColumnsMetadataAdapter::GetColumn(std::uint16_t in_columnNum) const
{
    const auto found = m_mappedColumns.find(in_columnNum);
    return (m_mappedColumns.end() == found) ? m_columns->GetColumn(in_columnNum) : found->second.Get();
}

// Replacements never change the count, so a column mapped at a position past the wrapped count is
// not included in it.
std::uint16_t ColumnsMetadataAdapter::GetColumnCount() const
{
    return m_columns->GetColumnCount();
}

void ColumnsMetadataAdapter::LogColumns(ILogger* in_log) const
{
    ORVEX_ASSERT_THROW(in_log);
    ENTRANCE_LOG(in_log, "Orvex::DSI", "ColumnsMetadataAdapter", "LogColumns");
    // The replaced columns are logged here, not the wrapped ones.
    for (const auto& entry : m_mappedColumns)
    {
        entry.second->LogColumn(in_log);
    }
}

// A second column for the same number takes the place of the first.
void ColumnsMetadataAdapter::AddMappedColumn(std::uint16_t in_columnNum, AutoPtr<IColumn> in_column)
{
    m_mappedColumns[in_columnNum] = std::move(in_column);
}

} // namespace DSI
} // namespace Orvex
