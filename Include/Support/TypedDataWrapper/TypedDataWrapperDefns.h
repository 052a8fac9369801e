// The type values of the typed-data layer, their tables, and the constants built at load time.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERDEFNS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERDEFNS_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

// The lists below name ODBC codes by their macros; a unit that expands a code column includes
// <sql.h>, <sqlext.h> and <sqlucode.h>.

// C-side type values 0 to 38, in value order:
// X(enumerator, ODBC C code returned for it, name in messages or nullptr when computed)
#define ORVEX_TDW_C_TYPES(X)                                                                      \
    X(TDW_C_CHAR, SQL_C_CHAR, "SQL_C_CHAR")                                                       \
    X(TDW_C_BIT, SQL_C_BIT, "SQL_C_BIT")                                                          \
    X(TDW_C_WCHAR, SQL_C_WCHAR, "SQL_C_WCHAR")                                                    \
    X(TDW_C_BINARY, SQL_C_BINARY, "SQL_C_BINARY")                                                 \
    X(TDW_C_NUMERIC, SQL_C_NUMERIC, "SQL_C_NUMERIC")                                              \
    X(TDW_C_STINYINT, SQL_C_STINYINT, "SQL_C_STINYINT")                                           \
    X(TDW_C_UTINYINT, SQL_C_UTINYINT, "SQL_C_UTINYINT")                                           \
    X(TDW_C_TINYINT, SQL_C_TINYINT, "SQL_C_TINYINT")                                              \
    X(TDW_C_SBIGINT, SQL_C_SBIGINT, "SQL_C_SBIGINT")                                              \
    X(TDW_C_UBIGINT, SQL_C_UBIGINT, "SQL_C_UBIGINT")                                              \
    X(TDW_C_SSHORT, SQL_C_SSHORT, "SQL_C_SSHORT")                                                 \
    X(TDW_C_USHORT, SQL_C_USHORT, "SQL_C_USHORT")                                                 \
    X(TDW_C_SHORT, SQL_C_SHORT, "SQL_C_SHORT")                                                    \
    X(TDW_C_SLONG, SQL_C_SLONG, "SQL_C_SLONG")                                                    \
    X(TDW_C_ULONG, SQL_C_ULONG, "SQL_C_ULONG")                                                    \
    X(TDW_C_LONG, SQL_C_LONG, "SQL_C_LONG")                                                       \
    X(TDW_C_FLOAT, SQL_C_FLOAT, "SQL_C_FLOAT")                                                    \
    X(TDW_C_DOUBLE, SQL_C_DOUBLE, "SQL_C_DOUBLE")                                                 \
    X(TDW_C_TYPE_DATE, SQL_C_TYPE_DATE, "SQL_C_TYPE_DATE")                                        \
    X(TDW_C_TYPE_TIME, SQL_C_TYPE_TIME, "SQL_C_TYPE_TIME")                                        \
    X(TDW_C_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, "SQL_C_TYPE_TIMESTAMP")                         \
    X(TDW_C_INTERVAL_DAY, SQL_C_INTERVAL_DAY, "SQL_C_INTERVAL_DAY")                               \
    X(TDW_C_INTERVAL_DAY_TO_HOUR, SQL_C_INTERVAL_DAY_TO_HOUR, "SQL_C_INTERVAL_DAY_TO_HOUR")       \
    X(TDW_C_INTERVAL_DAY_TO_MINUTE, SQL_C_INTERVAL_DAY_TO_MINUTE, "SQL_C_INTERVAL_DAY_TO_MINUTE") \
    X(TDW_C_INTERVAL_DAY_TO_SECOND, SQL_C_INTERVAL_DAY_TO_SECOND, "SQL_C_INTERVAL_DAY_TO_SECOND") \
    X(TDW_C_INTERVAL_HOUR, SQL_C_INTERVAL_HOUR, "SQL_C_INTERVAL_HOUR")                            \
    X(TDW_C_INTERVAL_HOUR_TO_MINUTE, SQL_C_INTERVAL_HOUR_TO_MINUTE,                               \
      "SQL_C_INTERVAL_HOUR_TO_MINUTE")                                                            \
    X(TDW_C_INTERVAL_HOUR_TO_SECOND, SQL_C_INTERVAL_HOUR_TO_SECOND,                               \
      "SQL_C_INTERVAL_HOUR_TO_SECOND")                                                            \
    X(TDW_C_INTERVAL_MINUTE, SQL_C_INTERVAL_MINUTE, "SQL_C_INTERVAL_MINUTE")                      \
    X(TDW_C_INTERVAL_MINUTE_TO_SECOND, SQL_C_INTERVAL_MINUTE_TO_SECOND,                           \
      "SQL_C_INTERVAL_MINUTE_TO_SECOND")                                                          \
    X(TDW_C_INTERVAL_MONTH, SQL_C_INTERVAL_MONTH, "SQL_C_INTERVAL_MONTH")                         \
    X(TDW_C_INTERVAL_SECOND, SQL_C_INTERVAL_SECOND, "SQL_C_INTERVAL_SECOND")                      \
    X(TDW_C_INTERVAL_YEAR, SQL_C_INTERVAL_YEAR, "SQL_C_INTERVAL_YEAR")                            \
    X(TDW_C_INTERVAL_YEAR_TO_MONTH, SQL_C_INTERVAL_YEAR_TO_MONTH, "SQL_C_INTERVAL_YEAR_TO_MONTH") \
    X(TDW_C_GUID, SQL_C_GUID, "SQL_C_GUID")                                                       \
    X(TDW_C_DEFAULT, SQL_C_DEFAULT, "SQL_C_DEFAULT")                                              \
    X(TDW_C_XML, 0, "SQL_C_XML")                                                                  \
    X(TDW_C_CUSTOM, 0, nullptr)                                                                   \
    X(TDW_C_NOTYPE, 0, "UNKNOWN")

// SQL-side type values 39 to 80, in value order:
// X(enumerator, ODBC SQL code returned for it, TN_ suffix of its message name, default C type;
//   TDW_C_NOTYPE when it has none). The interval values return 0: their callers only pass C
// values. TDW_SQL_NOTYPE and TDW_SQL_CUSTOM get their message names computed.
#define ORVEX_TDW_SQL_TYPES(X)                                                                    \
    X(TDW_SQL_CHAR, SQL_CHAR, CHAR, TDW_C_CHAR)                                                   \
    X(TDW_SQL_VARCHAR, SQL_VARCHAR, VARCHAR, TDW_C_CHAR)                                          \
    X(TDW_SQL_LONGVARCHAR, SQL_LONGVARCHAR, LONGVARCHAR, TDW_C_CHAR)                              \
    X(TDW_SQL_WCHAR, SQL_WCHAR, WCHAR, TDW_C_WCHAR)                                               \
    X(TDW_SQL_WVARCHAR, SQL_WVARCHAR, WVARCHAR, TDW_C_WCHAR)                                      \
    X(TDW_SQL_WLONGVARCHAR, SQL_WLONGVARCHAR, WLONGVARCHAR, TDW_C_WCHAR)                          \
    X(TDW_SQL_BIT, SQL_BIT, BIT, TDW_C_BIT)                                                       \
    X(TDW_SQL_BINARY, SQL_BINARY, BINARY, TDW_C_BINARY)                                           \
    X(TDW_SQL_VARBINARY, SQL_VARBINARY, VARBINARY, TDW_C_BINARY)                                  \
    X(TDW_SQL_LONGVARBINARY, SQL_LONGVARBINARY, LONGVARBINARY, TDW_C_BINARY)                      \
    X(TDW_SQL_NUMERIC, SQL_NUMERIC, NUMERIC, TDW_C_CHAR)                                          \
    X(TDW_SQL_DECIMAL, SQL_DECIMAL, DECIMAL, TDW_C_CHAR)                                          \
    X(TDW_SQL_STINYINT, SQL_TINYINT, TINYINT, TDW_C_STINYINT)                                     \
    X(TDW_SQL_UTINYINT, SQL_TINYINT, TINYINT, TDW_C_UTINYINT)                                     \
    X(TDW_SQL_SSMALLINT, SQL_SMALLINT, SMALLINT, TDW_C_SSHORT)                                    \
    X(TDW_SQL_USMALLINT, SQL_SMALLINT, SMALLINT, TDW_C_USHORT)                                    \
    X(TDW_SQL_SINTEGER, SQL_INTEGER, INTEGER, TDW_C_SLONG)                                        \
    X(TDW_SQL_UINTEGER, SQL_INTEGER, INTEGER, TDW_C_ULONG)                                        \
    X(TDW_SQL_SBIGINT, SQL_BIGINT, BIGINT, TDW_C_SBIGINT)                                         \
    X(TDW_SQL_UBIGINT, SQL_BIGINT, BIGINT, TDW_C_UBIGINT)                                         \
    X(TDW_SQL_REAL, SQL_REAL, REAL, TDW_C_FLOAT)                                                  \
    X(TDW_SQL_FLOAT, SQL_FLOAT, FLOAT, TDW_C_DOUBLE)                                              \
    X(TDW_SQL_DOUBLE, SQL_DOUBLE, DOUBLE, TDW_C_DOUBLE)                                           \
    X(TDW_SQL_TYPE_DATE, SQL_TYPE_DATE, TYPE_DATE, TDW_C_TYPE_DATE)                               \
    X(TDW_SQL_TYPE_TIME, SQL_TYPE_TIME, TYPE_TIME, TDW_C_TYPE_TIME)                               \
    X(TDW_SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP)           \
    X(TDW_SQL_INTERVAL_DAY, 0, INTERVAL_DAY, TDW_C_INTERVAL_DAY)                                  \
    X(TDW_SQL_INTERVAL_DAY_TO_HOUR, 0, INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_HOUR)          \
    X(TDW_SQL_INTERVAL_DAY_TO_MINUTE, 0, INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_MINUTE)    \
    X(TDW_SQL_INTERVAL_DAY_TO_SECOND, 0, INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND)    \
    X(TDW_SQL_INTERVAL_HOUR, 0, INTERVAL_HOUR, TDW_C_INTERVAL_HOUR)                               \
    X(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 0, INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_MINUTE) \
    X(TDW_SQL_INTERVAL_HOUR_TO_SECOND, 0, INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_HOUR_TO_SECOND) \
    X(TDW_SQL_INTERVAL_MINUTE, 0, INTERVAL_MINUTE, TDW_C_INTERVAL_MINUTE)                         \
    X(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 0, INTERVAL_MINUTE_TO_SECOND,                            \
      TDW_C_INTERVAL_MINUTE_TO_SECOND)                                                            \
    X(TDW_SQL_INTERVAL_MONTH, 0, INTERVAL_MONTH, TDW_C_INTERVAL_MONTH)                            \
    X(TDW_SQL_INTERVAL_SECOND, 0, INTERVAL_SECOND, TDW_C_INTERVAL_SECOND)                         \
    X(TDW_SQL_INTERVAL_YEAR, 0, INTERVAL_YEAR, TDW_C_INTERVAL_YEAR)                               \
    X(TDW_SQL_INTERVAL_YEAR_TO_MONTH, 0, INTERVAL_YEAR_TO_MONTH, TDW_C_INTERVAL_YEAR_TO_MONTH)    \
    X(TDW_SQL_GUID, SQL_GUID, GUID, TDW_C_GUID)                                                   \
    X(TDW_SQL_NOTYPE, 0, UNKNOWN, TDW_C_NOTYPE)                                                   \
    X(TDW_SQL_CUSTOM, 0, UNKNOWN, TDW_C_BINARY)

// The ODBC C codes that map to a C-side value (the ODBC 2 date and time codes and the plain
// integer codes included): X(ODBC C code, enumerator).
#define ORVEX_TDW_C_CODE_MAP(X)                                                                   \
    X(SQL_C_CHAR, TDW_C_CHAR)                                                                     \
    X(SQL_C_BIT, TDW_C_BIT)                                                                       \
    X(SQL_C_WCHAR, TDW_C_WCHAR)                                                                   \
    X(SQL_C_BINARY, TDW_C_BINARY)                                                                 \
    X(SQL_C_NUMERIC, TDW_C_NUMERIC)                                                               \
    X(SQL_C_STINYINT, TDW_C_STINYINT)                                                             \
    X(SQL_C_UTINYINT, TDW_C_UTINYINT)                                                             \
    X(SQL_C_TINYINT, TDW_C_UTINYINT)                                                              \
    X(SQL_C_SBIGINT, TDW_C_SBIGINT)                                                               \
    X(SQL_C_UBIGINT, TDW_C_UBIGINT)                                                               \
    X(SQL_C_SSHORT, TDW_C_SSHORT)                                                                 \
    X(SQL_C_SHORT, TDW_C_SSHORT)                                                                  \
    X(SQL_C_USHORT, TDW_C_USHORT)                                                                 \
    X(SQL_C_SLONG, TDW_C_SLONG)                                                                   \
    X(SQL_C_LONG, TDW_C_SLONG)                                                                    \
    X(SQL_C_ULONG, TDW_C_ULONG)                                                                   \
    X(SQL_C_FLOAT, TDW_C_FLOAT)                                                                   \
    X(SQL_C_DOUBLE, TDW_C_DOUBLE)                                                                 \
    X(SQL_C_TYPE_DATE, TDW_C_TYPE_DATE)                                                           \
    X(SQL_C_DATE, TDW_C_TYPE_DATE)                                                                \
    X(SQL_C_TYPE_TIME, TDW_C_TYPE_TIME)                                                           \
    X(SQL_C_TIME, TDW_C_TYPE_TIME)                                                                \
    X(SQL_C_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP)                                                 \
    X(SQL_C_TIMESTAMP, TDW_C_TYPE_TIMESTAMP)                                                      \
    X(SQL_C_INTERVAL_DAY, TDW_C_INTERVAL_DAY)                                                     \
    X(SQL_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_HOUR)                                     \
    X(SQL_C_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_MINUTE)                                 \
    X(SQL_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND)                                 \
    X(SQL_C_INTERVAL_HOUR, TDW_C_INTERVAL_HOUR)                                                   \
    X(SQL_C_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_MINUTE)                               \
    X(SQL_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_HOUR_TO_SECOND)                               \
    X(SQL_C_INTERVAL_MINUTE, TDW_C_INTERVAL_MINUTE)                                               \
    X(SQL_C_INTERVAL_MINUTE_TO_SECOND, TDW_C_INTERVAL_MINUTE_TO_SECOND)                           \
    X(SQL_C_INTERVAL_MONTH, TDW_C_INTERVAL_MONTH)                                                 \
    X(SQL_C_INTERVAL_SECOND, TDW_C_INTERVAL_SECOND)                                               \
    X(SQL_C_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR)                                                   \
    X(SQL_C_INTERVAL_YEAR_TO_MONTH, TDW_C_INTERVAL_YEAR_TO_MONTH)                                 \
    X(SQL_C_GUID, TDW_C_GUID)                                                                     \
    X(SQL_C_DEFAULT, TDW_C_DEFAULT)

// The ODBC SQL codes that map to a SQL-side value: X(ODBC SQL code, enumerator). TINYINT maps
// to the unsigned value, the other integers to the signed ones.
#define ORVEX_TDW_SQL_CODE_MAP(X)                                                                 \
    X(SQL_CHAR, TDW_SQL_CHAR)                                                                     \
    X(SQL_VARCHAR, TDW_SQL_VARCHAR)                                                               \
    X(SQL_LONGVARCHAR, TDW_SQL_LONGVARCHAR)                                                       \
    X(SQL_WCHAR, TDW_SQL_WCHAR)                                                                   \
    X(SQL_WVARCHAR, TDW_SQL_WVARCHAR)                                                             \
    X(SQL_WLONGVARCHAR, TDW_SQL_WLONGVARCHAR)                                                     \
    X(SQL_BIT, TDW_SQL_BIT)                                                                       \
    X(SQL_BINARY, TDW_SQL_BINARY)                                                                 \
    X(SQL_VARBINARY, TDW_SQL_VARBINARY)                                                           \
    X(SQL_LONGVARBINARY, TDW_SQL_LONGVARBINARY)                                                   \
    X(SQL_NUMERIC, TDW_SQL_NUMERIC)                                                               \
    X(SQL_DECIMAL, TDW_SQL_DECIMAL)                                                               \
    X(SQL_TINYINT, TDW_SQL_UTINYINT)                                                              \
    X(SQL_SMALLINT, TDW_SQL_SSMALLINT)                                                            \
    X(SQL_INTEGER, TDW_SQL_SINTEGER)                                                              \
    X(SQL_BIGINT, TDW_SQL_SBIGINT)                                                                \
    X(SQL_REAL, TDW_SQL_REAL)                                                                     \
    X(SQL_FLOAT, TDW_SQL_FLOAT)                                                                   \
    X(SQL_DOUBLE, TDW_SQL_DOUBLE)                                                                 \
    X(SQL_TYPE_DATE, TDW_SQL_TYPE_DATE)                                                           \
    X(SQL_DATE, TDW_SQL_TYPE_DATE)                                                                \
    X(SQL_TYPE_TIME, TDW_SQL_TYPE_TIME)                                                           \
    X(SQL_TIME, TDW_SQL_TYPE_TIME)                                                                \
    X(SQL_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP)                                                 \
    X(SQL_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP)                                                      \
    X(SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY)                                                     \
    X(SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_HOUR)                                     \
    X(SQL_INTERVAL_DAY_TO_MINUTE, TDW_SQL_INTERVAL_DAY_TO_MINUTE)                                 \
    X(SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND)                                 \
    X(SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR)                                                   \
    X(SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_MINUTE)                               \
    X(SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_SECOND)                               \
    X(SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MINUTE)                                               \
    X(SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND)                           \
    X(SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_MONTH)                                                 \
    X(SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_SECOND)                                               \
    X(SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR)                                                   \
    X(SQL_INTERVAL_YEAR_TO_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH)                                 \
    X(SQL_GUID, TDW_SQL_GUID)

// The ODBC SQL type names: X(suffix, ODBC SQL code). TN_<suffix> holds "SQL_<suffix>".
#define ORVEX_TDW_SQL_TYPE_NAMES(X)                                                               \
    X(BIGINT, SQL_BIGINT)                                                                         \
    X(BINARY, SQL_BINARY)                                                                         \
    X(BIT, SQL_BIT)                                                                               \
    X(CHAR, SQL_CHAR)                                                                             \
    X(DATE, SQL_DATE)                                                                             \
    X(DECIMAL, SQL_DECIMAL)                                                                       \
    X(DOUBLE, SQL_DOUBLE)                                                                         \
    X(FLOAT, SQL_FLOAT)                                                                           \
    X(GUID, SQL_GUID)                                                                             \
    X(INTEGER, SQL_INTEGER)                                                                       \
    X(INTERVAL_DAY, SQL_INTERVAL_DAY)                                                             \
    X(INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_HOUR)                                             \
    X(INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_MINUTE)                                         \
    X(INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_DAY_TO_SECOND)                                         \
    X(INTERVAL_HOUR, SQL_INTERVAL_HOUR)                                                           \
    X(INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_MINUTE)                                       \
    X(INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND)                                       \
    X(INTERVAL_MINUTE, SQL_INTERVAL_MINUTE)                                                       \
    X(INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND)                                   \
    X(INTERVAL_MONTH, SQL_INTERVAL_MONTH)                                                         \
    X(INTERVAL_SECOND, SQL_INTERVAL_SECOND)                                                       \
    X(INTERVAL_YEAR, SQL_INTERVAL_YEAR)                                                           \
    X(INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH)                                         \
    X(LONGVARBINARY, SQL_LONGVARBINARY)                                                           \
    X(LONGVARCHAR, SQL_LONGVARCHAR)                                                               \
    X(NUMERIC, SQL_NUMERIC)                                                                       \
    X(REAL, SQL_REAL)                                                                             \
    X(SMALLINT, SQL_SMALLINT)                                                                     \
    X(TIME, SQL_TIME)                                                                             \
    X(TIMESTAMP, SQL_TIMESTAMP)                                                                   \
    X(TINYINT, SQL_TINYINT)                                                                       \
    X(TYPE_DATE, SQL_TYPE_DATE)                                                                   \
    X(TYPE_TIME, SQL_TYPE_TIME)                                                                   \
    X(TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP)                                                         \
    X(VARBINARY, SQL_VARBINARY)                                                                   \
    X(VARCHAR, SQL_VARCHAR)                                                                       \
    X(WCHAR, SQL_WCHAR)                                                                           \
    X(WLONGVARCHAR, SQL_WLONGVARCHAR)                                                             \
    X(WVARCHAR, SQL_WVARCHAR)

// The local type names; LTN_<name> holds "<name>". They tell signed from unsigned integers.
#define ORVEX_TDW_LOCAL_TYPE_NAMES(X)                                                             \
    X(SBIGINT) X(UBIGINT) X(BINARY) X(BIT) X(CHAR) X(DECIMAL) X(DOUBLE) X(FLOAT) X(GUID)          \
    X(SINTEGER) X(UINTEGER) X(INTERVAL_DAY) X(INTERVAL_DAY_TO_HOUR) X(INTERVAL_DAY_TO_MINUTE)     \
    X(INTERVAL_DAY_TO_SECOND) X(INTERVAL_HOUR) X(INTERVAL_HOUR_TO_MINUTE)                         \
    X(INTERVAL_HOUR_TO_SECOND) X(INTERVAL_MINUTE) X(INTERVAL_MINUTE_TO_SECOND) X(INTERVAL_MONTH)  \
    X(INTERVAL_SECOND) X(INTERVAL_YEAR) X(INTERVAL_YEAR_TO_MONTH) X(LONGVARBINARY)                \
    X(LONGVARCHAR) X(NUMERIC) X(REAL) X(SSMALLINT) X(USMALLINT) X(STINYINT) X(UTINYINT) X(DATE)   \
    X(TIME) X(TIMESTAMP) X(TYPE_DATE) X(TYPE_TIME) X(TYPE_TIMESTAMP) X(VARBINARY) X(VARCHAR)      \
    X(WCHAR) X(WLONGVARCHAR) X(WVARCHAR)

namespace Orvex { namespace Support {

// One value per C (0 to 38) and SQL (39 to 80) type; every converter table is indexed by it.
enum TDWType : std::int32_t
{
#define ORVEX_TDW_ENUMERATOR_C(e, code, name) e,
#define ORVEX_TDW_ENUMERATOR_SQL(e, code, name, defaultC) e,
    ORVEX_TDW_C_TYPES(ORVEX_TDW_ENUMERATOR_C)
    ORVEX_TDW_SQL_TYPES(ORVEX_TDW_ENUMERATOR_SQL)
#undef ORVEX_TDW_ENUMERATOR_C
#undef ORVEX_TDW_ENUMERATOR_SQL
    TDW_TYPE_COUNT
};

static_assert(TDW_C_DEFAULT == 35 && TDW_C_XML == 36 && TDW_C_NOTYPE == 38, "C-side values");
static_assert(TDW_SQL_CHAR == 39 && TDW_SQL_GUID == 78 && TDW_SQL_NOTYPE == 79, "SQL-side values");
static_assert(TDW_SQL_CUSTOM == 80 && TDW_TYPE_COUNT == 81, "81 type values");

// How value holders of a SQL type keep their bytes.
enum TDWBufferOwnership : std::int32_t
{
    TDW_BUFFER_OWNED = 0,
    TDW_BUFFER_ATTACHED = 1
};

// Type-name constants.
#define ORVEX_TDW_DECLARE_TN(suffix, code) extern const orvex_wstring TN_##suffix;
ORVEX_TDW_SQL_TYPE_NAMES(ORVEX_TDW_DECLARE_TN)
#undef ORVEX_TDW_DECLARE_TN
extern const orvex_wstring TN_UNKNOWN;

#define ORVEX_TDW_DECLARE_LTN(name) extern const orvex_wstring LTN_##name;
ORVEX_TDW_LOCAL_TYPE_NAMES(ORVEX_TDW_DECLARE_LTN)
#undef ORVEX_TDW_DECLARE_LTN

// Texts of the special floating-point values.
extern const std::string POS_INF_STR;
extern const std::string NEG_INF_STR;
extern const std::string NAN_STR;
extern const orvex_wstring POS_INF_WSTR;
extern const orvex_wstring NEG_INF_WSTR;
extern const orvex_wstring NAN_WSTR;

// Literal texts of type descriptions.
extern const orvex_wstring EMPTY_WSTR;
extern const orvex_wstring SINGLE_QUOTE_WSTR;
extern const orvex_wstring BINARY_LITERAL_PREFIX_WSTR;

}} // namespace Orvex::Support

#endif
