// SQL-to-C conversions through the converter factory's table: exact output bytes, lengths and
// outcomes per pair, NULL, length-only calls, and every built cell once.
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/orvex_wstring.h"

#include "ConversionTestSupport.h"
#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Orvex::Support;
using namespace std::string_literals;
using SqlToCTest::B;
using SqlToCTest::Date;
using SqlToCTest::E;
using SqlToCTest::GUID_TEXT;
using SqlToCTest::GUID_VALUE;
using SqlToCTest::Hex;
using SqlToCTest::Interval;
using SqlToCTest::Numeric;
using SqlToCTest::Padded;
using SqlToCTest::Stamp;
using SqlToCTest::Time;
using SqlToCTest::U16;

namespace
{
    // One row of the conversion table, filled by position as an aggregate. The nine fields up to
    // state are given in every row, and the four after it default to "leave the description
    // alone". A row that sets just the SQL precision must therefore spell out the three before it,
    // as in -1, KEEP_SCALE, -1, 3. Adding or moving a field shifts the meaning of existing rows,
    // and many of the values are integers that would still compile in the wrong slot.
    struct Case
    {
        // Serves as the printed form of the row in the test listing and as the message of each
        // failed check, so it should name the row on its own. The number in many labels, as in
        // "date to char, 10", is the capacity, but in others it is a precision.
        const char* what;
        // An ODBC SQL type code. It does not tell signed from unsigned, so SQL_BIGINT stands for
        // both the row with source -2^63 and the one with 2^63, and the flag below separates them.
        std::int16_t sql;
        // Matters where the same bytes mean two numbers: one byte 0xC8 under SQL_TINYINT is 200
        // with the flag set. The rows for types without signedness pass false.
        bool isUnsigned;
        // The SQL value as raw bytes in memory layout, so its width has to match the type:
        // SQL_REAL rows hold a 4-byte float, SQL_FLOAT and SQL_DOUBLE rows an 8-byte double.
        // Literals with zero bytes need the s suffix, since building a string from a plain literal
        // stops at the first zero. "a\0b\0"s is four bytes of wide text, while without the suffix
        // it would be the single byte a.
        std::string source;
        // An ODBC C type code. The integer codes carry their own sign, as SQL_C_SBIGINT and
        // SQL_C_UBIGINT do, so the target side has no separate flag.
        std::int16_t c;
        // Counted in bytes, also for wide text, and including the terminator. "12345" as
        // SQL_C_WCHAR takes 10 bytes plus 2 for the terminator: 12 succeeds and 11 gives 22003.
        // For text that may be cut, the room needed is what must survive: -123.456 gives "-123" in
        // 5 bytes, but in 4 the whole part and its terminator no longer fit, and the row expects
        // 22003 instead of a wrong number.
        SQLLEN capacity;
        // The leading bytes of the buffer after the call.
        std::string out;
        // The length the call reports, in bytes and without the terminator. Where text is cut it
        // stays the full length: two binary bytes need 4 hex digits, so 4 is expected at
        // capacities 5, 4, 2 and 0 alike. After a refusal the value depends on the pair. A date
        // into 21 bytes of wide text reports its 20 bytes of text, while a GUID into 73 bytes
        // reports 73, the capacity, and not the 72 of its text. Take it from a neighbouring row of
        // the same pair.
        SQLLEN length;
        // "" for success.
        const char* state;
        // The C description's precision, scale and interval leading precision; the defaults keep the description's.
        std::int16_t precision = -1;
        // Has its own marker because a negative scale is a real request. With scale -2 the integer
        // 12300 is stored as 123, and 12345 is refused with 22003 as its last two digits cannot be
        // kept. Scale 2 goes the other way: 123 becomes 12300, which just fits precision 5.
        std::int16_t scale = SqlToCTest::KEEP_SCALE;
        // Limits the digits of an interval's first field. 123.75 to days is refused with 22015
        // under the default, but with 3 here it becomes 123 days and 01S07 for the lost 0.75. The
        // limit applies after the units are converted: 1000003 minutes are 694 days and 10 hours,
        // so it is the 694 that needs three digits.
        std::int32_t leading = -1;
        // The SQL description's precision; -1 keeps the default.
        std::int16_t sqlPrecision = -1;
    };

    // Used as a source and never as an expected output, so no row depends on the exact bit pattern
    // of a NaN that a converter produces. The rows expect the text "NaN" when there is room for
    // four bytes, and 22003 for an integer target, which has no value for it.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // Eight bytes wide, so it fits sources and SQL_C_DOUBLE results. The row from 1e39 to
    // SQL_C_FLOAT needs a 4-byte infinity and takes it from numeric_limits<float>. The negated
    // value is used for the "-INFINITY" text.
    const double Inf = std::numeric_limits<double>::infinity();

    // Most rows sit in pairs on either side of a limit, so keep both when changing one. The same
    // number may end differently by source type. The double 2147483647.5 to SQL_C_SLONG is
    // refused, although cutting it would give a value in range, and -2147483647.9 is cut to
    // -2147483647 with 01S07. The double -0.5 to an unsigned target gives 22003, while the text
    // "-0.5" and the exact numeric -0.5 give 0 with 01S07. Do not carry an expectation from one
    // source type to another without checking.
    const Case s_cases[] = {
        // Identity copies.
        {"bit 1", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_BIT, 1, "\x01"s, 1, ""},
        {"tinyint 200 as unsigned", SQL_TINYINT, true, B<std::uint8_t>(200), SQL_C_UTINYINT, 1, "\xC8"s, 1, ""},
        {"bigint min", SQL_BIGINT, false, B(std::numeric_limits<std::int64_t>::min()), SQL_C_SBIGINT, 8,
            B(std::numeric_limits<std::int64_t>::min()), 8, ""},
        {"double copy", SQL_DOUBLE, false, B(0.1), SQL_C_DOUBLE, 8, B(0.1), 8, ""},
        // Numbers into multi-field intervals: refused, buffer untouched.
        {"integer to day-second", SQL_INTEGER, false, B<std::int32_t>(0), SQL_C_INTERVAL_DAY_TO_SECOND, 28,
            std::string(28, '\xEE'), 28, "22015"},
        {"double to year-month", SQL_DOUBLE, false, B(1.0), SQL_C_INTERVAL_YEAR_TO_MONTH, 28, "", 28, "22015"},
        // Bit.
        {"bit to char", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_CHAR, 2, "1\0"s, 1, ""},
        {"bit to char, no room", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_CHAR, 1, "\xEE"s, 1, "22003"},
        {"bit to wchar", SQL_BIT, false, B<std::uint8_t>(0), SQL_C_WCHAR, 4, "0\0\0\0"s, 2, ""},
        {"bit to wchar, short", SQL_BIT, false, B<std::uint8_t>(0), SQL_C_WCHAR, 3, "\0\0\0\xEE"s, 2, "22003"},
        {"bit to numeric", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_NUMERIC, 19, Numeric(1, 0, 1, 1), 19, ""},
        {"bit to double", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_DOUBLE, 8, B(1.0), 8, ""},
        {"bit to ubigint", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_UBIGINT, 8, B<std::uint64_t>(1), 8, ""},
        {"bit to minute", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_INTERVAL_MINUTE, 28,
            Interval(5, 0, 0, 0, 1, 0, 0), 28, ""},
        {"bit to binary", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_BINARY, 1, "\x01"s, 1, ""},
        {"bit to binary, no room", SQL_BIT, false, B<std::uint8_t>(1), SQL_C_BINARY, 0, "", 1, "22003"},
        // Integers to numbers.
        {"sbigint min to ubigint", SQL_BIGINT, false, B(std::numeric_limits<std::int64_t>::min()), SQL_C_UBIGINT, 8,
            std::string(8, '\xEE'), 8, "22003"},
        {"ubigint 2^63 to sbigint", SQL_BIGINT, true, B<std::uint64_t>(9223372036854775808ull), SQL_C_SBIGINT, 8,
            "", 8, "22003"},
        {"ubigint 2^63-1 to sbigint", SQL_BIGINT, true, B<std::uint64_t>(9223372036854775807ull), SQL_C_SBIGINT, 8,
            B<std::int64_t>(9223372036854775807ll), 8, ""},
        {"sbigint 2^31 to slong", SQL_BIGINT, false, B<std::int64_t>(2147483648ll), SQL_C_SLONG, 4, "", 4, "22003"},
        {"sbigint -2^31 to slong", SQL_BIGINT, false, B<std::int64_t>(-2147483648ll), SQL_C_SLONG, 4,
            B<std::int32_t>(-2147483647 - 1), 4, ""},
        {"sbigint -2^31-1 to slong", SQL_BIGINT, false, B<std::int64_t>(-2147483649ll), SQL_C_SLONG, 4, "", 4,
            "22003"},
        {"usmallint 32768 to sshort", SQL_SMALLINT, true, B<std::uint16_t>(32768), SQL_C_SSHORT, 2, "", 2, "22003"},
        {"ssmallint -1 to ushort", SQL_SMALLINT, false, B<std::int16_t>(-1), SQL_C_USHORT, 2, "", 2, "22003"},
        {"ssmallint -1 to slong", SQL_SMALLINT, false, B<std::int16_t>(-1), SQL_C_SLONG, 4, B<std::int32_t>(-1), 4,
            ""},
        {"stinyint -1 to bit", SQL_TINYINT, false, B<std::int8_t>(-1), SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"stinyint 2 to bit", SQL_TINYINT, false, B<std::int8_t>(2), SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"integer to float", SQL_INTEGER, false, B<std::int32_t>(16777217), SQL_C_FLOAT, 4, B(16777216.0f), 4, ""},
        {"ubigint max to double", SQL_BIGINT, true, B(std::numeric_limits<std::uint64_t>::max()), SQL_C_DOUBLE, 8,
            B(18446744073709551616.0), 8, ""},
        {"integer 999 to numeric(3,0)", SQL_INTEGER, false, B<std::int32_t>(999), SQL_C_NUMERIC, 19,
            Numeric(3, 0, 1, 999), 19, "", 3, 0},
        {"integer 1000 to numeric(3,0)", SQL_INTEGER, false, B<std::int32_t>(1000), SQL_C_NUMERIC, 19, "", 19,
            "22003", 3, 0},
        {"integer 123 to numeric(5,2)", SQL_INTEGER, false, B<std::int32_t>(123), SQL_C_NUMERIC, 19,
            Numeric(5, 2, 1, 12300), 19, "", 5, 2},
        {"integer 12300 to numeric(5,-2)", SQL_INTEGER, false, B<std::int32_t>(12300), SQL_C_NUMERIC, 19,
            Numeric(5, -2, 1, 123), 19, "", 5, -2},
        {"integer 12345 to numeric(5,-2)", SQL_INTEGER, false, B<std::int32_t>(12345), SQL_C_NUMERIC, 19, "", 19,
            "22003", 5, -2},
        {"integer -42 to numeric(3,0)", SQL_INTEGER, false, B<std::int32_t>(-42), SQL_C_NUMERIC, 19,
            Numeric(3, 0, 0, 42), 19, "", 3, 0},
        // Integers to text and intervals.
        {"bigint min to char", SQL_BIGINT, false, B(std::numeric_limits<std::int64_t>::min()), SQL_C_CHAR, 21,
            "-9223372036854775808\0"s, 20, ""},
        {"bigint min to char, no room for NUL", SQL_BIGINT, false, B(std::numeric_limits<std::int64_t>::min()),
            SQL_C_CHAR, 20, "", 20, "22003"},
        {"ubigint max to char", SQL_BIGINT, true, B(std::numeric_limits<std::uint64_t>::max()), SQL_C_CHAR, 21,
            "18446744073709551615\0"s, 20, ""},
        {"integer 0 to char", SQL_INTEGER, false, B<std::int32_t>(0), SQL_C_CHAR, 2, "0\0"s, 1, ""},
        {"integer 0 to char, capacity 1", SQL_INTEGER, false, B<std::int32_t>(0), SQL_C_CHAR, 1, "", 1, "22003"},
        {"integer 0 to char, capacity 0", SQL_INTEGER, false, B<std::int32_t>(0), SQL_C_CHAR, 0, "", 0, "22003"},
        {"smallint -5 to char, capacity 2", SQL_SMALLINT, false, B<std::int16_t>(-5), SQL_C_CHAR, 2, "", 2, "22003"},
        {"uinteger 12345 to wchar", SQL_INTEGER, true, B<std::uint32_t>(12345), SQL_C_WCHAR, 12,
            U16("12345") + "\0\0"s, 10, ""},
        {"uinteger 12345 to wchar, short", SQL_INTEGER, true, B<std::uint32_t>(12345), SQL_C_WCHAR, 11,
            std::string(11, '\0') + "\xEE"s, 10, "22003"},
        {"integer -42 to hour", SQL_INTEGER, false, B<std::int32_t>(-42), SQL_C_INTERVAL_HOUR, 28,
            Interval(4, 1, 0, 42, 0, 0, 0), 28, ""},
        {"smallint -123 to day, precision 2", SQL_SMALLINT, false, B<std::int16_t>(-123), SQL_C_INTERVAL_DAY, 28,
            Interval(3, 1, 0, 0, 0, 0, 0), 28, "22015"},
        // Approximate numbers to numbers and intervals.
        {"double 2147483647 to slong", SQL_DOUBLE, false, B(2147483647.0), SQL_C_SLONG, 4, B<std::int32_t>(2147483647),
            4, ""},
        {"double 2147483647.5 to slong", SQL_DOUBLE, false, B(2147483647.5), SQL_C_SLONG, 4, "", 4, "22003"},
        {"double -2147483648.5 to slong", SQL_DOUBLE, false, B(-2147483648.5), SQL_C_SLONG, 4, "", 4, "22003"},
        {"double -2147483647.9 to slong", SQL_DOUBLE, false, B(-2147483647.9), SQL_C_SLONG, 4,
            B<std::int32_t>(-2147483647), 4, "01S07"},
        {"double -0.5 to ulong", SQL_DOUBLE, false, B(-0.5), SQL_C_ULONG, 4, "", 4, "22003"},
        {"double -0.0 to ulong", SQL_DOUBLE, false, B(-0.0), SQL_C_ULONG, 4, B<std::uint32_t>(0), 4, ""},
        {"double 2.5 to sshort", SQL_DOUBLE, false, B(2.5), SQL_C_SSHORT, 2, B<std::int16_t>(2), 2, "01S07"},
        {"double 2^63 to sbigint", SQL_DOUBLE, false, B(9223372036854775808.0), SQL_C_SBIGINT, 8, "", 8, "22003"},
        {"double below 2^63 to sbigint", SQL_DOUBLE, false, B(9223372036854774784.0), SQL_C_SBIGINT, 8,
            B<std::int64_t>(9223372036854774784ll), 8, ""},
        {"double 2^64 to ubigint", SQL_DOUBLE, false, B(18446744073709551616.0), SQL_C_UBIGINT, 8, "", 8, "22003"},
        {"double 2^63 to ubigint", SQL_DOUBLE, false, B(9223372036854775808.0), SQL_C_UBIGINT, 8,
            B<std::uint64_t>(9223372036854775808ull), 8, ""},
        {"real 2^31 to slong", SQL_REAL, false, B(2147483648.0f), SQL_C_SLONG, 4, "", 4, "22003"},
        {"real 2147483520 to slong", SQL_REAL, false, B(2147483520.0f), SQL_C_SLONG, 4, B<std::int32_t>(2147483520),
            4, ""},
        {"double inf to integer", SQL_DOUBLE, false, B(Inf), SQL_C_STINYINT, 1, "", 1, "22003"},
        {"double NaN to integer", SQL_DOUBLE, false, B(NaN), SQL_C_SLONG, 4, "\xEE"s, 4, "22003"},
        {"double 0.5 to bit", SQL_DOUBLE, false, B(0.5), SQL_C_BIT, 1, "\x00"s, 1, "01S07"},
        {"double 1.999 to bit", SQL_DOUBLE, false, B(1.999), SQL_C_BIT, 1, "\x01"s, 1, "01S07"},
        {"double 2 to bit", SQL_DOUBLE, false, B(2.0), SQL_C_BIT, 1, "", 1, "22003"},
        {"double 1e39 to float", SQL_DOUBLE, false, B(1e39), SQL_C_FLOAT, 4, B(std::numeric_limits<float>::infinity()),
            4, "22003"},
        {"double 1e-50 to float", SQL_DOUBLE, false, B(1e-50), SQL_C_FLOAT, 4, B(0.0f), 4, ""},
        {"real 0.1 to double", SQL_REAL, false, B(0.1f), SQL_C_DOUBLE, 8, B(static_cast<double>(0.1f)), 8, ""},
        {"double 12.75 to day", SQL_DOUBLE, false, B(12.75), SQL_C_INTERVAL_DAY, 28, Interval(3, 0, 12, 0, 0, 0, 0), 28,
            "01S07"},
        {"double -12.75 to day", SQL_DOUBLE, false, B(-12.75), SQL_C_INTERVAL_DAY, 28, Interval(3, 1, 12, 0, 0, 0, 0),
            28, "01S07"},
        {"double 100 to day", SQL_DOUBLE, false, B(100.0), SQL_C_INTERVAL_DAY, 28, Interval(3, 0, 0, 0, 0, 0, 0), 28,
            "22015"},
        {"double 999999999.5 to second", SQL_DOUBLE, false, B(999999999.5), SQL_C_INTERVAL_SECOND, 28, "", 28,
            "22015"},
        {"real 1e9 to year", SQL_REAL, false, B(1e9f), SQL_C_INTERVAL_YEAR, 28, "", 28, "22015"},
        // Approximate numbers to text.
        {"double 0.1 to char", SQL_DOUBLE, false, B(0.1), SQL_C_CHAR, 32, "0.1\0"s, 3, ""},
        {"double 1e20 to char", SQL_DOUBLE, false, B(1e20), SQL_C_CHAR, 32, "1e+020\0"s, 6, ""},
        {"double -0 to char", SQL_DOUBLE, false, B(-0.0), SQL_C_CHAR, 32, "0\0"s, 1, ""},
        {"double 1e-5 to char", SQL_DOUBLE, false, B(1e-5), SQL_C_CHAR, 32, "0.00001\0"s, 7, ""},
        {"double 1.2e17 to char", SQL_DOUBLE, false, B(123456789012345678.0), SQL_C_CHAR, 32,
            "1.23456789012346e+017\0"s, 21, ""},
        {"double NaN to char", SQL_DOUBLE, false, B(NaN), SQL_C_CHAR, 4, "NaN\0"s, 3, ""},
        {"double NaN to char, short", SQL_DOUBLE, false, B(NaN), SQL_C_CHAR, 3, "\xEE"s, 3, "22003"},
        {"double -inf to char", SQL_DOUBLE, false, B(-Inf), SQL_C_CHAR, 10, "-INFINITY\0"s, 9, ""},
        {"double -123.456 to char, 5", SQL_DOUBLE, false, B(-123.456), SQL_C_CHAR, 5, "-123\0"s, 8, "01S07"},
        {"double -123.456 to char, 4", SQL_DOUBLE, false, B(-123.456), SQL_C_CHAR, 4, "\xEE"s, 8, "22003"},
        {"double 123.456 to char, 5", SQL_DOUBLE, false, B(123.456), SQL_C_CHAR, 5, "123.\0"s, 7, "01S07"},
        {"double 123.456 to char, 3", SQL_DOUBLE, false, B(123.456), SQL_C_CHAR, 3, "", 7, "22003"},
        {"exponent text is never cut", SQL_DOUBLE, false, B(123456789012345678.0), SQL_C_CHAR, 5, "\xEE"s, 21,
            "22003"},
        {"double 0.00001 to char, 2", SQL_DOUBLE, false, B(1e-5), SQL_C_CHAR, 2, "0\0"s, 7, "01S07"},
        {"double 0.1 to wchar", SQL_DOUBLE, false, B(0.1), SQL_C_WCHAR, 8, U16("0.1") + "\0\0"s, 6, ""},
        {"double 0.1 to wchar, 6", SQL_DOUBLE, false, B(0.1), SQL_C_WCHAR, 6, U16("0.") + "\0\0"s, 6, "01S07"},
        {"double 0.1 to wchar, 3", SQL_DOUBLE, false, B(0.1), SQL_C_WCHAR, 3, "", 6, "22003"},
        {"real 0.1 to char", SQL_REAL, false, B(0.1f), SQL_C_CHAR, 32, "0.1\0"s, 3, ""},
        {"real 16777216 to char", SQL_REAL, false, B(16777216.0f), SQL_C_CHAR, 32, "16777216\0"s, 8, ""},
        {"real 1e10 to char", SQL_REAL, false, B(1e10f), SQL_C_CHAR, 32, "1e+010\0"s, 6, ""},
        {"float like double", SQL_FLOAT, false, B(1e20), SQL_C_CHAR, 32, "1e+020\0"s, 6, ""},
        // Binary values.
        {"binary to char", SQL_BINARY, false, "\x01\xAB"s, SQL_C_CHAR, 5, "01AB\0"s, 4, ""},
        {"binary to char, 4", SQL_BINARY, false, "\x01\xAB"s, SQL_C_CHAR, 4, "01\0\xEE"s, 4, "01004"},
        {"binary to char, 2", SQL_BINARY, false, "\x01\xAB"s, SQL_C_CHAR, 2, "\0\xEE"s, 4, "01004"},
        {"binary to char, 0", SQL_BINARY, false, "\x01\xAB"s, SQL_C_CHAR, 0, "\xEE"s, 4, "01004"},
        {"empty binary to char", SQL_VARBINARY, false, "", SQL_C_CHAR, 1, "\0"s, 0, ""},
        {"byte FF to wchar", SQL_VARBINARY, false, "\xFF"s, SQL_C_WCHAR, 6, "F\0F\0\0\0"s, 4, ""},
        {"byte FF to wchar, 5", SQL_VARBINARY, false, "\xFF"s, SQL_C_WCHAR, 5, "\0\0\xEE"s, 4, "01004"},
        {"varchar to binary, 2", SQL_VARCHAR, false, "abc", SQL_C_BINARY, 2, "ab\xEE"s, 3, "01004"},
        {"varchar to binary, 4", SQL_VARCHAR, false, "abc", SQL_C_BINARY, 4, "abc\xEE"s, 3, ""},
        {"wchar to binary, 3", SQL_WCHAR, false, "a\0b\0"s, SQL_C_BINARY, 3, "a\0b\xEE"s, 4, "01004"},
        {"integer image", SQL_INTEGER, false, B<std::int32_t>(-2), SQL_C_BINARY, 4, B<std::int32_t>(-2), 4, ""},
        {"integer image, short", SQL_INTEGER, false, B<std::int32_t>(-2), SQL_C_BINARY, 3, "\xEE"s, 3, "22003"},
        // Character text to numbers, bit and GUID.
        {"text 42 to slong", SQL_VARCHAR, false, "  42  ", SQL_C_SLONG, 4, B<std::int32_t>(42), 4, ""},
        {"text 4.7 to sshort", SQL_VARCHAR, false, "4.7", SQL_C_SSHORT, 2, B<std::int16_t>(4), 2, "01S07"},
        {"text -4.7 to sshort", SQL_VARCHAR, false, "-4.7", SQL_C_SSHORT, 2, B<std::int16_t>(-4), 2, "01S07"},
        {"text -0.5 to ulong", SQL_VARCHAR, false, "-0.5", SQL_C_ULONG, 4, B<std::uint32_t>(0), 4, "01S07"},
        {"text -1 to ulong", SQL_VARCHAR, false, "-1", SQL_C_ULONG, 4, "\xEE"s, 4, "22003"},
        {"text 128 to stinyint", SQL_VARCHAR, false, "128", SQL_C_STINYINT, 1, "\xEE"s, 1, "22003"},
        {"text 4294967295 to ulong", SQL_VARCHAR, false, "4294967295", SQL_C_ULONG, 4, B<std::uint32_t>(4294967295u),
            4, ""},
        {"text bigint min", SQL_VARCHAR, false, "-9223372036854775808", SQL_C_SBIGINT, 8,
            B(std::numeric_limits<std::int64_t>::min()), 8, ""},
        {"text 1e3 to slong", SQL_VARCHAR, false, "1e3", SQL_C_SLONG, 4, B<std::int32_t>(1000), 4, ""},
        {"text inf to sbigint", SQL_VARCHAR, false, "inf", SQL_C_SBIGINT, 8, "", 8, "22003"},
        {"text nan to sbigint", SQL_VARCHAR, false, "nan", SQL_C_SBIGINT, 8, "", 8, "22003"},
        {"text -Inf to sbigint", SQL_VARCHAR, false, "-Inf", SQL_C_SBIGINT, 8, "", 8, "22003"},
        {"text in to sbigint", SQL_VARCHAR, false, "in", SQL_C_SBIGINT, 8, "", 8, "22018"},
        {"text 12a to slong", SQL_VARCHAR, false, "12a", SQL_C_SLONG, 4, "", 4, "22018"},
        {"blank text to slong", SQL_VARCHAR, false, "   ", SQL_C_SLONG, 4, "", 4, "22018"},
        {"200 digits to slong", SQL_VARCHAR, false, std::string(200, '7'), SQL_C_SLONG, 4, "", 4, "22018"},
        {"200 digits to numeric", SQL_VARCHAR, false, std::string(200, '7'), SQL_C_NUMERIC, 19, "", 19, "22003"},
        {"text 12.345 to numeric(5,2)", SQL_VARCHAR, false, "12.345", SQL_C_NUMERIC, 19, Numeric(5, 2, 1, 1234), 19,
            "01S07", 5, 2},
        {"text 123456 to numeric(5,0)", SQL_VARCHAR, false, "123456", SQL_C_NUMERIC, 19, "", 19, "22003", 5, 0},
        {"text -0.05 to numeric(4,2)", SQL_VARCHAR, false, "-0.05", SQL_C_NUMERIC, 19, Numeric(4, 2, 0, 5), 19, "", 4,
            2},
        {"text 0.5 to bit", SQL_VARCHAR, false, "0.5", SQL_C_BIT, 1, "\x00"s, 1, "01S07"},
        {"text 1.5 to bit", SQL_VARCHAR, false, "1.5", SQL_C_BIT, 1, "\x01"s, 1, "01S07"},
        {"empty text to bit", SQL_VARCHAR, false, "", SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"text 2 to bit", SQL_VARCHAR, false, "2", SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"text x to bit", SQL_VARCHAR, false, "x", SQL_C_BIT, 1, "\xEE"s, 1, "22018"},
        {"text 1.5 to double", SQL_VARCHAR, false, " 1.5 ", SQL_C_DOUBLE, 8, B(1.5), 8, ""},
        {"text 1e39 to float", SQL_VARCHAR, false, "1e39", SQL_C_FLOAT, 4, "\xEE"s, 4, "22003"},
        {"text 1e-50 to float", SQL_VARCHAR, false, "1e-50", SQL_C_FLOAT, 4, B(0.0f), 4, ""},
        {"text INFINITY to double", SQL_VARCHAR, false, "INFINITY", SQL_C_DOUBLE, 8, B(Inf), 8, ""},
        {"text 0x10 to double", SQL_VARCHAR, false, "0x10", SQL_C_DOUBLE, 8, "\xEE"s, 8, "22018"},
        {"guid escape", SQL_VARCHAR, false, "{guid '01234567-89ab-CDEF-0123-456789abcdef'}", SQL_C_GUID, 16,
            "\x67\x45\x23\x01\xAB\x89\xEF\xCD\x01\x23\x45\x67\x89\xAB\xCD\xEF"s, 16, ""},
        {"guid braces", SQL_VARCHAR, false, "{01234567-89ab-CDEF-0123-456789abcdef}", SQL_C_GUID, 16,
            "\x67\x45\x23\x01\xAB\x89\xEF\xCD\x01\x23\x45\x67\x89\xAB\xCD\xEF"s, 16, ""},
        {"guid escape without blank", SQL_VARCHAR, false, "{guid'01234567-89ab-CDEF-0123-456789abcdef'}", SQL_C_GUID,
            16, "\xEE"s, 16, "22003"},
        {"wide text 42 to slong", SQL_WVARCHAR, false, "4\0002\000"s, SQL_C_SLONG, 4, B<std::int32_t>(42), 4, ""},
        {"wide non-ASCII to slong", SQL_WVARCHAR, false, "4\000\xE9\000"s, SQL_C_SLONG, 4, "\xEE"s, 4, "22018"},
        // Dates, times and timestamps.
        {"date to char", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_CHAR, 11, "2024-03-05\0"s, 10, ""},
        {"date to char, 10", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_CHAR, 10, "\xEE"s, 10, "22003"},
        {"negative year", SQL_TYPE_DATE, false, Date(-44, 3, 15), SQL_C_CHAR, 12, "-0044-03-15\0"s, 11, ""},
        {"date to wchar", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_WCHAR, 22, U16("2024-03-05") + "\0\0"s, 20, ""},
        {"date to wchar, 21", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_WCHAR, 21, std::string(21, '\0'), 20,
            "22003"},
        {"invalid date", SQL_TYPE_DATE, false, Date(2023, 2, 29), SQL_C_CHAR, 11, "\xEE"s, 11, "22008"},
        {"date to timestamp", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_TYPE_TIMESTAMP, 16,
            Stamp(2024, 3, 5, 0, 0, 0, 0), 16, ""},
        {"date copy", SQL_TYPE_DATE, false, Date(2024, 3, 5), SQL_C_TYPE_DATE, 6, Date(2024, 3, 5), 6, ""},
        {"time p3 to char, 13", SQL_TYPE_TIME, false, Time(12, 34, 56, 789000000), SQL_C_CHAR, 13, "12:34:56.789\0"s,
            12, "", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"time p3 to char, 11", SQL_TYPE_TIME, false, Time(12, 34, 56, 789000000), SQL_C_CHAR, 11, "12:34:56.7\0"s, 12,
            "01004", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"time p3 to char, 10", SQL_TYPE_TIME, false, Time(12, 34, 56, 789000000), SQL_C_CHAR, 10, "12:34:56\0"s, 12,
            "01004", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"time p3 to char, 9", SQL_TYPE_TIME, false, Time(12, 34, 56, 789000000), SQL_C_CHAR, 9, "\xEE"s, 12, "22003",
            -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"time zero fraction", SQL_TYPE_TIME, false, Time(12, 34, 56, 0), SQL_C_CHAR, 9, "12:34:56\0"s, 8, "", -1,
            SqlToCTest::KEEP_SCALE, -1, 3},
        {"time digits beyond the precision", SQL_TYPE_TIME, false, Time(12, 34, 56, 123456789), SQL_C_CHAR, 32,
            "12:34:56.123\0"s, 12, "01004", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"time 24:00:00", SQL_TYPE_TIME, false, Time(24, 0, 0, 0), SQL_C_CHAR, 32, "\xEE"s, 32, "22008"},
        {"time 24:00:00 to time", SQL_TYPE_TIME, false, Time(24, 0, 0, 0), SQL_C_TYPE_TIME, 6, "\xEE"s, 6, "22008"},
        {"time to time", SQL_TYPE_TIME, false, Time(1, 2, 3, 5), SQL_C_TYPE_TIME, 6,
            B<std::uint16_t>(1) + B<std::uint16_t>(2) + B<std::uint16_t>(3), 6, "01S07"},
        {"timestamp to char, 27", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_CHAR, 27,
            "2024-01-02 03:04:05.500000\0"s, 26, "", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp to char, 23", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_CHAR, 23,
            "2024-01-02 03:04:05.50\0"s, 26, "", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp to char, 21", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_CHAR, 21,
            "2024-01-02 03:04:05\0"s, 26, "01004", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp to char, 20", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_CHAR, 20,
            "\xEE"s, 26, "22003", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp to wchar, 52", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_WCHAR, 52,
            std::string(52, '\0'), 52, "22003", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp to wchar, 54", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 500000000), SQL_C_WCHAR, 54,
            U16("2024-01-02 03:04:05.500000") + "\0\0"s, 52, "", -1, SqlToCTest::KEEP_SCALE, -1, 6},
        {"timestamp p3 to timestamp", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 123456789),
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(2024, 1, 2, 3, 4, 5, 123000000), 16, "01S07", -1, SqlToCTest::KEEP_SCALE, -1,
            3},
        {"timestamp p3 to timestamp, exact", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 3, 4, 5, 123000000),
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(2024, 1, 2, 3, 4, 5, 123000000), 16, "", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"timestamp p0 to timestamp", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 2, 29, 23, 59, 59, 999999999),
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(2024, 2, 29, 23, 59, 59, 0), 16, "01S07", -1, SqlToCTest::KEEP_SCALE, -1,
            0},
        {"timestamp p6 to timestamp", SQL_TYPE_TIMESTAMP, false, Stamp(1, 1, 1, 0, 0, 0, 123456789),
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(1, 1, 1, 0, 0, 0, 123456000), 16, "01S07", -1, SqlToCTest::KEEP_SCALE, -1,
            6},
        {"timestamp p9 to timestamp", SQL_TYPE_TIMESTAMP, false, Stamp(9999, 12, 31, 23, 59, 59, 123456789),
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(9999, 12, 31, 23, 59, 59, 123456789), 16, "", -1, SqlToCTest::KEEP_SCALE,
            -1, 9},
        {"midnight to date", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 0, 0, 0, 0), SQL_C_TYPE_DATE, 6,
            Date(2024, 1, 2), 6, ""},
        {"timestamp to date", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 1, 2, 0, 0, 0, 1), SQL_C_TYPE_DATE, 6,
            Date(2024, 1, 2), 6, "01S07"},
        {"invalid timestamp", SQL_TYPE_TIMESTAMP, false, Stamp(2024, 13, 2, 0, 0, 0, 0), SQL_C_CHAR, 32, "\xEE"s, 32,
            "22008"},
        // Exact numerics.
        {"1.50 to char, 10", SQL_DECIMAL, false, E("1.50"), SQL_C_CHAR, 10, "1.50\0"s, 4, ""},
        {"1.50 to char, 4", SQL_DECIMAL, false, E("1.50"), SQL_C_CHAR, 4, "1.5\0"s, 4, "01004"},
        {"1.50 to char, 3", SQL_DECIMAL, false, E("1.50"), SQL_C_CHAR, 3, "1\0"s, 4, "01004"},
        {"1.50 to char, 1", SQL_DECIMAL, false, E("1.50"), SQL_C_CHAR, 1, "\xEE"s, 4, "22003"},
        {"0.05 to char", SQL_NUMERIC, false, E("0.05"), SQL_C_CHAR, 10, ".05\0"s, 3, ""},
        {"-0.05 to char", SQL_NUMERIC, false, E("-0.05"), SQL_C_CHAR, 10, "-.05\0"s, 4, ""},
        {"zero scale 3", SQL_NUMERIC, false, E("0.000"), SQL_C_CHAR, 10, ".000\0"s, 4, ""},
        {"12300 with scale -2", SQL_NUMERIC, false, E("123e2"), SQL_C_CHAR, 10, "12300\0"s, 5, ""},
        {"numeric to wchar", SQL_NUMERIC, false, E("-12.5"), SQL_C_WCHAR, 12, U16("-12.5") + "\0\0"s, 10, ""},
        {"0.5 to bit", SQL_NUMERIC, false, E("0.5"), SQL_C_BIT, 1, "\x00"s, 1, "01S07"},
        {"1.5 to bit", SQL_NUMERIC, false, E("1.5"), SQL_C_BIT, 1, "\x01"s, 1, "01S07"},
        {"2 to bit", SQL_NUMERIC, false, E("2"), SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"-0.1 to bit", SQL_NUMERIC, false, E("-0.1"), SQL_C_BIT, 1, "\xEE"s, 1, "22003"},
        {"-0.5 to utinyint", SQL_NUMERIC, false, E("-0.5"), SQL_C_UTINYINT, 1, "\x00"s, 1, "01S07"},
        {"-1 to utinyint", SQL_NUMERIC, false, E("-1"), SQL_C_UTINYINT, 1, "", 1, "22003"},
        {"255.9 to utinyint", SQL_NUMERIC, false, E("255.9"), SQL_C_UTINYINT, 1, "\xFF"s, 1, "01S07"},
        {"256 to utinyint", SQL_NUMERIC, false, E("256"), SQL_C_UTINYINT, 1, "", 1, "22003"},
        {"-2.5 to slong", SQL_NUMERIC, false, E("-2.5"), SQL_C_SLONG, 4, B<std::int32_t>(-2), 4, "01S07"},
        {"12.345 to numeric(5,2)", SQL_NUMERIC, false, E("12.345"), SQL_C_NUMERIC, 19, Numeric(5, 2, 1, 1234), 19,
            "01S07", 5, 2},
        {"12.345 to numeric(3,2)", SQL_NUMERIC, false, E("12.345"), SQL_C_NUMERIC, 19, "", 19, "22003", 3, 2},
        {"1e39 to float", SQL_NUMERIC, false, E("1e39"), SQL_C_FLOAT, 4, B(0.0f), 4, "22003"},
        {"-1e-50 to float", SQL_NUMERIC, false, E("-1e-50"), SQL_C_FLOAT, 4, "", 4, ""},
        {"numeric to double", SQL_NUMERIC, false, E("12.5"), SQL_C_DOUBLE, 8, B(12.5), 8, ""},
        {"123.75 to day, 2", SQL_NUMERIC, false, E("123.75"), SQL_C_INTERVAL_DAY, 28, "", 28, "22015"},
        {"123.75 to day, 3", SQL_NUMERIC, false, E("123.75"), SQL_C_INTERVAL_DAY, 28, Interval(3, 0, 123, 0, 0, 0, 0),
            28, "01S07", -1, SqlToCTest::KEEP_SCALE, 3},
        {"-7.25 to second, 1", SQL_NUMERIC, false, E("-7.25"), SQL_C_INTERVAL_SECOND, 28, Interval(6, 1, 0, 0, 0, 7, 2),
            28, "01S07", 1},
        {"-7.25 to second, 3", SQL_NUMERIC, false, E("-7.25"), SQL_C_INTERVAL_SECOND, 28,
            Interval(6, 1, 0, 0, 0, 7, 250), 28, "", 3},
        // Character text to dates, times and timestamps.
        {"text to date", SQL_VARCHAR, false, " 2024-03-05 ", SQL_C_TYPE_DATE, 6, Date(2024, 3, 5), 6, ""},
        {"escape to date", SQL_VARCHAR, false, "{d '2024-03-05'}", SQL_C_TYPE_DATE, 6, Date(2024, 3, 5), 6, ""},
        {"timestamp text to date", SQL_VARCHAR, false, "2024-03-05 10:00:00", SQL_C_TYPE_DATE, 6, Date(2024, 3, 5), 6,
            "01S07"},
        {"bad text to date", SQL_VARCHAR, false, "abc", SQL_C_TYPE_DATE, 6, "\xEE"s, 6, "22018"},
        {"empty text to date", SQL_VARCHAR, false, "", SQL_C_TYPE_DATE, 6, "\xEE"s, 6, "22003"},
        {"text to time", SQL_VARCHAR, false, "10:20:30", SQL_C_TYPE_TIME, 6,
            B<std::uint16_t>(10) + B<std::uint16_t>(20) + B<std::uint16_t>(30), 6, ""},
        {"escape to time", SQL_VARCHAR, false, "{t '10:20:30'}", SQL_C_TYPE_TIME, 6,
            B<std::uint16_t>(10) + B<std::uint16_t>(20) + B<std::uint16_t>(30), 6, ""},
        {"fraction to time", SQL_VARCHAR, false, "10:20:30.5", SQL_C_TYPE_TIME, 6,
            B<std::uint16_t>(10) + B<std::uint16_t>(20) + B<std::uint16_t>(30), 6, "01S07"},
        {"date text to time", SQL_VARCHAR, false, "2024-03-05", SQL_C_TYPE_TIME, 6, "\xEE"s, 6, "22018"},
        {"text to timestamp", SQL_VARCHAR, false, "2024-01-01 10:20:30.1234567", SQL_C_TYPE_TIMESTAMP, 16,
            Stamp(2024, 1, 1, 10, 20, 30, 123456000), 16, "01S07", 6},
        {"escape to timestamp", SQL_VARCHAR, false, "{ts '2024-01-01 10:20:30'}", SQL_C_TYPE_TIMESTAMP, 16,
            Stamp(2024, 1, 1, 10, 20, 30, 0), 16, ""},
        // Fractions past nanoseconds (high-precision timestamps come as text) are cut, not refused.
        {"picoseconds to timestamp", SQL_VARCHAR, false, "2024-01-01 10:20:30.123456789012", SQL_C_TYPE_TIMESTAMP,
            16, Stamp(2024, 1, 1, 10, 20, 30, 123456789), 16, "01S07", 9},
        {"picoseconds to timestamp, zeros cut", SQL_VARCHAR, false, "2024-01-01 10:20:30.123456789000",
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(2024, 1, 1, 10, 20, 30, 123456789), 16, "", 9},
        {"picoseconds to timestamp, precision 3", SQL_VARCHAR, false, "2024-01-01 10:20:30.120000000000",
            SQL_C_TYPE_TIMESTAMP, 16, Stamp(2024, 1, 1, 10, 20, 30, 120000000), 16, "", 3},
        {"picoseconds with a letter to timestamp", SQL_VARCHAR, false, "2024-01-01 10:20:30.12345678901x",
            SQL_C_TYPE_TIMESTAMP, 16, "\xEE"s, 16, "22018", 9},
        {"picoseconds to time", SQL_VARCHAR, false, "10:20:30.000000000001", SQL_C_TYPE_TIME, 6,
            B<std::uint16_t>(10) + B<std::uint16_t>(20) + B<std::uint16_t>(30), 6, "01S07", 9},
        {"zero picoseconds to date", SQL_VARCHAR, false, "2024-03-05 00:00:00.000000000000", SQL_C_TYPE_DATE, 6,
            Date(2024, 3, 5), 6, ""},
        {"picoseconds to date", SQL_VARCHAR, false, "2024-03-05 00:00:00.000000000100", SQL_C_TYPE_DATE, 6,
            Date(2024, 3, 5), 6, "01S07"},
        {"wide text to date", SQL_WVARCHAR, false, U16("2024-03-05"), SQL_C_TYPE_DATE, 6, Date(2024, 3, 5), 6, ""},
        // Intervals to intervals: SQL values are their 32-bit fields, then the negative flag.
        {"hour 25 to day", SQL_INTERVAL_HOUR, false, B<std::uint32_t>(25) + B<std::uint32_t>(0), SQL_C_INTERVAL_DAY, 28,
            Interval(3, 0, 1, 0, 0, 0, 0), 28, "01S07"},
        {"hour -5 to day", SQL_INTERVAL_HOUR, false, B<std::uint32_t>(5) + B<std::uint32_t>(1), SQL_C_INTERVAL_DAY, 28,
            Interval(3, 1, 0, 0, 0, 0, 0), 28, "01S07"},
        {"hour 25 to day-hour", SQL_INTERVAL_HOUR, false, B<std::uint32_t>(25) + B<std::uint32_t>(0),
            SQL_C_INTERVAL_DAY_TO_HOUR, 28, Interval(8, 0, 1, 1, 0, 0, 0), 28, ""},
        {"minute to day-hour", SQL_INTERVAL_MINUTE, false, B<std::uint32_t>(1000003) + B<std::uint32_t>(0),
            SQL_C_INTERVAL_DAY_TO_HOUR, 28, Interval(8, 0, 694, 10, 0, 0, 0), 28, "22015"},
        {"minute to day-hour, wide", SQL_INTERVAL_MINUTE, false, B<std::uint32_t>(1000003) + B<std::uint32_t>(0),
            SQL_C_INTERVAL_DAY_TO_HOUR, 28, Interval(8, 0, 694, 10, 0, 0, 0), 28, "01S07", -1, SqlToCTest::KEEP_SCALE,
            3},
        {"second to day-second", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(1000003) + B<std::uint32_t>(0) + B<std::uint32_t>(0), SQL_C_INTERVAL_DAY_TO_SECOND, 28,
            Interval(10, 0, 11, 13, 46, 43, 0), 28, ""},
        {"day-hour to hour", SQL_INTERVAL_DAY_TO_HOUR, false,
            B<std::uint32_t>(2) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_INTERVAL_HOUR, 28,
            Interval(4, 0, 0, 51, 0, 0, 0), 28, ""},
        {"day-hour to hour, precision 1", SQL_INTERVAL_DAY_TO_HOUR, false,
            B<std::uint32_t>(2) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_INTERVAL_HOUR, 28,
            Interval(4, 0, 0, 51, 0, 0, 0), 28, "22015", -1, SqlToCTest::KEEP_SCALE, 1},
        {"day 50000 to second", SQL_INTERVAL_DAY, false, B<std::uint32_t>(50000) + B<std::uint32_t>(0),
            SQL_C_INTERVAL_SECOND, 28, "", 28, "22015", -1, SqlToCTest::KEEP_SCALE, 9},
        {"year-month to year", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(5) + B<std::uint32_t>(0), SQL_C_INTERVAL_YEAR, 28,
            Interval(1, 0, 3, 0, 0, 0, 0), 28, "01S07"},
        {"year-month to month", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(5) + B<std::uint32_t>(0), SQL_C_INTERVAL_MONTH, 28,
            Interval(2, 0, 0, 41, 0, 0, 0), 28, ""},
        {"month to year-month", SQL_INTERVAL_MONTH, false, B<std::uint32_t>(25) + B<std::uint32_t>(0),
            SQL_C_INTERVAL_YEAR_TO_MONTH, 28, Interval(7, 0, 2, 1, 0, 0, 0), 28, ""},
        {"day 123 to day", SQL_INTERVAL_DAY, false, B<std::uint32_t>(123) + B<std::uint32_t>(1), SQL_C_INTERVAL_DAY, 28,
            Interval(3, 1, 123, 0, 0, 0, 0), 28, "22015"},
        {"second fraction 6 to 3", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(1) + B<std::uint32_t>(123456) + B<std::uint32_t>(0), SQL_C_INTERVAL_SECOND, 28,
            Interval(6, 0, 0, 0, 0, 1, 123), 28, "01S07", 3, SqlToCTest::KEEP_SCALE, -1, 6},
        {"second fraction 3 to 6", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(1) + B<std::uint32_t>(123) + B<std::uint32_t>(0), SQL_C_INTERVAL_SECOND, 28,
            Interval(6, 0, 0, 0, 0, 1, 123000), 28, "", 6, SqlToCTest::KEEP_SCALE, -1, 3},
        // Intervals to text and numbers.
        {"day-second to char", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_CHAR, 15, "3 04:05:06.789\0"s, 14, "", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"day-second to char, 14", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_CHAR, 14, "3 04:05:06.78\0"s, 14, "01S07", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"day-second to char, cut after the point", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_CHAR, 12, "3 04:05:06.\0"s, 14, "01S07", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"day-second to wchar, cut after the point", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_WCHAR, 24, U16("3 04:05:06.") + "\0\0"s, 28, "01S07", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"day-second to char, cut at the point", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_CHAR, 11, "3 04:05:06\0"s, 14, "01S07", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"day-second to char, cut before the point", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(0),
            SQL_C_CHAR, 4, "\xEE"s, 14, "22003", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"negative day-second", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) + B<std::uint32_t>(6) +
                B<std::uint32_t>(789) + B<std::uint32_t>(1),
            SQL_C_CHAR, 32, "-3 04:05:06.789\0"s, 15, "", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"second 7.050", SQL_INTERVAL_SECOND, false, B<std::uint32_t>(7) + B<std::uint32_t>(50) + B<std::uint32_t>(0),
            SQL_C_CHAR, 32, "7.050\0"s, 5, "", -1, SqlToCTest::KEEP_SCALE, -1, 3},
        {"hour-second without fraction", SQL_INTERVAL_HOUR_TO_SECOND, false,
            B<std::uint32_t>(1) + B<std::uint32_t>(2) + B<std::uint32_t>(3) + B<std::uint32_t>(0) + B<std::uint32_t>(0),
            SQL_C_CHAR, 32, "1:02:03\0"s, 7, "", -1, SqlToCTest::KEEP_SCALE, -1, 0},
        {"year-month to char", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(5) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_CHAR, 5, "5-03\0"s, 4, ""},
        {"year-month to char, 4", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(5) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_CHAR, 4, "\xEE"s, 4, "22003"},
        {"day 365, leading precision 2", SQL_INTERVAL_DAY, false, B<std::uint32_t>(365) + B<std::uint32_t>(1),
            SQL_C_CHAR, 8, "-365\0"s, 4, ""},
        {"year-month to wchar", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(5) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_WCHAR, 10, U16("5-03") + "\0\0"s, 8,
            ""},
        {"year-month to wchar, 9", SQL_INTERVAL_YEAR_TO_MONTH, false,
            B<std::uint32_t>(5) + B<std::uint32_t>(3) + B<std::uint32_t>(0), SQL_C_WCHAR, 9, "\xEE"s, 8, "22003"},
        {"hour -128 to stinyint", SQL_INTERVAL_HOUR, false, B<std::uint32_t>(128) + B<std::uint32_t>(1),
            SQL_C_STINYINT, 1, B<std::int8_t>(-128), 1, ""},
        {"hour 128 to stinyint", SQL_INTERVAL_HOUR, false, B<std::uint32_t>(128) + B<std::uint32_t>(0),
            SQL_C_STINYINT, 1, "\xEE"s, 1, "22003"},
        {"negative to ulong", SQL_INTERVAL_MONTH, false, B<std::uint32_t>(1) + B<std::uint32_t>(1), SQL_C_ULONG, 4,
            "\xEE"s, 4, "22003"},
        {"second 12.5 to slong", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(12) + B<std::uint32_t>(5) + B<std::uint32_t>(0), SQL_C_SLONG, 4, B<std::int32_t>(12), 4,
            "01S07", -1, SqlToCTest::KEEP_SCALE, -1, 1},
        {"day 42 to numeric", SQL_INTERVAL_DAY, false, B<std::uint32_t>(42) + B<std::uint32_t>(0), SQL_C_NUMERIC, 19,
            Numeric(10, 2, 1, 4200), 19, "", 10, 2},
        {"day 123456 to numeric(5,2)", SQL_INTERVAL_DAY, false, B<std::uint32_t>(123456) + B<std::uint32_t>(0),
            SQL_C_NUMERIC, 19, "\xEE"s, 19, "22003", 5, 2},
        {"second 7.25 to numeric(10,4)", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(7) + B<std::uint32_t>(25) + B<std::uint32_t>(0), SQL_C_NUMERIC, 19,
            Numeric(10, 4, 1, 72500), 19, "", 10, 4, -1, 2},
        {"second 7.25 to numeric(10,1)", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(7) + B<std::uint32_t>(25) + B<std::uint32_t>(0), SQL_C_NUMERIC, 19, Numeric(10, 1, 1, 72), 19,
            "01S07", 10, 1, -1, 2},
        {"second fraction too wide", SQL_INTERVAL_SECOND, false,
            B<std::uint32_t>(7) + B<std::uint32_t>(1234) + B<std::uint32_t>(0), SQL_C_NUMERIC, 19, "\xEE"s, 19, "22015", 10,
            1, -1, 3},
        // GUIDs.
        {"guid to char", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_CHAR, 37, GUID_TEXT + "\0"s, 36, ""},
        {"guid to char, 36", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_CHAR, 36, "\xEE"s, 36, "22003"},
        {"guid to wchar", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_WCHAR, 74, U16(GUID_TEXT) + "\0\0"s, 72,
            ""},
        {"guid to wchar, 73", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_WCHAR, 73, "\xEE"s, 73, "22003"},
        {"guid to guid", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_GUID, 16, GUID_VALUE, 16, ""},
        {"guid image", SQL_GUID, false, GUID_VALUE + "\x01\0\0\0"s, SQL_C_BINARY, 20, GUID_VALUE + "\x01"s, 20, ""},
        // The padding of an image is written as zeros, whatever the value's memory holds there.
        {"guid image, padding", SQL_GUID, false, GUID_VALUE + "\x01\xAA\xBB\xCC"s, SQL_C_BINARY, 20,
            GUID_VALUE + "\x01\0\0\0"s, 20, ""},
        {"day image, padding", SQL_INTERVAL_DAY, false, B<std::uint32_t>(5) + "\x01\xAA\xBB\xCC"s, SQL_C_BINARY, 8,
            B<std::uint32_t>(5) + "\x01\0\0\0"s, 8, ""},
        {"day-second image, padding", SQL_INTERVAL_DAY_TO_SECOND, false,
            B<std::uint32_t>(1) + B<std::uint32_t>(2) + B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) +
                "\0\xAA\xBB\xCC"s,
            SQL_C_BINARY, 24,
            B<std::uint32_t>(1) + B<std::uint32_t>(2) + B<std::uint32_t>(3) + B<std::uint32_t>(4) + B<std::uint32_t>(5) +
                "\0\0\0\0"s,
            24, ""},
        {"numeric image, padding", SQL_NUMERIC, false, Padded(E("-12.5"), '\xAA'), SQL_C_BINARY, 68,
            Padded(E("-12.5"), '\0'), 68, ""},
        {"wide non-ASCII to bit", SQL_WVARCHAR, false, "\xE9\000"s, SQL_C_BIT, 1, "\xEE"s, 1, "22018"},
    };

    // Cases print as their description.
    void PrintTo(const Case& in_case, std::ostream* out_stream)
    {
        *out_stream << in_case.what;
    }
}

// Joins the shared fixture with a Case parameter, which is what TEST_P and GetParam need. It adds
// no state of its own, so rows do not depend on each other or on their order.
class SqlToCConversion : public SqlToCTest::SqlToCFixture, public ::testing::WithParamInterface<Case>
{
};

// Runs once for each row of the table. The four checks are all EXPECTs, so a wrong state does not
// hide a wrong length or wrong bytes, and one run shows everything that differs for the row.
TEST_P(SqlToCConversion, OutputLengthAndOutcome)
{
    // The reference stays valid for the whole test, as the framework owns the parameter. Mind the
    // two uses of the letter: c is the row and c.c its C type code.
    const Case& c = GetParam();
    // The arguments follow the field order of the row, leaving out the expected values. The last
    // four are plain integers, so swapping two of them would compile and quietly test something
    // else. The final one decides what a fraction in the source means: for seconds, fraction 5 at
    // SQL precision 1 is half a second, while 50 at precision 3 is 0.050.
    const SqlToCTest::Outcome outcome = Convert(c.sql, c.isUnsigned, c.source, c.c, c.capacity, c.precision, c.scale, c.leading, c.sqlPrecision);
    // Compares just as many bytes as the row lists. An empty out therefore checks nothing of the
    // buffer, a lone 0xEE checks that the first byte kept its fill, and a list longer than the
    // output also checks what follows: "ab\xEE" at capacity 2 shows the third byte untouched. A
    // refused call need not leave the fill: the row of 12345 into 11 wide bytes expects 11 zeros
    // and then 0xEE. Hex keeps zeros and unprintable bytes readable in a failure message.
    EXPECT_EQ(Hex(c.out), Hex(outcome.buffer.substr(0, c.out.size()))) << c.what;
    // Holds for refused and cut conversions too, where a caller may use the length to size a
    // second call. A row that expects the right state with the wrong length still fails.
    EXPECT_EQ(c.length, outcome.length) << c.what;
    // Wraps the row's pointer in a string so that the text is compared and not an address. A cut
    // is judged by what it loses: a timestamp ending in .500000 cut to .50 is a plain success, and
    // losing the 5 gives 01004. The state for a cut also differs by source: text from approximate
    // numbers and intervals gives 01S07, text from exact numerics, binary values and times gives
    // 01004.
    EXPECT_EQ(std::string(c.state), outcome.state) << c.what;
    // The byte check above ends with the row's own list, so a write further along could pass it
    // unseen. This is asked of every row, the refused ones and those with capacity 0 included.
    EXPECT_TRUE(outcome.guardIntact) << c.what;
}

// Copies the rows into the framework and makes one test of each, numbered by position. Inserting a
// row in the middle renumbers the tests after it, which matters to filters that pick a row by its
// number. The printed description stays with the row.
INSTANTIATE_TEST_SUITE_P(Pairs, SqlToCConversion, ::testing::ValuesIn(s_cases));

// A fixture without a parameter for the tests that loop over their own values. It has to be a
// class apart from the one above, because the tests of one suite must share one fixture class and
// those below have no row to fetch.
class SqlToCCells : public SqlToCTest::SqlToCFixture
{
};

// Every built cell converts a value of its SQL type, reports a length, passes NULL through and
// measures without a buffer.
TEST_F(SqlToCCells, EveryBuiltCellConverts)
{
    // Counts the cells visited, to be held against the table's own count at the end. Without that,
    // a loop that skipped everything would pass with no check made.
    std::size_t cells = 0;
    // Walks the type codes as integers, since an enumeration has no increment, and includes the
    // last one. This relies on the SQL types lying between these two enumerators. A built cell for
    // a type added outside them would not be reached here, and the count at the end would then
    // come out short.
    for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_GUID; ++sql)
    {
        // The same walk over the C types, so each SQL type is paired with each C type whether or
        // not a conversion between them exists.
        for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
        {
            // Asks the table which pairs are built and does not keep a second list here, so a new
            // cell is picked up without touching this test. Both indexes are of the one
            // enumeration TDWType, so swapping the arguments would still compile.
            if (!SqlToCConverterCells::CELLS.Contains(static_cast<TDWType>(sql), static_cast<TDWType>(c)))
            {
                continue;
            }
            // Counted before the conversions run, so a cell that fails its checks is still counted
            // and does not cause a second, misleading failure at the end.
            ++cells;
            // The first of three runs of the same cell. The third argument asks for a NULL value
            // and the fourth for an output buffer, as the two runs below show by changing one of
            // them at a time.
            const SqlToCTest::Outcome value = ConvertCell(static_cast<TDWType>(sql), static_cast<TDWType>(c), false, true);
            // Shows that the factory gives a converter for a pair the table claims to have. The
            // outcome state of this run is not checked: exact outcomes belong to the rows of the
            // table above, and this loop is about what holds for every cell.
            EXPECT_TRUE(value.built) << sql << ", " << c;
            EXPECT_TRUE(value.guardIntact) << sql << ", " << c;
            EXPECT_FALSE(value.isNull) << sql << ", " << c;
            // A converted value reports zero or more bytes. Zero is allowed, as an empty value has
            // no bytes. The run with NULL below ends with a negative number, so the two cannot be
            // mistaken for each other.
            EXPECT_GE(value.length, 0) << sql << ", " << c;
            // The same value without a buffer. Its length must equal the one just reported with a
            // buffer, since a caller that measures first and allocates afterwards relies on the
            // two agreeing.
            const SqlToCTest::Outcome measured = ConvertCell(static_cast<TDWType>(sql), static_cast<TDWType>(c), false, false);
            EXPECT_EQ(value.length, measured.length) << sql << ", " << c;
            // With no buffer to fill, the helper's storage must keep its fill pattern. If fewer
            // than 64 bytes were returned, substr would give a shorter string and the comparison
            // would fail instead of passing on less.
            EXPECT_EQ(std::string(64, '\xEE'), measured.buffer.substr(0, 64)) << sql << ", " << c;
            // A NULL value with a buffer at hand, so that the result comes from the NULL and not
            // from missing room.
            const SqlToCTest::Outcome null = ConvertCell(static_cast<TDWType>(sql), static_cast<TDWType>(c), true, true);
            EXPECT_TRUE(null.isNull) << sql << ", " << c;
            // NULL is a plain success for every pair, including those whose real values can be
            // refused or cut. No conversion state may show up here.
            EXPECT_EQ("", null.state) << sql << ", " << c;
            // The number expected after a NULL run, the same for every cell. Being negative, it is
            // outside what the length check of the first run accepts.
            EXPECT_EQ(-7, null.length) << sql << ", " << c;
        }
    }
    // Fails if the table holds a cell that the two loops did not reach, which means the loop
    // bounds no longer cover the types in use.
    EXPECT_EQ(SqlToCConverterCells::CELLS.Count(), cells);
}

// Timestamps into the structure over the edges of each field: the value as it is where the
// Gregorian calendar and the clock have it (month lengths from the leap rule here), else 22008
// and nothing written.
TEST_F(SqlToCCells, TimestampFieldsCheckedIntoTheStructure)
{
    // Days of a month for years from 1 on. The month must be 1 to 12, as it indexes the array
    // directly: 0 or 13 would read outside it. The caller tests the month first for that reason.
    const auto monthDays = [](int in_year, int in_month) {
        static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // A year divisible by 4 is a leap year unless it is divisible by 100 and not by 400. So
        // 2024 and 2000 have a 29 February, and 1900 and 2023 do not.
        const bool leap = (0 == in_year % 4) && ((0 != in_year % 100) || (0 == in_year % 400));
        return DAYS[in_month - 1] + (((2 == in_month) && leap) ? 1 : 0);
    };
    // Covers each branch of the leap rule (4, 100, 400, 1900, 2000, 2023, 2024), both ends of the
    // positive range, and the values beyond it. Year 0 and 10000 are refused, and -44 is a valid
    // year before 1.
    const int years[] = {1, 4, 100, 400, 1900, 2000, 2023, 2024, 9999, 0, 10000, -44};
    // 0 and 13 lie just outside the range and 1 and 12 just inside. 2 brings in the leap rule and
    // 4 is a month of 30 days, so month ends of 28, 29, 30 and 31 days all occur.
    const int months[] = {0, 1, 2, 4, 12, 13};
    // 28 to 31 are the possible last days of a month, each of which is valid in some months and
    // one too many in others. 0 and 32 are refused everywhere.
    const int days[] = {0, 1, 28, 29, 30, 31, 32};
    // Times of day, three of them valid. The other four each break a single field (hour 24, minute
    // 60, second 62, fraction 1000000000), so on a valid date a wrong result points at one check.
    // Second 61 is accepted, leaving room for leap seconds, which is why the refused value is 62.
    const struct
    {
        int m_hour, m_minute, m_second;
        std::uint32_t m_fraction;
    } clocks[] = {{0, 0, 0, 0}, {23, 59, 59, 999999999}, {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 61, 5},
        {0, 0, 62, 0}, {12, 0, 0, 1000000000}};
    // Every combination is tried: 12 years, 6 months and 7 days make 504 dates, less the 24 left
    // out below, and 7 times of day on each give 3360 conversions.
    for (const int year : years)
    {
        for (const int month : months)
        {
            for (const int day : days)
            {
                // A day past the 28th of a year before 1 is left out: the month lengths of such
                // years are not the leap rule's here.
                if ((year < 0) && (day > 28))
                {
                    // Drops days 29 to 32 of year -44 in all six months. Days 0, 1 and 28 of that
                    // year still run, so negative years are covered without needing their month
                    // lengths.
                    continue;
                }
                // The order of the tests matters: && stops at the first false one, so monthDays is
                // not called with month 0 or 13. Years before 1 use a limit of 28 and do not call
                // it at all. For 1900-02-29 the limit is 28 and the date is invalid, and for
                // 2000-02-29 it is 29 and the date is valid.
                const bool date = (0 != year) && (year >= -9999) && (year <= 9999) && (month >= 1) && (month <= 12) &&
                    (day >= 1) && (day <= ((year < 0) ? 28 : monthDays(year, month)));
                // Invalid dates are paired with valid and invalid times as well, so an acceptable
                // time must not rescue a bad date, and two faults together still give the one
                // state.
                for (const auto& c : clocks)
                {
                    // The expected verdict is worked out here from the plain field limits,
                    // independently of the converter under test. One bad field is enough to refuse
                    // the whole value.
                    const bool valid = date && (c.m_hour < 24) && (c.m_minute < 60) && (c.m_second < 62) &&
                        (c.m_fraction < 1000000000u);
                    // The casts narrow to the field widths of the structure, and the values listed
                    // above all fit, the refused ones included, so the converter sees exactly the
                    // numbers chosen. The same bytes serve as source and, for valid stamps, as
                    // expected output.
                    const std::string stamp = SqlToCTest::Stamp(static_cast<std::int16_t>(year),
                        static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day),
                        static_cast<std::uint16_t>(c.m_hour), static_cast<std::uint16_t>(c.m_minute),
                        static_cast<std::uint16_t>(c.m_second), c.m_fraction);
                    // SQL precision 9 keeps all digits of the fraction. A smaller one would cut
                    // 999999999 and report 01S07, which would mix the field checks of this test
                    // with the cutting tested below. Capacity 16 is the full size of the
                    // structure.
                    const SqlToCTest::Outcome outcome = Convert(SQL_TYPE_TIMESTAMP, false, stamp, SQL_C_TYPE_TIMESTAMP,
                        16, -1, SqlToCTest::KEEP_SCALE, -1, 9);
                    // Names the combination in the failure message. With thousands of conversions
                    // inside one test, the differing bytes alone would not tell which date and
                    // time went wrong.
                    const std::string where = std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day) + " " + std::to_string(c.m_hour) + ":" + std::to_string(c.m_minute) + ":" +
                        std::to_string(c.m_second) + "." + std::to_string(c.m_fraction);
                    // An invalid field in any position leads to the same 22008. A valid stamp must
                    // give no state at all, so a needless warning fails here too.
                    EXPECT_EQ(valid ? "" : "22008", outcome.state) << where;
                    // For a refused stamp the full 16 bytes must still hold the fill, which
                    // catches a converter that writes the fields it has checked so far before it
                    // finds the bad one.
                    EXPECT_EQ(valid ? Hex(stamp) : Hex(std::string(16, '\xEE')), Hex(outcome.buffer.substr(0, 16)))
                        << where;
                }
            }
        }
    }
}

// Timestamps of every column precision into the structure: the fraction cut to the precision's
// digits as a division by its power of ten cuts it, and 01S07 exactly where that left a remainder.
TEST_F(SqlToCCells, TimestampFractionCutAtEveryPrecision)
{
    // Values around the points where a digit is lost: at precision 8 a 9 is cut to 0 while 10 is
    // kept, and at precision 6 the same goes for 999 and 1000. 999999000 is exact from precision 6
    // upwards and 500000000 from precision 1, so both outcomes occur for them.
    const std::uint32_t fractions[] = {0, 1, 9, 10, 999, 1000, 123456789, 500000000, 999999000, 999999999};
    // Both ends count: 0 keeps no fraction digit and 9 keeps nanoseconds. With ten fractions each,
    // this makes 100 conversions.
    for (std::int16_t precision = 0; precision <= 9; ++precision)
    {
        // Becomes the size in nanoseconds of the last digit that is kept, 10 to the power of 9
        // minus the precision. Precision 3 gives 1000000. Precision 9 leaves it at 1, as the loop
        // does not run, and precision 0 gives 1000000000, which still fits in 32 unsigned bits.
        std::uint32_t step = 1;
        for (std::int16_t i = precision; i < 9; ++i)
        {
            step *= 10;
        }
        for (const std::uint32_t fraction : fractions)
        {
            // The integer division drops the digits below the step and the multiplication puts
            // zeros in their place. For 123456789 at precision 3 that is 123 and then 123000000.
            // Dividing first is needed: the result cannot exceed the fraction, whereas multiplying
            // first could overflow 32 bits.
            const std::uint32_t kept = fraction / step * step;
            // The fixed part is the last second of a leap day. If the converter rounded 999999999
            // up at precision 0, it would have to carry into the next day, and the difference
            // would show in every field from the month down. Cutting leaves 23:59:59.
            const SqlToCTest::Outcome outcome = Convert(SQL_TYPE_TIMESTAMP, false,
                SqlToCTest::Stamp(2024, 2, 29, 23, 59, 59, fraction), SQL_C_TYPE_TIMESTAMP, 16, -1,
                SqlToCTest::KEEP_SCALE, -1, precision);
            // Compares the whole structure and not just the fraction, so the date and time fields
            // must come through unchanged at every precision.
            EXPECT_EQ(Hex(SqlToCTest::Stamp(2024, 2, 29, 23, 59, 59, kept)), Hex(outcome.buffer.substr(0, 16)))
                << fraction << " at precision " << precision;
            // The warning depends on the digits actually lost, not on the precision being small.
            // Fraction 0 gives none at any precision, 500000000 gives one at precision 0 alone,
            // and at precision 9 no fraction gives one.
            EXPECT_EQ((kept == fraction) ? "" : "01S07", outcome.state) << fraction << " at precision " << precision;
        }
    }
}
