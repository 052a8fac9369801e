// The column list of a result set, with lookup by position and by name.
#pragma once

#include "DSI/IColumns.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

class IColumn;

class DSIResultSetColumns : public IColumns
{
public:
    // An owning list destroys its columns.
    explicit DSIResultSetColumns(bool in_ownsColumns = true);
    ~DSIResultSetColumns() override;

    // BadColumnException "InvalidColumnNum" past the last column.
    IColumn* GetColumn(std::uint16_t in_columnNum) const override;
    std::uint16_t GetColumnCount() const override;
    void LogColumns(Support::ILogger* in_log) const override;

    // The first column of that name (case-sensitive); BadColumnException "InvalidColumnName"
    // when none. The narrow forms read the name in the application encoding.
    virtual IColumn* GetColumn(const std::string& in_columnName) const;
    virtual IColumn* GetColumn(const Support::orvex_wstring& in_columnName) const;
    virtual std::uint16_t GetColumnIndex(const std::string& in_columnName) const;
    virtual std::uint16_t GetColumnIndex(const Support::orvex_wstring& in_columnName) const;

    // Appends; a failed append destroys the column when the list owns it.
    void AddColumn(IColumn* in_newColumn);
    // Owning lists only; the pointer gives the column up once it is in the list.
    void AddColumn(Support::AutoPtr<IColumn> in_newColumn);
    // Before the column at the position when it exists, else at the end.
    void InsertColumn(IColumn* in_column, std::uint16_t in_position);

    // Take the column out of the list; the caller owns it from then on.
    Support::AutoPtr<IColumn> RemoveColumn(std::uint16_t in_index);
    Support::AutoPtr<IColumn> RemoveColumn(const Support::orvex_wstring& in_columnName);
    Support::AutoPtr<IColumn> RemoveColumn(const std::string& in_columnName);
    void RemoveAllColumns();

private:
    DSIResultSetColumns(const DSIResultSetColumns&) = delete;
    DSIResultSetColumns& operator=(const DSIResultSetColumns&) = delete;

    // The first match; BadColumnException "InvalidColumnName" when none.
    std::uint16_t FindColumnIndex(const Support::orvex_wstring& in_columnName) const;

    // A failed append or insertion never leaves the column behind.
    void DiscardOnFailure(IColumn* in_column);

    std::vector<IColumn*> m_columns;
    const bool m_ownsColumns;
};

} // namespace DSI
} // namespace Orvex
