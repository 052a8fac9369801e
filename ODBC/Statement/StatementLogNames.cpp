/*
 * Translates ODBC numbers into their symbolic names through two constant maps, one for
 * column-attribute fields and one for statement attributes. Each lookup searches its own map and
 * falls back to a fixed text, so a log line can be written for a number the application made up.
 * The maps stay separate because the number ranges overlap: 4 is SQL_COLUMN_PRECISION as a field
 * and SQL_ATTR_ASYNC_ENABLE as an attribute.
 */
#include "Statement/StatementLogNames.h"

#include <map>

namespace Orvex {
namespace ODBC {

namespace {

// Built at load, destroyed at exit; read-only in between.
const std::map<std::uint32_t, const char*> ColAttrStrings = {
    {1010, "SQL_DESC_DATA_PTR"},
    {1009, "SQL_DESC_INDICATOR_PTR"},
    {1004, "SQL_DESC_OCTET_LENGTH_PTR"},
    {21, "SQL_DESC_ARRAY_STATUS_PTR"},
    {24, "SQL_DESC_BIND_OFFSET_PTR"},
    {34, "SQL_DESC_ROWS_PROCESSED_PTR"},
    {22, "SQL_DESC_BASE_COLUMN_NAME"},
    {23, "SQL_DESC_BASE_TABLE_NAME"},
    {17, "SQL_DESC_CATALOG_NAME"},
    {18, "SQL_DESC_LABEL"},
    {27, "SQL_DESC_LITERAL_PREFIX"},
    {28, "SQL_DESC_LITERAL_SUFFIX"},
    {29, "SQL_DESC_LOCAL_TYPE_NAME"},
    {1011, "SQL_DESC_NAME"},
    {16, "SQL_DESC_SCHEMA_NAME"},
    {15, "SQL_DESC_TABLE_NAME"},
    {14, "SQL_DESC_TYPE_NAME"},
    {1099, "SQL_DESC_ALLOC_TYPE"},
    {2, "SQL_DESC_CONCISE_TYPE"},
    {1007, "SQL_DESC_DATETIME_INTERVAL_CODE"},
    {9, "SQL_DESC_FIXED_PREC_SCALE"},
    {1008, "SQL_DESC_NULLABLE"},
    {33, "SQL_DESC_PARAMETER_TYPE"},
    {1005, "SQL_DESC_PRECISION"},
    {35, "SQL_DESC_ROWVER"},
    {1006, "SQL_DESC_SCALE"},
    {13, "SQL_DESC_SEARCHABLE"},
    {1002, "SQL_DESC_TYPE"},
    {1012, "SQL_DESC_UNNAMED"},
    {8, "SQL_DESC_UNSIGNED"},
    {10, "SQL_DESC_UPDATABLE"},
    {1001, "SQL_DESC_COUNT"},
    {5, "SQL_COLUMN_SCALE"},
    {11, "SQL_DESC_AUTO_UNIQUE_VALUE"},
    {12, "SQL_DESC_CASE_SENSITIVE"},
    {26, "SQL_DESC_DATETIME_INTERVAL_PRECISION"},
    {32, "SQL_DESC_NUM_PREC_RADIX"},
    {4, "SQL_COLUMN_PRECISION"},
    {6, "SQL_DESC_DISPLAY_SIZE"},
    {1013, "SQL_DESC_OCTET_LENGTH"},
    {3, "SQL_COLUMN_LENGTH"},
    {25, "SQL_DESC_BIND_TYPE"},
    {1003, "SQL_DESC_LENGTH"},
    {20, "SQL_DESC_ARRAY_SIZE"},
    {16385, "SQL_DESC_DATA_SOURCE_TYPE"},
};

// The key is signed here, unlike in ColAttrStrings, because two attributes have negative numbers:
// -1 and -2 for the cursor's scrollability and sensitivity. A new entry needs a number not yet
// listed, since a map keeps one name per key.
const std::map<std::int32_t, const char*> StmtAttrStrings = {
    {10011, "SQL_ATTR_APP_PARAM_DESC"},
    {10010, "SQL_ATTR_APP_ROW_DESC"},
    {4, "SQL_ATTR_ASYNC_ENABLE"},
    {7, "SQL_ATTR_CONCURRENCY"},
    {-1, "SQL_ATTR_CURSOR_SCROLLABLE"},
    {-2, "SQL_ATTR_CURSOR_SENSITIVITY"},
    {6, "SQL_ATTR_CURSOR_TYPE"},
    {15, "SQL_ATTR_ENABLE_AUTO_IPD"},
    {10013, "SQL_ATTR_IMP_PARAM_DESC"},
    {10012, "SQL_ATTR_IMP_ROW_DESC"},
    {3, "SQL_ATTR_MAX_LENGTH"},
    {1, "SQL_ATTR_MAX_ROWS"},
    {10014, "SQL_ATTR_METADATA_ID"},
    {2, "SQL_ATTR_NOSCAN"},
    {17, "SQL_ATTR_PARAM_BIND_OFFSET_PTR"},
    {18, "SQL_ATTR_PARAM_BIND_TYPE"},
    {19, "SQL_ATTR_PARAM_OPERATION_PTR"},
    {20, "SQL_ATTR_PARAM_STATUS_PTR"},
    {21, "SQL_ATTR_PARAMS_PROCESSED_PTR"},
    {22, "SQL_ATTR_PARAMSET_SIZE"},
    {27, "SQL_ATTR_ROW_ARRAY_SIZE"},
    {23, "SQL_ATTR_ROW_BIND_OFFSET_PTR"},
    {5, "SQL_ATTR_ROW_BIND_TYPE"},
    {24, "SQL_ATTR_ROW_OPERATION_PTR"},
    {25, "SQL_ATTR_ROW_STATUS_PTR"},
    {26, "SQL_ATTR_ROWS_FETCHED_PTR"},
    {0, "SQL_ATTR_QUERY_TIMEOUT"},
    {11, "SQL_ATTR_RETRIEVE_DATA"},
    {14, "SQL_ATTR_ROW_NUMBER"},
    {12, "SQL_ATTR_USE_BOOKMARKS"},
    {9, "SQL_ROWSET_SIZE"},
    {30, "SQL_ATTR_SAMPLE_SIZE"},
    {31, "SQL_ATTR_DYNAMIC_COLUMNS"},
    {32, "SQL_ATTR_TYPE_EXCEPTION_BEHAVIOR"},
    {33, "SQL_ATTR_LENGTH_EXCEPTION_BEHAVIOR"},
};

} // namespace

// Older and newer identifiers of similar meaning are separate keys and keep their own names: 3
// gives SQL_COLUMN_LENGTH while 1003 gives SQL_DESC_LENGTH. The result points to a string literal,
// so it is never null and the caller must not free it.
const char* StatementLogNames::GetColAttrString(std::uint32_t in_fieldIdentifier)
{
    const auto it = ColAttrStrings.find(in_fieldIdentifier);
    return (ColAttrStrings.end() == it) ? "Unknown FieldIdentifier" : it->second;
}

// Uses find and not operator[], which a const map does not offer and which would add an entry for
// an unknown number. The result is a string literal here as well.
const char* StatementLogNames::GetStmtAttrString(std::int32_t in_attribute)
{
    const auto it = StmtAttrStrings.find(in_attribute);
    return (StmtAttrStrings.end() == it) ? "Unknown Attribute" : it->second;
}

} // namespace ODBC
} // namespace Orvex
