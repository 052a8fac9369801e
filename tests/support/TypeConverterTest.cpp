#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/TypeConverter.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/VoidPtrConverter.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

typedef std::vector<unsigned char> Bytes;

template <typename T>
Bytes Raw(const T& in_value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), static_cast<const void*>(&in_value), sizeof(T));
    return bytes;
}

Bytes Text(const std::string& in_text)
{
    return Bytes(in_text.begin(), in_text.end());
}

// 12.5 and 0.05 in the exact-numeric layout: exponent, magnitude words, word count, sign.
Bytes RawNumeric(std::int32_t in_exponent, std::uint32_t in_magnitude)
{
    Bytes raw(sizeof(TDWExactNumericType), 0);
    const std::uint16_t count = 1;
    std::memcpy(raw.data(), &in_exponent, 4);
    std::memcpy(raw.data() + 4, &in_magnitude, 4);
    std::memcpy(raw.data() + 60, &count, 2);
    raw[64] = 1;
    return raw;
}

TDWTime Time(unsigned in_h, unsigned in_m, unsigned in_s, std::uint32_t in_fraction)
{
    TDWTime value;
    value.Hour = static_cast<std::uint16_t>(in_h);
    value.Minute = static_cast<std::uint16_t>(in_m);
    value.Second = static_cast<std::uint16_t>(in_s);
    value.Fraction = in_fraction;
    return value;
}

std::string Raised(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        std::string text = e.GetMessageKeyOrText().GetAsUTF8() + ":";
        for (const orvex_wstring& parameter : e.GetMessageParams())
        {
            text += parameter.GetAsUTF8() + ",";
        }
        return text;
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

TEST(TypeConverterHex, DigitsInOrderOrReversed)
{
    const unsigned char bytes[2] = {0x0A, 0xFF};
    char out[6] = {'#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(out + 4, TypeConverter::ConvertToHexString(bytes, 2, out, false));
    EXPECT_EQ("0AFF##", std::string(out, 6));
    TypeConverter::ConvertToHexString(bytes, 2, out, true);
    EXPECT_EQ("FF0A##", std::string(out, 6));
    EXPECT_EQ(out, TypeConverter::ConvertToHexString(bytes, 0, out, false));
}

TEST(TypeConverterText, EverySqlTypeInWideAndNarrowText)
{
    TDWDate date;
    date.Year = 2024;
    date.Month = 2;
    date.Day = 29;
    TDWTimestamp stamp;
    stamp.Year = 2024;
    stamp.Month = 1;
    stamp.Day = 2;
    stamp.Hour = 3;
    stamp.Minute = 4;
    stamp.Second = 5;
    stamp.Fraction = 6000000;
    TDWGuid guid;
    guid.Data1 = 0x00112233u;
    guid.Data2 = 0x4455;
    guid.Data3 = 0x6677;
    const unsigned char data4[8] = {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::memcpy(guid.Data4, data4, 8);
    const Bytes ones(8, 0xFF);
    const Bytes binary = {0x0A, 0xFF, 0x10};

    struct Case
    {
        std::int16_t m_sqlType;
        Bytes m_value;
        std::uint32_t m_max;
        std::int16_t m_precision;
        bool m_unsigned;
        EncodingType m_encoding;
        std::string m_wide;
        std::string m_narrow;
    } cases[] = {
        {SQL_TINYINT, ones, 100, 0, false, ENC_INVALID, "-1", "-1"},
        {SQL_TINYINT, ones, 100, 0, true, ENC_INVALID, "255", "255"},
        {SQL_SMALLINT, ones, 100, 0, true, ENC_INVALID, "65535", "65535"},
        {SQL_INTEGER, ones, 100, 0, false, ENC_INVALID, "-1", "-1"},
        {SQL_INTEGER, ones, 100, 0, true, ENC_INVALID, "4294967295", "4294967295"},
        {SQL_BIGINT, ones, 100, 0, false, ENC_INVALID, "-1", "-1"},
        {SQL_BIGINT, ones, 100, 0, true, ENC_INVALID, "18446744073709551615", "18446744073709551615"},
        {SQL_REAL, Raw(1.5f), 100, 0, false, ENC_INVALID, "1.5", "1.5"},
        {SQL_DOUBLE, Raw(3e9), 100, 0, false, ENC_INVALID, "3000000000", "3000000000"},
        {SQL_FLOAT, Raw(1e17), 100, 0, false, ENC_INVALID, "1e+017", "1e+017"},
        {SQL_CHAR, Text("h\xC3\xA9llo"), 3, 0, false, ENC_UTF8, "h\xC3\xA9", "h\xC3\xA9"},
        {SQL_VARCHAR, Text("abc"), 100, 0, false, ENC_UTF8, "abc", "abc"},
        {SQL_LONGVARCHAR, Text("\xE9t\xE9"), 2, 0, false, ENC_LATIN1, "\xC3\xA9t", "\xE9t"},
        {SQL_WCHAR, Text(std::string("a\0\xE9\0z\0", 6)), 4, 0, false, ENC_UTF16_LE, "a\xC3\xA9", "a\xC3\xA9"},
        {SQL_WVARCHAR, Text(std::string("\0a\0b", 4)), 100, 0, false, ENC_UTF16_BE, "ab", "ab"},
        {SQL_NUMERIC, RawNumeric(-1, 125), 100, 0, false, ENC_INVALID, "12.5", "12.5"},
        {SQL_DECIMAL, RawNumeric(-2, 5), 100, 0, false, ENC_INVALID, "0.05", "0.05"},
        {SQL_DATE, Raw(date), 100, 0, false, ENC_INVALID, "2024-02-29", "2024-02-29"},
        {SQL_TYPE_DATE, Raw(date), 100, 0, false, ENC_INVALID, "2024-02-29", "2024-02-29"},
        {SQL_TIME, Raw(Time(12, 34, 56, 500000000)), 100, 3, false, ENC_INVALID, "12:34:56", "12:34:56.500"},
        {SQL_TYPE_TIME, Raw(Time(12, 34, 56, 500000000)), 100, 1, false, ENC_INVALID, "12:34:56", "12:34:56.5"},
        {SQL_TIMESTAMP, Raw(stamp), 100, 3, false, ENC_INVALID, "2024-01-02 03:04:05.006", "2024-01-02 03:04:05.006"},
        {SQL_TYPE_TIMESTAMP, Raw(stamp), 100, 0, false, ENC_INVALID, "2024-01-02 03:04:05", "2024-01-02 03:04:05"},
        {SQL_GUID, Raw(guid), 100, 0, false, ENC_INVALID, "00112233-4455-6677-8899-AABBCCDDEEFF",
            "00112233-4455-6677-8899-AABBCCDDEEFF"},
        {SQL_BIT, Bytes{1}, 100, 0, false, ENC_INVALID, "1", "1"},
        {SQL_BINARY, binary, 5, 0, false, ENC_INVALID, "0AFF1", "0AFF10"},
        {SQL_VARBINARY, binary, 2, 0, false, ENC_INVALID, "0A", "0AFF"},
        {SQL_LONGVARBINARY, binary, 100, 0, false, ENC_INVALID, "0AFF10", "0AFF10"},
    };
    SqlDataTypeUtilities utilities;
    for (const Case& c : cases)
    {
        const std::uint32_t length = static_cast<std::uint32_t>(c.m_value.size());
        EXPECT_EQ(c.m_wide, TypeConverter::ConvertToWString(utilities, c.m_value.data(), c.m_sqlType, length, c.m_max,
                                c.m_precision, 0, c.m_unsigned, c.m_encoding).GetAsUTF8())
            << c.m_sqlType;
        EXPECT_EQ(c.m_narrow, TypeConverter::ConvertToString(utilities, c.m_value.data(), c.m_sqlType, length, c.m_max,
                                  c.m_precision, 0, c.m_unsigned, c.m_encoding))
            << c.m_sqlType;
    }

    // Without a buffer; a type without a text form.
    EXPECT_TRUE(TypeConverter::ConvertToWString(utilities, nullptr, SQL_INTEGER, 4, 10, 0, 0, false, ENC_INVALID).IsNull());
    EXPECT_EQ("", TypeConverter::ConvertToString(utilities, nullptr, SQL_INTEGER, 4, 10, 0, 0, false, ENC_INVALID));
    const std::string raised = Raised([&] {
        TypeConverter::ConvertToWString(utilities, ones.data(), SQL_INTERVAL_YEAR, 8, 10, 0, 0, false, ENC_INVALID);
    });
    EXPECT_EQ(0u, raised.find("InvalidArgumentParam:in_sqlType,TypeConverter.cpp,")) << raised;
    EXPECT_EQ(0u, Raised([&] {
        TypeConverter::ConvertToString(utilities, ones.data(), SQL_INTERVAL_YEAR, 8, 10, 0, 0, false, ENC_INVALID);
    }).find("InvalidArgumentParam:in_sqlType,"));

    // Utilities that call another code an integer send it to the number text, which refuses it.
    struct BitIsInteger : SqlDataTypeUtilities
    {
        bool IsIntegerType(std::int16_t in_sqlType) const override
        {
            return (SQL_BIT == in_sqlType) || SqlDataTypeUtilities::IsIntegerType(in_sqlType);
        }
    } bitIsInteger;
    EXPECT_EQ(0u, Raised([&] {
        TypeConverter::ConvertToString(bitIsInteger, ones.data(), SQL_BIT, 1, 10, 0, 0, false, ENC_INVALID);
    }).find("InvalidArgumentParam:in_sqlType,"));

    // The database encodings stand in for a missing encoding.
    const EncodingType savedChar = orvex_wstring::s_databaseCharEncoding;
    const EncodingType savedWChar = orvex_wstring::s_databaseWCharEncoding;
    orvex_wstring::s_databaseCharEncoding = ENC_LATIN1;
    orvex_wstring::s_databaseWCharEncoding = ENC_UTF16_BE;
    const Bytes latin1 = Text("\xE9");
    const Bytes utf16be = Text(std::string("\0\xE9", 2));
    EXPECT_EQ("\xC3\xA9",
        TypeConverter::ConvertToWString(utilities, latin1.data(), SQL_CHAR, 1, 10, 0, 0, false, ENC_INVALID).GetAsUTF8());
    EXPECT_EQ("\xC3\xA9", TypeConverter::ConvertToString(utilities, utf16be.data(), SQL_WCHAR, 2, 10, 0, 0, false, ENC_INVALID));
    orvex_wstring::s_databaseCharEncoding = savedChar;
    orvex_wstring::s_databaseWCharEncoding = savedWChar;
}

TEST(TypeConverterText, HolderValuesAsUtf8)
{
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory metadataFactory(&utilities, ENC_UTF8, ENC_UTF16_LE);
    SqlDataFactory dataFactory;
    std::string out = "stale";

    EXPECT_NE(std::string::npos, Raised([&] { TypeConverter::ConvertToUTF8String(utilities, nullptr, out); }).find("in_source"));

    struct Case
    {
        std::int16_t m_sqlType;
        EncodingType m_encoding;
        Bytes m_value;
        std::string m_text;
    } cases[] = {
        {SQL_VARCHAR, ENC_UTF8, Text("\xFF" "a"), "\xFF" "a"},              // UTF-8 is taken unchanged
        {SQL_VARCHAR, ENC_US_ASCII, Text("ab"), "ab"},
        {SQL_VARCHAR, ENC_LATIN1, Text("\xE9"), "\xC3\xA9"},
        {SQL_WVARCHAR, ENC_UTF16_LE, Text(std::string("\xE9\0", 2)), "\xC3\xA9"},
        {SQL_VARBINARY, ENC_UTF8, Bytes{0x0A, 0xFF}, "0AFF"},              // the whole value in hex
        {SQL_VARCHAR, ENC_UTF8, Bytes{}, ""},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = metadataFactory.CreateNewSqlTypeMetadata(c.m_sqlType);
        metadata->SetEncoding(c.m_encoding);
        SqlVarLengthOwnedType cell(*metadata);
        cell.SetLength(static_cast<std::uint32_t>(c.m_value.size()));
        if (!c.m_value.empty())
        {
            std::memcpy(cell.GetBuffer(), c.m_value.data(), c.m_value.size());
        }
        out = "stale";
        TypeConverter::ConvertToUTF8String(utilities, &cell, out);
        EXPECT_EQ(c.m_text, out) << c.m_sqlType << " " << c.m_encoding;

        cell.SetNull(true);
        out = "stale";
        TypeConverter::ConvertToUTF8String(utilities, &cell, out);
        EXPECT_EQ("", out);
    }

    // A fixed-size value goes through the number text.
    AutoPtr<SqlTypeMetadata> integer = metadataFactory.CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> holder = dataFactory.CreateNewSqlData(*integer);
    const std::int32_t value = -5;
    std::memcpy(holder->GetBuffer(), &value, sizeof(value));
    TypeConverter::ConvertToUTF8String(utilities, holder.Get(), out);
    EXPECT_EQ("-5", out);
}

TEST(TypeConverterVoidPtr, LowBitsOfThePointerWidth)
{
    void* const small = reinterpret_cast<void*>(static_cast<std::uintptr_t>(74565));   // 0x12345
    EXPECT_EQ(9029, VoidPtrConverter::GetInt16FromVoidPtr(small));                     // 0x2345
    EXPECT_EQ(9029u, VoidPtrConverter::GetUInt16FromVoidPtr(small));
    EXPECT_EQ(74565, VoidPtrConverter::GetInt32FromVoidPtr(small));
    EXPECT_EQ(small, VoidPtrConverter::GetHandleFromVoidPtr(small));

    void* const allOnes = reinterpret_cast<void*>(~static_cast<std::uintptr_t>(0));
    EXPECT_EQ(-1, VoidPtrConverter::GetInt32FromVoidPtr(allOnes));
    EXPECT_EQ(0xFFFFFFFFu, VoidPtrConverter::GetUInt32FromVoidPtr(allOnes));
    EXPECT_EQ(-1, VoidPtrConverter::GetInt16FromVoidPtr(allOnes));
    EXPECT_EQ(0xFFFFu, VoidPtrConverter::GetUInt16FromVoidPtr(allOnes));

    // A value with bits above the low 32 exists only where pointers are wider.
    std::uintptr_t wide = 0x80000005u;
    if (sizeof(void*) == 8)
    {
        wide |= static_cast<std::uintptr_t>(1) << (4 * sizeof(void*));
    }
    void* const pointer = reinterpret_cast<void*>(wide);
    EXPECT_EQ(0x80000005u, VoidPtrConverter::GetUInt32FromVoidPtr(pointer));
    EXPECT_EQ(-2147483643, VoidPtrConverter::GetInt32FromVoidPtr(pointer));
    EXPECT_EQ(5, VoidPtrConverter::GetInt16FromVoidPtr(pointer));
    EXPECT_EQ(pointer, VoidPtrConverter::GetHandleFromVoidPtr(pointer));
}

} // namespace
