// Dates and timestamps of columns read only as text: the page keeps their text, and the value
// set out from it (or read from it alone) is the value the page's reader gives, the same error
// where it refuses the text.
#include "CellValueTestSupport.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

// The value a cell of the decoder's one column ends with, as text, and whether it was set out:
// from the words the column's reader gives, else from the text at set-out, else read alone
// from the text by StoreValue ("error <key>" where that refuses it).
std::string TextTargetCellValue(const VCellTextDecoder& in_decoder,
                                const _CVCellMetadata& in_cell,
                                const std::string& in_text,
                                bool& out_setOut)
{
    std::uint64_t words[IVCellValueReader::MAX_WORDS] = {};
    bool textNeeded = false;
    const IVCellValueReader::ColumnReader read = in_decoder.GetColumnReader(0);
    const unsigned count = (nullptr != read) ? read(in_decoder, 0, in_text, words, textNeeded) : 0;
    alignas(8) unsigned char room[16] = {};
    const void* value = nullptr;
    const std::int32_t length = in_decoder.SetOutValue(in_cell, in_text, (0 != count) ? words : nullptr, room, value);
    AutoPtr<SqlTypeMetadata> type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(in_cell.sqlType);
    VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*type);
    data->SetNull(false);
    out_setOut = (0 != length);
    if (out_setOut)
    {
        EXPECT_EQ(static_cast<std::int32_t>(data->GetLength()), length) << in_text;
        std::memcpy(data->GetBuffer(), value, static_cast<std::size_t>(length));
    }
    else
    {
        try
        {
            in_decoder.StoreValue(in_cell, in_text, nullptr, data.Get());
        }
        catch (const ErrorException& error)
        {
            return "error " + error.GetMessageKeyOrText().GetAsUTF8();
        }
    }
    return VantuTest::ValueText(in_cell.sqlType, *data);
}

struct TextTargetCase
{
    std::int16_t m_sqlType;
    const char* m_type;
    const char* m_text;
    // Python's datetime for the text (epoch seconds rounded to microseconds), or null where only
    // the page's reader is the oracle.
    const char* m_expected;
    // Whether a column read only as text sets the cell out from its text.
    bool m_setOutFromText;
};

TEST(DateTimeTextTarget, CellsReadOnlyAsTextGetThePageReadersValues)
{
    const TextTargetCase cases[] = {
        {SQL_TYPE_DATE, "DATE", "0001-01-01", "0001-01-01", true},
        {SQL_TYPE_DATE, "DATE", "9999-12-31", "9999-12-31", true},
        {SQL_TYPE_DATE, "DATE", "2000-02-29", "2000-02-29", true},
        {SQL_TYPE_DATE, "DATE", "2024-02-29", "2024-02-29", true},
        {SQL_TYPE_DATE, "DATE", "1970-01-01", "1970-01-01", true},
        {SQL_TYPE_DATE, "DATE", "1900-02-29", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "0000-01-01", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "2024-13-04", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "2024-1-5", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "10000-01-01", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "2024-01-0x", nullptr, false},
        {SQL_TYPE_DATE, "DATE", "", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "0.000000", "1970-01-01 00:00:00.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1.000000", "1970-01-01 00:00:01.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "951782400.000000", "2000-02-29 00:00:00.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1709210096.123456", "2024-02-29 12:34:56.123456000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "4107542400.000001", "2100-03-01 00:00:00.000001000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "99999999999.999999", "5138-11-16 09:46:39.999999000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "0", "1970-01-01 00:00:00.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1700000000", "2023-11-14 22:13:20.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1700000000.1", "2023-11-14 22:13:20.100000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1700000000.12", "2023-11-14 22:13:20.120000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1700000000.12345", "2023-11-14 22:13:20.123450000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1700000000.1234567", "2023-11-14 22:13:20.123457000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "-0.000001", "1969-12-31 23:59:59.999999000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "-1.500000", "1969-12-31 23:59:58.500000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "-62135596800.000000", "0001-01-01 00:00:00.000000000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "253402300799.999999", "9999-12-31 23:59:59.999999000", true},
        // Past the year 9999 the last timestamp, before the year 1 the error.
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "253402300800.000000", "9999-12-31 23:59:59.999999000", true},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "-62135596801.000000", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "1.7E9", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "17000x0000.123456", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "2024-01-02T03:04:05.123456", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "", nullptr, false},
        {SQL_TYPE_TIMESTAMP, "DATETIME", "2024-01-02T03:04:05.123456", "2024-01-02 03:04:05.123456000", false},
        {SQL_TYPE_TIMESTAMP, "DATETIME", "1709210096.123456", nullptr, false},
    };
    for (const TextTargetCase& c : cases)
    {
        std::vector<_CVCellMetadata> cells(1);
        cells[0].sqlType = c.m_sqlType;
        cells[0].cvType = VCVDatatype(c.m_type);
        VCellTextDecoder decoder(nullptr, cells, false);
        bool setOut = false;
        const std::string read = TextTargetCellValue(decoder, cells[0], c.m_text, setOut);
        decoder.SetTextTarget(0, true);
        EXPECT_EQ(nullptr, decoder.GetColumnReader(0)) << c.m_type;
        const std::string kept = TextTargetCellValue(decoder, cells[0], c.m_text, setOut);
        EXPECT_EQ(read, kept) << c.m_type << " " << c.m_text;
        EXPECT_EQ(c.m_setOutFromText, setOut) << c.m_type << " " << c.m_text;
        if (nullptr != c.m_expected)
        {
            EXPECT_EQ(c.m_expected, kept) << c.m_type << " " << c.m_text;
        }
        else if (c.m_setOutFromText)
        {
            ADD_FAILURE() << "a case set out from its text has an oracle";
        }
        // Read as values again from the next pass on.
        decoder.SetTextTarget(0, false);
        EXPECT_NE(nullptr, decoder.GetColumnReader(0)) << c.m_type;
    }
    // Picosecond timestamps keep their own road: no reader, nothing set out from the text.
    std::vector<_CVCellMetadata> picos(1);
    picos[0].sqlType = SQL_TYPE_TIMESTAMP;
    picos[0].cvType = VCVDatatype("TIMESTAMP");
    const VCellTextDecoder decoder(nullptr, picos, true);
    alignas(8) unsigned char room[16] = {};
    const void* value = nullptr;
    EXPECT_EQ(nullptr, decoder.GetColumnReader(0));
    EXPECT_EQ(0, decoder.SetOutValue(picos[0], "1709210096.123456", nullptr, room, value));
}

} // namespace
