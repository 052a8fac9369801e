// The schema result adapters of one family: each is a table of the columns it changes, with the
// description the caller sees and the rule that makes the value from the wrapped columns.
#pragma once

#include "DSI/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/OLEDB/SchemaResultAdapter.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstddef>
#include <map>

namespace Orvex {
namespace DSI {

class MappedSchemaResultAdapter : public SchemaResultAdapter
{
public:
    // How an adapted column's value is made.
    enum ColumnRule
    {
        // The wrapped integer in the caller's integer type.
        RULE_NUMBER,
        // The OLE DB type code of the wrapped SQL type code, signed unless the unsigned-attribute
        // column says 1.
        RULE_OLEDB_TYPE,
        // One byte: 1 for the text "YES" (case counts) or a bit of 1, else 0.
        RULE_YES_TO_BIT,
        // The name of the ODBC rule code: CASCADE, SET NULL, NO ACTION, SET DEFAULT; others NULL.
        RULE_NAME_OF_KEY_RULE,
        // The wrapped 16-bit value plus one.
        RULE_PLUS_ONE
    };

    struct AdaptedColumn
    {
        std::uint16_t m_position;
        // The replacement description; a null name keeps the wrapped one.
        const char* m_name;
        std::int16_t m_sqlType;
        bool m_isUnsigned;
        bool m_isNullable;
        ColumnRule m_rule;
        // RULE_OLEDB_TYPE: the position of the unsigned attribute.
        std::uint16_t m_unsignedPosition;
    };

    // The adapted columns must outlive the adapter.
    MappedSchemaResultAdapter(const AdaptedColumn* in_columns, std::size_t in_count);
    ~MappedSchemaResultAdapter() override;

    // Marking an OLE DB type column needed marks its unsigned attribute too.
    void SetDataNeeded(std::uint16_t in_column, bool in_needed) override;
    // Adapted columns are written whole (the key rule names honour offset and size); the others
    // come from the wrapped result unchanged.
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    // The wrapped list with the replacements; the wrapped list itself when no column is replaced.
    IColumns* GetSelectColumns() override;
    // Wraps the column list, installs the replacements and makes one holder per wrapped column
    // an adapted value reads.
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    // The wrapped column read whole into its holder; null when the value is NULL.
    Support::SqlData* ReadWrapped(std::uint16_t in_position);
    void CacheHolder(std::uint16_t in_position);

    const AdaptedColumn* m_columns;
    std::size_t m_count;
    Support::AutoPtr<ColumnsMetadataAdapter> m_selectColumns;
    std::map<std::uint16_t, Support::AutoPtr<Support::SqlData>> m_sourceData;
};

} // namespace DSI
} // namespace Orvex
