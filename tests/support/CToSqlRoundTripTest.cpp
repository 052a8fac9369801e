// Round trips: for every pair whose two directions exist, an application value that the SQL type
// can hold goes C -> SQL -> C without a remark and comes back unchanged. The values are generated
// from a fixed seed; text, raw bytes and numeric structures are the C values of generated SQL
// values, and every pair with both directions must have a generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqltypes.h>
#include <sqlucode.h>

#include "Support/TypedDataWrapper/CToSqlConverterCells.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

#include "CToSqlTestSupport.h"

namespace
{
    using namespace Orvex::Support;
    using namespace CToSqlTest;

    typedef std::mt19937_64 Rng;
    constexpr std::uint64_t SEED = 20261217;
    constexpr int VALUES_PER_PAIR = 2000;

    struct Range
    {
        long double low;
        long double high;
    };

    bool IsIn(TDWType in_type, TDWType in_first, TDWType in_last) { return (in_first <= in_type) && (in_type <= in_last); }
    bool IsCInteger(TDWType in_c) { return IsIn(in_c, TDW_C_STINYINT, TDW_C_LONG); }
    bool IsSqlInteger(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_STINYINT, TDW_SQL_UBIGINT); }
    bool IsSqlChar(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR); }
    bool IsSqlBinary(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_BINARY, TDW_SQL_LONGVARBINARY); }
    bool IsCInterval(TDWType in_c) { return IsIn(in_c, TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_YEAR_TO_MONTH); }

    // The values a C integer type holds.
    Range CRange(TDWType in_c)
    {
        switch (in_c)
        {
            case TDW_C_STINYINT:
            case TDW_C_TINYINT: return {-128, 127};
            case TDW_C_UTINYINT: return {0, 255};
            case TDW_C_SSHORT:
            case TDW_C_SHORT: return {-32768, 32767};
            case TDW_C_USHORT: return {0, 65535};
            case TDW_C_SLONG:
            case TDW_C_LONG: return {-2147483648.0L, 2147483647.0L};
            case TDW_C_ULONG: return {0, 4294967295.0L};
            case TDW_C_SBIGINT: return {-9223372036854775808.0L, 9223372036854775807.0L};
            case TDW_C_UBIGINT: return {0, 18446744073709551615.0L};
            case TDW_C_FLOAT: return {-16777216.0L, 16777216.0L};
            case TDW_C_DOUBLE: return {-9007199254740992.0L, 9007199254740992.0L};
            case TDW_C_BIT: return {0, 1};
            default: return {0, 0};
        }
    }

    // The whole numbers a SQL type holds exactly; false when it is no number type.
    bool SqlRange(TDWType in_sql, Range& out_range)
    {
        switch (in_sql)
        {
            case TDW_SQL_BIT: out_range = {0, 1}; return true;
            case TDW_SQL_STINYINT: out_range = {-128, 127}; return true;
            case TDW_SQL_UTINYINT: out_range = {0, 255}; return true;
            case TDW_SQL_SSMALLINT: out_range = {-32768, 32767}; return true;
            case TDW_SQL_USMALLINT: out_range = {0, 65535}; return true;
            case TDW_SQL_SINTEGER: out_range = {-2147483648.0L, 2147483647.0L}; return true;
            case TDW_SQL_UINTEGER: out_range = {0, 4294967295.0L}; return true;
            case TDW_SQL_SBIGINT: out_range = {-9223372036854775808.0L, 9223372036854775807.0L}; return true;
            case TDW_SQL_UBIGINT: out_range = {0, 18446744073709551615.0L}; return true;
            case TDW_SQL_REAL: out_range = {-16777216.0L, 16777216.0L}; return true;
            case TDW_SQL_FLOAT:
            case TDW_SQL_DOUBLE: out_range = {-9007199254740992.0L, 9007199254740992.0L}; return true;
            case TDW_SQL_NUMERIC:
            case TDW_SQL_DECIMAL: out_range = {-1e38L, 1e38L}; return true;
            case TDW_SQL_CHAR:
            case TDW_SQL_VARCHAR:
            case TDW_SQL_LONGVARCHAR:
            case TDW_SQL_WCHAR:
            case TDW_SQL_WVARCHAR:
            case TDW_SQL_WLONGVARCHAR: out_range = {-1e38L, 1e38L}; return true;
            default: return false;
        }
    }

    // A whole number in the range, small and boundary values more often.
    long double Draw(Rng& io_rng, const Range& in_range)
    {
        const std::uint64_t pick = io_rng() % 8;
        if (0 == pick)
        {
            return in_range.low;
        }
        if (1 == pick)
        {
            return in_range.high;
        }
        if (2 == pick)
        {
            const long double zero = (in_range.low <= 0) && (0 <= in_range.high) ? 0 : in_range.low;
            return zero;
        }
        const long double span = in_range.high - in_range.low;
        long double value = in_range.low + std::floor(span * (static_cast<long double>(io_rng() >> 11) / 9007199254740992.0L));
        if (3 == pick)
        {
            value = std::fmod(value, 1000.0L);
            if (value < in_range.low || value > in_range.high)
            {
                value = in_range.low;
            }
        }
        // A negative zero is zero.
        return value + 0.0L;
    }

    std::string IntegerBytes(TDWType in_c, long double in_value)
    {
        switch (in_c)
        {
            case TDW_C_STINYINT:
            case TDW_C_TINYINT: return B(static_cast<std::int8_t>(in_value));
            case TDW_C_UTINYINT: return B(static_cast<std::uint8_t>(in_value));
            case TDW_C_BIT: return B(static_cast<std::uint8_t>(in_value));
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
            default: return std::string();
        }
    }

    std::string Text(Rng& io_rng, std::size_t in_maxLength)
    {
        static const char* const pieces[] = {"a", "Z", "0", " ", "-", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "q"};
        std::string text;
        const std::size_t length = io_rng() % (in_maxLength + 1);
        while (text.size() < length)
        {
            text += pieces[io_rng() % (sizeof(pieces) / sizeof(pieces[0]))];
        }
        return text;
    }

    std::string Utf16(const std::string& in_utf8)
    {
        std::string out;
        for (std::size_t i = 0; i < in_utf8.size();)
        {
            const unsigned char c = static_cast<unsigned char>(in_utf8[i]);
            std::uint32_t cp = c;
            std::size_t n = 1;
            if (c >= 0xF0)
            {
                cp = c & 0x07;
                n = 4;
            }
            else if (c >= 0xE0)
            {
                cp = c & 0x0F;
                n = 3;
            }
            else if (c >= 0xC0)
            {
                cp = c & 0x1F;
                n = 2;
            }
            for (std::size_t k = 1; k < n; ++k)
            {
                cp = (cp << 6) | (static_cast<unsigned char>(in_utf8[i + k]) & 0x3F);
            }
            i += n;
            auto unit = [&out](std::uint32_t in_unit) {
                out += static_cast<char>(in_unit & 0xFF);
                out += static_cast<char>((in_unit >> 8) & 0xFF);
            };
            if (cp >= 0x10000)
            {
                cp -= 0x10000;
                unit(0xD800 + (cp >> 10));
                unit(0xDC00 + (cp & 0x3FF));
            }
            else
            {
                unit(cp);
            }
        }
        return out;
    }

    std::string DecimalText(long double in_value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0Lf", in_value);
        return (std::string("-0") == text) ? "0" : text;
    }

    // A floating-point value whose text at the source's digit count reads back as the same value:
    // at most 6 significant digits for a float and 15 for a double, and no fraction digits beyond
    // the fixed notation's.
    std::string FloatingBytes(TDWType in_c, Rng& io_rng)
    {
        const bool isFloat = (TDW_C_FLOAT == in_c);
        const int digits = 1 + static_cast<int>(io_rng() % (isFloat ? 6 : 15));
        unsigned long long mantissa = 0;
        for (int i = 0; i < digits; ++i)
        {
            mantissa = 10 * mantissa + io_rng() % 10;
        }
        const int exponent = static_cast<int>(io_rng() % (isFloat ? 11 : 21)) - static_cast<int>(io_rng() % digits);
        char text[64];
        std::snprintf(text, sizeof(text), "%s%llue%d", ((0 != mantissa) && (0 == io_rng() % 2)) ? "-" : "", mantissa,
            exponent);
        return isFloat ? B(std::strtof(text, nullptr)) : B(std::strtod(text, nullptr));
    }

    void Today(SQLSMALLINT& out_year, SQLUSMALLINT& out_month, SQLUSMALLINT& out_day)
    {
        const std::time_t now = std::time(nullptr);
        std::tm local = {};
        localtime_r(&now, &local);
        out_year = static_cast<SQLSMALLINT>(local.tm_year + 1900);
        out_month = static_cast<SQLUSMALLINT>(local.tm_mon + 1);
        out_day = static_cast<SQLUSMALLINT>(local.tm_mday);
    }

    // The fields of an interval type: year 0 and month 1, or day 0, hour 1, minute 2 and second 3,
    // from the leading field to the trailing one.
    struct Kind
    {
        bool yearMonth;
        int lead;
        int trail;
    };

    // In the order of the interval types: day, day to hour, day to minute, day to second, hour,
    // hour to minute, hour to second, minute, minute to second, month, second, year, year to month.
    constexpr Kind KINDS[] = {{false, 0, 0}, {false, 0, 1}, {false, 0, 2}, {false, 0, 3}, {false, 1, 1},
        {false, 1, 2}, {false, 1, 3}, {false, 2, 2}, {false, 2, 3}, {true, 1, 1}, {false, 3, 3}, {true, 0, 0},
        {true, 0, 1}};
    constexpr SQLINTERVAL INTERVAL_CODES[] = {SQL_IS_DAY, SQL_IS_DAY_TO_HOUR, SQL_IS_DAY_TO_MINUTE,
        SQL_IS_DAY_TO_SECOND, SQL_IS_HOUR, SQL_IS_HOUR_TO_MINUTE, SQL_IS_HOUR_TO_SECOND, SQL_IS_MINUTE,
        SQL_IS_MINUTE_TO_SECOND, SQL_IS_MONTH, SQL_IS_SECOND, SQL_IS_YEAR, SQL_IS_YEAR_TO_MONTH};

    bool IsSqlInterval(TDWType in_sql) { return IsIn(in_sql, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR_TO_MONTH); }
    Kind KindOfC(TDWType in_c) { return KINDS[in_c - TDW_C_INTERVAL_DAY]; }
    Kind KindOfSql(TDWType in_sql) { return KINDS[in_sql - TDW_SQL_INTERVAL_DAY]; }
    bool IsSingleField(const Kind& in_kind) { return in_kind.lead == in_kind.trail; }

    // A field's size in months or in microseconds.
    std::uint64_t Unit(const Kind& in_kind, int in_field)
    {
        static const std::uint64_t dayTime[] = {86400000000ull, 3600000000ull, 60000000ull, 1000000ull};
        return in_kind.yearMonth ? ((0 == in_field) ? 12 : 1) : dayTime[in_field];
    }

    // The smallest step of a kind's values: its trailing field, or a microsecond with seconds.
    std::uint64_t Step(const Kind& in_kind)
    {
        return (!in_kind.yearMonth && (3 == in_kind.trail)) ? 1 : Unit(in_kind, in_kind.trail);
    }

    // The largest total whose leading field has at most nine digits, within in_limit.
    long double LeadingLimit(const Kind& in_kind, long double in_limit)
    {
        return std::min(in_limit, 1e9L * static_cast<long double>(Unit(in_kind, in_kind.lead)) - 1);
    }
    // One generated value: the source and the SQL description it goes into.
    struct Trial
    {
        Source source;
        Target target;
    };

    // A C interval that a SQL interval of other fields, or a number, holds exactly: a total that
    // both kinds can write, with leading fields of at most nine digits (the precisions are 9 and
    // 6 on both sides); a number holds the leading field of a single-field interval, seconds with
    // their fraction only in NUMERIC and DECIMAL.
    bool IntervalTrial(TDWType in_c, TDWType in_sql, Rng& io_rng, Trial& out_trial)
    {
        const Kind c = KindOfC(in_c);
        bool negative = (0 == io_rng() % 2);
        std::uint64_t step = Step(c);
        long double limit = LeadingLimit(c, 4611686018427387904.0L);
        out_trial.source.leading = 9;
        out_trial.source.precision = 6;
        if (IsSqlInterval(in_sql))
        {
            const Kind sql = KindOfSql(in_sql);
            if (sql.yearMonth != c.yearMonth)
            {
                return false;
            }
            step = std::max(step, Step(sql));
            limit = LeadingLimit(sql, limit);
            out_trial.target.leading = 9;
            out_trial.target.precision = 6;
        }
        else
        {
            if (!IsSingleField(c))
            {
                return false;
            }
            Range range;
            SqlRange(in_sql, range);
            if (range.low >= 0)
            {
                negative = false;
            }
            const bool isExact = (TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql);
            if (isExact)
            {
                out_trial.target.precision = 38;
                out_trial.target.scale = (3 == c.lead) ? 6 : 0;
            }
            else
            {
                step = Unit(c, c.lead);
            }
            const long double magnitude = negative ? -range.low : range.high;
            limit = std::min(limit, magnitude * static_cast<long double>(Unit(c, c.lead)));
        }
        const std::uint64_t steps = static_cast<std::uint64_t>(std::floor(limit / static_cast<long double>(step)));
        const std::uint64_t count = (0 == io_rng() % 4) ? (io_rng() % 100) : (io_rng() % (steps + 1));
        std::uint64_t rest = std::min(count, steps) * step;

        SQL_INTERVAL_STRUCT interval{};
        interval.interval_type = INTERVAL_CODES[in_c - TDW_C_INTERVAL_DAY];
        interval.interval_sign = (negative && (0 != rest)) ? 1 : 0;
        for (int field = c.lead; field <= c.trail; ++field)
        {
            const std::uint64_t unit = Unit(c, field);
            const SQLUINTEGER value = static_cast<SQLUINTEGER>(rest / unit);
            rest -= value * unit;
            if (c.yearMonth)
            {
                (0 == field ? interval.intval.year_month.year : interval.intval.year_month.month) = value;
                continue;
            }
            switch (field)
            {
                case 0: interval.intval.day_second.day = value; break;
                case 1: interval.intval.day_second.hour = value; break;
                case 2: interval.intval.day_second.minute = value; break;
                default:
                    interval.intval.day_second.second = value;
                    interval.intval.day_second.fraction = static_cast<SQLUINTEGER>(rest);
                    break;
            }
        }
        out_trial.source.bytes = B(interval);
        return true;
    }

    // A value of the C type that the SQL type holds exactly, or false when this test has no
    // generator for the pair.
    bool Generate(TDWType in_c, TDWType in_sql, Rng& io_rng, Trial& out_trial)
    {
        out_trial.source = Source{in_c, std::string()};
        out_trial.target = Target{in_sql};
        Range sqlRange;
        const bool isNumberTarget = SqlRange(in_sql, sqlRange);
        if (IsSqlChar(in_sql))
        {
            out_trial.target.length = 100;
        }
        if ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql))
        {
            out_trial.target.precision = 38;
            out_trial.target.scale = 0;
        }

        // Numbers into number and text types.
        if ((IsCInteger(in_c) || (TDW_C_FLOAT == in_c) || (TDW_C_DOUBLE == in_c) || (TDW_C_BIT == in_c)) &&
            isNumberTarget)
        {
            if (IsSqlChar(in_sql) && ((TDW_C_FLOAT == in_c) || (TDW_C_DOUBLE == in_c)))
            {
                out_trial.target.length = 100;
                out_trial.source.bytes = FloatingBytes(in_c, io_rng);
                return true;
            }
            const Range cRange = CRange(in_c);
            Range both{std::max(cRange.low, sqlRange.low), std::min(cRange.high, sqlRange.high)};
            if (TDW_SQL_BIT == in_sql)
            {
                both = {0, 1};
            }
            out_trial.source.bytes = IntegerBytes(in_c, Draw(io_rng, both));
            return true;
        }

        // Text into text (the same encoding, or UTF-8 into a wide type) and canonical whole numbers.
        if ((TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c))
        {
            std::string utf8;
            if (IsSqlChar(in_sql))
            {
                utf8 = Text(io_rng, 40);
            }
            else if (IsSqlInteger(in_sql))
            {
                utf8 = DecimalText(Draw(io_rng, sqlRange));
            }
            else if (TDW_SQL_BIT == in_sql)
            {
                utf8 = (0 == io_rng() % 2) ? "0" : "1";
            }
            else if (TDW_SQL_TYPE_DATE == in_sql)
            {
                char text[16];
                std::snprintf(text, sizeof(text), "%04u-%02u-%02u", static_cast<unsigned>(1000 + io_rng() % 9000),
                    static_cast<unsigned>(1 + io_rng() % 12), static_cast<unsigned>(1 + io_rng() % 28));
                utf8 = text;
            }
            else if (TDW_SQL_TYPE_TIME == in_sql)
            {
                char text[16];
                std::snprintf(text, sizeof(text), "%02u:%02u:%02u", static_cast<unsigned>(io_rng() % 24),
                    static_cast<unsigned>(io_rng() % 60), static_cast<unsigned>(io_rng() % 60));
                utf8 = text;
            }
            else if (TDW_SQL_GUID == in_sql)
            {
                static const char digits[] = "0123456789ABCDEF";
                for (int i = 0; i < 36; ++i)
                {
                    utf8 += ((8 == i) || (13 == i) || (18 == i) || (23 == i)) ? '-' : digits[io_rng() % 16];
                }
            }
            else
            {
                return false;
            }
            out_trial.source.bytes = (TDW_C_WCHAR == in_c) ? Utf16(utf8) : utf8;
            out_trial.source.octetLength = 400;
            return true;
        }

        // Numeric structures into exact types and text: whole numbers of up to 18 digits.
        if ((TDW_C_NUMERIC == in_c) && ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql) || IsSqlChar(in_sql)))
        {
            SQL_NUMERIC_STRUCT numeric{};
            numeric.precision = 38;
            numeric.scale = 0;
            numeric.sign = static_cast<SQLCHAR>(io_rng() % 2);
            std::uint64_t magnitude = io_rng() % 1000000000000000000ull;
            if (0 == magnitude)
            {
                numeric.sign = 1;
            }
            for (int i = 0; i < 8; ++i)
            {
                numeric.val[i] = static_cast<SQLCHAR>((magnitude >> (8 * i)) & 0xFF);
            }
            out_trial.source.bytes = B(numeric);
            out_trial.source.precision = 38;
            out_trial.source.scale = 0;
            return true;
        }

        // Raw bytes into binary types.
        if ((TDW_C_BINARY == in_c) && IsSqlBinary(in_sql))
        {
            out_trial.target.length = 50;
            const std::size_t length = io_rng() % 51;
            for (std::size_t i = 0; i < length; ++i)
            {
                out_trial.source.bytes += static_cast<char>(io_rng() & 0xFF);
            }
            out_trial.source.octetLength = 64;
            return true;
        }

        // Dates, times and timestamps into their own SQL type.
        if ((TDW_C_TYPE_DATE == in_c) &&
            ((TDW_SQL_TYPE_DATE == in_sql) || (TDW_SQL_TYPE_TIMESTAMP == in_sql) || IsSqlChar(in_sql)))
        {
            SQL_DATE_STRUCT date{static_cast<SQLSMALLINT>(1 + io_rng() % 9999), static_cast<SQLUSMALLINT>(1 + io_rng() % 12),
                static_cast<SQLUSMALLINT>(1 + io_rng() % 28)};
            out_trial.source.bytes = B(date);
            return true;
        }
        if ((TDW_C_TYPE_TIME == in_c) &&
            ((TDW_SQL_TYPE_TIME == in_sql) || (TDW_SQL_TYPE_TIMESTAMP == in_sql) || IsSqlChar(in_sql)))
        {
            SQL_TIME_STRUCT time{static_cast<SQLUSMALLINT>(io_rng() % 24), static_cast<SQLUSMALLINT>(io_rng() % 60),
                static_cast<SQLUSMALLINT>(io_rng() % 60)};
            out_trial.source.bytes = B(time);
            return true;
        }
        if ((TDW_C_TYPE_TIMESTAMP == in_c) && ((TDW_SQL_TYPE_TIMESTAMP == in_sql) || (TDW_SQL_TYPE_DATE == in_sql) ||
                                                  (TDW_SQL_TYPE_TIME == in_sql) || IsSqlChar(in_sql)))
        {
            SQL_TIMESTAMP_STRUCT stamp{};
            stamp.year = static_cast<SQLSMALLINT>(1 + io_rng() % 9999);
            stamp.month = static_cast<SQLUSMALLINT>(1 + io_rng() % 12);
            stamp.day = static_cast<SQLUSMALLINT>(1 + io_rng() % 28);
            stamp.hour = static_cast<SQLUSMALLINT>(io_rng() % 24);
            stamp.minute = static_cast<SQLUSMALLINT>(io_rng() % 60);
            stamp.second = static_cast<SQLUSMALLINT>(io_rng() % 60);
            stamp.fraction = static_cast<SQLUINTEGER>((io_rng() % 1000000) * 1000);
            if (TDW_SQL_TYPE_DATE == in_sql)
            {
                // A date holds midnight only.
                stamp.hour = stamp.minute = stamp.second = 0;
                stamp.fraction = 0;
            }
            else if (TDW_SQL_TYPE_TIME == in_sql)
            {
                // A time comes back on today's date.
                Today(stamp.year, stamp.month, stamp.day);
            }
            out_trial.source.bytes = B(stamp);
            out_trial.source.precision = 6;
            out_trial.target.precision = 6;
            return true;
        }
        if ((TDW_C_GUID == in_c) && ((TDW_SQL_GUID == in_sql) || IsSqlChar(in_sql)))
        {
            SQLGUID guid;
            for (std::size_t i = 0; i < sizeof(guid); ++i)
            {
                reinterpret_cast<unsigned char*>(&guid)[i] = static_cast<unsigned char>(io_rng() & 0xFF);
            }
            out_trial.source.bytes = B(guid);
            return true;
        }

        if (IsCInteger(in_c) && IsSqlInterval(in_sql) && IsSingleField(KindOfSql(in_sql)))
        {
            const Range cRange = CRange(in_c);
            const Range leading{std::max(cRange.low, -999999999.0L), std::min(cRange.high, 999999999.0L)};
            out_trial.source.bytes = IntegerBytes(in_c, Draw(io_rng, leading));
            out_trial.target.leading = 9;
            out_trial.target.precision = 6;
            return true;
        }
        if (IsCInterval(in_c) && (in_sql != static_cast<TDWType>(TDW_SQL_INTERVAL_DAY + (in_c - TDW_C_INTERVAL_DAY))) &&
            (IsSqlInterval(in_sql) || IsSqlInteger(in_sql) || (TDW_SQL_NUMERIC == in_sql) ||
                (TDW_SQL_DECIMAL == in_sql)))
        {
            return IntervalTrial(in_c, in_sql, io_rng, out_trial);
        }

        // Intervals into the SQL interval of the same fields.
        if (IsCInterval(in_c) &&
            ((in_sql == static_cast<TDWType>(TDW_SQL_INTERVAL_DAY + (in_c - TDW_C_INTERVAL_DAY))) || IsSqlChar(in_sql)))
        {
            SQL_INTERVAL_STRUCT interval{};
            interval.interval_sign = static_cast<SQLSMALLINT>(io_rng() % 2);
            const std::uint32_t leading = static_cast<std::uint32_t>(io_rng() % 100);
            switch (in_c)
            {
                case TDW_C_INTERVAL_YEAR: interval.intval.year_month.year = leading; break;
                case TDW_C_INTERVAL_MONTH: interval.intval.year_month.month = leading; break;
                case TDW_C_INTERVAL_YEAR_TO_MONTH:
                    interval.intval.year_month.year = leading;
                    interval.intval.year_month.month = static_cast<SQLUINTEGER>(io_rng() % 12);
                    break;
                case TDW_C_INTERVAL_DAY: interval.intval.day_second.day = leading; break;
                case TDW_C_INTERVAL_HOUR: interval.intval.day_second.hour = leading; break;
                case TDW_C_INTERVAL_MINUTE: interval.intval.day_second.minute = leading; break;
                case TDW_C_INTERVAL_SECOND:
                    interval.intval.day_second.second = leading;
                    interval.intval.day_second.fraction = static_cast<SQLUINTEGER>(io_rng() % 1000000);
                    break;
                case TDW_C_INTERVAL_DAY_TO_HOUR:
                    interval.intval.day_second.day = leading;
                    interval.intval.day_second.hour = static_cast<SQLUINTEGER>(io_rng() % 24);
                    break;
                case TDW_C_INTERVAL_DAY_TO_MINUTE:
                    interval.intval.day_second.day = leading;
                    interval.intval.day_second.hour = static_cast<SQLUINTEGER>(io_rng() % 24);
                    interval.intval.day_second.minute = static_cast<SQLUINTEGER>(io_rng() % 60);
                    break;
                case TDW_C_INTERVAL_DAY_TO_SECOND:
                    interval.intval.day_second.day = leading;
                    interval.intval.day_second.hour = static_cast<SQLUINTEGER>(io_rng() % 24);
                    interval.intval.day_second.minute = static_cast<SQLUINTEGER>(io_rng() % 60);
                    interval.intval.day_second.second = static_cast<SQLUINTEGER>(io_rng() % 60);
                    interval.intval.day_second.fraction = static_cast<SQLUINTEGER>(io_rng() % 1000000);
                    break;
                case TDW_C_INTERVAL_HOUR_TO_MINUTE:
                    interval.intval.day_second.hour = leading;
                    interval.intval.day_second.minute = static_cast<SQLUINTEGER>(io_rng() % 60);
                    break;
                case TDW_C_INTERVAL_HOUR_TO_SECOND:
                    interval.intval.day_second.hour = leading;
                    interval.intval.day_second.minute = static_cast<SQLUINTEGER>(io_rng() % 60);
                    interval.intval.day_second.second = static_cast<SQLUINTEGER>(io_rng() % 60);
                    interval.intval.day_second.fraction = static_cast<SQLUINTEGER>(io_rng() % 1000000);
                    break;
                case TDW_C_INTERVAL_MINUTE_TO_SECOND:
                    interval.intval.day_second.minute = leading;
                    interval.intval.day_second.second = static_cast<SQLUINTEGER>(io_rng() % 60);
                    interval.intval.day_second.fraction = static_cast<SQLUINTEGER>(io_rng() % 1000000);
                    break;
                default: return false;
            }
            interval.interval_type = INTERVAL_CODES[in_c - TDW_C_INTERVAL_DAY];
            const SQL_DAY_SECOND_STRUCT& f = interval.intval.day_second;
            const bool isZero = KindOfC(in_c).yearMonth
                ? ((0 == interval.intval.year_month.year) && (0 == interval.intval.year_month.month))
                : ((0 == f.day) && (0 == f.hour) && (0 == f.minute) && (0 == f.second) && (0 == f.fraction));
            if (isZero)
            {
                // No negative zero.
                interval.interval_sign = 0;
            }
            out_trial.source.bytes = B(interval);
            return true;
        }
        return false;
    }

    // The C type whose values of a SQL type the generators above make.
    TDWType NaturalC(TDWType in_sql)
    {
        if (IsSqlInterval(in_sql))
        {
            return static_cast<TDWType>(TDW_C_INTERVAL_DAY + (in_sql - TDW_SQL_INTERVAL_DAY));
        }
        if (IsSqlInteger(in_sql))
        {
            return (TDW_SQL_UBIGINT == in_sql) ? TDW_C_UBIGINT : TDW_C_SBIGINT;
        }
        switch (in_sql)
        {
            case TDW_SQL_CHAR:
            case TDW_SQL_VARCHAR:
            case TDW_SQL_LONGVARCHAR: return TDW_C_CHAR;
            case TDW_SQL_WCHAR:
            case TDW_SQL_WVARCHAR:
            case TDW_SQL_WLONGVARCHAR: return TDW_C_WCHAR;
            case TDW_SQL_BIT: return TDW_C_BIT;
            case TDW_SQL_NUMERIC:
            case TDW_SQL_DECIMAL: return TDW_C_NUMERIC;
            case TDW_SQL_REAL:
            case TDW_SQL_FLOAT:
            case TDW_SQL_DOUBLE: return TDW_C_DOUBLE;
            case TDW_SQL_BINARY:
            case TDW_SQL_VARBINARY:
            case TDW_SQL_LONGVARBINARY: return TDW_C_BINARY;
            case TDW_SQL_TYPE_DATE: return TDW_C_TYPE_DATE;
            case TDW_SQL_TYPE_TIME: return TDW_C_TYPE_TIME;
            case TDW_SQL_TYPE_TIMESTAMP: return TDW_C_TYPE_TIMESTAMP;
            case TDW_SQL_GUID: return TDW_C_GUID;
            default: return TDW_C_NOTYPE;
        }
    }

    // Text, raw bytes and numeric structures take their values from the SQL side: a SQL value
    // made from its natural C type and converted into the source type is the C value sent.
    bool IsDerivedSource(TDWType in_c)
    {
        return (TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c) || (TDW_C_BINARY == in_c) || (TDW_C_NUMERIC == in_c);
    }

    class CToSqlRoundTripTest : public CToSqlFixture
    {
    protected:
        // A value of the SQL type made from its natural C type, then converted into the C type;
        // false when the SQL value has no C value of the type without a remark.
        bool Derive(TDWType in_c, TDWType in_sql, Rng& io_rng, Trial& out_trial)
        {
            Trial seed;
            if (!Generate(NaturalC(in_sql), in_sql, io_rng, seed))
            {
                return false;
            }
            ConversionTest::SqlValue value = MakeTarget(seed.target);
            if (!ConvertInto(seed.source, value).state.empty())
            {
                return false;
            }
            out_trial = Trial{Source{in_c, std::string()}, seed.target};
            if (TDW_C_NUMERIC == in_c)
            {
                out_trial.source.precision = 38;
                out_trial.source.scale = (TDW_SQL_INTERVAL_SECOND == in_sql) ? 6 : 0;
            }
            std::string state;
            Back(out_trial, *value.data, out_trial.source.bytes, state);
            out_trial.source.octetLength = 512;
            return state.empty();
        }

        // Converts the SQL value back into a buffer of the source's C type; returns its bytes.
        bool Back(const Trial& in_trial, SqlData& in_value, std::string& out_bytes, std::string& out_state)
        {
            SqlCData target(m_cMetadataFactory, SqlToCTest::CCodeOf(in_trial.source.cType));
            Describe(target, in_trial.source);
            SqlCTypeMetadata& meta = *target.GetMetadata();
            if (!meta.IsFixedLength())
            {
                meta.SetOctetLength(512);
            }
            std::vector<unsigned char> buffer(static_cast<std::size_t>(meta.GetCapacity()) + 8, 0xEE);
            target.SetBuffer(buffer.data());
            AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(in_value, target, &m_listener);
            AutoPtr<ConversionResult> result = converter->Convert(in_value, target);
            if (nullptr != result.Get())
            {
                m_listener.m_posts.clear();
                result->Check(m_listener, 1, 1, false);
                out_state = m_listener.m_posts.empty() ? "?" : m_listener.m_posts.back().sqlState;
            }
            std::size_t length = static_cast<std::size_t>(target.GetProducedLength());
            if (meta.IsFixedLength())
            {
                length = static_cast<std::size_t>(meta.GetCapacity());
            }
            out_bytes.assign(reinterpret_cast<const char*>(buffer.data()), std::min(length, buffer.size()));
            return true;
        }
    };
}

TEST_F(CToSqlRoundTripTest, ValuesComeBackUnchangedThroughEveryPairWithBothDirections)
{
    Rng rng(SEED);
    std::string missing;
    int pairs = 0;
    int values = 0;
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
        {
            const TDWType cType = static_cast<TDWType>(c);
            const TDWType sqlType = static_cast<TDWType>(sql);
            if (!CToSqlConverterCells::CELLS.Contains(cType, sqlType) ||
                !SqlToCConverterCells::CELLS.Contains(sqlType, cType))
            {
                continue;
            }
            Trial probe;
            const bool generated = Generate(cType, sqlType, rng, probe);
            const bool derived = !generated && IsDerivedSource(cType);
            if (!generated && !derived)
            {
                missing += " " + std::to_string(c) + ">" + std::to_string(sql);
                continue;
            }
            ++pairs;
            int tried = 0;
            for (int i = 0; i < VALUES_PER_PAIR; ++i)
            {
                Trial trial;
                if (derived ? !Derive(cType, sqlType, rng, trial) : !Generate(cType, sqlType, rng, trial))
                {
                    continue;
                }
                ++tried;
                ConversionTest::SqlValue value = MakeTarget(trial.target);
                const Outcome there = ConvertInto(trial.source, value);
                ASSERT_TRUE(there.built) << c << " to " << sql;
                if (!there.state.empty())
                {
                    ADD_FAILURE() << "C " << c << " to SQL " << sql << ": " << there.state << " for "
                                  << Hex(trial.source.bytes);
                    break;
                }
                std::string back;
                std::string state;
                Back(trial, *value.data, back, state);
                ++values;
                if (!state.empty() || (back != trial.source.bytes))
                {
                    ADD_FAILURE() << "C " << c << " to SQL " << sql << " and back: " << Hex(trial.source.bytes)
                                  << "became " << Hex(back) << " " << state;
                    break;
                }
            }
            EXPECT_GE(tried, VALUES_PER_PAIR / 2) << "C " << c << " to SQL " << sql << ": too few values";
        }
    }
    RecordProperty("pairs", pairs);
    RecordProperty("values", values);
    // Every pair with both directions has a generator.
    EXPECT_EQ("", missing);
    EXPECT_EQ(768, pairs);
}
