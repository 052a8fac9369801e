/*
 * Chooses the OLE DB adapter that fits a metadata table and wraps the result in it. Adapt passes
 * ownership of the result into the adapter and returns the adapter in its place; tables without an
 * adapter get their result back unchanged.
 */
#include "DSI/OLEDB/OLEDBResultAdaptation.h"

#include "DSI/OLEDB/ProviderTypesResultAdapter.h"
#include "DSI/OLEDB/SchemaResultAdapters.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// A restriction counts as given when the list reaches its position, its type is not null and its
// string form is not null. The size test comes first because the later tests index the list.
bool IsGiven(const std::vector<Variant>& in_restrictions, std::size_t in_position)
{
    return (in_position < in_restrictions.size()) && (Variant::TYPE_NULL != in_restrictions[in_position].GetValueType()) &&
        !in_restrictions[in_position].GetWStringValue().IsNull();
}

AutoPtr<SchemaResultAdapter> AdapterOf(DSIMetadataTableID in_tableId, const std::vector<Variant>& in_restrictions)
{
    switch (in_tableId)
    {
        case DSI_TABLE_PRIVILEGES_METADATA:
            return AutoPtr<SchemaResultAdapter>(new TablePrivilegesResultAdapter());
        case DSI_COLUMNS_METADATA:
            return AutoPtr<SchemaResultAdapter>(new ColumnsSchemaResultAdapter());
        case DSI_COLUMN_PRIVILEGES_METADATA:
            return AutoPtr<SchemaResultAdapter>(new ColumnPrivilegesResultAdapter());
        case DSI_FOREIGN_KEYS_METADATA:
            return AutoPtr<SchemaResultAdapter>(new ForeignKeysResultAdapter());
        case DSI_PRIMARY_KEYS_METADATA:
            return AutoPtr<SchemaResultAdapter>(new PrimaryKeysResultAdapter());
        case DSI_PROCEDURES_METADATA:
            return AutoPtr<SchemaResultAdapter>(new ProceduresResultAdapter());
        case DSI_PROCEDURE_COLUMNS_METADATA:
            return AutoPtr<SchemaResultAdapter>(new ProcedureColumnsResultAdapter());
        case DSI_TYPE_INFO_METADATA:
        {
            // Position 0 restricts the data type and position 1 the best match. A value is read
            // from the list only if it was given; otherwise 0 or false is passed along with a flag
            // that marks it as absent.
            const bool hasDataType = IsGiven(in_restrictions, 0);
            const bool hasBestMatch = IsGiven(in_restrictions, 1);
            return AutoPtr<SchemaResultAdapter>(new ProviderTypesResultAdapter(hasDataType,
                hasDataType ? in_restrictions[0].GetUInt16Value() : 0, hasBestMatch,
                hasBestMatch && in_restrictions[1].GetBoolValue()));
        }
        default:
            return AutoPtr<SchemaResultAdapter>();
    }
}

} // namespace

AutoPtr<IResult> OLEDBResultAdaptation::Adapt(
    DSIMetadataTableID in_tableId,
    const std::vector<Variant>& in_restrictions,
    AutoPtr<IResult> in_result)
{
    AutoPtr<SchemaResultAdapter> adapter = AdapterOf(in_tableId, in_restrictions);
    if (adapter.IsNull())
    {
        return in_result;
    }
    // The adapter is unusable until it holds the result. For type information this call also reads
    // every row, so errors of the wrapped result can surface here.
    adapter->TakeResult(std::move(in_result));
    return AutoPtr<IResult>(adapter.Release());
}

} // namespace DSI
} // namespace Orvex
