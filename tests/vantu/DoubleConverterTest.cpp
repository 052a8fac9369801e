// FLOAT64 values into application text from the warehouse's text, and the factories that pair
// them; every other target goes through the standard converters.
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/NumberConverter.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/CellValues/VDoubleToCConverter.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VDoubleSqlData.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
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

    // Runs of cells of the table's values into rooms that take the text in place, each cell as
    // Convert writes it.
    void RunsOfCellsInPlace(const std::vector<double>& in_table);

    SqlTypeMetadataFactory m_sqlMetadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cMetadataFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_data;
};

// The characters of a text that must fit whole: before the point, or all of a text without one
// or with an exponent.
SQLLEN WholeWidth(const std::string& in_text)
{
    const std::size_t dot = in_text.find('.');
    if ((std::string::npos == dot) || (std::string::npos != in_text.find_first_of("eE")))
    {
        return static_cast<SQLLEN>(in_text.size());
    }
    return static_cast<SQLLEN>(dot);
}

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
        // A text without a point or with an exponent fits whole or not at all: cut, it would
        // read as another magnitude.
        {"12345", 3, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"12345", 5, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"12345", 6, "12345", 5, SUCCESS_STATE},
        {"1.7976931348623157e+308", 18, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"1.7976931348623157e+308", 23, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"1.7976931348623157e+308", 24, "1.7976931348623157e+308", 23, SUCCESS_STATE},
        {"-2.2250738585072014e-308", 4, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"-2.2250738585072014e-308", 22, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"Infinity", 5, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"NaN", 3, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
        {"123.25", 4, "123", 3, CONV_FRACTIONAL_TRUNCATION},
        {"123.25", 3, nullptr, -99, CONV_NUMERIC_OUT_OF_RANGE},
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

// Service texts of edge values and of the page benchmark's spread (as "%.17g" and as the shortest
// text that reads back) into rooms of every size, narrow and UTF-16: the number converter's text
// of the value, cut where the room ends with the truncation state, refused (nothing written)
// where the room does not reach the point (or does not hold a text without one or with an
// exponent), and nothing written past the room.
TEST_F(DoubleConverter, ServiceTextsIntoEveryRoom)
{
    std::vector<std::string> texts = {"0", "-0.0", "5e-324", "-2.2250738585072014e-308", "1.7976931348623157e+308",
        "2147483647.0", "2147483647.5", "2147483648.0", "-0.1", "1e-05", "-9.999999999999999e-06", "1e-06",
        "0.30000000000000004", "123456789012345678", "9007199254740993", "1e+16", "9.999999999999998e+16", "1e+17",
        "3.141592653589793", "-1234567890.1234567", "4294967295.5", "NaN", "-Infinity", "Infinity"};
    const std::size_t edges = texts.size();
    std::uint64_t h = 38;
    for (int i = 0; i < 1000; ++i)
    {
        h = h * 6364136223846793005ull + 1442695040888963407ull;
        const double scale = (0 != i % 3) ? 1e10 : std::pow(10.0, static_cast<int>(h % 40) - 20);
        const double v = (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) * scale;
        char text[40];
        std::snprintf(text, sizeof(text), "%.17g", v);
        texts.emplace_back(text);
        *std::to_chars(text, text + sizeof(text) - 1, v).ptr = '\0';
        texts.emplace_back(text);
    }
    for (std::size_t t = 0; t < texts.size(); ++t)
    {
        const std::string& text = texts[t];
        const double value = std::strtod(text.c_str(), nullptr);
        const std::string expected = NumberConverter::ConvertDouble64ToString(value);
        const SQLLEN length = static_cast<SQLLEN>(expected.size());
        const SQLLEN whole = WholeWidth(expected);
        // Every room for the edges, a fitting one and a cut one for the spread.
        std::vector<SQLLEN> rooms = {length + 1, length};
        if (t < edges)
        {
            for (SQLLEN room = 0; room < length; ++room)
            {
                rooms.push_back(room);
            }
        }
        for (const SQLLEN room : rooms)
        {
            VDoubleSqlData& holder = Value(value, nullptr);
            holder.SetServiceText(text, value);
            const Result narrow = Convert(SQL_C_CHAR, room);
            if (room <= 0 || (room <= length && room <= whole))
            {
                EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, narrow.m_state) << text << " into " << room;
                EXPECT_EQ(0xEE, narrow.m_bytes[0]) << text << " into " << room;
            }
            else
            {
                const SQLLEN kept = std::min(length, room - 1);
                EXPECT_EQ((kept < length) ? CONV_FRACTIONAL_TRUNCATION : SUCCESS_STATE, narrow.m_state) << text << " into " << room;
                EXPECT_EQ(kept, narrow.m_length) << text << " into " << room;
                EXPECT_EQ(expected.substr(0, static_cast<std::size_t>(kept)), std::string(reinterpret_cast<const char*>(narrow.m_bytes.data()))) << text << " into " << room;
            }
            EXPECT_EQ(0xEE, narrow.m_bytes[static_cast<std::size_t>(std::max<SQLLEN>(room, 0))]) << text << " into " << room;

            const SQLLEN wideRoom = 2 * room + 2;
            const Result wide = Convert(SQL_C_WCHAR, wideRoom);
            if (room < length && room < whole)
            {
                EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, wide.m_state) << text << " into " << wideRoom;
                EXPECT_EQ(0xEE, wide.m_bytes[0]) << text << " into " << wideRoom;
            }
            else
            {
                const SQLLEN kept = std::min(length, room);
                EXPECT_EQ((kept < length) ? CONV_FRACTIONAL_TRUNCATION : SUCCESS_STATE, wide.m_state) << text << " into " << wideRoom;
                EXPECT_EQ(2 * kept, wide.m_length) << text << " into " << wideRoom;
                for (SQLLEN i = 0; i <= kept; ++i)
                {
                    const char c = (i < kept) ? expected[static_cast<std::size_t>(i)] : '\0';
                    ASSERT_EQ(c, wide.m_bytes[static_cast<std::size_t>(2 * i)]) << text << " into " << wideRoom;
                    ASSERT_EQ(0, wide.m_bytes[static_cast<std::size_t>(2 * i + 1)]) << text << " into " << wideRoom;
                }
            }
            EXPECT_EQ(0xEE, wide.m_bytes[static_cast<std::size_t>(wideRoom)]) << text << " into " << wideRoom;
        }
    }
}

// Service texts of whole numbers, with and without a final ".0", either sign, below 2^53 and past
// it, and texts that only look like them, convert as the formatter writes their value.
TEST_F(DoubleConverter, WholeNumberTextsAsTheFormatterWritesThem)
{
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "007", "-007", "00", "+5", "5.", "5.00", "1e3",
        "12a", "", "-", "-.0", "9007199254740991", "-9007199254740991", "9007199254740992", "9007199254740993",
        "9007199254740993.0", "12345678901234567", "1234567890123456.0", "2147483647", "2147483648", "-2147483648",
        "4294967296.0"};
    std::mt19937_64 rng(53);
    for (int i = 0; i < 100000; ++i)
    {
        std::string text = std::to_string(rng() >> (rng() % 64));
        if (0 != (rng() & 1))
        {
            text.insert(0, "-");
        }
        if (0 != (rng() & 1))
        {
            text += ".0";
        }
        texts.push_back(text);
    }
    SqlCData target(m_cMetadataFactory, SQL_C_CHAR);
    std::vector<unsigned char> buffer(64);
    target.SetBuffer(buffer.data());
    target.GetMetadata()->SetOctetLength(40);
    VDoubleToCConverter converter(nullptr);
    VDoubleSqlData& holder = Value(0.0, nullptr);
    for (const std::string& text : texts)
    {
        const double value = std::strtod(text.c_str(), nullptr);
        holder.GetValue() = value;
        holder.SetServiceText(text, value);
        ASSERT_TRUE(converter.Convert(holder, target).IsNull()) << text;
        const std::string expected = NumberConverter::ConvertDouble64ToString(value);
        ASSERT_EQ(expected, std::string(reinterpret_cast<const char*>(buffer.data()))) << text;
        ASSERT_EQ(static_cast<SQLLEN>(expected.size()), target.GetProducedLength()) << text;
    }
}

// Values of every formatter route (zero, the words, the fixed and exponent forms, three-digit
// exponents, subnormals, whole numbers from the service's text) into rooms of 0 to 32 bytes,
// narrow and UTF-16, with and without the service text: the text (which reads back as the value
// where it is whole) and its terminator, and not a byte changed past them or past the room.
TEST_F(DoubleConverter, NothingWrittenPastTheTextOrTheRoom)
{
    std::vector<double> values = {0.0, -0.0, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e+308, 1e+100,
        -1.5e-300, 1e+17, 1e+16, 123456789012345678.0, 9007199254740993.0, 2147483647.5, -0.1, 1e-05, 1e-06,
        0.30000000000000004, -1234567890.1234567, 7.0, -42.0, 1e21, std::nan(""), HUGE_VAL, -HUGE_VAL};
    std::mt19937_64 rng(3838);
    for (int i = 0; i < 100; ++i)
    {
        const double scale = std::pow(10.0, static_cast<int>(rng() % 64) - 32);
        values.push_back((static_cast<double>(rng() >> 11) / 9007199254740992.0 - 0.5) * scale);
        const std::uint64_t bits = rng();
        double any = 0;
        std::memcpy(&any, &bits, sizeof(any));
        values.push_back(any);
    }
    for (const double value : values)
    {
        char shortest[40];
        *std::to_chars(shortest, shortest + sizeof(shortest) - 1, value).ptr = '\0';
        const std::string expected = NumberConverter::ConvertDouble64ToString(value);
        if (std::isfinite(value))
        {
            ASSERT_EQ(value, std::strtod(expected.c_str(), nullptr)) << expected;
        }
        const SQLLEN length = static_cast<SQLLEN>(expected.size());
        const SQLLEN whole = WholeWidth(expected);
        for (const bool withText : {false, true})
        {
            for (SQLLEN room = 0; room <= 32; ++room)
            {
                for (const std::int16_t cType : {SQL_C_CHAR, SQL_C_WCHAR})
                {
                    // A fresh holder: a text kept from a former value would stand for the cell.
                    m_data = m_dataFactory.CreateNewSqlData(*m_metadata);
                    VDoubleSqlData& holder = Value(value, nullptr);
                    if (withText && std::isfinite(value))
                    {
                        holder.SetServiceText(shortest, value);
                    }
                    const Result r = Convert(cType, room);
                    const SQLLEN width = (SQL_C_CHAR == cType) ? 1 : 2;
                    const SQLLEN units = (room - width) / width;
                    std::size_t untouchedFrom = 0;
                    if (room < width || (units < length && units < whole))
                    {
                        EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, r.m_state) << expected << " into " << room;
                    }
                    else
                    {
                        const SQLLEN kept = std::min(length, units);
                        EXPECT_EQ(width * kept, r.m_length) << expected << " into " << room;
                        for (SQLLEN i = 0; i <= kept; ++i)
                        {
                            const char c = (i < kept) ? expected[static_cast<std::size_t>(i)] : '\0';
                            ASSERT_EQ(c, r.m_bytes[static_cast<std::size_t>(width * i)]) << expected << " into " << room;
                            if (2 == width)
                            {
                                ASSERT_EQ(0, r.m_bytes[static_cast<std::size_t>(2 * i + 1)]) << expected << " into " << room;
                            }
                        }
                        untouchedFrom = static_cast<std::size_t>(width * (kept + 1));
                    }
                    for (std::size_t b = untouchedFrom; b < r.m_bytes.size(); ++b)
                    {
                        ASSERT_EQ(0xEE, r.m_bytes[b]) << expected << " into " << room << " (" << cType << ") at " << b;
                    }
                }
            }
        }
    }
}

namespace {

// Edge texts (zeros, subnormals, the bounds of the fixed form, powers of ten about each switch of
// form, 15 to 17 digits, exponents and leading zeros as the stand-in and the service send them)
// and seeded doubles in several text forms.
std::vector<std::string> ServiceTexts()
{
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "5e-324", "-4.9406564584124654e-324",
        "2.2250738585072014e-308", "1.7976931348623157e+308", "-1.7976931348623157e+308", "1e-17", "1e-06", "1e-05",
        "-1e-05", "0.00001", "-0.000001", "0.000012345678901234568", "0.1", "0.10000000000000001", "1.5", "12.0", "007",
        "2147483647", "2147483647.5", "2147483648.0039062", "4294967295.5", "9999999999.9999999", "1e+16",
        "9007199254740993", "123456789012345.6", "1234567890123456.7", "12345678901234567", "3.141592653589793",
        "3.14159265358979", "0.30000000000000004", "-1234567890.1234567", "1.5E10", "2e-5", "NaN", "-Infinity"};
    for (int e = -18; e <= 18; ++e)
    {
        char text[40];
        const double p = std::pow(10.0, e);
        for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)})
        {
            std::snprintf(text, sizeof(text), "%.17g", v);
            texts.emplace_back(text);
            *std::to_chars(text, text + sizeof(text) - 1, v).ptr = '\0';
            texts.emplace_back(text);
        }
    }
    std::mt19937_64 rng(3939);
    for (int i = 0; i < 300; ++i)
    {
        const double scale = (i & 1) ? 1e10 : std::pow(10.0, static_cast<int>(rng() % 40) - 20);
        const double v = (static_cast<double>(rng() >> 11) / 9007199254740992.0 - 0.5) * scale;
        char text[40];
        std::snprintf(text, sizeof(text), "%.*g", 15 + static_cast<int>(rng() % 3), v);
        texts.emplace_back(text);
        *std::to_chars(text, text + sizeof(text) - 1, v).ptr = '\0';
        texts.emplace_back(text);
    }
    return texts;
}

} // namespace

// A service text that is the formatter's text of its value goes out as it came; any other is
// formatted: the bytes, lengths and states into every room of 0 to 40 bytes, narrow and UTF-16,
// are those of the same value converted without its text.
TEST_F(DoubleConverter, ServiceTextsAsTheFormatterInEveryRoom)
{
    const std::vector<std::string> texts = ServiceTexts();
    VDoubleToCConverter converter(nullptr);
    VDoubleSqlData& withText = Value(0.0, nullptr);
    const AutoPtr<SqlData> plainData = m_dataFactory.CreateNewSqlData(*m_metadata);
    VDoubleSqlData& plain = dynamic_cast<VDoubleSqlData&>(*plainData);
    plain.SetNull(false);
    for (const std::int16_t cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SqlCData target(m_cMetadataFactory, cType);
        target.GetMetadata()->SetEncoding(ENC_UTF16_LE);
        const auto convert = [&](SqlData& in_data, SQLLEN in_room, std::vector<unsigned char>& out_bytes) {
            out_bytes.assign(48, 0xEE);
            target.SetBuffer(out_bytes.data());
            target.GetMetadata()->SetOctetLength(in_room);
            target.SetProducedLength(-99);
            AutoPtr<ConversionResult> result = converter.Convert(in_data, target);
            return std::make_pair(result ? result->GetConversionState() : SUCCESS_STATE, target.GetProducedLength());
        };
        std::vector<unsigned char> formatted;
        std::vector<unsigned char> fromText;
        for (const std::string& text : texts)
        {
            const double value = std::strtod(text.c_str(), nullptr);
            plain.GetValue() = value;
            withText.GetValue() = value;
            for (SQLLEN room = 0; room <= 40; ++room)
            {
                withText.SetServiceText(text, value);
                const auto expected = convert(plain, room, formatted);
                ASSERT_EQ(expected, convert(withText, room, fromText)) << text << " into " << room << " (" << cType << ")";
                ASSERT_EQ(formatted, fromText) << text << " into " << room << " (" << cType << ")";
            }
        }
    }
}

// A run of cells, each a double's bytes with the text it was read from or without one, NULL
// cells and cells already alone among them, converts into every room of 0 to 40 bytes, narrow and
// UTF-16, as Convert does each from a holder that keeps that text: the same bytes and length, and
// alone exactly where Convert posts an outcome; a cell without a target goes alone. Other targets
// take no runs.
TEST_F(DoubleConverter, RunsAsSingleCells)
{
    const std::vector<std::string> texts = ServiceTexts();
    std::vector<double> values;
    for (const std::string& text : texts)
    {
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    const std::size_t count = 2 * texts.size() + 2;
    VDoubleToCConverter converter(nullptr);
    VDoubleSqlData& holder = Value(0.0, nullptr);
    for (const std::int16_t cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SqlCData target(m_cMetadataFactory, cType);
        target.GetMetadata()->SetEncoding(ENC_UTF16_LE);
        for (SQLLEN room = 0; room <= 40; ++room)
        {
            target.GetMetadata()->SetOctetLength(room);
            std::vector<unsigned char> runBytes(count * 48, 0xEE);
            std::vector<SqlRunCell> cells(count);
            for (std::size_t i = 0; i < count; ++i)
            {
                SqlRunCell& cell = cells[i];
                const std::size_t t = i / 2;
                const bool withText = (0 == i % 2);
                cell.m_alone = (count - 1 == i);
                cell.m_value = (count - 2 == i) ? nullptr : &values[std::min(t, texts.size() - 1)];
                cell.m_length = 8;
                cell.m_target = runBytes.data() + 48 * i;
                cell.m_produced = -7;
                cell.m_text = (withText && (t < texts.size())) ? texts[t].data() : nullptr;
                cell.m_textLength = (nullptr == cell.m_text) ? 0 : static_cast<std::int32_t>(texts[t].size());
            }
            ASSERT_TRUE(converter.ConvertRun(*target.GetMetadata(), cells.data(), static_cast<std::uint32_t>(count)));
            for (std::size_t i = 0; i + 2 < count; ++i)
            {
                const std::size_t t = i / 2;
                std::vector<unsigned char> bytes(48, 0xEE);
                target.SetBuffer(bytes.data());
                target.SetProducedLength(-7);
                holder.GetValue() = values[t];
                holder.SetNull(false);
                if (0 == i % 2)
                {
                    holder.SetServiceText(texts[t], values[t]);
                }
                else
                {
                    holder.SetCorvantaValue(std::string_view());
                }
                const bool posted = !converter.Convert(holder, target).IsNull();
                ASSERT_EQ(posted, cells[i].m_alone) << texts[t] << " into " << room << " (" << cType << ")";
                if (!posted)
                {
                    ASSERT_EQ(target.GetProducedLength(), cells[i].m_produced) << texts[t] << " into " << room;
                    ASSERT_EQ(0, std::memcmp(bytes.data(), runBytes.data() + 48 * i, 48)) << texts[t] << " into " << room;
                }
            }
            // The NULL cell and the cell alone before the run are left as they were.
            for (std::size_t i = count - 2; i < count; ++i)
            {
                EXPECT_EQ(-7, cells[i].m_produced);
                EXPECT_EQ(0xEE, runBytes[48 * i]);
            }
            EXPECT_FALSE(cells[count - 2].m_alone);
            EXPECT_TRUE(cells[count - 1].m_alone);
        }
    }
    SqlRunCell lengthOnly{};
    lengthOnly.m_value = &values[0];
    lengthOnly.m_length = 8;
    SqlCData narrow(m_cMetadataFactory, SQL_C_CHAR);
    ASSERT_TRUE(converter.ConvertRun(*narrow.GetMetadata(), &lengthOnly, 1));
    EXPECT_TRUE(lengthOnly.m_alone);
    SqlCData number(m_cMetadataFactory, SQL_C_DOUBLE);
    EXPECT_FALSE(converter.ConvertRun(*number.GetMetadata(), nullptr, 0));
}

// Runs of the stand-in's spread whose texts are the shortest that read back (seldom the
// formatter's, so that later runs write without trying them), then "%.17g" texts (mostly the
// formatter's, so that a run tries them again), then the shortest again, in rooms that take the
// text in place and in narrower ones: every cell gets the number converter's text of its value, the
// same as without any text, cut as Convert cuts it.
TEST_F(DoubleConverter, RunsWhetherOrNotTheTextsAreTheFormatters)
{
    const std::size_t RUN = 64;
    std::mt19937_64 rng(4646);
    VDoubleToCConverter converter(nullptr);
    const AutoPtr<SqlData> plainData = m_dataFactory.CreateNewSqlData(*m_metadata);
    VDoubleSqlData& plain = dynamic_cast<VDoubleSqlData&>(*plainData);
    plain.SetNull(false);
    // Shortest texts for 40 runs, "%.17g" for 40, shortest for 40; in each room width.
    const struct
    {
        bool m_shortest;
        int m_runs;
    } phases[] = {{true, 40}, {false, 40}, {true, 40}};
    for (const SQLLEN room : {SQLLEN{32}, SQLLEN{25}, SQLLEN{20}})
    {
        SqlCData target(m_cMetadataFactory, SQL_C_CHAR);
        target.GetMetadata()->SetOctetLength(room);
        for (const auto& phase : phases)
        {
            for (int r = 0; r < phase.m_runs; ++r)
            {
                std::vector<double> values(RUN);
                std::vector<std::string> texts(RUN);
                std::vector<unsigned char> runBytes(RUN * 40, 0xEE);
                std::vector<SqlRunCell> cells(RUN);
                for (std::size_t i = 0; i < RUN; ++i)
                {
                    const std::uint64_t h = rng();
                    values[i] = (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) *
                        std::pow(10.0, static_cast<int>(h & 63) - 32);
                    char text[40];
                    if (phase.m_shortest)
                    {
                        *std::to_chars(text, text + sizeof(text) - 1, values[i]).ptr = '\0';
                    }
                    else
                    {
                        std::snprintf(text, sizeof(text), "%.17g", values[i]);
                    }
                    texts[i] = text;
                    SqlRunCell& cell = cells[i];
                    cell.m_alone = false;
                    cell.m_value = &values[i];
                    cell.m_length = 8;
                    cell.m_target = runBytes.data() + 40 * i;
                    cell.m_produced = -7;
                    cell.m_text = texts[i].data();
                    cell.m_textLength = static_cast<std::int32_t>(texts[i].size());
                }
                ASSERT_TRUE(converter.ConvertRun(*target.GetMetadata(), cells.data(), static_cast<std::uint32_t>(RUN)));
                for (std::size_t i = 0; i < RUN; ++i)
                {
                    const std::string expected = NumberConverter::ConvertDouble64ToString(values[i]);
                    const SQLLEN length = static_cast<SQLLEN>(expected.size());
                    std::vector<unsigned char> bytes(40, 0xEE);
                    target.SetBuffer(bytes.data());
                    target.SetProducedLength(-7);
                    plain.GetValue() = values[i];
                    plain.SetCorvantaValue(std::string_view());
                    const bool posted = !converter.Convert(plain, target).IsNull();
                    ASSERT_EQ(posted, cells[i].m_alone) << texts[i] << " into " << room;
                    if (posted)
                    {
                        continue;
                    }
                    ASSERT_EQ(length, cells[i].m_produced) << texts[i] << " into " << room;
                    ASSERT_EQ(expected, std::string(reinterpret_cast<const char*>(runBytes.data() + 40 * i)))
                        << texts[i] << " into " << room;
                    ASSERT_EQ(0, std::memcmp(bytes.data(), runBytes.data() + 40 * i, 40)) << texts[i] << " into " << room;
                }
            }
        }
    }
}

// Single cells of the stand-in's spread whose texts are the shortest that read back (seldom the
// formatter's, so that the cells after a sample of them are written without trying their texts),
// then "%.17g" texts (mostly the formatter's, so that a later sample tries them again), then the
// shortest again, each phase longer than the cells written untried, into narrow rooms that take the
// text in place and narrower ones and into UTF-16: each cell converts as its value does without a
// text, by a converter of its own.
TEST_F(DoubleConverter, SingleCellsWhetherOrNotTheTextsAreTheFormatters)
{
    const int CELLS = 5000;
    const AutoPtr<SqlData> plainData = m_dataFactory.CreateNewSqlData(*m_metadata);
    VDoubleSqlData& plain = dynamic_cast<VDoubleSqlData&>(*plainData);
    plain.SetNull(false);
    VDoubleSqlData& withText = Value(0.0, nullptr);
    const struct
    {
        std::int16_t m_cType;
        SQLLEN m_room;
    } targets[] = {{SQL_C_CHAR, 32}, {SQL_C_CHAR, 25}, {SQL_C_CHAR, 20}, {SQL_C_WCHAR, 64}, {SQL_C_WCHAR, 30}};
    for (const auto& t : targets)
    {
        std::mt19937_64 rng(5151);
        VDoubleToCConverter converter(nullptr);
        VDoubleToCConverter reference(nullptr);
        SqlCData target(m_cMetadataFactory, t.m_cType);
        target.GetMetadata()->SetEncoding(ENC_UTF16_LE);
        target.GetMetadata()->SetOctetLength(t.m_room);
        const auto convert = [&target](VDoubleToCConverter& in_converter, SqlData& in_data,
                                 std::vector<unsigned char>& out_bytes) {
            out_bytes.assign(80, 0xEE);
            target.SetBuffer(out_bytes.data());
            target.SetProducedLength(-7);
            AutoPtr<ConversionResult> result = in_converter.Convert(in_data, target);
            return std::make_pair(result ? result->GetConversionState() : SUCCESS_STATE, target.GetProducedLength());
        };
        std::vector<unsigned char> expected;
        std::vector<unsigned char> got;
        for (const bool shortest : {true, false, true})
        {
            for (int i = 0; i < CELLS; ++i)
            {
                const std::uint64_t h = rng();
                const double value = (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) *
                    std::pow(10.0, static_cast<int>(h & 63) - 32);
                char text[40];
                if (shortest)
                {
                    *std::to_chars(text, text + sizeof(text) - 1, value).ptr = '\0';
                }
                else
                {
                    std::snprintf(text, sizeof(text), "%.17g", value);
                }
                plain.GetValue() = value;
                withText.GetValue() = value;
                withText.SetServiceText(text, value);
                const auto wanted = convert(reference, plain, expected);
                ASSERT_EQ(wanted, convert(converter, withText, got)) << text << " into " << t.m_room << " (" << t.m_cType << ")";
                ASSERT_EQ(expected, got) << text << " into " << t.m_room << " (" << t.m_cType << ")";
            }
        }
    }
}

// Once a run of texts that are seldom the formatter's has the next runs write without trying
// texts, runs of 1 to 300 cells into rooms that take the text in place, mixing either zero, NaN,
// the infinities, both signs, values of every form of text, NULL cells, cells already alone and
// cells without a target: each converted cell holds the number converter's text of its value and
// its length, as Convert writes it, and nothing past the terminator; the others are left as they
// were, but a cell without a target goes alone.
TEST_F(DoubleConverter, RunsWrittenInPlaceWithoutTextsAsSingleCells)
{
    // Values of every form, and values most of which take the exponent form, which the
    // formatter's vector lanes write where the processor has them.
    const std::vector<double> mixed = {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 1e-6, 0.1, 0.5, 1.0, 123.456,
        2147483646.9999998, 2147483648.0, 1234567890123456.25, 9.9999999999999984e16, 1e17, 1e23, 1e-7, 1e-300,
        5e-324, 1.7976931348623157e308, 0.30000000000000004, 42.0};
    const std::vector<double> exponents = {1e-7, -3.5e-200, 1e23, 6.02214076e23, 1.7976931348623157e308,
        -2.2250738585072014e-308, 1e17, 1.2345678901234567e-10, -9.87654321e30, 2.98023223876953125e-8, 4.5e-6,
        -1e100, 0.5, std::nan("")};
    for (const std::vector<double>& table : {mixed, exponents})
    {
        RunsOfCellsInPlace(table);
    }
}

void DoubleConverter::RunsOfCellsInPlace(const std::vector<double>& in_table)
{
    const std::size_t kinds = in_table.size();
    std::mt19937_64 rng(2929);
    VDoubleToCConverter converter(nullptr);
    VDoubleSqlData& holder = Value(0.0, nullptr);
    SqlCData target(m_cMetadataFactory, SQL_C_CHAR);
    target.GetMetadata()->SetOctetLength(32);
    // The run whose texts (the shortest) are seldom the formatter's.
    {
        std::vector<double> values(64);
        std::vector<std::string> texts(64);
        std::vector<unsigned char> bytes(64 * 32);
        std::vector<SqlRunCell> cells(64);
        for (std::size_t i = 0; i < 64; ++i)
        {
            values[i] = static_cast<double>(i + 1) / 10;
            char text[40];
            *std::to_chars(text, text + sizeof(text) - 1, values[i]).ptr = '\0';
            texts[i] = text;
            cells[i] = SqlRunCell{};
            cells[i].m_value = &values[i];
            cells[i].m_length = 8;
            cells[i].m_target = bytes.data() + 32 * i;
            cells[i].m_text = texts[i].data();
            cells[i].m_textLength = static_cast<std::int32_t>(texts[i].size());
        }
        ASSERT_TRUE(converter.ConvertRun(*target.GetMetadata(), cells.data(), 64));
    }
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{127}, std::size_t{128}, std::size_t{300}})
    {
        std::vector<double> values(count);
        std::vector<unsigned char> runBytes(count * 32, 0xEE);
        std::vector<SqlRunCell> cells(count);
        // 0: converted, 1: NULL, 2: alone, 3: without a target.
        std::vector<int> shape(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            values[i] = in_table[rng() % kinds];
            shape[i] = (count > 2 && 0 == rng() % 8) ? static_cast<int>(1 + rng() % 3) : 0;
            SqlRunCell& cell = cells[i];
            cell = SqlRunCell{};
            cell.m_value = (1 == shape[i]) ? nullptr : &values[i];
            cell.m_length = 8;
            cell.m_alone = (2 == shape[i]);
            cell.m_target = (3 == shape[i]) ? nullptr : runBytes.data() + 32 * i;
            cell.m_produced = -7;
        }
        ASSERT_TRUE(converter.ConvertRun(*target.GetMetadata(), cells.data(), static_cast<std::uint32_t>(count)));
        for (std::size_t i = 0; i < count; ++i)
        {
            const unsigned char* const got = runBytes.data() + 32 * i;
            if (0 != shape[i])
            {
                EXPECT_EQ(-7, cells[i].m_produced) << i;
                EXPECT_EQ(1 != shape[i], cells[i].m_alone) << i;
                EXPECT_EQ(0xEE, got[0]) << i;
                continue;
            }
            const std::string expected = NumberConverter::ConvertDouble64ToString(values[i]);
            std::vector<unsigned char> bytes(32, 0xEE);
            target.SetBuffer(bytes.data());
            holder.GetValue() = values[i];
            holder.SetCorvantaValue(std::string_view());
            ASSERT_TRUE(converter.Convert(holder, target).IsNull()) << expected;
            ASSERT_FALSE(cells[i].m_alone) << expected;
            ASSERT_EQ(static_cast<std::int32_t>(expected.size()), cells[i].m_produced) << expected;
            ASSERT_EQ(target.GetProducedLength(), cells[i].m_produced) << expected;
            ASSERT_EQ(expected, std::string(reinterpret_cast<const char*>(got))) << expected;
            ASSERT_EQ(0, std::memcmp(bytes.data(), got, 32)) << expected;
        }
    }
}
