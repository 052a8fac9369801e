#pragma once

#include "DSI/IColumns.h"

#include <vector>

namespace Orvex {
namespace DSI {

class DSICustomMetadataColumn;
class DSIOutputMetadataColumn;

// The column list of a catalog result: its standard columns, then the source's custom ones. Owns
// neither.
class DSIMetadataColumns : public IColumns
{
public:
    DSIMetadataColumns(
        const std::vector<DSIOutputMetadataColumn*>& in_outputColumns,
        const std::vector<DSICustomMetadataColumn*>& in_customColumns);

    // BadColumnException "InvalidColumnNum" beyond the last column.
    IColumn* GetColumn(std::uint16_t in_columnNum) const override;
    std::uint16_t GetColumnCount() const override;
    // The assertion "in_log" for a null logger.
    void LogColumns(Support::ILogger* in_log) const override;

private:
    const std::vector<DSIOutputMetadataColumn*>& m_outputColumns;
    const std::vector<DSICustomMetadataColumn*>& m_customColumns;
};

} // namespace DSI
} // namespace Orvex
