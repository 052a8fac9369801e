// Interval text (SQL interval literals and bare values) into the thirteen SQL interval values:
// the folding of fields, the fraction rules and the exact 22015 / 22018 outcomes.
#include <string>

#include <gtest/gtest.h>

#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

#include "CToSqlParserTestSupport.h"

using namespace Orvex::Support;
using CToSqlParserTest::Recorder;
using namespace std::string_literals;

namespace
{
    // The fields of any interval value as "d h m s f -" text, for comparison.
    template <TDWType SQL>
    struct Fields;

    // Runs one conversion and turns its result into text. Fields has no general definition, so a
    // type without a specialization does not compile. Those specializations may follow this
    // template, but they must come before Run, which is what instantiates it.
    template <TDWType SQL>
    std::string Convert(const std::string& in_text, std::int16_t in_fraction, std::int32_t in_leading,
        std::string& out_outcome, IntervalParserFacade* io_parser = nullptr)
    {
        typename Fields<SQL>::Value value;
        Recorder recorder;
        // The conversion needs a place for the length, but these tests do not check it.
        std::int32_t length = 0;
        CharToIntervalTypesConversion::ConvertCharToSqlInterval<SQL>(in_text.data(),
            static_cast<std::int32_t>(in_text.size()), &value, length, in_fraction, in_leading, recorder, io_parser);
        out_outcome = recorder.Last();
        // 22015 is matched as a prefix, since a word such as TOO_LARGE follows it. After any other
        // error the value is not read and an empty string is returned.
        return out_outcome.empty() || (0 == out_outcome.find("22015")) ? Fields<SQL>::Text(value) : std::string();
    }

    // The sign goes last and apart from the numbers, so that it cannot be mistaken for the dash
    // between year and month: minus 1 year 11 months reads "1-11 -".
    std::string Sign(bool in_isNegative) { return in_isNegative ? " -" : ""; }

// The five types with one field share a value type, so m_value does not tell its own unit. Only
// the SQL type that picks the specialization says whether 5 means days or hours.
#define ORVEX_SINGLE_FIELDS(sql)                                                                              \
    template <>                                                                                               \
    struct Fields<sql>                                                                                        \
    {                                                                                                         \
        typedef TDWSingleFieldInterval Value;                                                                 \
        static std::string Text(const Value& v) { return std::to_string(v.m_value) + Sign(v.m_isNegative); } \
    };
    ORVEX_SINGLE_FIELDS(TDW_SQL_INTERVAL_YEAR)
    ORVEX_SINGLE_FIELDS(TDW_SQL_INTERVAL_MONTH)
    ORVEX_SINGLE_FIELDS(TDW_SQL_INTERVAL_DAY)
    ORVEX_SINGLE_FIELDS(TDW_SQL_INTERVAL_HOUR)
    ORVEX_SINGLE_FIELDS(TDW_SQL_INTERVAL_MINUTE)
#undef ORVEX_SINGLE_FIELDS

    template <>
    struct Fields<TDW_SQL_INTERVAL_SECOND>
    {
        typedef TDWSecondInterval Value;
        static std::string Text(const Value& v)
        {
            // The fraction prints as the stored integer, without leading zeros: .012345 at six
            // digits is stored as 12345 and shows as "10.12345", while .5 shows as "10.500000".
            return std::to_string(v.m_second) + "." + std::to_string(v.m_fraction) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_YEAR_TO_MONTH>
    {
        typedef TDWYearMonthInterval Value;
        static std::string Text(const Value& v)
        {
            return std::to_string(v.m_year) + "-" + std::to_string(v.m_month) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_DAY_TO_HOUR>
    {
        typedef TDWDayHourInterval Value;
        static std::string Text(const Value& v)
        {
            // Day and hour are parted by a space, as in the source text, but the hour is not
            // filled to two digits.
            return std::to_string(v.m_day) + " " + std::to_string(v.m_hour) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_DAY_TO_MINUTE>
    {
        typedef TDWDayMinuteInterval Value;
        static std::string Text(const Value& v)
        {
            return std::to_string(v.m_day) + " " + std::to_string(v.m_hour) + ":" + std::to_string(v.m_minute) +
                Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_DAY_TO_SECOND>
    {
        typedef TDWDaySecondInterval Value;
        static std::string Text(const Value& v)
        {
            // The fields print as plain numbers, so "1 02:03:04.5" comes back as "1 2:3:4.500000".
            // Expected strings have to be written in this form and not in that of the source text.
            return std::to_string(v.m_day) + " " + std::to_string(v.m_hour) + ":" + std::to_string(v.m_minute) +
                ":" + std::to_string(v.m_second) + "." + std::to_string(v.m_fraction) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_HOUR_TO_MINUTE>
    {
        typedef TDWHourMinuteInterval Value;
        static std::string Text(const Value& v)
        {
            // "5:30" here means hours and minutes. The minute to second form below always ends in
            // a point and a fraction, so the two readings of the same text stay apart.
            return std::to_string(v.m_hour) + ":" + std::to_string(v.m_minute) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_HOUR_TO_SECOND>
    {
        typedef TDWHourSecondInterval Value;
        static std::string Text(const Value& v)
        {
            return std::to_string(v.m_hour) + ":" + std::to_string(v.m_minute) + ":" + std::to_string(v.m_second) +
                "." + std::to_string(v.m_fraction) + Sign(v.m_isNegative);
        }
    };
    template <>
    struct Fields<TDW_SQL_INTERVAL_MINUTE_TO_SECOND>
    {
        typedef TDWMinuteSecondInterval Value;
        static std::string Text(const Value& v)
        {
            return std::to_string(v.m_minute) + ":" + std::to_string(v.m_second) + "." +
                std::to_string(v.m_fraction) + Sign(v.m_isNegative);
        }
    };

    // One case: the target, the text, the target's fractional and leading precision, the value's
    // fields ("" after an error other than 22015) and the outcome.
    struct Case
    {
        // The target type, kept as a run-time code so that one table can mix all the interval
        // types. Run turns it into a template argument.
        TDWType sql;
        std::string text;
        std::int16_t fraction;
        std::int32_t leading;
        std::string fields;
        std::string outcome;
    };

    // Picks the Convert instantiation for a row. A type outside the list gives "?" and leaves the
    // outcome as it was, which is empty when Check calls, so the comparison of fields then fails
    // visibly.
    std::string Run(const Case& in_case, std::string& out_outcome, IntervalParserFacade* io_parser)
    {
        switch (in_case.sql)
        {
#define ORVEX_RUN(sql) \
    case sql: return Convert<sql>(in_case.text, in_case.fraction, in_case.leading, out_outcome, io_parser);
            ORVEX_RUN(TDW_SQL_INTERVAL_YEAR)
            ORVEX_RUN(TDW_SQL_INTERVAL_MONTH)
            ORVEX_RUN(TDW_SQL_INTERVAL_YEAR_TO_MONTH)
            ORVEX_RUN(TDW_SQL_INTERVAL_DAY)
            ORVEX_RUN(TDW_SQL_INTERVAL_HOUR)
            ORVEX_RUN(TDW_SQL_INTERVAL_MINUTE)
            ORVEX_RUN(TDW_SQL_INTERVAL_SECOND)
            ORVEX_RUN(TDW_SQL_INTERVAL_DAY_TO_HOUR)
            ORVEX_RUN(TDW_SQL_INTERVAL_DAY_TO_MINUTE)
            ORVEX_RUN(TDW_SQL_INTERVAL_DAY_TO_SECOND)
            ORVEX_RUN(TDW_SQL_INTERVAL_HOUR_TO_MINUTE)
            ORVEX_RUN(TDW_SQL_INTERVAL_HOUR_TO_SECOND)
            ORVEX_RUN(TDW_SQL_INTERVAL_MINUTE_TO_SECOND)
#undef ORVEX_RUN
            default: return "?";
        }
    }

    // Goes through a table given as a pointer range. The parser pointer is handed to each
    // conversion unchanged, and may be null.
    void Check(const Case* in_begin, const Case* in_end, IntervalParserFacade* io_parser)
    {
        for (const Case* c = in_begin; c != in_end; ++c)
        {
            std::string outcome;
            // Run also fills outcome, so it has to come before both comparisons.
            const std::string fields = Run(*c, outcome, io_parser);
            EXPECT_EQ(c->outcome, outcome) << c->text << " into " << c->sql;
            // Fields count only when the row expects no error. Convert prints the fields after a
            // 22015 too, while the bare value table leaves them empty in such rows, so comparing
            // them there would fail.
            if (c->outcome.empty())
            {
                EXPECT_EQ(c->fields, fields) << c->text << " into " << c->sql;
            }
        }
    }

    // A bare value carries no field names, so the target type decides how it is read. The parts
    // are then carried over into the target's fields, and a remainder the target cannot hold is a
    // 22015.
    TEST(CToSqlIntervalText, BareDayTimeValues)
    {
        // A lone number goes to the target's leading field, so "5" into HOUR TO SECOND is 5 hours.
        // "5:30" is minutes and seconds for SECOND, 5 * 60 + 30 = 330, but hours and minutes for
        // HOUR TO MINUTE. Hours may pass 23: "1 25:00:00" carries into 2 days and 1 hour, and "1
        // 01:01" is 1440 + 60 + 1 = 1501 minutes. Broken form gives 22018, also when a count of
        // digits is exceeded in the same text, as in "1.12345678901x".
        const Case cases[] = {
            {TDW_SQL_INTERVAL_DAY, "5", 6, 9, "5", ""},
            {TDW_SQL_INTERVAL_HOUR_TO_SECOND, "5", 6, 9, "5:0:0.0", ""},
            {TDW_SQL_INTERVAL_SECOND, "5", 6, 9, "5.0", ""},
            {TDW_SQL_INTERVAL_MINUTE, " -5 ", 6, 9, "5 -", ""},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "1 02:03:04.5", 6, 9, "1 2:3:4.500000", ""},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "1 25:00:00", 6, 9, "2 1:0:0.0", ""},
            {TDW_SQL_INTERVAL_DAY, "24:00", 6, 9, "1", ""},
            {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, "5:30", 6, 9, "5:30.0", ""},
            {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, "5:30", 6, 9, "5:30", ""},
            {TDW_SQL_INTERVAL_SECOND, "5:30", 6, 9, "330.0", ""},
            {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, "5:30.25", 6, 9, "5:30.250000", ""},
            {TDW_SQL_INTERVAL_HOUR_TO_SECOND, "1 00:00:01", 6, 9, "24:0:1.0", ""},
            {TDW_SQL_INTERVAL_MINUTE, "1 01:01", 6, 9, "1501", ""},
            {TDW_SQL_INTERVAL_DAY_TO_MINUTE, "0 47:59", 6, 9, "1 23:59", ""},
            {TDW_SQL_INTERVAL_DAY, "1 12", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_DAY, "-1 12", 6, 9, "", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_HOUR, "1:30", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_DAY, "1 00:00:00.0", 6, 9, "1", ""},
            {TDW_SQL_INTERVAL_DAY, "1 00:00:00.5", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_DAY, "1234567890", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_DAY, "-1234567890", 6, 9, "", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_DAY, "123", 6, 2, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_DAY, "-123", 6, 2, "", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_DAY, "", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY, "  ", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY, "-", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY, "1x", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "1  2", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "1 02:03:04:05", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "1 123:00", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_SECOND, "1.1234567890", 6, 9, "", "22015 INVALID"},
            {TDW_SQL_INTERVAL_SECOND, "1.12345678901x", 6, 9, "", "22018"},
            // A separator that ends the text ends the reading.
            {TDW_SQL_INTERVAL_DAY_TO_SECOND, "1 02:", 6, 9, "1 2:0:0.0", ""},
            // More seconds than a SECOND value holds.
            {TDW_SQL_INTERVAL_SECOND, "999999999 00:00:00", 6, 9, "", "22015 TOO_LARGE"},
        };
        // No row here holds a literal, so no parser is passed.
        Check(std::begin(cases), std::end(cases), nullptr);
    }

    // A fraction longer than the target's precision is cut and reported, with the word following
    // the sign. A fraction that is zero throughout is exempt.
    TEST(CToSqlIntervalText, FractionDigits)
    {
        // "10.1234560" is reported although the digit cut off is a 0, while "10.0000000" is not. A
        // literal is first held at its own precision: .5 under SECOND(2,9) becomes 500000000, nine
        // digits against the target's six, and is reported, but under SECOND(2,3) it is 500 and is
        // widened to 500000 without loss.
        const Case cases[] = {
            {TDW_SQL_INTERVAL_SECOND, "10.1234567", 6, 9, "10.123456", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_SECOND, "-10.1234567", 6, 9, "10.123456 -", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_SECOND, "10.0123456", 6, 9, "10.12345", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_SECOND, "10.1234560", 6, 9, "10.123456", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_SECOND, "10.0000000", 6, 9, "10.0", ""},
            {TDW_SQL_INTERVAL_SECOND, "10.5", 6, 9, "10.500000", ""},
            {TDW_SQL_INTERVAL_SECOND, "10.123456", 6, 9, "10.123456", ""},
            {TDW_SQL_INTERVAL_SECOND, "10.5", 0, 9, "10.0", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_SECOND, "10.5", 9, 9, "10.500000000", ""},
            // A literal's own fractional precision: held at 9 digits, cut to the target's 6.
            {TDW_SQL_INTERVAL_SECOND, "INTERVAL '10.5' SECOND(2,9)", 6, 9, "10.500000", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_SECOND, "INTERVAL '10.5' SECOND(2,3)", 6, 9, "10.500000", ""},
            {TDW_SQL_INTERVAL_SECOND, "INTERVAL '10.1234' SECOND(2,3)", 6, 9, "10.123000", "22015 TOO_LARGE"},
        };
        // The table has literals as well, so this run also covers literals converted without a
        // parser from the caller.
        Check(std::begin(cases), std::end(cases), nullptr);
    }

    // A literal names its own fields, and these must be the target's. '5' DAY into DAY TO HOUR is
    // a 22018, where a bare "5" would be taken as 5 days.
    TEST(CToSqlIntervalText, Literals)
    {
        // The parser is declared ahead of the table and used for all its rows, failing ones
        // included, so a row must not leave anything behind in it that alters the next.
        IntervalParserFacade parser;
        // Fields inside a literal are held to their ranges, so '1 24' DAY TO HOUR is refused where
        // a bare value would be carried over. The literal's own leading precision counts too: 100
        // fails under HOUR(2) and passes under HOUR(3), though the target allows nine digits in
        // both.
        const Case cases[] = {
            {TDW_SQL_INTERVAL_DAY, "INTERVAL '5' DAY", 6, 9, "5", ""},
            {TDW_SQL_INTERVAL_DAY, "{INTERVAL '5' DAY}", 6, 9, "5", ""},
            {TDW_SQL_INTERVAL_DAY, "INTERVAL -'5' DAY", 6, 9, "5 -", ""},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "INTERVAL '5' DAY", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "INTERVAL '1 23' DAY TO HOUR", 6, 9, "1 23", ""},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "INTERVAL '1 24' DAY TO HOUR", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY_TO_HOUR, "INTERVAL '1' DAY TO HOUR", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_HOUR_TO_SECOND, "INTERVAL '1:60:00' HOUR TO SECOND", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, "INTERVAL '5:30' MINUTE TO SECOND", 6, 9, "5:30.0", ""},
            {TDW_SQL_INTERVAL_HOUR, "INTERVAL '100' HOUR(2)", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_HOUR, "INTERVAL '100' HOUR(3)", 6, 9, "100", ""},
            {TDW_SQL_INTERVAL_SECOND, "INTERVAL '-100.5' SECOND(2)", 6, 9, "", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "INTERVAL '1-6' YEAR TO MONTH", 6, 9, "1-6", ""},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "INTERVAL '1' YEAR", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_MONTH, "INTERVAL '18' MONTH", 6, 9, "18", ""},
            {TDW_SQL_INTERVAL_YEAR, "INTERVAL '123' YEAR(2)", 6, 9, "", "22015 TOO_LARGE"},
            // Text with a quote that is no literal is read as a bare value, also when the literal
            // parser raises on a number it cannot hold.
            {TDW_SQL_INTERVAL_DAY, "'5'", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_DAY, "4888888888888888888888888{INTER10.'88", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_HOUR, "12{INTER10.'88", 6, 9, "", "22018"},
        };
        // One parser serves every literal, as the functors keep theirs.
        Check(std::begin(cases), std::end(cases), &parser);
    }

    // Year-month text has a dash for a separator, so a dash can be a sign or a separator: in "
    // -1-11 " the first is the sign and the second parts the fields.
    TEST(CToSqlIntervalText, YearMonth)
    {
        // Months after a year end at 11 and are not carried over, so "1-12" is a 22018. Into MONTH
        // the years are folded: "1-6" gives 12 + 6 = 18, and "83333333-4" gives 999999996 + 4 =
        // 1000000000, ten digits where nine are allowed. YEAR refuses "2-0" although its months
        // are zero.
        const Case cases[] = {
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "1-11", 6, 9, "1-11", ""},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, " -1-11 ", 6, 9, "1-11 -", ""},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "5", 6, 9, "5-0", ""},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "1-12", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "1-", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "1-1x", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_YEAR_TO_MONTH, "1 1", 6, 9, "", "22018"},
            {TDW_SQL_INTERVAL_MONTH, "1-6", 6, 9, "18", ""},
            {TDW_SQL_INTERVAL_MONTH, "18", 6, 9, "18", ""},
            {TDW_SQL_INTERVAL_MONTH, "83333333-4", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_YEAR, "2-0", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_YEAR, "-2-0", 6, 9, "", "22015 TOO_SMALL"},
            {TDW_SQL_INTERVAL_YEAR, "2", 6, 9, "2", ""},
            {TDW_SQL_INTERVAL_YEAR, "1234567890", 6, 9, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_YEAR, "123", 6, 2, "", "22015 TOO_LARGE"},
            {TDW_SQL_INTERVAL_YEAR, "", 6, 9, "", "22018"},
        };
        Check(std::begin(cases), std::end(cases), nullptr);
    }

    // Tests the reader before any folding, so the fields stay as they were found: "2:3" for HOUR
    // gives hour 2 and minute 3, and nothing is said yet about whether the target can hold the
    // minutes.
    TEST(CToSqlIntervalText, Grammar)
    {
        // The bare day-time reader: fields by form, the mask and the kept fraction digits.
        const struct
        {
            std::string text;
            // The target's kind settles which field a short form begins with: "2:3" starts at the
            // hour for HOUR and at the minute for SECOND.
            IntervalType kind;
            std::int16_t precision;
            ConversionStatus status;
            std::uint32_t day, hour, minute, second, fraction;
            // A sum of bits for the fields that were present: 1 for day, 2 for hour, 4 for minute
            // and 8 for second. "2:3:4" gives 2 + 4 + 8 = 14.
            std::int32_t mask;
            // The digits that the stored fraction stands for. Short fractions are filled up to the
            // precision, .5 at 3 becoming 500, while longer ones are kept whole, so seven digits
            // at a precision of 6 stay seven and can be cut later.
            int digits;
        } cases[] = {
            {"7", INTERVAL_DAY, 6, CONV_STATUS_SUCCESS, 7, 0, 0, 0, 0, 1, 0},
            {"7", INTERVAL_HOUR_TO_MINUTE, 6, CONV_STATUS_SUCCESS, 0, 7, 0, 0, 0, 2, 0},
            {"7", INTERVAL_MINUTE, 6, CONV_STATUS_SUCCESS, 0, 0, 7, 0, 0, 4, 0},
            {"1 2:3:4.5", INTERVAL_DAY_TO_SECOND, 3, CONV_STATUS_SUCCESS, 1, 2, 3, 4, 500, 15, 3},
            {"2:3", INTERVAL_HOUR, 6, CONV_STATUS_SUCCESS, 0, 2, 3, 0, 0, 6, 0},
            {"2:3", INTERVAL_SECOND, 6, CONV_STATUS_SUCCESS, 0, 0, 2, 3, 0, 12, 0},
            {"2:3:4", INTERVAL_SECOND, 6, CONV_STATUS_SUCCESS, 0, 2, 3, 4, 0, 14, 0},
            {"2:3.25", INTERVAL_SECOND, 6, CONV_STATUS_SUCCESS, 0, 0, 2, 3, 250000, 12, 6},
            {"3.1234567", INTERVAL_SECOND, 6, CONV_STATUS_SUCCESS, 0, 0, 0, 3, 1234567, 8, 7},
            {"1 2 3", INTERVAL_DAY, 6, CONV_STATUS_INVALID, 0, 0, 0, 0, 0, 0, 0},
            {"1 234", INTERVAL_DAY, 6, CONV_STATUS_INVALID, 0, 0, 0, 0, 0, 0, 0},
            {"-1234567890", INTERVAL_DAY, 6, CONV_STATUS_NEGATIVE_LEADING_TOO_LARGE, 0, 0, 0, 0, 0, 0, 0},
            {"1/2", INTERVAL_DAY, 6, CONV_STATUS_INVALID, 0, 0, 0, 0, 0, 0, 0},
        };
        for (const auto& c : cases)
        {
            // Starts from zero, so that fields absent from the text compare equal to the zeros in
            // the table.
            DaySecondValueStruct value = {};
            const ConversionStatus status = CharToIntervalTypesConversion::CharToDaySecondInterval(
                c.text.data(), static_cast<std::uint32_t>(c.text.size()), value, c.kind, c.precision);
            EXPECT_EQ(c.status, status) << c.text;
            // After a failure only the status counts. The zeros in those rows are fillers and are
            // not compared.
            if (CONV_STATUS_SUCCESS != c.status)
            {
                continue;
            }
            EXPECT_EQ(c.day, value.day) << c.text;
            EXPECT_EQ(c.hour, value.hour) << c.text;
            EXPECT_EQ(c.minute, value.minute) << c.text;
            EXPECT_EQ(c.second, value.second) << c.text;
            EXPECT_EQ(c.fraction, value.fraction) << c.text;
            EXPECT_EQ(c.mask, value.fieldMask) << c.text;
            EXPECT_EQ(c.digits, value.fractionDigits) << c.text;
        }
    }

    // The wide entry point takes its length in bytes, so two UTF-16 characters are passed as 4.
    TEST(CToSqlIntervalText, WideText)
    {
        TDWSingleFieldInterval value;
        Recorder recorder;
        std::int32_t length = 0;
        // The literal is split because "\02" would be read as a single octal escape. The s suffix
        // keeps the zero bytes, at which a plain C string would end.
        const std::string text = "1\0" "2\0"s;
        CharToIntervalTypesConversion::ConvertWCharToSqlInterval<TDW_SQL_INTERVAL_DAY>(
            text.data(), 4, ENC_UTF16_LE, &value, length, 6, 9, recorder, nullptr);
        // Has to be checked before the next conversion, since the recorder is used again and Last
        // gives the latest outcome.
        EXPECT_EQ("", recorder.Last());
        EXPECT_EQ(12u, value.m_value);
        // The euro sign is the unit 0x20AC, low byte first. It has no place in an interval, so the
        // text must fail as a whole and not yield the 1 that precedes it.
        const std::string euro("1\0\xAC\x20"s);
        CharToIntervalTypesConversion::ConvertWCharToSqlInterval<TDW_SQL_INTERVAL_DAY>(
            euro.data(), 4, ENC_UTF16_LE, &value, length, 6, 9, recorder, nullptr);
        EXPECT_EQ("22018", recorder.Last());
    }
}
