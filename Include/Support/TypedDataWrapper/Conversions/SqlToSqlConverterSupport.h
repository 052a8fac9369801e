// What the SQL-to-SQL converters share: the builder of a converter class, the NULL step of the
// common frame, reading and writing values in holders, text as single-byte characters (wide text
// narrowed, wide targets widened), blank trimming and the signs of results.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLCONVERTERSUPPORT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_SQLTOSQLCONVERTERSUPPORT_H

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConverterTables.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Orvex { namespace Support {

namespace Impl {

// Ten to a power of 0 to 19 (clamped); a negative power fails the assertion "0 <= in_exponent".
std::uint64_t orvex_pow10(std::int32_t in_exponent);

}

// The narrow copy of wide text: one byte per code unit of in_encoding, the low-order byte kept,
// then a zero byte (the copy's length is the unit count plus one). Null when a unit is above 255.
// The source buffer may be null only for no bytes.
AutoArrayPtr<char> ToAsciiString(const void* in_sourceBuffer, std::uint32_t in_byteLength, EncodingType in_encoding);

// Writes in_length single-byte characters into a wide-text holder, one code unit of its encoding
// each (a zero unit after them where the holder has room): the converted length and the length
// become in_length units. False, with the length 0, when the holder cannot take the text.
bool ToUnicodeString(const char* in_text, std::uint32_t in_length, SqlData& io_target);

namespace SqlToSqlImpl {

// Bytes of a code unit: 2 for UTF-16, 4 for UTF-32, else 1.
std::uint32_t CodeUnitWidth(EncodingType in_encoding);

// Widens single-byte text into code units of in_encoding at out_buffer, a zero unit after it when
// there is room for one; false, writing nothing, when in_room bytes do not hold the text.
bool WidenText(const char* in_text, std::uint32_t in_length, unsigned char* out_buffer, std::uint32_t in_room,
    EncodingType in_encoding);

// The NULL step of the common frame: a NULL source makes the target NULL (true); otherwise the
// target's NULL flag is cleared (false).
inline bool IsNullSource(SqlData& in_source, SqlData& io_target)
{
    const bool isNull = in_source.IsNull();
    io_target.SetNull(isNull);
    return isNull;
}

// The start of the integer casts that test bounds: both sides integers, the NULL step, the
// converted length (the width of T). False for a NULL source.
template <typename T>
bool StartIntegerCast(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType());
    if (IsNullSource(in_source, in_target))
    {
        return false;
    }
    in_target.SetConvertedLength(sizeof(T));
    return true;
}

// A fixed-size value out of, or into, a holder's buffer.
template <typename T>
T ReadValue(SqlData& in_source)
{
    T value;
    std::memcpy(static_cast<void*>(&value), in_source.GetBuffer(), sizeof(T));
    return value;
}

template <typename T>
void WriteValue(SqlData& io_target, const T& in_value)
{
    std::memcpy(static_cast<void*>(io_target.GetBuffer()), &in_value, sizeof(T));
}

// The source's text as single-byte characters: the holder's own bytes for narrow text (Text
// char*), a narrowed copy for wide text (wchar_t*).
class SourceText
{
public:
    const char* text = nullptr;
    std::uint32_t length = 0;

    // False for wide text with a code unit above 255.
    template <typename Text>
    bool Read(SqlData& in_source)
    {
        static_assert(std::is_same<Text, char*>::value || std::is_same<Text, wchar_t*>::value, "a text kind");
        const unsigned char* buffer = in_source.GetBuffer();
        if constexpr (std::is_same<Text, char*>::value)
        {
            text = reinterpret_cast<const char*>(buffer);
            length = in_source.GetLength();
            return true;
        }
        else
        {
            return Narrow(buffer, in_source.GetLength(), in_source.GetMetadata()->GetEncoding());
        }
    }

private:
    bool Narrow(const unsigned char* in_buffer, std::uint32_t in_byteLength, EncodingType in_encoding);

    AutoArrayPtr<char> m_copy;
};

// Writes text into a narrow (Text char*) or wide (wchar_t*) holder: the converted length is the
// whole text's byte length; false when the holder cannot take all of it.
bool WriteNarrowText(const char* in_text, std::uint32_t in_length, SqlData& io_target);

template <typename Text>
bool WriteText(const char* in_text, std::uint32_t in_length, SqlData& io_target)
{
    if constexpr (std::is_same<Text, char*>::value)
    {
        return WriteNarrowText(in_text, in_length, io_target);
    }
    else
    {
        static_assert(std::is_same<Text, wchar_t*>::value, "a text kind");
        return ToUnicodeString(in_text, in_length, io_target);
    }
}

// Drops leading and trailing blanks (the space character only); false when nothing is left.
inline bool TrimBlanks(const char*& io_text, std::uint32_t& io_length)
{
    while ((io_length > 0) && (' ' == *io_text))
    {
        ++io_text;
        --io_length;
    }
    while ((io_length > 0) && (' ' == io_text[io_length - 1]))
    {
        --io_length;
    }
    return io_length > 0;
}

// Whether a number is below zero (never for an unsigned type).
template <typename T>
constexpr bool IsNegativeValue(T in_value)
{
    if constexpr (std::is_signed<T>::value)
    {
        return in_value < 0;
    }
    else
    {
        (void)in_value;
        return false;
    }
}

// Decimal digits of a magnitude; 0 has one.
inline std::uint32_t DigitCount(std::uint64_t in_value)
{
    std::uint32_t digits = 1;
    while (in_value >= 10)
    {
        in_value /= 10;
        ++digits;
    }
    return digits;
}

// Results by the sign of the value.
inline TypeConversionOverflowSpecifier OverflowBySign(bool in_isNegative)
{
    return in_isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE;
}
inline TypeConversionFractionalTruncationSpecifier TruncationBySign(bool in_isNegative)
{
    return in_isNegative ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                         : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN;
}
inline AutoPtr<ConversionResult> OutOfRange(TypeConversionOverflowSpecifier in_specifier)
{
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(in_specifier);
}
inline AutoPtr<ConversionResult> Truncated(TypeConversionFractionalTruncationSpecifier in_specifier)
{
    return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(in_specifier);
}

// The answer of one flag question; a missing flags source answers no.
inline bool AskFlag(IConversionFlagsSource* in_source, bool (IConversionFlagsSource::*in_question)())
{
    return (nullptr != in_source) && (in_source->*in_question)();
}

template <typename Cvt, typename = void>
struct ReadsConversionFlags : std::false_type
{
};
template <typename Cvt>
struct ReadsConversionFlags<Cvt, decltype(std::declval<Cvt&>().SetConversionFlagsSource(nullptr), void())>
    : std::true_type
{
};

} // namespace SqlToSqlImpl

// The builder of every converter class: a new converter whose flags, when it has any, are read
// now from the flags source. A flags source that throws destroys the half-made converter.
template <typename Cvt>
AutoPtr<ISqlToSqlConverter> SqlToSqlBuilder(const SqlTypeMetadata&, const SqlTypeMetadata&,
    IConversionFlagsSource* in_flagsSource)
{
    AutoPtr<Cvt> converter(new Cvt());
    if constexpr (SqlToSqlImpl::ReadsConversionFlags<Cvt>::value)
    {
        converter->SetConversionFlagsSource(in_flagsSource);
    }
    else
    {
        (void)in_flagsSource;
    }
    return AutoPtr<ISqlToSqlConverter>(std::move(converter));
}

}} // namespace Orvex::Support

#endif
