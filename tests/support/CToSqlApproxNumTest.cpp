// C FLOAT and DOUBLE parameters into SQL text, BIT, integers, REAL, exact numbers and intervals.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlApproxNumFunctor.h"

#include "CToSqlNumSrcTestSupport.h"

namespace
{
    using namespace CToSqlNumSrcTest;

    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();

    class CToSqlApproxNumTest : public NumSrcFixture
    {
    protected:
        // Floats go to CHAR and doubles to VARCHAR, so one table covers both targets. The value is
        // narrowed before the conversion sees it, which is why 16777217.0 is expected as
        // "16777216" in the float row.
        Outcome Text(bool in_isFloat, double in_value, std::int64_t in_columnSize)
        {
            Desc desc;
            desc.columnSize = in_columnSize;
            return in_isFloat ? Run<TDW_C_FLOAT, TDW_SQL_CHAR>(Bytes(static_cast<float>(in_value)), desc)
                              : Run<TDW_C_DOUBLE, TDW_SQL_VARCHAR>(Bytes(in_value), desc);
        }
    };

    // An empty result means that nothing was reported; otherwise it holds the SQLSTATE and the
    // kind of loss. In this table a cut positive number gives DOWN and a cut negative one UP,
    // after the side on which the shorter text lies.
    struct TextCase
    {
        bool isFloat;
        double value;
        std::int64_t columnSize;
        const char* text;
        const char* result;
    };

    TEST_F(CToSqlApproxNumTest, NarrowText)
    {
        // Only digits after the point may be cut. 123.456 becomes "123.4" in 5 characters and
        // "123" in 3, but 2 would lose a whole digit and is refused. The sign takes a place and
        // the point may remain, so -123.456 in 5 gives "-123.". Floats and doubles differ in form:
        // 1e-8 is "1e-008" from a float and "0.00000001" from a double.
        const TextCase cases[] = {
            {false, 123.456, 24, "123.456", ""},
            {false, 123.456, 5, "123.4", "01S07 DOWN"},
            {false, -123.456, 5, "-123.", "01S07 UP"},
            {false, 123.456, 3, "123", "01S07 DOWN"},
            {false, 123.456, 2, "", "22003 INVALID"},
            {true, 1.5e10, 14, "1.5e+010", ""},
            {false, 1e10, 24, "10000000000", ""},
            {false, 1e100, 24, "1e+100", ""},
            {false, -2.5e-300, 24, "-2.5e-300", ""},
            {false, 1e-8, 24, "0.00000001", ""},
            {true, 1e-8, 14, "1e-008", ""},
            {false, 0.1, 24, "0.1", ""},
            {true, 0.1f, 14, "0.1", ""},
            {false, 1.0 / 3.0, 24, "0.333333333333333", ""},
            {true, 16777217.0, 14, "16777216", ""},
            {false, 0.0, 24, "0", ""},
            {false, 2147483647.0, 24, "2147483647", ""},
            {false, 2147483648.0, 24, "2147483648", ""},
            {false, NaN, 24, "NaN", ""},
            {false, INF, 24, "INFINITY", ""},
            {false, -INF, 24, "-INFINITY", ""},
            {false, INF, 2, "", "22003 INVALID"},
            {true, NaN, 2, "", "22003 INVALID"},
            // An exponent text is never cut: the cut text would be another number.
            {true, 1.5e10, 4, "", "22003 INVALID"},
            {false, 1e100, 5, "", "22003 INVALID"},
            // A column size of 0 leaves no room.
            {false, 1.5, 0, "", "22003 INVALID"},
            {false, 1e100, 0, "", "22003 INVALID"},
        };
        for (const TextCase& c : cases)
        {
            const Outcome out = Text(c.isFloat, c.value, c.columnSize);
            // std::to_string prints six decimals, so 1e-8 shows as 0.000000 in the trace; the type
            // and the column size help to find the row.
            SCOPED_TRACE(std::string(c.isFloat ? "float " : "double ") + std::to_string(c.value) + " into " +
                std::to_string(c.columnSize));
            EXPECT_EQ(c.text, out.bytes);
            EXPECT_EQ(c.result, out.result);
            // The produced length is the bytes written.
            EXPECT_EQ(static_cast<std::int32_t>(std::string(c.text).size()), out.length);
        }
    }

    TEST_F(CToSqlApproxNumTest, TextLimitIsTheColumnSizeCappedPerSource)
    {
        Desc desc;
        desc.columnSize = 100;
        // The column size of 100 is cut to 24 characters for a double and to 14 for a float, the
        // longest text allowed for each source.
        EXPECT_EQ(24, (Run<TDW_C_DOUBLE, TDW_SQL_LONGVARCHAR>(Bytes(1.0), desc).maxTargetSize));
        EXPECT_EQ(14, (Run<TDW_C_FLOAT, TDW_SQL_VARCHAR>(Bytes(1.0f), desc).maxTargetSize));
        desc.sqlEncoding = ENC_UTF32_LE;
        // The limit is in bytes while the column size counts characters: 24 characters of 4 bytes
        // give 96.
        EXPECT_EQ(96, (Run<TDW_C_DOUBLE, TDW_SQL_WVARCHAR>(Bytes(1.0), desc).maxTargetSize));
        desc.columnSize = 7;
        desc.sqlEncoding = ENC_UTF16_LE;
        // Not the float cap again: 7 characters lie below it, so the column size decides, and 2
        // bytes each make 14.
        EXPECT_EQ(14, (Run<TDW_C_FLOAT, TDW_SQL_WCHAR>(Bytes(1.0f), desc).maxTargetSize));
    }

    // The column size counts characters, not bytes: 3 leaves room for "12.", which is 6 bytes in
    // UTF-16. The text is kept narrow here and widened by the test to the row's encoding.
    struct WideCase
    {
        EncodingType encoding;
        float value;
        std::int64_t columnSize;
        const char* text;
        const char* result;
    };

    TEST_F(CToSqlApproxNumTest, WideText)
    {
        // The cutting rules are those of narrow text in each encoding: 12.5 into 1 character would
        // lose a whole digit, and "NaN" does not fit 2, so both are refused.
        const WideCase cases[] = {
            {ENC_UTF16_LE, 12.5f, 14, "12.5", ""},
            {ENC_UTF16_LE, 12.5f, 3, "12.", "01S07 DOWN"},
            {ENC_UTF16_BE, -12.5f, 4, "-12.", "01S07 UP"},
            {ENC_UTF32_LE, 12.5f, 14, "12.5", ""},
            {ENC_UTF32_BE, 1.5e10f, 14, "1.5e+010", ""},
            {ENC_UTF16_LE, 12.5f, 1, "", "22003 INVALID"},
            {ENC_UTF16_LE, std::numeric_limits<float>::infinity(), 14, "INFINITY", ""},
            {ENC_UTF16_LE, std::numeric_limits<float>::quiet_NaN(), 2, "", "22003 INVALID"},
        };
        for (const WideCase& c : cases)
        {
            Desc desc;
            desc.columnSize = c.columnSize;
            desc.sqlEncoding = c.encoding;
            const Outcome out = Run<TDW_C_FLOAT, TDW_SQL_WVARCHAR>(Bytes(c.value), desc);
            // Bytes per character. The text is ASCII, so each character takes one code unit and no
            // surrogate pairs arise.
            const int width = ((ENC_UTF32_LE == c.encoding) || (ENC_UTF32_BE == c.encoding)) ? 4 : 2;
            const bool big = (ENC_UTF16_BE == c.encoding) || (ENC_UTF32_BE == c.encoding);
            SCOPED_TRACE(std::to_string(c.value) + " into " + std::to_string(c.columnSize));
            EXPECT_EQ(Widen(c.text, width, big), out.bytes);
            EXPECT_EQ(c.result, out.result);
            // The length is in bytes: "12.5" gives 8 in UTF-16 and 16 in UTF-32.
            EXPECT_EQ(static_cast<std::int32_t>(std::string(c.text).size()) * width, out.length);
        }
    }

    // Empty bytes mean that the target's contents are not compared, as in the refused rows; the
    // result and the length are checked for each row.
    struct NumberCase
    {
        TDWType sql;
        double value;
        std::string bytes;
        const char* result;
    };

    TEST_F(CToSqlApproxNumTest, BitAndIntegers)
    {
        // Both powers are exact as doubles, while the largest 64-bit integers are not and would
        // round up to them. The upper bound therefore has to exclude the power itself: 2^63 is too
        // large for SBIGINT, yet -2^63 is its valid minimum.
        const double two63 = std::ldexp(1.0, 63);
        const double two64 = std::ldexp(1.0, 64);
        // Integers drop a fraction silently (3.99 gives 3), but BIT reports it (0.4 gives 0 with
        // 01S07). The range is judged before the fraction is dropped: 2147483647.5 and -0.5 into
        // an unsigned type are refused although their whole parts would fit, while -0.0 equals
        // zero and passes. NaN compares false with each bound, so it needs a check of its own and
        // gives INVALID.
        const NumberCase cases[] = {
            {TDW_SQL_BIT, 0.0, Bytes<std::uint8_t>(0), ""},
            {TDW_SQL_BIT, 1.0, Bytes<std::uint8_t>(1), ""},
            {TDW_SQL_BIT, 0.4, Bytes<std::uint8_t>(0), "01S07 DOWN"},
            {TDW_SQL_BIT, 1.5, Bytes<std::uint8_t>(1), "01S07 DOWN"},
            {TDW_SQL_BIT, 2.0, "", "22003 LARGE"},
            {TDW_SQL_BIT, -0.1, "", "22003 SMALL"},
            {TDW_SQL_BIT, NaN, "", "22003 INVALID"},
            {TDW_SQL_SINTEGER, 3.99, Bytes<std::int32_t>(3), ""},
            {TDW_SQL_SINTEGER, -3.99, Bytes<std::int32_t>(-3), ""},
            {TDW_SQL_SINTEGER, 2147483647.0, Bytes<std::int32_t>(2147483647), ""},
            {TDW_SQL_SINTEGER, 2147483647.5, "", "22003 LARGE"},
            {TDW_SQL_SINTEGER, -2147483648.0, Bytes<std::int32_t>(-2147483647 - 1), ""},
            {TDW_SQL_SINTEGER, -2147483648.5, "", "22003 SMALL"},
            {TDW_SQL_SINTEGER, -2147483649.0, "", "22003 SMALL"},
            {TDW_SQL_SINTEGER, NaN, "", "22003 INVALID"},
            {TDW_SQL_SINTEGER, INF, "", "22003 LARGE"},
            {TDW_SQL_STINYINT, 127.5, "", "22003 LARGE"},
            {TDW_SQL_STINYINT, -128.5, "", "22003 SMALL"},
            {TDW_SQL_STINYINT, -127.5, Bytes<std::int8_t>(-127), ""},
            {TDW_SQL_UTINYINT, -0.5, "", "22003 SMALL"},
            {TDW_SQL_UTINYINT, 255.9, "", "22003 LARGE"},
            {TDW_SQL_UTINYINT, -0.0, Bytes<std::uint8_t>(0), ""},
            {TDW_SQL_USMALLINT, 65536.0, "", "22003 LARGE"},
            {TDW_SQL_SSMALLINT, -32768.0, Bytes<std::int16_t>(-32768), ""},
            {TDW_SQL_UINTEGER, 4294967295.0, Bytes<std::uint32_t>(4294967295u), ""},
            {TDW_SQL_UINTEGER, 4294967296.0, "", "22003 LARGE"},
            {TDW_SQL_UBIGINT, two64, "", "22003 LARGE"},
            {TDW_SQL_UBIGINT, two63, Bytes<std::uint64_t>(9223372036854775808ull), ""},
            {TDW_SQL_SBIGINT, two63, "", "22003 LARGE"},
            {TDW_SQL_SBIGINT, -two63, Bytes<std::int64_t>(std::numeric_limits<std::int64_t>::min()), ""},
            {TDW_SQL_SBIGINT, -INF, "", "22003 SMALL"},
        };
        for (const NumberCase& c : cases)
        {
            // The SQL type is known only at run time, while the conversion takes it as a template
            // argument. The list names the types to choose from, so a row with a new type needs
            // that type added here.
            const Outcome out = RunFor<TDW_C_DOUBLE, TDW_SQL_BIT, TDW_SQL_STINYINT, TDW_SQL_UTINYINT,
                TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,
                TDW_SQL_UBIGINT>(c.sql, Bytes(c.value));
            SCOPED_TRACE(std::to_string(c.value) + " into SQL type " + std::to_string(c.sql));
            EXPECT_EQ(c.result, out.result);
            if (!c.bytes.empty())
            {
                EXPECT_EQ(SqlToCTest::Hex(c.bytes), SqlToCTest::Hex(out.bytes));
            }
            // The length is the fixed size of the target type, and it is expected for refused
            // values too.
            EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.length);
        }
        // A float source takes the same bounds.
        EXPECT_EQ("22003 LARGE", (Run<TDW_C_FLOAT, TDW_SQL_UTINYINT>(Bytes(300.0f)).result));
        // The fraction is cut towards zero: -7.75 gives -7, not -8.
        EXPECT_EQ(Bytes<std::int16_t>(-7), (Run<TDW_C_FLOAT, TDW_SQL_SSMALLINT>(Bytes(-7.75f)).bytes));
    }

    TEST_F(CToSqlApproxNumTest, DoubleToRealAndFloatWidening)
    {
        // The expected float is compared in the failing rows too: beyond the float range the
        // target holds an infinity of the value's sign along with the 22003. Underflow is silent:
        // 1e-50 lies below the smallest float and becomes 0 with no report. The last row is the
        // largest finite float, which must still pass.
        struct Case
        {
            double value;
            float expected;
            const char* result;
        } cases[] = {
            {1.5, 1.5f, ""},
            {1e-50, 0.0f, ""},
            {1e39, std::numeric_limits<float>::infinity(), "22003 LARGE"},
            {-1e39, -std::numeric_limits<float>::infinity(), "22003 SMALL"},
            {3.4028234663852886e38, 3.4028234663852886e38f, ""},
        };
        for (const Case& c : cases)
        {
            const Outcome out = Run<TDW_C_DOUBLE, TDW_SQL_REAL>(Bytes(c.value));
            // Compares the bytes, so the sign of a zero counts as well.
            EXPECT_EQ(Bytes(c.expected), out.bytes) << c.value;
            EXPECT_EQ(c.result, out.result) << c.value;
            EXPECT_EQ(4, out.length);
        }
        float nan = 0;
        // NaN is unequal to itself and has many bit patterns, so it is tested with isnan and not
        // by its bytes. The copy avoids reading a float through a pointer to characters.
        std::memcpy(&nan, Run<TDW_C_DOUBLE, TDW_SQL_REAL>(Bytes(NaN)).bytes.data(), sizeof(nan));
        EXPECT_TRUE(std::isnan(nan));

        // The double nearest to the float, not to its decimal text.
        const Outcome widened = Run<TDW_C_FLOAT, TDW_SQL_DOUBLE>(Bytes(0.1f));
        EXPECT_EQ(Bytes(static_cast<double>(0.1f)), widened.bytes);
        // 0.1f widens to about 0.10000000149, so its bytes must differ from those of the double
        // 0.1. A conversion by way of the decimal text would give the latter.
        EXPECT_NE(Bytes(0.1), widened.bytes);
        EXPECT_EQ(8, widened.length);
        // The SQL FLOAT target holds an 8-byte double, unlike REAL, so the expected bytes are
        // those of a double.
        EXPECT_EQ(Bytes(-2.5), (Run<TDW_C_FLOAT, TDW_SQL_FLOAT>(Bytes(-2.5f)).bytes));
    }

    // The leading value is the number of digits allowed in the interval's field, and fraction the
    // number of decimals kept for seconds. The fields text of a seconds row is the seconds and
    // then the fraction in units of its last decimal: 1.25 with 2 decimals is "1 25". An empty
    // text leaves the fields unchecked.
    struct IntervalCase
    {
        TDWType sql;
        double value;
        std::int32_t leading;
        std::int16_t fraction;
        const char* fields;
        const char* result;
    };

    TEST_F(CToSqlApproxNumTest, SingleFieldIntervals)
    {
        // Two digits admit 99 and refuse 100. The size alone counts, so -100 is reported as LARGE
        // too, and with 22015 where plain numbers give 22003. The sign stays with the seconds:
        // -59.5 is "-59 5". Cut days are expected as DOWN (-2.5 to -2) and cut fractions of a
        // second as UP (1.125 to 12 hundredths).
        const IntervalCase cases[] = {
            {TDW_SQL_INTERVAL_DAY, -2.5, 2, 6, "-2", "01S07 DOWN"},
            {TDW_SQL_INTERVAL_DAY, 99.0, 2, 6, "99", ""},
            {TDW_SQL_INTERVAL_DAY, 100.0, 2, 6, "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_YEAR, -100.0, 2, 6, "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_HOUR, 1e10, 9, 6, "", "22015 LARGE"},
            {TDW_SQL_INTERVAL_MINUTE, 999999999.0, 9, 6, "999999999", ""},
            {TDW_SQL_INTERVAL_MONTH, NaN, 9, 6, "", "22015 INVALID"},
            {TDW_SQL_INTERVAL_SECOND, 1.25, 2, 2, "1 25", ""},
            {TDW_SQL_INTERVAL_SECOND, 1.125, 2, 2, "1 12", "01S07 UP"},
            {TDW_SQL_INTERVAL_SECOND, -59.5, 2, 1, "-59 5", ""},
            {TDW_SQL_INTERVAL_SECOND, 0.5, 2, 0, "0 0", "01S07 UP"},
            {TDW_SQL_INTERVAL_SECOND, 123.0, 2, 6, "", "22015 LARGE"},
        };
        for (const IntervalCase& c : cases)
        {
            Desc desc;
            desc.sqlLeading = c.leading;
            // For an interval the precision field carries the decimals of the seconds; in the
            // exact-number tests below the same field is the total count of digits.
            desc.sqlPrecision = c.fraction;
            const Outcome out = RunFor<TDW_C_DOUBLE, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_HOUR,
                TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND>(c.sql, Bytes(c.value), desc);
            SCOPED_TRACE(std::to_string(c.value) + " into SQL type " + std::to_string(c.sql));
            EXPECT_EQ(c.result, out.result);
            if (*c.fields)
            {
                EXPECT_EQ(c.fields, IntervalFields(out.bytes));
            }
            EXPECT_EQ(CToSqlFixedTargetSize(c.sql), out.length);
        }
        Desc second;
        second.sqlLeading = 2;
        second.sqlPrecision = 2;
        // 1.25 is exact in binary, so the float source gives the same fields as the double row.
        EXPECT_EQ("1 25", IntervalFields(Run<TDW_C_FLOAT, TDW_SQL_INTERVAL_SECOND>(Bytes(1.25f), second).bytes));
        // The float bound is 10^9 held as a float.
        Desc wide;
        wide.sqlLeading = 9;
        EXPECT_EQ("22015 LARGE", (Run<TDW_C_FLOAT, TDW_SQL_INTERVAL_DAY>(Bytes(2e9f), wide).result));
    }

    // The precision is the total count of digits and the scale the count after the point, so
    // precision less scale is what remains for the whole part. The text shows the full scale,
    // trailing zeros included; an empty one is not compared.
    struct ExactCase
    {
        bool isFloat;
        double value;
        std::int16_t precision;
        std::int16_t scale;
        const char* text;
        const char* result;
    };

    TEST_F(CToSqlApproxNumTest, ExactTargetsCutToTheScale)
    {
        // Excess digits are cut, not rounded: 0.125 at scale 2 is 0.12, and -0.129 is -0.12. A
        // whole part too long for the precision is refused by sign: 12345 with 4 digits is LARGE,
        // -12345 SMALL. 1e30 needs 31 digits and fits into 38. The last row leaves no digit for
        // the whole part, which 0.5 does not need.
        const ExactCase cases[] = {
            // The value of a double is its shortest text that reads back as it: 0.1 and 0.3, whose
            // binary expansions lie below them, are whole at scale 2.
            {false, 0.1, 10, 2, "0.10", ""},
            {false, 0.3, 10, 2, "0.30", ""},
            {false, -0.3, 10, 1, "-0.3", ""},
            {false, 0.125, 10, 2, "0.12", "01S07 DOWN"},
            {false, 0.5, 10, 2, "0.50", ""},
            {false, -0.129, 10, 2, "-0.12", "01S07 UP"},
            {false, 12345.0, 5, 0, "12345", ""},
            {false, 12345.0, 4, 0, "", "22003 LARGE"},
            {false, -12345.0, 4, 0, "", "22003 SMALL"},
            {false, 1e30, 38, 0, "1000000000000000000000000000000", ""},
            // Rescaling beyond the exact type's magnitude.
            {false, 1e300, 38, 10, "", "22003 LARGE"},
            {false, -1e300, 38, 10, "", "22003 SMALL"},
            {false, INF, 38, 0, "", "22003 LARGE"},
            {false, -INF, 38, 0, "", "22003 SMALL"},
            {false, NaN, 38, 0, "", "22003 INVALID"},
            // A float's shortest text too: 0.1, not 0.100000001.
            {true, 0.1, 10, 2, "0.10", ""},
            {true, 0.3, 10, 2, "0.30", ""},
            {true, 0.5, 3, 3, "0.500", ""},
        };
        for (const ExactCase& c : cases)
        {
            Desc desc;
            desc.sqlPrecision = c.precision;
            desc.sqlScale = c.scale;
            // Floats go to NUMERIC and doubles to DECIMAL. The test after this one swaps the two,
            // so both sources meet both targets.
            const Outcome out = c.isFloat
                ? Run<TDW_C_FLOAT, TDW_SQL_NUMERIC>(Bytes(static_cast<float>(c.value)), desc)
                : Run<TDW_C_DOUBLE, TDW_SQL_DECIMAL>(Bytes(c.value), desc);
            SCOPED_TRACE(std::to_string(c.value));
            EXPECT_EQ(c.result, out.result);
            if (*c.text)
            {
                EXPECT_EQ(c.text, out.exact);
            }
            // The size of the whole structure, not of the digits used, and the same for refused
            // values.
            EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWExactNumericType)), out.length);
        }
    }

    // Expected values from Python's decimal module (/usr/bin/python3, seed 1217): the shortest text
    // that reads back as the value (repr for a double; for a float the shortest "%.*e" that reads
    // back as it), cut to the scale.
    TEST_F(CToSqlApproxNumTest, ExactTargetsMatchTheDecimalOracle)
    {
        // The float -1234773.375 has the shortest text -1234773.4, so scale 2 gives -1234773.40
        // with nothing lost. 517.96 with precision 12 and scale 12 has no room for a whole part
        // and is refused. A negative value cut to zero loses its sign and reports DOWN: -5.859e-08
        // at scale 7 gives "0.0000000", while -0.0584 keeps its sign and reports UP.
        const ExactCase cases[] = {
            {false, -89983199.55991796, 23, 2, "-89983199.55", "01S07 UP"},
            {true, -1234773.375, 12, 2, "-1234773.40", ""},
            {true, 7156.529296875, 24, 8, "7156.52930000", ""},
            {true, 33.382266998291016, 25, 1, "33.3", "01S07 DOWN"},
            {true, 1547.3736572265625, 27, 9, "1547.373700000", ""},
            {true, 517.9629516601562, 12, 12, "", "22003 LARGE"},
            {false, -5385554.540829176, 24, 6, "-5385554.540829", "01S07 UP"},
            {false, -837953.0273834519, 14, 8, "-837953.02738345", "01S07 UP"},
            {true, -0.0584234781563282, 10, 4, "-0.0584", "01S07 UP"},
            {false, 334982232.2031104, 9, 3, "", "22003 LARGE"},
            {true, 4.611047987879147e-09, 23, 1, "0.0", "01S07 DOWN"},
            {false, 1.9686230860089737e-05, 24, 0, "0", "01S07 DOWN"},
            {false, -325.2203896737369, 8, 1, "-325.2", "01S07 UP"},
            {false, -9.579251400800967, 28, 9, "-9.579251400", "01S07 UP"},
            {false, 0.00815725630025261, 2, 1, "0.0", "01S07 DOWN"},
            {true, -62.44178009033203, 26, 0, "-62", "01S07 UP"},
            {false, 94295400368.60234, 12, 2, "", "22003 LARGE"},
            {false, 78365849.00074573, 24, 10, "78365849.0007457300", ""},
            {false, 144.43882412421382, 19, 4, "144.4388", "01S07 DOWN"},
            {true, -5.859384089035302e-08, 14, 7, "0.0000000", "01S07 DOWN"},
            {false, 0.000742884622360898, 11, 11, "0.00074288462", "01S07 DOWN"},
            {true, -508.868896484375, 16, 5, "-508.86890", ""},
            {true, -2318321152.0, 21, 9, "-2318321200.000000000", ""},
            {false, -242580.4276320609, 15, 0, "-242580", "01S07 UP"},
            {false, 11952.455537391794, 24, 5, "11952.45553", "01S07 DOWN"},
            {true, -4.287952393156047e-08, 23, 6, "0.000000", "01S07 DOWN"},
            {false, -4.9272247764259315e-06, 11, 8, "-0.00000492", "01S07 UP"},
            {true, 8.991090112431266e-07, 10, 2, "0.00", "01S07 DOWN"},
            {true, 0.03983370214700699, 25, 5, "0.03983", "01S07 DOWN"},
            {false, -9.330641690859415e-05, 8, 3, "0.000", "01S07 DOWN"},
            {false, -7.251282513842438e-11, 10, 9, "0.000000000", "01S07 DOWN"},
            {false, -8220.526871896265, 24, 0, "-8220", "01S07 UP"},
            {false, -0.0009499288760632745, 13, 12, "-0.000949928876", "01S07 UP"},
            {false, -0.0028745009900563367, 12, 7, "-0.0028745", "01S07 UP"},
            {true, 57811.91796875, 14, 6, "57811.918000", ""},
            {false, -36836160450.34, 5, 1, "", "22003 SMALL"},
            {false, -9.4260407614686e-06, 16, 1, "0.0", "01S07 DOWN"},
            {false, -32423.396528680692, 14, 9, "-32423.396528680", "01S07 UP"},
            {true, 16638.5703125, 24, 4, "16638.5700", ""},
            {true, -494494.9375, 6, 6, "", "22003 SMALL"},
        };
        for (const ExactCase& c : cases)
        {
            Desc desc;
            desc.sqlPrecision = c.precision;
            desc.sqlScale = c.scale;
            const Outcome out = c.isFloat
                ? Run<TDW_C_FLOAT, TDW_SQL_DECIMAL>(Bytes(static_cast<float>(c.value)), desc)
                : Run<TDW_C_DOUBLE, TDW_SQL_NUMERIC>(Bytes(c.value), desc);
            // Many rows print alike with six decimals, so the trace adds precision and scale.
            SCOPED_TRACE(std::to_string(c.value) + " precision " + std::to_string(c.precision) + " scale " +
                std::to_string(c.scale));
            EXPECT_EQ(c.result, out.result);
            if (*c.text)
            {
                EXPECT_EQ(c.text, out.exact);
            }
        }
    }

    // The rounding form of the exact base (the builders use the cutting one).
    class RoundingProbe : public CToSqlFunctorRounding<TDW_C_DOUBLE, TDW_SQL_NUMERIC>
    {
    public:
        RoundingProbe(const SqlCTypeMetadata& in_c, const SqlTypeMetadata& in_sql)
            : CToSqlFunctorRounding<TDW_C_DOUBLE, TDW_SQL_NUMERIC>(in_c, in_sql, true)
        {
        }
    };

    TEST_F(CToSqlApproxNumTest, RoundingBaseRoundsHalfUp)
    {
        // The functor is called directly and not through Run, so the test builds the C and SQL
        // metadata itself. The source object serves for its metadata only; the values come from
        // the table.
        SqlCData source(m_cMetadataFactory, SQL_C_DOUBLE);
        AutoPtr<SqlTypeMetadata> sql = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(SQL_NUMERIC, false);
        sql->SetPrecision(10);
        // The scale has to be set before the probe is built from this metadata; with 2 decimals,
        // 0.125 lies exactly halfway between two results.
        sql->SetScale(2);
        RoundingProbe probe(*source.GetMetadata(), *sql);
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWExactNumericType)), probe.GetMaxSqlLength());
        // Halves go away from zero for both signs: 0.125 gives 0.13 and -0.125 gives -0.13. 0.125
        // is exact in binary, so it is a true half. 0.124 lies below the half and goes to 0.12.
        const struct
        {
            double value;
            const char* text;
        } cases[] = {{0.125, "0.13"}, {-0.125, "-0.13"}, {0.124, "0.12"}, {2.0, "2.00"}};
        for (const auto& c : cases)
        {
            TDWExactNumericType target;
            std::int32_t length = 0;
            // A new listener for each value, so that a report from one row cannot show up in the
            // next.
            LastPost listener;
            // 8 is the size in bytes of the double that the source pointer refers to.
            probe(&c.value, 8, &target, length, listener);
            EXPECT_EQ(c.text, target.ToString(true)) << c.value;
            // Rounding posts nothing even where digits are lost, while the cutting form reports
            // 01S07 for 0.125 at the same scale.
            EXPECT_EQ("", listener.m_last) << c.value;
        }
    }
}
