// The ordinary column: an owned SQL type description with owned column metadata.
#pragma once

#include "DSI/DSIColumnMetadata.h"
#include "DSI/IColumn.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Orvex {
namespace DSI {

class DSIColumn : public IColumn
{
public:
    // Takes both over. Metadata without a collation (or a missing description) destroys both and
    // raises InvalidArgumentException.
    DSIColumn(
        Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
        Support::AutoPtr<DSIColumnMetadata> in_columnMetadata);
    ~DSIColumn() override;

    DSISearchable GetSearchable() const override;
    void GetLabel(Support::orvex_wstring& out_label) const override;
    // The base column name when it is not null, else the name.
    Support::orvex_wstring GetBaseName() const override;
    void GetName(Support::orvex_wstring& out_name) const override;
    // The base table name when it is not null, else the table name.
    Support::orvex_wstring GetBaseTableName() const override;
    void GetTableName(Support::orvex_wstring& out_tableName) const override;
    void GetCatalogName(Support::orvex_wstring& out_catalogName) const override;
    void GetSchemaName(Support::orvex_wstring& out_schemaName) const override;
    Support::SqlTypeMetadata* GetMetadata() const override;
    DSIColumnMetadata* GetColumnMetadata() const override;
    DSIUpdatable GetUpdatable() const override;
    // Two trace lines: the name and the SQL type's name.
    void LogColumn(Support::ILogger* in_log) const override;
    bool IsAutoUnique() const override;
    bool IsCaseSensitive() const override;
    DSINullable IsNullable() const override;
    bool IsUnnamed() const override;
    bool IsSortable() const override;
    std::int32_t GetCollatingCoercibility() const override;
    Support::SharedPtr<ICollation> GetCollation() const override;

protected:
    // Declared in this order so that the column metadata goes first.
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<DSIColumnMetadata> m_columnMetadata;

private:
    DSIColumn(const DSIColumn&) = delete;
    DSIColumn& operator=(const DSIColumn&) = delete;
};

} // namespace DSI
} // namespace Orvex
