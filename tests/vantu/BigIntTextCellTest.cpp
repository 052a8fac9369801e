// BIGINT cells into application text from the text the page kept, where it is the value's plain
// decimal form, against the converter's own output for the value the cell reads as: the same
// bytes, length and outcome at every capacity; any other text left to the value's road.
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "testdatastore/RecordingWarningListener.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;
using OrvexTest::RecordingWarningListener;

namespace BigIntTextCellTest {

// The bytes of the buffer, the length produced and the outcome's state (-1 for none).
struct Written
{
    std::vector<unsigned char> m_bytes;
    SQLLEN m_length;
    int m_state;

    bool operator==(const Written& in_other) const
    {
        return (m_bytes == in_other.m_bytes) && (m_length == in_other.m_length) && (m_state == in_other.m_state);
    }
};

std::string Show(const Written& in_written)
{
    std::string text = "length " + std::to_string(in_written.m_length) + " state " +
                       std::to_string(in_written.m_state) + " bytes ";
    for (const unsigned char c : in_written.m_bytes)
    {
        text += (c >= 32 && c < 127) ? static_cast<char>(c) : '~';
    }
    return text;
}

// Plain when the text reads as a 64-bit value whose decimal form is the text itself.
bool PlainByRoundTrip(const std::string& in_text)
{
    long long value = 0;
    const char* const end = in_text.data() + in_text.size();
    const std::from_chars_result read = std::from_chars(in_text.data(), end, value);
    return (std::errc() == read.ec) && (end == read.ptr) && (std::to_string(value) == in_text);
}

class BigIntTextCell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        m_metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(SQL_BIGINT, false);
        m_value = m_dataFactory.CreateNewSqlData(*m_metadata);
    }

    void TearDown() override
    {
        m_value.Reset();
        m_metadata.Reset();
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }

    SqlTypeMetadataFactory m_sqlMetadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cMetadataFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    VSqlConverterFactory m_factory{nullptr};
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_value;
};

} // namespace BigIntTextCellTest

using namespace BigIntTextCellTest;

// A plain text converted from the text as it is writes what the value converted alone writes (a
// buffer too short refused with 22003 and the same length, in the run's cell as alone); a text
// that is not plain (leading zeros, a sign of its own, "-0", out of range) is not taken from the
// text and reads, or is refused, as the value's road reads it.
TEST_F(BigIntTextCell, PlainTextsWriteWhatTheirValuesWrite)
{
    const std::string texts[] = {"0", "-1", "7", "10", "-10", "1234567", "12345678", "-12345678",
        "123456789012345678", "1000000000000000000", "-1000000000000000000", "9223372036854775807",
        "-9223372036854775808", "9223372036854775806", "9223372036854775808", "-9223372036854775809",
        "9999999999999999999", "10000000000000000000", "-18446744073709551616", "007", "00", "-01", "+1", "-0", "",
        "-", "1e3", " 1", "1 ", "12a45678", "1234567x", "123456789012345678a", "1234", "-1234", "12345", "123456",
        "99999", "1/34", "12:4", "123/", "/234", "1234:", "12\x80" "34", "1234\xff" "6", "-12 45", "12345\x39" "6"};
    std::vector<_CVCellMetadata> columns(1);
    columns[0].sqlType = SQL_BIGINT;
    columns[0].cvType = VCVDatatype(std::string("INT64"));
    VCellTextDecoder decoder(nullptr, columns, false);
    const struct
    {
        std::int16_t m_cType;
        EncodingType m_encoding;
    } targets[] = {{SQL_C_CHAR, ENC_US_ASCII}, {SQL_C_WCHAR, ENC_UTF16_LE}, {SQL_C_WCHAR, ENC_UTF32_LE}};
    int fromText = 0;
    int refused = 0;
    for (const std::string& text : texts)
    {
        const bool plain = VCellTextDecoder::IsPlainDecimal(text);
        EXPECT_EQ(PlainByRoundTrip(text), plain) << '"' << text << '"';
        bool read = true;
        try
        {
            decoder.StoreValue(columns[0], text, nullptr, m_value.Get());
        }
        catch (...)
        {
            read = false;
        }
        EXPECT_TRUE(read || !plain) << text;
        m_value->SetNull(false);
        for (const auto& t : targets)
        {
            const SQLLEN unit = (ENC_UTF32_LE == t.m_encoding) ? 4 : (SQL_C_WCHAR == t.m_cType) ? 2 : 1;
            for (SQLLEN capacity = 0; capacity <= 22 * unit; ++capacity)
            {
                for (const bool buffered : {true, false})
                {
                    SqlCData target(m_cMetadataFactory, t.m_cType);
                    target.GetMetadata()->SetOctetLength(capacity);
                    if (SQL_C_WCHAR == t.m_cType)
                    {
                        target.GetMetadata()->SetEncoding(t.m_encoding);
                    }
                    RecordingWarningListener listener;
                    AutoPtr<ISqlToCConverter> converter =
                        m_factory.CreateNewSqlToCConverter(*m_value, target, &listener);
                    // The cell as the fetcher sets it out without a value read at page time.
                    std::vector<unsigned char> runBuffer(static_cast<std::size_t>(capacity) + 8, 0xEE);
                    SqlRunCell cell{};
                    cell.m_alone = true;
                    cell.m_target = buffered ? runBuffer.data() : nullptr;
                    cell.m_produced = -99;
                    if (plain)
                    {
                        cell.m_value = cell.m_text = text.data();
                        cell.m_textLength = static_cast<std::int32_t>(text.size());
                    }
                    ASSERT_TRUE(converter->ConvertRun(*target.GetMetadata(), &cell, 1));
                    const Written run = {runBuffer, cell.m_produced, -1};
                    if (!plain)
                    {
                        EXPECT_TRUE(cell.m_alone) << text;
                        EXPECT_EQ(Written({std::vector<unsigned char>(runBuffer.size(), 0xEE), -99, -1}), run) << text;
                        continue;
                    }
                    // The converter's own output for the value.
                    std::vector<unsigned char> valueBuffer(runBuffer.size(), 0xEE);
                    target.SetBuffer(valueBuffer.data());
                    target.SetBufferValid(buffered);
                    target.SetProducedLength(-99);
                    AutoPtr<ConversionResult> result = converter->Convert(*m_value, target);
                    const Written value = {valueBuffer, target.GetProducedLength(),
                                           result ? static_cast<int>(result->GetConversionState()) : -1};
                    const std::string name = text + " into " + std::to_string(capacity) + " bytes of C type " +
                                             std::to_string(t.m_cType) + (buffered ? "" : " (no buffer)");
                    ASSERT_EQ(nullptr != result.Get(), cell.m_alone) << name;
                    if (cell.m_alone)
                    {
                        // Converted again alone, from the value: the length it gives is the same.
                        EXPECT_EQ(value.m_length, run.m_length) << name;
                        ++refused;
                        continue;
                    }
                    ++fromText;
                    EXPECT_TRUE(value == run) << name << ": " << Show(run) << " against " << Show(value);
                }
            }
        }
    }
    // Both whole texts and refusals of buffers too short were met.
    EXPECT_GT(fromText, 100);
    EXPECT_GT(refused, 100);
}
