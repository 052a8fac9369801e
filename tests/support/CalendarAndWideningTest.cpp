// Date validity against day counts of the civil calendar, and ASCII text widened into code units
// against a byte-by-byte writer, at every length around the vector steps.
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// Days from 1970-01-01 of an astronomical proleptic Gregorian date.
std::int64_t CivilDays(std::int64_t in_year, std::int64_t in_month, std::int64_t in_day)
{
    // Years are counted from March, so the leap day falls at a year's end and January and February
    // belong to the year before. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, and the
    // sum comes to 0.
    const std::int64_t y = in_year - ((in_month <= 2) ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down. For y =
    // -1 this gives era -1 and yoe 399, which keeps yoe within 0 to 399.
    const std::int64_t era = ((y >= 0) ? y : (y - 399)) / 400;
    const std::int64_t yoe = y - era * 400;
    // The month index runs from March = 0, and the fraction gives the days before that month: for
    // April, (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * ((in_month + 9) % 12) + 2) / 5 + in_day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

} // namespace

TEST(CalendarAndWidening, EveryDateValidatesAsTheCalendarCounts)
{
    std::int64_t valid = 0;
    for (int year = -10000; year <= 10000; ++year)
    {
        // Years below 1 stand for the astronomical year one above.
        const std::int64_t astronomical = (year < 0) ? (year + 1) : year;
        for (int month = 0; month <= 13; ++month)
        {
            // A month's length is the distance between two firsts of month, December reaching into
            // January of the next year. Months 0 and 13 get length 0, so no day of theirs is
            // expected to be valid.
            const std::int64_t length = ((month >= 1) && (month <= 12))
                ? (CivilDays(astronomical + ((12 == month) ? 1 : 0), (12 == month) ? 1 : month + 1, 1) -
                      CivilDays(astronomical, month, 1))
                : 0;
            for (int day = 0; day <= 32; ++day)
            {
                const bool expected = (0 != year) && (year >= -9999) && (year <= 9999) && (day >= 1) && (day <= length);
                const bool got = TDWDate::Validate(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                    static_cast<std::uint16_t>(day));
                ASSERT_EQ(expected, got) << year << "-" << month << "-" << day;
                // The total also tests the expectation itself: an error common to CivilDays and
                // Validate would pass the comparison above.
                valid += got ? 1 : 0;
            }
        }
    }
    // The days of years 1 to 9999 and of astronomical years -9998 to 0, as Python's calendar counts them.
    EXPECT_EQ(7304119, valid);
    // The second row holds the greatest accepted value of each field, with seconds up to 61. Each
    // later row moves one field a single step past its limit.
    const struct
    {
        std::uint16_t m_hour, m_minute, m_second;
        std::uint32_t m_fraction;
        bool m_valid;
    } times[] = {{0, 0, 0, 0, true}, {23, 59, 61, 999999999u, true}, {24, 0, 0, 0, false}, {0, 60, 0, 0, false},
        {0, 0, 62, 0, false}, {0, 0, 0, 1000000000u, false}};
    for (const auto& t : times)
    {
        EXPECT_EQ(t.m_valid, TDWTime::Validate(t.m_hour, t.m_minute, t.m_second, t.m_fraction)) << t.m_hour;
    }
}

TEST(CalendarAndWidening, AsciiWidensAsByteByByte)
{
    const EncodingType encodings[] = {ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_UTF32_BE, ENC_UTF8};
    std::string text;
    for (int i = 0; i < 70; ++i)
    {
        // 37 and 95 share no factor, so the 70 printable characters all differ and a misplaced one
        // shows.
        text += static_cast<char>(' ' + (i * 37 + 11) % 95);
    }
    for (const EncodingType encoding : encodings)
    {
        const std::int32_t unit = Impl::CodeUnitSize(encoding);
        const bool big = (ENC_UTF16_BE == encoding) || (ENC_UTF32_BE == encoding);
        for (std::int32_t length = 0; length <= 70; ++length)
        {
            for (const std::int32_t spare : {0, 1, -1})
            {
                // Capacity is in bytes and includes the terminator. One byte less must make the
                // call fail, even for empty text.
                const std::int32_t capacity = (length + 1) * unit + spare;
                // The 16 bytes past the capacity keep 0xEE, so a write beyond the buffer's stated
                // end fails the comparison.
                std::vector<unsigned char> expected(static_cast<std::size_t>(capacity) + 16, 0xEE);
                const bool fits = spare >= 0;
                if (fits)
                {
                    for (std::int32_t i = 0; i <= length; ++i)
                    {
                        for (std::int32_t b = 0; b < unit; ++b)
                        {
                            expected[i * unit + b] = 0;
                        }
                        expected[i * unit + (big ? unit - 1 : 0)] =
                            (i < length) ? static_cast<unsigned char>(text[i]) : 0;
                    }
                }
                else
                {
                    // When the text does not fit, the whole capacity is zeroed and no partial text
                    // is left.
                    std::fill(expected.begin(), expected.begin() + capacity, 0);
                }
                std::vector<unsigned char> got(expected.size(), 0xEE);
                EXPECT_EQ(fits, Impl::WriteAsciiAsCodeUnits(text.data(), length, got.data(), capacity, encoding, true));
                ASSERT_EQ(expected, got) << "encoding " << encoding << ", length " << length << ", spare " << spare;
            }
        }
    }
}
