// The schema result adapters of the OLE DB catalog results, each the table of the columns it
// changes: privileges (IS_GRANTABLE as a bit), columns and procedure columns (OLE DB type codes,
// IS_NULLABLE as a bit, unsigned counts), foreign keys (rule names), primary keys (ORDINAL) and
// procedures (PROCEDURE_TYPE counted from 1).
#pragma once

#include "DSI/OLEDB/MappedSchemaResultAdapter.h"

namespace Orvex {
namespace DSI {

// L names a layout with a static array COLUMNS of adapted columns.
template <class L>
class SchemaResultAdapterOf : public MappedSchemaResultAdapter
{
public:
    SchemaResultAdapterOf() : MappedSchemaResultAdapter(L::COLUMNS, sizeof(L::COLUMNS) / sizeof(L::COLUMNS[0])) {}
};

#define ORVEX_SCHEMA_ADAPTER_LAYOUT(Layout, Count)                                                \
    struct Layout                                                                                 \
    {                                                                                             \
        static const MappedSchemaResultAdapter::AdaptedColumn COLUMNS[Count];                     \
    };

ORVEX_SCHEMA_ADAPTER_LAYOUT(TablePrivilegesLayout, 1)
ORVEX_SCHEMA_ADAPTER_LAYOUT(ColumnsSchemaLayout, 5)
ORVEX_SCHEMA_ADAPTER_LAYOUT(ColumnPrivilegesLayout, 1)
ORVEX_SCHEMA_ADAPTER_LAYOUT(ForeignKeysLayout, 3)
ORVEX_SCHEMA_ADAPTER_LAYOUT(PrimaryKeysLayout, 1)
ORVEX_SCHEMA_ADAPTER_LAYOUT(ProceduresLayout, 1)
ORVEX_SCHEMA_ADAPTER_LAYOUT(ProcedureColumnsLayout, 5)

#undef ORVEX_SCHEMA_ADAPTER_LAYOUT

typedef SchemaResultAdapterOf<TablePrivilegesLayout> TablePrivilegesResultAdapter;
typedef SchemaResultAdapterOf<ColumnsSchemaLayout> ColumnsSchemaResultAdapter;
typedef SchemaResultAdapterOf<ColumnPrivilegesLayout> ColumnPrivilegesResultAdapter;
typedef SchemaResultAdapterOf<ForeignKeysLayout> ForeignKeysResultAdapter;
typedef SchemaResultAdapterOf<PrimaryKeysLayout> PrimaryKeysResultAdapter;
typedef SchemaResultAdapterOf<ProceduresLayout> ProceduresResultAdapter;
typedef SchemaResultAdapterOf<ProcedureColumnsLayout> ProcedureColumnsResultAdapter;

} // namespace DSI
} // namespace Orvex
