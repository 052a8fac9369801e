/*
 * Holds the tables that drive MappedSchemaResultAdapter, one per schema result. An entry gives the
 * zero-based position in the wrapped result, the new name, SQL type, signedness and nullability,
 * the conversion rule, and the position of the unsigned attribute, which is read just for
 * RULE_OLEDB_TYPE.
 */
#include <sqlext.h>
#include <sqlucode.h>

#include "DSI/OLEDB/SchemaResultAdapters.h"

namespace Orvex {
namespace DSI {

namespace {
typedef MappedSchemaResultAdapter A;
// These name the signedness and nullability flags in the tables, not cell values.
const bool YES = true;
const bool NO = false;
const bool UNSIGNED = true;
const bool SIGNED = false;
} // namespace

const A::AdaptedColumn TablePrivilegesLayout::COLUMNS[1] = {
    {6, "IS_GRANTABLE", SQL_BIT, SIGNED, NO, A::RULE_YES_TO_BIT, 0},
};

// The type at position 11 is converted together with the unsigned attribute at position 28.
const A::AdaptedColumn ColumnsSchemaLayout::COLUMNS[5] = {
    {6, "ORDINAL_POSITION", SQL_INTEGER, UNSIGNED, YES, A::RULE_NUMBER, 0},
    {10, "IS_NULLABLE", SQL_BIT, SIGNED, NO, A::RULE_YES_TO_BIT, 0},
    {11, "DATA_TYPE", SQL_SMALLINT, UNSIGNED, NO, A::RULE_OLEDB_TYPE, 28},
    {14, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, UNSIGNED, YES, A::RULE_NUMBER, 0},
    {15, "NUMERIC_PRECISION", SQL_SMALLINT, UNSIGNED, YES, A::RULE_NUMBER, 0},
};

const A::AdaptedColumn ColumnPrivilegesLayout::COLUMNS[1] = {
    {9, "IS_GRANTABLE", SQL_BIT, SIGNED, NO, A::RULE_YES_TO_BIT, 0},
};

// The rule columns change from codes to text, so a wrapped 0 reads as CASCADE; they are nullable
// because code 1 has no name.
const A::AdaptedColumn ForeignKeysLayout::COLUMNS[3] = {
    {12, "ORDINAL", SQL_INTEGER, UNSIGNED, NO, A::RULE_NUMBER, 0},
    {13, "UPDATE_RULE", SQL_WVARCHAR, SIGNED, YES, A::RULE_NAME_OF_KEY_RULE, 0},
    {14, "DELETE_RULE", SQL_WVARCHAR, SIGNED, YES, A::RULE_NAME_OF_KEY_RULE, 0},
};

const A::AdaptedColumn PrimaryKeysLayout::COLUMNS[1] = {
    {6, "ORDINAL", SQL_INTEGER, UNSIGNED, NO, A::RULE_NUMBER, 0},
};

// The wrapped description stays.
const A::AdaptedColumn ProceduresLayout::COLUMNS[1] = {
    {3, nullptr, SQL_SMALLINT, SIGNED, YES, A::RULE_PLUS_ONE, 0},
};

// Here the unsigned attribute for the type is at position 16.
const A::AdaptedColumn ProcedureColumnsLayout::COLUMNS[5] = {
    {7, "ORDINAL_POSITION", SQL_INTEGER, UNSIGNED, YES, A::RULE_NUMBER, 0},
    {8, "IS_NULLABLE", SQL_BIT, SIGNED, NO, A::RULE_YES_TO_BIT, 0},
    {9, "DATA_TYPE", SQL_SMALLINT, UNSIGNED, NO, A::RULE_OLEDB_TYPE, 16},
    {12, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, UNSIGNED, NO, A::RULE_NUMBER, 0},
    {13, "NUMERIC_PRECISION", SQL_INTEGER, UNSIGNED, NO, A::RULE_NUMBER, 0},
};

} // namespace DSI
} // namespace Orvex
