// The names the escape replacers compare with: ODBC scalar functions, ODBC interval keywords,
// EXTRACT units, CONVERT, the warehouse's interval units, and the map from ODBC interval keywords
// to warehouse units. Built at load, read-only afterwards.
#ifndef ORVEX_VANTU_UTILS_ODBCESCAPEFUNCTIONS_H
#define ORVEX_VANTU_UTILS_ODBCESCAPEFUNCTIONS_H

#include <map>

#include "Support/orvex_wstring.h"

// X(constant, text), each list in its definition order.
#define ORVEX_ODBC_STRING_FUNCTIONS(X)                                                            \
    X(ODBC_STR_FN_ASCII, "ASCII")                                                                 \
    X(ODBC_STR_FN_BIT_LENGTH, "BIT_LENGTH")                                                       \
    X(ODBC_STR_FN_CHAR, "CHAR")                                                                   \
    X(ODBC_STR_FN_CHAR_LENGTH, "CHAR_LENGTH")                                                     \
    X(ODBC_STR_FN_CHARACTER_LENGTH, "CHARACTER_LENGTH")                                           \
    X(ODBC_STR_FN_CONCAT, "CONCAT")                                                               \
    X(ODBC_STR_FN_DIFFERENCE, "DIFFERENCE")                                                       \
    X(ODBC_STR_FN_INSERT, "INSERT")                                                               \
    X(ODBC_STR_FN_LCASE, "LCASE")                                                                 \
    X(ODBC_STR_FN_LEFT, "LEFT")                                                                   \
    X(ODBC_STR_FN_LENGTH, "LENGTH")                                                               \
    X(ODBC_STR_FN_LOCATE, "LOCATE")                                                               \
    X(ODBC_STR_FN_LTRIM, "LTRIM")                                                                 \
    X(ODBC_STR_FN_OCTET_LENGTH, "OCTET_LENGTH")                                                   \
    X(ODBC_STR_FN_REPEAT, "REPEAT")                                                               \
    X(ODBC_STR_FN_POSITION, "POSITION")                                                           \
    X(ODBC_STR_FN_REPLACE, "REPLACE")                                                             \
    X(ODBC_STR_FN_RIGHT, "RIGHT")                                                                 \
    X(ODBC_STR_FN_RTRIM, "RTRIM")                                                                 \
    X(ODBC_STR_FN_SOUNDEX, "SOUNDEX")                                                             \
    X(ODBC_STR_FN_SPACE, "SPACE")                                                                 \
    X(ODBC_STR_FN_SUBSTRING, "SUBSTRING")                                                         \
    X(ODBC_STR_FN_UCASE, "UCASE")

// Each entry is expanded twice, once by the declaring macro below and once by the defining macro
// in the source file, so adding a line here gives a name both its declaration and its definition.
// For ODBC_NUM_FN_ABS the first expansion gives an extern constant and drops the text, and the
// second builds the constant from "ABS". Every line but the last needs its trailing backslash,
// since a line without one ends the macro there.
#define ORVEX_ODBC_NUMERIC_FUNCTIONS(X)                                                           \
    X(ODBC_NUM_FN_ABS, "ABS")                                                                     \
    X(ODBC_NUM_FN_ACOS, "ACOS")                                                                   \
    X(ODBC_NUM_FN_ASIN, "ASIN")                                                                   \
    X(ODBC_NUM_FN_ATAN, "ATAN")                                                                   \
    X(ODBC_NUM_FN_ATAN2, "ATAN2")                                                                 \
    X(ODBC_NUM_FN_CEILING, "CEILING")                                                             \
    X(ODBC_NUM_FN_COS, "COS")                                                                     \
    X(ODBC_NUM_FN_COT, "COT")                                                                     \
    X(ODBC_NUM_FN_DEGREES, "DEGREES")                                                             \
    X(ODBC_NUM_FN_EXP, "EXP")                                                                     \
    X(ODBC_NUM_FN_FLOOR, "FLOOR")                                                                 \
    X(ODBC_NUM_FN_LOG, "LOG")                                                                     \
    X(ODBC_NUM_FN_LOG10, "LOG10")                                                                 \
    X(ODBC_NUM_FN_MOD, "MOD")                                                                     \
    X(ODBC_NUM_FN_PI, "PI")                                                                       \
    X(ODBC_NUM_FN_POWER, "POWER")                                                                 \
    X(ODBC_NUM_FN_RADIANS, "RADIANS")                                                             \
    X(ODBC_NUM_FN_RAND, "RAND")                                                                   \
    X(ODBC_NUM_FN_ROUND, "ROUND")                                                                 \
    X(ODBC_NUM_FN_SIGN, "SIGN")                                                                   \
    X(ODBC_NUM_FN_SIN, "SIN")                                                                     \
    X(ODBC_NUM_FN_SQRT, "SQRT")                                                                   \
    X(ODBC_NUM_FN_TAN, "TAN")                                                                     \
    X(ODBC_NUM_FN_TRUNCATE, "TRUNCATE")

// Several texts here appear again in the lists below: "DAY" is the text of ODBC_TDI_FN_DAY,
// ODBC_TDI_EXTRACT_DAY and CV_TDI_INTERVAL_DAY. These are three separate constants with equal
// content, so a comparison cannot tell them apart and the caller has to know whether it is looking
// at a function, an EXTRACT unit or a warehouse unit. All lists expand into one namespace, so the
// constant names must be unique across them, while the texts need not be.
#define ORVEX_ODBC_TIME_DATE_FUNCTIONS(X)                                                         \
    X(ODBC_TDI_FN_CURDATE, "CURDATE")                                                             \
    X(ODBC_TDI_FN_CURRENT_DATE, "CURRENT_DATE")                                                   \
    X(ODBC_TDI_FN_CURRENT_TIME, "CURRENT_TIME")                                                   \
    X(ODBC_TDI_FN_CURRENT_TIMESTAMP, "CURRENT_TIMESTAMP")                                         \
    X(ODBC_TDI_FN_CURTIME, "CURTIME")                                                             \
    X(ODBC_TDI_FN_DAY, "DAY")                                                                     \
    X(ODBC_TDI_FN_DAYNAME, "DAYNAME")                                                             \
    X(ODBC_TDI_FN_DAYOFMONTH, "DAYOFMONTH")                                                       \
    X(ODBC_TDI_FN_DAYOFWEEK, "DAYOFWEEK")                                                         \
    X(ODBC_TDI_FN_DAYOFYEAR, "DAYOFYEAR")                                                         \
    X(ODBC_TDI_FN_EXTRACT, "EXTRACT")                                                             \
    X(ODBC_TDI_FN_HOUR, "HOUR")                                                                   \
    X(ODBC_TDI_FN_MINUTE, "MINUTE")                                                               \
    X(ODBC_TDI_FN_MONTH, "MONTH")                                                                 \
    X(ODBC_TDI_FN_MONTHNAME, "MONTHNAME")                                                         \
    X(ODBC_TDI_FN_NOW, "NOW")                                                                     \
    X(ODBC_TDI_FN_QUARTER, "QUARTER")                                                             \
    X(ODBC_TDI_FN_SECOND, "SECOND")                                                               \
    X(ODBC_TDI_FN_TIMESTAMPADD, "TIMESTAMPADD")                                                   \
    X(ODBC_TDI_FN_TIMESTAMPDIFF, "TIMESTAMPDIFF")                                                 \
    X(ODBC_TDI_FN_WEEK, "WEEK")                                                                   \
    X(ODBC_TDI_FN_YEAR, "YEAR")

// The keys of the interval map come from this list, but adding a keyword here does not add it to
// the map; that takes an insert in InitializeODBCIntervalToCVIntervalMap as well.
// SQL_TSI_FRAC_SECOND and SQL_TSI_DAYOFYEAR are names without a mapping, and at() throws
// std::out_of_range for them, so they must be handled before the lookup. The day-of-year constant
// is spelled DAY_OF_YEAR while its text has DAYOFYEAR; matching goes by the text.
#define ORVEX_ODBC_INTERVAL_KEYWORDS(X)                                                           \
    X(ODBC_TDI_INTERVAL_SQL_TSI_FRAC_SECOND, "SQL_TSI_FRAC_SECOND")                               \
    X(ODBC_TDI_INTERVAL_SQL_TSI_SECOND, "SQL_TSI_SECOND")                                         \
    X(ODBC_TDI_INTERVAL_SQL_TSI_MINUTE, "SQL_TSI_MINUTE")                                         \
    X(ODBC_TDI_INTERVAL_SQL_TSI_HOUR, "SQL_TSI_HOUR")                                             \
    X(ODBC_TDI_INTERVAL_SQL_TSI_DAY, "SQL_TSI_DAY")                                               \
    X(ODBC_TDI_INTERVAL_SQL_TSI_DAY_OF_YEAR, "SQL_TSI_DAYOFYEAR")                                 \
    X(ODBC_TDI_INTERVAL_SQL_TSI_WEEK, "SQL_TSI_WEEK")                                             \
    X(ODBC_TDI_INTERVAL_SQL_TSI_MONTH, "SQL_TSI_MONTH")                                           \
    X(ODBC_TDI_INTERVAL_SQL_TSI_QUARTER, "SQL_TSI_QUARTER")                                       \
    X(ODBC_TDI_INTERVAL_SQL_TSI_YEAR, "SQL_TSI_YEAR")

// These are the six fields that the ODBC grammar allows in EXTRACT. The list is narrower than the
// interval units: "QUARTER" and "WEEK" are function names and warehouse units in this header, but
// have no EXTRACT constant. The texts are plain words without the SQL_TSI_ prefix, so they are not
// keys of the interval map and a lookup with one of them finds nothing.
#define ORVEX_ODBC_EXTRACT_UNITS(X)                                                               \
    X(ODBC_TDI_EXTRACT_YEAR, "YEAR")                                                              \
    X(ODBC_TDI_EXTRACT_MONTH, "MONTH")                                                            \
    X(ODBC_TDI_EXTRACT_DAY, "DAY")                                                                \
    X(ODBC_TDI_EXTRACT_HOUR, "HOUR")                                                              \
    X(ODBC_TDI_EXTRACT_MINUTE, "MINUTE")                                                          \
    X(ODBC_TDI_EXTRACT_SECOND, "SECOND")

// The values of the interval map come from this list. Eight of the ten units are each the target
// of one ODBC keyword, as "WEEK" is for "SQL_TSI_WEEK"; MICROSECOND and MILLISECOND are not
// reached through the map, so code that needs them has to name the constants itself. The units
// must be defined ahead of the map in the source file, because filling it copies their text.
#define ORVEX_CV_INTERVAL_UNITS(X)                                                                \
    X(CV_TDI_INTERVAL_DAY, "DAY")                                                                 \
    X(CV_TDI_INTERVAL_HOUR, "HOUR")                                                               \
    X(CV_TDI_INTERVAL_MICROSECOND, "MICROSECOND")                                                 \
    X(CV_TDI_INTERVAL_MILLISECOND, "MILLISECOND")                                                 \
    X(CV_TDI_INTERVAL_MINUTE, "MINUTE")                                                           \
    X(CV_TDI_INTERVAL_MONTH, "MONTH")                                                             \
    X(CV_TDI_INTERVAL_QUARTER, "QUARTER")                                                         \
    X(CV_TDI_INTERVAL_SECOND, "SECOND")                                                           \
    X(CV_TDI_INTERVAL_WEEK, "WEEK")                                                               \
    X(CV_TDI_INTERVAL_YEAR, "YEAR")

namespace Orvex { namespace ODBCEscapeFunctions {

// Both sides are held by value, so a filled map does not depend on the constants it was filled
// from. Keys are ordered and matched by the string type's own less-than comparison. With insert, a
// second entry for a key already present is ignored and the first one stays. The shared map is
// const, which rules out the subscript operator, as that would add an empty unit for an unknown
// keyword; at() throws instead.
typedef std::map<Support::orvex_wstring, Support::orvex_wstring> IntervalMap;

// The extern is needed because a const at namespace scope otherwise has internal linkage in C++.
// The source file includes this header before it defines the names, so its definitions take the
// external linkage declared here and other units can link to them. The text argument is ignored,
// but stays in the parameter list because the lists pass two arguments to whatever macro they are
// given. The semicolon is part of the macro, so the expansions below carry none.
#define ORVEX_ESCAPE_DECLARE_NAME(constant, text) extern const Support::orvex_wstring constant;
// The order of these declarations has no effect on when the strings are built; that follows the
// definitions in the source file. Initialisation order between units is not fixed, so a static
// object elsewhere must not read these names in its own constructor. CONVERT and CAST belong to no
// list and are declared singly, so each needs a matching single line in the source file. The
// declaring macro is undefined afterwards, while the list macros stay defined because the source
// file expands them again.
ORVEX_ODBC_STRING_FUNCTIONS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ODBC_NUMERIC_FUNCTIONS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ODBC_TIME_DATE_FUNCTIONS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ODBC_INTERVAL_KEYWORDS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ODBC_EXTRACT_UNITS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ESCAPE_DECLARE_NAME(ODBC_CONVERT_FN, "CONVERT")
ORVEX_CV_INTERVAL_UNITS(ORVEX_ESCAPE_DECLARE_NAME)
ORVEX_ESCAPE_DECLARE_NAME(CV_CONVERT_FN_CAST, "CAST")
#undef ORVEX_ESCAPE_DECLARE_NAME

// A new map of the eight ODBC interval keywords that have a warehouse unit.
IntervalMap InitializeODBCIntervalToCVIntervalMap();

// Looked up with at(): case-sensitive, and only for keywords the replacers accepted first.
extern const IntervalMap ODBC_TO_CV_INTERVAL_MAP;

}}

#endif
