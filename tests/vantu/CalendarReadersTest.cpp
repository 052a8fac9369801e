// The page workers' readers of DATE and TIMESTAMP cells against the reference conversions: every
// day of the years 1 to 9999, and the texts of seconds at their edges.
#include "DriverSupport/DataConversion/DSConversionUtils.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using Orvex::DriverSupport::DSConversionUtils;

namespace {

// Days from 1970-01-01 to 0001-01-01 and to 10000-01-01.
const std::int64_t FIRST_DAY = -719162;
const std::int64_t END_DAY = 2932897;

std::string DateText(const TDWDate& in_date)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", in_date.Year, in_date.Month, in_date.Day);
    return text;
}

// The reader's value or its error's message key.
std::string ReadDate(const std::string& in_text)
{
    try
    {
        TDWDate date;
        VCellTextDecoder::RestStringToDate(in_text, date);
        return date.ToString();
    }
    catch (const ErrorException& e)
    {
        return "error " + e.GetMessageKeyOrText().GetAsUTF8();
    }
}

std::string ReferenceDate(const std::string& in_text)
{
    try
    {
        return TDWDate(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true).ToString();
    }
    catch (const ErrorException& e)
    {
        return "error " + e.GetMessageKeyOrText().GetAsUTF8();
    }
}

} // namespace

// Every day of the calendar as YYYY-MM-DD reads as the date parser reads it; so do texts of that
// shape that are no date.
TEST(CalendarReaders, EveryDateTextReadsAsTheDateParserReadsIt)
{
    for (std::int64_t day = FIRST_DAY; day < END_DAY; ++day)
    {
        TDWDate date;
        DSConversionUtils::ConvertDaysToDate(day, date);
        const std::string text = DateText(date);
        TDWDate read;
        VCellTextDecoder::RestStringToDate(text, read);
        if (!(read == date))
        {
            ADD_FAILURE() << text << " read as " << read.ToString();
            break;
        }
    }
    for (const char* text : {"0000-01-01", "2023-02-29", "1900-02-29", "2000-02-29", "2024-02-30", "2024-04-31",
                             "2024-13-01", "2024-00-10", "2024-01-00", "2024-01-32", "2024/01/05", "2024-01-5x",
                             "20a4-01-05", "-024-01-05", "2024-01-05 ", "9999-12-31", "0001-01-01"})
    {
        EXPECT_EQ(ReferenceDate(text), ReadDate(text)) << text;
    }
}

// Epoch seconds of every day of the calendar, at its first and last second and at one between,
// with a fraction, give the timestamp the reference conversion of microseconds gives.
TEST(CalendarReaders, EveryDayOfEpochSecondsAgreesWithTheReferenceConversion)
{
    std::size_t failures = 0;
    for (std::int64_t day = FIRST_DAY; (day < END_DAY) && (failures < 5); ++day)
    {
        const std::int64_t between = (day * 7919) % 86400;
        for (const std::int64_t second : {std::int64_t{0}, (between < 0) ? between + 86400 : between,
                                          std::int64_t{86399}})
        {
            const std::int64_t micros = (day * 86400 + second) * 1000000 + ((day * 131) & 0xFFFFF) % 1000000;
            TDWTimestamp read;
            TDWTimestamp reference;
            VCellTextDecoder::EpochMicrosToTimestamp(micros, read);
            DSConversionUtils::ConvertMicroSecondToTimestamp(micros, reference);
            if (!(read == reference))
            {
                ++failures;
                ADD_FAILURE() << micros << ": " << read.ToString(9, true) << " vs " << reference.ToString(9, true);
            }
        }
    }
}

// Texts of seconds at their edges: signs, leap days, the ends of the range, runs of eight digits and
// more, fractions of 1 to 12 digits (rounded to microseconds, the carry into the seconds) and
// exponent forms.
TEST(CalendarReaders, SecondsTextsAtTheirEdges)
{
    const std::vector<_CVCellMetadata> columns;
    const VCellTextDecoder readers(nullptr, columns, false);
    const VCVDatatype type(CV_TIMESTAMP);
    const struct
    {
        const char* m_text;
        const char* m_value;
    } cases[] = {
        {"0", "1970-01-01 00:00:00.000000000"},
        {"-1", "1969-12-31 23:59:59.000000000"},
        {"-0.5", "1969-12-31 23:59:59.500000000"},
        {"-86400.000001", "1969-12-30 23:59:59.999999000"},
        {"951782400", "2000-02-29 00:00:00.000000000"},
        {"951868799.9", "2000-02-29 23:59:59.900000000"},
        {"-2203891200", "1900-03-01 00:00:00.000000000"},
        {"-2203891201", "1900-02-28 23:59:59.000000000"},
        {"1709164800.12", "2024-02-29 00:00:00.120000000"},
        {"1.1", "1970-01-01 00:00:01.100000000"},
        {"1.123", "1970-01-01 00:00:01.123000000"},
        {"1.123456", "1970-01-01 00:00:01.123456000"},
        {"1.1234564", "1970-01-01 00:00:01.123456000"},
        {"1.1234565", "1970-01-01 00:00:01.123457000"},
        {"1.123456789012", "1970-01-01 00:00:01.123457000"},
        {"59.9999995", "1970-01-01 00:01:00.000000000"},
        {"12345678", "1970-05-23 21:21:18.000000000"},
        {"99999999.123456789", "1973-03-03 09:46:39.123457000"},
        {"-99999999.5", "1966-10-31 14:13:20.500000000"},
        {"00000000000000000001.00000001", "1970-01-01 00:00:01.000000000"},
        {"1234567890123456", "9999-12-31 23:59:59.999999000"},
        {"-62135596800", "0001-01-01 00:00:00.000000000"},
        {"-62135596799.999999", "0001-01-01 00:00:00.000001000"},
        {"253402300799.999999", "9999-12-31 23:59:59.999999000"},
        {"253402300799.9999995", "9999-12-31 23:59:59.999999000"},
        {"253402300800", "9999-12-31 23:59:59.999999000"},
        {"1.7E9", "2023-11-14 22:13:20.000000000"},
        {"1e3", "1970-01-01 00:16:40.000000000"},
        {"-62135596801", "error"},
        {"-1e20", "error"},
    };
    for (const auto& c : cases)
    {
        std::string value = "error";
        try
        {
            TDWTimestamp timestamp;
            readers.RestStringToTimestamp(c.m_text, type, timestamp);
            value = timestamp.ToString(9, true);
        }
        catch (const ErrorException&)
        {
        }
        EXPECT_EQ(c.m_value, value) << c.m_text;
    }
}
