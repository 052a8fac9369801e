// The standard output columns of every catalog result: which columns, in which order, under which
// names (ODBC 3, ODBC 2, OLE DB), with which SQL types, sizes and nullability, and which of them
// are always NULL.
#pragma once

#include "DSI/DSIDataEngine.h"
#include "DSI/DSIDerivedMetadataColumnID.h"
#include "DSI/DSIMetadataTableID.h"
#include "DSI/DSIOutputMetadataColumnTag.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class DSIMetadataSource;
class DSIOutputMetadataColumn;
class IStatement;

// One column of a layout.
struct DSIOutputColumnDefinition
{
    DSIOutputMetadataColumnTag m_tag;
    DSIDerivedMetadataColumnID m_derivedId;
};

class DSIOutputMetadataColumnFactory
{
public:
    // Appends the table's columns (owned by the caller), then applies the source's overridden
    // descriptions. Raises "InvalidMetadataTableID" above 21; the columns appended before a
    // failure stay in the vector.
    static void PopulateDSIOutputMetadataColumnList(
        IStatement* in_statement,
        DSIMetadataTableID in_tableId,
        bool in_isOLEDB,
        bool in_isODBCVersion3,
        std::vector<DSIOutputMetadataColumn*>& io_columns,
        const DSIDataEngine::CatalogFunctionHelper& in_helper,
        const DSIMetadataSource* in_source);
    // The same with the base helper over the statement's connection.
    static void PopulateDSIOutputMetadataColumnList(
        IStatement* in_statement,
        DSIMetadataTableID in_tableId,
        bool in_isOLEDB,
        bool in_isODBCVersion3,
        std::vector<DSIOutputMetadataColumn*>& io_columns,
        const DSIMetadataSource* in_source);

    // The 0-based position of the tag in the table's ODBC layout; -1 when it has none.
    static std::int32_t MapColumnTagToResultIndex(DSIMetadataTableID in_tableId, DSIOutputMetadataColumnTag in_tag);

    // The layout of the table for the kind of caller; "InvalidMetadataTableID" above 21.
    static const DSIOutputColumnDefinition* GetColumnDefinitions(
        DSIMetadataTableID in_tableId,
        bool in_isOLEDB,
        std::size_t& out_count);
};

} // namespace DSI
} // namespace Orvex
