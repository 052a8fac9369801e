// The standard-dialect replacer, through the escape scanner: statement in, statement out, or the
// error it raises.

#include "EscapeTestSupport.h"

#include "Source/DataEngine/VStandardReplacer.h"

#include <gtest/gtest.h>

using namespace EscapeTest;
using Orvex::Vantu::VStandardReplacer;

namespace {

const char* const PARAMS = "VInvalidEscapeParams";
const char* const SCALAR = "VUnsupportedScalarFn";
const char* const ESCAPE = "VUnsupportedOdbcEscape";
const char* const INTERVAL = "VInvalidEscapeInterval";
const char* const CONVERT = "VInvalidEscapeConvert";

} // namespace

TEST(VStandardReplacer, ScalarFunctions)
{
    VStandardReplacer replacer(false, true);
    const ReplaceCase cases[] = {
        { "SELECT {fn UCASE(name)} FROM t", "SELECT UPPER(name) FROM t" },
        { "{fn ucase(name)}", "UPPER(name)" },
        { "{fn LCASE(s)}", "LOWER(s)" },
        { "{fn ASCII(s)}", "TO_CODE_POINTS(s)[SAFE_OFFSET(0)]" },
        { "{fn CHAR(65)}", "CODE_POINTS_TO_STRING([65])" },
        { "{fn CHAR_LENGTH(s)} {fn CHARACTER_LENGTH(s)}", "LENGTH(s) LENGTH(s)" },
        { "{fn OCTET_LENGTH(s)}", "BYTE_LENGTH(s)" },
        { "{fn LENGTH(s)}", "CHAR_LENGTH(RTRIM(CAST(s AS STRING),' '))" },
        { "{fn INSERT(s, 2, 3, 'xy')}", "CONCAT(SUBSTR(s,1,2-1),'xy',SUBSTR(s,2+3))" },
        { "{fn LEFT(s, 2)}", "SUBSTR(s,1,2)" },
        { "{fn RIGHT(s, n+1)}", "REVERSE(SUBSTR(REVERSE(s),1,n+1))" },
        { "{fn RIGHT(?, ?)}", "REVERSE(SUBSTR(REVERSE(?),1,?))" },
        { "{fn LOCATE('a', s)}", "STRPOS(s,'a')" },
        { "{fn SPACE(3)}", "REPEAT(\" \",3)" },
        { "{fn SUBSTRING(s, 2, 3)}", "SUBSTR(s,2,3)" },
        { "{fn NOW()}", "CURRENT_TIMESTAMP" },
        { "{fn NOW(3)}", "CURRENT_TIMESTAMP" },
        { "{fn CURRENT_TIMESTAMP} {fn CURRENT_TIMESTAMP(6)}", "CURRENT_TIMESTAMP CURRENT_TIMESTAMP" },
        { "{fn CURRENT_DATE()} {fn CURDATE()}", "CURRENT_DATE CURRENT_DATE" },
        { "{fn CURRENT_TIME} {fn CURRENT_TIME(3)} {fn CURTIME()}", "CURRENT_TIME CURRENT_TIME CURRENT_TIME" },
        { "{fn DAYNAME(d)}", "FORMAT_DATE(\"%A\",CAST(d AS DATE))" },
        { "{fn MONTHNAME(d)}", "FORMAT_DATE(\"%B\",CAST(d AS DATE))" },
        { "{fn DAYOFMONTH(d)}", "EXTRACT(DAY FROM CAST(d AS DATE))" },
        { "{fn DAYOFWEEK(d)}", "EXTRACT(DAYOFWEEK FROM CAST(d AS DATE))" },
        { "{fn DAYOFYEAR(d)}", "EXTRACT(DAYOFYEAR FROM CAST(d AS DATE))" },
        { "{fn MONTH(d)} {fn QUARTER(d)} {fn YEAR(d)}",
            "EXTRACT(MONTH FROM CAST(d AS DATE)) EXTRACT(QUARTER FROM CAST(d AS DATE)) EXTRACT(YEAR FROM CAST(d AS DATE))" },
        { "{fn HOUR(t)} {fn MINUTE(t)} {fn SECOND(t)}",
            "EXTRACT(HOUR FROM CAST(t AS TIME)) EXTRACT(MINUTE FROM CAST(t AS TIME)) EXTRACT(SECOND FROM CAST(t AS TIME))" },
        { "{fn WEEK(d)}", "CAST(FORMAT_DATE(\"%U\",CAST(d AS DATE)) AS INT64)" },
        { "{fn EXTRACT(SECOND FROM ts)}",
            "(EXTRACT(SECOND FROM ts) + CAST(EXTRACT(MICROSECOND FROM ts) AS FLOAT64) / 1000000.0)" },
        { "{fn EXTRACT(second FROM ts)}",
            "(EXTRACT(second FROM ts) + CAST(EXTRACT(MICROSECOND FROM ts) AS FLOAT64) / 1000000.0)" },
        { "{fn EXTRACT(YEAR FROM ts)}", "EXTRACT(YEAR FROM ts)" },
        { "{fn ATAN2(y, x)}", "ATAN2(x,y)" },
        { "{fn COT(x)}", "(1/TAN(x))" },
        { "{fn DEGREES(a+b)}", "((a+b)*180/ACOS(-1))" },
        { "{fn RADIANS(a)}", "((a)*ACOS(-1)/180)" },
        { "{fn PI()}", "ACOS(-1)" },
        { "{fn RAND()} {fn RAND(7)}", "RAND() RAND()" },
        { "{fn BIT_LENGTH(s)}", "(BYTE_LENGTH(s)*8)" },
        // Composite results stay one operand of the expression around them.
        { "SELECT 2/{fn COT(x)}, 10/{fn DEGREES(x)}, 1/{fn BIT_LENGTH(s)}",
            "SELECT 2/(1/TAN(x)), 10/((x)*180/ACOS(-1)), 1/(BYTE_LENGTH(s)*8)" },
        // Names outside the table pass through with their arguments left-trimmed.
        { "{fn ABS(x)}", "ABS(x)" },
        { "{fn MYFUNC(a , b )}", "MYFUNC(a ,b )" },
        { "{fn MYFUNC}", "MYFUNC()" },
        { "{fn CONCAT(a, b)} {fn ROUND(x, 2)} {fn LOG(x)}", "CONCAT(a,b) ROUND(x,2) LOG(x)" },
        // Nested escapes are replaced inside out.
        { "{fn UCASE({fn LEFT(s, 2)})}", "UPPER(SUBSTR(s,1,2))" },
        { "{fn UCASE({fn CONVERT(x, SQL_VARCHAR)})}", "UPPER(CAST(x AS STRING))" },
        // Wrong element counts, with the call text as the scanner delivered it.
        { "{fn NOW}", "", PARAMS, { "NOW()" } },
        { "{fn CURRENT_DATE}", "", PARAMS, { "CURRENT_DATE()" } },
        { "{fn PI}", "", PARAMS, { "PI()" } },
        { "{fn LOCATE('a', s, 2)}", "", PARAMS, { "LOCATE('a',s,2)" } },
        { "{fn LEFT(s)}", "", PARAMS, { "LEFT(s)" } },
        { "{fn DAYNAME(a, b)}", "", PARAMS, { "DAYNAME(a,b)" } },
        { "{fn CONVERT(x)}", "", PARAMS, { "CONVERT(x)" } },
        // Refused whatever the arguments, the name as written.
        { "{fn TRUNCATE(x, 2)}", "", SCALAR, { "TRUNCATE" } },
        { "{fn difference(a, b)}", "", SCALAR, { "difference" } },
        { "{fn POSITION(a IN b)}", "", SCALAR, { "POSITION" } },
        { "{fn SOUNDEX}", "", SCALAR, { "SOUNDEX" } },
    };
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}

TEST(VStandardReplacer, TimestampArithmetic)
{
    VStandardReplacer replacer(false, true);
    const ReplaceCase cases[] = {
        { "{fn TIMESTAMPADD(SQL_TSI_SECOND, 5, ts)}", "TIMESTAMP_ADD(CAST(ts AS TIMESTAMP),INTERVAL 5 SECOND)" },
        { "{fn TIMESTAMPADD(SQL_TSI_MINUTE, 5, ts)}", "TIMESTAMP_ADD(CAST(ts AS TIMESTAMP),INTERVAL 5 MINUTE)" },
        { "{fn TIMESTAMPADD(SQL_TSI_HOUR, 2, ts)}", "TIMESTAMP_ADD(CAST(ts AS TIMESTAMP),INTERVAL 2 HOUR)" },
        { "{fn TIMESTAMPADD(sql_tsi_hour, 2, ts)}", "TIMESTAMP_ADD(CAST(ts AS TIMESTAMP),INTERVAL 2 HOUR)" },
        // Days and longer keep the time of day.
        { "{fn TIMESTAMPADD(SQL_TSI_DAY, 1, ts)}", "TIMESTAMP_ADD(CAST(ts AS TIMESTAMP),INTERVAL 1 DAY)" },
        { "{fn TIMESTAMPADD(SQL_TSI_WEEK, 2, ts)}",
            "CAST(DATETIME_ADD(CAST(ts AS DATETIME),INTERVAL 2 WEEK) AS TIMESTAMP)" },
        { "{fn TIMESTAMPADD(SQL_TSI_MONTH, n, ts)}",
            "CAST(DATETIME_ADD(CAST(ts AS DATETIME),INTERVAL n MONTH) AS TIMESTAMP)" },
        { "{fn TIMESTAMPADD(SQL_TSI_QUARTER, 1, {ts '2024-01-31 10:00:00'})}",
            "CAST(DATETIME_ADD(CAST(TIMESTAMP '2024-01-31 10:00:00' AS DATETIME),INTERVAL 1 QUARTER) AS TIMESTAMP)" },
        { "{fn TIMESTAMPADD(SQL_TSI_YEAR, 1, ts)}",
            "CAST(DATETIME_ADD(CAST(ts AS DATETIME),INTERVAL 1 YEAR) AS TIMESTAMP)" },
        // The later timestamp first.
        { "{fn TIMESTAMPDIFF(SQL_TSI_SECOND, t1, t2)}",
            "TIMESTAMP_DIFF(CAST(t2 AS TIMESTAMP),CAST(t1 AS TIMESTAMP),SECOND)" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_HOUR, t1, t2)}",
            "TIMESTAMP_DIFF(CAST(t2 AS TIMESTAMP),CAST(t1 AS TIMESTAMP),HOUR)" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_DAY, t1, t2)}", "DATE_DIFF(CAST(t2 AS DATE),CAST(t1 AS DATE),DAY)" },
        { "{fn TIMESTAMPDIFF(Sql_Tsi_Month, t1, t2)}", "DATE_DIFF(CAST(t2 AS DATE),CAST(t1 AS DATE),MONTH)" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_QUARTER, t1, t2)}", "DATE_DIFF(CAST(t2 AS DATE),CAST(t1 AS DATE),QUARTER)" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_YEAR, t1, t2)}", "DATE_DIFF(CAST(t2 AS DATE),CAST(t1 AS DATE),YEAR)" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_WEEK, a, b)}", "", INTERVAL, { "TIMESTAMPDIFF", "SQL_TSI_WEEK" } },
        { "{fn TIMESTAMPADD(SQL_TSI_FRAC_SECOND, 1, ts)}", "", INTERVAL, { "TIMESTAMPADD", "SQL_TSI_FRAC_SECOND" } },
        { "{fn timestampadd(SQL_TSI_DAYOFYEAR, 1, ts)}", "", INTERVAL, { "timestampadd", "SQL_TSI_DAYOFYEAR" } },
        { "{fn TIMESTAMPDIFF(DAY, a, b)}", "", INTERVAL, { "TIMESTAMPDIFF", "DAY" } },
        { "{fn TIMESTAMPADD(SQL_TSI_DAY, 1)}", "", PARAMS, { "TIMESTAMPADD(SQL_TSI_DAY,1)" } },
    };
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}

TEST(VStandardReplacer, ConvertFollowsTheCharacterAndVersionFlags)
{
    struct FlagCase
    {
        bool m_wide;
        bool m_odbc3;
        ReplaceCase m_case;
    };
    const FlagCase cases[] = {
        { false, true, { "{fn CONVERT(x, SQL_BIGINT)}", "CAST(x AS INT64)" } },
        { false, true, { "CONVERT(SQL_BIGINT, x)", "CAST(x AS INT64)" } },
        { false, true, { "{fn CONVERT(x, sql_bit)}", "CAST(x AS BOOL)" } },
        { false, true, { "CONVERT(SQL_DOUBLE, f(a, b))", "CAST(f(a, b) AS FLOAT64)" } },
        { false, true, { "{fn CONVERT(x, SQL_VARBINARY)}", "CAST(x AS BYTES)" } },
        { false, true, { "{fn CONVERT(x, SQL_VARCHAR)}", "CAST(x AS STRING)" } },
        { false, true, { "{fn CONVERT(x, SQL_WVARCHAR)}", "", CONVERT, { "SQL_WVARCHAR" } } },
        { true, true, { "{fn CONVERT(x, SQL_WVARCHAR)}", "CAST(x AS STRING)" } },
        { true, true, { "{fn CONVERT(x, SQL_VARCHAR)}", "", CONVERT, { "SQL_VARCHAR" } } },
        { false, true, { "{fn CONVERT(x, SQL_TYPE_DATE)}", "CAST(x AS DATE)" } },
        { false, true, { "{fn CONVERT(x, SQL_TYPE_TIME)}", "CAST(x AS TIME)" } },
        { false, true, { "{fn CONVERT(x, SQL_TYPE_TIMESTAMP)}", "CAST(x AS TIMESTAMP)" } },
        { false, true, { "{fn CONVERT(x, SQL_DATE)}", "", CONVERT, { "SQL_DATE" } } },
        { false, false, { "{fn CONVERT(x, SQL_DATE)}", "CAST(x AS DATE)" } },
        { false, false, { "{fn CONVERT(x, SQL_TIME)}", "CAST(x AS TIME)" } },
        { false, false, { "CONVERT(SQL_TIMESTAMP, x)", "CAST(x AS TIMESTAMP)" } },
        { false, false, { "{fn CONVERT(x, SQL_TYPE_DATE)}", "", CONVERT, { "SQL_TYPE_DATE" } } },
        { true, false, { "{fn CONVERT(x, SQL_INTEGER)}", "", CONVERT, { "SQL_INTEGER" } } },
        { false, true, { "{fn CONVERT(x, SQL_CHAR)}", "", CONVERT, { "SQL_CHAR" } } },
        // Arguments are only left-trimmed.
        { false, true, { "{fn CONVERT(x, SQL_BIGINT )}", "", CONVERT, { "SQL_BIGINT " } } },
        { false, true, { "CONVERT(SQL_BIGINT)", "", PARAMS, { "CONVERT(SQL_BIGINT)" } } },
        { false, true, { "CONVERT(SQL_BIGINT, x, y)", "", PARAMS, { "CONVERT(SQL_BIGINT,x,y)" } } },
    };
    for (const FlagCase& c : cases)
    {
        VStandardReplacer replacer(c.m_wide, c.m_odbc3);
        Check(replacer, c.m_case);
    }
}

TEST(VStandardReplacer, LiteralsJoinsAndRefusedConstructs)
{
    VStandardReplacer replacer(false, true);
    const ReplaceCase cases[] = {
        { "SELECT * FROM t WHERE d = {d '2024-01-31'}", "SELECT * FROM t WHERE d = DATE '2024-01-31'" },
        { "{ts '2024-01-31 10:00:00'}", "TIMESTAMP '2024-01-31 10:00:00'" },
        { "{t '10:00:00'}", "TIME '10:00:00'" },
        { "SELECT * FROM {oj a LEFT OUTER JOIN b ON a.k=b.k}", "SELECT * FROM (a LEFT OUTER JOIN b ON a.k=b.k)" },
        { "SELECT 1 {escape '!'}", "SELECT 1 " },
        { "SELECT ? FROM t WHERE a = ?", "SELECT ? FROM t WHERE a = ?" },
        { "SELECT '{fn UCASE(a)}', \"{d x}\" -- {call p}\n", "SELECT '{fn UCASE(a)}', \"{d x}\" -- {call p}\n" },
        { "{guid '12345678-1234-1234-1234-123456789012'}", "", ESCAPE, {} },
        { "{interval '3' DAY}", "", ESCAPE, {} },
        { "{call p(1)}", "", ESCAPE, {} },
        { "{?= call p(?)}", "", ESCAPE, {} },
        { "a LIKE 'x!%' ESCAPE '!'", "", ESCAPE, {} },
        { "a LIKE 'x!%' {escape '!'}", "", ESCAPE, {} },
        { "{fn F({call p})}", "", ESCAPE, {} },
    };
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}
