// The legacy-dialect replacer, through the escape scanner.

#include "EscapeTestSupport.h"

#include "Source/DataEngine/VLegacyReplacer.h"

#include <gtest/gtest.h>

using namespace EscapeTest;
using Orvex::Vantu::VLegacyReplacer;

namespace {

// Error names a refused row expects in its third field. Such a row leaves the output empty, and
// its last field lists the values reported with the error.
const char* const PARAMS = "VInvalidEscapeParams";
const char* const SCALAR = "VUnsupportedScalarFn";
const char* const ESCAPE = "VUnsupportedOdbcEscape";
const char* const INTERVAL = "VInvalidEscapeInterval";

} // namespace

// Blanks after the argument commas vanish, as "s, 2" becoming "s,2" shows, while text outside the
// braces stays as it is.
TEST(VLegacyReplacer, ScalarFunctions)
{
    VLegacyReplacer replacer;
    // INSERT is built from three pieces: for s = 'abcdef', LEFT(s,1) gives 'a', then comes 'xy',
    // and SUBSTR(s,5) gives 'ef', so 'bcd' is replaced. REPEAT pads to the full length, and its
    // parentheses matter: with n = 2, LENGTH('ab')*(n+1) is 6, but without them it would be 5. The
    // outer pair around MOD matters too: with a = 5, 2*((a) % (3)) is 4, while 2*(a) % (3) would
    // be 1. LOCATE and ATAN2 swap their arguments, and the arguments of RAND and CURRENT_TIMESTAMP
    // are dropped.
    const ReplaceCase cases[] = {
        { "{fn INSERT(s, 2, 3, 'xy')}", "CONCAT(LEFT(s,2-1),'xy',SUBSTR(s,2+3))" },
        { "{fn LCASE(s)} {fn UCASE(s)}", "LOWER(s) UPPER(s)" },
        { "{fn LOCATE('a', s)}", "INSTR(s,'a')" },
        { "{fn REPEAT('ab', n+1)}", "RPAD('ab',LENGTH('ab')*(n+1),'ab')" },
        { "{fn SPACE(3)}", "RPAD(\"\",3, \" \")" },
        { "{fn SUBSTRING(s, 2, 3)}", "SUBSTR(s,2,3)" },
        { "{fn CURRENT_DATE()} {fn CURDATE()}", "CAST(CURRENT_DATE() AS DATE) CAST(CURRENT_DATE() AS DATE)" },
        { "{fn CURRENT_TIME} {fn CURTIME()}", "CAST(CURRENT_TIME() AS TIME) CAST(CURRENT_TIME() AS TIME)" },
        { "{fn CURRENT_TIMESTAMP(3)} {fn NOW()}", "USEC_TO_TIMESTAMP(NOW()) USEC_TO_TIMESTAMP(NOW())" },
        { "{fn DAYNAME(d)}", "STRFTIME_UTC_USEC(TIMESTAMP(CAST(d AS STRING)), \"%A\")" },
        { "{fn MONTHNAME(d)}", "STRFTIME_UTC_USEC(TIMESTAMP(CAST(d AS STRING)), \"%B\")" },
        { "{fn DAYOFMONTH(TIMESTAMP '2024-01-31 10:00:00')}",
            "DAY(TIMESTAMP(CAST(TIMESTAMP('2024-01-31 10:00:00') AS STRING)))" },
        { "{fn DAYOFWEEK(date '2024-01-31')}", "DAYOFWEEK(TIMESTAMP(CAST(DATE('2024-01-31') AS STRING)))" },
        { "{fn DAYOFYEAR(DATE \"2024-01-31\")}", "DAYOFYEAR(TIMESTAMP(CAST(DATE(\"2024-01-31\") AS STRING)))" },
        { "{fn MONTH(d)} {fn QUARTER(d)}",
            "MONTH(TIMESTAMP(CAST(d AS STRING))) QUARTER(TIMESTAMP(CAST(d AS STRING)))" },
        { "{fn YEAR(col)}", "YEAR(TIMESTAMP(CAST(col AS STRING)))" },
        { "{fn WEEK(d)}", "WEEK(TIMESTAMP(CAST( d AS STRING)))" },
        { "{fn ATAN2(y, x)}", "ATAN2(x,y)" },
        { "{fn CEILING(x)}", "CEIL(x)" },
        { "{fn COT(x)}", "(1/TAN(x))" },
        { "{fn MOD(a+1, 3)}", "((a+1) % (3))" },
        { "SELECT 2*{fn MOD(a, 3)}", "SELECT 2*((a) % (3))" },
        { "{fn POWER(2, n)}", "POW(2,n)" },
        { "{fn RAND(1)}", "RAND()" },
        // Translated only by the standard replacer: they pass through here.
        { "{fn LEFT(s, 2)} {fn PI()} {fn ABS(x)}", "LEFT(s,2) PI() ABS(x)" },
        { "{fn CONVERT(x, SQL_BIGINT)}", "CONVERT(x,SQL_BIGINT)" },
        { "{fn DEGREES(x)} {fn ASCII(s)}", "DEGREES(x) ASCII(s)" },
        // Trailing blanks do not count.
        { "{fn LENGTH(s)}", "LENGTH(RTRIM(s))" },
        { "{fn LENGTH}", "", PARAMS, { "LENGTH()" } },
        // Refused whatever the arguments.
        { "{fn HOUR(ts)}", "", SCALAR, { "HOUR" } },
        { "{fn EXTRACT(YEAR FROM ts)}", "", SCALAR, { "EXTRACT" } },
        { "{fn SIGN(x)}", "", SCALAR, { "SIGN" } },
        { "{fn char(65)}", "", SCALAR, { "char" } },
        { "{fn MINUTE}", "", SCALAR, { "MINUTE" } },
        { "{fn SECOND(t)} ", "", SCALAR, { "SECOND" } },
        { "{fn BIT_LENGTH(s)}", "", SCALAR, { "BIT_LENGTH" } },
        { "{fn CHAR_LENGTH(s)}", "", SCALAR, { "CHAR_LENGTH" } },
        { "{fn CHARACTER_LENGTH(s)}", "", SCALAR, { "CHARACTER_LENGTH" } },
        { "{fn OCTET_LENGTH(s)}", "", SCALAR, { "OCTET_LENGTH" } },
        { "{fn TRUNCATE(x, 1)}", "", SCALAR, { "TRUNCATE" } },
        { "{fn DIFFERENCE(a, b)} {fn POSITION(a IN b)} {fn SOUNDEX(a)}", "", SCALAR, { "DIFFERENCE" } },
        // Wrong counts.
        { "{fn NOW}", "", PARAMS, { "NOW()" } },
        { "{fn MOD(a)}", "", PARAMS, { "MOD(a)" } },
        { "{fn REPEAT('a', 2, 3)}", "", PARAMS, { "REPEAT('a',2,3)" } },
    };
    // A refused function is reported in the spelling of the query, as with char, and a wrong count
    // reports the call rebuilt with its parentheses, so a bare NOW comes out as NOW(). Where
    // several are refused in one text, the first is reported.
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}

TEST(VLegacyReplacer, TimestampArithmetic)
{
    // One replacer serves the whole table, so a good row after a refused one also shows that the
    // failure left nothing behind.
    VLegacyReplacer replacer;
    // WEEK and QUARTER are turned into days and months: 2 weeks become (2)*7 = 14 days and 2
    // quarters (2)*3 = 6 months, with parentheses that keep a count such as n+1 whole.
    // TIMESTAMPDIFF counts from its second argument to its third, while DATEDIFF takes the end
    // first, hence the swap; DAY is accepted there and HOUR refused.
    const ReplaceCase cases[] = {
        { "{fn TIMESTAMPADD(SQL_TSI_SECOND, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"SECOND\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_MINUTE, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"MINUTE\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_HOUR, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"HOUR\")" },
        { "{fn TIMESTAMPADD(sql_tsi_day, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"DAY\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_MONTH, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"MONTH\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_YEAR, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),2,\"YEAR\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_WEEK, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),(2)*7,\"DAY\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_QUARTER, 2, ts)}", "DATE_ADD(CAST(ts AS TIMESTAMP),(2)*3,\"MONTH\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_DAY, 1, TIMESTAMP '2024-01-31 10:00:00')}",
            "DATE_ADD(CAST(TIMESTAMP('2024-01-31 10:00:00') AS TIMESTAMP),1,\"DAY\")" },
        { "{fn TIMESTAMPADD(SQL_TSI_FRAC_SECOND, 1, ts)}", "", INTERVAL, { "TIMESTAMPADD", "SQL_TSI_FRAC_SECOND" } },
        { "{fn TIMESTAMPADD(SQL_TSI_DAYOFYEAR, 1, ts)}", "", INTERVAL, { "TIMESTAMPADD", "SQL_TSI_DAYOFYEAR" } },
        { "{fn TIMESTAMPDIFF(SQL_TSI_DAY, a, b)}", "DATEDIFF(CAST(b AS TIMESTAMP),CAST(a AS TIMESTAMP))" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_DAY, DATE '2024-01-01', b)}",
            "DATEDIFF(CAST(b AS TIMESTAMP),CAST(DATE('2024-01-01') AS TIMESTAMP))" },
        { "{fn TIMESTAMPDIFF(SQL_TSI_HOUR, a, b)}", "", INTERVAL, { "TIMESTAMPDIFF", "SQL_TSI_HOUR" } },
        { "{fn TIMESTAMPDIFF(SQL_TSI_DAY, a)}", "", PARAMS, { "TIMESTAMPDIFF(SQL_TSI_DAY,a)" } },
    };
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}

TEST(VLegacyReplacer, LiteralsJoinsAndRefusedConstructs)
{
    VLegacyReplacer replacer;
    // The escape clause disappears but the blank before it stays, so the expected text ends in
    // one. An outer join keeps its body and trades its braces for parentheses. The refused rows
    // carry no values with the error, and two of them, CONVERT and LIKE with ESCAPE, are refused
    // without any braces around them.
    const ReplaceCase cases[] = {
        { "WHERE d = {d '2024-01-31'}", "WHERE d = CAST ('2024-01-31' AS DATE )" },
        { "{t '10:00:00'}", "CAST ('10:00:00' AS TIME )" },
        { "{ts '2024-01-31 10:00:00'}", "CAST ('2024-01-31 10:00:00' AS TIMESTAMP )" },
        { "FROM {oj a LEFT OUTER JOIN b ON a.k=b.k}", "FROM (a LEFT OUTER JOIN b ON a.k=b.k)" },
        { "SELECT 1 {escape '!'}", "SELECT 1 " },
        { "SELECT ?", "SELECT ?" },
        { "CONVERT(SQL_BIGINT, x)", "", ESCAPE, {} },
        { "{guid '12345678-1234-1234-1234-123456789012'}", "", ESCAPE, {} },
        { "{interval '3' DAY}", "", ESCAPE, {} },
        { "{call p}", "", ESCAPE, {} },
        { "{?=call p}", "", ESCAPE, {} },
        { "a LIKE 'x' ESCAPE '!'", "", ESCAPE, {} },
    };
    for (const ReplaceCase& c : cases)
    {
        Check(replacer, c);
    }
}

TEST(VLegacyReplacer, FixDateAndTimestampSyntaxRewritesOnlyALeadingTypedLiteral)
{
    struct FixCase
    {
        const char* m_in;
        const char* m_out;
    };
    // Matching ignores letter case and leading blanks, takes either quote, and writes the keyword
    // in capitals with the blanks gone. The keyword must be followed by a quote, so DATE(col) is
    // left alone, and it must come first, so the literal after "x =" stays.
    const FixCase cases[] = {
        { "TIMESTAMP '2024-01-31 10:00:00'", "TIMESTAMP('2024-01-31 10:00:00')" },
        { "  timestamp\"2024-01-31\"", "TIMESTAMP(\"2024-01-31\")" },
        { "date '2024-01-31'", "DATE('2024-01-31')" },
        { "col", "col" },
        { "CAST(d AS DATE)", "CAST(d AS DATE)" },
        { "x = DATE '2024-01-31'", "x = DATE '2024-01-31'" },
        { "DATE(col)", "DATE(col)" },
    };
    for (const FixCase& c : cases)
    {
        orvex_wstring text = W(c.m_in);
        VLegacyReplacer::FixDateAndTimestampSyntax(text);
        EXPECT_EQ(c.m_out, text.GetAsUTF8()) << c.m_in;
    }
}
