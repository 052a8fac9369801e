// A selection and reordering of another column list through a table of positions.
#pragma once

#include "DSI/IColumns.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class DSIColumnsView : public IColumns
{
public:
    // Borrows the list, which must outlive the view and every copy of it.
    DSIColumnsView(std::vector<std::uint16_t> in_mapping, IColumns& in_columns);
    // Owns the list.
    DSIColumnsView(std::vector<std::uint16_t> in_mapping, Support::AutoPtr<IColumns> in_columns);
    // Copies the mapping and borrows the other view's list.
    DSIColumnsView(const DSIColumnsView& in_other);
    ~DSIColumnsView() override;

    // Position i of the view shows column m_mapping[i] of the list; i must be in the mapping.
    IColumn* GetColumn(std::uint16_t in_columnNum) const override;
    std::uint16_t GetColumnCount() const override;
    void LogColumns(Support::ILogger* in_log) const override;

    // InvalidArgumentException when the position is not in the mapping.
    std::uint16_t GetMappedIndex(std::uint16_t in_columnNum) const;

private:
    DSIColumnsView(
        std::vector<std::uint16_t> in_mapping,
        Support::AutoPtr<IColumns> in_ownedColumns,
        IColumns* in_borrowedColumns);

    DSIColumnsView& operator=(const DSIColumnsView&) = delete;

    std::vector<std::uint16_t> m_mapping;
    Support::AutoPtr<IColumns> m_ownedColumns;
    IColumns* m_columns;
};

} // namespace DSI
} // namespace Orvex
