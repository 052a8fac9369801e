#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// The kind of a catalog result. The ODBC catalog functions map one to one onto 0 to 13; the
// values 14 to 21 belong to other calling interfaces and no ODBC call produces them.
enum DSIMetadataTableID : std::int32_t
{
    DSI_TABLES_METADATA = 0,
    DSI_CATALOGONLY_METADATA = 1,
    DSI_SCHEMAONLY_METADATA = 2,
    DSI_TABLETYPEONLY_METADATA = 3,
    DSI_TABLE_PRIVILEGES_METADATA = 4,
    DSI_COLUMNS_METADATA = 5,
    DSI_COLUMN_PRIVILEGES_METADATA = 6,
    DSI_FOREIGN_KEYS_METADATA = 7,
    DSI_PRIMARY_KEYS_METADATA = 8,
    DSI_SPECIAL_COLUMNS_METADATA = 9,
    DSI_STATISTICS_METADATA = 10,
    DSI_PROCEDURES_METADATA = 11,
    DSI_PROCEDURE_COLUMNS_METADATA = 12,
    DSI_TYPE_INFO_METADATA = 13,
    DSI_CATALOGSCHEMAONLY_METADATA = 14,
    DSI_FUNCTIONS_METADATA = 15,
    DSI_FUNCTION_COLUMNS_METADATA = 16,
    DSI_PSEUDO_COLUMNS_METADATA = 17,
    DSI_ATTRIBUTES_METADATA = 18,
    DSI_SUPERTABLES_METADATA = 19,
    DSI_SUPERTYPES_METADATA = 20,
    DSI_UDT_METADATA = 21
};

// The highest kind there is.
const std::int32_t DSI_MAX_METADATA_TABLE_ID = DSI_UDT_METADATA;

} // namespace DSI
} // namespace Orvex
