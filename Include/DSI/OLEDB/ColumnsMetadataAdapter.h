#pragma once

#include "DSI/IColumns.h"
#include "Support/AutoPtr.h"

#include <map>

namespace Orvex {
namespace DSI {

class IColumn;

// A result's column list with some of its columns replaced; owns the replacements only.
class ColumnsMetadataAdapter : public IColumns
{
public:
    // The wrapped list must outlive the adapter.
    explicit ColumnsMetadataAdapter(IColumns* in_columns);
    ~ColumnsMetadataAdapter() override;

    // The replacement at the position, else the wrapped list's column.
    IColumn* GetColumn(std::uint16_t in_columnNum) const override;
    // The wrapped list's count.
    std::uint16_t GetColumnCount() const override;
    // The entrance line, then the replacements in position order; the assertion "in_log" for a null
    // logger.
    void LogColumns(Support::ILogger* in_log) const override;

    // A second replacement of a position destroys the first.
    virtual void AddMappedColumn(std::uint16_t in_columnNum, Support::AutoPtr<IColumn> in_column);

private:
    IColumns* m_columns;
    std::map<std::uint16_t, Support::AutoPtr<IColumn>> m_mappedColumns;
};

} // namespace DSI
} // namespace Orvex
