// The page workers' readers of DATE and TIMESTAMP cells against the reference conversions: every
// day of the years 1 to 9999, and the texts of seconds at their edges.
#include "DriverSupport/DataConversion/DSConversionUtils.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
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

// Whether a text has the service's usual form of epoch seconds: 1 to 11 digits, a point and six
// digits.
bool IsPlainEpochText(const std::string& in_text)
{
    const std::size_t size = in_text.size();
    if ((size < 8) || (size > 18) || ('.' != in_text[size - 7]))
    {
        return false;
    }
    for (std::size_t i = 0; i < size; ++i)
    {
        if ((i != size - 7) && ((in_text[i] < '0') || (in_text[i] > '9')))
        {
            return false;
        }
    }
    return true;
}

// The microseconds of a text of that form.
std::int64_t PlainEpochMicros(const std::string& in_text)
{
    const std::size_t point = in_text.size() - 7;
    return std::stoll(in_text.substr(0, point)) * 1000000 + std::stoll(in_text.substr(point + 1));
}

// A timestamp column's epoch text set out from the text alone and from the words the page's
// reader gives for it: false where it is left to the holder's reading (and the reader gives no
// words).
struct EpochRoads
{
    static std::vector<_CVCellMetadata> Cells()
    {
        std::vector<_CVCellMetadata> cells(1);
        cells[0].sqlType = SQL_TYPE_TIMESTAMP;
        cells[0].cvType = VCVDatatype(CV_TIMESTAMP);
        return cells;
    }

    static bool Value(std::int32_t in_length, const void* in_value, TDWTimestamp& out_value)
    {
        EXPECT_TRUE((0 == in_length) || (static_cast<std::int32_t>(sizeof(TDWTimestamp)) == in_length));
        if (0 == in_length)
        {
            return false;
        }
        out_value = *static_cast<const TDWTimestamp*>(in_value);
        return true;
    }

    bool FromText(const std::string& in_text, TDWTimestamp& out_value) const
    {
        alignas(8) unsigned char room[16] = {};
        const void* value = nullptr;
        const std::int32_t length = m_decoder.SetOutValue(m_cells[0], in_text, nullptr, room, value);
        return Value(length, value, out_value);
    }

    bool FromPage(const std::string& in_text, TDWTimestamp& out_value) const
    {
        std::uint64_t words[Orvex::Vantu::QueryEngine::V1::IVCellValueReader::MAX_WORDS] = {};
        bool textNeeded = false;
        if (0 == m_decoder.ReadCellValue(0, in_text, words, textNeeded))
        {
            return false;
        }
        alignas(8) unsigned char room[16] = {};
        const void* value = nullptr;
        const std::int32_t length = m_decoder.SetOutValue(m_cells[0], in_text, words, room, value);
        return Value(length, value, out_value);
    }

    // The general reader's value; false where it refuses the text.
    bool FromReader(const std::string& in_text, TDWTimestamp& out_value) const
    {
        try
        {
            m_decoder.RestStringToTimestamp(in_text, m_cells[0].cvType, out_value);
            return true;
        }
        catch (const ErrorException&)
        {
            return false;
        }
    }

    const std::vector<_CVCellMetadata> m_cells = Cells();
    const VCellTextDecoder m_decoder{nullptr, m_cells, false};
};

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
    const EpochRoads roads;
    const VCVDatatype type(CV_TIMESTAMP);
    const struct
    {
        const char* m_text;
        const char* m_value;
        // Whether a column read only as text sets it out from the text.
        bool m_setOut;
    } cases[] = {
        {"0", "1970-01-01 00:00:00.000000000", true},
        {"-1", "1969-12-31 23:59:59.000000000", true},
        {"-0.5", "1969-12-31 23:59:59.500000000", true},
        {"-86400.000001", "1969-12-30 23:59:59.999999000", true},
        {"951782400", "2000-02-29 00:00:00.000000000", true},
        {"951868799.9", "2000-02-29 23:59:59.900000000", true},
        {"-2203891200", "1900-03-01 00:00:00.000000000", true},
        {"-2203891201", "1900-02-28 23:59:59.000000000", true},
        {"1709164800.12", "2024-02-29 00:00:00.120000000", true},
        {"1.1", "1970-01-01 00:00:01.100000000", true},
        {"1.123", "1970-01-01 00:00:01.123000000", true},
        {"1.123456", "1970-01-01 00:00:01.123456000", true},
        {"1.1234564", "1970-01-01 00:00:01.123456000", true},
        {"1.1234565", "1970-01-01 00:00:01.123457000", true},
        {"1.123456789012", "1970-01-01 00:00:01.123457000", true},
        {"59.9999995", "1970-01-01 00:01:00.000000000", true},
        {"12345678", "1970-05-23 21:21:18.000000000", true},
        {"99999999.123456789", "1973-03-03 09:46:39.123457000", true},
        {"-99999999.5", "1966-10-31 14:13:20.500000000", true},
        {"00000000000000000001.00000001", "1970-01-01 00:00:01.000000000", true},
        {"1234567890123456", "9999-12-31 23:59:59.999999000", false},
        {"-62135596800", "0001-01-01 00:00:00.000000000", true},
        {"-62135596799.999999", "0001-01-01 00:00:00.000001000", true},
        {"253402300799.999999", "9999-12-31 23:59:59.999999000", true},
        {"253402300799.9999995", "9999-12-31 23:59:59.999999000", true},
        {"253402300800", "9999-12-31 23:59:59.999999000", true},
        {"1.7E9", "2023-11-14 22:13:20.000000000", false},
        {"1e3", "1970-01-01 00:16:40.000000000", false},
        {"-62135596801", "error", false},
        {"-1e20", "error", false},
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
        TDWTimestamp setOut;
        EXPECT_EQ(c.m_setOut, roads.FromText(c.m_text, setOut)) << c.m_text;
        if (c.m_setOut)
        {
            EXPECT_EQ(c.m_value, setOut.ToString(9, true)) << c.m_text;
        }
    }
}

// Epoch texts of the service's usual form and of its short forms (trailing zeros cut) give the
// reference conversion's timestamp on both roads, and any other text set out or read with the page
// has the general reader's value: every day of the forms' range (to 99999999999 seconds, the year
// 5138) at one of its seconds, every second of its first and last days, whole digits of every
// count with leading zeros, fractions of 0 to 7 digits, and texts with one byte changed.
TEST(CalendarReaders, EpochTextsOfTheServiceFormsSetOutAsTheReferenceConversion)
{
    const EpochRoads roads;
    std::size_t failures = 0;
    char text[40];
    // in_micros: the microseconds of a text of a form set out from its text and read with the page
    // (the usual form or a short one), or -1 where the form's check or the general reader tells.
    const auto check = [&roads, &failures](const std::string& in_text, std::int64_t in_micros) {
        const bool plain = IsPlainEpochText(in_text);
        const bool inPlace = plain || (in_micros >= 0);
        TDWTimestamp reference;
        bool known = inPlace;
        if (inPlace)
        {
            DSConversionUtils::ConvertMicroSecondToTimestamp((in_micros < 0) ? PlainEpochMicros(in_text) : in_micros,
                                                             reference);
        }
        else
        {
            known = roads.FromReader(in_text, reference);
        }
        TDWTimestamp fromText;
        TDWTimestamp fromPage;
        const bool setOut = roads.FromText(in_text, fromText);
        const bool read = roads.FromPage(in_text, fromPage);
        if ((inPlace && (!setOut || !read)) || (setOut && (!known || !(reference == fromText))) ||
            (read && (!known || !(reference == fromPage))))
        {
            ++failures;
            ADD_FAILURE() << in_text << ": " << (setOut ? fromText.ToString(9, true) : "none") << " and "
                          << (read ? fromPage.ToString(9, true) : "none") << " vs "
                          << (known ? reference.ToString(9, true) : "none");
        }
    };
    const std::int64_t lastDay = 99999999999LL / 86400;
    for (std::int64_t day = 0; (day <= lastDay) && (failures < 5); ++day)
    {
        const std::int64_t second = std::min<std::int64_t>(day * 86400 + (day * 7919) % 86400, 99999999999LL);
        // The usual form, its fraction's trailing zeros cut (the point too when it is 0), and whole
        // seconds alone, in turn.
        const std::int64_t zeros[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
        const std::int64_t micros = (2 == day % 3) ? 0 : (day * 131071) % 1000000 / zeros[day % 7] * zeros[day % 7];
        std::snprintf(text, sizeof(text), "%lld.%06lld", static_cast<long long>(second), static_cast<long long>(micros));
        std::string form = text;
        if (0 != day % 3)
        {
            form.erase(form.find_last_not_of('0') + 1);
            if ('.' == form.back())
            {
                form.pop_back();
            }
        }
        check(form, second * 1000000 + micros);
    }
    for (const std::int64_t first : {std::int64_t{0}, lastDay * 86400 - 86400})
    {
        for (std::int64_t second = first; (second < first + 86400) && (failures < 5); ++second)
        {
            std::snprintf(text, sizeof(text), "%lld.999999", static_cast<long long>(second));
            check(text, second * 1000000 + 999999);
        }
    }
    std::mt19937_64 random(20261220);
    const char bytes[] = {'0', '5', '9', '.', '-', '+', 'e', 'E', ' ', '/', ':', 'a', '\0', '\x7f', '\xb0', '\xff'};
    for (int i = 0; (i < 200000) && (failures < 5); ++i)
    {
        // 0 to 12 whole digits of any value, leading zeros among them.
        const unsigned whole = static_cast<unsigned>(random() % 13);
        std::string digits;
        for (unsigned d = 0; d < whole; ++d)
        {
            digits += static_cast<char>('0' + random() % 10);
        }
        const unsigned fraction = (0 == i % 8) ? static_cast<unsigned>(random() % 8) : 6;
        std::string candidate = digits + ".";
        for (unsigned d = 0; d < fraction; ++d)
        {
            candidate += static_cast<char>('0' + random() % 10);
        }
        if (0 != i % 2)
        {
            candidate[random() % candidate.size()] = bytes[random() % sizeof(bytes)];
        }
        check(candidate, -1);
    }
    for (const char* other : {"", "1", "1.", ".000000", "0.00000", "0.0000000", "1234567890.123456 ", " 1234567890.123456",
                              "123456789012.123456", "-1700000000.000000", "+1700000000.000000", "1.7E9.000000"})
    {
        check(other, -1);
    }
}
