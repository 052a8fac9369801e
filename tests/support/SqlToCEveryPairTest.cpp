// Every supported (SQL type, C type) pair, a few values each, through the converter factory's
// table: the exact output bytes, the output length and the outcome, against a small model of the
// conversion rules written here per source kind. Error outcomes check the state only, since the
// length after an error is not meaningful.
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace SqlToCTest;

namespace
{
    // Builds a list of rows, each naming one conversion with its source bytes, buffer size and
    // expected result, then replays them one by one against the converter. The Rows class collects
    // them: its helpers turn one sample into several rows, and a generator per source kind
    // computes the expectations without asking the converter. IntervalExpectation is the shared
    // model for interval targets fed from text or from SQL intervals. AllRows runs the generators,
    // and the test finally compares the pairs that got rows with the converter table, so a new
    // table cell needs rows here as well.
    struct Row
    {
        TDWType sql;
        std::string source;
        TDWType c;
        SQLLEN capacity;
        // The leading bytes of the buffer after the call; for errors unchecked.
        std::string out;
        SQLLEN length;
        // "" for success.
        std::string state;
    };

    // Class 01 states are warnings: the output is still written and gets compared. So "01S07" and
    // "01004" give false here, as does the empty state, while "22003" gives true.
    bool IsError(const std::string& in_state)
    {
        return !in_state.empty() && ("01" != in_state.substr(0, 2));
    }

    // The C integer types: size, signedness and range.
    struct CInteger
    {
        // The limits are long double so that one type can carry both a negative 64-bit low and an
        // unsigned 64-bit high.
        std::size_t size;
        long double low;
        long double high;
    };
    CInteger IntegerOf(TDWType in_c)
    {
        // The plain TINYINT, SHORT and LONG types share the signed ranges. Whatever is not listed
        // falls to the default and is treated as unsigned 64-bit, so a new integer type needs its
        // own case.
        switch (in_c)
        {
            case TDW_C_STINYINT:
            case TDW_C_TINYINT: return {1, -128.0L, 127.0L};
            case TDW_C_UTINYINT: return {1, 0.0L, 255.0L};
            case TDW_C_SSHORT:
            case TDW_C_SHORT: return {2, -32768.0L, 32767.0L};
            case TDW_C_USHORT: return {2, 0.0L, 65535.0L};
            case TDW_C_SLONG:
            case TDW_C_LONG: return {4, -2147483648.0L, 2147483647.0L};
            case TDW_C_ULONG: return {4, 0.0L, 4294967295.0L};
            case TDW_C_SBIGINT: return {8, -9223372036854775808.0L, 9223372036854775807.0L};
            default: return {8, 0.0L, 18446744073709551615.0L};
        }
    }
    // The little-endian image of an integer in size bytes (two's complement).
    std::string IntegerBytes(long double in_value, std::size_t in_size)
    {
        // A negative value goes through int64_t first, because converting a negative floating
        // value straight to an unsigned type is undefined. Cutting the 8 bytes afterwards keeps
        // the low ones: -7 in 2 bytes gives F9 FF.
        const std::uint64_t bits = (in_value < 0) ? static_cast<std::uint64_t>(static_cast<std::int64_t>(in_value))
                                                  : static_cast<std::uint64_t>(in_value);
        return B(bits).substr(0, in_size);
    }

    // SQL_IS_* codes and the five words of the C interval structures.
    struct CIntervalKind
    {
        std::int32_t code;
        bool yearMonth;
        // Fields 0..4: year, month or day, hour, minute, second; first and last shown.
        int first;
        // Indexes into the words array of IntervalExpectation. Year-month kinds use 0 for the year
        // and 1 for the month; day-time kinds use 0 to 3 for day, hour, minute and second. Word 4
        // holds the fraction and is never a first or last field.
        int last;
    };
    CIntervalKind IntervalOf(TDWType in_c)
    {
        switch (in_c)
        {
            case TDW_C_INTERVAL_YEAR: return {1, true, 0, 0};
            case TDW_C_INTERVAL_MONTH: return {2, true, 1, 1};
            case TDW_C_INTERVAL_DAY: return {3, false, 0, 0};
            case TDW_C_INTERVAL_HOUR: return {4, false, 1, 1};
            case TDW_C_INTERVAL_MINUTE: return {5, false, 2, 2};
            case TDW_C_INTERVAL_SECOND: return {6, false, 3, 3};
            case TDW_C_INTERVAL_YEAR_TO_MONTH: return {7, true, 0, 1};
            case TDW_C_INTERVAL_DAY_TO_HOUR: return {8, false, 0, 1};
            case TDW_C_INTERVAL_DAY_TO_MINUTE: return {9, false, 0, 2};
            case TDW_C_INTERVAL_DAY_TO_SECOND: return {10, false, 0, 3};
            case TDW_C_INTERVAL_HOUR_TO_MINUTE: return {11, false, 1, 2};
            case TDW_C_INTERVAL_HOUR_TO_SECOND: return {12, false, 1, 3};
            // Minute to second is the kind left for the default.
            default: return {13, false, 2, 3};
        }
    }

    // An interval value: months, or seconds and microseconds (the precision of the samples).
    struct Span
    {
        // The sign is kept apart from the magnitude, so all division in the model works on
        // unsigned numbers. A span fills either months or seconds with micros; the other part
        // stays 0.
        bool negative;
        std::uint64_t months;
        std::uint64_t seconds;
        std::uint32_t micros;
    };

    // The C structure of a span in the C interval kind (leading precision 2, seconds precision 6):
    // 22015 when the leading field has more than two digits, 01S07 when lower fields are lost.
    void IntervalExpectation(const Span& in_span, TDWType in_c, std::string& out_bytes, std::string& out_state)
    {
        // The leading field takes the whole value in its unit, and each later field takes its
        // share of the remainder. 93784.5 seconds into hour to minute: 93784 / 3600 = 26 hours,
        // rest 184, then 3 minutes, rest 4. The 4 seconds and the half second have no field, so
        // the state is 01S07.
        const CIntervalKind kind = IntervalOf(in_c);
        std::uint64_t words[5] = {0, 0, 0, 0, 0};
        bool lost = false;
        std::uint64_t lead = 0;
        if (kind.yearMonth)
        {
            // A month target has unit 1, so its remainder is 0 and nothing can be lost: 14 months
            // stay 14. Into a year they give 1 with a rest of 2, which is lost unless the kind
            // also has a month field.
            const std::uint64_t units[] = {12, 1};
            lead = in_span.months / units[kind.first];
            std::uint64_t rest = in_span.months % units[kind.first];
            words[kind.first] = lead;
            if (kind.last > kind.first)
            {
                words[1] = rest;
                rest = 0;
            }
            lost = 0 != rest;
        }
        else
        {
            const std::uint64_t units[] = {86400, 3600, 60, 1};
            lead = in_span.seconds / units[kind.first];
            std::uint64_t rest = in_span.seconds % units[kind.first];
            words[kind.first] = lead;
            for (int field = kind.first + 1; field <= kind.last; ++field)
            {
                words[field] = rest / units[field];
                rest %= units[field];
            }
            // Microseconds survive only in kinds that end in seconds; in the others a nonzero
            // fraction counts as lost even when the whole seconds divide evenly.
            if (3 == kind.last)
            {
                words[4] = in_span.micros;
            }
            lost = (0 != rest) || ((3 != kind.last) && (0 != in_span.micros));
        }
        // Overflow of the leading field wins over lost lower fields, so it is tested before the
        // warning is set. out_bytes is left as the caller passed it, which is fine because error
        // rows have no bytes to compare.
        if (lead > 99)
        {
            out_state = "22015";
            return;
        }
        out_state = lost ? "01S07" : "";
        // Day-time words start at the day, year-month words at the year.
        out_bytes = Interval(kind.code, in_span.negative ? 1 : 0, static_cast<std::uint32_t>(words[0]),
            static_cast<std::uint32_t>(words[1]), static_cast<std::uint32_t>(words[2]),
            static_cast<std::uint32_t>(words[3]), static_cast<std::uint32_t>(words[4]));
    }

    // At least three exponent digits, as the approximate-number text has them.
    std::string WidenExponent(std::string in_text)
    {
        // Length 4 from the 'e' means a sign and two digits, and the zero goes in after the sign:
        // "5e+09" becomes "5e+009". Text without an exponent, or with three digits already, passes
        // through unchanged.
        const std::size_t e = in_text.find('e');
        if ((std::string::npos != e) && (in_text.size() - e == 4))
        {
            in_text.insert(e + 2, "0");
        }
        return in_text;
    }

    // The date expected when a time without a date becomes a timestamp. It is the local calendar
    // date, not the UTC one. The tm structure counts years from 1900 and months from 0, hence the
    // two additions.
    std::string TodayDate()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local;
        localtime_r(&now, &local);
        return Date(static_cast<std::int16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_mday));
    }

    class Rows
    {
    public:
        std::vector<Row> m_rows;

        void Add(TDWType in_sql, const std::string& in_source, TDWType in_c, SQLLEN in_capacity,
            const std::string& in_out, SQLLEN in_length, const std::string& in_state)
        {
            m_rows.push_back({in_sql, in_source, in_c, in_capacity, in_out, in_length, in_state});
        }
        // The empty output and the length -1 are placeholders: the test skips both comparisons
        // when the state is an error.
        void Error(TDWType in_sql, const std::string& in_source, TDWType in_c, SQLLEN in_capacity,
            const std::string& in_state)
        {
            Add(in_sql, in_source, in_c, in_capacity, "", -1, in_state);
        }
        // Text into CHAR and WCHAR, and a buffer one unit short of the terminator (22003).
        void NumberText(TDWType in_sql, const std::string& in_source, const std::string& in_text, bool in_short)
        {
            // Capacities are in bytes, and the reported length leaves out the terminator. For "42"
            // the short buffers are 2 bytes for CHAR, which needs 3, and 5 bytes for WCHAR, which
            // needs 6. Callers pass false for in_short when the text may have a fraction, so no
            // expectation is set for a cut inside it.
            const SQLLEN n = static_cast<SQLLEN>(in_text.size());
            Add(in_sql, in_source, TDW_C_CHAR, n + 8, in_text + '\0', n, "");
            // The terminator is built with a count because a "\0" literal would convert to an
            // empty string and add nothing.
            Add(in_sql, in_source, TDW_C_WCHAR, 2 * n + 8, U16(in_text) + std::string(2, '\0'), 2 * n, "");
            if (in_short)
            {
                Error(in_sql, in_source, TDW_C_CHAR, n, "22003");
                Error(in_sql, in_source, TDW_C_WCHAR, 2 * n + 1, "22003");
            }
        }
        // The value's memory image into BINARY; in_image when it differs from the source bytes.
        void Image(TDWType in_sql, const std::string& in_source, const std::string& in_image = std::string())
        {
            const std::string& image = in_image.empty() ? in_source : in_image;
            Add(in_sql, in_source, TDW_C_BINARY, 80, image, static_cast<SQLLEN>(image.size()), "");
            // One byte too few is an error here and not a truncation, unlike character and binary
            // sources, which give 01004 into BINARY. For a one-byte image the capacity is 0.
            Error(in_sql, in_source, TDW_C_BINARY, static_cast<SQLLEN>(image.size()) - 1, "22003");
        }
        // For targets of fixed size, where the length follows from the expected bytes. The state
        // decides what is stored: with an error state in_out is dropped, so callers may pass bytes
        // that make no sense, such as 300 cut to one byte.
        void Struct(TDWType in_sql, const std::string& in_source, TDWType in_c, const std::string& in_out,
            const std::string& in_state)
        {
            if (IsError(in_state))
            {
                Error(in_sql, in_source, in_c, 64, in_state);
            }
            else
            {
                Add(in_sql, in_source, in_c, 64, in_out, static_cast<SQLLEN>(in_out.size()), in_state);
            }
        }
    };

    // ----- Number sources: BIT, the integers, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE.

    struct NumberSample
    {
        // Both members must describe the same number: the text is the source of the exact types
        // and also the expected character output for types that are not approximate.
        long double value;
        const char* text;
    };

    // The source bytes of the value in the SQL type, or false when the type cannot hold it.
    bool NumberSource(TDWType in_sql, const NumberSample& in_sample, std::string& out_bytes)
    {
        const long double v = in_sample.value;
        const bool integral = v == std::trunc(v);
        // Only a value the type holds is converted: converting one outside its range is undefined.
        auto fits = [&](auto in_type, long double in_low, long double in_high) {
            const bool holds = integral && (v >= in_low) && (v <= in_high);
            if (holds)
            {
                out_bytes = B(static_cast<decltype(in_type)>(v));
            }
            return holds;
        };
        switch (in_sql)
        {
            case TDW_SQL_BIT: return fits(std::uint8_t(), 0, 1);
            case TDW_SQL_STINYINT: return fits(std::int8_t(), -128, 127);
            case TDW_SQL_UTINYINT: return fits(std::uint8_t(), 0, 127);
            case TDW_SQL_SSMALLINT: return fits(std::int16_t(), -32768, 32767);
            case TDW_SQL_USMALLINT: return fits(std::uint16_t(), 0, 65535);
            case TDW_SQL_SINTEGER: return fits(std::int32_t(), -2147483648.0L, 2147483647.0L);
            case TDW_SQL_UINTEGER: return fits(std::uint32_t(), 0, 4294967295.0L);
            // The limits of the two 64-bit types are round numbers inside the real ranges of about
            // 9.2e18 and 1.8e19. They suffice because the largest sample is 5e9.
            case TDW_SQL_SBIGINT: return fits(std::int64_t(), -1e18L, 1e18L);
            case TDW_SQL_UBIGINT: return fits(std::uint64_t(), 0, 1e19L);
            // The expectations are computed from the sample, not from the rounded float, so
            // samples must be exact in a float. 5000000000 is, being 9765625 times 512; 16777217
            // would not be, and its integer rows would then expect a value the source does not
            // hold.
            case TDW_SQL_REAL: out_bytes = B(static_cast<float>(v)); return true;
            case TDW_SQL_FLOAT:
            case TDW_SQL_DOUBLE: out_bytes = B(static_cast<double>(v)); return true;
            // NUMERIC and DECIMAL take each sample, including the negative and fractional ones,
            // and are encoded from the text.
            default: out_bytes = E(in_sample.text); return true;
        }
    }

    void NumberRows(Rows& io_rows, TDWType in_sql)
    {
        const NumberSample samples[] = {{0, "0"}, {1, "1"}, {42, "42"}, {-7, "-7"}, {300, "300"}, {70000, "70000"},
            {5000000000.0L, "5000000000"}, {2.5L, "2.5"}, {-2.5L, "-2.5"}};
        const bool approx = SqlToCTypes::IsApprox(in_sql);
        for (const NumberSample& sample : samples)
        {
            std::string source;
            if (!NumberSource(in_sql, sample, source))
            {
                continue;
            }
            const long double v = sample.value;
            // Truncation is toward zero, so -2.5 becomes -2. The integer, BIT and NUMERIC
            // expectations below use this value.
            const long double whole = std::trunc(v);
            const bool fraction = whole != v;
            std::string text = sample.text;
            if (approx)
            {
                char formatted[40];
                // The precision decides whether an exponent appears: 5000000000 has ten digits, so
                // REAL with 7 shows "5e+09", widened to "5e+009", while 15 digits show it in full.
                std::snprintf(formatted, sizeof(formatted), "%.*g", (TDW_SQL_REAL == in_sql) ? 7 : 15,
                    static_cast<double>(v));
                text = WidenExponent(formatted);
            }
            io_rows.NumberText(in_sql, source, text, !fraction);
            // An exact number's image has zeros in its alignment bytes, whatever the value's memory held.
            io_rows.Image(in_sql, source, SqlToCTypes::IsExact(in_sql) ? Padded(source, '\0') : source);
            // BIT: 0 and 1, the fraction cut with 01S07.
            const bool isBit = (v >= 0) && (v < 2);
            io_rows.Struct(in_sql, source, TDW_C_BIT, isBit ? B(static_cast<std::uint8_t>(whole)) : "",
                !isBit ? "22003" : (fraction ? "01S07" : ""));
            // The integer types.
            for (int c = TDW_C_STINYINT; c <= TDW_C_LONG; ++c)
            {
                const CInteger target = IntegerOf(static_cast<TDWType>(c));
                // The range is tested after truncation, and being out of range takes precedence
                // over a lost fraction. 2.5 gives 2 with 01S07 in all integer types; -2.5 gives -2
                // in the signed ones and 22003 in the unsigned ones.
                const bool inRange = (whole >= target.low) && (whole <= target.high);
                io_rows.Struct(in_sql, source, static_cast<TDWType>(c), inRange ? IntegerBytes(whole, target.size) : "",
                    !inRange ? "22003" : (fraction ? "01S07" : ""));
            }
            io_rows.Struct(in_sql, source, TDW_C_FLOAT, B(static_cast<float>(v)), "");
            io_rows.Struct(in_sql, source, TDW_C_DOUBLE, B(static_cast<double>(v)), "");
            // NUMERIC at the description's precision 38 and scale 0 (a bit: its own precision 1).
            io_rows.Struct(in_sql, source, TDW_C_NUMERIC,
                Numeric((TDW_SQL_BIT == in_sql) ? 1 : 38, 0, (v < 0) ? 0 : 1,
                    static_cast<std::uint64_t>(std::fabs(whole))),
                fraction ? "01S07" : "");
            // Single-field intervals keep the value in their field; multi-field ones refuse it.
            for (int c = TDW_C_INTERVAL_DAY; c <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++c)
            {
                const TDWType target = static_cast<TDWType>(c);
                if (SqlToCTypes::IsCMultiField(target))
                {
                    io_rows.Struct(in_sql, source, target, "", "22015");
                    continue;
                }
                const long double magnitude = std::fabs(v);
                const std::uint64_t lead = static_cast<std::uint64_t>(std::trunc(magnitude));
                const CIntervalKind kind = IntervalOf(target);
                std::string bytes;
                std::string state;
                // The limit is the leading precision of 2 digits: 42 is kept, 300 gives 22015. As
                // in IntervalExpectation, this wins over a lost fraction.
                if (lead > 99)
                {
                    state = "22015";
                }
                else
                {
                    std::uint32_t words[5] = {0, 0, 0, 0, 0};
                    words[kind.first] = static_cast<std::uint32_t>(lead);
                    if (TDW_C_INTERVAL_SECOND == target)
                    {
                        // Seconds keep the fraction as microseconds, so the state stays empty: 2.5
                        // gives 2 and 500000. Rounding guards against a product that lands just
                        // below the whole number.
                        words[4] = static_cast<std::uint32_t>(std::lround((magnitude - lead) * 1000000.0L));
                    }
                    else
                    {
                        state = fraction ? "01S07" : "";
                    }
                    bytes = Interval(kind.code, (v < 0) ? 1 : 0, words[0], words[1], words[2], words[3], words[4]);
                }
                io_rows.Struct(in_sql, source, target, bytes, state);
            }
        }
    }

    // ----- Character sources.

    // ASCII or Latin-1 text as the source bytes: UTF-8 for the narrow types, UTF-16LE for the wide.
    std::string CharSource(TDWType in_sql, const std::vector<char32_t>& in_text)
    {
        std::string out;
        for (char32_t c : in_text)
        {
            if (SqlToCTypes::IsWideChar(in_sql))
            {
                out += static_cast<char>(c & 0xFF);
                out += static_cast<char>(c >> 8);
            }
            else if (c < 0x80)
            {
                out += static_cast<char>(c);
            }
            else
            {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
    // For ASCII only: each char is taken as a code point of its own, so UTF-8 bytes above 0x7F
    // would come out wrong.
    std::string CharSource(TDWType in_sql, const std::string& in_ascii)
    {
        return CharSource(in_sql, std::vector<char32_t>(in_ascii.begin(), in_ascii.end()));
    }

    void CharRows(Rows& io_rows, TDWType in_sql)
    {
        // "abcé" into CHAR (UTF-8) and WCHAR (UTF-16LE), whole and cut between characters.
        const std::vector<char32_t> text = {U'a', U'b', U'c', U'\u00E9'};
        const std::string source = CharSource(in_sql, text);
        const std::string utf8 = "abc\xC3\xA9";
        // The explicit size is needed because the zero bytes inside would otherwise end the string
        // after "a".
        const std::string utf16 = std::string("a\0b\0c\0\xE9\0", 8);
        io_rows.Add(in_sql, source, TDW_C_CHAR, 64, utf8 + '\0', 5, "");
        // The full text needs 6 bytes with its terminator. With 5, four are left for text, but the
        // last character takes two, so it is dropped whole and not split. The length still reports
        // the complete 5 bytes.
        io_rows.Add(in_sql, source, TDW_C_CHAR, 5, "abc" + std::string(1, '\0'), 5, "01004");
        io_rows.Add(in_sql, source, TDW_C_WCHAR, 64, utf16 + std::string(2, '\0'), 8, "");
        // 7 bytes hold three whole units, one of them the terminator, so two characters fit and
        // the odd byte is unused. The length is again that of the full text, 8.
        io_rows.Add(in_sql, source, TDW_C_WCHAR, 7, std::string("a\0b\0\0\0", 6), 8, "01004");
        // BINARY receives the source bytes in their own encoding and without a terminator, so the
        // length is 5 for narrow sources and 8 for wide ones.
        io_rows.Add(in_sql, source, TDW_C_BINARY, 64, source, static_cast<SQLLEN>(source.size()), "");
        io_rows.Add(in_sql, source, TDW_C_BINARY, 2, source.substr(0, 2), static_cast<SQLLEN>(source.size()), "01004");

        auto text1 = [&](const char* in_ascii) { return CharSource(in_sql, in_ascii); };
        io_rows.Struct(in_sql, text1("1"), TDW_C_BIT, "\x01", "");
        io_rows.Struct(in_sql, text1("0.5"), TDW_C_BIT, std::string(1, '\0'), "01S07");
        io_rows.Struct(in_sql, text1("2"), TDW_C_BIT, "", "22003");
        // Text that is not a number at all gives 22018, while a readable number outside the
        // target's range gives 22003.
        io_rows.Struct(in_sql, text1("x"), TDW_C_BIT, "", "22018");
        for (int c = TDW_C_STINYINT; c <= TDW_C_LONG; ++c)
        {
            const TDWType target = static_cast<TDWType>(c);
            // Wide text into this type gets no rows. The closing check in the test wants rows
            // exactly where the converter table has a cell, so adding them without a cell would
            // fail there.
            if (SqlToCTypes::IsWideChar(in_sql) && (TDW_C_LONG == target))
            {
                continue;
            }
            const CInteger range = IntegerOf(target);
            // Spaces around the number are accepted.
            io_rows.Struct(in_sql, text1(" 42 "), target, IntegerBytes(42, range.size), "");
            io_rows.Struct(in_sql, text1("4.7"), target, IntegerBytes(4, range.size), "01S07");
            io_rows.Struct(in_sql, text1("-7"), target, IntegerBytes(-7, range.size), (range.low < 0) ? "" : "22003");
            // Only the one-byte types, with highs of 127 and 255, refuse 300. The bytes computed
            // for them are discarded by Struct, as are those of -7 for the unsigned types.
            io_rows.Struct(in_sql, text1("300"), target, IntegerBytes(300, range.size), (range.high > 300) ? "" : "22003");
            io_rows.Struct(in_sql, text1("x"), target, "", "22018");
        }
        io_rows.Struct(in_sql, text1("1.5"), TDW_C_FLOAT, B(1.5f), "");
        // 1e39 is a valid number beyond the float maximum of about 3.4e38, hence a range error and
        // not 22018.
        io_rows.Struct(in_sql, text1("1e39"), TDW_C_FLOAT, "", "22003");
        io_rows.Struct(in_sql, text1("x"), TDW_C_FLOAT, "", "22018");
        io_rows.Struct(in_sql, text1("-1.5e300"), TDW_C_DOUBLE, B(-1.5e300), "");
        io_rows.Struct(in_sql, text1("x"), TDW_C_DOUBLE, "", "22018");
        io_rows.Struct(in_sql, text1("42"), TDW_C_NUMERIC, Numeric(38, 0, 1, 42), "");
        io_rows.Struct(in_sql, text1("-2.5"), TDW_C_NUMERIC, Numeric(38, 0, 0, 2), "01S07");
        io_rows.Struct(in_sql, text1("x"), TDW_C_NUMERIC, "", "22018");
        io_rows.Struct(in_sql, text1("2024-03-05"), TDW_C_TYPE_DATE, Date(2024, 3, 5), "");
        io_rows.Struct(in_sql, text1("x"), TDW_C_TYPE_DATE, "", "22018");
        io_rows.Struct(in_sql, text1("10:20:30"), TDW_C_TYPE_TIME, B<std::uint16_t>(10) + B<std::uint16_t>(20) +
            B<std::uint16_t>(30), "");
        io_rows.Struct(in_sql, text1("x"), TDW_C_TYPE_TIME, "", "22018");
        // The timestamp's fraction counts nanoseconds, so .25 becomes 250000000.
        io_rows.Struct(in_sql, text1("2024-03-05 10:20:30.25"), TDW_C_TYPE_TIMESTAMP,
            Stamp(2024, 3, 5, 10, 20, 30, 250000000), "");
        io_rows.Struct(in_sql, text1("x"), TDW_C_TYPE_TIMESTAMP, "", "22018");
        io_rows.Struct(in_sql, text1(GUID_TEXT.c_str()), TDW_C_GUID, GUID_VALUE, "");
        // A malformed GUID gives 22003, unlike the other targets here, which answer "x" with
        // 22018.
        io_rows.Struct(in_sql, text1("x"), TDW_C_GUID, "", "22003");
        // Interval literals of each kind.
        const std::map<TDWType, std::pair<const char*, Span>> literals = {
            {TDW_C_INTERVAL_YEAR, {"5", {false, 60, 0, 0}}},
            {TDW_C_INTERVAL_MONTH, {"-5", {true, 5, 0, 0}}},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, {"1-02", {false, 14, 0, 0}}},
            {TDW_C_INTERVAL_DAY, {"5", {false, 0, 5 * 86400, 0}}},
            {TDW_C_INTERVAL_HOUR, {"5", {false, 0, 5 * 3600, 0}}},
            {TDW_C_INTERVAL_MINUTE, {"5", {false, 0, 5 * 60, 0}}},
            {TDW_C_INTERVAL_SECOND, {"5.25", {false, 0, 5, 250000}}},
            {TDW_C_INTERVAL_DAY_TO_HOUR, {"1 02", {false, 0, 86400 + 7200, 0}}},
            {TDW_C_INTERVAL_DAY_TO_MINUTE, {"1 02:03", {false, 0, 86400 + 7380, 0}}},
            {TDW_C_INTERVAL_DAY_TO_SECOND, {"-1 02:03:04.5", {true, 0, 86400 + 7384, 500000}}},
            {TDW_C_INTERVAL_HOUR_TO_MINUTE, {"2:03", {false, 0, 7380, 0}}},
            {TDW_C_INTERVAL_HOUR_TO_SECOND, {"2:03:04", {false, 0, 7384, 0}}},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, {"3:04.5", {false, 0, 184, 500000}}},
        };
        for (const auto& literal : literals)
        {
            std::string bytes;
            std::string state;
            IntervalExpectation(literal.second.second, literal.first, bytes, state);
            io_rows.Struct(in_sql, text1(literal.second.first), literal.first, bytes, state);
            io_rows.Struct(in_sql, text1("x"), literal.first, "", "22018");
            if (SqlToCTypes::IsCSingleField(literal.first))
            {
                // Three digits exceed the leading precision of 2. Only single-field kinds are
                // tried, since there a bare number is a complete literal.
                io_rows.Struct(in_sql, text1("123"), literal.first, "", "22015");
            }
        }
    }

    // ----- Binary, date-time, interval and GUID sources.

    void BinaryRows(Rows& io_rows, TDWType in_sql)
    {
        const std::string source("\x01\xAB\xFF", 3);
        io_rows.Add(in_sql, source, TDW_C_CHAR, 7, "01ABFF" + std::string(1, '\0'), 6, "");
        // Each source byte becomes two hex digits, and a pair is not split. Beside the terminator
        // five digits would fit, but only two pairs are written, while the length reports all 6.
        io_rows.Add(in_sql, source, TDW_C_CHAR, 6, "01AB" + std::string(1, '\0'), 6, "01004");
        io_rows.Add(in_sql, source, TDW_C_WCHAR, 14, U16("01ABFF") + std::string(2, '\0'), 12, "");
        // 7 bytes give three units, one for the terminator, so a single pair fits; the full length
        // is 12 bytes.
        io_rows.Add(in_sql, source, TDW_C_WCHAR, 7, U16("01") + std::string(2, '\0'), 12, "01004");
        // Binary output has no terminator, so a capacity equal to the data is enough.
        io_rows.Add(in_sql, source, TDW_C_BINARY, 3, source, 3, "");
        io_rows.Add(in_sql, source, TDW_C_BINARY, 2, source.substr(0, 2), 3, "01004");
    }

    void DateTimeRows(Rows& io_rows)
    {
        const std::string date = Date(2024, 3, 5);
        io_rows.NumberText(TDW_SQL_TYPE_DATE, date, "2024-03-05", true);
        io_rows.Image(TDW_SQL_TYPE_DATE, date);
        io_rows.Struct(TDW_SQL_TYPE_DATE, date, TDW_C_TYPE_DATE, date, "");
        io_rows.Struct(TDW_SQL_TYPE_DATE, date, TDW_C_TYPE_TIMESTAMP, Stamp(2024, 3, 5, 0, 0, 0, 0), "");

        // Seconds precision 0: the fraction is not shown and is lost into a time.
        const std::string time = Time(10, 20, 30, 0);
        const std::string cTime = B<std::uint16_t>(10) + B<std::uint16_t>(20) + B<std::uint16_t>(30);
        io_rows.NumberText(TDW_SQL_TYPE_TIME, time, "10:20:30", true);
        // Packed: the two alignment bytes before the fraction are not part of the image.
        io_rows.Image(TDW_SQL_TYPE_TIME, time, time.substr(0, 6) + time.substr(8));
        io_rows.Struct(TDW_SQL_TYPE_TIME, time, TDW_C_TYPE_TIME, cTime, "");
        io_rows.Struct(TDW_SQL_TYPE_TIME, Time(24, 0, 0, 0), TDW_C_TYPE_TIME, "", "22008");
        // The missing date is filled with today's, and the fraction is 0.
        io_rows.Struct(TDW_SQL_TYPE_TIME, time, TDW_C_TYPE_TIMESTAMP, TodayDate() + cTime + B<std::uint32_t>(0), "");

        // Seconds precision 6.
        const std::string stamp = Stamp(2024, 1, 2, 3, 4, 5, 500000000);
        io_rows.NumberText(TDW_SQL_TYPE_TIMESTAMP, stamp, "2024-01-02 03:04:05.500000", false);
        // The date part alone is 10 characters, which leaves no room for a terminator.
        io_rows.Error(TDW_SQL_TYPE_TIMESTAMP, stamp, TDW_C_CHAR, 10, "22003");
        io_rows.Image(TDW_SQL_TYPE_TIMESTAMP, stamp);
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, stamp, TDW_C_TYPE_TIMESTAMP, stamp, "");
        // Dropping a nonzero time of day is reported as a loss; the same conversion from midnight,
        // a few lines below, is a plain success.
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, stamp, TDW_C_TYPE_DATE, Date(2024, 1, 2), "01S07");
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, stamp, TDW_C_TYPE_TIME,
            B<std::uint16_t>(3) + B<std::uint16_t>(4) + B<std::uint16_t>(5), "01S07");
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, Stamp(2024, 1, 2, 0, 0, 0, 0), TDW_C_TYPE_DATE, Date(2024, 1, 2), "");
        // Dropping the date is not a loss: only the fraction decides between 01S07 and success
        // when a timestamp becomes a time.
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, Stamp(2024, 1, 2, 3, 4, 5, 0), TDW_C_TYPE_TIME,
            B<std::uint16_t>(3) + B<std::uint16_t>(4) + B<std::uint16_t>(5), "");
        // February 30 is refused even though source and target have the same structure, so the
        // value is checked and not merely copied.
        io_rows.Struct(TDW_SQL_TYPE_TIMESTAMP, Stamp(2024, 2, 30, 0, 0, 0, 0), TDW_C_TYPE_TIMESTAMP, "", "22008");
    }

    // A SQL interval value: its fields as 32-bit words (seconds precision 6), then the negative flag.
    struct SqlInterval
    {
        TDWType sql;
        // Kinds that end in seconds carry the microseconds as one more word, even when they are 0.
        // Fields, span and text state the same value three times and must agree: {1, 2, 3} from
        // day to minute is 86400 + 7200 + 180 = 93780 seconds.
        std::vector<std::uint32_t> fields;
        bool negative;
        Span span;
        // The text with the SQL leading precision 2 and seconds precision 6.
        const char* text;
    };

    void IntervalRows(Rows& io_rows)
    {
        const SqlInterval values[] = {
            {TDW_SQL_INTERVAL_YEAR, {3}, false, {false, 36, 0, 0}, "3"},
            {TDW_SQL_INTERVAL_MONTH, {14}, true, {true, 14, 0, 0}, "-14"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}, false, {false, 14, 0, 0}, "1-02"},
            {TDW_SQL_INTERVAL_DAY, {2}, false, {false, 0, 2 * 86400, 0}, "2"},
            {TDW_SQL_INTERVAL_HOUR, {49}, true, {true, 0, 49 * 3600, 0}, "-49"},
            {TDW_SQL_INTERVAL_MINUTE, {61}, false, {false, 0, 61 * 60, 0}, "61"},
            {TDW_SQL_INTERVAL_SECOND, {61, 250000}, false, {false, 0, 61, 250000}, "61.250000"},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, {1, 2}, false, {false, 0, 93600, 0}, "1 02"},
            {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {1, 2, 3}, false, {false, 0, 93780, 0}, "1 02:03"},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 500000}, true, {true, 0, 93784, 500000},
                "-1 02:03:04.500000"},
            {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {2, 3}, false, {false, 0, 7380, 0}, "2:03"},
            {TDW_SQL_INTERVAL_HOUR_TO_SECOND, {2, 3, 4, 0}, false, {false, 0, 7384, 0}, "2:03:04.000000"},
            {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {3, 4, 500000}, false, {false, 0, 184, 500000}, "3:04.500000"},
        };
        for (const SqlInterval& value : values)
        {
            std::string source;
            for (std::uint32_t field : value.fields)
            {
                source += B(field);
            }
            // The sign follows the last field, so its position depends on the kind: second word
            // for a year, sixth for day to second.
            source += B<std::uint32_t>(value.negative ? 1 : 0);
            io_rows.NumberText(value.sql, source, value.text, false);
            io_rows.Error(value.sql, source, TDW_C_CHAR, 1, "22003");
            io_rows.Image(value.sql, source);
            const bool yearMonth = SqlToCTypes::IsSqlYearMonth(value.sql);
            for (int c = TDW_C_INTERVAL_DAY; c <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++c)
            {
                const TDWType target = static_cast<TDWType>(c);
                // Year-month and day-time intervals do not convert into each other. Leaving these
                // pairs without rows also asserts, through the closing check of the test, that the
                // table has no cell for them.
                if (SqlToCTypes::IsCYearMonth(target) != yearMonth)
                {
                    continue;
                }
                std::string bytes;
                std::string state;
                // The same value meets different outcomes by target: 49 hours into days is 2 with
                // one hour lost, 01S07, while 61 minutes into seconds is 3660, which is too many
                // digits, 22015.
                IntervalExpectation(value.span, target, bytes, state);
                io_rows.Struct(value.sql, source, target, bytes, state);
            }
            if (!SqlToCTypes::IsSqlSingleField(value.sql))
            {
                continue;
            }
            // Single fields into numbers: the field, the seconds' fraction lost (01S07).
            const long double field = value.fields[0];
            // Multi-field kinds were skipped above, so a second word here can only be the
            // microseconds: 61.25 seconds gives 61 with 01S07.
            const bool fraction = (2 == value.fields.size()) && (0 != value.fields[1]);
            const long double signedField = value.negative ? -field : field;
            for (int c = TDW_C_STINYINT; c <= TDW_C_LONG; ++c)
            {
                const CInteger range = IntegerOf(static_cast<TDWType>(c));
                // The sign takes part in the range test, so the -14 months and -49 hours give
                // 22003 in the unsigned types.
                const bool inRange = (signedField >= range.low) && (signedField <= range.high);
                io_rows.Struct(value.sql, source, static_cast<TDWType>(c),
                    inRange ? IntegerBytes(signedField, range.size) : "",
                    !inRange ? "22003" : (fraction ? "01S07" : ""));
            }
            io_rows.Struct(value.sql, source, TDW_C_NUMERIC,
                Numeric(38, 0, value.negative ? 0 : 1, static_cast<std::uint64_t>(field)), fraction ? "01S07" : "");
        }
    }

    void GuidRows(Rows& io_rows)
    {
        // The source is longer than the C value: the four bytes after the GUID appear in the
        // BINARY image but not in the C GUID. Their length is given because of the zeros among
        // them.
        const std::string source = GUID_VALUE + std::string("\x01\0\0\0", 4);
        io_rows.NumberText(TDW_SQL_GUID, source, GUID_TEXT, true);
        io_rows.Image(TDW_SQL_GUID, source);
        io_rows.Struct(TDW_SQL_GUID, source, TDW_C_GUID, GUID_VALUE, "");
    }

    std::vector<Row> AllRows()
    {
        Rows rows;
        // Date-time and interval types match no branch and are skipped here; the three calls after
        // the loop name their SQL types themselves.
        for (int s = TDW_SQL_CHAR; s <= TDW_SQL_GUID; ++s)
        {
            const TDWType sql = static_cast<TDWType>(s);
            if (SqlToCTypes::IsNumber(sql))
            {
                NumberRows(rows, sql);
            }
            else if (SqlToCTypes::IsChar(sql))
            {
                CharRows(rows, sql);
            }
            else if (SqlToCTypes::IsBinary(sql))
            {
                BinaryRows(rows, sql);
            }
        }
        DateTimeRows(rows);
        IntervalRows(rows);
        GuidRows(rows);
        return rows.m_rows;
    }
}

// Adds nothing to the shared fixture; it gives the test a suite name of its own.
class SqlToCEveryPair : public SqlToCFixture
{
};

TEST_F(SqlToCEveryPair, ExactOutputLengthAndOutcome)
{
    const std::vector<Row> rows = AllRows();
    std::map<std::pair<int, int>, int> perPair;
    for (const Row& row : rows)
    {
        bool isUnsigned = false;
        const std::int16_t code = SqlCodeOf(row.sql, isUnsigned);
        ConversionTest::SqlValue source = MakeSql(code, isUnsigned);
        // An assertion that ends the test, because the type was turned into a SQL code and back:
        // if it did not return as the same type, the rows would exercise another pair.
        ASSERT_EQ(row.sql, source.metadata->GetTDWType());
        SetValue(source, row.source);
        SqlCData target(m_cMetadataFactory, CCodeOf(row.c));
        // The row's type is set explicitly, so the pair under test does not depend on which type
        // the C code alone selects.
        target.GetMetadata()->SetTDWType(row.c);
        if (TDW_C_CHAR == row.c)
        {
            // The expected CHAR bytes are UTF-8, as in the two-byte last character of the text in
            // CharRows.
            target.GetMetadata()->SetEncoding(ENC_UTF8);
        }
        const Outcome outcome = Run(source, target, row.capacity, true);
        const std::string where = "SQL " + std::to_string(row.sql) + " to C " + std::to_string(row.c) + ", source " +
            Hex(row.source) + ", capacity " + std::to_string(row.capacity);
        // Counted before the checks, so a failing row still marks its pair as covered and does not
        // cause a second failure below.
        ++perPair[{row.sql, row.c}];
        EXPECT_EQ(row.state, outcome.state) << where;
        // Checked for error rows as well: a refused conversion must not write outside its buffer
        // either.
        EXPECT_TRUE(outcome.guardIntact) << where;
        if (!IsError(row.state))
        {
            // Only as many bytes as the row expects are compared; hex keeps zero bytes visible in
            // a failure message.
            EXPECT_EQ(Hex(row.out), Hex(outcome.buffer.substr(0, row.out.size()))) << where;
            EXPECT_EQ(row.length, outcome.length) << where;
        }
    }
    // Every cell of the table, and no other pair, has rows; most have several.
    std::size_t pairs = 0;
    for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_GUID; ++sql)
    {
        for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
        {
            const bool cell = SqlToCConverterCells::CELLS.Contains(static_cast<TDWType>(sql), static_cast<TDWType>(c));
            const int count = perPair.count({sql, c}) ? perPair[{sql, c}] : 0;
            // Fails in both directions: a cell that no generator covers, and rows for a pair the
            // table does not have.
            EXPECT_EQ(cell, count > 0) << sql << ", " << c;
            pairs += (count > 0) ? 1 : 0;
        }
    }
    // Pins the size of the table. Without it, a cell removed together with its rows would go
    // unnoticed; adding or removing a pair means changing this number too.
    EXPECT_EQ(890u, pairs);
}
