#include "Support/TypeConverter.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberCast.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvex { namespace Support {

namespace {

[[noreturn]] void ThrowUnsupportedSqlType(int in_line)
{
    const char* const slash = std::strrchr(__FILE__, '/');
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back("in_sqlType");
    parameters.emplace_back((nullptr == slash) ? __FILE__ : slash + 1);
    parameters.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG_PARAM), parameters));
}

// A value of type T from a buffer that need not be aligned for it.
template <typename T>
T Read(const void* in_buffer)
{
    T value;
    std::memcpy(static_cast<void*>(&value), in_buffer, sizeof(T));
    return value;
}

// The decimal text of a number read as the C layout of its SQL type. S is std::string or
// orvex_wstring; the number converter has both forms.
template <typename S>
struct NumberText;

template <>
struct NumberText<std::string>
{
    template <typename T>
    static std::string Of(T in_value) { return NumberConverter::Int_And_Float_Impl<T>::ConvertToString(in_value); }
    static std::string OfFloat(float in_value) { return NumberConverter::ConvertDouble32ToString(in_value); }
    static std::string OfDouble(double in_value) { return NumberConverter::ConvertDouble64ToString(in_value); }
};

template <>
struct NumberText<orvex_wstring>
{
    template <typename T>
    static orvex_wstring Of(T in_value) { return NumberConverter::Int_And_Float_Impl<T>::ConvertToWString(in_value); }
    static orvex_wstring OfFloat(float in_value) { return NumberConverter::ConvertDouble32ToWString(in_value); }
    static orvex_wstring OfDouble(double in_value) { return NumberConverter::ConvertDouble64ToWString(in_value); }
};

template <typename S>
S NumberToText(const void* in_buffer, std::int16_t in_sqlType, bool in_isUnsigned)
{
    typedef NumberText<S> Text;
    switch (in_sqlType)
    {
        case SQL_TINYINT:
            return in_isUnsigned ? Text::Of(Read<unsigned char>(in_buffer)) : Text::Of(Read<signed char>(in_buffer));
        case SQL_SMALLINT:
            return in_isUnsigned ? Text::Of(Read<unsigned short>(in_buffer)) : Text::Of(Read<short>(in_buffer));
        case SQL_INTEGER:
            return in_isUnsigned ? Text::Of(Read<unsigned int>(in_buffer)) : Text::Of(Read<int>(in_buffer));
        case SQL_BIGINT:
            return in_isUnsigned ? Text::Of(Read<unsigned long long>(in_buffer))
                                 : Text::Of(Read<long long>(in_buffer));
        case SQL_REAL:
            return Text::OfFloat(Read<float>(in_buffer));
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return Text::OfDouble(Read<double>(in_buffer));
        default:
            ThrowUnsupportedSqlType(__LINE__);
    }
}

// Hexadecimal text of the first min(length, maximum / 2 + 1) bytes.
std::string BinaryToHex(const void* in_buffer, std::uint32_t in_length, std::uint32_t in_maxLength)
{
    const std::uint32_t count = std::min(in_length, in_maxLength / 2 + 1);
    std::string text(2 * static_cast<std::size_t>(count), '0');
    if (count > 0)
    {
        TypeConverter::ConvertToHexString(in_buffer, count, &text[0], false);
    }
    return text;
}

// Wide-character data decoded in the given encoding, else the database's wide encoding.
orvex_wstring DecodeWideCharacters(
    const void* in_buffer, std::uint32_t in_length, std::uint32_t in_maxLength, EncodingType in_encoding)
{
    const EncodingType encoding = (ENC_INVALID == in_encoding) ? orvex_wstring::s_databaseWCharEncoding : in_encoding;
    const std::uint32_t length = std::min(in_length, in_maxLength);
    return orvex_wstring(in_buffer, ORVEX_NUMBER_CAST(int, length), encoding);
}

// Text that the value types write (ASCII) as a wide string.
orvex_wstring Widen(const std::string& in_text)
{
    orvex_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

bool IsNumberType(const SqlDataTypeUtilities& in_utilities, std::int16_t in_sqlType)
{
    return in_utilities.IsIntegerType(in_sqlType) || in_utilities.IsApproximateNumericType(in_sqlType);
}

} // namespace

char* TypeConverter::ConvertToHexString(const void* in_bytes, std::uint32_t in_count, char* out_chars, bool in_reverse)
{
    static const char s_digits[] = "0123456789ABCDEF";
    const unsigned char* const bytes = static_cast<const unsigned char*>(in_bytes);
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        const unsigned char byte = bytes[in_reverse ? (in_count - 1 - i) : i];
        *out_chars++ = s_digits[byte >> 4];
        *out_chars++ = s_digits[byte & 0x0F];
    }
    return out_chars;
}

orvex_wstring TypeConverter::ConvertToWString(
    const SqlDataTypeUtilities& in_sqlTypeUtilities,
    const void* in_buffer,
    std::int16_t in_sqlType,
    std::uint32_t in_length,
    std::uint32_t in_maxLength,
    std::int16_t in_precision,
    std::int16_t /* in_scale */,
    bool in_isUnsigned,
    EncodingType in_encoding)
{
    if (nullptr == in_buffer)
    {
        return orvex_wstring();
    }
    if (IsNumberType(in_sqlTypeUtilities, in_sqlType))
    {
        return NumberToText<orvex_wstring>(in_buffer, in_sqlType, in_isUnsigned);
    }
    switch (in_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        {
            const EncodingType encoding =
                (ENC_INVALID == in_encoding) ? orvex_wstring::s_databaseCharEncoding : in_encoding;
            const std::uint32_t length = std::min(in_length, in_maxLength);
            return orvex_wstring(in_buffer, ORVEX_NUMBER_CAST(int, length), encoding);
        }
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return DecodeWideCharacters(in_buffer, in_length, in_maxLength, in_encoding);
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return Widen(Read<TDWExactNumericType>(in_buffer).ToString(true));
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return Widen(Read<TDWDate>(in_buffer).ToString());
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return Widen(Read<TDWTime>(in_buffer).ToString(0, false));
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return Widen(Read<TDWTimestamp>(in_buffer).ToString(static_cast<std::uint16_t>(in_precision), false));
        case SQL_GUID:
            return Widen(Read<TDWGuid>(in_buffer).ToString());
        case SQL_BIT:
            return NumberConverter::ConvertUInt8ToWString(Read<unsigned char>(in_buffer));
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
        {
            std::string hex = BinaryToHex(in_buffer, in_length, in_maxLength);
            hex.resize(std::min<std::size_t>(hex.size(), std::min<std::uint64_t>(in_maxLength, 2ull * in_length)));
            return Widen(hex);
        }
        default:
            ThrowUnsupportedSqlType(__LINE__);
    }
}

std::string TypeConverter::ConvertToString(
    const SqlDataTypeUtilities& in_sqlTypeUtilities,
    const void* in_buffer,
    std::int16_t in_sqlType,
    std::uint32_t in_length,
    std::uint32_t in_maxLength,
    std::int16_t in_precision,
    std::int16_t /* in_scale */,
    bool in_isUnsigned,
    EncodingType in_encoding)
{
    if (nullptr == in_buffer)
    {
        return std::string();
    }
    if (IsNumberType(in_sqlTypeUtilities, in_sqlType))
    {
        return NumberToText<std::string>(in_buffer, in_sqlType, in_isUnsigned);
    }
    switch (in_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            return std::string(static_cast<const char*>(in_buffer), std::min(in_length, in_maxLength));
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return DecodeWideCharacters(in_buffer, in_length, in_maxLength, in_encoding).GetAsAnsiString(ENC_UTF8);
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return Read<TDWExactNumericType>(in_buffer).ToString(true);
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return Read<TDWDate>(in_buffer).ToString();
        case SQL_TIME:
        case SQL_TYPE_TIME:
            return Read<TDWTime>(in_buffer).ToString(static_cast<std::uint16_t>(in_precision), false);
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            return Read<TDWTimestamp>(in_buffer).ToString(static_cast<std::uint16_t>(in_precision), false);
        case SQL_GUID:
            return Read<TDWGuid>(in_buffer).ToString();
        case SQL_BIT:
            return NumberConverter::ConvertUInt8ToString(Read<unsigned char>(in_buffer));
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return BinaryToHex(in_buffer, in_length, in_maxLength);
        default:
            ThrowUnsupportedSqlType(__LINE__);
    }
}

void TypeConverter::ConvertToUTF8String(
    const SqlDataTypeUtilities& in_sqlTypeUtilities,
    SqlData* in_source,
    std::string& out_string)
{
    ORVEX_ASSERT_THROW(in_source);
    if (in_source->IsNull() || (0 == in_source->GetLength()))
    {
        out_string.clear();
        return;
    }
    const SqlTypeMetadata* const metadata = in_source->GetMetadata();
    ORVEX_ASSERT_THROW(metadata);
    const unsigned char* const buffer = in_source->GetBuffer();
    const std::uint32_t length = in_source->GetLength();
    if (metadata->IsCharacterType() || metadata->IsWideCharacterType())
    {
        const EncodingType encoding = metadata->GetEncoding();
        if ((ENC_UTF8 == encoding) || (ENC_US_ASCII == encoding))
        {
            out_string.assign(reinterpret_cast<const char*>(buffer), length);
        }
        else
        {
            out_string = orvex_wstring(buffer, ORVEX_NUMBER_CAST(int, length), encoding).GetAsAnsiString(ENC_UTF8);
        }
        return;
    }
    out_string = ConvertToString(in_sqlTypeUtilities, buffer, metadata->GetSqlType(), length,
        ORVEX_NUMBER_CAST(std::uint32_t, 2ull * length), metadata->GetPrecision(), metadata->GetScale(),
        metadata->IsUnsigned(), ENC_INVALID);
}

}} // namespace Orvex::Support
