// C DATE, TIME and TIMESTAMP parameters to the SQL date-time types and to narrow and wide text.
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDateTimeFunctor.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "CToSqlFunctorTestSupport.h"

using namespace Orvex::Support;
using namespace std::string_literals;
using CToSqlFunctorTest::Outcome;

namespace
{
    // Copies the object representation of a value, padding included, into a string, so that a
    // source can be handed to a functor as raw bytes and a stored value compared as a whole. T has
    // to be trivially copyable for the bytes to stand for the value.
    template <typename T>
    std::string Bytes(const T& in_value)
    {
        return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
    }

    // Packs a C date without checking it, so an impossible day such as 2024-02-30 reaches the
    // functor, which has to reject it. The year is signed: -44 survives the cast and is expected
    // back as -0044.
    std::string Date(int in_year, int in_month, int in_day)
    {
        SQL_DATE_STRUCT value = {static_cast<SQLSMALLINT>(in_year), static_cast<SQLUSMALLINT>(in_month),
            static_cast<SQLUSMALLINT>(in_day)};
        return Bytes(value);
    }

    // Packs a C time, again unchecked, so hour 24 can be passed on. The fields are unsigned 16-bit
    // values, and a negative argument would wrap to a large one.
    std::string Time(int in_hour, int in_minute, int in_second)
    {
        SQL_TIME_STRUCT value = {static_cast<SQLUSMALLINT>(in_hour), static_cast<SQLUSMALLINT>(in_minute),
            static_cast<SQLUSMALLINT>(in_second)};
        return Bytes(value);
    }

    // Packs a C timestamp. The fraction counts billionths of a second: 123000000 is .123, and
    // 1000000000 is a whole second, one past the largest valid fraction.
    std::string Stamp(int in_year, int in_month, int in_day, int in_hour, int in_minute, int in_second,
        std::uint32_t in_fraction)
    {
        SQL_TIMESTAMP_STRUCT value = {static_cast<SQLSMALLINT>(in_year), static_cast<SQLUSMALLINT>(in_month),
            static_cast<SQLUSMALLINT>(in_day), static_cast<SQLUSMALLINT>(in_hour),
            static_cast<SQLUSMALLINT>(in_minute), static_cast<SQLUSMALLINT>(in_second), in_fraction};
        return Bytes(value);
    }

    // Builds the expected UTF-16LE bytes by putting a zero byte after each input byte, so the 8
    // characters of "01:02:03" become 16 bytes. This holds for ASCII text only.
    std::string Wide(const std::string& in_text)
    {
        std::string out;
        for (char c : in_text)
        {
            out += c;
            out += '\0';
        }
        return out;
    }

    // Answers true for the timestamp flag alone, so a changed result against a run without a flags
    // source can come from no other setting.
    class KeepZeroFraction : public IConversionFlagsSource
    {
    public:
        bool ShouldNumericToStringKeepLeadingZero() override { return false; }
        bool ShouldNumericToStringTruncateZero() override { return false; }
        bool IsPaddingIntervalLeadingField() override { return false; }
        bool IsKeepTimestampZeroFraction() override { return true; }
        bool IsKeepTimeZeroFraction() override { return false; }
    };

    class CToSqlDateTimeFunctor : public CToSqlFunctorTest::Fixture
    {
    protected:
        // Converts one source to text with the functor for C and SQL. The functor is picked at
        // compile time but the target description is made from in_sqlType, so the caller must pass
        // a matching pair, such as TDW_SQL_VARCHAR with SQL_VARCHAR. The precision and the length
        // are set before Run, because Run constructs the functor from both descriptions.
        template <TDWType C, TDWType SQL>
        Outcome Text(std::int16_t in_sqlType, std::uint64_t in_columnSize, const std::string& in_source,
            std::int16_t in_cPrecision = 0, IConversionFlagsSource* in_flags = nullptr)
        {
            AutoPtr<SqlCTypeMetadata> c = MakeC(CCode(C));
            c->SetPrecision(in_cPrecision);
            ConversionTest::SqlValue target = MakeSql(in_sqlType);
            target.metadata->SetLength(in_columnSize);
            return Run<CToSqlFunctor<C, SQL>>(in_source, target, *c, in_flags);
        }

        // Maps the wrapper's C type to the ODBC code that MakeC takes. Whatever is neither date
        // nor time comes out as timestamp, so a further C type would need its own branch here.
        static std::int16_t CCode(TDWType in_c)
        {
            return (TDW_C_TYPE_DATE == in_c) ? SQL_C_TYPE_DATE
                                             : ((TDW_C_TYPE_TIME == in_c) ? SQL_C_TYPE_TIME : SQL_C_TYPE_TIMESTAMP);
        }
    };

    // A four-digit year gives 10 characters and the minus sign an eleventh, which is why year -44
    // passes at column size 20 but fails at 10. Year 99 is padded to 0099. Column size 0 is taken
    // as no room, not as unlimited.
    TEST_F(CToSqlDateTimeFunctor, DateText)
    {
        const struct
        {
            std::string source;
            std::uint64_t columnSize;
            std::string text;
            const char* outcome;
        } cases[] = {
            {Date(2024, 3, 5), 20, "2024-03-05", ""},
            {Date(-44, 3, 15), 20, "-0044-03-15", ""},
            {Date(99, 1, 1), 20, "0099-01-01", ""},
            {Date(-44, 3, 15), 10, "", "22003 INVALID"},
            {Date(2024, 2, 30), 20, "", "22008"},
            {Date(2024, 3, 5), 0, "", "22003 INVALID"},
        };
        for (const auto& k : cases)
        {
            const Outcome out = Text<TDW_C_TYPE_DATE, TDW_SQL_VARCHAR>(SQL_VARCHAR, k.columnSize, k.source);
            EXPECT_EQ(k.outcome, out.outcome) << k.text;
            // An empty text marks a row that must fail; its target bytes are not compared.
            if (k.text.size() > 0)
            {
                EXPECT_EQ(k.text, out.bytes);
            }
        }
        const Outcome wide = Text<TDW_C_TYPE_DATE, TDW_SQL_WCHAR>(SQL_WCHAR, 20, Date(2024, 3, 5));
        EXPECT_EQ("", wide.outcome);
        EXPECT_EQ(Wide("2024-03-05"), wide.bytes);
        // The ten characters of the date do not fit in 9. The extra parentheses keep the commas of
        // the template arguments from being read as separators of macro arguments.
        EXPECT_EQ("22003 INVALID", (Text<TDW_C_TYPE_DATE, TDW_SQL_WCHAR>(SQL_WCHAR, 9, Date(2024, 3, 5)).outcome));
    }

    TEST_F(CToSqlDateTimeFunctor, TimeText)
    {
        // Second 61 is accepted, leaving room for leap seconds, while hour 24 is rejected below.
        // Column size 8 is an exact fit for hh:mm:ss, and 7 is one too few.
        Outcome out = Text<TDW_C_TYPE_TIME, TDW_SQL_CHAR>(SQL_CHAR, 8, Time(23, 59, 61));
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ("23:59:61", out.bytes);
        EXPECT_EQ("22008", (Text<TDW_C_TYPE_TIME, TDW_SQL_CHAR>(SQL_CHAR, 8, Time(24, 0, 0)).outcome));
        EXPECT_EQ("22003 INVALID", (Text<TDW_C_TYPE_TIME, TDW_SQL_CHAR>(SQL_CHAR, 7, Time(1, 2, 3)).outcome));
        EXPECT_EQ("22003 INVALID", (Text<TDW_C_TYPE_TIME, TDW_SQL_LONGVARCHAR>(SQL_LONGVARCHAR, 0, Time(1, 2, 3)).outcome));
        out = Text<TDW_C_TYPE_TIME, TDW_SQL_WVARCHAR>(SQL_WVARCHAR, 30, Time(1, 2, 3));
        EXPECT_EQ("", out.outcome);
        // The length is in bytes: 8 characters of 2 bytes each.
        EXPECT_EQ(16, out.length);
        EXPECT_EQ(Wide("01:02:03"), out.bytes);
        EXPECT_EQ("22003 INVALID", (Text<TDW_C_TYPE_TIME, TDW_SQL_WVARCHAR>(SQL_WVARCHAR, 7, Time(1, 2, 3)).outcome));
    }

    // The C precision q sets how many fraction digits are written. With q 3, 123456789 is cut to
    // .123 and warns 01004, while 123000000 loses nothing and gives no warning. A zero fraction is
    // left out with its point unless the flag keeps it as .000. With q 0 the fraction .5 goes
    // without a warning. A narrow column that is too small is 22001 here, where dates and times
    // report 22003.
    TEST_F(CToSqlDateTimeFunctor, TimestampText)
    {
        KeepZeroFraction keep;
        const struct
        {
            std::string source;
            std::int16_t q;
            std::uint64_t columnSize;
            bool keepZero;
            std::string text;
            const char* outcome;
        } cases[] = {
            {Stamp(2024, 3, 5, 7, 8, 9, 123456789), 3, 30, false, "2024-03-05 07:08:09.123", "01004"},
            {Stamp(2024, 3, 5, 7, 8, 9, 123000000), 3, 30, false, "2024-03-05 07:08:09.123", ""},
            {Stamp(2024, 3, 5, 7, 8, 9, 0), 3, 30, false, "2024-03-05 07:08:09", ""},
            {Stamp(2024, 3, 5, 7, 8, 9, 0), 3, 30, true, "2024-03-05 07:08:09.000", ""},
            {Stamp(2024, 3, 5, 7, 8, 9, 500000000), 0, 30, false, "2024-03-05 07:08:09", ""},
            {Stamp(2024, 3, 5, 7, 8, 9, 123000000), 3, 22, false, "", "22001"},
            {Stamp(2024, 3, 5, 7, 8, 9, 0), 3, 0, false, "", "22001"},
            {Stamp(2024, 2, 30, 0, 0, 0, 0), 3, 30, false, "", "22008"},
            // The limit q + 21 leaves room for the sign of a negative year with a fraction.
            {Stamp(-44, 3, 15, 1, 2, 3, 100000000), 1, 30, false, "-0044-03-15 01:02:03.1", ""},
            {Stamp(-44, 3, 15, 1, 2, 3, 100000000), 1, 22, false, "-0044-03-15 01:02:03.1", ""},
            {Stamp(-44, 3, 15, 1, 2, 3, 100000000), 1, 21, false, "", "22001"},
            {Stamp(2024, 3, 5, 7, 8, 9, 123000000), 3, 23, false, "2024-03-05 07:08:09.123", ""},
            {Stamp(-44, 3, 15, 1, 2, 3, 0), 1, 30, false, "-0044-03-15 01:02:03", ""},
        };
        for (const auto& k : cases)
        {
            // A null flags source is the default case, in which zero fractions are dropped.
            const Outcome out = Text<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>(
                SQL_VARCHAR, k.columnSize, k.source, k.q, k.keepZero ? &keep : nullptr);
            EXPECT_EQ(k.outcome, out.outcome) << k.text;
            if (!k.text.empty())
            {
                EXPECT_EQ(k.text, out.bytes);
                // Checked apart from the bytes, because Run cuts the bytes it returns at the
                // maximum target size.
                EXPECT_EQ(static_cast<std::int32_t>(k.text.size()), out.length);
            }
        }
        // The column size counts characters: the 23 characters fit in 30 although they take 46
        // bytes.
        Outcome wide = Text<TDW_C_TYPE_TIMESTAMP, TDW_SQL_WVARCHAR>(
            SQL_WVARCHAR, 30, Stamp(2024, 3, 5, 7, 8, 9, 123456789), 3);
        EXPECT_EQ("01004", wide.outcome);
        EXPECT_EQ(Wide("2024-03-05 07:08:09.123"), wide.bytes);
        // Too small a wide target is 22003, which replaces the warning.
        wide = Text<TDW_C_TYPE_TIMESTAMP, TDW_SQL_WVARCHAR>(SQL_WVARCHAR, 22, Stamp(2024, 3, 5, 7, 8, 9, 123456789), 3);
        EXPECT_EQ("22003 INVALID", wide.outcome);
        // A C precision outside 0 to 9 is a broken precondition.
        EXPECT_THROW((Text<TDW_C_TYPE_TIMESTAMP, TDW_SQL_VARCHAR>(SQL_VARCHAR, 40, Stamp(2024, 3, 5, 7, 8, 9, 0), 10)),
            std::runtime_error);
    }

    // Conversions between the date-time types themselves. An invalid source field is 22007 here,
    // unlike the 22008 of the text targets; 22008 now means that a valid source would lose a
    // nonzero part.
    TEST_F(CToSqlDateTimeFunctor, DateTimeValues)
    {
        AutoPtr<SqlCTypeMetadata> date = MakeC(SQL_C_TYPE_DATE);
        AutoPtr<SqlCTypeMetadata> time = MakeC(SQL_C_TYPE_TIME);
        AutoPtr<SqlCTypeMetadata> stamp = MakeC(SQL_C_TYPE_TIMESTAMP);

        ConversionTest::SqlValue d = MakeSql(SQL_TYPE_DATE);
        EXPECT_EQ("22007", (Run<CToSqlFunctor<TDW_C_TYPE_DATE, TDW_SQL_TYPE_DATE>>(Date(2024, 2, 30), d, *date).outcome));
        // The holder of the failed call is used again, which works because Run sizes it anew
        // before each conversion. 2024 is a leap year, so February 29 is valid.
        Outcome out = Run<CToSqlFunctor<TDW_C_TYPE_DATE, TDW_SQL_TYPE_DATE>>(Date(2024, 2, 29), d, *date);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(Bytes(TDWDate(2024, 2, 29)), out.bytes);

        // This holder also serves the time-to-timestamp conversion further down. A date has no
        // time fields, so the result is expected at midnight.
        ConversionTest::SqlValue ts = MakeSql(SQL_TYPE_TIMESTAMP);
        ts.metadata->SetPrecision(3);
        out = Run<CToSqlFunctor<TDW_C_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP>>(Date(2024, 2, 29), ts, *date);
        EXPECT_EQ(TDWTimestamp(2024, 2, 29, 0, 0, 0, 0), *reinterpret_cast<const TDWTimestamp*>(out.bytes.data()));

        ConversionTest::SqlValue t = MakeSql(SQL_TYPE_TIME);
        EXPECT_EQ("22007", (Run<CToSqlFunctor<TDW_C_TYPE_TIME, TDW_SQL_TYPE_TIME>>(Time(24, 0, 0), t, *time).outcome));
        out = Run<CToSqlFunctor<TDW_C_TYPE_TIME, TDW_SQL_TYPE_TIME>>(Time(23, 59, 61), t, *time);
        EXPECT_EQ(TDWTime(23, 59, 61, 0), *reinterpret_cast<const TDWTime*>(out.bytes.data()));

        // A time becomes a timestamp on today's local date.
        std::tm before = {};
        // The clock is read before and after the conversion because midnight may pass in between.
        // The functor's date then matches one of the two readings, and either is accepted.
        std::tm after = {};
        const std::time_t start = std::time(nullptr);
        localtime_r(&start, &before);
        out = Run<CToSqlFunctor<TDW_C_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP>>(Time(10, 20, 30), ts, *time);
        const std::time_t end = std::time(nullptr);
        localtime_r(&end, &after);
        const TDWTimestamp today = *reinterpret_cast<const TDWTimestamp*>(out.bytes.data());
        // tm_year counts from 1900 and tm_mon from 0, so March 2024 is held as 124 and 2.
        const TDWTimestamp first(static_cast<std::int16_t>(before.tm_year + 1900), before.tm_mon + 1, before.tm_mday,
            10, 20, 30, 0);
        const TDWTimestamp second(static_cast<std::int16_t>(after.tm_year + 1900), after.tm_mon + 1, after.tm_mday,
            10, 20, 30, 0);
        EXPECT_TRUE((first == today) || (second == today));

        // p is the precision of the target and is not used for dates. At p 6 a fraction of 1000 is
        // exactly one microsecond and passes, while 1500 would lose 500 and is refused. For a date
        // target one second or one billionth is already too much. A fraction of 1000000000 is
        // invalid and is not carried into the seconds.
        const struct
        {
            std::string source;
            TDWType sql;
            std::int16_t p;
            const char* outcome;
        } cases[] = {
            {Stamp(2024, 3, 5, 0, 0, 0, 0), TDW_SQL_TYPE_DATE, 0, ""},
            {Stamp(2024, 3, 5, 0, 0, 1, 0), TDW_SQL_TYPE_DATE, 0, "22008"},
            {Stamp(2024, 3, 5, 0, 0, 0, 1), TDW_SQL_TYPE_DATE, 0, "22008"},
            {Stamp(2024, 3, 5, 1, 2, 3, 1500), TDW_SQL_TYPE_TIME, 6, "22008"},
            {Stamp(2024, 3, 5, 1, 2, 3, 1000), TDW_SQL_TYPE_TIME, 6, ""},
            {Stamp(2024, 3, 5, 1, 2, 3, 123000000), TDW_SQL_TYPE_TIMESTAMP, 3, ""},
            {Stamp(2024, 3, 5, 1, 2, 3, 123456789), TDW_SQL_TYPE_TIMESTAMP, 3, "22008"},
            {Stamp(2024, 3, 5, 1, 2, 3, 123456789), TDW_SQL_TYPE_TIMESTAMP, 9, ""},
            {Stamp(2024, 3, 5, 1, 2, 3, 1), TDW_SQL_TYPE_TIMESTAMP, 0, "22008"},
            {Stamp(2024, 13, 5, 1, 2, 3, 0), TDW_SQL_TYPE_TIMESTAMP, 0, "22007"},
            {Stamp(2024, 3, 5, 1, 2, 3, 1000000000), TDW_SQL_TYPE_TIME, 9, "22007"},
        };
        for (const auto& k : cases)
        {
            // The target type is a template argument, so the type in the row has to be turned into
            // a separate call for each kind.
            if (TDW_SQL_TYPE_DATE == k.sql)
            {
                ConversionTest::SqlValue target = MakeSql(SQL_TYPE_DATE);
                out = Run<CToSqlFunctor<TDW_C_TYPE_TIMESTAMP, TDW_SQL_TYPE_DATE>>(k.source, target, *stamp);
                if (std::string(k.outcome).empty())
                {
                    EXPECT_EQ(Bytes(TDWDate(2024, 3, 5)), out.bytes);
                }
            }
            else if (TDW_SQL_TYPE_TIME == k.sql)
            {
                ConversionTest::SqlValue target = MakeSql(SQL_TYPE_TIME);
                target.metadata->SetPrecision(k.p);
                out = Run<CToSqlFunctor<TDW_C_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIME>>(k.source, target, *stamp);
                // Holds for the failing rows too: the produced length is the fixed size of the
                // target whatever the outcome.
                EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWTime)), out.length);
                if (std::string(k.outcome).empty())
                {
                    // The expected fraction 1000 belongs to the one time row that succeeds; a
                    // second such row would need its own expected value.
                    EXPECT_EQ(TDWTime(1, 2, 3, 1000), *reinterpret_cast<const TDWTime*>(out.bytes.data()));
                }
            }
            else
            {
                ConversionTest::SqlValue target = MakeSql(SQL_TYPE_TIMESTAMP);
                target.metadata->SetPrecision(k.p);
                out = Run<CToSqlFunctor<TDW_C_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP>>(k.source, target, *stamp);
            }
            EXPECT_EQ(k.outcome, out.outcome) << static_cast<int>(k.sql) << " p " << k.p;
        }
    }
}
