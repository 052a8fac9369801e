// Number and interval parameters through the table's converters: the stored value, its length and
// converted length, and the returned result.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include "CToSqlTestSupport.h"

namespace
{
    using namespace CToSqlTest;

    // Builds the raw bytes of a day-to-second interval. The struct is cleared first so that the
    // bytes not set here, unused union space included, are zero on every run. A sign of 1 marks a
    // negative interval.
    std::string IntervalStruct(SQLSMALLINT in_sign, std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute,
        std::uint32_t in_second, std::uint32_t in_fraction)
    {
        SQL_INTERVAL_STRUCT value;
        std::memset(&value, 0, sizeof(value));
        value.interval_sign = in_sign;
        value.intval.day_second.day = in_day;
        value.intval.day_second.hour = in_hour;
        value.intval.day_second.minute = in_minute;
        value.intval.day_second.second = in_second;
        value.intval.day_second.fraction = in_fraction;
        return B(value);
    }

    // An empty value means the produced bytes are not compared: such a row is checked by its state
    // and converted length alone.
    struct Case
    {
        Source source;
        Target target;
        std::string value;
        std::uint32_t converted;
        const char* state;
    };

    class CToSqlNumSrcConverterTest : public CToSqlFixture
    {
    };

    TEST_F(CToSqlNumSrcConverterTest, ValuesLengthsAndResults)
    {
        Source narrowedInterval{TDW_C_INTERVAL_DAY_TO_SECOND, IntervalStruct(1, 3, 4, 5, 6, 7)};
        narrowedInterval.precision = 6;
        narrowedInterval.leading = 2;
        Source numeric{TDW_C_NUMERIC, ""};
        {
            SQL_NUMERIC_STRUCT n;
            std::memset(&n, 0, sizeof(n));
            n.sign = 1;
            // The magnitude is stored lowest byte first: 0x39, 0x30 is 0x3039, or 12345, which the
            // scale of 2 turns into 123.45.
            n.val[0] = 0x39;
            n.val[1] = 0x30;
            numeric.bytes = B(n);
            numeric.scale = 2;
        }
        Target decimal{TDW_SQL_DECIMAL};
        decimal.precision = 10;
        decimal.scale = 4;
        Target wide{TDW_SQL_WVARCHAR, 10};
        wide.encoding = ENC_UTF16_LE;
        // Minus five in UTF-16LE takes two units, hence 4 bytes. Its literal is split so that the
        // zero byte and the digit 5 are not read as one octal escape, and it has an explicit
        // length because of the embedded zeros. The smallest 32-bit integer needs 11 characters,
        // so 10 are too few. The interval text has 18: sign, day, space, 8 for the time, the point
        // and 6 fraction digits.
        const Case cases[] = {
            // The text shrinks the holder to its length.
            {{TDW_C_DOUBLE, B(123.456)}, {TDW_SQL_VARCHAR, 24}, "123.456", 7, ""},
            // A cut text reports the bytes written.
            {{TDW_C_DOUBLE, B(123.456)}, {TDW_SQL_VARCHAR, 5}, "123.4", 5, "01S07"},
            {{TDW_C_FLOAT, B(1.5e10f)}, {TDW_SQL_CHAR, 4}, "", 0, "22003"},
            {{TDW_C_DOUBLE, B(-3.99)}, {TDW_SQL_SINTEGER}, B<std::int32_t>(-3), 4, ""},
            {numeric, decimal, "", sizeof(TDWExactNumericType), ""},
            {{TDW_C_SLONG, B<std::int32_t>(-5)}, wide, std::string("-\0" "5\0", 4), 4, ""},
            {{TDW_C_SLONG, B<std::int32_t>(-2147483647 - 1)}, {TDW_SQL_VARCHAR, 10}, "", 10, "22003"},
            {narrowedInterval, {TDW_SQL_VARCHAR, 100}, "-3 04:05:06.000007", 18, ""},
            {narrowedInterval, {TDW_SQL_VARCHAR, 10}, "", 10, "22001"},
        };
        for (const Case& c : cases)
        {
            const Outcome out = Convert(c.source, c.target);
            SCOPED_TRACE("C type " + std::to_string(c.source.cType) + " into SQL type " + std::to_string(c.target.sqlType));
            // Stops here when nothing was built, since the remaining checks would compare an
            // outcome that no conversion filled.
            ASSERT_TRUE(out.built);
            EXPECT_EQ(c.state, out.state);
            EXPECT_EQ(c.converted, out.converted);
            if (!c.value.empty())
            {
                EXPECT_EQ(Hex(c.value), Hex(out.value));
            }
        }
    }

    TEST_F(CToSqlNumSrcConverterTest, NullAndSecondInterval)
    {
        Source null{TDW_C_DOUBLE, B(1.0)};
        null.isNull = true;
        Outcome out = Convert(null, {TDW_SQL_VARCHAR, 24});
        EXPECT_TRUE(out.isNull);
        EXPECT_EQ("", out.state);

        // 90061 seconds are 86400 + 3600 + 60 + 1, so they spread to one day, one hour, one minute
        // and one second. The fraction 5 at precision 1 is five tenths, which becomes 500 at
        // precision 3.
        Source second{TDW_C_INTERVAL_SECOND, IntervalStruct(0, 0, 0, 0, 90061, 5)};
        second.precision = 1;
        Target dayToSecond{TDW_SQL_INTERVAL_DAY_TO_SECOND};
        dayToSecond.precision = 3;
        dayToSecond.leading = 2;
        out = Convert(second, dayToSecond);
        ASSERT_TRUE(out.built);
        EXPECT_EQ("", out.state);
        // The value begins with five 32-bit fields, the fraction last. Copying them out avoids
        // reading through a pointer that may be misaligned.
        std::uint32_t fields[5] = {};
        std::memcpy(fields, out.value.data(), sizeof(fields));
        EXPECT_EQ(1u, fields[0]);
        EXPECT_EQ(1u, fields[1]);
        EXPECT_EQ(1u, fields[2]);
        EXPECT_EQ(1u, fields[3]);
        EXPECT_EQ(500u, fields[4]);
    }
}
