/*
 * Maps the warehouse's column types to their names and back, and ODBC type codes to column types.
 * One macro list feeds both lookup maps, which keeps the two directions in step. Whatever has no
 * match, be it a code, a name or a value, ends as CV_INVALID instead of an exception.
 */
#include "VCVDatatype.h"

#include <sql.h>
#include <sqlext.h>

namespace Orvex {
namespace Vantu {

namespace {

// A new enumerator needs a row here, or ToString reports it as "INVALID". Values and names must
// stay unique, because emplace silently drops a later duplicate.
#define ORVEX_CV_DATATYPES(X) \
    X(CV_INVALID, "INVALID") \
    X(CV_BOOL, "BOOL") \
    X(CV_BOOLEAN, "BOOLEAN") \
    X(CV_BYTES, "BYTES") \
    X(CV_DATE, "DATE") \
    X(CV_DATETIME, "DATETIME") \
    X(CV_FLOAT, "FLOAT") \
    X(CV_FLOAT64, "FLOAT64") \
    X(CV_INT64, "INT64") \
    X(CV_INTEGER, "INTEGER") \
    X(CV_NUMERIC, "NUMERIC") \
    X(CV_BIGNUMERIC, "BIGNUMERIC") \
    X(CV_STRING, "STRING") \
    X(CV_GEOGRAPHY, "GEOGRAPHY") \
    X(CV_INTERVAL, "INTERVAL") \
    X(CV_JSON, "JSON") \
    X(CV_RANGE, "RANGE") \
    X(CV_TIMESTAMP_PICOS, "TIMESTAMP_PICOS") \
    X(CV_TIME, "TIME") \
    X(CV_TIMESTAMP, "TIMESTAMP") \
    X(CV_ARRAY, "ARRAY") \
    X(CV_RECORD, "RECORD") \
    X(CV_STRUCT, "STRUCT")

std::map<CorvantaDatatype, std::string> BuildByValue()
{
    std::map<CorvantaDatatype, std::string> map;
#define ORVEX_CV_ROW(value, name) map.emplace(value, name);
    ORVEX_CV_DATATYPES(ORVEX_CV_ROW)
#undef ORVEX_CV_ROW
    return map;
}

std::map<std::string, CorvantaDatatype> BuildByName()
{
    std::map<std::string, CorvantaDatatype> map;
#define ORVEX_CV_ROW(value, name) map.emplace(name, value);
    ORVEX_CV_DATATYPES(ORVEX_CV_ROW)
#undef ORVEX_CV_ROW
    return map;
}

// The flag matters to integer and floating-point codes alone: SQL_BIGINT gives CV_INT64 with it
// and CV_INTEGER without.
CorvantaDatatype FromSqlType(std::int16_t in_sqlType, bool in_flag)
{
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return CV_STRING;
    case SQL_BIT:
        return CV_BOOL;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return in_flag ? CV_INT64 : CV_INTEGER;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return in_flag ? CV_FLOAT64 : CV_FLOAT;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return CV_NUMERIC;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return CV_BYTES;
    // Both the ODBC 2 and the ODBC 3 code of a date or time type are accepted. SQL_DATETIME cannot
    // be added as a case, since it has the same value as SQL_DATE.
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return CV_DATE;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return CV_TIME;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return CV_TIMESTAMP;
    default:
        return CV_INVALID;
    }
}

} // namespace

// Filled during static initialization, so static objects of other source files must not rely on
// these maps in their constructors.
const std::map<CorvantaDatatype, std::string> VCVDatatype::s_datatypeToStringMap = BuildByValue();
const std::map<std::string, CorvantaDatatype> VCVDatatype::s_stringToDatatypeMap = BuildByName();

VCVDatatype::VCVDatatype(std::int16_t in_sqlType, bool in_flag) : VAbstractEnumType(FromSqlType(in_sqlType, in_flag)) {}

CorvantaDatatype VCVDatatype::StringToDatatype(const std::string& in_name)
{
    // The match is exact, case included: "string" gives CV_INVALID.
    const auto found = s_stringToDatatypeMap.find(in_name);
    return (found == s_stringToDatatypeMap.end()) ? CV_INVALID : found->second;
}

const std::string& VCVDatatype::ToString() const
{
    const auto found = s_datatypeToStringMap.find(m_value);
    // The fallback's at() cannot throw as long as the list keeps its CV_INVALID row.
    return (found == s_datatypeToStringMap.end()) ? s_datatypeToStringMap.at(CV_INVALID) : found->second;
}

} // namespace Vantu
} // namespace Orvex
