#include "DSI/DSISimpleRowCountResult.h"

namespace Orvex {
namespace DSI {

DSISimpleRowCountResult::DSISimpleRowCountResult(std::uint32_t in_rowCount) :
    m_rowCount(in_rowCount),
    m_hasRowCount(DSI_NO_ROW_COUNT != in_rowCount)
{
    // Same effect as SetRowCount(in_rowCount); a virtual call from here would not reach a
    // derived setter anyway.
}

DSISimpleRowCountResult::DSISimpleRowCountResult(std::uint64_t in_rowCount, bool in_hasRowCount) :
    m_rowCount(in_rowCount),
    m_hasRowCount(in_hasRowCount)
{
}

void DSISimpleRowCountResult::SetRowCount(std::uint32_t in_rowCount)
{
    SetRowCount(static_cast<std::uint64_t>(in_rowCount), DSI_NO_ROW_COUNT != in_rowCount);
}

void DSISimpleRowCountResult::SetRowCount(std::uint64_t in_rowCount, bool in_hasRowCount)
{
    m_rowCount = in_rowCount;
    m_hasRowCount = in_hasRowCount;
}

bool DSISimpleRowCountResult::HasRowCount()
{
    return m_hasRowCount;
}

bool DSISimpleRowCountResult::GetRowCount(std::uint64_t& out_rowCount)
{
    if (m_hasRowCount)
    {
        out_rowCount = m_rowCount;
    }
    return m_hasRowCount;
}

} // namespace DSI
} // namespace Orvex
