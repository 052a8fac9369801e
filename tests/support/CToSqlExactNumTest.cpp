// C NUMERIC and integer parameters into SQL BIT, NUMERIC, DECIMAL, integers, floating point and
// single-field intervals.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlExactNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIntervalFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlNumberToTextFunctor.h"

#include "CToSqlNumSrcTestSupport.h"

namespace
{
    using namespace CToSqlNumSrcTest;

    // A numeric structure: magnitude (two 64-bit halves, low first) and sign byte.
    std::string Numeric(std::uint64_t in_low, std::uint8_t in_sign = 1, std::uint64_t in_high = 0)
    {
        SQL_NUMERIC_STRUCT numeric;
        // Clears the whole structure first, so that no indeterminate byte gets into the returned
        // string.
        std::memset(&numeric, 0, sizeof(numeric));
        // The structure's own precision and scale are not read.
        numeric.precision = 99;
        // Deliberately implausible values: a functor that used them would place the decimal point
        // wrongly and fail the rows below.
        numeric.scale = 77;
        // In the rows below 1 stands for a positive number, while 0 and 2 both give a negative
        // one.
        numeric.sign = in_sign;
        // Writes the magnitude with its lowest byte first, whatever the byte order of the machine.
        // 12345 is 0x3039, so val[0] becomes 0x39 and val[1] 0x30. The second half starts at
        // val[8], which makes in_high count in units of 2 to the 64th.
        for (int i = 0; i < 8; ++i)
        {
            numeric.val[i] = static_cast<SQLCHAR>(in_low >> (8 * i));
            numeric.val[8 + i] = static_cast<SQLCHAR>(in_high >> (8 * i));
        }
        return Bytes(numeric);
    }

    // The fields of the outcome's target, by its kind.
    std::string Shown(TDWType in_sql, const Outcome& in_outcome)
    {
        // Exact numbers are compared as decimal text, which also shows their scale: 123.4500 and
        // 123.45 are different results.
        if ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql))
        {
            return in_outcome.exact;
        }
        // Relies on the order of the enumeration: the year, hour and second kinds used in the rows
        // have to lie between these two. A kind outside the range would be shown as hex and match
        // no row.
        if ((TDW_SQL_INTERVAL_DAY <= in_sql) && (in_sql <= TDW_SQL_INTERVAL_YEAR_TO_MONTH))
        {
            return IntervalFields(in_outcome.bytes);
        }
        return SqlToCTest::Hex(in_outcome.bytes);
    }

    // One conversion with its expected result. The SQL type is a run-time value, so that a single
    // table can mix targets; the C type is fixed by the call of Check. An empty result means
    // neither error nor warning.
    struct Case
    {
        TDWType sql;
        std::string source;
        Desc desc;
        // Empty: the target is not compared (an error leaves it unspecified).
        std::string shown;
        const char* result;
    };

    // Describes the C side only. The scale gives the value of a numeric source: 12345 with scale 2
    // is 123.45, and 5 with scale -2 is 500.
    Desc CScale(std::int16_t in_scale, std::int16_t in_precision = KEEP)
    {
        Desc desc;
        desc.cScale = in_scale;
        desc.cPrecision = in_precision;
        return desc;
    }
    // Adds the SQL precision and scale to a C description. The SQL values come first, so Sql(10,
    // 4, 2) is SQL precision 10, SQL scale 4 and C scale 2.
    Desc Sql(std::int16_t in_precision, std::int16_t in_scale, std::int16_t in_cScale = 0, std::int16_t in_cPrecision = KEEP)
    {
        Desc desc = CScale(in_cScale, in_cPrecision);
        desc.sqlPrecision = in_precision;
        desc.sqlScale = in_scale;
        return desc;
    }
    // Describes an interval target. The SQL precision field carries the number of fraction digits
    // of the seconds, so Leading(2, 1, 3) allows two leading digits and one fraction digit and
    // reads the source with C scale 3.
    Desc Leading(std::int32_t in_leading, std::int16_t in_fraction = KEEP, std::int16_t in_cScale = 0)
    {
        Desc desc = CScale(in_cScale);
        desc.sqlLeading = in_leading;
        desc.sqlPrecision = in_fraction;
        return desc;
    }

    class CToSqlExactNumTest : public NumSrcFixture
    {
    protected:
        // Runs each row through the functor for C and the SQL type of the row. The functors are
        // compiled from the list given to RunFor, so a row with another SQL type needs that type
        // added to the list.
        template <TDWType C>
        void Check(const std::vector<Case>& in_cases)
        {
            for (const Case& c : in_cases)
            {
                const Outcome out = RunFor<C, TDW_SQL_BIT, TDW_SQL_NUMERIC, TDW_SQL_DECIMAL, TDW_SQL_STINYINT,
                    TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER,
                    TDW_SQL_SBIGINT, TDW_SQL_UBIGINT, TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE, TDW_SQL_INTERVAL_YEAR,
                    TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_SECOND>(c.sql, c.source, c.desc);
                // Names the failing row, since all rows share the same expectations.
                SCOPED_TRACE("C type " + std::to_string(C) + " source " + SqlToCTest::Hex(c.source) + " into SQL type " +
                    std::to_string(c.sql));
                EXPECT_EQ(c.result, out.result);
                if (!c.shown.empty())
                {
                    EXPECT_EQ(c.shown, Shown(c.sql, out));
                }
                // Both lengths are checked for failing rows as well: these targets have a fixed
                // size, whatever the source and the outcome.
                EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.length);
                EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.maxTargetSize);
            }
        }
    };

    // Uses the same formatting as Shown, so that expected and actual bytes compare as equal
    // strings.
    std::string H(const std::string& in_bytes) { return SqlToCTest::Hex(in_bytes); }

    // The number and interval families hold these pair counts, and no pair is in two of them.
    TEST(CToSqlNumSrcFamilies, PairCounts)
    {
        int approx = 0, exact = 0, text = 0, intervals = 0, intervalOther = 0, overlaps = 0;
        // Walks the whole grid of C and SQL types. The bounds rely on the character type being
        // first and GUID last in each enumeration; a type added outside them would not be counted.
        for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
        {
            for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_GUID; ++sql)
            {
                const TDWType C = static_cast<TDWType>(c);
                const TDWType SQL = static_cast<TDWType>(sql);
                // Each predicate becomes 0 or 1, so the values can be added to the totals and to
                // each other. A sum above 1 means that two families claim the pair.
                const int in[] = {IsCToSqlApproxNumPair(C, SQL), IsCToSqlExactNumPair(C, SQL),
                    IsCToSqlNumberToTextPair(C, SQL), IsCToSqlIntervalToIntervalPair(C, SQL),
                    IsCToSqlIntervalToTextOrNumberPair(C, SQL)};
                approx += in[0];
                exact += in[1];
                text += in[2];
                intervals += in[3];
                intervalOther += in[4];
                overlaps += ((in[0] + in[1] + in[2] + in[3] + in[4]) > 1) ? 1 : 0;
            }
        }
        // 2 x 26 cells less the 3 same-representation copies.
        EXPECT_EQ(49, approx);
        // 12 x 20 cells less the 11 same-type integer copies.
        EXPECT_EQ(229, exact);
        EXPECT_EQ(72, text);
        EXPECT_EQ(109, intervals);
        EXPECT_EQ(138, intervalOther);
        EXPECT_EQ(0, overlaps);
        // Spot checks of pairs left out. The first two are plain copies of the same
        // representation. A year cannot become a number of days, and an interval of more than one
        // field has no single number to give.
        EXPECT_FALSE(IsCToSqlApproxNumPair(TDW_C_FLOAT, TDW_SQL_REAL));
        EXPECT_FALSE(IsCToSqlExactNumPair(TDW_C_TINYINT, TDW_SQL_UTINYINT));
        EXPECT_FALSE(IsCToSqlIntervalToIntervalPair(TDW_C_INTERVAL_YEAR, TDW_SQL_INTERVAL_DAY));
        EXPECT_FALSE(IsCToSqlIntervalToTextOrNumberPair(TDW_C_INTERVAL_DAY_TO_HOUR, TDW_SQL_NUMERIC));
    }

    // Range errors name their side: LARGE above the target's range and SMALL below it. Integer
    // targets drop the fraction without a warning, so 2.7 gives 2 and -0.5 even fits an unsigned
    // type as 0, while -1 does not. Exact targets refuse to lose digits: 123.45 into scale 1 is an
    // error, but 123.00 into scale 0 is fine.
    TEST_F(CToSqlExactNumTest, NumericSource)
    {
        // Lies above the largest signed 32-bit value, 2147483647, and when negated below the
        // smallest, so it tests both ends of the SINTEGER range.
        const std::uint64_t big = 3000000000ull;
        // NUMERIC checks its precision only in the rows whose C precision is the greater: 123.45
        // into precision 4 fails with C precision 10 but passes with 4. Likewise, the largest
        // 128-bit magnitude has 39 digits and passes at 38 against 38. 1e-50 is too small for REAL
        // and is still reported as LARGE. Intervals warn when a fraction is cut, DOWN for 1.5 and
        // UP for -1.5, and -0.5 keeps its sign as -0. The fraction of a second is shown in units
        // of its precision: .9999 is 9999 with four digits and 999900 with six.
        Check<TDW_C_NUMERIC>({
            // Zero whatever the sign byte.
            {TDW_SQL_BIT, Numeric(0, 0), CScale(0), H(Bytes<std::uint8_t>(0)), ""},
            {TDW_SQL_BIT, Numeric(5), CScale(1), H(Bytes<std::uint8_t>(0)), "01S07 UP"},
            {TDW_SQL_BIT, Numeric(15), CScale(1), H(Bytes<std::uint8_t>(1)), "01S07 DOWN"},
            {TDW_SQL_BIT, Numeric(100), CScale(2), H(Bytes<std::uint8_t>(1)), ""},
            {TDW_SQL_BIT, Numeric(2), CScale(0), "", "22003 LARGE"},
            {TDW_SQL_BIT, Numeric(1, 0), CScale(1), "", "22003 SMALL"},
            // The C scale, not the structure's bytes, places the point.
            {TDW_SQL_DECIMAL, Numeric(12345), Sql(10, 4, 2), "123.4500", ""},
            {TDW_SQL_DECIMAL, Numeric(12345), Sql(10, 1, 2), "", "22003 LARGE"},
            {TDW_SQL_DECIMAL, Numeric(12345, 0), Sql(10, 1, 2), "", "22003 SMALL"},
            {TDW_SQL_DECIMAL, Numeric(12300), Sql(10, 0, 2), "123", ""},
            // DECIMAL does not check the precision.
            {TDW_SQL_DECIMAL, Numeric(12345), Sql(3, 2, 2, 10), "123.45", ""},
            {TDW_SQL_NUMERIC, Numeric(12345), Sql(4, 2, 2, 10), "", "22003 LARGE"},
            {TDW_SQL_NUMERIC, Numeric(12345, 2), Sql(4, 2, 2, 10), "", "22003 SMALL"},
            {TDW_SQL_NUMERIC, Numeric(12345), Sql(4, 2, 2, 4), "123.45", ""},
            {TDW_SQL_NUMERIC, Numeric(12345), Sql(5, 2, 2, 10), "123.45", ""},
            {TDW_SQL_NUMERIC, Numeric(~0ull, 1, ~0ull), Sql(38, 0, 0, 38), "340282366920938463463374607431768211455", ""},
            {TDW_SQL_NUMERIC, Numeric(5), Sql(10, 3, -2, 38), "500.000", ""},
            {TDW_SQL_SINTEGER, Numeric(27), CScale(1), H(Bytes<std::int32_t>(2)), ""},
            {TDW_SQL_SINTEGER, Numeric(27, 0), CScale(1), H(Bytes<std::int32_t>(-2)), ""},
            {TDW_SQL_SINTEGER, Numeric(big), CScale(0), "", "22003 LARGE"},
            {TDW_SQL_SINTEGER, Numeric(big, 0), CScale(0), "", "22003 SMALL"},
            {TDW_SQL_UTINYINT, Numeric(5, 0), CScale(1), H(Bytes<std::uint8_t>(0)), ""},
            {TDW_SQL_UTINYINT, Numeric(10, 0), CScale(1), "", "22003 SMALL"},
            {TDW_SQL_UBIGINT, Numeric(~0ull), CScale(0), H(Bytes<std::uint64_t>(~0ull)), ""},
            {TDW_SQL_UBIGINT, Numeric(0, 1, 1), CScale(0), "", "22003 LARGE"},
            {TDW_SQL_DOUBLE, Numeric(15), CScale(1), H(Bytes(1.5)), ""},
            {TDW_SQL_REAL, Numeric(15, 0), CScale(1), H(Bytes(-1.5f)), ""},
            {TDW_SQL_REAL, Numeric(1), CScale(-40), "", "22003 LARGE"},
            {TDW_SQL_REAL, Numeric(1, 0), CScale(-40), "", "22003 SMALL"},
            {TDW_SQL_REAL, Numeric(1), CScale(50), "", "22003 LARGE"},
            {TDW_SQL_FLOAT, Numeric(1), CScale(50), H(Bytes(1e-50)), ""},
            {TDW_SQL_INTERVAL_DAY, Numeric(15), Leading(2, KEEP, 1), "1", "01S07 DOWN"},
            {TDW_SQL_INTERVAL_DAY, Numeric(15, 0), Leading(2, KEEP, 1), "-1", "01S07 UP"},
            {TDW_SQL_INTERVAL_DAY, Numeric(5, 0), Leading(2, KEEP, 1), "-0", "01S07 UP"},
            // The precision counts fraction digits: 12.5 has three.
            {TDW_SQL_INTERVAL_DAY, Numeric(125), Leading(2, KEEP, 1), "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_YEAR, Numeric(125, 0), Leading(2, KEEP, 1), "", "22015 SMALL"},
            {TDW_SQL_INTERVAL_HOUR, Numeric(1000000000), Leading(9), "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_SECOND, Numeric(125), Leading(2, 6, 1), "12 500000", ""},
            {TDW_SQL_INTERVAL_SECOND, Numeric(10000005), Leading(2, 6, 7), "1 0", "01S07 DOWN"},
            {TDW_SQL_INTERVAL_SECOND, Numeric(10000005, 0), Leading(2, 6, 7), "-1 0", "01S07 UP"},
            {TDW_SQL_INTERVAL_SECOND, Numeric(1005), Leading(2, 1, 3), "1 0", "01S07 DOWN"},
            // Only the integral digits count for the second.
            {TDW_SQL_INTERVAL_SECOND, Numeric(999999), Leading(2, 4, 4), "99 9999", ""},
            {TDW_SQL_INTERVAL_SECOND, Numeric(999999), Leading(2, 6, 4), "99 999900", ""},
            {TDW_SQL_INTERVAL_SECOND, Numeric(1234), Leading(2, 6, 1), "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_SECOND, Numeric(1234, 0), Leading(2, 6, 1), "", "22015 SMALL"},
        });
    }

    // Integers carry no fraction, so BIT takes exactly 0 and 1. Floating point targets may round
    // without a warning, and exact targets compare the number of digits with the SQL precision.
    TEST_F(CToSqlExactNumTest, IntegerToBitExactAndFloatingPoint)
    {
        // 16777217 is 2 to the 24th plus 1, the first whole number a float cannot hold; it becomes
        // 16777216.
        Check<TDW_C_SLONG>({
            {TDW_SQL_BIT, Bytes<std::int32_t>(1), Desc(), H(Bytes<std::uint8_t>(1)), ""},
            {TDW_SQL_BIT, Bytes<std::int32_t>(0), Desc(), H(Bytes<std::uint8_t>(0)), ""},
            {TDW_SQL_BIT, Bytes<std::int32_t>(2), Desc(), "", "22003 LARGE"},
            {TDW_SQL_BIT, Bytes<std::int32_t>(-1), Desc(), "", "22003 SMALL"},
            {TDW_SQL_DOUBLE, Bytes<std::int32_t>(-7), Desc(), H(Bytes(-7.0)), ""},
            {TDW_SQL_REAL, Bytes<std::int32_t>(16777217), Desc(), H(Bytes(16777216.0f)), ""},
            // Integers ignore the C scale for these targets.
            {TDW_SQL_DECIMAL, Bytes<std::int32_t>(1234), Sql(10, 2, 2), "1234", ""},
        });
        // The largest value must count as LARGE. Read as signed it would be -1 and come out as
        // SMALL.
        Check<TDW_C_ULONG>({
            {TDW_SQL_BIT, Bytes<std::uint32_t>(4294967295u), Desc(), "", "22003 LARGE"},
            {TDW_SQL_REAL, Bytes<std::uint32_t>(4294967295u), Desc(), H(Bytes(4294967296.0f)), ""},
        });
        // Too many digits is INVALID for either sign, without the LARGE and SMALL of the numeric
        // source. The minimum is the hard case: its 19-digit magnitude has no positive counterpart
        // in 64 signed bits, yet it has to print in full.
        Check<TDW_C_SBIGINT>({
            {TDW_SQL_DECIMAL, Bytes<std::int64_t>(123), Sql(2, 0), "", "22003 INVALID"},
            // Scale 0 whatever the SQL scale.
            {TDW_SQL_DECIMAL, Bytes<std::int64_t>(123), Sql(3, 2), "123", ""},
            {TDW_SQL_NUMERIC, Bytes<std::int64_t>(std::numeric_limits<std::int64_t>::min()), Sql(19, 0),
                "-9223372036854775808", ""},
            {TDW_SQL_NUMERIC, Bytes<std::int64_t>(-123), Sql(2, 0), "", "22003 INVALID"},
        });
        // The maximum has 20 digits and just fits precision 20. As a double it rounds up to 2 to
        // the 64th.
        Check<TDW_C_UBIGINT>({
            {TDW_SQL_NUMERIC, Bytes<std::uint64_t>(~0ull), Sql(20, 0), "18446744073709551615", ""},
            {TDW_SQL_DOUBLE, Bytes<std::uint64_t>(~0ull), Desc(), H(Bytes(18446744073709551616.0)), ""},
        });
        // With C scale 2 the result is still 255 and not 2.55, and it is three digits, which fit
        // precision 3.
        Check<TDW_C_UTINYINT>({
            {TDW_SQL_BIT, Bytes<std::uint8_t>(255), Desc(), "", "22003 LARGE"},
            {TDW_SQL_NUMERIC, Bytes<std::uint8_t>(255), Sql(3, 0, 2), "255", ""},
        });
    }

    // Rows sit on both sides of the range limits. A source outside the target's range must be
    // refused and not cut to its low bytes, which would turn 256 into 0 for an 8-bit target.
    TEST_F(CToSqlExactNumTest, IntegerToIntegerWidensOrChecks)
    {
        Check<TDW_C_SSHORT>({
            {TDW_SQL_USMALLINT, Bytes<std::int16_t>(-1), Desc(), "", "22003 SMALL"},
            {TDW_SQL_USMALLINT, Bytes<std::int16_t>(32767), Desc(), H(Bytes<std::uint16_t>(32767)), ""},
            {TDW_SQL_STINYINT, Bytes<std::int16_t>(-129), Desc(), "", "22003 SMALL"},
            {TDW_SQL_STINYINT, Bytes<std::int16_t>(-128), Desc(), H(Bytes<std::int8_t>(-128)), ""},
            {TDW_SQL_UTINYINT, Bytes<std::int16_t>(256), Desc(), "", "22003 LARGE"},
            {TDW_SQL_SINTEGER, Bytes<std::int16_t>(-32768), Desc(), H(Bytes<std::int32_t>(-32768)), ""},
            {TDW_SQL_UBIGINT, Bytes<std::int16_t>(-5), Desc(), "", "22003 SMALL"},
        });
        // TINYINT is signed and widened without a check, even into the unsigned types.
        Check<TDW_C_TINYINT>({
            {TDW_SQL_USMALLINT, Bytes<std::int8_t>(-1), Desc(), H(Bytes<std::uint16_t>(65535)), ""},
            {TDW_SQL_UINTEGER, Bytes<std::int8_t>(-1), Desc(), H(Bytes<std::uint32_t>(4294967295u)), ""},
            {TDW_SQL_UBIGINT, Bytes<std::int8_t>(-1), Desc(), H(Bytes<std::uint64_t>(~0ull)), ""},
            {TDW_SQL_STINYINT, Bytes<std::int8_t>(-1), Desc(), H(Bytes<std::int8_t>(-1)), ""},
            {TDW_SQL_SSMALLINT, Bytes<std::int8_t>(-128), Desc(), H(Bytes<std::int16_t>(-128)), ""},
            {TDW_SQL_BIT, Bytes<std::int8_t>(-1), Desc(), "", "22003 SMALL"},
        });
        // 2 to the 63rd is one above the signed maximum; copied bit for bit it would become the
        // most negative number.
        Check<TDW_C_UBIGINT>({
            {TDW_SQL_SBIGINT, Bytes<std::uint64_t>(9223372036854775808ull), Desc(), "", "22003 LARGE"},
            {TDW_SQL_SBIGINT, Bytes<std::uint64_t>(9223372036854775807ull), Desc(),
                H(Bytes<std::int64_t>(9223372036854775807ll)), ""},
            {TDW_SQL_UTINYINT, Bytes<std::uint64_t>(256), Desc(), "", "22003 LARGE"},
        });
        // The expected minimum is written as -2147483647 - 1 because 2147483648 does not fit an
        // int, so the negated literal would have a wider type.
        Check<TDW_C_SBIGINT>({
            {TDW_SQL_SINTEGER, Bytes<std::int64_t>(-2147483649ll), Desc(), "", "22003 SMALL"},
            {TDW_SQL_SINTEGER, Bytes<std::int64_t>(-2147483648ll), Desc(), H(Bytes<std::int32_t>(-2147483647 - 1)), ""},
            {TDW_SQL_UBIGINT, Bytes<std::int64_t>(-1), Desc(), "", "22003 SMALL"},
            {TDW_SQL_UBIGINT, Bytes<std::int64_t>(0), Desc(), H(Bytes<std::uint64_t>(0)), ""},
        });
        // The upper half of the range is too large for SINTEGER but stays positive in the wider
        // signed type, so it must be extended with zeros and not with the sign.
        Check<TDW_C_ULONG>({
            {TDW_SQL_SINTEGER, Bytes<std::uint32_t>(2147483648u), Desc(), "", "22003 LARGE"},
            {TDW_SQL_SBIGINT, Bytes<std::uint32_t>(4294967295u), Desc(), H(Bytes<std::int64_t>(4294967295ll)), ""},
        });
        // 128 has the bit pattern of the signed value -128, so only a comparison of values catches
        // it.
        Check<TDW_C_UTINYINT>({
            {TDW_SQL_STINYINT, Bytes<std::uint8_t>(128), Desc(), "", "22003 LARGE"},
            {TDW_SQL_USMALLINT, Bytes<std::uint8_t>(255), Desc(), H(Bytes<std::uint16_t>(255)), ""},
        });
    }

    // The number goes into the single field of the interval and must not have more digits than the
    // leading precision; the sign does not count as a digit.
    TEST_F(CToSqlExactNumTest, IntegerToIntervals)
    {
        // Nine digits are the limit even where the leading precision is 10, so 1000000000 is
        // refused and 999999999 passes. For the second, a C scale of 3 changes nothing: -59 stays
        // -59 with fraction 0.
        Check<TDW_C_SLONG>({
            {TDW_SQL_INTERVAL_DAY, Bytes<std::int32_t>(123), Leading(2), "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_DAY, Bytes<std::int32_t>(-123), Leading(2), "", "22015 SMALL"},
            {TDW_SQL_INTERVAL_DAY, Bytes<std::int32_t>(-12), Leading(2), "-12", ""},
            {TDW_SQL_INTERVAL_DAY, Bytes<std::int32_t>(0), Leading(2), "0", ""},
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::int32_t>(-1000000000), Leading(10), "", "22015 SMALL"},
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::int32_t>(999999999), Leading(9), "999999999 0", ""},
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::int32_t>(-59), Leading(2, 6, 3), "-59 0", ""},
        });
        // These values do not fit 32 bits, so they have to be checked before they are narrowed.
        // The low 32 bits of 5000000000 are 705032704, which has nine digits and would pass
        // unnoticed.
        Check<TDW_C_SBIGINT>({
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::int64_t>(std::numeric_limits<std::int64_t>::min()), Leading(9), "",
                "22015 SMALL"},
            {TDW_SQL_INTERVAL_HOUR, Bytes<std::int64_t>(5000000000ll), Leading(9), "", "22015 LARGE"},
        });
        // The C scale of the 8- and 16-bit sources applies to the intervals other than second.
        Check<TDW_C_SSHORT>({
            {TDW_SQL_INTERVAL_HOUR, Bytes<std::int16_t>(1234), Leading(2, KEEP, 2), "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_HOUR, Bytes<std::int16_t>(1234), Leading(4, KEEP, 2), "12", "01S07 DOWN"},
            {TDW_SQL_INTERVAL_HOUR, Bytes<std::int16_t>(-1234), Leading(4, KEEP, 2), "-12", "01S07 UP"},
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::int16_t>(1234), Leading(4, 6, 2), "1234 0", ""},
        });
        // 65535 needs five digits. Read as signed it would be -1, which fits any leading
        // precision, so both rows also show that the source is taken as unsigned.
        Check<TDW_C_USHORT>({
            {TDW_SQL_INTERVAL_YEAR, Bytes<std::uint16_t>(65535), Leading(5), "65535", ""},
            {TDW_SQL_INTERVAL_SECOND, Bytes<std::uint16_t>(65535), Leading(4), "", "22015 LARGE"},
        });
    }
}
