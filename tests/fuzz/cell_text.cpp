// Page-cell texts read as the value of every column type: the value read where the page is parsed
// (ReadCellValue's words) is the value the text readers give the same text, and a text the page
// reader takes is taken by the text readers too; every refusal is an ErrorException. Character
// columns of ranges and high-precision timestamps, bytes and the double texts of nested values go
// through their own readers. Without and with ISO timestamps (EnableTimestampPicos).
#include "VantuFuzz.h"

#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VDoubleSqlData.h"
#include "Source/Utils/VNumericSqlData.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

_CVCellMetadata Column(std::int16_t in_sqlType, const char* in_type, const char* in_range = "",
                       std::int16_t in_precision = 0)
{
    _CVCellMetadata cell;
    cell.sqlType = in_sqlType;
    cell.cvType = VCVDatatype(std::string(in_type));
    cell.rangeElementType = in_range;
    cell.timestampPrecision = in_precision;
    return cell;
}

struct Frame
{
    Frame() : m_types(ENC_UTF8, ENC_UTF16_LE), m_data(nullptr)
    {
        m_columns = {Column(SQL_BIGINT, "INT64"), Column(SQL_DOUBLE, "FLOAT64"), Column(SQL_NUMERIC, "NUMERIC"),
                     Column(SQL_NUMERIC, "BIGNUMERIC"), Column(SQL_TYPE_DATE, "DATE"),
                     Column(SQL_TYPE_TIMESTAMP, "TIMESTAMP"), Column(SQL_TYPE_TIMESTAMP, "DATETIME"),
                     Column(SQL_BIT, "BOOL"), Column(SQL_INTEGER, "INT64"), Column(SQL_SMALLINT, "INT64"),
                     Column(SQL_TINYINT, "INT64"), Column(SQL_TYPE_TIME, "TIME"),
                     Column(SQL_VARCHAR, "RANGE", "TIMESTAMP"), Column(SQL_VARCHAR, "RANGE", "DATETIME"),
                     Column(SQL_VARCHAR, "TIMESTAMP_PICOS", "", 9), Column(SQL_VARCHAR, "TIMESTAMP_PICOS", "", 12),
                     Column(SQL_VARCHAR, "TIMESTAMP_PICOS", "", 13)};
    }

    SqlTypeMetadataFactory m_types;
    VSqlDataFactory m_data;
    std::vector<_CVCellMetadata> m_columns;
};

// The value a holder of a column that ReadCellValue reads keeps (BIGINT, DOUBLE, NUMERIC, DATE,
// TIMESTAMP), as a text that two equal values share.
std::string Value(std::int16_t in_sqlType, SqlData& in_data)
{
    const unsigned char* const buffer = in_data.GetBuffer();
    switch (in_sqlType)
    {
        case SQL_NUMERIC:
        {
            const TDWExactNumericType& value = *reinterpret_cast<const TDWExactNumericType*>(buffer);
            std::int32_t length = 0;
            std::int32_t integerDigits = 0;
            const char* kept = static_cast<VNumericSqlData&>(in_data).GetValueText(length, integerDigits);
            return value.ToString(true) + "|" + std::to_string(value.GetScale()) + "|" +
                   std::to_string(value.GetSign()) + "|" +
                   (kept ? std::string(kept, static_cast<std::size_t>(length)) : std::string("-"));
        }
        case SQL_TYPE_DATE:
        {
            const TDWDate& value = *reinterpret_cast<const TDWDate*>(buffer);
            if (!TDWDate::Validate(value.Year, value.Month, value.Day))
            {
                VantuFuzz::Fail("a date read that is none");
            }
            return value.ToString();
        }
        case SQL_TYPE_TIMESTAMP:
        {
            const TDWTimestamp& value = *reinterpret_cast<const TDWTimestamp*>(buffer);
            if (!value.IsValid())
            {
                VantuFuzz::Fail("a timestamp read that is none");
            }
            return value.ToString(9, true);
        }
        case SQL_DOUBLE:
        {
            const VDoubleSqlData& holder = static_cast<VDoubleSqlData&>(in_data);
            const AutoPtr<std::string>& kept = holder.GetCorvantaValue();
            std::uint64_t bits = 0;
            std::memcpy(&bits, buffer, sizeof(bits));
            return std::to_string(bits) + "|" + (kept.IsNull() ? std::string("-") : *kept) +
                   (holder.IsValueOfText() ? "=" : "");
        }
        default:
        {
            std::int64_t value = 0;
            std::memcpy(&value, buffer, sizeof(value));
            return std::to_string(value);
        }
    }
}

void ReadAsEveryColumn(Frame& io_frame, const VCellTextDecoder& in_decoder, const std::string& in_text)
{
    const std::string_view text(in_text);
    for (std::uint16_t c = 0; c < io_frame.m_columns.size(); ++c)
    {
        const _CVCellMetadata& cell = io_frame.m_columns[c];
        if (SQL_VARCHAR == cell.sqlType)
        {
            VantuFuzz::Refused([&] { (void)in_decoder.CharacterValue(cell, in_text); });
            continue;
        }
        const AutoPtr<SqlTypeMetadata> type = io_frame.m_types.CreateNewSqlTypeMetadata(cell.sqlType);
        AutoPtr<SqlData> fromText = io_frame.m_data.CreateNewSqlData(*type);
        const bool refused = VantuFuzz::Refused([&] { in_decoder.StoreValue(cell, text, nullptr, fromText.Get()); });

        std::uint64_t words[2] = {0, 0};
        bool textNeeded = true;
        const unsigned count = in_decoder.ReadCellValue(c, text, words, textNeeded);
        if (count > 2)
        {
            VantuFuzz::Fail("more than two words");
        }
        if (0 == count)
        {
            continue;
        }
        // A value read with the page is one the text readers take, and the same value; the page
        // keeps no text of a cell whose value alone is needed.
        if (refused)
        {
            VantuFuzz::Fail("column " + std::to_string(c) + ": a value read with the page, refused by StoreValue");
        }
        AutoPtr<SqlData> fromWords = io_frame.m_data.CreateNewSqlData(*type);
        in_decoder.StoreValue(cell, textNeeded ? text : std::string_view(), words, fromWords.Get());
        const std::string fromWordsValue = Value(cell.sqlType, *fromWords);
        const std::string fromTextValue = Value(cell.sqlType, *fromText);
        if (fromWordsValue != fromTextValue)
        {
            VantuFuzz::Fail("column " + std::to_string(c) + ": " + fromWordsValue + " from the words, " +
                            fromTextValue + " from the text");
        }
    }

    AutoArrayPtr<unsigned char> bytes;
    VantuFuzz::Refused([&] { in_decoder.RestStringToVarBinary(in_text, bytes); });
    for (const bool nested : {false, true})
    {
        std::string out;
        VantuFuzz::Refused([&] { in_decoder.RestStringToDouble(text, out, nested); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    VantuFuzz::SetUp();
    static Frame s_frame;
    static const VCellTextDecoder s_epoch(nullptr, s_frame.m_columns, false);
    static const VCellTextDecoder s_iso(nullptr, s_frame.m_columns, true);
    // A cell text is followed by a 0 byte, as the page's copy of it is.
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    ReadAsEveryColumn(s_frame, s_epoch, text);
    ReadAsEveryColumn(s_frame, s_iso, text);
    return 0;
}
