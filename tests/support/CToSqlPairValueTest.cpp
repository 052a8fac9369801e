// Every supported (C type, SQL type) pair converts one application value into the exact SQL
// value: one case per cell of the matrix, the SQL value read back through its own byte layout.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqltypes.h>
#include <sqlucode.h>

#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"

#include "CToSqlTestSupport.h"

namespace
{
    using namespace Orvex::Support;
    using namespace CToSqlTest;

    // Both ends count as inside. The range helpers below rely on TDWType keeping the types of each
    // family next to each other, so a new enumerator placed between two ends joins that family
    // without further notice.
    bool IsIn(int in_type, int in_first, int in_last) { return (in_first <= in_type) && (in_type <= in_last); }
    bool IsNarrow(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_CHAR, TDW_SQL_LONGVARCHAR); }
    bool IsWide(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_WCHAR, TDW_SQL_WLONGVARCHAR); }
    bool IsText(TDWType in_sql) { return IsNarrow(in_sql) || IsWide(in_sql); }
    bool IsBinary(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_BINARY, TDW_SQL_LONGVARBINARY); }
    bool IsExact(TDWType in_sql) { return (TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql); }
    bool IsInteger(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_STINYINT, TDW_SQL_UBIGINT); }
    bool IsApprox(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_REAL, TDW_SQL_DOUBLE); }
    bool IsSqlInterval(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR_TO_MONTH); }
    bool IsCInterval(TDWType in_c) { return IsIn(in_c, TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_YEAR_TO_MONTH); }

    // Reads a T from any byte offset. The copy goes through memcpy, so the offset need not be
    // aligned for T.
    template <typename T>
    T At(const std::string& in_bytes, std::size_t in_offset)
    {
        T value{};
        // The whole T must fit. A value that is too short reads as zero instead of running past
        // the end, so a truncated result shows up as a wrong text in the comparison.
        if (in_offset + sizeof(T) <= in_bytes.size())
        {
            std::memcpy(&value, in_bytes.data() + in_offset, sizeof(T));
        }
        return value;
    }

    // Declared apart from its definition to carry the printf attribute: argument 1 is the format
    // and the values start at argument 2, which lets the compiler check each call's types.
    std::string Format(const char* in_format, ...) __attribute__((format(printf, 1, 2)));
    std::string Format(const char* in_format, ...)
    {
        // Holds 255 characters and the terminator, and vsnprintf cuts off anything longer. The
        // longest layout used here, a timestamp with nine fraction digits, is normally 29
        // characters.
        char text[256];
        va_list args;
        va_start(args, in_format);
        std::vsnprintf(text, sizeof(text), in_format, args);
        va_end(args);
        return text;
    }

    // UTF-16LE text as UTF-8 (the test's texts are ASCII).
    std::string FromUtf16(const std::string& in_bytes)
    {
        std::string out;
        // Takes the low byte of each two-byte unit. The bound i + 1 leaves out a lone last byte,
        // and empty input gives empty text.
        for (std::size_t i = 0; i + 1 < in_bytes.size(); i += 2)
        {
            out += in_bytes[i];
        }
        return out;
    }

    // Low byte first, then a zero high byte: "raw" becomes the six bytes 72 00 61 00 77 00.
    // Correct for ASCII input only.
    std::string ToUtf16(const std::string& in_ascii)
    {
        std::string out;
        for (char c : in_ascii)
        {
            out += c;
            out += '\0';
        }
        return out;
    }

    // The fields of each SQL interval value, leading field first, fraction last when it has one.
    int IntervalFieldCount(TDWType in_sql)
    {
        // Types that end in seconds count one field more for the fraction: day to second is day,
        // hour, minute, second and fraction, hence 5. Render multiplies this count by 4 to find
        // the sign byte, so a wrong count misplaces the sign as well as the fields.
        switch (in_sql)
        {
            case TDW_SQL_INTERVAL_YEAR:
            case TDW_SQL_INTERVAL_MONTH:
            case TDW_SQL_INTERVAL_DAY:
            case TDW_SQL_INTERVAL_HOUR:
            case TDW_SQL_INTERVAL_MINUTE: return 1;
            case TDW_SQL_INTERVAL_SECOND:
            case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
            case TDW_SQL_INTERVAL_DAY_TO_HOUR:
            case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return 2;
            case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
            case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return 3;
            case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return 4;
            case TDW_SQL_INTERVAL_DAY_TO_SECOND: return 5;
            default: return 0;
        }
    }

    // The SQL value in the bytes, as text of this test's own: independent of the converters.
    std::string Render(TDWType in_sql, const std::string& in_bytes)
    {
        // The variable-length families come first because their whole byte string is the value.
        // Every type after them has a fixed layout that is read at set offsets.
        if (IsNarrow(in_sql))
        {
            return in_bytes;
        }
        if (IsWide(in_sql))
        {
            return FromUtf16(in_bytes);
        }
        if (IsBinary(in_sql))
        {
            return Hex(in_bytes);
        }
        switch (in_sql)
        {
            case TDW_SQL_BIT:
            // std::to_string takes the byte as an int, so a stored 1 prints as "1" and not as a
            // control character.
            case TDW_SQL_UTINYINT: return std::to_string(At<std::uint8_t>(in_bytes, 0));
            case TDW_SQL_STINYINT: return std::to_string(At<std::int8_t>(in_bytes, 0));
            case TDW_SQL_SSMALLINT: return std::to_string(At<std::int16_t>(in_bytes, 0));
            case TDW_SQL_USMALLINT: return std::to_string(At<std::uint16_t>(in_bytes, 0));
            case TDW_SQL_SINTEGER: return std::to_string(At<std::int32_t>(in_bytes, 0));
            case TDW_SQL_UINTEGER: return std::to_string(At<std::uint32_t>(in_bytes, 0));
            case TDW_SQL_SBIGINT: return std::to_string(At<std::int64_t>(in_bytes, 0));
            case TDW_SQL_UBIGINT: return std::to_string(At<std::uint64_t>(in_bytes, 0));
            // Nine significant digits tell any two float values apart, and seventeen do the same
            // for double, so a result that is off by one bit gives another text. Exact values stay
            // short: 2.5 prints as "2.5".
            case TDW_SQL_REAL: return Format("%.9g", At<float>(in_bytes, 0));
            case TDW_SQL_FLOAT:
            case TDW_SQL_DOUBLE: return Format("%.17g", At<double>(in_bytes, 0));
            case TDW_SQL_NUMERIC:
            case TDW_SQL_DECIMAL:
            {
                // Exponent, fourteen magnitude words, words in use, sign, invalid flag.
                const std::int32_t exponent = At<std::int32_t>(in_bytes, 0);
                // The words in use count; the others carry nothing.
                const std::uint16_t used = At<std::uint16_t>(in_bytes, 60);
                // Words past the used count stay zero here, so leftover bytes in them cannot
                // change the rendered number.
                std::uint32_t words[14] = {};
                for (int word = 0; (word < 14) && (word < used); ++word)
                {
                    // The magnitude starts after the four-byte exponent with the least significant
                    // word first. Fourteen words fill bytes 4 to 59, which is why the count is
                    // read at 60.
                    words[word] = At<std::uint32_t>(in_bytes, static_cast<std::size_t>(4 + 4 * word));
                }
                // Long division by ten over the words, most significant first.
                std::string digits;
                // Starts true so that the loop runs at least once and a zero magnitude still
                // yields the digit "0".
                bool nonZero = true;
                while (nonZero)
                {
                    std::uint64_t remainder = 0;
                    nonZero = false;
                    // Each full pass divides the whole magnitude by ten and leaves the next
                    // decimal digit in remainder, lowest digit first. For 4660 the passes give 0,
                    // 6, 6, 4, and inserting each at the front builds "4660".
                    for (int word = 13; word >= 0; --word)
                    {
                        // The remainder carried down is below ten, so part stays below 10 * 2^32
                        // and its quotient always fits back into 32 bits.
                        const std::uint64_t part = (remainder << 32) | words[word];
                        words[word] = static_cast<std::uint32_t>(part / 10);
                        remainder = part % 10;
                        nonZero = nonZero || (0 != words[word]);
                    }
                    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(remainder)));
                }
                if (exponent < 0)
                {
                    // Pads until at least one digit stands before the point. Magnitude 5 with
                    // exponent -2 grows from "5" to "005", and the point then makes it "0.05".
                    while (digits.size() <= static_cast<std::size_t>(-exponent))
                    {
                        digits.insert(digits.begin(), '0');
                    }
                    // The exponent is negative here, so this steps back from the end: "4660" with
                    // -2 becomes "46.60".
                    digits.insert(digits.end() + exponent, '.');
                }
                else
                {
                    // A positive exponent means whole trailing zeros, and zero appends nothing.
                    digits.append(static_cast<std::size_t>(exponent), '0');
                }
                // The value, not its scale: trailing fraction zeros and the point go.
                if (std::string::npos != digits.find('.'))
                {
                    // Runs only when there is a point, so the zeros of a whole number such as 100
                    // are kept. The point itself stops the loop. This lets 42 match "42" whether
                    // it is stored as 42 or as 4200 with exponent -2.
                    while ('0' == digits.back())
                    {
                        digits.pop_back();
                    }
                    if ('.' == digits.back())
                    {
                        digits.pop_back();
                    }
                }
                // The sign is a signed byte, and only a value below zero prints a minus. A set
                // flag in byte 65 adds " invalid", so such a result cannot match a plain expected
                // number.
                const bool negative = At<std::int8_t>(in_bytes, 64) < 0;
                return (negative ? "-" : "") + digits + (0 != At<std::uint8_t>(in_bytes, 65) ? " invalid" : "");
            }
            case TDW_SQL_TYPE_DATE:
                return Format("%04d-%02u-%02u", At<std::int16_t>(in_bytes, 0), At<std::uint16_t>(in_bytes, 2),
                    At<std::uint16_t>(in_bytes, 4));
            case TDW_SQL_TYPE_TIME:
                // The three two-byte fields end at byte 6, but the four-byte fraction is read at
                // 8: two padding bytes lie between. The binary case in CaseOf has to allow for
                // this gap.
                return Format("%02u:%02u:%02u.%09u", At<std::uint16_t>(in_bytes, 0), At<std::uint16_t>(in_bytes, 2),
                    At<std::uint16_t>(in_bytes, 4), At<std::uint32_t>(in_bytes, 8));
            case TDW_SQL_TYPE_TIMESTAMP:
                // Six two-byte fields fill exactly 12 bytes, so here the fraction follows without
                // padding.
                return Format("%04d-%02u-%02u %02u:%02u:%02u.%09u", At<std::int16_t>(in_bytes, 0),
                    At<std::uint16_t>(in_bytes, 2), At<std::uint16_t>(in_bytes, 4), At<std::uint16_t>(in_bytes, 6),
                    At<std::uint16_t>(in_bytes, 8), At<std::uint16_t>(in_bytes, 10), At<std::uint32_t>(in_bytes, 12));
            case TDW_SQL_GUID:
            {
                // The first three GUID parts are read as numbers in native byte order, while the
                // last eight bytes print one by one in stored order.
                std::string text = Format("%08X-%04X-%04X-", At<std::uint32_t>(in_bytes, 0),
                    At<std::uint16_t>(in_bytes, 4), At<std::uint16_t>(in_bytes, 6));
                for (int i = 8; i < 16; ++i)
                {
                    text += Format("%02X", At<std::uint8_t>(in_bytes, static_cast<std::size_t>(i)));
                    // The dash after byte 9 splits the last eight bytes into the usual groups of
                    // four and twelve digits.
                    if (9 == i)
                    {
                        text += "-";
                    }
                }
                // Byte 16 tells whether the GUID is set. When it is zero the suffix makes the
                // comparison fail even if all sixteen bytes are right.
                return text + (0 != At<std::uint8_t>(in_bytes, 16) ? "" : " no value");
            }
            default: break;
        }
        if (IsSqlInterval(in_sql))
        {
            const int count = IntervalFieldCount(in_sql);
            // The sign byte follows the last four-byte field: offset 8 for year to month, 20 for
            // day to second. Any nonzero value means negative.
            std::string text = (0 != At<std::uint8_t>(in_bytes, static_cast<std::size_t>(4 * count))) ? "-" : "";
            for (int i = 0; i < count; ++i)
            {
                // The fields are unsigned and joined by commas without padding, the same form that
                // Split and the literal table in CaseOf produce.
                text += (0 == i ? "" : ",") + std::to_string(At<std::uint32_t>(in_bytes, static_cast<std::size_t>(4 * i)));
            }
            return text;
        }
        // Reached for types without a layout above. No expected value in the matrix is written as
        // "?", so an unhandled type fails on its text.
        return "?";
    }

    // One cell's case: the source, the target and the expected SQL value (or outcome).
    struct PairCase
    {
        Source source;
        Target target;
        // Written in the form Render gives, since the test compares the two texts directly.
        std::string expected;
        // The expected SQLSTATE, empty for a conversion that succeeds. When it is set, expected is
        // not compared.
        std::string state;
    };

    // The fields of an interval in seconds (day-time) or months (year-month), for the expected
    // values of interval targets.
    struct IntervalValue
    {
        // Selects the unit of total: months when true, seconds when false.
        bool yearMonth = false;
        // Magnitude only. The sign is handed to Split separately.
        std::uint64_t total = 0;
    };

    // The fields of an SQL interval type holding the total, or false when the total leaves a
    // remainder below its last field.
    bool Split(TDWType in_sql, std::uint64_t in_total, bool in_negative, std::string& out_expected)
    {
        // Describes one interval type by the size of each field, largest first, in months for the
        // year-month types and in seconds for the others. The flag marks types that also store a
        // fraction.
        struct Unit
        {
            TDWType type;
            std::vector<std::uint64_t> units;
            bool fraction;
        };
        // Split cannot see which unit its total is in, so the caller must pass months for a
        // year-month type and seconds for a day-time type.
        const Unit units[] = {
            {TDW_SQL_INTERVAL_YEAR, {12}, false},
            {TDW_SQL_INTERVAL_MONTH, {1}, false},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {12, 1}, false},
            {TDW_SQL_INTERVAL_DAY, {86400}, false},
            {TDW_SQL_INTERVAL_HOUR, {3600}, false},
            {TDW_SQL_INTERVAL_MINUTE, {60}, false},
            {TDW_SQL_INTERVAL_SECOND, {1}, true},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, {86400, 3600}, false},
            {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {86400, 3600, 60}, false},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, {86400, 3600, 60, 1}, true},
            {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {3600, 60}, false},
            {TDW_SQL_INTERVAL_HOUR_TO_SECOND, {3600, 60, 1}, true},
            {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {60, 1}, true},
        };
        for (const Unit& unit : units)
        {
            if (unit.type != in_sql)
            {
                continue;
            }
            std::string text = in_negative ? "-" : "";
            std::uint64_t rest = in_total;
            // The first field takes the entire quotient and does not wrap at a day or an hour.
            // 93784 seconds into hour to minute gives 93784 / 3600 = 26 and leaves 184, then 184 /
            // 60 = 3 and leaves 4: the text is "-26,3" and the result is false.
            for (std::size_t i = 0; i < unit.units.size(); ++i)
            {
                text += (0 == i ? "" : ",") + std::to_string(rest / unit.units[i]);
                rest %= unit.units[i];
            }
            if (unit.fraction)
            {
                // Totals are whole seconds, so the fraction is always zero.
                text += ",0";
            }
            out_expected = text;
            // The text has already been stored at this point, even when the result is false. The
            // caller must discard it in that case.
            return 0 == rest;
        }
        return false;
    }

    // Builds the source interval for a C type and reports the same duration as a total, so that
    // Split can work out the expected fields for any target. The values here, those in
    // CIntervalText and the leading numbers in CaseOf describe the same intervals and must change
    // together.
    SQL_INTERVAL_STRUCT CInterval(TDWType in_c, IntervalValue& out_value)
    {
        SQL_INTERVAL_STRUCT interval{};
        // Both references look into one union and share storage, so each case fills only the
        // member that suits its type.
        auto& ds = interval.intval.day_second;
        auto& ym = interval.intval.year_month;
        switch (in_c)
        {
            case TDW_C_INTERVAL_YEAR: ym.year = 3; out_value = {true, 36}; break;
            case TDW_C_INTERVAL_MONTH: ym.month = 26; out_value = {true, 26}; break;
            case TDW_C_INTERVAL_YEAR_TO_MONTH: ym.year = 2; ym.month = 5; out_value = {true, 29}; break;
            case TDW_C_INTERVAL_DAY: ds.day = 5; out_value = {false, 5 * 86400}; break;
            case TDW_C_INTERVAL_HOUR: ds.hour = 30; out_value = {false, 30 * 3600}; break;
            // Leading fields may exceed their usual range: 90 minutes must become 1 hour 30 in an
            // hour to minute target and cannot fit a plain hour target exactly.
            case TDW_C_INTERVAL_MINUTE: ds.minute = 90; out_value = {false, 90 * 60}; break;
            case TDW_C_INTERVAL_SECOND: ds.second = 75; out_value = {false, 75}; break;
            case TDW_C_INTERVAL_DAY_TO_HOUR: ds.day = 1; ds.hour = 2; out_value = {false, 86400 + 7200}; break;
            case TDW_C_INTERVAL_DAY_TO_MINUTE:
                ds.day = 1; ds.hour = 2; ds.minute = 3; out_value = {false, 86400 + 7200 + 180}; break;
            case TDW_C_INTERVAL_DAY_TO_SECOND:
                // 184 is the 3 minutes and 4 seconds, so the total is 93784 seconds.
                ds.day = 1; ds.hour = 2; ds.minute = 3; ds.second = 4; out_value = {false, 86400 + 7200 + 184}; break;
            case TDW_C_INTERVAL_HOUR_TO_MINUTE: ds.hour = 25; ds.minute = 30; out_value = {false, 25 * 3600 + 1800}; break;
            case TDW_C_INTERVAL_HOUR_TO_SECOND:
                ds.hour = 1; ds.minute = 2; ds.second = 3; out_value = {false, 3723}; break;
            case TDW_C_INTERVAL_MINUTE_TO_SECOND: ds.minute = 61; ds.second = 5; out_value = {false, 3665}; break;
            default: break;
        }
        // In ODBC a true sign means a negative interval. This holds for every type here, which is
        // why CaseOf passes true to Split and expects a minus throughout.
        interval.interval_sign = SQL_TRUE;
        return interval;
    }

    // The interval's text with its leading precision 2 and fractional precision 6.
    std::string CIntervalText(TDWType in_c)
    {
        // The leading field prints without padding, later fields with two digits, and types ending
        // in seconds always show six fraction digits: 1 day 2:03:04 is "-1 02:03:04.000000".
        switch (in_c)
        {
            case TDW_C_INTERVAL_YEAR: return "-3";
            case TDW_C_INTERVAL_MONTH: return "-26";
            case TDW_C_INTERVAL_YEAR_TO_MONTH: return "-2-05";
            case TDW_C_INTERVAL_DAY: return "-5";
            case TDW_C_INTERVAL_HOUR: return "-30";
            case TDW_C_INTERVAL_MINUTE: return "-90";
            case TDW_C_INTERVAL_SECOND: return "-75.000000";
            case TDW_C_INTERVAL_DAY_TO_HOUR: return "-1 02";
            case TDW_C_INTERVAL_DAY_TO_MINUTE: return "-1 02:03";
            case TDW_C_INTERVAL_DAY_TO_SECOND: return "-1 02:03:04.000000";
            case TDW_C_INTERVAL_HOUR_TO_MINUTE: return "-25:30";
            case TDW_C_INTERVAL_HOUR_TO_SECOND: return "-1:02:03.000000";
            case TDW_C_INTERVAL_MINUTE_TO_SECOND: return "-61:05.000000";
            default: return "?";
        }
    }

    // The number 42 (1 for a bit target) from a number source: its bytes.
    std::string NumberBytes(TDWType in_c, int in_value)
    {
        // The cast decides how many bytes the source has, so it must match the C type exactly.
        // Both values in use, 1 and 42, fit every type listed.
        switch (in_c)
        {
            case TDW_C_BIT:
            case TDW_C_UTINYINT: return B(static_cast<std::uint8_t>(in_value));
            case TDW_C_STINYINT:
            case TDW_C_TINYINT: return B(static_cast<std::int8_t>(in_value));
            case TDW_C_SSHORT:
            case TDW_C_SHORT: return B(static_cast<std::int16_t>(in_value));
            case TDW_C_USHORT: return B(static_cast<std::uint16_t>(in_value));
            case TDW_C_SLONG:
            case TDW_C_LONG: return B(static_cast<std::int32_t>(in_value));
            case TDW_C_ULONG: return B(static_cast<std::uint32_t>(in_value));
            case TDW_C_SBIGINT: return B(static_cast<std::int64_t>(in_value));
            case TDW_C_UBIGINT: return B(static_cast<std::uint64_t>(in_value));
            case TDW_C_FLOAT: return B(static_cast<float>(in_value));
            case TDW_C_DOUBLE: return B(static_cast<double>(in_value));
            case TDW_C_NUMERIC:
            {
                SQL_NUMERIC_STRUCT numeric{};
                numeric.precision = 10;
                numeric.scale = 0;
                numeric.sign = 1;
                // The ODBC magnitude is little-endian, so one byte is enough for values up to 255,
                // and the rest of the array stays zero.
                numeric.val[0] = static_cast<SQLCHAR>(in_value);
                return B(numeric);
            }
            default: return std::string();
        }
    }

    std::string Today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0. The layout must equal the date part that
        // Render prints for a timestamp.
        return Format("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }

    // The expected value of the SQL number types for the whole number n.
    std::string NumberText(TDWType, int in_value) { return std::to_string(in_value); }

    // The case of one cell of the matrix.
    PairCase CaseOf(TDWType in_c, TDWType in_sql)
    {
        // The empty state means success is expected, so a branch sets it only for a conversion
        // that has to fail. The branches below return early, with the binary and text sources
        // first because they reach targets of many families.
        PairCase pair{Source{in_c, std::string()}, Target{in_sql}, std::string(), std::string()};
        Target& target = pair.target;
        Source& source = pair.source;
        if (IsText(in_sql) || IsBinary(in_sql))
        {
            // Leaves room for the longest text in these cases, the 36-character GUID.
            target.length = 40;
        }
        if (IsExact(in_sql))
        {
            // Scale 2 is what "12.34" needs to arrive unrounded. Whole numbers still compare as
            // "42" because Render drops trailing fraction zeros.
            target.precision = 10;
            target.scale = 2;
        }
        if (IsSqlInterval(in_sql))
        {
            // The largest leading field that arises is 5 days as 432000 seconds, six digits, so
            // nine digits of leading precision keep every case clear of overflow.
            target.leading = 9;
            target.precision = 6;
        }

        // Raw bytes: the image of the SQL value, copied.
        if (TDW_C_BINARY == in_c)
        {
            if (IsText(in_sql) || IsBinary(in_sql))
            {
                // A wide target takes the bytes as they are, so the source must already be UTF-16.
                source.bytes = IsWide(in_sql) ? ToUtf16("raw") : "raw";
                pair.expected = Render(in_sql, source.bytes);
                return pair;
            }
            // A time arrives in ten bytes, three two-byte fields and a four-byte fraction, without
            // the two padding bytes of the stored layout.
            const std::int32_t size = (TDW_SQL_TYPE_TIME == in_sql) ? 10 : CToSqlFixedTargetSize(in_sql);
            for (std::int32_t i = 0; i < size; ++i)
            {
                // Counting bytes 1, 2, 3 and so on differ from one another, so a swapped, shifted
                // or missing byte changes the result. A four-byte integer becomes 0x04030201, or
                // 67305985.
                source.bytes += static_cast<char>(i + 1);
            }
            // The counting pattern would leave an arbitrary number in the flag, 17 for a GUID, so
            // a plain 1 replaces it.
            if ((TDW_SQL_GUID == in_sql) || IsSqlInterval(in_sql))
            {
                // The set or negative flag, after the fields.
                source.bytes[size - 4] = 1;
            }
            // The counting pattern cannot serve here: it would make the exponent 67305985, and
            // Render would append that many zeros.
            if (IsExact(in_sql))
            {
                // Exponent -2, one word 4660 in use, positive, valid.
                source.bytes.assign(68, '\0');
                const std::int32_t exponent = -2;
                const std::uint32_t word = 4660;
                const std::uint16_t used = 1;
                // The offsets are those Render reads: exponent at 0, first word at 4, count at 60,
                // sign at 64. The result is 4660 with exponent -2, rendered as "46.6".
                std::memcpy(&source.bytes[0], &exponent, 4);
                std::memcpy(&source.bytes[4], &word, 4);
                std::memcpy(&source.bytes[60], &used, 2);
                source.bytes[64] = 1;
            }
            if (TDW_SQL_TYPE_TIME == in_sql)
            {
                // Puts the padding back so that the fraction lands at offset 8. Source bytes 7 to
                // 10 then read as 0x0A090807, which is 168364039.
                pair.expected = Render(in_sql, source.bytes.substr(0, 6) + std::string(2, '\0') + source.bytes.substr(6));
            }
            else
            {
                // The expected text comes from the source bytes themselves. It need not be a
                // meaningful value: the day of a date reads as 0x0605, or 1541, and must survive
                // the copy unchanged.
                pair.expected = Render(in_sql, source.bytes);
            }
            return pair;
        }

        // Text: a literal of the target type.
        if ((TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c))
        {
            std::string text;
            if (IsText(in_sql))
            {
                text = "Hello";
                pair.expected = "Hello";
            }
            else if (IsBinary(in_sql))
            {
                // Character data for a binary target is read as hexadecimal, two digits a byte:
                // 41, 42 and 43 are the letters ABC.
                text = "414243";
                pair.expected = Hex("ABC");
            }
            else if (TDW_SQL_BIT == in_sql)
            {
                text = "1";
                pair.expected = "1";
            }
            else if (IsExact(in_sql))
            {
                text = "12.34";
                pair.expected = "12.34";
            }
            else if (IsInteger(in_sql))
            {
                // The blanks on both sides check that a number literal is accepted with
                // surrounding spaces.
                text = " 42 ";
                pair.expected = "42";
            }
            else if (IsApprox(in_sql))
            {
                // 2.5 has an exact binary form, so the single and double precision targets render
                // the same text.
                text = "2.5";
                pair.expected = "2.5";
            }
            else if (TDW_SQL_TYPE_DATE == in_sql)
            {
                text = "2024-02-29";
                pair.expected = text;
            }
            else if (TDW_SQL_TYPE_TIME == in_sql)
            {
                text = "12:34:56";
                pair.expected = "12:34:56.000000000";
            }
            else if (TDW_SQL_TYPE_TIMESTAMP == in_sql)
            {
                text = "2024-02-29 12:34:56";
                pair.expected = "2024-02-29 12:34:56.000000000";
                target.precision = 6;
            }
            else if (TDW_SQL_GUID == in_sql)
            {
                text = "01234567-89AB-CDEF-0123-456789ABCDEF";
                pair.expected = text;
            }
            else if (IsSqlInterval(in_sql))
            {
                // Each row holds the target type, the literal to convert and the fields as Render
                // prints them. Leading zeros vanish, so "2-05" gives "2,5", and types ending in
                // seconds gain a zero fraction. The literals are unsigned, so no minus appears.
                static const std::pair<TDWType, std::pair<const char*, const char*>> literals[] = {
                    {TDW_SQL_INTERVAL_YEAR, {"3", "3"}},
                    {TDW_SQL_INTERVAL_MONTH, {"26", "26"}},
                    {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {"2-05", "2,5"}},
                    {TDW_SQL_INTERVAL_DAY, {"5", "5"}},
                    {TDW_SQL_INTERVAL_HOUR, {"30", "30"}},
                    {TDW_SQL_INTERVAL_MINUTE, {"90", "90"}},
                    {TDW_SQL_INTERVAL_SECOND, {"75", "75,0"}},
                    {TDW_SQL_INTERVAL_DAY_TO_HOUR, {"1 02", "1,2"}},
                    {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {"1 02:03", "1,2,3"}},
                    {TDW_SQL_INTERVAL_DAY_TO_SECOND, {"1 02:03:04", "1,2,3,4,0"}},
                    {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {"25:30", "25,30"}},
                    {TDW_SQL_INTERVAL_HOUR_TO_SECOND, {"1:02:03", "1,2,3,0"}},
                    {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {"61:05", "61,5,0"}},
                };
                for (const auto& literal : literals)
                {
                    if (literal.first == in_sql)
                    {
                        text = literal.second.first;
                        pair.expected = literal.second.second;
                    }
                }
            }
            // Both character sources share the literals above and differ only in encoding.
            source.bytes = (TDW_C_WCHAR == in_c) ? ToUtf16(text) : text;
            return pair;
        }

        // Bit and number sources: 42, or 1 into a bit.
        if ((TDW_C_BIT == in_c) || IsIn(in_c, TDW_C_NUMERIC, TDW_C_DOUBLE))
        {
            // A bit holds only 0 or 1, so 1 is used whenever either side is a bit.
            const int value = ((TDW_C_BIT == in_c) || (TDW_SQL_BIT == in_sql)) ? 1 : 42;
            source.bytes = NumberBytes(in_c, value);
            if (TDW_C_NUMERIC == in_c)
            {
                // Repeats the precision and scale that NumberBytes stores inside the numeric
                // structure, so the two descriptions agree.
                source.precision = 10;
                source.scale = 0;
            }
            if (IsSqlInterval(in_sql))
            {
                // A number fills a single interval field, so the expected text is that number
                // alone, with ",0" for the fraction of a seconds target.
                pair.expected = std::to_string(value) + ((TDW_SQL_INTERVAL_SECOND == in_sql) ? ",0" : "");
                return pair;
            }
            if (IsText(in_sql))
            {
                pair.expected = std::to_string(value);
                return pair;
            }
            pair.expected = NumberText(in_sql, value);
            return pair;
        }

        // Dates and times.
        if (TDW_C_TYPE_DATE == in_c)
        {
            source.bytes = B(SQL_DATE_STRUCT{2024, 2, 29});
            // A date widened to a timestamp is expected to get midnight as its time.
            pair.expected = IsText(in_sql) ? "2024-02-29"
                : (TDW_SQL_TYPE_DATE == in_sql) ? "2024-02-29" : "2024-02-29 00:00:00.000000000";
            return pair;
        }
        if (TDW_C_TYPE_TIME == in_c)
        {
            source.bytes = B(SQL_TIME_STRUCT{12, 34, 56});
            // A time carries no date, so a timestamp target is expected to take the current local
            // date from Today.
            pair.expected = IsText(in_sql) ? "12:34:56"
                : (TDW_SQL_TYPE_TIME == in_sql) ? "12:34:56.000000000" : Today() + " 12:34:56.000000000";
            return pair;
        }
        if (TDW_C_TYPE_TIMESTAMP == in_c)
        {
            SQL_TIMESTAMP_STRUCT stamp{2024, 2, 29, 12, 34, 56, 0};
            // For a date target the time fields are cleared, so the conversion loses nothing and
            // an empty state is the right outcome.
            if (TDW_SQL_TYPE_DATE == in_sql)
            {
                stamp.hour = stamp.minute = stamp.second = 0;
            }
            source.bytes = B(stamp);
            target.precision = 6;
            pair.expected = IsText(in_sql) ? "2024-02-29 12:34:56"
                : (TDW_SQL_TYPE_DATE == in_sql) ? "2024-02-29"
                : (TDW_SQL_TYPE_TIME == in_sql) ? "12:34:56.000000000" : "2024-02-29 12:34:56.000000000";
            return pair;
        }
        if (TDW_C_GUID == in_c)
        {
            SQLGUID guid{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
            source.bytes = B(guid);
            pair.expected = "01234567-89AB-CDEF-0123-456789ABCDEF";
            return pair;
        }

        // Intervals, all negative.
        if (IsCInterval(in_c))
        {
            IntervalValue value;
            // CInterval also fills value, so this has to run before the total and the yearMonth
            // flag are used below.
            source.bytes = B(CInterval(in_c, value));
            if (IsText(in_sql))
            {
                pair.expected = CIntervalText(in_c);
            }
            else if (IsSqlInterval(in_sql))
            {
                // A target that cannot hold the total exactly must report 22015. 90 minutes into
                // an hour target is 5400 / 3600 = 1 with 1800 left over, so that pair expects the
                // state, while hour to minute expects "-1,30".
                if (!Split(in_sql, value.total, true, pair.expected))
                {
                    pair.expected.clear();
                    pair.state = "22015";
                }
            }
            else
            {
                // Repeats the single fields set in CInterval: 3 years, 26 months, 5 days, 30
                // hours, 90 minutes, 75 seconds. Only single-field sources are told apart, so this
                // branch does not describe an interval with several fields.
                const std::uint64_t leading = value.yearMonth
                    ? ((TDW_C_INTERVAL_YEAR == in_c) ? 3u : 26u)
                    : ((TDW_C_INTERVAL_DAY == in_c) ? 5u : (TDW_C_INTERVAL_HOUR == in_c) ? 30u
                        : (TDW_C_INTERVAL_MINUTE == in_c) ? 90u : 75u);
                // The interval is negative and these types have no sign, so the expected outcome
                // is 22003, numeric value out of range.
                const bool isUnsigned = (TDW_SQL_UTINYINT == in_sql) || (TDW_SQL_USMALLINT == in_sql) ||
                    (TDW_SQL_UINTEGER == in_sql) || (TDW_SQL_UBIGINT == in_sql);
                if (isUnsigned)
                {
                    pair.state = "22003";
                }
                else if (IsExact(in_sql))
                {
                    pair.expected = "-" + std::to_string(leading);
                }
                else
                {
                    pair.expected = "-" + std::to_string(leading);
                }
            }
            return pair;
        }
        // A marker and not an SQLSTATE. The test asserts against it, so a pair added to the matrix
        // without a case here stops the run.
        pair.state = "no case";
        return pair;
    }

    // Adds nothing to the shared fixture and only gives this suite its own name.
    class CToSqlPairValueTest : public CToSqlFixture
    {
    };
}

TEST_F(CToSqlPairValueTest, EveryBuiltPairGivesTheExactSqlValue)
{
    int cases = 0;
    int run = 0;
    // Tries every combination of type values, including those that make no sense as a source or
    // target. The matrix lookup discards them.
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
        {
            const TDWType cType = static_cast<TDWType>(c);
            const TDWType sqlType = static_cast<TDWType>(sql);
            if (!CToSqlConverterCells::MATRIX.Contains(cType, sqlType))
            {
                continue;
            }
            // Counted before the CELLS check, so the total at the end depends on the matrix alone
            // and not on which converters are present in CELLS.
            ++cases;
            const PairCase pair = CaseOf(cType, sqlType);
            // An ASSERT ends the whole test at once, whereas the EXPECT checks below report a
            // failing pair and go on to the next.
            ASSERT_NE("no case", pair.state) << c << " to " << sql;
            // The case has been built and checked by now, but only pairs present in CELLS are
            // actually converted.
            if (!CToSqlConverterCells::CELLS.Contains(cType, sqlType))
            {
                continue;
            }
            ++run;
            const Outcome outcome = Convert(pair.source, pair.target);
            ASSERT_TRUE(outcome.built) << c << " to " << sql;
            EXPECT_EQ(pair.state, outcome.state) << "C " << c << " to SQL " << sql;
            // The value is compared only when success was both expected and reported. A mismatch
            // in state has already been recorded above.
            if (pair.state.empty() && outcome.state.empty())
            {
                EXPECT_EQ(pair.expected, Render(sqlType, outcome.value)) << "C " << c << " to SQL " << sql;
            }
        }
    }
    // The exact size of the matrix. Adding or removing a supported pair means changing this number
    // too.
    EXPECT_EQ(789, cases);
    // Recorded in the test report and not asserted, since it varies with the contents of CELLS.
    RecordProperty("pairs run", run);
}
