// The values the decoder sets out for a run of a column's cells against what it stores in the
// column's holder for each cell alone: the same value where it sets one out, and none where the
// holder's reading refuses the text.
#include "CellValueTestSupport.h"

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"

#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

// Adds nothing of its own to the base fixture. Deriving gives the suite its name, while the base
// installs the type utilities before the test body and removes them after it.
class CellRunValue : public VantuTest::TypeSingletons
{
};

// The value's bytes, a time field by field (its padding is no part of it).
std::string ValueBytes(std::int16_t in_sqlType, const void* in_value, std::int32_t in_length)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(in_value);
    // ODBC 3 and ODBC 2 number the time type differently, 92 and 10, so both codes have to reach
    // the field-by-field form. That form doesn't use in_length.
    if ((SQL_TYPE_TIME == in_sqlType) || (SQL_TIME == in_sqlType))
    {
        const TDWTime& time = *static_cast<const TDWTime*>(in_value);
        return std::to_string(time.Hour) + ":" + std::to_string(time.Minute) + ":" + std::to_string(time.Second) +
               "." + std::to_string(time.Fraction);
    }
    return VantuTest::Hex(bytes, static_cast<std::size_t>(in_length));
}

} // namespace

// Each text goes through the decoder twice, once by SetOutValue into local memory and once by
// StoreValue into a holder, and the two results must agree.
TEST_F(CellRunValue, SetOutAsStored)
{
    const struct
    {
        std::int16_t m_sqlType;
        const char* m_type;
        std::vector<std::string> m_texts;
    } columns[] = {
        {SQL_BIT, "BOOL", {"true", "false"}},
        {SQL_BIGINT, "INT64", {"0", "-9223372036854775808", "9223372036854775807", "12x", "1e3"}},
        {SQL_DOUBLE, "FLOAT64", {"1.5", "-0", "5e-324", "NaN", "x"}},
        {SQL_TYPE_DATE, "DATE", {"2024-02-29", "0001-01-01", "2023-02-29", "x"}},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", {"1700000000.123456", "-62135596800", "1e20", "x"}},
        {SQL_TYPE_TIME, "TIME",
         {"00:00:00", "23:59:59.999999", "12:34:56.5", "01:02:03.123456789", "24:00:00", "12:60:00", "1:2:3", "x",
          ""}},
    };
    SqlTypeMetadataFactory types(ENC_UTF8, ENC_UTF16_LE);
    VSqlDataFactory holders(nullptr);
    // Counts the time texts that the holder accepts, for the check after the loops.
    int times = 0;
    for (const auto& column : columns)
    {
        std::vector<_CVCellMetadata> cells(1);
        cells[0].sqlType = column.m_sqlType;
        cells[0].cvType = VCVDatatype(std::string(column.m_type));
        const VCellTextDecoder decoder(nullptr, cells, false);
        AutoPtr<SqlTypeMetadata> type = types.CreateNewSqlTypeMetadata(column.m_sqlType, false);
        AutoPtr<SqlData> holder = holders.CreateNewSqlData(*type);
        for (const std::string& text : column.m_texts)
        {
            // What ReadCellValue parsed is handed to both calls below, or null to both when it
            // returns 0, so they start from the same reading of the text.
            std::uint64_t words[2] = {};
            bool textNeeded = false;
            const unsigned count = decoder.ReadCellValue(0, text, words, textNeeded);
            const std::uint64_t* const read = (0 != count) ? words : nullptr;
            alignas(8) unsigned char room[16];
            // The fill makes bytes that were not written visible: a BIGINT of 0 is stored as eight
            // 00 bytes, so a partly written value would show EE in the comparison.
            std::memset(room, 0xEE, sizeof(room));
            const void* value = nullptr;
            const std::int32_t length = decoder.SetOutValue(cells[0], text, read, room, value);
            bool stored = true;
            try
            {
                decoder.StoreValue(cells[0], text, read, holder.Get());
            }
            catch (...)
            {
                stored = false;
            }
            const std::string name = std::string(column.m_type) + " " + text;
            if (!stored)
            {
                // A text that the holder refuses must yield no value here either. The holder then
                // has nothing to compare, so the loop moves on.
                EXPECT_EQ(0, length) << name;
                continue;
            }
            if (SQL_TYPE_TIME == column.m_sqlType)
            {
                // Every time the holder reads is set out.
                ASSERT_NE(0, length) << name;
                ++times;
            }
            // For types other than TIME, setting out nothing for a text that the holder accepts is
            // allowed; only a value that differs is a failure.
            if (0 == length)
            {
                continue;
            }
            // This has to stop the test on a mismatch, because the next check reads length bytes
            // from the holder's buffer as well.
            ASSERT_EQ(holder->GetLength(), static_cast<std::uint32_t>(length)) << name;
            EXPECT_EQ(ValueBytes(column.m_sqlType, holder->GetBuffer(), length),
                      ValueBytes(column.m_sqlType, value, length))
                << name;
        }
    }
    // Keeps the test from passing with the time comparisons skipped: at least four of the nine
    // time texts must have been stored.
    EXPECT_GE(times, 4);
}
