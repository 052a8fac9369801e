// FLOAT64 values into application text from the warehouse's text, and the factories that pair
// them; every other target goes through the standard converters.
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/CellValues/VDoubleToCConverter.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VDoubleSqlData.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// No conversion result.
const TypeConversionState SUCCESS_STATE = static_cast<TypeConversionState>(-1);

class DoubleConverter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        m_metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(SQL_DOUBLE, false);
        m_data = m_dataFactory.CreateNewSqlData(*m_metadata);
    }

    void TearDown() override
    {
        m_data.Reset();
        m_metadata.Reset();
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }

    VDoubleSqlData& Value(double in_value, const char* in_text)
    {
        VDoubleSqlData& holder = dynamic_cast<VDoubleSqlData&>(*m_data);
        holder.GetValue() = in_value;
        holder.SetNull(false);
        if (in_text)
        {
            holder.SetCorvantaValue(in_text);
        }
        return holder;
    }

    struct Result
    {
        std::vector<unsigned char> m_bytes;
        SQLLEN m_length;
        TypeConversionState m_state;
        bool m_null;
    };

    Result Convert(std::int16_t in_cType, SQLLEN in_capacity, EncodingType in_encoding = ENC_UTF16_LE)
    {
        SqlCData target(m_cMetadataFactory, in_cType);
        std::vector<unsigned char> buffer(64, 0xEE);
        target.SetBuffer(buffer.data());
        target.GetMetadata()->SetOctetLength(in_capacity);
        target.GetMetadata()->SetEncoding(in_encoding);
        target.SetProducedLength(-99);
        VSqlConverterFactory factory(nullptr);
        AutoPtr<ISqlToCConverter> converter = factory.CreateNewCustomSqlToCConverter(*m_data, target, nullptr);
        EXPECT_NE(nullptr, dynamic_cast<VDoubleToCConverter*>(converter.Get()));
        AutoPtr<ConversionResult> result = converter->Convert(*m_data, target);
        return {buffer, target.GetProducedLength(), result ? result->GetConversionState() : SUCCESS_STATE, target.IsNull()};
    }

    SqlTypeMetadataFactory m_sqlMetadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cMetadataFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_data;
};

} // namespace

TEST_F(DoubleConverter, CharTargets)
{
    const struct
    {
        const char* m_text;
        SQLLEN m_capacity;
        const char* m_written;
        SQLLEN m_length;
        TypeConversionState m_state;
    } cases[] = {
        {"1.5", 4, "1.5", 3, SUCCESS_STATE},
        {"1.5", 3, "1.", 2, CONV_FRACTIONAL_TRUNCATION},
        {"1.5", 1, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"1.5", 0, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"12345", 3, "12", 2, CONV_FRACTIONAL_TRUNCATION},
        {"Infinity", 20, "INFINITY", 8, SUCCESS_STATE},
        {"-Infinity", 20, "-INFINITY", 9, SUCCESS_STATE},
        {"NaN", 20, "NaN", 3, SUCCESS_STATE},
        {"0.1000", 20, "0.1", 3, SUCCESS_STATE},
    };
    for (const auto& row : cases)
    {
        Value(0.0, row.m_text);
        const Result r = Convert(SQL_C_CHAR, row.m_capacity);
        EXPECT_EQ(row.m_state, r.m_state) << row.m_text << " into " << row.m_capacity;
        EXPECT_EQ(row.m_length, r.m_length) << row.m_text << " into " << row.m_capacity;
        if (row.m_written)
        {
            EXPECT_STREQ(row.m_written, reinterpret_cast<const char*>(r.m_bytes.data()));
        }
        else
        {
            EXPECT_EQ(0xEE, r.m_bytes[0]) << "nothing may be written";
        }
        // Nothing beyond the capacity.
        EXPECT_EQ(0xEE, r.m_bytes[static_cast<std::size_t>(row.m_capacity)]);
    }
}

TEST_F(DoubleConverter, WideTargets)
{
    const struct
    {
        SQLLEN m_capacity;
        EncodingType m_encoding;
        SQLLEN m_length;
        TypeConversionState m_state;
    } cases[] = {
        {8, ENC_UTF16_LE, 6, SUCCESS_STATE},
        {6, ENC_UTF16_LE, 4, CONV_FRACTIONAL_TRUNCATION},
        {2, ENC_UTF16_LE, 0, CONV_NUMERIC_OUT_OF_RANGE},
        {1, ENC_UTF16_LE, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {16, ENC_UTF32_LE, 12, SUCCESS_STATE},
        {8, ENC_UTF16_BE, 6, SUCCESS_STATE},
    };
    for (const auto& row : cases)
    {
        Value(0.0, "1.5");
        const Result r = Convert(SQL_C_WCHAR, row.m_capacity, row.m_encoding);
        EXPECT_EQ(row.m_state, r.m_state) << row.m_capacity;
        if (CONV_NUMERIC_OUT_OF_RANGE != row.m_state)
        {
            EXPECT_EQ(row.m_length, r.m_length) << row.m_capacity;
        }
        EXPECT_EQ(0xEE, r.m_bytes[static_cast<std::size_t>(row.m_capacity)]) << row.m_capacity;
    }
    Value(0.0, "1.5");
    const Result big = Convert(SQL_C_WCHAR, 8, ENC_UTF16_BE);
    EXPECT_EQ(0, big.m_bytes[0]);
    EXPECT_EQ('1', big.m_bytes[1]);
    const Result little = Convert(SQL_C_WCHAR, 8, ENC_UTF16_LE);
    EXPECT_EQ(0, std::memcmp(little.m_bytes.data(), "1\0.\0" "5\0\0\0", 8));
}

TEST_F(DoubleConverter, NullAndHoldersWithoutTextAndOtherTargets)
{
    VDoubleSqlData& holder = Value(2.25, nullptr);
    EXPECT_TRUE(holder.GetCorvantaValue().IsNull());
    const Result fromDouble = Convert(SQL_C_CHAR, 10);
    EXPECT_STREQ("2.25", reinterpret_cast<const char*>(fromDouble.m_bytes.data()));
    holder.SetNull(true);
    const Result null = Convert(SQL_C_CHAR, 10);
    EXPECT_TRUE(null.m_null);
    EXPECT_EQ(0xEE, null.m_bytes[0]);

    // Numeric and default targets take the standard converters.
    VSqlConverterFactory factory(nullptr);
    for (const std::int16_t cType : {SQL_C_DOUBLE, SQL_C_SLONG, SQL_C_DEFAULT})
    {
        SqlCData target(m_cMetadataFactory, cType);
        EXPECT_TRUE(factory.CreateNewCustomSqlToCConverter(*m_data, target, nullptr).IsNull()) << cType;
    }
    // A SQL type other than DOUBLE gets the standard holder.
    AutoPtr<SqlTypeMetadata> integer = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    EXPECT_EQ(nullptr, dynamic_cast<VDoubleSqlData*>(m_dataFactory.CreateNewSqlData(*integer).Get()));
}

// A text stored with the double it reads as gives the bytes of the text read again; once the held
// double changes, the text is read again.
TEST_F(DoubleConverter, TextStoredWithItsValue)
{
    for (const char* text : {"0.1", "1.5", "-2.0000000000000004", "123456789.12345679", "1e-300", "NaN",
             "-Infinity", "2147483648", "0.30000000000000004"})
    {
        VDoubleSqlData& holder = Value(0.0, text);
        const Result reread = Convert(SQL_C_CHAR, 40);
        const double value = std::strtod(text, nullptr);
        holder.GetValue() = value;
        holder.SetCorvantaValue(text, value);
        EXPECT_TRUE(holder.IsValueOfText()) << text;
        const Result kept = Convert(SQL_C_CHAR, 40);
        EXPECT_EQ(reread.m_bytes, kept.m_bytes) << text;
        EXPECT_EQ(reread.m_length, kept.m_length) << text;
    }
    VDoubleSqlData& holder = Value(0.0, nullptr);
    holder.SetCorvantaValue("1.5", 1.5);
    holder.GetValue() = 7.0;
    EXPECT_FALSE(holder.IsValueOfText());
    EXPECT_STREQ("1.5", reinterpret_cast<const char*>(Convert(SQL_C_CHAR, 10).m_bytes.data()));
    holder.SetCorvantaValue("2.5");
    holder.GetValue() = 1.5;
    EXPECT_FALSE(holder.IsValueOfText());
    EXPECT_STREQ("2.5", reinterpret_cast<const char*>(Convert(SQL_C_CHAR, 10).m_bytes.data()));
}

// A service text is kept without a final ".0" and as no text with an exponent, short or long; once
// the held double changes, the kept text is what converts, and a later text replaces it.
TEST_F(DoubleConverter, ServiceTextKeptAsTheCharacterFormsWantIt)
{
    const struct
    {
        const char* m_text;
        const char* m_kept;
        const char* m_converted;
    } cases[] = {
        {"1.5", "1.5", "1.5"},
        {"12.0", "12", "12"},
        {"-0.0", "-0", "0"},
        {"1.5E10", "", ""},
        {"2e-5", "", ""},
        {"0", "0", "0"},
        // Past the room kept as it came: shaped at once.
        {"100000000000000000000000000000000000.0", "100000000000000000000000000000000000", "9.9999999999999997e+034"},
        {"0.000000000000000000000000000000000000000001", "0.000000000000000000000000000000000000000001", "1e-042"},
        {"1.00000000000000000000000000000000000000E2", "", ""},
    };
    for (const auto& c : cases)
    {
        VDoubleSqlData& holder = Value(0.0, nullptr);
        const double value = std::strtod(c.m_text, nullptr);
        holder.GetValue() = value;
        holder.SetServiceText(c.m_text, value);
        EXPECT_TRUE(holder.IsValueOfText()) << c.m_text;
        ASSERT_FALSE(holder.GetCorvantaValue().IsNull()) << c.m_text;
        EXPECT_EQ(c.m_kept, *holder.GetCorvantaValue()) << c.m_text;
        // A changed value converts from the kept text; an empty one leaves the value.
        holder.GetValue() = 3.25;
        const Result changed = Convert(SQL_C_CHAR, 40);
        EXPECT_STREQ(('\0' == c.m_converted[0]) ? "3.25" : c.m_converted,
                     reinterpret_cast<const char*>(changed.m_bytes.data())) << c.m_text;
        holder.SetServiceText(c.m_text, value);
        holder.SetCorvantaValue("2.5");
        EXPECT_EQ("2.5", *holder.GetCorvantaValue()) << c.m_text;
    }
}
