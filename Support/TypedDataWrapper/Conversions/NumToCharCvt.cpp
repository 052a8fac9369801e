// Numbers as text, and the cells of the number-to-text converters.
#include "Support/TypedDataWrapper/Conversions/NumToCharCvt.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "orvextools/modp.h"

namespace Orvex { namespace Support {

namespace {

// Room for the longest integer text, "-9223372036854775808", and one byte more.
const std::uint32_t INTEGER_TEXT_ROOM = 21;
// The longest floating-point text.
const std::uint32_t DOUBLE_FLOAT_DISPLAY_SIZE = 24;

}

// Writes the decimal digits of an integer and, on request, a terminating zero. The length excludes
// the terminator and stays 0 on every failure. In a room of 21, "-9223372036854775808" takes 20
// characters and leaves one for the terminator; in a room of 20 it fits only when no terminator is
// asked for.
template <typename T, typename D>
AutoPtr<ConversionResult> ConvertHelper(D& in_source, char* out_buffer, std::uint32_t in_room, std::uint32_t& out_length,
    bool in_terminate)
{
    static_assert(std::is_integral<T>::value, "an integer");
    out_length = 0;
    if ((nullptr == out_buffer) || (0 == in_room))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    // std::to_chars has overloads for the character-sized integers too, so a signed char of 5
    // gives the digit "5" and not the byte 5. It adds no terminator and reports a text that does
    // not fit through the error code.
    const std::to_chars_result end =
        std::to_chars(out_buffer, out_buffer + in_room, SqlToSqlImpl::ReadValue<T>(in_source));
    const std::uint32_t length = static_cast<std::uint32_t>(end.ptr - out_buffer);
    if ((std::errc() != end.ec) || (in_terminate && (length == in_room)))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    if (in_terminate)
    {
        out_buffer[length] = '\0';
    }
    out_length = length;
    return AutoPtr<ConversionResult>();
}

namespace SqlToSqlImpl {

// Gives the text of a float or double and returns its length. The text is not reliably terminated:
// the words for NaN and the infinities are copied without a zero, and lengthening the exponent
// writes over the position after the text. Callers must go by the returned length.
template <typename T>
std::uint32_t ApproxNumText(T in_value, char (&out_text)[25])
{
    const std::string* word = nullptr;
    if (std::isnan(in_value))
    {
        word = &NAN_STR;
    }
    else if (std::isinf(in_value))
    {
        word = (in_value > 0) ? &POS_INF_STR : &NEG_INF_STR;
    }
    if (nullptr != word)
    {
        std::memcpy(out_text, word->data(), word->size());
        return static_cast<std::uint32_t>(word->size());
    }
    // The number of digits asked for depends on the source type, so a float widened to double does
    // not show digits it never carried.
    const std::uint16_t precision = std::is_same<T, float>::value ? 7 : 15;
    std::uint32_t length = static_cast<std::uint32_t>(modp_dtoa3(static_cast<double>(in_value), out_text, precision));
    // At most 24 characters leave one free byte in the array of 25, which ApproxToTerminatedText
    // needs for its terminator.
    ORVEX_ASSERT_THROW((length > 0) && (length <= DOUBLE_FLOAT_DISPLAY_SIZE));
    // Exponents of at least three digits: "1e+10" becomes "1e+010".
    if ((length >= 4) && ('e' == out_text[length - 4]) && (length < DOUBLE_FLOAT_DISPLAY_SIZE))
    {
        // The last two digits move right from back to front, so neither is overwritten before it
        // is copied. In "1e+10" the 0 goes to index 5, the 1 to index 4 and the new 0 to index 3.
        // An exponent such as "1e+100" has its 'e' one place earlier and is left alone.
        out_text[length] = out_text[length - 1];
        out_text[length - 1] = out_text[length - 2];
        out_text[length - 2] = '0';
        ++length;
    }
    return length;
}

template std::uint32_t ApproxNumText<float>(float, char (&)[25]);
template std::uint32_t ApproxNumText<double>(double, char (&)[25]);

}

namespace {

// The text of the number into the narrow (Text char*) or wide target.
template <typename Text>
AutoPtr<ConversionResult> WriteNumberText(const char* in_text, std::uint32_t in_length, SqlData& io_target)
{
    // A number is not cut to fit: when the text cannot be written, the result is an error and not
    // a truncation warning.
    if (!SqlToSqlImpl::WriteText<Text>(in_text, in_length, io_target))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    return AutoPtr<ConversionResult>();
}

// Converts straight into the target's own buffer, with no copy between. The signed and unsigned
// narrow converters share it, since the type T decides how the digits are formed.
template <typename T>
AutoPtr<ConversionResult> IntegerToNarrow(SqlData& in_source, SqlData& io_target)
{
    if (SqlToSqlImpl::IsNullSource(in_source, io_target))
    {
        return AutoPtr<ConversionResult>();
    }
    // The largest room is requested first because the text's length is not known yet; the buffer
    // and its granted length are read after this call. No terminator is written, so the text may
    // fill the room completely.
    io_target.SetLength(INTEGER_TEXT_ROOM);
    std::uint32_t length = 0;
    AutoPtr<ConversionResult> result = ConvertHelper<T, SqlData>(in_source,
        reinterpret_cast<char*>(io_target.GetBuffer()), io_target.GetLength(), length, false);
    // Replaces the provisional 21 with the real length, for example 3 for "-42". After a failure
    // the length is 0, so the target claims no text.
    io_target.SetLength(length);
    io_target.SetConvertedLength(length);
    return result;
}

// Forms the digits in a narrow local buffer and has them widened into the target's encoding. A
// failure in the first step returns before the target's buffer is touched.
template <typename T>
AutoPtr<ConversionResult> IntegerToWide(SqlData& in_source, SqlData& io_target)
{
    if (SqlToSqlImpl::IsNullSource(in_source, io_target))
    {
        return AutoPtr<ConversionResult>();
    }
    char text[INTEGER_TEXT_ROOM];
    std::uint32_t length = 0;
    AutoPtr<ConversionResult> result = ConvertHelper<T, SqlData>(in_source, text, sizeof(text), length, true);
    if (!result.IsNull())
    {
        return result;
    }
    return WriteNumberText<wchar_t*>(text, length, io_target);
}

// Shared by the narrow and wide converters whose source is SqlData. The target gets no terminator
// from the length passed on, which counts the characters of the number alone.
template <typename Text, typename T>
AutoPtr<ConversionResult> ApproxToText(SqlData& in_source, SqlData& io_target)
{
    if (SqlToSqlImpl::IsNullSource(in_source, io_target))
    {
        return AutoPtr<ConversionResult>();
    }
    char text[25];
    const std::uint32_t length = SqlToSqlImpl::ApproxNumText<T>(SqlToSqlImpl::ReadValue<T>(in_source), text);
    return WriteNumberText<Text>(text, length, io_target);
}

// From an application buffer: the text and a terminating unit, which the converted length leaves
// out.
template <typename Text, typename T>
AutoPtr<ConversionResult> ApproxToTerminatedText(SqlCData& in_source, SqlData& io_target)
{
    // Set on both paths, so a target left null by an earlier row becomes non-null again.
    io_target.SetNull(in_source.IsNull());
    if (in_source.IsNull())
    {
        return AutoPtr<ConversionResult>();
    }
    const unsigned char* buffer = in_source.GetBufferAtOffset();
    ORVEX_ASSERT_THROW(buffer);
    T value;
    // Copied out byte by byte, since the position in an application buffer need not be aligned for
    // T.
    std::memcpy(&value, buffer, sizeof(T));
    char text[25];
    const std::uint32_t length = SqlToSqlImpl::ApproxNumText<T>(value, text);
    text[length] = '\0';
    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const std::uint32_t width = std::is_same<Text, char*>::value ? 1 : SqlToSqlImpl::CodeUnitWidth(encoding);
    // Both lengths are in bytes. For "1.5" with two-byte units the converted length is 6 and the
    // requested length is 8, the difference being the terminator.
    io_target.SetConvertedLength(length * width);
    io_target.SetLength((length + 1) * width);
    // Text and terminator must fit together. If they do not, nothing is written to the buffer,
    // although both lengths have been set by then.
    if (io_target.GetLength() < (length + 1) * width)
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    if constexpr (std::is_same<Text, char*>::value)
    {
        std::memcpy(io_target.GetBuffer(), text, length + 1);
    }
    else
    {
        // The count includes the terminator, so it is widened along with the digits to a full unit
        // of the encoding.
        SqlToSqlImpl::WidenText(text, length + 1, io_target.GetBuffer(), io_target.GetLength(), encoding);
    }
    return AutoPtr<ConversionResult>();
}

}

template <typename T>
AutoPtr<ConversionResult> NumToCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return IntegerToNarrow<T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> UNumToCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return IntegerToNarrow<T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> NumToWCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return IntegerToWide<T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> UNumToWCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return IntegerToWide<T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> ApproxNumToCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return ApproxToText<char*, T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> ApproxNumToWCharCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    return ApproxToText<wchar_t*, T>(in_source, in_target);
}

// The overload for SqlCData differs from the one for SqlData in writing a terminator and in
// handling the null flag itself.
template <typename T>
AutoPtr<ConversionResult> ApproxNumToCharCvt<T>::Convert(SqlCData& in_source, SqlData& in_target)
{
    return ApproxToTerminatedText<char*, T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> ApproxNumToWCharCvt<T>::Convert(SqlCData& in_source, SqlData& in_target)
{
    return ApproxToTerminatedText<wchar_t*, T>(in_source, in_target);
}

// The member bodies live in this source file, so other files can link only against the types
// instantiated here. A new integer or floating-point source needs its line in both the narrow and
// the wide list.
template class NumToCharCvt<signed char>;
template class NumToCharCvt<short>;
template class NumToCharCvt<int>;
template class NumToCharCvt<long long>;
template class NumToWCharCvt<signed char>;
template class NumToWCharCvt<short>;
template class NumToWCharCvt<int>;
template class NumToWCharCvt<long long>;
template class UNumToCharCvt<unsigned char>;
template class UNumToCharCvt<unsigned short>;
template class UNumToCharCvt<unsigned int>;
template class UNumToCharCvt<unsigned long long>;
template class UNumToWCharCvt<unsigned char>;
template class UNumToWCharCvt<unsigned short>;
template class UNumToWCharCvt<unsigned int>;
template class UNumToWCharCvt<unsigned long long>;
template class ApproxNumToCharCvt<float>;
template class ApproxNumToCharCvt<double>;
template class ApproxNumToWCharCvt<float>;
template class ApproxNumToWCharCvt<double>;

namespace {

// Selects by the kind of source first and the width of the target second. Sources that are neither
// approximate nor unsigned fall through to the signed converters, so an unsigned type missing from
// IsUnsignedInteger would be treated as signed.
template <TDWType S, TDWType T>
struct NumberToTextCellBuilder
{
    typedef SqlReprOf<S> Source;

    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        // A constant, yet it is used in ordinary conditional expressions below. Both the narrow
        // and the wide converter are therefore named for each source, and both must compile for
        // it.
        constexpr bool wide = IsWideText(T);
        if constexpr (IsApprox(S))
        {
            return wide ? &SqlToSqlBuilder<ApproxNumToWCharCvt<Source>> : &SqlToSqlBuilder<ApproxNumToCharCvt<Source>>;
        }
        else if constexpr (IsUnsignedInteger(S))
        {
            return wide ? &SqlToSqlBuilder<UNumToWCharCvt<Source>> : &SqlToSqlBuilder<UNumToCharCvt<Source>>;
        }
        else
        {
            return wide ? &SqlToSqlBuilder<NumToWCharCvt<Source>> : &SqlToSqlBuilder<NumToCharCvt<Source>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

// Fills the table for the cells of this family, with NumberToTextCellBuilder supplying the builder
// function of a pair.
void FillSqlToSqlNumberToTextCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::NUMBER_TO_TEXT>, NumberToTextCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
