// Cell values of the parallel page fetcher: each case is one cell of a first page (no request is
// sent), read through RetrieveDataFromCell into the SQL value of its column, and compared with the
// value written out by hand, or with the error it must raise.
#include "CellValueTestSupport.h"
#include "VantuTestSupport.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/Core/VantuSettings.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/CellValues/VNestedValueRenderer.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VDoubleSqlData.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "testdatastore/RecordingWarningListener.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

using VantuTest::ValueText;

struct CellCase
{
    const char* m_name;
    std::int16_t m_sqlType;
    const char* m_type;         // warehouse type name of the column ("ARRAY" for a repeated one)
    bool m_nested;
    bool m_repeated;
    const char* m_range;        // range element type
    std::int16_t m_precision;   // timestamp precision
    const char* m_schema;       // schema text of a nested or repeated column
    bool m_picos;               // EnableTimestampPicos
    const char* m_cell;         // the cell as the page carries it: {"v":...}
    const char* m_expected;     // the value as text (below), or the text the error holds
    bool m_fails;
    const char* m_kept = "";    // SQL_DOUBLE: the service text kept for the character form
};

const char* const STRUCT_BYTES = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                 "[{\"name\":\"b\",\"type\":\"BYTES\",\"mode\":\"NULLABLE\"}]}";
const char* const STRUCT_REPEATED = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"REPEATED\",\"fields\":"
                                    "[{\"name\":\"a\",\"type\":\"INTEGER\",\"mode\":\"NULLABLE\"},"
                                    "{\"name\":\"t\",\"type\":\"TIMESTAMP\",\"mode\":\"NULLABLE\"},"
                                    "{\"name\":\"f\",\"type\":\"FLOAT\",\"mode\":\"NULLABLE\"}]}";
const char* const STRUCT_NESTED = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                  "[{\"name\":\"r\",\"type\":\"RANGE\",\"mode\":\"NULLABLE\","
                                  "\"rangeElementType\":{\"type\":\"DATETIME\"}},"
                                  "{\"name\":\"d\",\"type\":\"DATE\",\"mode\":\"REPEATED\"},"
                                  "{\"name\":\"p\",\"type\":\"TIMESTAMP\",\"mode\":\"NULLABLE\","
                                  "\"timestampPrecision\":\"9\"},"
                                  "{\"name\":\"n\",\"type\":\"NUMERIC\",\"mode\":\"NULLABLE\"},"
                                  "{\"name\":\"m\",\"type\":\"TIME\",\"mode\":\"NULLABLE\"}]}";

// Values as text: integers in decimal, bits 0/1, dates YYYY-MM-DD, times hh:mm:ss.ffffff,
// timestamps with nine fraction digits, numerics with their scale, bytes in upper-case hex,
// doubles by %.17g (nan, inf, -inf), characters as they are.
const CellCase CASES[] = {
    // Bits: "true" and its beginnings give 1, every other text 0.
    {"bit true", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"true\"}", "1", false},
    {"bit false", SQL_BIT, "BOOLEAN", false, false, "", 0, "", false, "{\"v\":\"false\"}", "0", false},
    {"bit empty", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"\"}", "1", false},
    {"bit prefix", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"tru\"}", "1", false},
    {"bit upper case", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"TRUE\"}", "0", false},
    {"bit longer", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"truex\"}", "0", false},
    {"bit four other bytes", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"trux\"}", "0", false},
    {"bit one byte", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"t\"}", "1", false},
    {"bit true, a NUL and more", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"true\\u0000x\"}", "1",
     false},
    {"bit true and another byte", SQL_BIT, "BOOL", false, false, "", 0, "", false, "{\"v\":\"true\\u0001\"}", "0",
     false},
    // Integers.
    {"int64 min", SQL_BIGINT, "INT64", false, false, "", 0, "", false, "{\"v\":\"-9223372036854775808\"}",
     "-9223372036854775808", false},
    {"int64 bad text", SQL_BIGINT, "INT64", false, false, "", 0, "", false, "{\"v\":\"12x\"}", "", true},
    // Numerics fitted to (38, 9) and (77, 38).
    {"numeric scale 9", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"1.5\"}", "1.500000000",
     false},
    {"numeric integer", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false, "{\"v\":\"-7\"}", "-7.000000000",
     false},
    {"bignumeric scale 38", SQL_NUMERIC, "BIGNUMERIC", false, false, "", 0, "", false, "{\"v\":\"-1.5\"}",
     "-1.50000000000000000000000000000000000000", false},
    {"numeric too wide", SQL_NUMERIC, "NUMERIC", false, false, "", 0, "", false,
     "{\"v\":\"123456789012345678901234567890\"}", "", true},
    // Dates, with the short form read by fields.
    {"date", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"2024-02-29\"}", "2024-02-29", false},
    {"date short form", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"2024-1-5\"}", "2024-01-05",
     false},
    {"date short and impossible", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"2024-13-4\"}",
     "", true},
    {"date long and bad", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false, "{\"v\":\"2024-02-30x\"}", "", true},
    {"date of the right shape not in the calendar", SQL_TYPE_DATE, "DATE", false, false, "", 0, "", false,
     "{\"v\":\"2023-02-29\"}", "InvalidDateValue", true},
    {"time", SQL_TYPE_TIME, "TIME", false, false, "", 0, "", false, "{\"v\":\"23:59:59.999999\"}",
     "23:59:59.999999", false},
    {"time of the right shape past the day", SQL_TYPE_TIME, "TIME", false, false, "", 0, "", false,
     "{\"v\":\"24:61:00\"}", "InvalidTimeValue", true},
    // Epoch seconds.
    {"timestamp epoch", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"1700000000.123456\"}", "2023-11-14 22:13:20.123456000", false},
    {"timestamp negative fraction", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-0.5\"}", "1969-12-31 23:59:59.500000000", false},
    {"timestamp -1.5", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false, "{\"v\":\"-1.5\"}",
     "1969-12-31 23:59:58.500000000", false},
    {"timestamp exponent", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false, "{\"v\":\"1.7E9\"}",
     "2023-11-14 22:13:20.000000000", false},
    {"timestamp beyond 9999", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"253402300800\"}", "9999-12-31 23:59:59.999999000", false},
    {"timestamp rounding carries", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"59.9999996\"}", "1970-01-01 00:01:00.000000000", false},
    {"timestamp far from 1970 keeps its microseconds", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "",
     false, "{\"v\":\"4102444800.000001\"}", "2100-01-01 00:00:00.000001000", false},
    {"timestamp before the year 1", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-62135596801\"}", "VInvalidTimestampFormat", true},
    {"timestamp far before the year 1", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-1e20\"}", "VInvalidTimestampFormat", true},
    {"timestamp year 1", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", false,
     "{\"v\":\"-62135596800\"}", "0001-01-01 00:00:00.000000000", false},
    // ISO 8601 with EnableTimestampPicos, and the fallback to epoch seconds.
    {"timestamp iso", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", true,
     "{\"v\":\"2024-01-02T03:04:05.123Z\"}", "2024-01-02 03:04:05.123000000", false},
    {"timestamp iso falls back to epoch", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", true,
     "{\"v\":\"1700000000\"}", "2023-11-14 22:13:20.000000000", false},
    {"timestamp iso of the right shape not in the calendar", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0,
     "", true, "{\"v\":\"2024-13-02T03:04:05Z\"}", "StrToNumConvFailed", true},
    {"timestamp iso past the day", SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, false, "", 0, "", true,
     "{\"v\":\"2024-02-30T25:04:05Z\"}", "StrToNumConvFailed", true},
    // DATETIME: the fraction scaled by its digits.
    {"datetime six digits", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-01-02T03:04:05.500000\"}", "2024-01-02 03:04:05.500000000", false},
    {"datetime no fraction", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-01-02T03:04:05\"}", "2024-01-02 03:04:05.000000000", false},
    {"datetime one digit", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-01-02T03:04:05.5\"}", "2024-01-02 03:04:05.500000000", false},
    {"datetime not in the calendar", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2023-02-29T03:04:05\"}", "VInvalidTimestampFormat", true},
    {"datetime past the day", SQL_TYPE_TIMESTAMP, "DATETIME", false, false, "", 0, "", false,
     "{\"v\":\"2024-01-02T24:60:05\"}", "VInvalidTimestampFormat", true},
    // Doubles and the kept service text.
    {"double 1.0", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"1.0\"}", "1", false, "1"},
    {"double exponent", SQL_DOUBLE, "FLOAT", false, false, "", 0, "", false, "{\"v\":\"1.5E10\"}", "15000000000",
     false, ""},
    {"double nan", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"NaN\"}", "nan", false, "NaN"},
    {"double infinity", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"Infinity\"}", "inf",
     false, "Infinity"},
    {"double minus infinity", SQL_DOUBLE, "FLOAT64", false, false, "", 0, "", false, "{\"v\":\"-Infinity\"}",
     "-inf", false, "-Infinity"},
    // Bytes: JSON escapes undone, then Base64.
    {"bytes", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AAH+/w==\"}", "0001FEFF", false},
    {"bytes escaped", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AQ\\\\/=\"}", "010F", false},
    {"bytes empty", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"\"}", "", false},
    {"bytes of every length mod 3", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false,
     "{\"v\":\"AAECAwQFBg==\"}", "00010203040506", false},
    {"bytes two pads", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AQ==\"}", "01", false},
    // Text that is no Base64 is an error, not fewer or other bytes.
    {"bytes without its padding", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AQI\"}",
     "VInvalidBytesText", true},
    {"bytes outside the alphabet", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"!!!!\"}",
     "VInvalidBytesText", true},
    {"bytes of the URL-safe alphabet", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false,
     "{\"v\":\"-_-_\"}", "VInvalidBytesText", true},
    {"bytes with a blank", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AQ ID\"}",
     "VInvalidBytesText", true},
    {"bytes with a line break", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false,
     "{\"v\":\"AQID\\nBA==\"}", "VInvalidBytesText", true},
    {"bytes with three pads", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"A===\"}",
     "VInvalidBytesText", true},
    {"bytes with a pad inside", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false, "{\"v\":\"AQ=D\"}",
     "VInvalidBytesText", true},
    {"bytes with a group after the pads", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false,
     "{\"v\":\"AQ==AQ==\"}", "VInvalidBytesText", true},
    {"bytes with a character after the last group", SQL_VARBINARY, "BYTES", false, false, "", 0, "", false,
     "{\"v\":\"AQID=\"}", "VInvalidBytesText", true},
    // Character columns.
    {"string", SQL_VARCHAR, "STRING", false, false, "", 0, "", false, "{\"v\":\"h\\u00e9llo\"}", "h\xc3\xa9llo",
     false},
    {"range of date unchanged", SQL_VARCHAR, "RANGE", false, false, "DATE", 0, "", false,
     "{\"v\":\"[2024-01-01, 2024-02-01)\"}", "[2024-01-01, 2024-02-01)", false},
    {"range of timestamp", SQL_VARCHAR, "RANGE", false, false, "TIMESTAMP", 0, "", false,
     "{\"v\":\"[UNBOUNDED, 1700000000)\"}", "[UNBOUNDED, 2023-11-14 22:13:20.000000)", false},
    {"range of datetime", SQL_WVARCHAR, "RANGE", false, false, "DATETIME", 0, "", false,
     "{\"v\":\"[2024-01-02T03:04:05, UNBOUNDED)\"}", "[2024-01-02 03:04:05.000000, UNBOUNDED)", false},
    {"range without comma", SQL_VARCHAR, "RANGE", false, false, "TIMESTAMP", 0, "", false, "{\"v\":\"[x)\"}",
     "Range<Timestamp> data does not match expected format.", true},
    {"range without bracket", SQL_VARCHAR, "RANGE", false, false, "DATETIME", 0, "", false,
     "{\"v\":\"2024-01-02T03:04:05, UNBOUNDED)\"}", "Range<Datetime> data does not match expected format.", true},
    {"picos 12", SQL_VARCHAR, "TIMESTAMP_PICOS", false, false, "", 12, "", true,
     "{\"v\":\"2024-01-02T03:04:05.123456789012Z\"}", "2024-01-02 03:04:05.123456789012", false},
    {"picos 9", SQL_VARCHAR, "TIMESTAMP_PICOS", false, false, "", 9, "", true,
     "{\"v\":\"2024-01-02T03:04:05.123456789012Z\"}", "2024-01-02 03:04:05.123456789", false},
    {"picos 13", SQL_VARCHAR, "TIMESTAMP_PICOS", false, false, "", 13, "", true,
     "{\"v\":\"2024-01-02T03:04:05.123456789012Z\"}", "Invalid precision value for TIMESTAMP type: 13", true},
    {"picos short digits", SQL_VARCHAR, "TIMESTAMP_PICOS", false, false, "", 12, "", true,
     "{\"v\":\"2024-01-02T03:04:05.123Z\"}", "VInvalidTimestampFormat", true},
    // Nested and repeated columns as JSON text.
    {"array of date", SQL_VARCHAR, "ARRAY", false, true, "", 0, "DATE", false,
     "{\"v\":[{\"v\":\"2024-01-02\"},{\"v\":null}]}", "{\"v\":[{\"v\":\"2024-01-02\"},{\"v\":null}]}", false},
    {"array of bool", SQL_VARCHAR, "ARRAY", false, true, "", 0, "BOOL", false,
     "{\"v\":[{\"v\":\"true\"},{\"v\":\"false\"}]}", "{\"v\":[{\"v\":\"1\"},{\"v\":\"0\"}]}", false},
    {"array of int64", SQL_WVARCHAR, "ARRAY", false, true, "", 0, "INT64", false,
     "{\"v\":[{\"v\":\"1\"},{\"v\":\"-2\"}]}", "{\"v\":[{\"v\":\"1\"},{\"v\":\"-2\"}]}", false},
    {"array empty", SQL_VARCHAR, "ARRAY", false, true, "", 0, "INT64", false, "{\"v\":[]}", "{\"v\":[]}", false},
    {"array of timestamp", SQL_VARCHAR, "ARRAY", false, true, "", 0, "TIMESTAMP", false,
     "{\"v\":[{\"v\":\"1700000000.5\"},{\"v\":\"-1.5\"}]}",
     "{\"v\":[{\"v\":\"2023-11-14 22:13:20.500000\"},{\"v\":\"1969-12-31 23:59:58.500000\"}]}", false},
    {"array of float", SQL_VARCHAR, "ARRAY", false, true, "", 0, "FLOAT64", false,
     "{\"v\":[{\"v\":\"2.0\"},{\"v\":\"1.5E3\"},{\"v\":\"NaN\"}]}",
     "{\"v\":[{\"v\":\"2\"},{\"v\":\"1500\"},{\"v\":\"NaN\"}]}", false},
    {"array of picos", SQL_VARCHAR, "ARRAY", false, true, "", 12, "TIMESTAMP_PICOS", true,
     "{\"v\":[{\"v\":\"2024-01-02T03:04:05.123456789012Z\"}]}",
     "{\"v\":[{\"v\":\"2024-01-02 03:04:05.123456789012\"}]}", false},
    {"array of picos with a null", SQL_VARCHAR, "ARRAY", false, true, "", 12, "TIMESTAMP_PICOS", true,
     "{\"v\":[{\"v\":null}]}", "Invalid JSON shape for repeated TIMESTAMP element.", true},
    {"array of range of timestamp", SQL_VARCHAR, "ARRAY", false, true, "TIMESTAMP", 0, "RANGE", false,
     "{\"v\":[{\"v\":\"[0, UNBOUNDED)\"},{\"v\":null}]}",
     "{\"v\":[{\"v\":\"[1970-01-01 00:00:00.000000, UNBOUNDED)\"},{\"v\":null}]}", false},
    {"record with bytes", SQL_VARCHAR, "RECORD", true, false, "", 0, STRUCT_BYTES, false,
     "{\"v\":{\"f\":[{\"v\":\"AQI=\"}]}}", "{\"v\":{\"f\":[{\"v\":\"0x0102\"}]}}", false},
    {"record with bytes that are no Base64", SQL_VARCHAR, "RECORD", true, false, "", 0, STRUCT_BYTES, false,
     "{\"v\":{\"f\":[{\"v\":\"AQI\"}]}}", "VInvalidBytesText", true},
    {"record null", SQL_VARCHAR, "RECORD", true, false, "", 0, STRUCT_BYTES, false, "{\"v\":{\"f\":[{\"v\":null}]}}",
     "{\"v\":{\"f\":[{\"v\":null}]}}", false},
    {"repeated record", SQL_VARCHAR, "ARRAY", true, true, "", 0, STRUCT_REPEATED, false,
     "{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"0\"},{\"v\":\"1.0\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"2\"},{\"v\":\"60.25\"},{\"v\":\"2.5E1\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"3\"},{\"v\":null},{\"v\":\"-Infinity\"}]}}]}",
     "{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"},{\"v\":\"1970-01-01 00:00:00.000000\"},{\"v\":\"1\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"2\"},{\"v\":\"1970-01-01 00:01:00.250000\"},{\"v\":\"25\"}]}},"
     "{\"v\":{\"f\":[{\"v\":\"3\"},{\"v\":null},{\"v\":\"-Infinity\"}]}}]}",
     false},
    {"record of range, array, picos, numeric, time", SQL_VARCHAR, "RECORD", true, false, "", 0, STRUCT_NESTED, true,
     "{\"v\":{\"f\":[{\"v\":\"[2024-01-02T03:04:05.5, UNBOUNDED)\"},{\"v\":[{\"v\":\"2024-03-01\"}]},"
     "{\"v\":\"2024-01-02T03:04:05.123456789012Z\"},{\"v\":\"2.5\"},{\"v\":\"01:02:03\"}]}}",
     "{\"v\":{\"f\":[{\"v\":\"[2024-01-02 03:04:05.500000, UNBOUNDED)\"},{\"v\":[{\"v\":\"2024-03-01\"}]},"
     "{\"v\":\"2024-01-02 03:04:05.123456789\"},{\"v\":\"2.500000000\"},{\"v\":\"01:02:03.000000\"}]}}",
     false},
    // Types outside the table.
    {"unsupported type", SQL_GUID, "STRING", false, false, "", 0, "", false, "{\"v\":\"x\"}", "VUnknownType", true},
};

class PagingCellValues : public VantuTest::TypeSingletons, public ::testing::WithParamInterface<CellCase>
{
};

TEST_P(PagingCellValues, CellBecomesTheValueOfItsColumn)
{
    const CellCase& c = GetParam();
    VantuSettings settings;
    settings.m_sqlDialect = 1;
    settings.m_rowsFetchedPerBlock = 10;
    settings.m_enableTimestampPicos = c.m_picos;
    VantuExecutionContext context("SELECT 1", settings);
    context.m_useLegacySql = false;
    context.m_enableTimestampPicos = c.m_picos;
    Job job;
    job.m_jobId = "cells";
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(c.m_sqlType);
    type->SetTypeName(orvex_wstring(c.m_type));
    type->SetLocalTypeName(orvex_wstring(c.m_type));
    AutoPtr<VColumnMetadata> columnMetadata(new VColumnMetadata());
    columnMetadata->m_schema = c.m_schema;
    job.m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(
        new Orvex::DSI::DSIResultSetColumn(AutoPtr<SqlTypeMetadata>(type->Clone()),
                                           AutoPtr<Orvex::DSI::DSIColumnMetadata>(columnMetadata.Detach()))));
    context.m_currentJob = &job;
    context.m_firstPage = std::string("{\"totalRows\":\"1\",\"rows\":[{\"f\":[") + c.m_cell + "]}]}";

    std::vector<_CVCellMetadata> cells(1);
    cells[0].sqlType = c.m_sqlType;
    cells[0].cvType = VCVDatatype(c.m_type);
    cells[0].isNested = c.m_nested;
    cells[0].isRepeated = c.m_repeated;
    cells[0].rangeElementType = c.m_range;
    cells[0].timestampPrecision = c.m_precision;

    VParallelFetcher fetcher(nullptr, nullptr, settings, context, cells);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    Orvex::Vantu::VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
    data->SetNull(false);
    if (c.m_fails)
    {
        try
        {
            fetcher.RetrieveDataFromCell(0, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA);
            ADD_FAILURE() << c.m_name << ": no error";
        }
        catch (const ErrorException& error)
        {
            EXPECT_NE(std::string::npos, error.GetMessageKeyOrText().GetAsUTF8().find(c.m_expected))
                << c.m_name << ": " << error.GetMessageKeyOrText().GetAsUTF8();
        }
    }
    else
    {
        EXPECT_FALSE(
            fetcher.RetrieveDataFromCell(0, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA));
        ASSERT_FALSE(data->IsNull()) << c.m_name;
        EXPECT_EQ(c.m_expected, ValueText(c.m_sqlType, *data)) << c.m_name;
        if (SQL_DOUBLE == c.m_sqlType)
        {
            VDoubleSqlData* holder = dynamic_cast<VDoubleSqlData*>(data.Get());
            ASSERT_NE(nullptr, holder);
            ASSERT_FALSE(holder->GetCorvantaValue().IsNull());
            EXPECT_EQ(c.m_kept, *holder->GetCorvantaValue()) << c.m_name;
        }
    }
    // A nested or repeated cell gives the same text without a fetcher, from its column's schema.
    if (c.m_nested || c.m_repeated)
    {
        const VCellTextDecoder decoder(nullptr, cells, c.m_picos);
        const VNestedValueRenderer renderer(nullptr, decoder, c.m_picos);
        std::string rendered;
        try
        {
            rendered = renderer.Render(cells[0], c.m_cell, c.m_schema);
        }
        catch (const ErrorException& error)
        {
            rendered = error.GetMessageKeyOrText().GetAsUTF8();
        }
        EXPECT_EQ(c.m_expected, rendered) << c.m_name;
    }
    // A null cell of the same column is NULL without an error, whatever its type.
    context.m_firstPage = "{\"rows\":[{\"f\":[{\"v\":null}]}]}";
    VParallelFetcher nulls(nullptr, nullptr, settings, context, cells);
    ASSERT_TRUE(nulls.MoveToNextRow());
    data->SetNull(false);
    EXPECT_FALSE(nulls.RetrieveDataFromCell(0, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA));
    EXPECT_TRUE(data->IsNull()) << c.m_name;
    fetcher.StopFetching();
    nulls.StopFetching();
}

INSTANTIATE_TEST_SUITE_P(Cells, PagingCellValues, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CellCase>& in_info) {
                             std::string name;
                             for (const char* p = in_info.param.m_name; *p; ++p)
                             {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// A numeric with its sign and scale, which its text alone does not show for a zero.
std::string NumericText(const TDWExactNumericType& in_value)
{
    return in_value.ToString(true) + " sign " + std::to_string(in_value.GetSign()) + " scale " +
           std::to_string(in_value.GetScale()) + (in_value.IsValid() ? "" : " invalid");
}

// The settings, execution context and job of a fetcher of one column over a first page.
struct FirstPage
{
    VantuSettings m_settings;
    std::unique_ptr<VantuExecutionContext> m_context;
    Job m_job;
    std::vector<_CVCellMetadata> m_cells = std::vector<_CVCellMetadata>(1);

    FirstPage(std::int16_t in_sqlType, const char* in_type, bool in_picos = false)
    {
        m_settings.m_sqlDialect = 1;
        m_settings.m_rowsFetchedPerBlock = 100;
        m_settings.m_enableTimestampPicos = in_picos;
        m_context.reset(new VantuExecutionContext("SELECT 1", m_settings));
        m_context->m_useLegacySql = false;
        m_context->m_enableTimestampPicos = in_picos;
        m_context->m_currentJob = &m_job;
        m_context->m_firstPage = "{\"rows\":[]}";
        m_cells[0].sqlType = in_sqlType;
        m_cells[0].cvType = VCVDatatype(in_type);
    }
};

// The value of every text as a cell of a column of one type, as the table gives it (numerics
// with their sign and scale), or "error".
std::vector<std::string> ReadColumn(std::int16_t in_sqlType, const char* in_type, const std::vector<std::string>& in_texts)
{
    FirstPage first(in_sqlType, in_type);
    std::string page = "{\"rows\":[";
    for (const std::string& text : in_texts)
    {
        page += std::string((page.back() == '[') ? "" : ",") + "{\"f\":[{\"v\":\"" + text + "\"}]}";
    }
    first.m_context->m_firstPage = page + "]}";
    VParallelFetcher fetcher(nullptr, nullptr, first.m_settings, *first.m_context, first.m_cells);
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(in_sqlType);
    Orvex::Vantu::VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
    std::vector<std::string> values;
    while (fetcher.MoveToNextRow())
    {
        data->SetNull(false);
        try
        {
            fetcher.RetrieveDataFromCell(0, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA);
            values.push_back((SQL_NUMERIC == in_sqlType)
                                 ? NumericText(*reinterpret_cast<TDWExactNumericType*>(data->GetBuffer()))
                                 : ValueText(in_sqlType, *data));
        }
        catch (const ErrorException&)
        {
            values.push_back("error");
        }
    }
    fetcher.StopFetching();
    return values;
}

// Every INT64 text gives what the number parser gives it, value or error, plain decimals and
// the texts around the edges of the 64-bit range alike.
TEST_F(PagingCellValues, IntegerCellsAgreeWithTheNumberParser)
{
    std::vector<std::string> texts = {
        "0", "7", "-7", "-0", "007", "-007", "+5", "10", "1234567890123456789", "999999999999999999",
        "9999999999999999999", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551616", "12345678901234567890", "1e3", "1.5", " 5", "5 ", "",
        "-", "1-"};
    // Digits of every count up to 20, and the same with a byte next to the digits ('/', ':') or far
    // from them at each place: the digits are read several at a time.
    for (std::size_t count = 1; count <= 20; ++count)
    {
        std::string digits;
        for (std::size_t d = 0; d < count; ++d)
        {
            digits += static_cast<char>('1' + (d * 7 + count) % 9);
        }
        texts.push_back(digits);
        texts.push_back("-" + digits);
        for (std::size_t at = 0; at < count; ++at)
        {
            for (const char bad : {'/', ':', '\x80', 'a'})
            {
                std::string text = digits;
                text[at] = bad;
                texts.push_back(text);
            }
        }
    }
    std::vector<std::string> expected;
    for (const std::string& text : texts)
    {
        try
        {
            expected.push_back(std::to_string(NumberConverter::ConvertStringToInt64(text, true)));
        }
        catch (const ErrorException&)
        {
            expected.push_back("error");
        }
    }
    EXPECT_EQ(expected, ReadColumn(SQL_BIGINT, "INT64", texts));
}

// Every NUMERIC and BIGNUMERIC text gives what the numeric parser and the fitting to the column's
// precision and scale give it: the value, its sign (a negative zero keeps it) and its scale.
TEST_F(PagingCellValues, NumericCellsAgreeWithTheNumericParser)
{
    std::vector<std::string> texts = {
        "0", "-0", "0.000000000", "-0.0", "00012.5", "1.", ".5", "-.5", "1.5", "-1.5", "123.456000000",
        "1.0000000001", "1.999999999", "-1.9999999999", "12345678901234567890123456789.123456789",
        "-99999999999999999999999999999.999999999", "100000000000000000000000000000", "000000000000000000000000000000001",
        "1e3", "1.5E-2", "+5", "5x", "1.2.3", "", "-", "--1", " 1", "1 ", "18446744073709551616.5",
        "340282366920938463463374607431.768211455", "12345678/.5", "1.2345678:", "123456781234567:.5",
        "1234567812345678.1234567/", "1.1234567x9", "x.123456789", "12345678901234567.12345678/",
        "-1234567890123456789.5", "-12345678901234567890.5", "123456789012345678.123456789", "0.000000001",
        "1234567.1", "1234567:.1", "1234567812345678123.1", "12345678123456781:3.1"};
    // Random plain texts of every width up to the limits of both types.
    std::uint64_t state = 42;
    const auto next = [&state]() { state = state * 6364136223846793005ULL + 1442695040888963407ULL; return state >> 33; };
    for (int i = 0; i < 400; ++i)
    {
        std::string text = (next() & 1) ? "-" : "";
        const std::uint64_t integral = 1 + next() % 31;
        for (std::uint64_t d = 0; d < integral; ++d)
        {
            text += static_cast<char>('0' + next() % 10);
        }
        const std::uint64_t fraction = next() % 12;
        if (fraction > 0)
        {
            text += '.';
            for (std::uint64_t d = 0; d < fraction; ++d)
            {
                text += static_cast<char>('0' + next() % 10);
            }
        }
        texts.push_back(text);
    }
    for (const char* type : {"NUMERIC", "BIGNUMERIC"})
    {
        const bool big = (0 == std::strcmp(type, "BIGNUMERIC"));
        std::vector<std::string> expected;
        for (const std::string& text : texts)
        {
            try
            {
                TDWExactNumericType value;
                value.Set(text.data(), static_cast<std::uint32_t>(text.size()), true);
                value.Adjust(big ? 77 : 38, big ? 38 : 9, nullptr);
                expected.push_back(NumericText(value));
            }
            catch (const ErrorException&)
            {
                expected.push_back("error");
            }
        }
        EXPECT_EQ(expected, ReadColumn(SQL_NUMERIC, type, texts)) << type;
    }
}

// FLOAT64, DATE, TIMESTAMP and DATETIME cells, whose values are read where the page is parsed,
// give what the text readers give the same texts, value or error; and which texts are read there.
TEST_F(PagingCellValues, ValuesReadWithThePageAgreeWithTheTextReaders)
{
    struct Column
    {
        std::int16_t m_sqlType;
        const char* m_type;
        std::vector<std::string> m_texts;
    };
    const Column columns[] = {
        {SQL_DOUBLE, "FLOAT64",
         {"0", "-0", "1.5", "0.1000", "1.0", "1e308", "1.7976931348623157e308", "2e308", "5e-324", "-2.5E-310",
          "NaN", "Infinity", "-Infinity", "inf", "12x", "", "0x10", " 1"}},
        {SQL_TYPE_DATE, "DATE",
         {"2024-02-29", "0001-01-01", "9999-12-31", "1970-01-01", "2024-1-5", "2024-13-4", "2023-02-29",
          "2024-02-30x", "x", ""}},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP",
         {"0", "1700000000.123456", "-0.5", "-1.5", "1.7E9", "1.0000005", "0.0000004", "253402300799.999999",
          "253402300799.9999995", "253402300800", "1e20", "-62135596800", "-62135596801", "-1e20", "NaN", "x", "",
          // The usual form and texts near it.
          "0.000000", "1234567.000001", "12345678.999999", "99999999999.999999", "00000000001.000500",
          "999999999999.999999", "1.00000", "1.0000000", "-1.000000", "+1.000000", "1x.000000", "1234567a.000000",
          "1700000000.12345x", "1700000000,123456", ".123456", "x234567890.123456", "12:4567890.123456",
          "123456789/.123456", "9/.000000", "1234567890.1234:6", "12345678901.123456"}},
        {SQL_TYPE_TIMESTAMP, "DATETIME",
         {"2024-01-02T03:04:05", "2024-01-02 03:04:05.5", "2024-01-02T03:04:05.123456", "2024-01-02T03:04:05.123456789",
          "9999-12-31T23:59:59.999999", "2024-01-02", "x"}},
    };
    for (const Column& column : columns)
    {
        FirstPage first(column.m_sqlType, column.m_type);
        const VCellTextDecoder readers(nullptr, first.m_cells, false);
        std::vector<std::string> expected;
        for (const std::string& text : column.m_texts)
        {
            try
            {
                char value[64] = {};
                if (SQL_DOUBLE == column.m_sqlType)
                {
                    const double number = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                        text.data(), static_cast<std::uint32_t>(text.size()), true);
                    std::snprintf(value, sizeof(value), "%.17g", number);
                    expected.push_back(value);
                }
                else if (SQL_TYPE_DATE == column.m_sqlType)
                {
                    TDWDate date;
                    VCellTextDecoder::RestStringToDate(text, date);
                    expected.push_back(date.ToString());
                }
                else
                {
                    TDWTimestamp timestamp;
                    readers.RestStringToTimestamp(text, first.m_cells[0].cvType, timestamp);
                    expected.push_back(timestamp.ToString(9, true));
                }
            }
            catch (const std::exception&)
            {
                expected.push_back("error");
            }
        }
        EXPECT_EQ(expected, ReadColumn(column.m_sqlType, column.m_type, column.m_texts)) << column.m_type;
    }
}

// A DATETIME or short DATE text is read within its own length: the bytes after it, here the rest of
// a whole stamp, do not complete it.
TEST_F(PagingCellValues, DatetimeTextsEndWhereTheirCellEnds)
{
    FirstPage first(SQL_TYPE_TIMESTAMP, "DATETIME");
    const VCellTextDecoder readers(nullptr, first.m_cells, false);
    const std::string whole = "2024-01-02T03:04:05.5";
    for (const std::size_t length : {std::size_t{10}, std::size_t{13}, std::size_t{16}})
    {
        TDWTimestamp timestamp;
        EXPECT_THROW(readers.RestStringToTimestamp(std::string_view(whole.data(), length), first.m_cells[0].cvType,
                                                   timestamp),
                     std::exception)
            << length;
    }
    TDWTimestamp timestamp;
    readers.RestStringToTimestamp(std::string_view(whole.data(), 19), first.m_cells[0].cvType, timestamp);
    EXPECT_EQ("2024-01-02 03:04:05.000000000", timestamp.ToString(9, true));
    const std::string dates = "2024-1-57";
    TDWDate date;
    VCellTextDecoder::RestStringToDate(std::string_view(dates.data(), 8), date);
    EXPECT_EQ("2024-01-05", date.ToString());
}

// Which cells carry a value read with their page: the count of its words, 0 where the reader of
// the rows converts the text itself.
TEST_F(PagingCellValues, CellsThatCarryAValueReadWithTheirPage)
{
    struct Case
    {
        std::int16_t m_sqlType;
        const char* m_type;
        bool m_picos;
        const char* m_text;
        unsigned m_words;
    };
    const Case cases[] = {
        {SQL_BIGINT, "INT64", false, "-9223372036854775808", 1},
        {SQL_BIGINT, "INT64", false, "007", 0},
        {SQL_BIGINT, "INT64", false, "9223372036854775808", 0},
        {SQL_DOUBLE, "FLOAT64", false, "NaN", 1},
        {SQL_DOUBLE, "FLOAT64", false, "12x", 0},
        {SQL_NUMERIC, "NUMERIC", false, "-99999999999999999999999999999.999999999", 2},
        {SQL_NUMERIC, "NUMERIC", false, "1.0000000001", 0},
        {SQL_NUMERIC, "BIGNUMERIC", false, "1.5", 0},
        {SQL_TYPE_DATE, "DATE", false, "2024-1-5", 1},
        {SQL_TYPE_DATE, "DATE", false, "2024-13-4", 0},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, "1700000000.123456", 1},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", false, "-62135596801", 0},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", true, "1700000000.123456", 0},
        {SQL_TYPE_TIMESTAMP, "DATETIME", false, "2024-01-02T03:04:05.123456", 1},
        {SQL_TYPE_TIMESTAMP, "DATETIME", false, "2024-01-02T03:04:05.123456789", 0},
        {SQL_BIT, "BOOL", false, "true", 0},
        {SQL_VARCHAR, "STRING", false, "12", 0},
    };
    for (const Case& c : cases)
    {
        FirstPage first(c.m_sqlType, c.m_type, c.m_picos);
        const VCellTextDecoder decoder(nullptr, first.m_cells, c.m_picos);
        std::uint64_t words[IVCellValueReader::MAX_WORDS] = {};
        bool textNeeded = false;
        EXPECT_EQ(c.m_words, decoder.ReadCellValue(0, c.m_text, words, textNeeded)) << c.m_type << " " << c.m_text;
        // The holders of doubles and numerics keep the text for the character forms.
        if (0 != c.m_words)
        {
            EXPECT_EQ((SQL_DOUBLE == c.m_sqlType) || (SQL_NUMERIC == c.m_sqlType), textNeeded) << c.m_text;
        }
        EXPECT_EQ(0u, decoder.ReadCellValue(1, c.m_text, words, textNeeded)) << "a column beyond the result's";
        // A column the decoder says it does not read gives no value for any text.
        if (nullptr == decoder.GetColumnReader(0))
        {
            EXPECT_EQ(0u, c.m_words) << c.m_type << " " << c.m_text;
        }
        EXPECT_EQ(nullptr, decoder.GetColumnReader(1));
    }
    for (const auto& column : {std::make_pair(SQL_BIT, "BOOL"), std::make_pair(SQL_VARCHAR, "STRING")})
    {
        FirstPage first(column.first, column.second);
        EXPECT_EQ(nullptr, VCellTextDecoder(nullptr, first.m_cells, false).GetColumnReader(0)) << column.second;
    }
}

// In legacy SQL the page keeps a nested value's first scalar: it goes out as it is, text or not.
TEST_F(PagingCellValues, LegacyPagesGiveTheFirstScalarOfANestedValue)
{
    VantuSettings settings;
    settings.m_sqlDialect = 0;
    settings.m_rowsFetchedPerBlock = 10;
    VantuExecutionContext context("SELECT 1", settings);
    context.m_useLegacySql = true;
    Job job;
    context.m_currentJob = &job;
    context.m_firstPage = "{\"rows\":[{\"f\":[{\"v\":[{\"v\":\"a b\"},{\"v\":\"c\"}]},"
                          "{\"v\":{\"f\":[{\"v\":\"7\"}]}}]}]}";
    std::vector<_CVCellMetadata> cells(2);
    cells[0].sqlType = SQL_VARCHAR;
    cells[0].cvType = VCVDatatype("ARRAY");
    cells[0].isRepeated = true;
    cells[1].sqlType = SQL_VARCHAR;
    cells[1].cvType = VCVDatatype("RECORD");
    cells[1].isNested = true;
    VParallelFetcher fetcher(nullptr, nullptr, settings, context, cells);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    Orvex::Vantu::VSqlDataFactory factory(nullptr);
    const char* const expected[] = {"a b", "7"};
    for (std::uint16_t column = 0; column < 2; ++column)
    {
        AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
        data->SetNull(false);
        EXPECT_FALSE(
            fetcher.RetrieveDataFromCell(column, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA));
        EXPECT_EQ(expected[column], ValueText(SQL_VARCHAR, *data));
    }
    fetcher.StopFetching();
}

// A long nested value read in parts: true until its last part, and the parts make the whole.
TEST_F(PagingCellValues, NestedValueReadInParts)
{
    VantuSettings settings;
    settings.m_sqlDialect = 1;
    settings.m_rowsFetchedPerBlock = 10;
    VantuExecutionContext context("SELECT 1", settings);
    context.m_useLegacySql = false;
    Job job;
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    type->SetTypeName(orvex_wstring("ARRAY"));
    AutoPtr<VColumnMetadata> columnMetadata(new VColumnMetadata());
    columnMetadata->m_schema = "INT64";
    job.m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(
        AutoPtr<SqlTypeMetadata>(type->Clone()), AutoPtr<Orvex::DSI::DSIColumnMetadata>(columnMetadata.Detach()))));
    context.m_currentJob = &job;
    std::string cell = "{\"v\":[";
    for (int i = 0; i < 40; ++i)
    {
        cell += (i ? "," : "") + std::string("{\"v\":\"") + std::to_string(i) + "\"}";
    }
    cell += "]}";
    context.m_firstPage = "{\"rows\":[{\"f\":[" + cell + "]}]}";
    std::vector<_CVCellMetadata> cells(1);
    cells[0].sqlType = SQL_VARCHAR;
    cells[0].cvType = VCVDatatype("ARRAY");
    cells[0].isRepeated = true;
    VParallelFetcher fetcher(nullptr, nullptr, settings, context, cells);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    Orvex::Vantu::VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
    std::string whole;
    const std::int32_t part = 50;
    for (std::int32_t offset = 0;; offset += part)
    {
        data->SetNull(false);
        const bool more = fetcher.RetrieveDataFromCell(0, data.Get(), offset, part);
        whole.append(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
        if (!more)
        {
            EXPECT_GE(offset + part, static_cast<std::int32_t>(cell.size()));
            break;
        }
        ASSERT_LT(offset, 10000);
    }
    EXPECT_EQ(cell, whole);
    fetcher.StopFetching();
}

// A column whose cells are not their text as it is, and a cell of it in the form of a page; i
// makes cells of different values.
struct MadeCellCase
{
    const char* m_name;
    std::int16_t m_sqlType;
    const char* m_type;
    bool m_nested;
    bool m_repeated;
    const char* m_schema;
    std::string (*m_cell)(int in_i);
};

std::string ArrayOfStrings(int in_i)
{
    std::string cell = "{\"v\":[";
    for (int e = 0; e < 300 + in_i; ++e)
    {
        cell += (e ? "," : "") + std::string("{\"v\":\"s\\u00e9\\ud83d\\ude00\\u0000") + std::to_string(in_i * 1000 + e) +
                "\"}";
    }
    return cell + "]}";
}

std::string RecordOfStrings(int in_i)
{
    return "{\"v\":{\"f\":[{\"v\":\"r" + std::to_string(in_i) + "\\t\"}," + ArrayOfStrings(in_i) + "]}}";
}

std::string Base64Bytes(int in_i)
{
    // 3 bytes per 4 characters: every value of a byte, shifted by the row.
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (int e = 0; e < 4000; ++e)
    {
        text += digits[(e * 7 + in_i) % 64];
    }
    return "{\"v\":\"" + text + "\"}";
}

const char* const RECORD_OF_STRINGS = "{\"name\":\"s\",\"type\":\"RECORD\",\"mode\":\"NULLABLE\",\"fields\":"
                                      "[{\"name\":\"t\",\"type\":\"STRING\",\"mode\":\"NULLABLE\"},"
                                      "{\"name\":\"a\",\"type\":\"STRING\",\"mode\":\"REPEATED\"}]}";

const MadeCellCase MADE_CELL_CASES[] = {
    {"array", SQL_VARCHAR, "ARRAY", false, true, "STRING", ArrayOfStrings},
    {"wide array", SQL_WVARCHAR, "ARRAY", false, true, "STRING", ArrayOfStrings},
    {"record", SQL_VARCHAR, "STRUCT", true, false, RECORD_OF_STRINGS, RecordOfStrings},
    {"wide record", SQL_WVARCHAR, "STRUCT", true, false, RECORD_OF_STRINGS, RecordOfStrings},
    {"bytes", SQL_VARBINARY, "BYTES", false, false, "", Base64Bytes},
};

// Whether the bytes read are the whole value's; if not, where they part.
::testing::AssertionResult SameBytes(const std::string& in_whole, const std::string& in_got)
{
    if (in_whole == in_got)
    {
        return ::testing::AssertionSuccess();
    }
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(in_whole.begin(), in_whole.begin() + std::min(in_whole.size(), in_got.size()), in_got.begin())
            .first -
        in_whole.begin());
    return ::testing::AssertionFailure() << in_got.size() << " bytes read for " << in_whole.size()
                                         << ", the first difference at byte " << at;
}

// The lines of the log that the renderer writes for each nested value it makes.
std::size_t RenderedValues(const VantuTest::RecordingLog& in_log)
{
    std::size_t count = 0;
    for (const std::string& line : in_log.Lines())
    {
        count += (std::string::npos != line.find("JSON of complex data (after conversion)")) ? 1 : 0;
    }
    return count;
}

// Cells made from their text (nested values, binary values) read in parts of many sizes, in
// UTF-8, UTF-16 and UTF-32: the parts make the text of a whole read, and each cell is made once
// for all of its parts, again for the next row, and again after a read of another column.
class PagingMadeCells : public ::testing::Test
{
protected:
    // The wide text of a cell read in parts goes through the platform's stream converters.
    static void SetUpTestSuite() { Platform::InitializePlatform(false, Platform::ODBC); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
};

TEST_F(PagingMadeCells, ReadInPartsAreMadeOncePerCell)
{
    const int rows = 3;
    for (const MadeCellCase& c : MADE_CELL_CASES)
    {
        const bool wide = (SQL_WVARCHAR == c.m_sqlType);
        const std::vector<EncodingType> encodings =
            wide ? std::vector<EncodingType>{ENC_UTF16_LE, ENC_UTF32_LE} : std::vector<EncodingType>{ENC_UTF8};
        for (const EncodingType encoding : encodings)
        {
            // Parts of any size, down to one code unit.
            for (const std::int32_t part : {wide ? 4 : 1, 7, 50, 4096})
            {
                const std::string label = std::string(c.m_name) + ", encoding " + std::to_string(encoding) +
                                          ", parts of " + std::to_string(part);
                VantuSettings settings;
                settings.m_sqlDialect = 1;
                settings.m_rowsFetchedPerBlock = 10;
                VantuExecutionContext context("SELECT 1", settings);
                context.m_useLegacySql = false;
                Job job;
                AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(c.m_sqlType);
                type->SetTypeName(orvex_wstring(c.m_type));
                if (wide)
                {
                    type->SetEncoding(encoding);
                }
                for (int column = 0; column < 2; ++column)
                {
                    AutoPtr<VColumnMetadata> columnMetadata(new VColumnMetadata());
                    columnMetadata->m_schema = c.m_schema;
                    job.m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(
                        AutoPtr<SqlTypeMetadata>(type->Clone()),
                        AutoPtr<Orvex::DSI::DSIColumnMetadata>(columnMetadata.Detach()))));
                }
                context.m_currentJob = &job;
                std::string page = "{\"totalRows\":\"" + std::to_string(rows) + "\",\"rows\":[";
                for (int row = 0; row < rows; ++row)
                {
                    page += (row ? ",{\"f\":[" : "{\"f\":[") + c.m_cell(row) + "," + c.m_cell(row + rows) + "]}";
                }
                std::vector<_CVCellMetadata> cells(2);
                for (_CVCellMetadata& cell : cells)
                {
                    cell.sqlType = c.m_sqlType;
                    cell.cvType = VCVDatatype(c.m_type);
                    cell.isNested = c.m_nested;
                    cell.isRepeated = c.m_repeated;
                }
                Orvex::Vantu::VSqlDataFactory factory(nullptr);
                AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
                const auto bytesOf = [&data] {
                    return std::string(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
                };

                // The whole texts, each from a read of the whole cell at once.
                context.m_firstPage = page + "]}";
                std::vector<std::string> wholes;
                {
                    VParallelFetcher fetcher(nullptr, nullptr, settings, context, cells);
                    while (fetcher.MoveToNextRow())
                    {
                        for (std::uint16_t column = 0; column < 2; ++column)
                        {
                            data->SetNull(false);
                            EXPECT_FALSE(fetcher.RetrieveDataFromCell(column, data.Get(), 0,
                                                                      Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA));
                            wholes.push_back(bytesOf());
                        }
                    }
                    fetcher.StopFetching();
                }
                ASSERT_EQ(static_cast<std::size_t>(2 * rows), wholes.size()) << label;

                VantuTest::RecordingLog log(LOG_INFO);
                context.m_firstPage = page + "]}";
                VParallelFetcher fetcher(&log, nullptr, settings, context, cells);
                // Reads a cell in parts from in_offset until in_parts parts are read or the value
                // ends; gives the bytes read.
                const auto readParts = [&](std::uint16_t in_column, std::int32_t& io_offset, int in_parts) {
                    std::string out;
                    for (int n = 0; n < in_parts; ++n)
                    {
                        data->SetNull(false);
                        const bool more = fetcher.RetrieveDataFromCell(in_column, data.Get(), io_offset, part);
                        out += bytesOf();
                        io_offset += static_cast<std::int32_t>(data->GetLength());
                        if (!more || (0 == data->GetLength()))
                        {
                            EXPECT_FALSE(more) << "a part of no bytes before the end";
                            break;
                        }
                    }
                    return out;
                };
                for (int row = 0; row < rows; ++row)
                {
                    ASSERT_TRUE(fetcher.MoveToNextRow()) << label;
                    const std::size_t before = RenderedValues(log);
                    // Column 0 read in parts, then column 1 read whole, then column 0 again from
                    // its start: the move to another column drops the first column's text.
                    std::int32_t offset = 0;
                    std::string got = readParts(0, offset, 3);
                    std::int32_t other = 0;
                    EXPECT_TRUE(SameBytes(wholes[2 * row + 1], readParts(1, other, 1 << 30))) << label << ", row " << row;
                    offset = 0;
                    got = readParts(0, offset, 1 << 30);
                    EXPECT_TRUE(SameBytes(wholes[2 * row], got)) << label << ", row " << row;
                    if (SQL_VARBINARY != c.m_sqlType)
                    {
                        EXPECT_EQ(3u, RenderedValues(log) - before) << label << ", row " << row;
                    }
                }
                fetcher.StopFetching();
            }
        }
    }
}

} // namespace

namespace {

// What a reader set out in a run cell: whether it goes alone, the value's bytes (or NULL, or
// nothing set), and the text beside it.
std::string RunCellText(const SqlRunCell& in_cell, const void* in_untouched)
{
    std::string out = in_cell.m_alone ? "alone" : "run";
    if (in_untouched == in_cell.m_value)
    {
        out += ", value untouched";
    }
    else if (nullptr == in_cell.m_value)
    {
        out += ", NULL";
    }
    else if (in_cell.m_value == in_cell.m_text)
    {
        out += ", value at the text";
    }
    else
    {
        out += ", value";
        char hex[4];
        for (std::int32_t i = 0; i < in_cell.m_length; ++i)
        {
            std::snprintf(hex, sizeof(hex), " %02x", static_cast<const unsigned char*>(in_cell.m_value)[i]);
            out += hex;
        }
    }
    out += ", length " + std::to_string(in_cell.m_length);
    if (nullptr != in_cell.m_text)
    {
        out += ", text \"" + std::string(in_cell.m_text, static_cast<std::size_t>(in_cell.m_textLength)) + "\"";
    }
    return out;
}

} // namespace

// A row block sets out every column's cells as the fetcher sets out each cell of its current row:
// values, NULLs, cells without a value read from their text, and the texts beside doubles and
// plain numerics, which the character forms write (a text cut short or shifted would go unseen
// there where the converter checks it against the value). A block from the first row and one
// from the middle of the page alike.
TEST_F(PagingCellValues, RowBlocksSetOutCellsAsTheCurrentRowDoes)
{
    struct Case
    {
        std::int16_t m_sqlType;
        const char* m_type;
        std::vector<const char*> m_cells;
    };
    const Case cases[] = {
        {SQL_DOUBLE, "FLOAT64", {"\"0.5\"", "null", "\"12x\"", "\"-2.2250738585072014e-308\"", "\"NaN\"",
                                 "\"0.10000000000000001\"", "\"-0\"", "\"1e300\"", "\"123456789012345678\""}},
        {SQL_BIGINT, "INT64", {"\"7\"", "null", "\"007\"", "\"-9223372036854775808\"", "\"9223372036854775808\""}},
        {SQL_NUMERIC, "NUMERIC", {"\"1.5\"", "null", "\"-99999999999999999999999999999.999999999\"",
                                  "\"1.0000000001\"", "\"0\"", "\"-0.000000001\"", "\"12\""}},
        {SQL_NUMERIC, "BIGNUMERIC", {"\"1.5\"", "null", "\"-12.25\""}},
        {SQL_VARCHAR, "STRING", {"\"abc\"", "null", "\"\"", "\"a\\\"b\""}},
        {SQL_BIT, "BOOL", {"\"true\"", "null", "\"false\"", "\"TRUE\"", "\"1\"", "\"tru\"", "\"truex\"", "\"\"",
                           "\"true\\u0000\""}},
        {SQL_TYPE_DATE, "DATE", {"\"2024-01-05\"", "null", "\"0099-12-31\"", "\"2024-13-4\""}},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", {"\"1700000000.123456\"", "null", "\"-62135596801\"", "\"0\""}},
        {SQL_TYPE_TIMESTAMP, "DATETIME", {"\"2024-01-02T03:04:05.123456\"", "null", "\"0999-01-02T03:04:05\""}},
    };
    for (const Case& c : cases)
    {
        // Every cell twice over, so that a block can start inside the page and end before its end.
        std::string page = "{\"rows\":[";
        for (int round = 0; round < 2; ++round)
        {
            for (const char* cell : c.m_cells)
            {
                page += std::string((page.back() == '[') ? "" : ",") + "{\"f\":[{\"v\":" + cell + "}]}";
            }
        }
        page += "]}";
        const std::uint32_t rows = static_cast<std::uint32_t>(2 * c.m_cells.size());
        // Each cell as the current row sets it out, over a fetcher of its own.
        FirstPage single(c.m_sqlType, c.m_type);
        single.m_context->m_firstPage = page;
        VParallelFetcher current(nullptr, nullptr, single.m_settings, *single.m_context, single.m_cells);
        static const unsigned char untouchedByte = 0;
        const void* const untouched = &untouchedByte;
        std::vector<std::string> want;
        while (current.MoveToNextRow())
        {
            SqlRunCell cell{};
            cell.m_value = untouched;
            ASSERT_TRUE(current.RetrieveCurrentCell(0, cell)) << c.m_type;
            want.push_back(RunCellText(cell, untouched));
        }
        current.StopFetching();
        ASSERT_EQ(rows, want.size()) << c.m_type;
        for (const std::pair<std::uint32_t, std::uint32_t>& block :
             {std::make_pair(0u, rows), std::make_pair(1u, rows - 2), std::make_pair(rows - 1, 1u)})
        {
            FirstPage blocks(c.m_sqlType, c.m_type);
            blocks.m_context->m_firstPage = page;
            VParallelFetcher fetcher(nullptr, nullptr, blocks.m_settings, *blocks.m_context, blocks.m_cells);
            ASSERT_EQ(rows, fetcher.MoveToRowBlock(rows, 1)) << c.m_type;
            std::vector<SqlRunCell> cells(block.second);
            for (SqlRunCell& cell : cells)
            {
                cell.m_value = untouched;
            }
            ASSERT_TRUE(fetcher.RetrieveBlockColumn(0, block.first, block.second, 0, cells.data())) << c.m_type;
            for (std::uint32_t i = 0; i < block.second; ++i)
            {
                EXPECT_EQ(want[block.first + i], RunCellText(cells[i], untouched))
                    << c.m_type << " row " << (block.first + i) << " of a block from row " << block.first;
            }
            fetcher.StopFetching();
        }
    }
}

namespace {

// One FLOAT64 column read row by row through the whole-cell road: the fetcher's set-out of the
// current cell, then one converter for one cell into a buffer of the row's target.
struct OneCellReads
{
    struct Target
    {
        std::int16_t m_cType;
        SQLLEN m_capacity;
    };

    OneCellReads(const std::string& in_page, bool in_textOnly) : m_first(SQL_DOUBLE, "FLOAT64")
    {
        m_first.m_context->m_firstPage = in_page;
        m_fetcher.reset(new VParallelFetcher(nullptr, nullptr, m_first.m_settings, *m_first.m_context, m_first.m_cells));
        if (in_textOnly)
        {
            m_fetcher->SetTextTarget(0, true);
        }
        m_type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(SQL_DOUBLE);
        m_data = m_dataFactory.CreateNewSqlData(*m_type);
    }

    ~OneCellReads() { m_fetcher->StopFetching(); }

    // The outcome of the current row's cell into a target: NULL, or the bytes of the value set out
    // and then alone (the road of a single cell takes it) or the bytes written and their length;
    // whether the fetcher wrote the text.
    std::string Read(const Target& in_target, bool& out_written)
    {
        SqlCData target(m_cFactory, in_target.m_cType);
        target.GetMetadata()->SetOctetLength(in_target.m_capacity);
        if (SQL_C_WCHAR == in_target.m_cType)
        {
            target.GetMetadata()->SetEncoding(ENC_UTF16_LE);
        }
        std::vector<unsigned char> buffer(static_cast<std::size_t>(in_target.m_capacity) + 8, 0xEE);
        OrvexTest::RecordingWarningListener listener;
        AutoPtr<ISqlToCConverter> converter = m_converters.CreateNewSqlToCConverter(*m_data, target, &listener);
        SqlRunCell cell{};
        out_written = false;
        if (!m_fetcher->RetrieveCurrentCell(0, cell))
        {
            return "not set out";
        }
        out_written = cell.m_written;
        if (nullptr == cell.m_value)
        {
            return "NULL";
        }
        // The value set out beside the text, as its bytes.
        const std::string value(static_cast<const char*>(cell.m_value), static_cast<std::size_t>(cell.m_length));
        cell.m_target = buffer.data();
        if (!converter->ConvertRun(*target.GetMetadata(), &cell, 1))
        {
            return "no runs";
        }
        if (cell.m_alone)
        {
            return value + " alone";
        }
        return value + " " + std::to_string(cell.m_produced) + " " +
               std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    }

    // The current row's value as the column's SQL data holds it, as a read in another form takes it.
    std::string ReadValue()
    {
        m_data->SetNull(false);
        try
        {
            m_fetcher->RetrieveDataFromCell(0, m_data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA);
        }
        catch (const ErrorException&)
        {
            return "error";
        }
        return ValueText(SQL_DOUBLE, *m_data);
    }

    FirstPage m_first;
    std::unique_ptr<VParallelFetcher> m_fetcher;
    SqlCTypeMetadataFactory m_cFactory;
    Orvex::Vantu::VSqlDataFactory m_dataFactory{nullptr};
    Orvex::Vantu::VSqlConverterFactory m_converters{nullptr};
    AutoPtr<SqlTypeMetadata> m_type;
    AutoPtr<SqlData> m_data;
};

} // namespace

// A FLOAT64 column read as text one row after another gives, cell by cell, what the same column
// gives where it is not told it is read only as text: the converter's text of each value, whether
// the service sends its shortest texts (whose texts the fetcher writes ahead), the formatter's own
// 17 digits (whose cells it leaves to the converter) or both in turn; NULLs; NaN, the infinities,
// zeros and the extremes; a text without a value and buffers that cut the text or refuse it alone
// (the road of a single cell posts their outcomes); wide text; and rows read now and then in
// another form, which end the rows read one after another. Every text read back is its value.
TEST_F(PagingCellValues, DoublesReadAsTextOneAfterAnotherGiveTheirOwnTexts)
{
    const std::uint32_t ROWS = 700;
    const OneCellReads::Target targets[] = {{SQL_C_CHAR, 64}, {SQL_C_CHAR, 25}, {SQL_C_WCHAR, 128},
                                            {SQL_C_CHAR, 8},  {SQL_C_CHAR, 18}, {SQL_C_WCHAR, 14}};
    const char* const specials[] = {"NaN", "Infinity", "-Infinity", "12x", "0", "-0", "1e300",
                                    "-2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308"};
    for (const char* texts : {"shortest", "17 digits", "both"})
    {
        std::string page = "{\"rows\":[";
        std::vector<double> values(ROWS, 0.0);
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (std::uint32_t row = 0; row < ROWS; ++row)
        {
            h = h * 6364136223846793005ULL + 1442695040888963407ULL;
            // Of 64 decimal exponents; the formatter's texts of values below 5e9, whose texts it
            // tells.
            const int exponent = (std::string("17 digits") == texts) ? 10 : static_cast<int>((h >> 3) & 63) - 32;
            const double value =
                (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) * std::pow(10.0, exponent);
            values[row] = value;
            char text[64];
            const bool shortest = (std::string("shortest") == texts) ||
                                  ((std::string("both") == texts) && (0 == (row / 40) % 2));
            if (shortest)
            {
                *std::to_chars(text, text + sizeof(text) - 1, value).ptr = 0;
            }
            else
            {
                std::snprintf(text, sizeof(text), "%.17g", value);
            }
            std::string cell = std::string("\"") + text + "\"";
            if (0 == row % 13)
            {
                cell = "null";
            }
            else if (5 == row % 37)
            {
                cell = std::string("\"") + specials[(row / 37) % (sizeof(specials) / sizeof(specials[0]))] + "\"";
            }
            page += std::string((page.back() == '[') ? "" : ",") + "{\"f\":[{\"v\":" + cell + "}]}";
        }
        page += "]}";
        OneCellReads plain(page, false);
        OneCellReads ahead(page, true);
        std::uint32_t row = 0;
        std::uint32_t written = 0;
        for (; plain.m_fetcher->MoveToNextRow(); ++row)
        {
            ASSERT_TRUE(ahead.m_fetcher->MoveToNextRow()) << texts << " row " << row;
            if (50 == row % 97)
            {
                ahead.m_fetcher->SetTextTarget(0, false);
                EXPECT_EQ(plain.ReadValue(), ahead.ReadValue()) << texts << " row " << row;
                ahead.m_fetcher->SetTextTarget(0, true);
                continue;
            }
            const OneCellReads::Target& target = targets[(row / 3) % (sizeof(targets) / sizeof(targets[0]))];
            bool plainWritten = false;
            bool aheadWritten = false;
            const std::string want = plain.Read(target, plainWritten);
            const std::string got = ahead.Read(target, aheadWritten);
            EXPECT_FALSE(plainWritten) << texts << " row " << row;
            written += aheadWritten ? 1 : 0;
            ASSERT_EQ(want, got) << texts << " row " << row << " into " << target.m_capacity << " bytes";
            if ((SQL_C_CHAR == target.m_cType) && (64 == target.m_capacity) && (0 != row % 13) &&
                (5 != row % 37))
            {
                const std::string text = got.substr(got.find(' ', sizeof(double) + 1) + 1).c_str();
                EXPECT_EQ(values[row], std::strtod(text.c_str(), nullptr)) << texts << " row " << row << " " << text;
            }
        }
        EXPECT_FALSE(ahead.m_fetcher->MoveToNextRow()) << texts;
        EXPECT_EQ(ROWS, row) << texts;
        // The texts are written ahead where the service's are not the formatter's, which the
        // converter takes as they are.
        if (std::string("17 digits") == texts)
        {
            EXPECT_EQ(0u, written) << texts;
        }
        else
        {
            EXPECT_LT(ROWS / 3, written) << texts;
        }
    }
}
