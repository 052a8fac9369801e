// Values written as text and read back through the factory's converters come back unchanged:
// the text writers and readers of each type judge each other, with no model between them.
#include "SqlToSqlTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace SqlToSqlTest
{
namespace
{
    // A text type and the encoding its description carries (-1 the default).
    struct TextSide
    {
        TDWType type;
        std::int32_t encoding;
    };

    // Each sample runs through all seven sides. A type may appear twice, since its encoding is
    // part of what is tested.
    const TextSide TEXT_SIDES[] = {{TDW_SQL_CHAR, -1}, {TDW_SQL_VARCHAR, 5}, {TDW_SQL_WCHAR, -1},
        {TDW_SQL_WVARCHAR, 2}, {TDW_SQL_WLONGVARCHAR, 3}, {TDW_SQL_WLONGVARCHAR, 4}, {TDW_SQL_WCHAR, 0}};

    // One value of a type: its description and its image in a holder.
    struct Sample
    {
        TDWType type;
        Params params;
        // The bytes Store puts into the holder; left empty for a sample that uses the exact text
        // below.
        std::string image;
        // Text of an exact number. RoundTrip chooses by this field, not by the image, so binary
        // data of length zero is still a valid sample.
        std::string exact;
    };

    // Copies the object's memory as it lies, in the byte order of the machine: the int -2 gives FE
    // FF FF FF on a little-endian one. Use it only for types without pointers or other owned
    // state.
    template <typename T>
    std::string ImageOf(const T& in_value)
    {
        return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
    }

    const TDWType INTERVAL_TYPES[] = {TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH,
        TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_SECOND,
        TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDW_SQL_INTERVAL_DAY_TO_SECOND,
        TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_SQL_INTERVAL_MINUTE_TO_SECOND};

    // Valid for 0 to 9: ten to the ninth still fits 32 bits, ten to the tenth does not. Callers
    // stay within that by keeping precisions at 9 or less.
    std::uint32_t Pow10(int in_exponent)
    {
        std::uint32_t value = 1;
        for (int i = 0; i < in_exponent; ++i)
        {
            value *= 10;
        }
        return value;
    }

    // Negative years are given no leap day.
    bool IsLeap(int in_year)
    {
        // 2000 and 2024 are leap years, 1900 is not; -4 is refused by its sign although it divides
        // by four.
        return (in_year > 0) && (((0 == in_year % 4) && (0 != in_year % 100)) || (0 == in_year % 400));
    }

    // Edge values of every type that has a text form, then seeded random ones within each type's range.
    std::vector<Sample> Samples()
    {
        std::vector<Sample> samples;
        // The fixed seed repeats the same samples on each run with the same standard library.
        // Samples share one stream of draws, so a draw added in the middle changes the random
        // values after it.
        std::mt19937_64 random(20261230);
        // Both ends are included.
        const auto between = [&](std::int64_t in_low, std::int64_t in_high) {
            return std::uniform_int_distribution<std::int64_t>(in_low, in_high)(random);
        };
        const auto add = [&](TDWType in_type, const std::string& in_image, Params in_params = Params()) {
            samples.push_back(Sample{in_type, in_params, in_image, std::string()});
        };
        for (int i = 0; i < 40; ++i)
        {
            // The random shift spreads the magnitudes: shifting by 0 keeps all 64 bits, by 56
            // leaves -128 to 127, and by 63 only 0 or -1. Without it nearly all values would be
            // close to the full width.
            const std::int64_t wide = (i < 4) ? std::vector<std::int64_t>{0, -1, INT64_MIN, INT64_MAX}[i]
                                              : static_cast<std::int64_t>(random()) >> between(0, 63);
            // One 64-bit value feeds all eight types through its low bits. INT64_MAX becomes -1
            // here and 255 in the unsigned type below, while INT64_MIN becomes 0 in the types
            // narrower than 64 bits.
            add(TDW_SQL_STINYINT, ImageOf(static_cast<signed char>(wide)));
            add(TDW_SQL_UTINYINT, ImageOf(static_cast<unsigned char>(wide)));
            add(TDW_SQL_SSMALLINT, ImageOf(static_cast<short>(wide)));
            add(TDW_SQL_USMALLINT, ImageOf(static_cast<unsigned short>(wide)));
            add(TDW_SQL_SINTEGER, ImageOf(static_cast<int>(wide)));
            add(TDW_SQL_UINTEGER, ImageOf(static_cast<unsigned int>(wide)));
            add(TDW_SQL_SBIGINT, ImageOf(static_cast<long long>(wide)));
            add(TDW_SQL_UBIGINT, ImageOf(static_cast<unsigned long long>(wide)));
        }
        add(TDW_SQL_BIT, std::string(1, '\0'));
        add(TDW_SQL_BIT, std::string(1, '\1'));
        for (int i = 0; i < 20; ++i)
        {
            std::string bytes;
            // The length is drawn once, in the loop's initialiser, and may be 0, so empty binary
            // data can occur.
            for (std::int64_t n = between(0, 40); n > 0; --n)
            {
                bytes += static_cast<char>(between(0, 255));
            }
            add((0 == i % 2) ? TDW_SQL_VARBINARY : TDW_SQL_BINARY, bytes);
            std::string guid;
            for (int n = 0; n < 16; ++n)
            {
                guid += static_cast<char>(between(0, 255));
            }
            // The length 4 is given because the literal holds zero bytes; without it the string
            // would end after the first byte.
            add(TDW_SQL_GUID, guid + std::string("\1\0\0\0", 4));
        }
        // Dates: the first and last days of the range, leap days, negative years.
        const std::int64_t fixedDates[][3] = {{1, 1, 1}, {9999, 12, 31}, {2024, 2, 29}, {2000, 2, 29}, {-44, 3, 15},
            {-9999, 1, 1}, {1900, 2, 28}};
        for (int i = 0; i < 60; ++i)
        {
            std::int64_t year = 0;
            std::int64_t month = 0;
            std::int64_t day = 0;
            // The 7 is the number of rows in fixedDates and must follow it when a date is added.
            if (i < 7)
            {
                year = fixedDates[i][0];
                month = fixedDates[i][1];
                day = fixedDates[i][2];
            }
            else
            {
                // Drawn from 1 upward and then negated for every fifth sample, so year 0 never
                // arises.
                year = between(1, 9999) * ((0 == i % 5) ? -1 : 1);
                month = between(1, 12);
                static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                // The day is limited by the month and year just drawn, which is why it comes last:
                // February 2024 allows 29, February 2023 allows 28.
                day = between(1, days[month - 1] + (((2 == month) && IsLeap(static_cast<int>(year))) ? 1 : 0));
            }
            const std::int64_t hour = between(0, 23);
            const std::int64_t minute = between(0, 59);
            // Leap seconds too.
            const std::int64_t second = between(0, 61);
            const int precision = static_cast<int>(i % 10);
            // The fraction always has nine digits, with zeros beyond the precision: precision 3
            // and a draw of 120 give 120000000, and precision 0 gives 0. Digits past the precision
            // could not come back from text cut to that precision.
            const std::uint32_t fraction =
                static_cast<std::uint32_t>(between(0, Pow10(precision) - 1)) * Pow10(9 - precision);
            TDWDate date;
            date.Year = static_cast<std::int16_t>(year);
            date.Month = static_cast<std::uint16_t>(month);
            date.Day = static_cast<std::uint16_t>(day);
            add(TDW_SQL_TYPE_DATE, ImageOf(date));
            Params withPrecision;
            withPrecision.precision = static_cast<std::int16_t>(precision);
            TDWTime time;
            time.Hour = static_cast<std::uint16_t>(hour);
            time.Minute = static_cast<std::uint16_t>(minute);
            time.Second = static_cast<std::uint16_t>(second);
            time.Fraction = fraction;
            add(TDW_SQL_TYPE_TIME, ImageOf(time), withPrecision);
            // Reuses the date and time drawn above, so the three types are tested with the same
            // parts.
            TDWTimestamp stamp;
            stamp.Year = date.Year;
            stamp.Month = date.Month;
            stamp.Day = date.Day;
            stamp.Hour = time.Hour;
            stamp.Minute = time.Minute;
            stamp.Second = time.Second;
            stamp.Fraction = fraction;
            add(TDW_SQL_TYPE_TIMESTAMP, ImageOf(stamp), withPrecision);
        }
        // Intervals: every kind, leading precisions 1 to 9, fraction precisions 0 to 9, either sign.
        for (const TDWType type : INTERVAL_TYPES)
        {
            const Impl::IntervalKind kind = Impl::SqlIntervalKind(type);
            for (int i = 0; i < 30; ++i)
            {
                Params params;
                params.leading = static_cast<std::int32_t>(1 + i % 9);
                const int precision = static_cast<int>(i % 10);
                // Kinds without seconds keep the default precision.
                if (Impl::HasSeconds(kind))
                {
                    params.precision = static_cast<std::int16_t>(precision);
                }
                Impl::IntervalFields value;
                // The largest value the leading precision can show: 999 for precision 3.
                const std::int64_t top = static_cast<std::int64_t>(Pow10(params.leading)) - 1;
                // The first round takes 0 and the second the top, which is 99 there because the
                // leading precision is then 2; later rounds are random.
                value.field[kind.first] =
                    static_cast<std::uint32_t>((i < 2) ? ((0 == i) ? 0 : top) : between(0, top));
                // Indexed by field number. The loop starts after the leading field, so the first
                // entry is only a placeholder. Seconds stop at 59 here, while the times above go
                // up to 61.
                static const std::int64_t dayTimeLimits[] = {0, 23, 59, 59};
                for (std::int32_t f = kind.first + 1; f <= kind.last; ++f)
                {
                    value.field[f] = static_cast<std::uint32_t>(
                        between(0, kind.isYearMonth ? 11 : dayTimeLimits[f]));
                }
                if (Impl::HasSeconds(kind))
                {
                    // Unlike the fraction of a time, this one is not scaled to nine digits: at
                    // precision 3 a draw of 120 stays 120.
                    value.fraction = static_cast<std::uint32_t>(between(0, Pow10(precision) - 1));
                }
                value.isNegative = (1 == i % 3);
                // Gives WriteSqlInterval 32 bytes to write into, then cuts the string to the
                // length it returns, so that no filler reaches the holder.
                std::string image(32, '\0');
                image.resize(static_cast<std::size_t>(Impl::WriteSqlInterval(value, kind, &image[0])));
                add(type, image, params);
            }
        }
        // Exact numbers of every scale up to the precision 38, as their text and as the value.
        for (int i = 0; i < 80; ++i)
        {
            // Scale and number of digits are drawn apart, so there may be fewer digits than
            // decimal places: "5E-10" is a valid sample.
            const int scale = static_cast<int>(between(0, 38));
            const int digits = static_cast<int>(between(1, 38));
            std::string text = (0 == i % 2) ? "-" : "";
            for (int n = 0; n < digits; ++n)
            {
                // No trailing zero, which the value would drop from its scale.
                text += static_cast<char>('0' + between(((0 == n) || (digits - 1 == n)) ? 1 : 0, 9));
            }
            // Zero replaces the drawn digits for the first four samples, with and without a minus
            // sign.
            if (i < 4)
            {
                text = (0 == i % 2) ? "-0" : "0";
            }
            Params params;
            params.precision = 38;
            params.scale = static_cast<std::int16_t>(scale);
            // The exponent sets the scale: digits "123" with scale 5 make "123E-5", which is
            // 0.00123. The same scale goes into the description, so the value needs no rounding to
            // fit it.
            samples.push_back(Sample{TDW_SQL_NUMERIC, params, std::string(), text + "E-" + std::to_string(scale)});
        }
        return samples;
    }

    std::string Describe(const Sample& in_sample, const TextSide& in_side, const std::string& in_flags)
    {
        return NameOf(in_sample.type) + " p=" + std::to_string(in_sample.params.precision) + " s=" +
            std::to_string(in_sample.params.scale) + " l=" + std::to_string(in_sample.params.leading) + " into " +
            NameOf(in_side.type) + " e=" + std::to_string(in_side.encoding) + " flags " + in_flags;
    }
}

// Problems are returned as text and not asserted, which lets the test count them all but print
// only some.
class SqlToSqlRoundTrip : public SqlToSqlFixture
{
protected:
    // The value through the text side and back: empty, or what went wrong.
    std::string RoundTrip(const Sample& in_sample, const TextSide& in_side, const std::string& in_flags)
    {
        // Set before either Converter call, since flags are read when a converter is built. Writer
        // and reader thus work under the same flags.
        m_flags = Flags();
        m_flags.padLeadingField = (std::string::npos != in_flags.find('P'));
        m_flags.keepLeadingZero = (std::string::npos != in_flags.find('K'));
        m_flags.truncateZero = (std::string::npos != in_flags.find('Z'));
        m_flags.keepTimeZeroFraction = (std::string::npos != in_flags.find('T'));
        // One letter serves both types; a sample is a time or a timestamp, so only one of the two
        // flags concerns it.
        m_flags.keepTimestampZeroFraction = m_flags.keepTimeZeroFraction;
        ConversionTest::SqlValue source = Make(in_sample.type, in_sample.params);
        if (in_sample.exact.empty())
        {
            Store(*source.data, in_sample.image);
        }
        else
        {
            *reinterpret_cast<TDWExactNumericType*>(source.data->GetBuffer()) =
                TDWExactNumericType(in_sample.exact, true);
        }
        Params textParams;
        textParams.encoding = in_side.encoding;
        ConversionTest::SqlValue text = Make(in_side.type, textParams);
        // Described with the same parameters as the source: another scale or precision could
        // change the value on the way back.
        ConversionTest::SqlValue back = Make(in_sample.type, in_sample.params);
        const AutoPtr<ConversionResult> written =
            Converter(*source.data, *text.data)->Convert(*source.data, *text.data);
        // A null result means success without remark. A mere warning counts as a failure too, even
        // if the value would survive.
        if (!written.IsNull())
        {
            return "writing gave " + RenderResult(written.Get());
        }
        const AutoPtr<ConversionResult> read = Converter(*text.data, *back.data)->Convert(*text.data, *back.data);
        const std::string textHex = Hex(text.data->GetBuffer(), text.data->GetLength());
        if (!read.IsNull())
        {
            return "reading " + textHex + " gave " + RenderResult(read.Get());
        }
        // Both holders are rendered and compared, so the source itself is the expected value,
        // whether it came from an image or from exact text.
        if (Render(*back.data) != Render(*source.data))
        {
            return "read " + textHex + " as " + Render(*back.data) + ", not " + Render(*source.data);
        }
        return std::string();
    }
};

// Every value with a text form, into narrow and wide text of several encodings and with the flags
// that shape the text, reads back as itself without a result.
TEST_F(SqlToSqlRoundTrip, ValuesComeBackFromTheirText)
{
    std::size_t count = 0;
    std::size_t failures = 0;
    for (const Sample& sample : Samples())
    {
        const TDWType type = sample.type;
        // Types without flags of their own run once, with all of them off; running them again
        // would repeat the same conversions.
        std::vector<std::string> flagSets = {""};
        if (TDW_SQL_NUMERIC == type)
        {
            flagSets = {"", "K", "Z", "KZ"};
        }
        else if ((TDW_SQL_TYPE_TIME == type) || (TDW_SQL_TYPE_TIMESTAMP == type))
        {
            flagSets = {"", "T"};
        }
        else if ((TDW_SQL_INTERVAL_DAY <= type) && (type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH))
        {
            // Relies on the numeric order of the TDWType values: only types from INTERVAL_DAY to
            // INTERVAL_YEAR_TO_MONTH also run with "P". Keep this in mind when changing that
            // order.
            flagSets = {"", "P"};
        }
        for (const TextSide& side : TEXT_SIDES)
        {
            for (const std::string& flags : flagSets)
            {
                // Counts conversions there and back, not samples: a date adds 7, a time 14 and a
                // NUMERIC 28.
                ++count;
                const std::string problem = RoundTrip(sample, side, flags);
                // The order of the operands matters: failures is incremented only when there is a
                // problem. The first 40 are printed, but counting goes on for the final check.
                if (!problem.empty() && (++failures <= 40))
                {
                    ADD_FAILURE() << Describe(sample, side, flags) << ": " << problem;
                }
            }
        }
    }
    EXPECT_EQ(0u, failures) << "of " << count << " round trips";
}

} // namespace SqlToSqlTest
