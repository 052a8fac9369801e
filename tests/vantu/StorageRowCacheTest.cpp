// The row cache of the storage read path over blocks that avro-c writes: every value of every
// column type is read through both roads, the Avro block through the row cache and the service's
// JSON cell through the page fetcher, and must come out the same (values, and the text of nested
// values); the cache's moves over blocks, its schema checks and its refusals; and the Avro cells'
// conversions at their edges.
#include "AvroTestSupport.h"
#include "CellValueTestSupport.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroBigNumeric.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroDate.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroLong.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/DataStructures/VAvroString.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::HighThroughputAPI::V2;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

using VantuTest::TypeSingletons;
using VantuTest::ValueText;

// One value of a column on both roads.
struct RoadCase
{
    // Doubles as the gtest case name once characters other than letters and digits are turned into
    // '_', so two rows must still differ after that: "a b" and "a-b" would clash.
    const char* m_name;
    // Picks the SqlData both roads fill and the way ValueText prints it, so the expected text of a
    // row depends on it as much as on the warehouse type.
    std::int16_t m_sqlType;
    const char* m_type;       // warehouse type name of the column ("ARRAY" for a repeated one)
    // Set for record columns, together with m_repeated for an array of records; an array of plain
    // values sets m_repeated alone.
    bool m_nested;
    bool m_repeated;
    // Filled for a plain RANGE column and also for an array of ranges, where m_type is "ARRAY" and
    // m_schema says "RANGE". Empty for the other rows.
    const char* m_range;      // range element type
    std::int16_t m_precision; // timestamp precision
    // Takes two forms: a bare type name such as "INTEGER" for an array of plain values, or the
    // JSON text of the whole field for a record. Empty for a plain column.
    const char* m_schema;     // the page road's schema text of a nested or repeated column
    bool m_picos;             // EnableTimestampPicos
    const char* m_cell;       // the page's cell: {"v":...}
    // Its first character matters to the test: '[' opens a union with null, '{' opens an array,
    // which cannot be null. A type written as a bare name or a record without a union would be
    // misread there.
    const char* m_avroType;   // the Avro type of the column's field
    const char* m_avro;       // the Avro value (AvroTestSupport.h)
    const char* m_expected;   // the value as text (ValueText), or the text of the error both raise
    // When true, m_expected is searched for inside the error text of both roads; when false it
    // must equal the value's whole text.
    bool m_fails;
    // Defaulted so that a row may leave it out. The value 123.456 with no scale prints nine
    // fraction digits, 123.456000000, while 12345678.12 described with scale 2 prints just two.
    std::int16_t m_scale = -1; // the scale a NUMERIC column is described with (below 0: none)
};

// The nullable types are unions with null because the second row of a case holds a NULL for each
// column that is not an array. They start with '[', by which the test tells them from arrays.
const char* const NULLABLE_LONG = "[\"null\",\"long\"]";
const char* const NULLABLE_STRING = "[\"null\",\"string\"]";
// The value is the number times 10^9 as a big-endian two's complement integer: 123.456 becomes
// 123456000000, which is 0x1CBE8D1000. Leading bytes may be left out, so the single byte 0xFF is
// -1 and reads as -0.000000001.
const char* const NUMERIC_TYPE = "[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":38,\"scale\":9}]";
// Works as the NUMERIC type does but with 38 fraction digits, so the unscaled integers in the
// cases take 32 bytes instead of 16. -0.5 is stored as -5 times 10^37.
const char* const BIGNUMERIC_TYPE =
    "[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":77,\"scale\":38}]";
// Counts days from 1970-01-01 and may be negative: 19723 is 2024-01-01, and 59 days later 19782 is
// the leap day 2024-02-29.
const char* const DATE_TYPE = "[\"null\",{\"type\":\"int\",\"logicalType\":\"date\"}]";
// Counts microseconds from midnight, so the largest value of a day is 86399999999, that is
// 23:59:59.999999.
const char* const TIME_TYPE = "[\"null\",{\"type\":\"long\",\"logicalType\":\"time-micros\"}]";
// Counts microseconds from 1970, where the page road writes seconds with a decimal fraction:
// 1709210096123456 here is "1709210096.123456" there.
const char* const TIMESTAMP_TYPE = "[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]";
// Travels as text and not as a count, so the cases can also vary the separator ('T' or a blank)
// and the number of fraction digits.
const char* const DATETIME_TYPE = "[\"null\",{\"type\":\"string\",\"logicalType\":\"datetime\"}]";
// A plain string to Avro; the extra sqlType attribute marks it. Twelve fraction digits would not
// fit the microsecond count of the ordinary timestamp type.
const char* const PICOS_TYPE = "[\"null\",{\"type\":\"string\",\"sqlType\":\"yondar.sqlType.TIMESTAMP_PICOS\"}]";

// Must list its fields in the order of STRUCT_TYPE: a page cell gives a record's values by
// position in "f", with no names, while the Avro value in the case is written by name.
const char* const STRUCT_SCHEMA = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                  "[{\"name\":\"a\",\"type\":\"INTEGER\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"b\",\"type\":\"STRING\",\"mode\":\"NULLABLE\"}]}";
// The record itself and each of its fields are nullable apart from one another, which lets one
// case hold a record with a null field and the second row hold a NULL record.
const char* const STRUCT_TYPE = "[\"null\",{\"type\":\"record\",\"name\":\"s\",\"namespace\":\"root\",\"fields\":"
                                "[{\"name\":\"a\",\"type\":[\"null\",\"long\"]},{\"name\":\"b\",\"type\":[\"null\",\"string\"]}]}]";
// A record of records: the second names the first's type again.
const char* const TWIN_SCHEMA = "{\"name\":\"t\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":["
                                "{\"name\":\"x\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                "[{\"name\":\"d\",\"type\":\"DATE\",\"mode\":\"NULLABLE\"}]},"
                                "{\"name\":\"y\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                "[{\"name\":\"d\",\"type\":\"DATE\",\"mode\":\"NULLABLE\"}]}]}";
// Avro defines a named type once and refers to it afterwards, so y carries just the full name
// "root.t.pair", made of the namespace "root.t" and the name "pair". The reader has to follow that
// link to learn that y's d is a date; otherwise 19725 could not come out as 2024-01-03.
const char* const TWIN_TYPE = "[\"null\",{\"type\":\"record\",\"name\":\"t\",\"namespace\":\"root\",\"fields\":["
                              "{\"name\":\"x\",\"type\":[\"null\",{\"type\":\"record\",\"name\":\"pair\","
                              "\"namespace\":\"root.t\",\"fields\":[{\"name\":\"d\",\"type\":[\"null\","
                              "{\"type\":\"int\",\"logicalType\":\"date\"}]}]}]},"
                              "{\"name\":\"y\",\"type\":[\"null\",\"root.t.pair\"]}]}]";
// The mode REPEATED here answers to the array type of STRUCT_REPEATED_TYPE. The fields are ones
// whose page text changes on delivery: "60.25" becomes "1970-01-01 00:01:00.250000" and "25.0"
// becomes "25".
const char* const STRUCT_REPEATED = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"REPEATED\",\"fields\":"
                                    "[{\"name\":\"a\",\"type\":\"INTEGER\",\"mode\":\"NULLABLE\"},"
                                    "{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"mode\":\"NULLABLE\"},"
                                    "{\"name\":\"f\",\"type\":\"FLOAT\",\"mode\":\"NULLABLE\"}]}";
// The array stands outside any union, while the fields of its records are nullable, so a null may
// appear inside an element but not in place of the array.
const char* const STRUCT_REPEATED_TYPE =
    "{\"type\":\"array\",\"items\":{\"type\":\"record\",\"name\":\"s\",\"namespace\":\"root\",\"fields\":["
    "{\"name\":\"a\",\"type\":[\"null\",\"long\"]},"
    "{\"name\":\"t\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]},"
    "{\"name\":\"f\",\"type\":[\"null\",\"double\"]}]}}";
// Brings into one record the types that need their own conversion inside nested text. The field p
// is an ordinary TIMESTAMP whose "timestampPrecision" of 12 makes it a picosecond one, so the case
// that uses this schema also switches m_picos on.
const char* const STRUCT_NESTED = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                  "[{\"name\":\"r\",\"type\":\"RANGE\",\"mode\":\"NULLABLE\","
                                  "\"rangeElementType\":{\"type\":\"DATETIME\"}},"
                                  "{\"name\":\"d\",\"type\":\"DATE\",\"mode\":\"REPEATED\"},"
                                  "{\"name\":\"p\",\"type\":\"TIMESTAMP\",\"mode\":\"NULLABLE\","
                                  "\"timestampPrecision\":\"12\"},"
                                  "{\"name\":\"n\",\"type\":\"NUMERIC\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"m\",\"type\":\"TIME\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"o\",\"type\":\"BOOLEAN\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"q\",\"type\":\"BYTES\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"g\",\"type\":\"BIGNUMERIC\",\"mode\":\"NULLABLE\"}]}";
// Eight fields in the order of STRUCT_NESTED. A range inside a record is itself a record of start
// and end, and the repeated date is an array without a union, so this type mixes records, arrays
// and unions at two levels.
const char* const STRUCT_NESTED_TYPE =
    "[\"null\",{\"type\":\"record\",\"name\":\"s\",\"namespace\":\"root\",\"fields\":["
    "{\"name\":\"r\",\"type\":[\"null\",{\"type\":\"record\",\"name\":\"r\",\"namespace\":\"root.s\","
    "\"sqlType\":\"RANGE\",\"fields\":[{\"name\":\"start\",\"type\":[\"null\",{\"type\":\"string\","
    "\"logicalType\":\"datetime\"}]},{\"name\":\"end\",\"type\":[\"null\",{\"type\":\"string\","
    "\"logicalType\":\"datetime\"}]}]}]},"
    "{\"name\":\"d\",\"type\":{\"type\":\"array\",\"items\":{\"type\":\"int\",\"logicalType\":\"date\"}}},"
    "{\"name\":\"p\",\"type\":[\"null\",{\"type\":\"string\",\"sqlType\":\"yondar.sqlType.TIMESTAMP_PICOS\"}]},"
    "{\"name\":\"n\",\"type\":[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":38,\"scale\":9}]},"
    "{\"name\":\"m\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"time-micros\"}]},"
    "{\"name\":\"o\",\"type\":[\"null\",\"boolean\"]},"
    "{\"name\":\"q\",\"type\":[\"null\",\"bytes\"]},"
    "{\"name\":\"g\",\"type\":[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":77,"
    "\"scale\":38}]}]}]";
// Avro carries a range as a record with nullable bounds, while the page carries it as text. A null
// bound stands for UNBOUNDED: start null and end 19754 must read as "[UNBOUNDED, 2024-02-01)".
const char* const DATE_RANGE_TYPE = "[\"null\",{\"type\":\"record\",\"name\":\"c\",\"namespace\":\"root\","
                                    "\"sqlType\":\"RANGE\",\"fields\":[{\"name\":\"start\",\"type\":[\"null\","
                                    "{\"type\":\"int\",\"logicalType\":\"date\"}]},{\"name\":\"end\",\"type\":"
                                    "[\"null\",{\"type\":\"int\",\"logicalType\":\"date\"}]}]}]";
// The bounds are microsecond counts, and the page's are seconds: 1700000000250000 and
// "1700000000.25" must both give 2023-11-14 22:13:20.250000.
const char* const TIMESTAMP_RANGE_TYPE =
    "[\"null\",{\"type\":\"record\",\"name\":\"c\",\"namespace\":\"root\",\"sqlType\":\"RANGE\",\"fields\":["
    "{\"name\":\"start\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]},"
    "{\"name\":\"end\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]}]}]";
// The bounds are texts here, and they still have to be brought to one form:
// "2024-01-03T00:00:00.5" is delivered with a blank and six fraction digits, as 2024-01-03
// 00:00:00.500000.
const char* const DATETIME_RANGE_TYPE =
    "[\"null\",{\"type\":\"record\",\"name\":\"c\",\"namespace\":\"root\",\"sqlType\":\"RANGE\",\"fields\":["
    "{\"name\":\"start\",\"type\":[\"null\",{\"type\":\"string\",\"logicalType\":\"datetime\"}]},"
    "{\"name\":\"end\",\"type\":[\"null\",{\"type\":\"string\",\"logicalType\":\"datetime\"}]}]}]";
// The same range record as an array's item. The item is not nullable, though each of its bounds
// is.
const char* const TIMESTAMP_RANGE_ARRAY_TYPE =
    "{\"type\":\"array\",\"items\":{\"type\":\"record\",\"name\":\"c\",\"namespace\":\"root\",\"sqlType\":\"RANGE\","
    "\"fields\":[{\"name\":\"start\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]},"
    "{\"name\":\"end\",\"type\":[\"null\",{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}]}]}}";

// Values as text: integers in decimal, bits 0/1, dates YYYY-MM-DD, times hh:mm:ss.ffffff,
// timestamps with nine fraction digits, numerics with their scale, bytes in upper-case hex,
// doubles by %.17g, characters as they are.
const RoadCase CASES[] = {
    {"bool", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"true\"}", "[\"null\",\"boolean\"]", "true",
     "1", false},
    {"bool false", SQL_BIT, "BOOLEAN", false, false, "", 0, "", false, "{\"v\":\"false\"}", "[\"null\",\"boolean\"]",
     "false", "0", false},
    {"int64 min", SQL_BIGINT, "INT64", false, false, "", 0, "", false, "{\"v\":\"-9223372036854775808\"}",
     NULLABLE_LONG, "-9223372036854775808", "-9223372036854775808", false},
    {"integer", SQL_BIGINT, "INTEGER", false, false, "", 0, "", false, "{\"v\":\"42\"}", NULLABLE_LONG, "42", "42",
     false},
    {"double", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"0.1\"}", "[\"null\",\"double\"]",
     "0.1", "0.10000000000000001", false},
    {"double nan", SQL_DOUBLE, "FLOAT", false, false, "", 0, "", false, "{\"v\":\"NaN\"}", "[\"null\",\"double\"]",
     "\"NaN\"", "nan", false},
    {"double minus infinity", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"-Infinity\"}",
     "[\"null\",\"double\"]", "\"-Infinity\"", "-inf", false},
    {"numeric", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"123.456\"}", NUMERIC_TYPE,
     "\"0x00000000000000000000001CBE8D1000\"", "123.456000000", false},
    {"numeric negative", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"-99999999999999999999999999999.999999999\"}", NUMERIC_TYPE, "\"0xB4C4B357A5793B85F675DDC000000001\"",
     "-99999999999999999999999999999.999999999", false},
    {"numeric in fewer bytes", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"-0.000000001\"}",
     NUMERIC_TYPE, "\"0xFF\"", "-0.000000001", false},
    {"numeric zero", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"0\"}", NUMERIC_TYPE,
     "\"0x00000000000000000000000000000000\"", "0.000000000", false},
    {"numeric of scale 2", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"1.5\"}",
     "[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":10,\"scale\":2}]", "\"0x0096\"",
     "1.500000000", false},
    // A column described with a smaller scale gives its values at that scale where only zeros go; a
    // value of more fraction digits keeps them.
    {"numeric described (10,2)", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"12345678.12\"}",
     NUMERIC_TYPE, "\"0x0000000000000000002BDC542EDA9A00\"", "12345678.12", false, 2},
    {"numeric described (10,2) negative", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"-7.1\"}", NUMERIC_TYPE, "\"0xFFFFFFFFFFFFFFFFFFFFFFFE58CE9900\"", "-7.10", false, 2},
    {"numeric described (5,0)", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"99999\"}",
     NUMERIC_TYPE, "\"0x000000000000000000005AF2D4DF7600\"", "99999", false, 0},
    {"numeric described (10,2) of three fraction digits", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"1.125\"}", NUMERIC_TYPE, "\"0x000000000000000000000000430E2340\"", "1.125000000", false, 2},
    {"numeric described (10,2) of Avro scale 2", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"1.5\"}", "[\"null\",{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":10,\"scale\":2}]",
     "\"0x0096\"", "1.50", false, 2},
    {"bignumeric described (40,10)", SQL_NUMERIC, "BIGNUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"123456789012345678901234567890.0123456789\"}", BIGNUMERIC_TYPE,
     "\"0x00000000753AAED77FE1AA5508B3E1DB6DDF2E026C4EB7206248344650000000\"",
     "123456789012345678901234567890.0123456789", false, 10},
    {"bignumeric", SQL_NUMERIC, "BIGNUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"1.00000000000000000000000000000000000001\"}", BIGNUMERIC_TYPE,
     "\"0x000000000000000000000000000000004B3B4CA85A86C47A098A224000000001\"",
     "1.00000000000000000000000000000000000001", false},
    {"bignumeric negative", SQL_NUMERIC, "BIGNUMERIC", false, false, "", 0, "", false, "{\"v\":\"-0.5\"}",
     BIGNUMERIC_TYPE, "\"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDA6259ABD2BC9DC2FB3AEEE000000000\"",
     "-0.50000000000000000000000000000000000000", false},
    {"string", SQL_VARCHAR, "STRING", false, false, "", 0, "", false, "{\"v\":\"h\\u00e9llo\"}", NULLABLE_STRING,
     "\"h\\u00e9llo\"", "h\xc3\xa9llo", false},
    {"string empty", SQL_WVARCHAR, "STRING", false, false, "", 0, "", false, "{\"v\":\"\"}", NULLABLE_STRING, "\"\"",
     "", false},
    {"geography", SQL_VARCHAR, "GEOGRAPHY", false, false, "", 0, "", false, "{\"v\":\"POINT(1 2)\"}",
     "[\"null\",{\"type\":\"string\",\"sqlType\":\"GEOGRAPHY\"}]", "\"POINT(1 2)\"", "POINT(1 2)", false},
    {"json", SQL_VARCHAR, "JSON", false, false, "", 0, "", false, "{\"v\":\"{\\\"k\\\":[1,2]}\"}",
     "[\"null\",{\"type\":\"string\",\"sqlType\":\"JSON\"}]", "\"{\\\"k\\\":[1,2]}\"", "{\"k\":[1,2]}", false},
    {"interval", SQL_VARCHAR, "INTERVAL", false, false, "", 0, "", false, "{\"v\":\"1-2 3 4:5:6.789\"}",
     "[\"null\",{\"type\":\"string\",\"sqlType\":\"INTERVAL\"}]", "\"1-2 3 4:5:6.789\"", "1-2 3 4:5:6.789", false},
    {"bytes", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AAH+/w==\"}", "[\"null\",\"bytes\"]",
     "\"0x0001FEFF\"", "0001FEFF", false},
    {"bytes empty", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"\"}", "[\"null\",\"bytes\"]",
     "\"0x\"", "", false},
    {"date", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"2024-02-29\"}", DATE_TYPE, "19782",
     "2024-02-29", false},
    {"date year 1", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"0001-01-01\"}", DATE_TYPE,
     "-719162", "0001-01-01", false},
    {"time", SQL_TYPE_TIME, "TIME", false, false, "", 0, "", false, "{\"v\":\"23:59:59.999999\"}", TIME_TYPE,
     "86399999999", "23:59:59.999999", false},
    {"time midnight", SQL_TYPE_TIME, "TIME", false, false, "", 0, "", false, "{\"v\":\"00:00:00\"}", TIME_TYPE, "0",
     "00:00:00.000000", false},
    {"datetime", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-02-29T12:34:56.123456\"}", DATETIME_TYPE, "\"2024-02-29T12:34:56.123456\"",
     "2024-02-29 12:34:56.123456000", false},
    {"datetime without fraction", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-02-29 12:34:56\"}", DATETIME_TYPE, "\"2024-02-29 12:34:56\"", "2024-02-29 12:34:56.000000000",
     false},
    {"datetime of seven digits", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-02-29T12:34:56.1234567\"}", DATETIME_TYPE, "\"2024-02-29T12:34:56.1234567\"",
     "2024-02-29 12:34:56.123456700", false},
    {"timestamp", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false, "{\"v\":\"1709210096.123456\"}",
     TIMESTAMP_TYPE, "1709210096123456", "2024-02-29 12:34:56.123456000", false},
    {"timestamp before 1970", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false, "{\"v\":\"-1.5\"}",
     TIMESTAMP_TYPE, "-1500000", "1969-12-31 23:59:58.500000000", false},
    {"timestamp of one microsecond less", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-0.000001\"}", TIMESTAMP_TYPE, "-1", "1969-12-31 23:59:59.999999000", false},
    {"timestamp far from 1970 keeps its microseconds", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "",
     false, "{\"v\":\"253402300799.999999\"}", TIMESTAMP_TYPE, "253402300799999999", "9999-12-31 23:59:59.999999000",
     false},
    {"timestamp beyond 9999", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"253402300800\"}", TIMESTAMP_TYPE, "253402300800000000", "9999-12-31 23:59:59.999999000", false},
    {"timestamp before the year 1", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-62135596801\"}", TIMESTAMP_TYPE, "-62135596801000000", "VInvalidTimestampFormat", true},
    {"picos", SQL_VARCHAR, "TIMESTAMP_PICOS", false, false, "", 12, "", true,
     "{\"v\":\"2023-01-02T03:04:05.123456789012Z\"}", PICOS_TYPE, "\"2023-01-02T03:04:05.123456789012Z\"",
     "2023-01-02 03:04:05.123456789012", false},
    {"range of date", SQL_VARCHAR, "RANGE", false, false, "DATE", 0, "", false, "{\"v\":\"[2024-01-01, 2024-02-01)\"}",
     DATE_RANGE_TYPE, "{\"start\":19723,\"end\":19754}", "[2024-01-01, 2024-02-01)", false},
    {"range of date open", SQL_VARCHAR, "RANGE", false, false, "DATE", 0, "", false,
     "{\"v\":\"[UNBOUNDED, 2024-02-01)\"}", DATE_RANGE_TYPE, "{\"start\":null,\"end\":19754}",
     "[UNBOUNDED, 2024-02-01)", false},
    {"range of timestamp", SQL_VARCHAR, "RANGE", false, false, "TIMESTAMP", 0, "", false,
     "{\"v\":\"[1700000000.25, UNBOUNDED)\"}", TIMESTAMP_RANGE_TYPE, "{\"start\":1700000000250000,\"end\":null}",
     "[2023-11-14 22:13:20.250000, UNBOUNDED)", false},
    {"range of datetime", SQL_WVARCHAR, "RANGE", false, false, "DATETIME", 0, "", false,
     "{\"v\":\"[2024-01-02T03:04:05, 2024-01-03T00:00:00.5)\"}", DATETIME_RANGE_TYPE,
     "{\"start\":\"2024-01-02T03:04:05\",\"end\":\"2024-01-03T00:00:00.5\"}",
     "[2024-01-02 03:04:05.000000, 2024-01-03 00:00:00.500000)", false},
    {"array of int64", SQL_VARCHAR, "ARRAY", false, true, "", 0, "INTEGER", false,
     "{\"v\":[{\"v\":\"1\"},{\"v\":\"-2\"}]}", "{\"type\":\"array\",\"items\":\"long\"}", "[1,-2]",
     "{\"v\":[{\"v\":\"1\"},{\"v\":\"-2\"}]}", false},
    {"array empty", SQL_WVARCHAR, "ARRAY", false, true, "", 0, "INTEGER", false, "{\"v\":[]}",
     "{\"type\":\"array\",\"items\":\"long\"}", "[]", "{\"v\":[]}", false},
    {"array of bool", SQL_VARCHAR, "ARRAY", false, true, "", 0, "BOOL", false,
     "{\"v\":[{\"v\":\"true\"},{\"v\":\"false\"}]}", "{\"type\":\"array\",\"items\":\"boolean\"}", "[true,false]",
     "{\"v\":[{\"v\":\"1\"},{\"v\":\"0\"}]}", false},
    {"array of date", SQL_VARCHAR, "ARRAY", false, true, "", 0, "DATE", false, "{\"v\":[{\"v\":\"2024-01-02\"}]}",
     "{\"type\":\"array\",\"items\":{\"type\":\"int\",\"logicalType\":\"date\"}}", "[19724]",
     "{\"v\":[{\"v\":\"2024-01-02\"}]}", false},
    {"array of timestamp", SQL_VARCHAR, "ARRAY", false, true, "", 0, "TIMESTAMP", false,
     "{\"v\":[{\"v\":\"1700000000.5\"},{\"v\":\"-1.5\"}]}",
     "{\"type\":\"array\",\"items\":{\"type\":\"long\",\"logicalType\":\"timestamp-micros\"}}",
     "[1700000000500000,-1500000]",
     "{\"v\":[{\"v\":\"2023-11-14 22:13:20.500000\"},{\"v\":\"1969-12-31 23:59:58.500000\"}]}", false},
    {"array of time", SQL_VARCHAR, "ARRAY", false, true, "", 0, "TIME", false, "{\"v\":[{\"v\":\"00:00:00\"}]}",
     "{\"type\":\"array\",\"items\":{\"type\":\"long\",\"logicalType\":\"time-micros\"}}", "[0]",
     "{\"v\":[{\"v\":\"00:00:00.000000\"}]}", false},
    {"array of datetime", SQL_VARCHAR, "ARRAY", false, true, "", 0, "DATETIME", false,
     "{\"v\":[{\"v\":\"2024-02-29T12:34:56.5\"}]}",
     "{\"type\":\"array\",\"items\":{\"type\":\"string\",\"logicalType\":\"datetime\"}}",
     "[\"2024-02-29T12:34:56.5\"]", "{\"v\":[{\"v\":\"2024-02-29 12:34:56.500000\"}]}", false},
    {"array of float", SQL_VARCHAR, "ARRAY", false, true, "", 0, "FLOAT64", false,
     "{\"v\":[{\"v\":\"2.0\"},{\"v\":\"1500.0\"},{\"v\":\"NaN\"},{\"v\":\"0.1\"},{\"v\":\"1e+16\"},{\"v\":\"1.5e-05\"},"
     "{\"v\":\"-Infinity\"},{\"v\":\"-0.0\"}]}",
     "{\"type\":\"array\",\"items\":\"double\"}", "[2.0,1500.0,\"NaN\",0.1,1e16,1.5e-5,\"-Infinity\",-0.0]",
     "{\"v\":[{\"v\":\"2\"},{\"v\":\"1500\"},{\"v\":\"NaN\"},{\"v\":\"0.1\"},{\"v\":\"10000000000000000\"},"
     "{\"v\":\"0.000015\"},{\"v\":\"-Infinity\"},{\"v\":\"-0\"}]}",
     false},
    {"array of numeric", SQL_VARCHAR, "ARRAY", false, true, "", 0, "NUMERIC", false,
     "{\"v\":[{\"v\":\"1.5\"},{\"v\":\"-2\"}]}",
     "{\"type\":\"array\",\"items\":{\"type\":\"bytes\",\"logicalType\":\"decimal\",\"precision\":38,\"scale\":9}}",
     "[\"0x59682F00\",\"0x88CA6C00\"]", "{\"v\":[{\"v\":\"1.500000000\"},{\"v\":\"-2.000000000\"}]}", false},
    {"array of bytes", SQL_VARCHAR, "ARRAY", false, true, "", 0, "BYTES", false,
     "{\"v\":[{\"v\":\"H6A=\"},{\"v\":\"\"}]}", "{\"type\":\"array\",\"items\":\"bytes\"}", "[\"0x1FA0\",\"0x\"]",
     "{\"v\":[{\"v\":\"0x1FA0\"},{\"v\":\"0x\"}]}", false},
    {"array of strings to escape", SQL_VARCHAR, "ARRAY", false, true, "", 0, "STRING", false,
     "{\"v\":[{\"v\":\"a\\\"b\\\\c\\n\\u0001/\\u00e9\"}]}", "{\"type\":\"array\",\"items\":\"string\"}",
     "[\"a\\\"b\\\\c\\n\\u0001/\\u00e9\"]", "{\"v\":[{\"v\":\"a\\\"b\\\\c\\n\\u0001/\xc3\xa9\"}]}", false},
    {"array of range of timestamp", SQL_VARCHAR, "ARRAY", false, true, "TIMESTAMP", 0, "RANGE", false,
     "{\"v\":[{\"v\":\"[0, UNBOUNDED)\"}]}", TIMESTAMP_RANGE_ARRAY_TYPE, "[{\"start\":0,\"end\":null}]",
     "{\"v\":[{\"v\":\"[1970-01-01 00:00:00.000000, UNBOUNDED)\"}]}", false},
    {"struct", SQL_VARCHAR, "RECORD", true, false, "", 0, STRUCT_SCHEMA, false,
     "{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"x\"}]}}", STRUCT_TYPE, "{\"a\":1,\"b\":\"x\"}",
     "{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"x\"}]}}", false},
    {"struct of nulls", SQL_WVARCHAR, "RECORD", true, false, "", 0, STRUCT_SCHEMA, false,
     "{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":null}]}}", STRUCT_TYPE, "{\"a\":1,\"b\":null}",
     "{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":null}]}}", false},
    {"struct naming a record again", SQL_VARCHAR, "RECORD", true, false, "", 0, TWIN_SCHEMA, false,
     "{\"v\":{\"f\":[{\"v\":{\"f\":[{\"v\":\"2024-01-02\"}]}},{\"v\":{\"f\":[{\"v\":\"2024-01-03\"}]}}]}}", TWIN_TYPE,
     "{\"x\":{\"d\":19724},\"y\":{\"d\":19725}}",
     "{\"v\":{\"f\":[{\"v\":{\"f\":[{\"v\":\"2024-01-02\"}]}},{\"v\":{\"f\":[{\"v\":\"2024-01-03\"}]}}]}}", false},
    {"array of struct", SQL_VARCHAR, "ARRAY", true, true, "", 0, STRUCT_REPEATED, false,
     "{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"0\"},{\"v\":\"1.0\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"2\"},{\"v\":\"60.25\"},{\"v\":\"25.0\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"3\"},{\"v\":null},{\"v\":\"-Infinity\"}]}}]}",
     STRUCT_REPEATED_TYPE,
     "[{\"a\":1,\"t\":0,\"f\":1.0},{\"a\":2,\"t\":60250000,\"f\":25.0},{\"a\":3,\"t\":null,\"f\":\"-Infinity\"}]",
     "{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"1970-01-01 00:00:00.000000\"},{\"v\":\"1\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"2\"},{\"v\":\"1970-01-01 00:01:00.250000\"},{\"v\":\"25\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"3\"},{\"v\":null},{\"v\":\"-Infinity\"}]}}]}",
     false},
    {"struct of range, array, picos, numeric, time, bool, bytes, bignumeric", SQL_VARCHAR, "RECORD", true, false, "",
     0, STRUCT_NESTED, true,
     "{\"v\":{\"f\":[{\"v\":\"[2024-01-02T03:04:05.5, UNBOUNDED)\"},{\"v\":[{\"v\":\"2024-03-01\"}]},"
     "{\"v\":\"2024-01-02T03:04:05.123456789012Z\"},{\"v\":\"1.5\"},{\"v\":\"00:00:00\"},{\"v\":\"true\"},"
     "{\"v\":\"H6A=\"},{\"v\":\"-0.5\"}]}}",
     STRUCT_NESTED_TYPE,
     "{\"r\":{\"start\":\"2024-01-02T03:04:05.5\",\"end\":null},\"d\":[19783],"
     "\"p\":\"2024-01-02T03:04:05.123456789012Z\",\"n\":\"0x59682F00\",\"m\":0,\"o\":true,\"q\":\"0x1FA0\","
     "\"g\":\"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDA6259ABD2BC9DC2FB3AEEE000000000\"}",
     "{\"v\":{\"f\":[{\"v\":\"[2024-01-02 03:04:05.500000, UNBOUNDED)\"},{\"v\":[{\"v\":\"2024-03-01\"}]},"
     "{\"v\":\"2024-01-02 03:04:05.123456789012\"},{\"v\":\"1.500000000\"},{\"v\":\"00:00:00.000000\"},"
     "{\"v\":\"1\"},{\"v\":\"0x1FA0\"},{\"v\":\"-0.50000000000000000000000000000000000000\"}]}}",
     false},
};

// What a road gave: the value's text, "NULL", or the text of its error.
struct Outcome
{
    // For a failure this is the message key or text without the message's parameters, so two roads
    // that fail with different details but the same key still compare equal.
    std::string m_text;
    bool m_failed = false;
};

// Runs one retrieval and turns its result into text, errors included, so that two roads can be
// compared as strings. The text is copied out of io_data, which the caller may hand to the next
// read straight away.
Outcome Read(const std::function<bool(SqlData*)>& in_retrieve, std::int16_t in_sqlType, SqlData& io_data)
{
    Outcome out;
    // The roads share one SqlData. Without this reset, a road that failed to report NULL could
    // pass on the flag the other road had left set.
    io_data.SetNull(false);
    try
    {
        // A false return means nothing is left to fetch, which must hold here because the callers
        // ask for the whole value in one go.
        EXPECT_FALSE(in_retrieve(&io_data));
        out.m_text = io_data.IsNull() ? "NULL" : ValueText(in_sqlType, io_data);
    }
    catch (const ErrorException& error)
    {
        // An ErrorException becomes part of the outcome instead of ending the test, since one case
        // expects both roads to fail alike. Exceptions of other types pass through and fail the
        // test.
        out.m_failed = true;
        out.m_text = error.GetMessageKeyOrText().GetAsUTF8();
    }
    return out;
}

// The fixture already gets testing::Test through TypeSingletons, so the parameter is added with
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class StorageRoadValues : public TypeSingletons, public ::testing::WithParamInterface<RoadCase>
{
};

// Makes a fresh options object on each call, so caches built in one test do not share their
// settings.
std::shared_ptr<VReadOptions> Options(bool in_picos)
{
    std::shared_ptr<VReadOptions> options = std::make_shared<VReadOptions>();
    options->SetEnablePicosecondsPrecision(in_picos);
    return options;
}

// Both arguments go into the JSON as they are. A type that is a bare name must therefore arrive
// with its own quotes, and a name must need no escaping.
std::string Field(const char* in_name, const std::string& in_type)
{
    return std::string("{\"name\":\"") + in_name + "\",\"type\":" + in_type + "}";
}

// A cache over one block of the rows, schema given.
struct CachedBlock
{
    // Kept before m_block and m_cache on purpose: members are built in the order of their
    // declaration, and destroyed in reverse, so the cache goes away while the bytes it points to
    // still exist.
    std::string m_schema;
    // Owns the encoded rows. The cache holds a pointer into this string and no copy, so the string
    // must not change while its rows are being read.
    std::string m_block;
    VHighThroughputAPIResponseCache m_cache;

    // Encodes the rows with the same schema the cache is then given, and leaves the cache before
    // its first row; a test has to call MoveToNextRow before it reads a cell.
    CachedBlock(const std::vector<_CVCellMetadata>& in_columns,
                const std::string& in_schema,
                const std::vector<std::string>& in_rows,
                bool in_picos = false) :
        m_schema(in_schema), m_block(AvroTest::Block(in_schema, in_rows)), m_cache(nullptr, in_columns, Options(in_picos))
    {
        // The count comes from the rows themselves and so is exact. Tests of a wrong count or of
        // cut bytes call Feed again afterwards to replace it.
        Feed(m_block, static_cast<std::uint32_t>(in_rows.size()));
        m_cache.SetAvroSchema(m_schema);
    }

    // Puts another block in place of the current one while the schema stays. The caller keeps
    // in_block alive until its last row is read. The count is passed separately from the bytes, so
    // a test can report fewer rows than the block holds.
    void Feed(const std::string& in_block, std::uint32_t in_rows)
    {
        // Called before the new block's fields are filled in, so that nothing of the old block's
        // position is applied to the new bytes. The running total m_rowsRead is expected to
        // survive a change of block.
        m_cache.ResetBlock();
        m_cache.m_blockData = in_block.data();
        m_cache.m_blockSize = static_cast<std::uint32_t>(in_block.size());
        m_cache.m_blockRowCount = in_rows;
    }
};

// Each case is read twice on each road: first its own value, compared between the roads and with
// the expected text, then a second row holding NULL or an empty array, compared between the roads
// alone. Both roads write into one SqlData, so a difference can come just from the retrieval and
// not from the target.
TEST_P(StorageRoadValues, BothRoadsGiveTheSameValue)
{
    const RoadCase& c = GetParam();
    std::vector<_CVCellMetadata> cells(1);
    // This one description serves both roads: the fetcher receives the vector, and the cache
    // receives it at construction and again with each retrieval.
    cells[0].sqlType = c.m_sqlType;
    cells[0].cvType = VCVDatatype(c.m_type);
    cells[0].isNested = c.m_nested;
    cells[0].isRepeated = c.m_repeated;
    cells[0].rangeElementType = c.m_range;
    cells[0].timestampPrecision = c.m_precision;
    // Reaches both roads, which must agree on when it applies: with scale 2 the value 1.5 gives
    // 1.50, but 1.125 would lose a digit and so stays at nine digits, 1.125000000.
    cells[0].scale = c.m_scale;
    cells[0].name = "c";
    // Both type names are set to the warehouse's name before the factory runs, because the SqlData
    // is created from this metadata.
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(c.m_sqlType);
    type->SetTypeName(orvex_wstring(c.m_type));
    type->SetLocalTypeName(orvex_wstring(c.m_type));
    VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);

    // The page road.
    VantuSettings settings;
    settings.m_sqlDialect = 1;
    settings.m_rowsFetchedPerBlock = 10;
    // The picosecond switch is set in three places: here, in the execution context and in the
    // cache's read options. If one were left out, the roads would run under different settings and
    // the comparison would say nothing.
    settings.m_enableTimestampPicos = c.m_picos;
    VantuExecutionContext context("SELECT 1", settings);
    context.m_useLegacySql = false;
    context.m_enableTimestampPicos = c.m_picos;
    Job job;
    job.m_jobId = "roads";
    AutoPtr<VColumnMetadata> columnMetadata(new VColumnMetadata());
    // For the page road the shape of a nested or repeated column comes from this text; the storage
    // road takes it from the Avro schema.
    columnMetadata->m_schema = c.m_schema;
    // The column takes ownership of what it is given. It therefore gets a clone of the type, and
    // the metadata pointer is detached from its local owner so that it is not freed twice.
    job.m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(
        new Orvex::DSI::DSIResultSetColumn(AutoPtr<SqlTypeMetadata>(type->Clone()),
                                           AutoPtr<Orvex::DSI::DSIColumnMetadata>(columnMetadata.Detach()))));
    // The context keeps the address, not a copy, so the job has to outlive the fetching.
    context.m_currentJob = &job;
    // The value, then a NULL; an array is never NULL, and the service writes an empty one for it.
    const bool array = ('{' == c.m_avroType[0]);
    // A whole result in one page: for the bool case it reads
    // {"totalRows":"2","rows":[{"f":[{"v":"true"}]},{"f":[{"v":null}]}]}. The total equals the
    // rows present, so no further page is needed.
    context.m_firstPage = std::string("{\"totalRows\":\"2\",\"rows\":[{\"f\":[") + c.m_cell + "]},{\"f\":[" +
                          (array ? "{\"v\":[]}" : "{\"v\":null}") + "]}]}";
    VParallelFetcher fetcher(nullptr, nullptr, settings, context, cells);
    // The fetcher starts before the first row, as the cache does, so a cell can be read just after
    // a successful move. ASSERT stops the test here, since the later reads would have no row.
    ASSERT_TRUE(fetcher.MoveToNextRow());
    const auto page = [&](SqlData* io_data) {
        return fetcher.RetrieveDataFromCell(0, io_data, 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA);
    };
    // Taken as text before the storage road runs, because that road overwrites the same SqlData.
    const Outcome rest = Read(page, c.m_sqlType, *data);

    // The storage road, over the same two rows.
    CachedBlock block(cells, AvroTest::RecordSchema({Field("c", c.m_avroType)}),
                      {std::string("{\"c\":") + c.m_avro + "}", array ? "{\"c\":[]}" : "{\"c\":null}"}, c.m_picos);
    // The argument is false for the block the cache was built with; the tests in this document
    // pass true on the first move after a further block has been fed.
    ASSERT_TRUE(block.m_cache.MoveToNextRow(false));
    const auto storage = [&](SqlData* io_data) {
        return block.m_cache.RetrieveDataFromCell(0, io_data, 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA,
                                                  cells[0]);
    };
    const Outcome avro = Read(storage, c.m_sqlType, *data);

    // Checked apart from the texts, so that an error on one road cannot pass for a value that
    // happens to read the same.
    EXPECT_EQ(rest.m_failed, avro.m_failed) << c.m_name << ": " << rest.m_text << " / " << avro.m_text;
    if (c.m_fails)
    {
        EXPECT_TRUE(avro.m_failed) << c.m_name;
        EXPECT_NE(std::string::npos, avro.m_text.find(c.m_expected)) << c.m_name << ": " << avro.m_text;
        EXPECT_NE(std::string::npos, rest.m_text.find(c.m_expected)) << c.m_name << ": " << rest.m_text;
    }
    else
    {
        EXPECT_EQ(rest.m_text, avro.m_text) << c.m_name;
        // Comparing the roads with each other is not enough, as both could be wrong in the same
        // way; the expected text pins the value itself.
        EXPECT_EQ(c.m_expected, avro.m_text) << c.m_name;
    }

    // Also runs for the case that fails: a cell that cannot be converted must not keep either road
    // from moving to the next row.
    ASSERT_TRUE(fetcher.MoveToNextRow());
    ASSERT_TRUE(block.m_cache.MoveToNextRow(false));
    // The two reads share one SqlData and C++ leaves their order open. That does no harm, since
    // Read clears the NULL flag first and returns its text by value.
    EXPECT_EQ(Read(page, c.m_sqlType, *data).m_text, Read(storage, c.m_sqlType, *data).m_text) << c.m_name;
    EXPECT_FALSE(block.m_cache.MoveToNextRow(false));
    // Ends the fetcher's work while the job, the context and the settings it was given are still
    // in scope.
    fetcher.StopFetching();
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RoadCase.
// Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const RoadCase& in_case, std::ostream* out_stream)
{
    *out_stream << in_case.m_name;
}

// The last argument names each case, so a single one can be picked by filter, for instance
// Columns/StorageRoadValues.BothRoadsGiveTheSameValue/int64_min.
INSTANTIATE_TEST_SUITE_P(Columns, StorageRoadValues, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RoadCase>& in_info) {
                             std::string name;
                             for (const char* p = in_info.param.m_name; *p; ++p)
                             {
                                 // gtest accepts just letters, digits and '_' in these names:
                                 // "numeric described (5,0)" becomes numeric_described__5_0_. The
                                 // cast keeps isalnum defined for characters with the high bit
                                 // set.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Leaves nested, repeated, range, precision and scale at their defaults, so it suits plain
// columns. A test of a described scale or of a range has to set those fields itself.
_CVCellMetadata Column(const char* in_name, std::int16_t in_sqlType, const char* in_type)
{
    _CVCellMetadata cell;
    cell.name = in_name;
    cell.sqlType = in_sqlType;
    cell.cvType = VCVDatatype(in_type);
    return cell;
}

// The cast is unchecked, so column 0 must be an INT64 column and the cache must stand on a row.
// The number is returned by value and stays valid after the next move.
std::int64_t IdOf(VHighThroughputAPIResponseCache& io_cache)
{
    return static_cast<const VAvroLong&>(io_cache.GetCell(0)).GetData();
}

// Two blocks of 2 and 3 rows, fed as the driver feeds them: five rows, the row index back at 1 on
// the second block, the rows decoded counted across both; a block without rows has none.
TEST_F(TypeSingletons, StorageRowCacheWalksBlocksInTheDriversOrder)
{
    const std::vector<_CVCellMetadata> columns = {Column("id", SQL_BIGINT, "INT64"),
                                                  Column("name", SQL_VARCHAR, "STRING")};
    // One field has a displayName and the other has none, so both forms have to pass the cache's
    // name check.
    const std::string schema =
        AvroTest::RecordSchema({"{\"name\":\"id\",\"displayName\":\"id\",\"type\":[\"null\",\"long\"]}",
                                "{\"name\":\"name\",\"type\":[\"null\",\"string\"]}"});
    CachedBlock block(columns, schema, {"{\"id\":1,\"name\":\"a\"}", "{\"id\":2,\"name\":null}"});
    const std::string second =
        AvroTest::Block(schema, {"{\"id\":3,\"name\":\"c\"}", "{\"id\":4,\"name\":\"d\"}", "{\"id\":5,\"name\":\"e\"}"});
    std::vector<std::int64_t> ids;
    std::vector<std::uint64_t> indexes;
    bool more = block.m_cache.MoveToNextRow(false);
    // Goes on while there are rows or the second block is still to come. Here: ids 1 and 2, then
    // no row with blocks at 1, so the second block is fed; ids 3, 4 and 5, then no row with blocks
    // at 2, and the loop ends.
    for (int blocks = 1; more || (blocks < 2);)
    {
        if (!more)
        {
            // The string second is declared outside the loop because the cache reads from it on
            // each later move.
            block.Feed(second, 3);
            ++blocks;
            more = block.m_cache.MoveToNextRow(true);
            // Goes back to the loop's condition before a cell is read, so a fed block without rows
            // would end the loop instead of reading a row that is not there.
            continue;
        }
        // The id and the index are taken before the next move, which changes the current row.
        ids.push_back(IdOf(block.m_cache));
        indexes.push_back(block.m_cache.GetBlockRowIndex());
        more = block.m_cache.MoveToNextRow(false);
    }
    EXPECT_EQ((std::vector<std::int64_t>{1, 2, 3, 4, 5}), ids);
    // The index is 1 on the first row of a block, not 0, and starts again with the second block.
    EXPECT_EQ((std::vector<std::uint64_t>{1, 2, 1, 2, 3}), indexes);
    EXPECT_EQ(5u, block.m_cache.m_rowsRead);

    block.Feed(std::string(), 0);
    // An empty block is an ordinary end of rows and not an error, and the total below stays at 5.
    EXPECT_FALSE(block.m_cache.MoveToNextRow(true));
    EXPECT_EQ(5u, block.m_cache.m_rowsRead);
}

// A column's field must carry the column's name when it has a display name; the schema must have
// one field per column and be a record; a top-level float, a block that ends early and a column
// of a SQL type outside the delivery table are refused with their errors.
TEST_F(TypeSingletons, StorageRowCacheRefusesWhatItCannotRead)
{
    const std::vector<_CVCellMetadata> columns = {Column("id", SQL_BIGINT, "INT64")};
    // Turns the outcome of setting one schema into a string: "accepted", or the message key, a
    // blank and the first parameter. A message without parameters therefore ends in a blank, which
    // the expected text of the name mismatch includes.
    const auto schemaError = [&](const std::string& in_schema) {
        // A new cache for each schema, so that a refused schema leaves nothing behind for the
        // next.
        VHighThroughputAPIResponseCache cache(nullptr, columns, Options(false));
        try
        {
            cache.SetAvroSchema(in_schema);
        }
        catch (const ErrorException& error)
        {
            return error.GetMessageKeyOrText().GetAsUTF8() + " " +
                   (error.GetMessageParams().empty() ? std::string() : error.GetMessageParams()[0].GetAsUTF8());
        }
        return std::string("accepted");
    };
    EXPECT_EQ("accepted", schemaError(AvroTest::RecordSchema({"{\"name\":\"id\",\"type\":\"long\"}"})));
    // The displayName decides when it is present: the field is called x, yet it fits the column
    // id.
    EXPECT_EQ("accepted", schemaError(AvroTest::RecordSchema({"{\"name\":\"x\",\"displayName\":\"id\",\"type\":\"long\"}"})));
    // The comparison respects case. The field's own name id would fit, but its displayName ID does
    // not, and that is the one compared.
    EXPECT_EQ("avro column name does not match job meta data column name. ",
              schemaError(AvroTest::RecordSchema({"{\"name\":\"id\",\"displayName\":\"ID\",\"type\":\"long\"}"})));
    EXPECT_EQ("VHighThroughputApiError The read session's schema has 2 fields for 1 result columns.",
              schemaError(AvroTest::RecordSchema({"{\"name\":\"id\",\"type\":\"long\"}", "{\"name\":\"y\",\"type\":\"long\"}"})));
    // Valid as an Avro schema, but rows need a record at the top.
    EXPECT_EQ("VHighThroughputApiError The read session's Avro schema is not a record.", schemaError("\"long\""));
    // The closing brace is missing, so the text cannot be parsed at all. Just a fragment is
    // compared, leaving the parser's own details free to vary.
    EXPECT_NE(std::string::npos, schemaError("{\"type\":\"record\"").find("could not be read"));

    const std::vector<_CVCellMetadata> floats = {Column("f", SQL_DOUBLE, "FLOAT64")};
    // Built outside the try block, so the schema with a float must be accepted; the refusal has to
    // come on the move to the row.
    CachedBlock single(floats, AvroTest::RecordSchema({"{\"name\":\"f\",\"type\":\"float\"}"}), {"{\"f\":1.5}"});
    try
    {
        single.m_cache.MoveToNextRow(false);
        ADD_FAILURE() << "a float was read";
    }
    catch (const ErrorException& error)
    {
        EXPECT_EQ("VAvroTypeUnknown", error.GetMessageKeyOrText().GetAsUTF8());
    }
    // A float inside a record has no text either.
    CachedBlock nested({Column("s", SQL_VARCHAR, "STRUCT")},
                       AvroTest::RecordSchema({"{\"name\":\"s\",\"type\":{\"type\":\"record\",\"name\":\"r\","
                                               "\"fields\":[{\"name\":\"f\",\"type\":\"float\"}]}}"}),
                       {"{\"s\":{\"f\":1.5}}"});
    // Like the top-level float, this is refused on the move, when the record's text is built, and
    // not at the first read of the cell.
    EXPECT_THROW(nested.m_cache.MoveToNextRow(false), ErrorException);

    const std::string schema = AvroTest::RecordSchema({"{\"name\":\"id\",\"type\":\"string\"}"});
    // An Avro string is its length followed by its bytes, so "abcdef" takes seven. Three bytes
    // announce six characters and hold two, and the decoder runs out of input.
    CachedBlock cut(columns, schema, {"{\"id\":\"abcdef\"}"});
    // The cache reads the block in place: it lives as long as the read.
    const std::string cutBlock = cut.m_block.substr(0, 3);
    cut.Feed(cutBlock, 1);
    try
    {
        // Must throw. Returning false would look like a normal end of the rows and silently lose
        // one.
        cut.m_cache.MoveToNextRow(true);
        ADD_FAILURE() << "a cut block was read";
    }
    catch (const ErrorException& error)
    {
        // The key is the general one of this interface; what went wrong is in its first parameter,
        // which is why both are checked.
        EXPECT_EQ("VHighThroughputApiError", error.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_NE(std::string::npos, error.GetMessageParams()[0].GetAsUTF8().find("could not be decoded"));
    }

    // The cell is an ordinary INT64, so the row decodes and the move succeeds. The refusal belongs
    // to the retrieval, which chooses its conversion by SQL type.
    for (const std::int16_t sqlType : {static_cast<std::int16_t>(SQL_FLOAT), static_cast<std::int16_t>(SQL_BINARY)})
    {
        const std::vector<_CVCellMetadata> odd = {Column("id", sqlType, "INT64")};
        CachedBlock block(odd, AvroTest::RecordSchema({"{\"name\":\"id\",\"type\":\"long\"}"}), {"{\"id\":1}"});
        ASSERT_TRUE(block.m_cache.MoveToNextRow(false));
        AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        AutoPtr<SqlData> data = VSqlDataFactory(nullptr).CreateNewSqlData(*type);
        try
        {
            // The -1 asks for the whole value, so the error cannot be put down to a limit on the
            // length.
            block.m_cache.RetrieveDataFromCell(0, data.Get(), 0, -1, odd[0]);
            ADD_FAILURE() << "SQL type " << sqlType << " was delivered";
        }
        catch (const ErrorException& error)
        {
            EXPECT_EQ("VUnknownType", error.GetMessageKeyOrText().GetAsUTF8());
        }
    }
}

// A block whose row count leaves rows out fails on the move past its counted rows, after handing
// them all out, whichever block it is; a block of exactly its rows ends quietly. The text of a
// decoding failure names that failure alone, not the failures read before it.
TEST_F(TypeSingletons, StorageRowCacheRefusesRowsPastABlocksCount)
{
    const std::vector<_CVCellMetadata> columns = {Column("id", SQL_BIGINT, "INT64")};
    const std::string schema = AvroTest::RecordSchema({"{\"name\":\"id\",\"type\":[\"null\",\"long\"]}"});
    // Serves twice: as the second block of each case, and as the source of the cut block at the
    // end. It is declared outside the loops because the cache points into it.
    const std::string three = AvroTest::Block(schema, {"{\"id\":1}", "{\"id\":2}", "{\"id\":3}"});
    struct Case
    {
        const char* m_name;
        std::uint32_t m_firstCount;  // the count the first block (three rows) reports
        std::uint32_t m_secondCount; // and the second (three rows)
        // The ids expected before the end or the error. They show that the counted rows are still
        // handed out when the block is going to fail.
        std::vector<std::int64_t> m_ids;
        bool m_fails;
    };
    const Case cases[] = {
        {"exact counts", 3, 3, {1, 2, 3, 1, 2, 3}, false},
        {"first block one short", 2, 3, {1, 2}, true},
        {"last block one short", 3, 2, {1, 2, 3, 1, 2}, true},
    };
    for (const Case& c : cases)
    {
        // The constructor feeds the block with its true count of 3; the next line feeds the same
        // bytes again with the count of the case.
        CachedBlock block(columns, schema, {"{\"id\":1}", "{\"id\":2}", "{\"id\":3}"});
        block.Feed(block.m_block, c.m_firstCount);
        std::vector<std::int64_t> ids;
        std::string error;
        // The loop is inside the try and ids outside, so what was read before the error is kept.
        // With a first count of 2, the third move throws after ids 1 and 2 and the second block is
        // never fed; with a second count of 2, the error comes after five ids.
        try
        {
            bool more = block.m_cache.MoveToNextRow(false);
            for (int blocks = 1; more || (blocks < 2);)
            {
                if (!more)
                {
                    block.Feed(three, c.m_secondCount);
                    ++blocks;
                    more = block.m_cache.MoveToNextRow(true);
                    continue;
                }
                ids.push_back(IdOf(block.m_cache));
                more = block.m_cache.MoveToNextRow(false);
            }
        }
        catch (const ErrorException& e)
        {
            // Holds at least the blank between its two parts, so an empty string means that
            // nothing was thrown. The check of m_fails relies on this.
            error = e.GetMessageKeyOrText().GetAsUTF8() + " " + e.GetMessageParams()[0].GetAsUTF8();
        }
        EXPECT_EQ(c.m_ids, ids) << c.m_name;
        EXPECT_EQ(c.m_fails, !error.empty()) << c.m_name << ": " << error;
        if (c.m_fails)
        {
            EXPECT_NE(std::string::npos, error.find("more than its")) << c.m_name << ": " << error;
        }
    }

    // Two cut blocks, one after the other on this thread: the second's text is its own.
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i)
    {
        // A new cache on each pass, so whatever carried over from the first failure to the second
        // would have to lie outside the cache.
        CachedBlock cut(columns, schema, {"{\"id\":1}"});
        const std::string cutBlock = three.substr(0, 1);
        cut.Feed(cutBlock, 1);
        try
        {
            // One byte is too little for a nullable long, which takes at least one byte for the
            // union's branch and one for the number.
            cut.m_cache.MoveToNextRow(true);
            ADD_FAILURE() << "a cut block was read";
        }
        catch (const ErrorException& e)
        {
            texts.push_back(e.GetMessageParams()[0].GetAsUTF8());
        }
    }
    ASSERT_EQ(2u, texts.size());
    // Both passes fail on the same bytes, so the texts must match. If the second also carried the
    // first failure's text, it would be longer.
    EXPECT_EQ(texts[0], texts[1]);
}

// A long text read in parts, narrow and wide, comes out as it does whole.
TEST_F(TypeSingletons, StorageRowCacheDeliversCharactersInParts)
{
    std::string text;
    // Every seventh character, from the first on, is a two-byte one: 43 of 300, which makes 343
    // bytes in UTF-8. Byte counts and character counts thus differ, and an offset counted in
    // characters would show.
    for (int i = 0; i < 300; ++i)
    {
        text += (i % 7) ? "x" : "\xc3\xa9";
    }
    for (const std::int16_t sqlType : {static_cast<std::int16_t>(SQL_VARCHAR), static_cast<std::int16_t>(SQL_WVARCHAR)})
    {
        const std::vector<_CVCellMetadata> columns = {Column("s", sqlType, "STRING")};
        CachedBlock block(columns, AvroTest::RecordSchema({"{\"name\":\"s\",\"type\":\"string\"}"}),
                          {"{\"s\":\"" + text + "\"}"});
        ASSERT_TRUE(block.m_cache.MoveToNextRow(false));
        AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        AutoPtr<SqlData> data = VSqlDataFactory(nullptr).CreateNewSqlData(*type);
        // The whole value is read first and serves as the reference for the parts. It is copied
        // into a string because the later reads reuse the same SqlData.
        EXPECT_FALSE(block.m_cache.RetrieveDataFromCell(0, data.Get(), 0, -1, columns[0]));
        const std::string whole(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
        // The narrow buffer holds UTF-8 and can be compared with the source text. The wide one is
        // in another encoding, so there the parts are checked against the whole alone.
        if (SQL_VARCHAR == sqlType)
        {
            EXPECT_EQ(text, whole);
        }
        std::string parts;
        int count = 0;
        // The count grows after each call, the last one included, so it ends as the number of
        // calls made.
        for (bool more = true; more; ++count)
        {
            // The offset is the number of bytes already received, for wide text too, and 100 is
            // the most to deliver in this call. The return value says whether anything is left
            // after it.
            more = block.m_cache.RetrieveDataFromCell(0, data.Get(), static_cast<std::int64_t>(parts.size()), 100,
                                                      columns[0]);
            parts.append(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
        }
        EXPECT_EQ(whole, parts) << sqlType;
        // Proves that the limit was respected: 343 narrow bytes at up to 100 a call take at least
        // four calls, and the wide text is longer. Without this check, a retrieval that ignored
        // the limit would pass.
        EXPECT_GT(count, 3) << sqlType;
    }
}

// The Avro cells at their edges.
TEST(StorageAvroCells, ConvertAtTheirEdges)
{
    TDWDate date;
    VAvroDate(CV_DATE, 0).ConvertToTDWDate(date);
    EXPECT_EQ("1970-01-01", date.ToString());
    // Days before 1970 are negative, and the day before the epoch must cross into the previous
    // month and year.
    VAvroDate(CV_DATE, -1).ConvertToTDWDate(date);
    EXPECT_EQ("1969-12-31", date.ToString());

    TDWTime time;
    VAvroLong(CV_TIME, std::int64_t(0)).ConvertToTDWTime(time);
    EXPECT_EQ("00:00:00.000000000", time.ToString(9, true));
    // The last microsecond of a day. The count is in microseconds and the fraction in nanoseconds,
    // so the text ends in three zeros.
    VAvroLong(CV_TIME, std::int64_t(86399999999)).ConvertToTDWTime(time);
    EXPECT_EQ("23:59:59.999999000", time.ToString(9, true));

    TDWTimestamp stamp;
    // The division into seconds and fraction has to round down, not toward zero: -1 microsecond is
    // second -1 plus 999999 microseconds. Rounding toward zero would leave second 0 with a
    // negative fraction.
    VAvroLong(CV_TIMESTAMP, std::int64_t(-1)).ConvertToTDWTimestamp(stamp);
    EXPECT_EQ("1969-12-31 23:59:59.999999000", stamp.ToString(9, true));
    VAvroLong(CV_TIMESTAMP, std::int64_t(1)).ConvertToTDWTimestamp(stamp);
    EXPECT_EQ("1970-01-01 00:00:00.000001000", stamp.ToString(9, true));
    // That is 300000000000 seconds, past 253402300799, the last second of the year 9999. Such
    // values are held at the last microsecond of that year and do not raise an error.
    VAvroLong(CV_TIMESTAMP, std::int64_t(300000000000000000LL)).ConvertToTDWTimestamp(stamp);
    EXPECT_EQ("9999-12-31 23:59:59.999999000", stamp.ToString(9, true));

    // DATETIME texts: the caller's preset stays where the text has no fraction.
    const struct
    {
        const char* m_text;
        const char* m_expected;
    } texts[] = {
        {"2024-02-29T12:34:56.5", "2024-02-29 12:34:56.500000000"},
        {"2024-02-29 12:34:56.123456", "2024-02-29 12:34:56.123456000"},
        {"2024-02-29 12:34:56", "2024-02-29 12:34:56.000000777"},
        {"2024-02-29 12:34:56.1234567", "2024-02-29 12:34:56.123456700"},
        {"2024-02-29 12:34:56.123456789", "2024-02-29 12:34:56.123456789"},
    };
    for (const auto& t : texts)
    {
        TDWTimestamp value;
        // Shows whether the conversion touches the fraction: a text without one keeps the 777
        // nanoseconds and prints .000000777. A caller that wants zero there has to set it before
        // converting, and the row cache does deliver .000000000 for such a text.
        value.Fraction = 777;
        VAvroString(CV_DATETIME, std::string(t.m_text)).ConvertToTDWTimestamp(value);
        EXPECT_EQ(t.m_expected, value.ToString(9, true)) << t.m_text;
    }

    TDWExactNumericType number;
    // Sixteen bytes of 0xFF are -1 in two's complement, which at scale 9 is -0.000000001, the same
    // value as the single byte 0xFF in the cases above.
    VAvroNumeric ones(CV_NUMERIC, VAvroDataCell::Bytes(16, 0xFF), 38, 9, 2);
    ones.ConvertToTDWExactNumeric(number);
    EXPECT_EQ("-0.000000001", number.ToString(true));
    EXPECT_TRUE(ones.IsNegative());
    VAvroNumeric(CV_NUMERIC, VAvroDataCell::Bytes(16, 0), 38, 9, 2).ConvertToTDWExactNumeric(number);
    EXPECT_EQ("0.000000000", number.ToString(true));
    // Longer than the words: only the sign may repeat in front.
    VAvroDataCell::Bytes longer(17, 0xFF);
    // The first byte, 0xFF, now just repeats the sign of the 0x80 after it and can be dropped. The
    // sixteen bytes left are -(2^127 - 2^120 + 1), that is
    // -168811955464684315858783496655603761153, and scale 9 puts the point before the last nine
    // digits.
    longer[1] = 0x80;
    VAvroNumeric(CV_NUMERIC, longer, 38, 9, 2).ConvertToTDWExactNumeric(number);
    EXPECT_EQ("-168811955464684315858783496655.603761153", number.ToString(true));
    // With 0x7F in front the extra byte carries part of the number instead of repeating the sign,
    // so the value does not fit and must be refused, not shortened.
    longer[0] = 0x7F;
    EXPECT_THROW(VAvroNumeric(CV_NUMERIC, longer, 38, 9, 2).ConvertToTDWExactNumeric(number), ErrorException);

    // The text starts with "x=" to show that the conversion appends to the string it is given. A
    // caller that wants the hex alone clears the string first, as is done for the empty value.
    std::string hex = "x=";
    VAvroBytes(CV_BYTES, VAvroDataCell::Bytes{0x1F, 0xA0}).ConvertToHexString(hex);
    EXPECT_EQ("x=0x1FA0", hex);
    hex.clear();
    VAvroBytes(CV_BYTES).ConvertToHexString(hex);
    EXPECT_EQ("0x", hex);

    // Clearing by the data type; a move leaves the source INVALID.
    VAvroString range(CV_RANGE, std::string("[a, b)"));
    // Despite its name, ClearData keeps the text of a RANGE and of a TIMESTAMP_PICOS cell and
    // empties that of a STRING. Code that reuses cells cannot count on an empty text after it.
    range.ClearData();
    EXPECT_EQ("[a, b)", range.GetData());
    VAvroString picos(CV_TIMESTAMP_PICOS, std::string("p"));
    picos.ClearData();
    EXPECT_EQ("p", picos.GetData());
    VAvroString text(CV_STRING, std::string("s"));
    text.ClearData();
    EXPECT_EQ("", text.GetData());
    // The source is inspected after the move on purpose: its data type turns to INVALID, which
    // marks the cell as emptied, while the new cell takes over STRING.
    VAvroDataCell moved(std::move(text));
    EXPECT_EQ(CV_INVALID, text.GetDatatype());
    EXPECT_EQ(CV_STRING, moved.GetDatatype());
    VAvroLong wrong(CV_INT64, std::int64_t(1));
    // SetData accepts a value that does not fit the cell's type; the mismatch shows up later, when
    // GetData looks for an integer and finds a text.
    wrong.SetData(std::string("x"));
    EXPECT_THROW(wrong.GetData(), boost::bad_get);

    // The cell of each type, and none for INVALID or an unknown type.
    _CVCellMetadata column;
    const struct
    {
        CorvantaDatatype m_type;
        // Whether the type is held as text. Ranges and structs are, although Avro sends them as
        // records.
        bool m_string;
    } kinds[] = {{CV_DATETIME, true}, {CV_RANGE, true}, {CV_STRUCT, true}, {CV_TIME, false}, {CV_BIGNUMERIC, false}};
    for (const auto& k : kinds)
    {
        column.cvType = VCVDatatype(k.m_type);
        std::unique_ptr<VAvroDataCell> cell = VAvroDataCell::BuildDefaultAvroCell(column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(k.m_string, nullptr != dynamic_cast<VAvroString*>(cell.get())) << k.m_type;
        // A new cell starts as not null, so a NULL has to be set on it explicitly.
        EXPECT_FALSE(cell->IsNull());
    }
    column.cvType = VCVDatatype(CV_BIGNUMERIC);
    // BIGNUMERIC has a class of its own. The temporary cell dies at the end of the statement, but
    // the pointer is just compared with null within it.
    EXPECT_NE(nullptr, dynamic_cast<VAvroBigNumeric*>(VAvroDataCell::BuildDefaultAvroCell(column).get()));
    column.cvType = VCVDatatype(static_cast<CorvantaDatatype>(23));
    // An unknown type gives an empty pointer, which the caller has to test for, whereas INVALID
    // below throws.
    EXPECT_FALSE(VAvroDataCell::BuildDefaultAvroCell(column));
    column.cvType = VCVDatatype(CV_INVALID);
    EXPECT_ANY_THROW(VAvroDataCell::BuildDefaultAvroCell(column));
}

// With picosecond precision on, the extended text of an ISO timestamp; other texts unchanged.
TEST(StorageAvroCells, ExtendedTimestampText)
{
    // Two changes are made: the 'T' becomes a blank and the final 'Z' is dropped. The twelve
    // digits stay as they are.
    EXPECT_EQ("2023-01-02 03:04:05.123456789012",
              VHighThroughputAPIResponseCache::AvroStringToExtendedTimestampHelper("2023-01-02T03:04:05.123456789012Z"));
    // Without a fraction the text is left wholly alone, 'T' and 'Z' included. One fraction digit
    // is enough for the change, even where no 'Z' follows, as the next check shows.
    EXPECT_EQ("2023-01-02T03:04:05Z", VHighThroughputAPIResponseCache::AvroStringToExtendedTimestampHelper("2023-01-02T03:04:05Z"));
    EXPECT_EQ("2023-01-02 03:04:05.1",
              VHighThroughputAPIResponseCache::AvroStringToExtendedTimestampHelper("2023-01-02T03:04:05.1"));

    // Delivered as received with the precision off.
    const std::vector<_CVCellMetadata> columns = {Column("p", SQL_VARCHAR, "TIMESTAMP_PICOS")};
    // The last argument turns the picosecond option off; with it the cell must keep the 'T' and
    // the 'Z' it was sent with.
    CachedBlock block(columns, AvroTest::RecordSchema({"{\"name\":\"p\",\"type\":\"string\"}"}),
                      {"{\"p\":\"2023-01-02T03:04:05.123456789012Z\"}"}, false);
    ASSERT_TRUE(block.m_cache.MoveToNextRow(false));
    EXPECT_EQ("2023-01-02T03:04:05.123456789012Z", static_cast<const VAvroString&>(block.m_cache.GetCell(0)).GetData());
}

} // namespace
