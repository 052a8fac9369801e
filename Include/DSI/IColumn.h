// One column of a result: its SQL type and its descriptive attributes.
#pragma once

#include "DSI/ICollation.h"
#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class DSIColumnMetadata;

// The codes equal the ODBC descriptor codes of the same meaning.
// A fixed type: a value outside the list stays one the callee can refuse.
enum DSINullable : std::int32_t
{
    DSI_NO_NULLS = 0,
    DSI_NULLABLE = 1,
    DSI_NULLABLE_UNKNOWN = 2
};

// How a column may appear in a WHERE clause.
enum DSISearchable : std::int32_t
{
    DSI_PRED_NONE = 0,
    DSI_PRED_CHAR = 1,
    DSI_PRED_BASIC = 2,
    DSI_PRED_SEARCHABLE = 3
};

// Whether a column may be written.
enum DSIUpdatable : std::int32_t
{
    DSI_READONLY = 0,
    DSI_WRITE = 1,
    DSI_READWRITE_UNKNOWN = 2
};

class IColumn
{
public:
    virtual ~IColumn() {}

    virtual DSISearchable GetSearchable() const = 0;
    virtual void GetLabel(Support::orvex_wstring& out_label) const = 0;
    // The name unless overridden.
    virtual Support::orvex_wstring GetBaseName() const;
    virtual void GetName(Support::orvex_wstring& out_name) const = 0;
    // The table name unless overridden.
    virtual Support::orvex_wstring GetBaseTableName() const;
    virtual void GetTableName(Support::orvex_wstring& out_tableName) const = 0;
    virtual void GetCatalogName(Support::orvex_wstring& out_catalogName) const = 0;
    virtual void GetSchemaName(Support::orvex_wstring& out_schemaName) const = 0;
    // Owned by the column.
    virtual Support::SqlTypeMetadata* GetMetadata() const = 0;
    // Owned by the column.
    virtual DSIColumnMetadata* GetColumnMetadata() const = 0;
    virtual DSIUpdatable GetUpdatable() const = 0;
    virtual void LogColumn(Support::ILogger* in_log) const = 0;
    virtual bool IsAutoUnique() const = 0;
    virtual bool IsCaseSensitive() const = 0;
    virtual DSINullable IsNullable() const = 0;
    virtual bool IsUnnamed() const = 0;
    virtual bool IsSortable() const = 0;
    virtual std::int32_t GetCollatingCoercibility() const = 0;
    // A new shared reference.
    virtual Support::SharedPtr<ICollation> GetCollation() const = 0;
};

} // namespace DSI
} // namespace Orvex
