/*
 * Builds the column list of a catalog result set for ODBC, OLE DB and JDBC style callers. A table
 * id and the OLE DB flag select a layout, an ordered array of tags, and each tag selects a row of
 * names, SQL type and flags in the tag table. The column name then depends on the table, the API
 * and the ODBC version. Once the new columns are in the caller's list, a metadata source may
 * replace their type or description. The static tables tie everything together by position, so
 * tags, table ids and array rows must stay in step.
 */
#include <sqlext.h>
#include <sqlucode.h>

#include "DSI/DSIOutputMetadataColumnFactory.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIOutputMetadataColumn.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

// One output column as the tag table describes it. A null ODBC 2 or OLE DB name repeats the name
// to its left.
struct TagColumn
{
    // This name is also the last fallback: with both other names null, as for TABLE_NAME, all
    // callers see it.
    const char* m_odbc3Name;
    const char* m_odbc2Name;
    const char* m_oledbName;
    // SQL_WVARCHAR and SQL_WCHAR make CreateDSIMetadataColumn set a length and a collation; other
    // types get neither there.
    std::int16_t m_sqlType;
    bool m_isUnsigned;
    bool m_isNullable;
};

// Both pairs are plain bools, so swapping the last two cells of a row in TAG_COLUMNS would still
// compile. The order is signedness first, then nullability.
const bool YES = true;
const bool NO = false;
const bool UNSIGNED = true;
const bool SIGNED = false;

// Fills the slot of an unused tag so that later rows keep their index. Its type of 0 and null
// names must not reach column creation.
#define ORVEX_NO_COLUMN {nullptr, nullptr, nullptr, 0, SIGNED, NO}

// Indexed by tag; a null ODBC 3 name marks a tag without a column.
const TagColumn TAG_COLUMNS[] = {
    /* 0 */ {"TABLE_CAT", "TABLE_QUALIFIER", "TABLE_CATALOG", SQL_WVARCHAR, SIGNED, YES},
    /* 1 */ {"TABLE_SCHEM", "TABLE_OWNER", "TABLE_SCHEMA", SQL_WVARCHAR, SIGNED, YES},
    /* 2 */ {"TABLE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 3 */ {"TABLE_TYPE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 4 */ {"REMARKS", nullptr, "DESCRIPTION", SQL_WVARCHAR, SIGNED, YES},
    /* 5 */ {"PROCEDURE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 6 */ {"NUM_INPUT_PARAMS", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 7 */ {"NUM_OUTPUT_PARAMS", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 8 */ {"NUM_RESULT_SETS", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 9 */ {"PROCEDURE_TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 10 */ {"COLUMN_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 11 */ {"GRANTOR", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 12 */ {"GRANTEE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 13 */ {"PRIVILEGE", nullptr, "PRIVILEGE_TYPE", SQL_WVARCHAR, SIGNED, NO},
    /* 14 */ {"IS_GRANTABLE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 15 */ {"DATA_TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 16 */ {"TYPE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 17 */ {"COLUMN_SIZE", "PRECISION", "COLUMN_SIZE", SQL_INTEGER, SIGNED, YES},
    /* 18 */ {"BUFFER_LENGTH", "LENGTH", "BUFFER_LENGTH", SQL_INTEGER, SIGNED, YES},
    /* 19 */ {"DECIMAL_DIGITS", "SCALE", "DECIMAL_DIGITS", SQL_SMALLINT, SIGNED, YES},
    /* 20 */ {"NUM_PREC_RADIX", "RADIX", "NUM_PREC_RADIX", SQL_INTEGER, SIGNED, YES},
    /* 21 */ {"NULLABLE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 22 */ {"COLUMN_DEF", nullptr, "COLUMN_DEFAULT", SQL_WVARCHAR, SIGNED, YES},
    /* 23 */ {"SQL_DATA_TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 24 */ {"SQL_DATETIME_SUB", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 25 */ {"CHAR_OCTET_LENGTH", nullptr, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, SIGNED, YES},
    /* 26 */ {"ORDINAL_POSITION", "ORDINAL_POSITION", "ORDINAL_POSITION", SQL_INTEGER, SIGNED, NO},
    /* 27 */ {"IS_NULLABLE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 28 */ {"COLUMN_TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 29 */ {"PKTABLE_CAT", "PKTABLE_QUALIFIER", "PK_TABLE_CATALOG", SQL_WVARCHAR, SIGNED, YES},
    /* 30 */ {"PKTABLE_SCHEM", "PKTABLE_OWNER", "PK_TABLE_SCHEMA", SQL_WVARCHAR, SIGNED, YES},
    /* 31 */ {"PKTABLE_NAME", nullptr, "PK_TABLE_NAME", SQL_WVARCHAR, SIGNED, NO},
    /* 32 */ {"PKCOLUMN_NAME", nullptr, "PK_COLUMN_NAME", SQL_WVARCHAR, SIGNED, NO},
    /* 33 */ {"PK_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 34 */ {"FKTABLE_CAT", "FKTABLE_QUALIFIER", "FK_TABLE_CATALOG", SQL_WVARCHAR, SIGNED, YES},
    /* 35 */ {"FKTABLE_SCHEM", "FKTABLE_OWNER", "FK_TABLE_SCHEMA", SQL_WVARCHAR, SIGNED, YES},
    /* 36 */ {"FKTABLE_NAME", nullptr, "FK_TABLE_NAME", SQL_WVARCHAR, SIGNED, NO},
    /* 37 */ {"FKCOLUMN_NAME", nullptr, "FK_COLUMN_NAME", SQL_WVARCHAR, SIGNED, NO},
    /* 38 */ {"KEY_SEQ", nullptr, "ORDINAL", SQL_SMALLINT, SIGNED, NO},
    /* 39 */ {"UPDATE_RULE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 40 */ {"DELETE_RULE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 41 */ {"FK_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 42 */ {"DEFERRABILITY", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 43 */ {"NON_UNIQUE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 44 */ {"INDEX_QUALIFIER", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 45 */ {"INDEX_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 46 */ {"TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 47 */ {"ASC_OR_DESC", "COLLATION", "ASC_OR_DESC", SQL_WCHAR, SIGNED, YES},
    /* 48 */ {"CARDINALITY", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 49 */ {"PAGES", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 50 */ {"FILTER_CONDITION", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 51 */ ORVEX_NO_COLUMN,
    /* 52 */ ORVEX_NO_COLUMN,
    /* 53 */ {"LITERAL_PREFIX", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 54 */ {"LITERAL_SUFFIX", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 55 */ {"CREATE_PARAMS", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 56 */ {"CASE_SENSITIVE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 57 */ {"SEARCHABLE", nullptr, nullptr, SQL_SMALLINT, SIGNED, NO},
    /* 58 */ {"UNSIGNED_ATTRIBUTE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 59 */ {"FIXED_PREC_SCALE", "MONEY", "FIXED_PREC_SCALE", SQL_SMALLINT, SIGNED, NO},
    /* 60 */ {"AUTO_UNIQUE_VALUE", "AUTO_INCREMENT", "AUTO_UNIQUE_VALUE", SQL_SMALLINT, SIGNED, YES},
    /* 61 */ {"LOCAL_TYPE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 62 */ {"MINIMUM_SCALE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 63 */ {"MAXIMUM_SCALE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 64 */ {"INTERVAL_PRECISION", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 65 */ {"SCOPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 66 */ {"PSEUDO_COLUMN", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 67 */ ORVEX_NO_COLUMN,
    /* 68 */ ORVEX_NO_COLUMN,
    /* 69 */ ORVEX_NO_COLUMN,
    /* 70 */ ORVEX_NO_COLUMN,
    /* 71 */ {"IS RESULT SET COLUMN", nullptr, nullptr, SQL_SMALLINT, UNSIGNED, NO},
    /* 72 */ {"USER_DATA_TYPE", nullptr, nullptr, SQL_SMALLINT, UNSIGNED, NO},
    /* 73 */ {"SPECIFIC_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 74 */ ORVEX_NO_COLUMN,
    /* 75 */ {"DATE_CREATED", nullptr, nullptr, SQL_TYPE_TIMESTAMP, SIGNED, YES},
    /* 76 */ {"DATE_MODIFIED", nullptr, nullptr, SQL_TYPE_TIMESTAMP, SIGNED, YES},
    /* 77 */ {"COLUMN_HASDEFAULT", nullptr, nullptr, SQL_BIT, SIGNED, NO},
    /* 78 */ {"COLUMN_FLAGS", nullptr, nullptr, SQL_INTEGER, UNSIGNED, NO},
    /* 79 */ {"NUMERIC_PRECISION", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 80 */ {"NUMERIC_SCALE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
    /* 81 */ {"DATETIME_PRECISION", nullptr, nullptr, SQL_INTEGER, UNSIGNED, YES},
    /* 82 */ {"CHARACTER_SET_CATALOG", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 83 */ {"CHARACTER_SET_SCHEMA", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 84 */ {"COLLATION_CATALOG", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 85 */ {"COLLATION_SCHEMA", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 86 */ {"COLLATION_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 87 */ {"DOMAIN_CATALOG", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 88 */ {"DOMAIN_SCHEMA", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 89 */ {"DOMAIN_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 90 */ {"CHARACTER_SET_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 91 */ {"PROCEDURE_DEFINITION", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 92 */ {"SCHEMA_OWNER", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 93 */ {"IS_LONG", nullptr, nullptr, SQL_BIT, SIGNED, NO},
    /* 94 */ {"BEST_MATCH", nullptr, nullptr, SQL_BIT, SIGNED, NO},
    /* 95 */ {"IS_FIXEDLENGTH", nullptr, nullptr, SQL_BIT, SIGNED, NO},
    /* 96 */ {"PK_COLUMN_GUID", nullptr, nullptr, SQL_GUID, SIGNED, NO},
    /* 97 */ {"FK_COLUMN_GUID", nullptr, nullptr, SQL_GUID, SIGNED, NO},
    /* 98 */ {"TABLE_GUID", nullptr, nullptr, SQL_GUID, SIGNED, NO},
    /* 99 */ {"TYPE_GUID", nullptr, nullptr, SQL_GUID, SIGNED, NO},
    /* 100 */ {"COLUMN_PROPID", nullptr, nullptr, SQL_INTEGER, UNSIGNED, NO},
    /* 101 */ {"ROWSET_NUMBER", nullptr, nullptr, SQL_INTEGER, UNSIGNED, NO},
    /* 102 */ {"TYPELIB", nullptr, nullptr, SQL_WCHAR, SIGNED, NO},
    /* 103 */ {"VERSION", nullptr, nullptr, SQL_WCHAR, SIGNED, NO},
    /* 104 */ {"DEFAULT_CHARACTER_SET_CATALOG", nullptr, nullptr, SQL_WCHAR, SIGNED, NO},
    /* 105 */ {"DEFAULT_CHARACTER_SET_SCHEMA", nullptr, nullptr, SQL_WCHAR, SIGNED, NO},
    /* 106 */ {"DEFAULT_CHARACTER_SET_NAME", nullptr, nullptr, SQL_WCHAR, SIGNED, NO},
    /* 107 */ {"CHARACTER_MAXIMUM_LENGTH", nullptr, nullptr, SQL_INTEGER, UNSIGNED, YES},
    /* 108 */ {"PK_COLUMN_PROPID", nullptr, nullptr, SQL_INTEGER, UNSIGNED, NO},
    /* 109 */ {"FK_COLUMN_PROPID", nullptr, nullptr, SQL_INTEGER, UNSIGNED, NO},
    /* 110 */ {"IS_NULLABLE", nullptr, nullptr, SQL_BIT, SIGNED, YES},
    /* 111 */ {"COLUMN_USAGE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 112 */ {"SUPERTABLE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, NO},
    /* 113 */ {"TYPE_CAT", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 114 */ {"TYPE_SCHEM", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 115 */ {"TYPE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 116 */ {"SUPERTYPE_CAT", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 117 */ {"SUPERTYPE_SCHEM", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 118 */ {"SUPERTYPE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 119 */ {"DATA_TYPE", nullptr, nullptr, SQL_INTEGER, SIGNED, NO},
    /* 120 */ {"CLASS_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 121 */ {"BASE_TYPE", nullptr, nullptr, SQL_SMALLINT, UNSIGNED, NO},
    /* 122 */ {"ATTR_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 123 */ {"ATTR_TYPE_NAME", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 124 */ {"ATTR_SIZE", nullptr, nullptr, SQL_INTEGER, SIGNED, YES},
    /* 125 */ {"ATTR_DEF", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 126 */ {"SCOPE_CATALOG", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 127 */ {"SCOPE_SCHEMA", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 128 */ {"SCOPE_TABLE", nullptr, nullptr, SQL_WVARCHAR, SIGNED, YES},
    /* 129 */ {"SOURCE_DATA_TYPE", nullptr, nullptr, SQL_SMALLINT, SIGNED, YES},
};

#undef ORVEX_NO_COLUMN
// Catches a row too few or too many, but not two rows in the wrong order. The numbers in the row
// comments are the check for that.
static_assert(sizeof(TAG_COLUMNS) / sizeof(TAG_COLUMNS[0]) == DSI_MAX_COLUMN_TAG + 1, "one entry per tag");

// The layouts: S for a column from the source, N for one that is always NULL.
#define S(tag) {static_cast<DSIOutputMetadataColumnTag>(tag), DSI_SOURCE_DERIVED_COLUMN}
// An N column keeps its place, name and type in the result; just its derived id differs. The id
// travels through CreateDSIMetadataColumn into the finished column. Both macros take the raw row
// number of TAG_COLUMNS, and the cast accepts a number that has no row.
#define N(tag) {static_cast<DSIOutputMetadataColumnTag>(tag), DSI_NULL_DERIVED_COLUMN}

// The order of entries is the order of the result columns, and for the ODBC layouts also the index
// MapColumnTagToResultIndex returns. Moving an entry changes what an application reads by
// position.
const DSIOutputColumnDefinition g_tablesODBC[] = {S(0), S(1), S(2), S(3), S(4)};
// Listing just the catalogs still returns the five columns of the ODBC tables result, with four of
// them NULL, as ODBC expects from SQLTables.
const DSIOutputColumnDefinition g_catalogsOnlyODBC[] = {S(0), N(1), N(2), N(3), N(4)};
const DSIOutputColumnDefinition g_schemaOnlyODBC[] = {N(0), S(1), N(2), N(3), N(4)};
// Serves both APIs: LAYOUTS names it in the ODBC and in the OLE DB position.
const DSIOutputColumnDefinition g_tableTypeOnly[] = {N(0), N(1), N(2), S(3), N(4)};
const DSIOutputColumnDefinition g_tablePrivilegesODBC[] = {S(0), S(1), S(2), S(11), S(12), S(13), S(14)};
// REMARKS, tag 4, comes after NULLABLE at index 11, so the order doesn't follow the tag numbers.
// Tag 72 is appended after the 18 columns ODBC defines for SQLColumns, which keeps their positions
// intact.
const DSIOutputColumnDefinition g_columnsODBC[] = {S(0), S(1), S(2), S(10), S(15), S(16), S(17), S(18), S(19), S(20),
    S(21), S(4), S(22), S(23), S(24), S(25), S(26), S(27), S(72)};
const DSIOutputColumnDefinition g_columnPrivilegesODBC[] = {S(0), S(1), S(2), S(10), S(11), S(12), S(13), S(14)};
// The foreign key name, tag 41, precedes the primary key name, tag 33. The OLE DB layout has these
// two the other way round.
const DSIOutputColumnDefinition g_foreignKeysODBC[] = {S(29), S(30), S(31), S(32), S(34), S(35), S(36), S(37), S(38),
    S(39), S(40), S(41), S(33), S(42)};
// Reuses the primary key tags 29 to 32, but ColumnName gives them plain table names here, such as
// TABLE_CAT for tag 29.
const DSIOutputColumnDefinition g_primaryKeysODBC[] = {S(29), S(30), S(31), S(32), S(38), S(33)};
const DSIOutputColumnDefinition g_specialColumnsODBC[] = {S(65), S(10), S(15), S(16), S(17), S(18), S(19), S(66)};
// Tag 26 is the column's position within the index here, which is why ColumnName has a separate
// ODBC 2 name for it.
const DSIOutputColumnDefinition g_statisticsODBC[] = {S(0), S(1), S(2), S(43), S(44), S(45), S(46), S(26), S(10),
    S(47), S(48), S(49), S(50)};
const DSIOutputColumnDefinition g_proceduresODBC[] = {S(0), S(1), S(5), S(6), S(7), S(8), S(4), S(9)};
// Tags 71 and 72 follow the 19 columns ODBC defines for SQLProcedureColumns, so the standard
// positions don't shift.
const DSIOutputColumnDefinition g_procedureColumnsODBC[] = {S(0), S(1), S(5), S(10), S(28), S(15), S(16), S(17), S(18),
    S(19), S(20), S(21), S(4), S(22), S(23), S(24), S(25), S(26), S(27), S(71), S(72)};
const DSIOutputColumnDefinition g_typeInfoODBC[] = {S(16), S(15), S(17), S(53), S(54), S(55), S(21), S(56), S(57),
    S(58), S(59), S(60), S(61), S(62), S(63), S(23), S(24), S(20), S(64), S(72)};

// Tag 100 appears here under the name TABLE_PROPID, although its row in TAG_COLUMNS says
// COLUMN_PROPID.
const DSIOutputColumnDefinition g_tablesOLEDB[] = {S(0), S(1), S(2), S(3), N(98), S(4), N(100), N(75), N(76)};
// Unlike its ODBC counterpart this result is cut down to two columns, named CATALOG_NAME and
// DESCRIPTION.
const DSIOutputColumnDefinition g_catalogsOnlyOLEDB[] = {S(0), S(4)};
const DSIOutputColumnDefinition g_schemaOnlyOLEDB[] = {N(0), S(1), N(92), N(104), N(105), N(106)};
const DSIOutputColumnDefinition g_tablePrivilegesOLEDB[] = {S(11), S(12), S(0), S(1), S(2), S(13), S(14)};
const DSIOutputColumnDefinition g_columnsOLEDB[] = {S(0), S(1), S(2), S(10), N(98), N(100), S(26), N(77), S(22), N(78),
    S(27), S(15), N(99), N(107), S(25), N(79), N(80), N(81), N(82), N(83), N(90), N(84), N(85), N(86), N(87), N(88),
    N(89), S(4), S(58)};
const DSIOutputColumnDefinition g_columnPrivilegesOLEDB[] = {S(11), S(12), S(0), S(1), S(2), S(10), N(98), N(100),
    S(13), S(14)};
const DSIOutputColumnDefinition g_foreignKeysOLEDB[] = {S(29), S(30), S(31), S(32), N(96), N(108), S(34), S(35), S(36),
    S(37), N(97), N(109), S(38), S(39), S(40), S(33), S(41), S(42)};
const DSIOutputColumnDefinition g_primaryKeysOLEDB[] = {S(29), S(30), S(31), S(32), N(98), N(100), S(38), S(33)};
const DSIOutputColumnDefinition g_proceduresOLEDB[] = {S(0), S(1), S(5), S(9), N(91), S(4), N(75), N(76)};
// Nullability uses tag 110, a bit column, where the ODBC layout uses tag 27, a string column. Both
// are called IS_NULLABLE, so the tag decides the type.
const DSIOutputColumnDefinition g_procedureColumnsOLEDB[] = {S(0), S(1), S(5), S(10), N(98), N(100), N(101), S(26),
    S(110), S(15), N(99), N(107), S(25), N(79), N(80), S(4), S(58)};
const DSIOutputColumnDefinition g_typeInfoOLEDB[] = {S(16), S(15), S(17), S(53), S(54), S(55), S(21), S(56), S(57),
    S(58), S(59), S(60), S(61), S(62), S(63), N(98), N(102), N(103), S(93), S(94), S(95)};

// Combines the two lists above: catalog and schema are both filled, while the remaining three
// columns stay NULL.
const DSIOutputColumnDefinition g_catalogSchemaOnlyODBC[] = {S(0), S(1), N(2), N(3), N(4)};
const DSIOutputColumnDefinition g_catalogSchemaOnlyOLEDB[] = {S(0), S(1), N(92), N(104), N(105), N(106)};
// Borrows the procedure tags 0, 1 and 5; ColumnName turns them into FUNCTION_CAT, FUNCTION_SCHEM
// and FUNCTION_NAME for this table.
const DSIOutputColumnDefinition g_functionsJDBC4[] = {S(0), S(1), S(5), S(4), S(9), S(73)};
const DSIOutputColumnDefinition g_functionColumnsJDBC4[] = {S(0), S(1), S(5), S(10), S(28), S(15), S(17), S(18), S(19),
    S(20), S(21), S(4), S(25), S(26), S(27), S(73), S(72)};
const DSIOutputColumnDefinition g_pseudoColumnsJDBC41[] = {S(0), S(1), S(2), S(10), S(15), S(17), S(19), S(20), S(111),
    S(4), S(25), S(27)};
// Tag 119 stands where other layouts use tag 15: both are named DATA_TYPE, but 119 is an INTEGER
// and 15 a SMALLINT. CellTag leads 119 back to the same source cell.
const DSIOutputColumnDefinition g_attributesJDBC[] = {S(113), S(114), S(115), S(122), S(119), S(123), S(124), S(19),
    S(20), S(21), S(4), S(125), S(23), S(24), S(25), S(26), S(27), S(126), S(127), S(128), S(129)};
const DSIOutputColumnDefinition g_supertablesJDBC[] = {S(0), S(1), S(2), S(112)};
const DSIOutputColumnDefinition g_supertypesJDBC[] = {S(113), S(114), S(115), S(116), S(117), S(118)};
const DSIOutputColumnDefinition g_UDTJDBC[] = {S(113), S(114), S(115), S(120), S(119), S(4), S(121)};

#undef S
#undef N

// Pairs an array with its length, since the layouts differ in size. It borrows the static array
// and owns nothing. In LAYOUTS a table without an OLE DB layout of its own repeats the ODBC one,
// and a row left out would shift the later table ids and leave an empty layout at the end.
struct Layout
{
    const DSIOutputColumnDefinition* m_columns;
    std::size_t m_count;
};

// Takes the array by reference so that its length is deduced; passed as a pointer, the length
// would be lost. For g_tablesODBC, N is 5.
template <std::size_t N>
constexpr Layout L(const DSIOutputColumnDefinition (&in_columns)[N])
{
    return {in_columns, N};
}

// By table ID: the ODBC layout, then the OLE DB one.
const Layout LAYOUTS[DSI_MAX_METADATA_TABLE_ID + 1][2] = {
    {L(g_tablesODBC), L(g_tablesOLEDB)},
    {L(g_catalogsOnlyODBC), L(g_catalogsOnlyOLEDB)},
    {L(g_schemaOnlyODBC), L(g_schemaOnlyOLEDB)},
    {L(g_tableTypeOnly), L(g_tableTypeOnly)},
    {L(g_tablePrivilegesODBC), L(g_tablePrivilegesOLEDB)},
    {L(g_columnsODBC), L(g_columnsOLEDB)},
    {L(g_columnPrivilegesODBC), L(g_columnPrivilegesOLEDB)},
    {L(g_foreignKeysODBC), L(g_foreignKeysOLEDB)},
    {L(g_primaryKeysODBC), L(g_primaryKeysOLEDB)},
    {L(g_specialColumnsODBC), L(g_specialColumnsODBC)},
    {L(g_statisticsODBC), L(g_statisticsODBC)},
    {L(g_proceduresODBC), L(g_proceduresOLEDB)},
    {L(g_procedureColumnsODBC), L(g_procedureColumnsOLEDB)},
    {L(g_typeInfoODBC), L(g_typeInfoOLEDB)},
    {L(g_catalogSchemaOnlyODBC), L(g_catalogSchemaOnlyOLEDB)},
    {L(g_functionsJDBC4), L(g_functionsJDBC4)},
    {L(g_functionColumnsJDBC4), L(g_functionColumnsJDBC4)},
    {L(g_pseudoColumnsJDBC41), L(g_pseudoColumnsJDBC41)},
    {L(g_attributesJDBC), L(g_attributesJDBC)},
    {L(g_supertablesJDBC), L(g_supertablesJDBC)},
    {L(g_supertypesJDBC), L(g_supertypesJDBC)},
    {L(g_UDTJDBC), L(g_UDTJDBC)},
};

// The tags whose OLE DB name holds only while the application uses ODBC 3.
bool OLEDBNameNeedsODBC3(std::uint16_t in_tag)
{
    // Most of these tags have differing ODBC 2 and OLE DB names, and under ODBC 2 the older one
    // wins. Tag 26 has three equal names, yet it must be listed: for statistics it makes Pick
    // return 1, which leads to SEQ_IN_INDEX.
    switch (in_tag)
    {
        case 17: case 18: case 19: case 20: case 26: case 47: case 59: case 60:
            return true;
        default:
            return false;
    }
}

// The version and caller a name is chosen for.
struct NameContext
{
    DSIMetadataTableID m_tableId;
    bool m_isOLEDB;
    // True when the environment's data access API property equals 1. It forces two older names,
    // PRECISION in the type info and AUTO_INCREMENT, whatever the ODBC version.
    bool m_isApiKind1;
    bool m_isODBCVersion3;

    // 0 the ODBC 3 name, 1 the ODBC 2 name, 2 the OLE DB name.
    int Pick(std::uint16_t in_tag) const
    {
        // For an OLE DB caller under ODBC 2, tag 0 still gives 2 and so TABLE_CATALOG, while tag
        // 17 falls through to 1 and so PRECISION.
        if (m_isOLEDB && (m_isODBCVersion3 || !OLEDBNameNeedsODBC3(in_tag)))
        {
            return 2;
        }
        return m_isODBCVersion3 ? 0 : 1;
    }

    const char* Choose(const char* in_odbc3, const char* in_odbc2, const char* in_oledb, std::uint16_t in_tag) const
    {
        // Names are filled from left to right, because the OLE DB fallback needs the ODBC 2 name
        // already settled. REMARKS with a null second name and DESCRIPTION as third gives REMARKS,
        // REMARKS, DESCRIPTION.
        const char* names[3] = {in_odbc3, in_odbc2 ? in_odbc2 : in_odbc3, nullptr};
        names[2] = in_oledb ? in_oledb : names[1];
        return names[Pick(in_tag)];
    }
};

// Checks the exceptions that depend on the table first and falls back to the row of the tag. The
// result points to a string literal, so the caller must not free it. The tag must have a row with
// a name, which CreateDSIMetadataColumn ensures by asking for the column size beforehand.
const char* ColumnName(std::uint16_t in_tag, const NameContext& in_context)
{
    const DSIMetadataTableID table = in_context.m_tableId;
    // Tags 29 to 32 outside the foreign keys take the names of tags 0, 1, 2 and 10.
    if ((in_tag >= DSI_PKTABLE_CAT_COLUMN_TAG) && (in_tag <= DSI_PKCOLUMN_NAME_COLUMN_TAG) &&
        (DSI_FOREIGN_KEYS_METADATA != table))
    {
        // Relies on the four tags being consecutive. Tag 32 gives index 3, hence tag 10 and the
        // name COLUMN_NAME.
        static const std::uint16_t s_base[] = {0, 1, 2, 10};
        const TagColumn& base = TAG_COLUMNS[s_base[in_tag - DSI_PKTABLE_CAT_COLUMN_TAG]];
        // Pick gets the original tag rather than the base tag. The outcome is the same, since
        // neither group is in the list of OLEDBNameNeedsODBC3.
        return in_context.Choose(base.m_odbc3Name, base.m_odbc2Name, base.m_oledbName, in_tag);
    }
    const bool isFunction = (DSI_FUNCTIONS_METADATA == table) || (DSI_FUNCTION_COLUMNS_METADATA == table);
    const bool isProcedure = (DSI_PROCEDURES_METADATA == table) || (DSI_PROCEDURE_COLUMNS_METADATA == table);
    switch (in_tag)
    {
        case DSI_TABLE_CAT_COLUMN_TAG:
            // Function results have one fixed name for every caller, so Choose isn't involved.
            if (isFunction)
            {
                return "FUNCTION_CAT";
            }
            if (isProcedure)
            {
                // An ODBC 3 application sees PROCEDURE_CAT and an ODBC 2 one PROCEDURE_QUALIFIER.
                // OLE DB gets PROCEDURE_CATALOG under both versions, because tag 0 doesn't need
                // ODBC 3.
                return in_context.Choose("PROCEDURE_CAT", "PROCEDURE_QUALIFIER", "PROCEDURE_CATALOG", in_tag);
            }
            // ODBC callers leave the switch here and get the normal name of tag 0 from the table.
            if (in_context.m_isOLEDB &&
                ((DSI_CATALOGONLY_METADATA == table) || (DSI_CATALOGSCHEMAONLY_METADATA == table)))
            {
                return "CATALOG_NAME";
            }
            break;
        case DSI_TABLE_SCHEM_COLUMN_TAG:
            if (isFunction)
            {
                return "FUNCTION_SCHEM";
            }
            if (isProcedure)
            {
                return in_context.Choose("PROCEDURE_SCHEM", "PROCEDURE_OWNER", "PROCEDURE_SCHEMA", in_tag);
            }
            if (in_context.m_isOLEDB && (DSI_CATALOGSCHEMAONLY_METADATA == table))
            {
                return "SCHEMA_NAME";
            }
            break;
        case DSI_PROCEDURE_NAME_COLUMN_TAG:
            if (isFunction)
            {
                return "FUNCTION_NAME";
            }
            break;
        case DSI_COLUMN_SIZE_COLUMN_TAG:
            // Function columns are called PRECISION for all callers. The type info is called so
            // here just for API kind 1; others reach the table, where ODBC 2 gives the same name.
            if ((DSI_FUNCTION_COLUMNS_METADATA == table) ||
                ((DSI_TYPE_INFO_METADATA == table) && in_context.m_isApiKind1))
            {
                return "PRECISION";
            }
            break;
        case DSI_DECIMAL_DIGITS_COLUMN_TAG:
            if (DSI_FUNCTION_COLUMNS_METADATA == table)
            {
                return "SCALE";
            }
            break;
        case DSI_NUM_PREC_RADIX_COLUMN_TAG:
            if (DSI_FUNCTION_COLUMNS_METADATA == table)
            {
                return "RADIX";
            }
            break;
        case DSI_ORDINAL_POSITION_COLUMN_TAG:
            // Asking Pick instead of testing the version keeps this in line with the general rule:
            // 1 means that the ODBC 2 name applies, for ODBC and OLE DB callers alike.
            if ((DSI_STATISTICS_METADATA == table) && (1 == in_context.Pick(in_tag)))
            {
                return "SEQ_IN_INDEX";
            }
            break;
        case DSI_AUTO_UNIQUE_VALUE_COLUMN_TAG:
            // Applies in any table and overrides the ODBC version; without it an ODBC 3
            // application would see AUTO_UNIQUE_VALUE.
            if (in_context.m_isApiKind1)
            {
                return "AUTO_INCREMENT";
            }
            break;
        case DSI_COLUMN_PROPID_COLUMN_TAG:
            if (DSI_TABLES_METADATA == table)
            {
                return "TABLE_PROPID";
            }
            break;
        default:
            break;
    }
    // Reached when no exception applied, including the cases that left the switch with break.
    const TagColumn& column = TAG_COLUMNS[in_tag];
    return in_context.Choose(column.m_odbc3Name, column.m_odbc2Name, column.m_oledbName, in_tag);
}

// The tag whose cell a column made for in_tag reads.
DSIOutputMetadataColumnTag CellTag(DSIOutputMetadataColumnTag in_tag)
{
    // Some tags exist to give a column another name or type while its data comes from a cell known
    // under a common tag. The finished column carries the mapped tag, so a source needs no extra
    // case for tag 119: it is asked for DATA_TYPE.
    switch (in_tag)
    {
        case DSI_UDT_DATA_TYPE_COLUMN_TAG:
            return DSI_DATA_TYPE_COLUMN_TAG;
        case DSI_ATTR_SIZE_COLUMN_TAG:
        case DSI_SOURCE_DATA_TYPE_COLUMN_TAG:
            return DSI_COLUMN_SIZE_COLUMN_TAG;
        default:
            return in_tag;
    }
}

// Turns one layout entry into a column that owns its type and description. The layout tag decides
// size, name, type and collation; the mapped tag goes into the column at the very end, so the two
// must not be mixed up.
AutoPtr<DSIOutputMetadataColumn> CreateDSIMetadataColumn(
    IStatement* in_statement,
    DSIMetadataTableID in_tableId,
    const DSIOutputColumnDefinition& in_definition,
    const DSIDataEngine::CatalogFunctionHelper& in_helper,
    const NameContext& in_context)
{
    const DSIOutputMetadataColumnTag tag = in_definition.m_tag;
    // Refuses the tags without a column.
    const std::uint16_t size = in_helper.GetColumnSize(tag, in_tableId);
    // The size query has to come before this use of the row. A tag without a column has null names
    // and type 0, which would otherwise reach the string and the type factory.
    const TagColumn& column = TAG_COLUMNS[tag];
    const orvex_wstring name(ColumnName(tag, in_context));

    SqlTypeMetadataFactory* types = in_statement->GetParentConnection()->GetSqlTypeMetadataFactory();
    AutoPtr<SqlTypeMetadata> type = types->CreateNewSqlTypeMetadata(column.m_sqlType, column.m_isUnsigned, TDW_BUFFER_OWNED);
    const bool isString = (SQL_WVARCHAR == column.m_sqlType) || (SQL_WCHAR == column.m_sqlType);
    AutoPtr<DSIColumnMetadata> metadata;
    // The size is applied to string columns alone; for other types the earlier size call serves as
    // the tag check. Collation likewise depends on tag and table.
    if (isString)
    {
        type->SetLength(size);
        metadata.Reset(new DSIColumnMetadata(in_helper.GetStringCollation(tag, in_tableId)));
    }
    else
    {
        metadata.Reset(new DSIColumnMetadata());
    }
    metadata->m_name = name;
    // Label and name are identical, so an application sees the same text whichever of the two it
    // asks for.
    metadata->m_label = name;
    metadata->m_nullable = column.m_isNullable ? DSI_NULLABLE : DSI_NO_NULLS;
    // The remaining attributes are equal for all catalog columns, since the result is read-only
    // and not a base table that can be searched or updated. A metadata source can still replace
    // the whole description later.
    metadata->m_autoUnique = false;
    metadata->m_caseSensitive = false;
    metadata->m_searchable = DSI_PRED_NONE;
    metadata->m_updatable = DSI_READONLY;
    metadata->m_unnamed = false;
    // Ownership of both metadata objects moves into the column; type and metadata are empty
    // afterwards.
    return AutoPtr<DSIOutputMetadataColumn>(
        new DSIOutputMetadataColumn(std::move(type), std::move(metadata), CellTag(tag), in_definition.m_derivedId));
}

// Guards the index into LAYOUTS. Both ends are checked because an enum value can be cast from any
// number, including a negative one.
bool IsTableId(DSIMetadataTableID in_tableId)
{
    return (in_tableId >= 0) && (in_tableId <= DSI_MAX_METADATA_TABLE_ID);
}

// GetColumnDefinitions indexes LAYOUTS right after calling this, so it must not return normally.
void RaiseInvalidTableId(DSIMetadataTableID in_tableId)
{
    ErrorSites::Raise("InvalidMetadataTableID", {NumberConverter::ConvertInt32ToWString(static_cast<std::int32_t>(in_tableId))});
}

} // namespace

// Returns a pointer into static data that stays valid for the whole run and is not freed by the
// caller. An invalid id raises an error before out_count is written.
const DSIOutputColumnDefinition* DSIOutputMetadataColumnFactory::GetColumnDefinitions(
    DSIMetadataTableID in_tableId,
    bool in_isOLEDB,
    std::size_t& out_count)
{
    if (!IsTableId(in_tableId))
    {
        RaiseInvalidTableId(in_tableId);
    }
    const Layout& layout = LAYOUTS[in_tableId][in_isOLEDB ? 1 : 0];
    out_count = layout.m_count;
    return layout.m_columns;
}

// Appends the columns of one table to io_columns and leaves earlier entries alone. The list holds
// raw pointers whose ownership passes to the caller. If creation fails midway, the columns added
// so far remain in the list and are still the caller's to delete.
void DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
    IStatement* in_statement,
    DSIMetadataTableID in_tableId,
    bool in_isOLEDB,
    bool in_isODBCVersion3,
    std::vector<DSIOutputMetadataColumn*>& io_columns,
    const DSIDataEngine::CatalogFunctionHelper& in_helper,
    const DSIMetadataSource* in_source)
{
    std::size_t count = 0;
    const DSIOutputColumnDefinition* definitions = GetColumnDefinitions(in_tableId, in_isOLEDB, count);
    IEnvironment* environment = in_statement->GetParentConnection()->GetParentEnvironment();
    const bool isApiKind1 = 1 == environment->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value();
    const NameContext context{in_tableId, in_isOLEDB, isApiKind1, in_isODBCVersion3};

    // Marks where the new columns begin. With two columns already present and the five of
    // g_tablesODBC, first is 2, room is reserved for 7, and the override loop visits indexes 2 to
    // 6.
    const std::size_t first = io_columns.size();
    // With the room reserved, push_back needs no allocation. Otherwise a failed one could lose a
    // column just released from its AutoPtr.
    io_columns.reserve(first + count);
    for (std::size_t i = 0; i < count; ++i)
    {
        io_columns.push_back(CreateDSIMetadataColumn(in_statement, in_tableId, definitions[i], in_helper, context).Release());
    }

    // Without a source there is nothing to ask for overrides, and the columns stay as the static
    // tables describe them.
    if (nullptr == in_source)
    {
        return;
    }
    DSIOverriddenTypeMap types;
    DSIOverriddenColumnMap descriptions;
    // The default implementation in DSIMetadataSource leaves both maps empty, so such a source
    // ends at the check below.
    in_source->GetOverriddenColumnMetadata(types, descriptions);
    if (types.empty() && descriptions.empty())
    {
        return;
    }
    for (std::size_t i = first; i < io_columns.size(); ++i)
    {
        DSIOutputMetadataColumn* column = io_columns[i];
        // Both pointers start out null in each round. ReplaceMetadata reads null as keeping the
        // current object, so a source can override the type, the description, both or neither.
        AutoPtr<SqlTypeMetadata> type;
        AutoPtr<DSIColumnMetadata> description;
        const auto typeIt = types.find(column->GetColumnTag());
        if (types.end() != typeIt)
        {
            // The override is moved out and its entry erased, so it is used once. A second column
            // with the same tag finds no entry and keeps its default.
            type = std::move(typeIt->second);
            types.erase(typeIt);
        }
        const auto descriptionIt = descriptions.find(column->GetColumnTag());
        if (descriptions.end() != descriptionIt)
        {
            // A replacement takes the place of the whole description, including the name chosen by
            // ColumnName, so the source must supply every attribute it wants to keep.
            description = std::move(descriptionIt->second);
            descriptions.erase(descriptionIt);
        }
        // The swap leaves the replaced objects in the two local pointers, which release them when
        // the round ends.
        column->ReplaceMetadata(type, description);
    }
}

void DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
    IStatement* in_statement,
    DSIMetadataTableID in_tableId,
    bool in_isOLEDB,
    bool in_isODBCVersion3,
    std::vector<DSIOutputMetadataColumn*>& io_columns,
    const DSIMetadataSource* in_source)
{
    // Creates a helper for this single call from the statement's connection. A caller that already
    // has one can use the other overload and avoid building it again.
    const DSIDataEngine::CatalogFunctionHelper helper(*in_statement->GetParentConnection());
    PopulateDSIOutputMetadataColumnList(in_statement, in_tableId, in_isOLEDB, in_isODBCVersion3, io_columns, helper, in_source);
}

// Gives the zero-based position of a tag within a table, or -1 if the table doesn't have it. An
// unknown table id also gives -1 here, whereas GetColumnDefinitions raises an error.
std::int32_t DSIOutputMetadataColumnFactory::MapColumnTagToResultIndex(
    DSIMetadataTableID in_tableId,
    DSIOutputMetadataColumnTag in_tag)
{
    if (!IsTableId(in_tableId))
    {
        return -1;
    }
    // Searches the ODBC layout regardless of the API, so the result must not be used with an OLE
    // DB list. In the columns table REMARKS is at index 11 here but at 27 in the OLE DB layout.
    const Layout& layout = LAYOUTS[in_tableId][0];
    for (std::size_t i = 0; i < layout.m_count; ++i)
    {
        // Compares the layout's own tags, not those CellTag produces. For the attributes table,
        // tag 119 is found at index 4 while tag 15 gives -1.
        if (in_tag == layout.m_columns[i].m_tag)
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace DSI
} // namespace Orvex
