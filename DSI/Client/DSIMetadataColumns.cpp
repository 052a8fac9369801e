#include "DSI/DSIMetadataColumns.h"

#include "DSI/BadColumnException.h"
#include "DSI/DSICustomMetadataColumn.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIOutputMetadataColumn.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIMetadataColumns::DSIMetadataColumns(
    const std::vector<DSIOutputMetadataColumn*>& in_outputColumns,
    const std::vector<DSICustomMetadataColumn*>& in_customColumns) :
    m_outputColumns(in_outputColumns),
    m_customColumns(in_customColumns)
{
}

IColumn* DSIMetadataColumns::GetColumn(std::uint16_t in_columnNum) const
{
    if (in_columnNum < m_outputColumns.size())
    {
        return m_outputColumns[in_columnNum];
    }
    const std::size_t custom = in_columnNum - m_outputColumns.size();
    if (custom < m_customColumns.size())
    {
        return m_customColumns[custom];
    }
    ORVEX_THROW(BadColumnException(orvex_wstring(DSIMessageKey::InvalidColumnNum),
        {NumberConverter::ConvertUInt16ToWString(in_columnNum)}));
}

std::uint16_t DSIMetadataColumns::GetColumnCount() const
{
    return static_cast<std::uint16_t>(m_outputColumns.size() + m_customColumns.size());
}

void DSIMetadataColumns::LogColumns(ILogger* in_log) const
{
    ORVEX_ASSERT_THROW(in_log);
    ENTRANCE_LOG(in_log, "Orvex::DSI", "DSIMetadataColumns", "LogColumns");
    for (const DSIOutputMetadataColumn* column : m_outputColumns)
    {
        column->LogColumn(in_log);
    }
    for (const DSICustomMetadataColumn* column : m_customColumns)
    {
        column->LogColumn(in_log);
    }
}

} // namespace DSI
} // namespace Orvex
