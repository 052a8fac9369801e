// C interval structures into SQL intervals, text, exact numbers and integers.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIntervalFunctor.h"

#include "CToSqlNumSrcTestSupport.h"

namespace
{
    using namespace CToSqlNumSrcTest;

    // A structure with the fields in chain order: year, month or day, hour, minute, second, then
    // the fraction. interval_type holds a kind that no C type reads.
    std::string Interval(SQLSMALLINT in_sign, std::uint32_t in_a, std::uint32_t in_b = 0, std::uint32_t in_c = 0,
        std::uint32_t in_d = 0, std::uint32_t in_fraction = 0)
    {
        // The copy handed to the conversion is taken byte for byte, padding included, so the
        // structure is cleared first to keep indeterminate bytes out of the source string and out
        // of the hex dump that the traces print.
        SQL_INTERVAL_STRUCT value;
        std::memset(&value, 0, sizeof(value));
        // The C type under test is given as a template argument, so a conversion that picked its
        // fields by this member would go wrong on these sources.
        value.interval_type = static_cast<SQLINTERVAL>(99);
        // The sign is stored as given, which lets the cases try values other than the 0 and 1 that
        // Plus and Minus pass, such as 2 and -1.
        value.interval_sign = in_sign;
        // intval is a union, so these writes also fill year_month: in_a lands in the year or the
        // day, in_b in the month or the hour. Plus(0, 25) is therefore 25 months to a MONTH source
        // and 25 hours to an HOUR source.
        value.intval.day_second.day = in_a;
        value.intval.day_second.hour = in_b;
        value.intval.day_second.minute = in_c;
        value.intval.day_second.second = in_d;
        value.intval.day_second.fraction = in_fraction;
        return Bytes(value);
    }
    // The arguments go by position in the field chain, not by the C type's own fields. A SECOND
    // source needs three leading zeros, as in Plus(0, 0, 0, 7, 5) for 7 seconds and a fraction of
    // 5.
    std::string Plus(std::uint32_t in_a, std::uint32_t in_b = 0, std::uint32_t in_c = 0, std::uint32_t in_d = 0,
        std::uint32_t in_fraction = 0)
    {
        return Interval(0, in_a, in_b, in_c, in_d, in_fraction);
    }
    // The fields are unsigned and the sign stands apart from them, so Minus(0) is a real negative
    // zero. The cases rely on it: it prints as "-0 00" in text and is refused by unsigned
    // integers.
    std::string Minus(std::uint32_t in_a, std::uint32_t in_b = 0, std::uint32_t in_c = 0, std::uint32_t in_d = 0,
        std::uint32_t in_fraction = 0)
    {
        return Interval(1, in_a, in_b, in_c, in_d, in_fraction);
    }

    // The order is source fraction digits, target fraction digits, target leading digits.
    // Precisions(6, 3, 2) reads the source fraction as millionths, writes thousandths and allows
    // two digits in the target's leading field.
    Desc Precisions(std::int16_t in_sourceFraction, std::int16_t in_targetFraction, std::int32_t in_targetLeading)
    {
        Desc desc;
        desc.cPrecision = in_sourceFraction;
        desc.sqlPrecision = in_targetFraction;
        desc.sqlLeading = in_targetLeading;
        return desc;
    }

    // Conversions are chosen by template arguments while the tables hold run-time type codes. The
    // two helpers bridge that gap: ToIntervalAny fixes the C type with a switch, then ToInterval
    // hands over the SQL type with the list of candidates.
    class CToSqlIntervalTest : public NumSrcFixture
    {
    protected:
        // Every C type into every SQL interval type of its group.
        template <TDWType C>
        Outcome ToInterval(TDWType in_sql, const std::string& in_source, const Desc& in_desc)
        {
            // A SQL interval type has to stand in this list to be usable in the tables. All
            // thirteen are compiled for each C type, though the tables pair year-month only with
            // year-month and day-time only with day-time.
            return RunFor<C, TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH,
                TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_SECOND,
                TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDW_SQL_INTERVAL_DAY_TO_SECOND,
                TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND>(
                in_sql, in_source, in_desc);
        }

        // Each case instantiates ToInterval for one C type, so a new C type needs its own case
        // here before a table row can name it.
        Outcome ToIntervalAny(TDWType in_c, TDWType in_sql, const std::string& in_source, const Desc& in_desc)
        {
            switch (in_c)
            {
                case TDW_C_INTERVAL_YEAR: return ToInterval<TDW_C_INTERVAL_YEAR>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_MONTH: return ToInterval<TDW_C_INTERVAL_MONTH>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_YEAR_TO_MONTH: return ToInterval<TDW_C_INTERVAL_YEAR_TO_MONTH>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_DAY: return ToInterval<TDW_C_INTERVAL_DAY>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_HOUR: return ToInterval<TDW_C_INTERVAL_HOUR>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_MINUTE: return ToInterval<TDW_C_INTERVAL_MINUTE>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_SECOND: return ToInterval<TDW_C_INTERVAL_SECOND>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_DAY_TO_HOUR: return ToInterval<TDW_C_INTERVAL_DAY_TO_HOUR>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_DAY_TO_MINUTE: return ToInterval<TDW_C_INTERVAL_DAY_TO_MINUTE>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_DAY_TO_SECOND: return ToInterval<TDW_C_INTERVAL_DAY_TO_SECOND>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_HOUR_TO_MINUTE: return ToInterval<TDW_C_INTERVAL_HOUR_TO_MINUTE>(in_sql, in_source, in_desc);
                case TDW_C_INTERVAL_HOUR_TO_SECOND: return ToInterval<TDW_C_INTERVAL_HOUR_TO_SECOND>(in_sql, in_source, in_desc);
                // The default stands for MINUTE_TO_SECOND, so a C type missing from the cases
                // above would run as that type instead of failing here.
                default: return ToInterval<TDW_C_INTERVAL_MINUTE_TO_SECOND>(in_sql, in_source, in_desc);
            }
        }
    };

    // One row of the interval table. The source is kept as raw bytes, since that is the form in
    // which the fixture passes a C value to the conversion.
    struct IntervalCase
    {
        TDWType c;
        TDWType sql;
        std::string source;
        Desc desc;
        // The target's own fields in order, parted by spaces, with a minus in front of the first
        // one when the value is negative. SECOND shows two numbers, the seconds and the fraction,
        // as in "432000 0".
        const char* fields;
        // The SQLSTATE and a word for the kind of the last post, or an empty string when nothing
        // was posted.
        const char* result;
    };

    // The value and the post are checked together, because several conversions post 22015 and
    // still write the fields they could fill.
    TEST_F(CToSqlIntervalTest, IntervalToInterval)
    {
        // Folding multiplies down: 5 days are 5 * 86400 = 432000 seconds, six digits, while 12
        // days give 1036800, one digit too many for a leading precision of 6, so 0 is left.
        // Splitting divides: 90061 seconds are 1 day, 1 hour, 1 minute and 1 second. Fractions are
        // rescaled: 123000 millionths become 123 thousandths, but 123456 would lose 456 and leaves
        // 0.
        const IntervalCase cases[] = {
            // Folding into a finer leading field; too many digits leave it 0.
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_SECOND, Plus(5), Precisions(0, 6, 6), "432000 0", ""},
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_SECOND, Plus(12), Precisions(0, 6, 6), "0 0", "22015 INVALID"},
            {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_MINUTE, Plus(1, 2), Precisions(0, 0, 4), "1560", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_SECOND, Plus(1, 1, 1, 1, 5), Precisions(6, 6, 9), "90061 5", ""},
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_SECOND, Plus(4294967295u), Precisions(0, 6, 9), "0 0", "22015 INVALID"},
            // Splitting into coarser fields; a leftover posts.
            {TDW_C_INTERVAL_HOUR, TDW_SQL_INTERVAL_DAY, Plus(0, 49), Precisions(0, 0, 2), "2", "22015 INVALID"},
            {TDW_C_INTERVAL_HOUR, TDW_SQL_INTERVAL_DAY, Plus(0, 48), Precisions(0, 0, 2), "2", ""},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_DAY_TO_MINUTE, Plus(0, 0, 0, 90061), Precisions(6, 0, 2), "1 1 1",
                "22015 INVALID"},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, Plus(0, 0, 0, 90061), Precisions(6, 6, 2),
                "1 1 1 1 0", ""},
            {TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_DAY_TO_SECOND, Plus(0, 25, 30), Precisions(0, 6, 2),
                "1 1 30 0 0", ""},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Plus(0, 0, 5, 30, 250000),
                Precisions(6, 0, 2), "0 5", "22015 INVALID"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, Plus(0, 0, 65, 0, 0), Precisions(6, 0, 2),
                "1 5", ""},
            // A fraction without a seconds field in the target.
            {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_MINUTE, Plus(1, 2, 3, 0, 1), Precisions(6, 0, 2),
                "1 2 3", "22015 INVALID"},
            // Fraction precisions.
            {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, Plus(1, 2, 3, 4, 123000), Precisions(6, 3, 2),
                "1 2 3 4 123", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, Plus(1, 2, 3, 4, 123456), Precisions(6, 3, 2),
                "1 2 3 4 0", "22015 INVALID"},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_SECOND, Plus(0, 0, 0, 7, 5), Precisions(1, 3, 2), "7 500", ""},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_SECOND, Plus(0, 0, 0, 7, 5), Precisions(1, 9, 2), "7 500000000", ""},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_SECOND, Plus(0, 0, 0, 7, 50), Precisions(1, 9, 2), "7 0",
                "22015 INVALID"},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Plus(0, 0, 0, 75, 5), Precisions(6, 0, 2), "1 15 0",
                "22015 INVALID"},
            {TDW_C_INTERVAL_SECOND, TDW_SQL_INTERVAL_SECOND, Plus(0, 0, 0, 7, 5), Precisions(-1, 6, 2), "7 0",
                "22015 INVALID"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Plus(0, 0, 1, 2, 7), Precisions(0, 6, 2),
                "1 2 0", "22015 INVALID"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_MINUTE, Plus(0, 0, 1, 0, 7), Precisions(0, 6, 2), "1",
                "22015 INVALID"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND, Plus(0, 0, 1, 2, 0), Precisions(0, 6, 2),
                "1 2 0", ""},
            // The leading precision of the target: the value stays.
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY, Plus(123), Precisions(0, 0, 2), "123", "22015 LARGE"},
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY, Minus(123), Precisions(0, 0, 2), "-123", "22015 SMALL"},
            {TDW_C_INTERVAL_DAY, TDW_SQL_INTERVAL_DAY, Plus(0), Precisions(0, 0, 0), "0", "22015 LARGE"},
            // Fields are not range-checked.
            {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_HOUR, Plus(1, 30), Precisions(0, 0, 2), "1 30", ""},
            {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_HOUR, Plus(1, 30), Precisions(0, 0, 2), "54", ""},
            // Only interval_sign 1 is negative; a negative zero keeps its sign.
            {TDW_C_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR, Interval(2, 0, 5), Precisions(0, 0, 2), "5", ""},
            {TDW_C_INTERVAL_HOUR, TDW_SQL_INTERVAL_HOUR, Interval(-1, 0, 5), Precisions(0, 0, 2), "5", ""},
            {TDW_C_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE, Minus(0, 2), Precisions(0, 0, 3), "-120", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, Minus(0, 0, 0, 0, 0), Precisions(6, 6, 2),
                "-0 0 0 0 0", ""},
            // Year-month.
            {TDW_C_INTERVAL_YEAR, TDW_SQL_INTERVAL_MONTH, Plus(2), Precisions(0, 0, 2), "24", ""},
            {TDW_C_INTERVAL_YEAR, TDW_SQL_INTERVAL_MONTH, Plus(9), Precisions(0, 0, 2), "0", "22015 INVALID"},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_INTERVAL_MONTH, Plus(1, 3), Precisions(0, 0, 2), "15", ""},
            {TDW_C_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR, Plus(0, 25), Precisions(0, 0, 2), "2", "22015 INVALID"},
            {TDW_C_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR, Plus(0, 24), Precisions(0, 0, 2), "2", ""},
            {TDW_C_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH, Minus(0, 25), Precisions(0, 0, 2), "-2 1", ""},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_INTERVAL_YEAR, Plus(1, 3), Precisions(0, 0, 2), "1", "22015 INVALID"},
            {TDW_C_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR_TO_MONTH, Plus(3, 99), Precisions(0, 0, 2), "3 0", ""},
        };
        // The rows do not depend on one another, as each brings its own source and precisions, so
        // new ones can go anywhere in the table.
        for (const IntervalCase& c : cases)
        {
            const Outcome out = ToIntervalAny(c.c, c.sql, c.source, c.desc);
            // The trace covers the expectations that follow in this scope. It names the types by
            // number and dumps the source in hex, because the rows have no names.
            SCOPED_TRACE("C type " + std::to_string(c.c) + " into SQL type " + std::to_string(c.sql) + " from " +
                SqlToCTest::Hex(c.source));
            // The fields are compared for failing rows too. That separates a cleared value, such
            // as 12 days into SECOND giving "0 0", from a kept one, such as 123 days over a
            // precision of 2.
            EXPECT_EQ(c.fields, IntervalFields(out.bytes));
            EXPECT_EQ(c.result, out.result);
            // The length is the fixed size of the target type in each row, those that post 22015
            // included.
            EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.length);
        }
    }

    // 4900 hours hold 204 days, which use 4896 of them. The 4 hours and 5 minutes left over cause
    // one post, and 204 with its three digits exceeds the leading precision of 2 and causes the
    // other.
    TEST_F(CToSqlIntervalTest, SeveralPostsKeepTheLast)
    {
        // A leftover, then the target's leading precision: the listener keeps the last.
        const Outcome out = Run<TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_DAY>(Plus(0, 4900, 5), Precisions(0, 0, 2));
        // Neither post clears the value: the whole days stay in the target.
        EXPECT_EQ("204", IntervalFields(out.bytes));
        // The count shows that both posts reach the listener. The result alone could not tell,
        // since the second post replaces the first.
        EXPECT_EQ(2, out.posts);
        EXPECT_EQ("22015 LARGE", out.result);
    }

    // One row of the text table. The precisions here belong to the C side, because the text is
    // laid out by the source's leading and fraction digits.
    struct TextCase
    {
        TDWType c;
        std::string source;
        // The most digits the leading field may have, and the width it is filled to when pad is
        // set: 12 days with a leading precision of 4 print as 0012 padded and 12 otherwise.
        std::int32_t leading;
        std::int16_t fraction;
        bool pad;
        // The room for the text in characters, without a terminator: "3 04:05:06" has 10
        // characters, passes at 10 and ends in 22001 at 9.
        std::int64_t columnSize;
        // An empty string means that neither the text nor its length is checked for the row. The
        // rows that use it expect an error.
        const char* text;
        const char* result;
    };

    // Text is stricter than the interval targets. Fields after the leading one are range-checked
    // here, so 24 hours after a day, 12 months after a year and 60 seconds after a minute are
    // refused with 22015.
    TEST_F(CToSqlIntervalTest, Text)
    {
        // The fraction is filled with zeros on the left to the source's precision: 7 at six digits
        // prints ".000007" and 4 at two digits prints ".04". A precision of 0 drops point and
        // fraction, so a fraction of 99 vanishes without a post. The later fields take two digits
        // with or without padding, while the leading one is bare unless pad is set. A zero counts
        // as one digit, so it fails at a leading precision of 0.
        const TextCase cases[] = {
            {TDW_C_INTERVAL_DAY_TO_SECOND, Plus(3, 4, 5, 6, 7), 2, 6, false, 100, "3 04:05:06.000007", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Minus(3, 4, 5, 6, 7), 2, 6, false, 100, "-3 04:05:06.000007", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Plus(3, 4, 5, 6, 7), 2, 6, true, 100, "03 04:05:06.000007", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Minus(3, 4, 5, 6, 7), 2, 6, true, 100, "-03 04:05:06.000007", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Plus(3, 4, 5, 6, 99), 2, 0, false, 100, "3 04:05:06", ""},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, Plus(1, 2), 2, 0, false, 100, "1-02", ""},
            {TDW_C_INTERVAL_HOUR_TO_MINUTE, Plus(0, 100, 5), 3, 0, false, 100, "100:05", ""},
            {TDW_C_INTERVAL_HOUR_TO_SECOND, Plus(0, 1, 2, 3, 4), 2, 2, false, 100, "1:02:03.04", ""},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, Plus(0, 0, 59, 59, 0), 2, 1, false, 100, "59:59.0", ""},
            {TDW_C_INTERVAL_DAY_TO_MINUTE, Plus(7, 23, 9), 2, 0, true, 100, "07 23:09", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 25), 2, 2, false, 100, "5.25", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 250000), 2, 6, false, 100, "5.250000", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 9), 2, 0, false, 100, "5", ""},
            {TDW_C_INTERVAL_DAY_TO_HOUR, Minus(0, 0), 2, 0, false, 100, "-0 00", ""},
            {TDW_C_INTERVAL_DAY, Minus(12), 4, 0, true, 100, "-0012", ""},
            {TDW_C_INTERVAL_DAY, Minus(12), 4, 0, false, 100, "-12", ""},
            {TDW_C_INTERVAL_MONTH, Plus(0, 11), 2, 0, false, 100, "11", ""},
            {TDW_C_INTERVAL_DAY, Plus(100), 2, 0, false, 100, "", "22015 LEADING"},
            {TDW_C_INTERVAL_DAY, Plus(100), 3, 0, false, 100, "100", ""},
            {TDW_C_INTERVAL_DAY, Plus(0), 0, 0, false, 100, "", "22015 LEADING"},
            {TDW_C_INTERVAL_DAY, Plus(1000000000), 9, 0, false, 100, "", "22015 INVALID"},
            {TDW_C_INTERVAL_DAY_TO_HOUR, Plus(1, 24), 2, 0, false, 100, "", "22015 INVALID"},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, Plus(1, 12), 2, 0, false, 100, "", "22015 INVALID"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, Plus(0, 0, 5, 60), 2, 0, false, 100, "", "22015 INVALID"},
            // An overlong fraction keeps zeros in its place, and the call goes on.
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 1234567), 2, 6, false, 100, "5.000000", "22015 FRACTION"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 1234567), 2, 6, false, 3, "", "22001"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 5, 0), 2, -1, false, 100, "", "22015 FRACTION"},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Plus(3, 4, 5, 6), 2, 0, false, 9, "", "22001"},
            {TDW_C_INTERVAL_DAY_TO_SECOND, Plus(3, 4, 5, 6), 2, 0, false, 10, "3 04:05:06", ""},
            {TDW_C_INTERVAL_DAY, Plus(1), 2, 0, false, 0, "", "22001"},
        };
        // The flags object is declared outside the loop because rows with pad set pass a pointer
        // to it into the conversion.
        Flags pad;
        pad.m_pad = true;
        for (const TextCase& c : cases)
        {
            // A new descriptor for each row keeps one row's precisions and column size from
            // leaking into the next.
            Desc desc;
            desc.cLeading = c.leading;
            desc.cPrecision = c.fraction;
            desc.columnSize = c.columnSize;
            // Rows without padding pass no flags source at all, so they also cover a conversion
            // that has none to ask.
            IConversionFlagsSource* flags = c.pad ? &pad : nullptr;
            Outcome out;
            // The targets are spread over CHAR, VARCHAR and LONGVARCHAR, so the three narrow types
            // share one table and one set of expected texts.
            switch (c.c)
            {
                case TDW_C_INTERVAL_DAY_TO_SECOND: out = Run<TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_YEAR_TO_MONTH: out = Run<TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_CHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_HOUR_TO_MINUTE: out = Run<TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_LONGVARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_HOUR_TO_SECOND: out = Run<TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_MINUTE_TO_SECOND: out = Run<TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_DAY_TO_MINUTE: out = Run<TDW_C_INTERVAL_DAY_TO_MINUTE, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_SECOND: out = Run<TDW_C_INTERVAL_SECOND, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_DAY_TO_HOUR: out = Run<TDW_C_INTERVAL_DAY_TO_HOUR, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                case TDW_C_INTERVAL_MONTH: out = Run<TDW_C_INTERVAL_MONTH, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
                // DAY is the default, so a row with a C type missing above would be read as days.
                default: out = Run<TDW_C_INTERVAL_DAY, TDW_SQL_VARCHAR>(c.source, desc, flags); break;
            }
            SCOPED_TRACE("C type " + std::to_string(c.c) + " " + SqlToCTest::Hex(c.source));
            EXPECT_EQ(c.result, out.result);
            // A row may have both a text and an error. Seconds with the fraction 1234567 at
            // precision 6 give "5.000000" along with 22015 FRACTION, so the check hangs on the
            // text and not on the result.
            if (*c.text)
            {
                EXPECT_EQ(c.text, out.bytes);
                // The reported length leaves out any terminator: "1-02" gives 4.
                EXPECT_EQ(static_cast<std::int32_t>(std::string(c.text).size()), out.length);
            }
        }
    }

    // Covers what narrow text cannot show: the width and byte order of code units, lengths counted
    // in bytes, and the largest size asked of the target.
    TEST_F(CToSqlIntervalTest, WideTextAndCapacities)
    {
        Desc desc;
        desc.cLeading = 2;
        desc.cPrecision = 6;
        desc.columnSize = 100;
        desc.sqlEncoding = ENC_UTF16_LE;
        Outcome out = Run<TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_WVARCHAR>(Plus(3, 4, 5, 6, 7), desc);
        EXPECT_EQ(Widen("3 04:05:06.000007", 2, false), out.bytes);
        // The text has 17 characters at 2 bytes each. The maximum checked next is derived from the
        // precisions instead: a sign, 2 leading digits, 9 characters for " 00:00:00", a point, 6
        // fraction digits and a terminator make 20 units, or 40 bytes.
        EXPECT_EQ(34, out.length);
        // The longest text, its terminator counted, in code units.
        EXPECT_EQ(40, out.maxTargetSize);
        // One character short of the 17 that the same value needs, so the text is refused and not
        // cut.
        desc.columnSize = 16;
        out = Run<TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_WCHAR>(Plus(3, 4, 5, 6, 7), desc);
        EXPECT_EQ("22001", out.result);
        // The descriptor is used again, so the column size has to be raised before the next run,
        // which would otherwise still be held to 16.
        desc.columnSize = 100;
        desc.sqlEncoding = ENC_UTF32_BE;
        desc.cPrecision = 0;
        out = Run<TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_SQL_WLONGVARCHAR>(Minus(10, 3), desc);
        // The sign stands before the year, and the dash that follows parts year and month. Widen
        // makes 4-byte units with the high byte first to match the encoding set above.
        EXPECT_EQ(Widen("-10-03", 4, true), out.bytes);
        // A sign, 2 year digits, a dash, 2 month digits and a terminator are 7 units of 4 bytes.
        // The fraction precision adds nothing for a type without seconds.
        EXPECT_EQ(28, out.maxTargetSize);

        Desc narrow;
        narrow.cLeading = 2;
        narrow.cPrecision = 6;
        narrow.columnSize = 100;
        // The same 20 units as in the wide case, at one byte each. The extra parentheses keep the
        // preprocessor from taking the comma between the template arguments as the end of a macro
        // argument.
        EXPECT_EQ(20, (Run<TDW_C_INTERVAL_DAY_TO_SECOND, TDW_SQL_CHAR>(Plus(1), narrow).maxTargetSize));
        // A sign, 2 leading digits, a point, 6 fraction digits and a terminator make 11. The size
        // follows from the type and the precisions: the 1 in Plus(1) sits in the day, which is no
        // field of SECOND.
        EXPECT_EQ(11, (Run<TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR>(Plus(1), narrow).maxTargetSize));
        narrow.columnSize = 5;
        // A column smaller than the longest text caps the size: 5 and not 11, with no extra place
        // for a terminator.
        EXPECT_EQ(5, (Run<TDW_C_INTERVAL_SECOND, TDW_SQL_CHAR>(Plus(1), narrow).maxTargetSize));
    }

    // Works below the functors, on the character array itself. The array must have exactly the
    // computed size, with the text against its end and any unused room in front.
    TEST(CToSqlIntervalTextArray, HoldsTheLongestTextRightAligned)
    {
        // The leading precisions are wider than most of the values, so the text has to start
        // inside the array and not at its beginning. The year-month row gives a fraction precision
        // of 6, which must not show in "12-01".
        const struct
        {
            TDWType c;
            std::int32_t leading;
            std::int16_t fraction;
            const char* text;
        } cases[] = {
            {TDW_C_INTERVAL_DAY_TO_SECOND, 4, 3, "12 01:02:03.004"},
            {TDW_C_INTERVAL_SECOND, 2, 0, "3"},
            {TDW_C_INTERVAL_MINUTE_TO_SECOND, 3, 2, "2:03.04"},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, 2, 6, "12-01"},
        };
        // One array serves all rows, so the conversion has to set its size anew each time. A size
        // left over from a longer row would fail the comparison with the computed one.
        std::vector<char> array;
        for (const auto& c : cases)
        {
            // The byte string is a temporary that ends with this statement, which is why the
            // structure is held by value and not by pointer.
            const SQL_INTERVAL_STRUCT source = CIntervalTypesConversion::LoadCInterval(
                ((TDW_C_INTERVAL_SECOND == c.c) ? Plus(0, 0, 0, 3) : Plus(12, 1, 2, 3, 4)).data());
            const char* start = nullptr;
            LastPost listener;
            // This has to be an assertion that ends the test: after a failure start may still be
            // null, and the checks below build a string from it.
            ASSERT_TRUE(CIntervalTypesConversion::ConvertCIntervalToAnsiCharArray(
                source, c.c, c.leading, c.fraction, array, start, listener, false));
            // The size function takes the C type as a template argument, hence another switch. It
            // must be given the same two precisions as the conversion above.
            unsigned int size = 0;
            switch (c.c)
            {
                case TDW_C_INTERVAL_DAY_TO_SECOND: size = ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_DAY_TO_SECOND>(c.leading, c.fraction); break;
                case TDW_C_INTERVAL_SECOND: size = ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_SECOND>(c.leading, c.fraction); break;
                case TDW_C_INTERVAL_MINUTE_TO_SECOND: size = ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_MINUTE_TO_SECOND>(c.leading, c.fraction); break;
                default: size = ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_YEAR_TO_MONTH>(c.leading, c.fraction); break;
            }
            EXPECT_EQ(size, array.size()) << c.text;
            // Building the string reads up to a zero character, so this check also needs the text
            // to be terminated.
            EXPECT_EQ(c.text, std::string(start)) << c.text;
            // The terminator must be the array's last element. start points into the array, so it
            // is valid only until the next row converts into it.
            EXPECT_EQ(array.data() + array.size() - 1, start + std::string(start).size()) << c.text;
            EXPECT_EQ("", listener.m_last) << c.text;
        }
    }

    // One row of the integer table, with a MONTH source whose count is the second argument of Plus
    // or Minus.
    struct NumberCase
    {
        TDWType sql;
        std::string source;
        // The target value as it lies in memory, with the width of the SQL type. It is empty in
        // the rows that expect an error, where the bytes are not compared.
        std::string bytes;
        const char* result;
    };

    // An interval with one field converts to an integer by its leading count and its sign. A count
    // outside the target's range posts 22003, LARGE or SMALL by the sign.
    TEST_F(CToSqlIntervalTest, Integers)
    {
        // Signed limits are not symmetric: a count of 2147483648 fits SINTEGER when negative and
        // is too large when positive. Unsigned targets refuse by the sign and not by the amount,
        // so even Minus(0, 0) is too small. The lowest int32 is written as -2147483647 - 1 because
        // 2147483648 does not fit a 32-bit int.
        const NumberCase month[] = {
            {TDW_SQL_STINYINT, Plus(0, 300), "", "22003 LARGE"},
            {TDW_SQL_SSMALLINT, Minus(0, 300), Bytes<std::int16_t>(-300), ""},
            {TDW_SQL_STINYINT, Minus(0, 128), Bytes<std::int8_t>(-128), ""},
            {TDW_SQL_STINYINT, Minus(0, 129), "", "22003 SMALL"},
            {TDW_SQL_UTINYINT, Plus(0, 255), Bytes<std::uint8_t>(255), ""},
            {TDW_SQL_UTINYINT, Plus(0, 256), "", "22003 LARGE"},
            {TDW_SQL_UTINYINT, Minus(0, 0), "", "22003 SMALL"},
            {TDW_SQL_USMALLINT, Minus(0, 1), "", "22003 SMALL"},
            {TDW_SQL_UINTEGER, Minus(0, 0), "", "22003 SMALL"},
            {TDW_SQL_UBIGINT, Minus(0, 7), "", "22003 SMALL"},
            {TDW_SQL_UINTEGER, Plus(0, 4294967295u), Bytes<std::uint32_t>(4294967295u), ""},
            {TDW_SQL_SINTEGER, Minus(0, 2147483648u), Bytes<std::int32_t>(-2147483647 - 1), ""},
            {TDW_SQL_SINTEGER, Plus(0, 2147483648u), "", "22003 LARGE"},
            {TDW_SQL_SBIGINT, Minus(0, 4294967295u), Bytes<std::int64_t>(-4294967295ll), ""},
            {TDW_SQL_UBIGINT, Plus(0, 4294967295u), Bytes<std::uint64_t>(4294967295ull), ""},
        };
        for (const NumberCase& c : month)
        {
            // No descriptor is given here: the outcome depends on the target type's range and not
            // on a precision.
            const Outcome out = RunFor<TDW_C_INTERVAL_MONTH, TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT,
                TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT>(c.sql, c.source);
            SCOPED_TRACE("SQL type " + std::to_string(c.sql) + " " + SqlToCTest::Hex(c.source));
            EXPECT_EQ(c.result, out.result);
            // Values are compared only where the row names them, and in hex, so that a failure
            // shows readable bytes.
            if (!c.bytes.empty())
            {
                EXPECT_EQ(SqlToCTest::Hex(c.bytes), SqlToCTest::Hex(out.bytes));
            }
            // Rows refused with 22003 report the fixed size as well.
            EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.length);
        }
        // The second's fraction is not read.
        EXPECT_EQ(Bytes<std::int32_t>(59), (Run<TDW_C_INTERVAL_SECOND, TDW_SQL_SINTEGER>(Plus(0, 0, 0, 59, 500000)).bytes));
        // The 99 lies in the hour, which is no field of a DAY source, so it neither changes the
        // number nor causes a post.
        EXPECT_EQ(Bytes<std::int16_t>(-7), (Run<TDW_C_INTERVAL_DAY, TDW_SQL_SSMALLINT>(Minus(7, 99)).bytes));
    }

    // One row of the exact number table. cFraction gives the place value of the source's fraction,
    // while precision and scale describe the target number.
    struct ExactCase
    {
        TDWType c;
        std::string source;
        std::int16_t cFraction;
        std::int16_t precision;
        std::int16_t scale;
        const char* text;
        const char* result;
    };

    // Exact numbers are the target that keeps a second's fraction, unlike the integers. A digit
    // that would fall beyond the scale makes the conversion fail, so nothing is rounded.
    TEST_F(CToSqlIntervalTest, ExactNumbers)
    {
        // Precision less scale is the room for whole digits: 6 and 2 leave four, so 1234 fits and
        // 12345 does not, while 2 and 2 leave none and admit only 0. SECOND prints at the target's
        // scale, so 12 seconds and 5 tenths become "12.50", but the other types stay whole, "1234"
        // and not "1234.00". A fraction with more digits than its own precision, 1234567 at 6, is
        // a fault of the interval and posts 22015, not 22003.
        const ExactCase cases[] = {
            {TDW_C_INTERVAL_YEAR, Plus(12345), 0, 6, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_YEAR, Plus(1234), 0, 6, 2, "1234", ""},
            {TDW_C_INTERVAL_HOUR, Minus(0, 17), 0, 6, 2, "-17", ""},
            {TDW_C_INTERVAL_MINUTE, Plus(0, 0, 0), 0, 2, 2, "0", ""},
            {TDW_C_INTERVAL_DAY, Plus(5), 0, 2, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 5), 1, 5, 2, "12.50", ""},
            {TDW_C_INTERVAL_SECOND, Minus(0, 0, 0, 12, 5), 1, 5, 2, "-12.50", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 123), 3, 10, 2, "", "22003 INVALID"},
            // The place of the fraction's digits decides, not their count: five millionths are
            // refused at a scale of 2, while fifty thousandths and half a second keep their place.
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 5), 6, 10, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 50), 3, 10, 2, "12.05", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 500000), 6, 10, 2, "12.50", ""},
            {TDW_C_INTERVAL_SECOND, Minus(0, 0, 0, 0, 250000), 6, 3, 2, "-0.25", ""},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 5), 6, 10, 6, "12.000005", ""},
            // A scale beyond the exact type's digits is refused, not raised.
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 5), 1, 400, 300, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 12, 1234567), 6, 10, 8, "", "22015 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 123456, 0), 6, 5, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 4294967295u, 5), 10, 30, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 4294967295u, 2500000000u), 10, 30, 2, "4294967295.25", ""},
            // Beyond 20 digits the sum is rescaled all the same.
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 1234567, 5), 15, 30, 2, "", "22003 INVALID"},
            {TDW_C_INTERVAL_SECOND, Plus(0, 0, 0, 1234567, 0), 15, 30, 2, "1234567.00", ""},
            {TDW_C_INTERVAL_SECOND, Minus(0, 0, 0, 1234567, 5), 15, 30, 15, "-1234567.000000000000005", ""},
        };
        for (const ExactCase& c : cases)
        {
            Desc desc;
            desc.cPrecision = c.cFraction;
            // sqlPrecision means the total digits of the number here. In the interval tests the
            // same member holds the target's fraction digits.
            desc.sqlPrecision = c.precision;
            desc.sqlScale = c.scale;
            Outcome out;
            switch (c.c)
            {
                case TDW_C_INTERVAL_YEAR: out = Run<TDW_C_INTERVAL_YEAR, TDW_SQL_NUMERIC>(c.source, desc); break;
                case TDW_C_INTERVAL_HOUR: out = Run<TDW_C_INTERVAL_HOUR, TDW_SQL_DECIMAL>(c.source, desc); break;
                case TDW_C_INTERVAL_MINUTE: out = Run<TDW_C_INTERVAL_MINUTE, TDW_SQL_NUMERIC>(c.source, desc); break;
                case TDW_C_INTERVAL_DAY: out = Run<TDW_C_INTERVAL_DAY, TDW_SQL_NUMERIC>(c.source, desc); break;
                // The seconds rows take this branch, the only one in which the source has a
                // fraction.
                default: out = Run<TDW_C_INTERVAL_SECOND, TDW_SQL_DECIMAL>(c.source, desc); break;
            }
            SCOPED_TRACE("C type " + std::to_string(c.c) + " " + SqlToCTest::Hex(c.source));
            EXPECT_EQ(c.result, out.result);
            // Refused rows leave the text empty, and then neither the number nor the length is
            // looked at.
            if (*c.text)
            {
                EXPECT_EQ(c.text, out.exact);
                // The length is the size of the number's object and does not vary with its digits.
                EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWExactNumericType)), out.length);
            }
        }
    }
}
