/*
 * Defines the names that the header declares, by expanding the same lists with a defining macro,
 * and then fills the interval map from them.
 */
#include "Source/Utils/ODBCEscapeFunctions.h"

namespace Orvex { namespace ODBCEscapeFunctions {

using Support::orvex_wstring;

// One unit, so the constants are built in this order and the map after them.
#define ORVEX_ESCAPE_DEFINE_NAME(constant, text) const orvex_wstring constant(text);
// The first entry, for example, becomes a constant ODBC_STR_FN_ASCII built from "ASCII".
ORVEX_ODBC_STRING_FUNCTIONS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ODBC_NUMERIC_FUNCTIONS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ODBC_TIME_DATE_FUNCTIONS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ODBC_INTERVAL_KEYWORDS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ODBC_EXTRACT_UNITS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ESCAPE_DEFINE_NAME(ODBC_CONVERT_FN, "CONVERT")
ORVEX_CV_INTERVAL_UNITS(ORVEX_ESCAPE_DEFINE_NAME)
ORVEX_ESCAPE_DEFINE_NAME(CV_CONVERT_FN_CAST, "CAST")
#undef ORVEX_ESCAPE_DEFINE_NAME

IntervalMap InitializeODBCIntervalToCVIntervalMap()
{
    IntervalMap map;
    // The map stores copies of both strings, so a lookup of "SQL_TSI_SECOND" gives "SECOND".
    // Fractional seconds and day of year get no entry.
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_SECOND, CV_TDI_INTERVAL_SECOND));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_MINUTE, CV_TDI_INTERVAL_MINUTE));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_HOUR, CV_TDI_INTERVAL_HOUR));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_DAY, CV_TDI_INTERVAL_DAY));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_WEEK, CV_TDI_INTERVAL_WEEK));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_MONTH, CV_TDI_INTERVAL_MONTH));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_QUARTER, CV_TDI_INTERVAL_QUARTER));
    map.insert(IntervalMap::value_type(ODBC_TDI_INTERVAL_SQL_TSI_YEAR, CV_TDI_INTERVAL_YEAR));
    return map;
}

// Must stay below the constants: initialisers in one unit run from top to bottom, and higher up
// this would copy strings not yet constructed.
const IntervalMap ODBC_TO_CV_INTERVAL_MAP(InitializeODBCIntervalToCVIntervalMap());

}}
