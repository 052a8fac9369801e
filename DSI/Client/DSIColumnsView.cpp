#include "DSI/DSIColumnsView.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/IColumn.h"
#include "Support/OrvexAbort.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// Room for every position an unsigned 16-bit count can name but the last.
const std::size_t MAX_MAPPING_ENTRIES = 65534;

} // namespace

DSIColumnsView::DSIColumnsView(std::vector<std::uint16_t> in_mapping, IColumns& in_columns) :
    DSIColumnsView(std::move(in_mapping), AutoPtr<IColumns>(), &in_columns)
{
}

DSIColumnsView::DSIColumnsView(std::vector<std::uint16_t> in_mapping, AutoPtr<IColumns> in_columns) :
    DSIColumnsView(std::move(in_mapping), std::move(in_columns), nullptr)
{
}

DSIColumnsView::DSIColumnsView(const DSIColumnsView& in_other) :
    IColumns(),
    m_mapping(in_other.m_mapping),
    m_columns(in_other.m_columns)
{
}

DSIColumnsView::DSIColumnsView(
    std::vector<std::uint16_t> in_mapping,
    AutoPtr<IColumns> in_ownedColumns,
    IColumns* in_borrowedColumns) :
    m_mapping(std::move(in_mapping)),
    m_ownedColumns(std::move(in_ownedColumns)),
    m_columns((nullptr != in_borrowedColumns) ? in_borrowedColumns : m_ownedColumns.Get())
{
    if (nullptr == m_columns)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    const std::uint16_t count = m_columns->GetColumnCount();
    bool valid = (m_mapping.size() <= MAX_MAPPING_ENTRIES);
    for (std::size_t i = 0; valid && (i < m_mapping.size()); ++i)
    {
        valid = (m_mapping[i] < count);
    }
    if (!valid)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
}

DSIColumnsView::~DSIColumnsView() {}

IColumn* DSIColumnsView::GetColumn(std::uint16_t in_columnNum) const
{
    ORVEX_ASSERT_THROW(in_columnNum < m_mapping.size());
    return m_columns->GetColumn(GetMappedIndex(in_columnNum));
}

std::uint16_t DSIColumnsView::GetColumnCount() const
{
    return static_cast<std::uint16_t>(m_mapping.size());
}

void DSIColumnsView::LogColumns(ILogger* in_log) const
{
    ORVEX_ASSERT_THROW(in_log);
    for (std::uint16_t position : m_mapping)
    {
        m_columns->GetColumn(position)->LogColumn(in_log);
    }
}

std::uint16_t DSIColumnsView::GetMappedIndex(std::uint16_t in_columnNum) const
{
    if (in_columnNum >= m_mapping.size())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    return m_mapping[in_columnNum];
}

} // namespace DSI
} // namespace Orvex
