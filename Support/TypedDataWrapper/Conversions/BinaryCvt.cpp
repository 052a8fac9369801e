/*
 * Converts binary values to hexadecimal text and hexadecimal text back to binary, for narrow and
 * wide text alike. Both directions deal with null first, record the full length the result needs,
 * ask the target for that length and then read back what it granted. A smaller grant shortens the
 * output to whole bytes and yields a truncation result, while a null result pointer means full
 * success.
 */
#include "Support/TypedDataWrapper/Conversions/BinaryCvt.h"

#include <string>
#include <type_traits>

#include "Support/TypeConverter.h"

namespace Orvex { namespace Support {

namespace {

// The text type is only a compile-time tag: char* selects one-byte text, and wchar_t* selects the
// path that depends on the encoding.
template <typename T>
constexpr bool IsNarrow()
{
    return std::is_same<T, char*>::value;
}

// A hexadecimal digit's value; -1 for another character.
int HexDigitValue(char in_char)
{
    if (('0' <= in_char) && (in_char <= '9'))
    {
        return in_char - '0';
    }
    // Lower case is folded first, so 'b' and 'B' both give 66 - 55 = 11, while 'g' becomes 'G' and
    // falls outside A to F.
    const char upper = static_cast<char>(((in_char >= 'a') && (in_char <= 'z')) ? (in_char - 'a' + 'A') : in_char);
    return (('A' <= upper) && (upper <= 'F')) ? (upper - 55) : -1;
}

// Decodes the text's pairs of digits into the binary holder; an odd last digit is never read.
AutoPtr<ConversionResult> ConvertToBinary(const char* in_sourcePtr, std::uint32_t in_length, SqlData& io_target)
{
    ORVEX_ASSERT_THROW(in_sourcePtr || (0 == in_length));
    std::uint32_t bytes = in_length / 2;
    // The converted length keeps the full need even if the holder grants less. For "A1B2C3" and a
    // holder limited to 2 bytes it stays 3, the loop writes A1 and B2, and the result reports
    // truncation.
    io_target.SetConvertedLength(bytes);
    io_target.SetLength(bytes);
    AutoPtr<ConversionResult> result;
    if (io_target.GetLength() < bytes)
    {
        bytes = io_target.GetLength();
        io_target.SetLength(bytes);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    unsigned char* target = io_target.GetBuffer();
    for (std::uint32_t i = 0; i < bytes; ++i)
    {
        const int high = HexDigitValue(in_sourcePtr[2 * i]);
        const int low = (high < 0) ? -1 : HexDigitValue(in_sourcePtr[2 * i + 1]);
        if (low < 0)
        {
            // This replaces a pending truncation result, and the bytes decoded so far stay in the
            // target. Digits beyond a truncated length are not examined.
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        }
        target[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return result;
}

}

template <typename T>
AutoPtr<ConversionResult> BinaryCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsBinaryType());
    if constexpr (IsNarrow<T>())
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsWideCharacterType());
    }
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    const EncodingType encoding = in_target.GetMetadata()->GetEncoding();
    const std::uint32_t width = IsNarrow<T>() ? 1 : SqlToSqlImpl::CodeUnitWidth(encoding);
    const std::uint32_t sourceLength = in_source.GetLength();
    // Two digits per byte: 3 source bytes need 6 digits, which is 12 bytes when a code unit is 2
    // bytes wide.
    std::uint32_t digits = 2 * sourceLength;
    in_target.SetConvertedLength(digits * width);
    in_target.SetLength(digits * width);
    AutoPtr<ConversionResult> result;
    if (in_target.GetLength() < digits * width)
    {
        // The even number of digits that fits: whole bytes only.
        digits = (in_target.GetLength() / width) & ~1u;
        // With room for 5 code units, 4 digits are kept, so the text ends after the second source
        // byte and not in the middle of the third.
        in_target.SetLength(digits * width);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    // An empty source, or a target without room for one pair, ends here, before the buffers are
    // required to be non-null.
    if (0 == digits)
    {
        return result;
    }
    const unsigned char* sourcePtr = in_source.GetBuffer();
    ORVEX_ASSERT_THROW(sourcePtr);
    if constexpr (IsNarrow<T>())
    {
        char* targetPtr = reinterpret_cast<char*>(in_target.GetBuffer());
        ORVEX_ASSERT_THROW(targetPtr);
        TypeConverter::ConvertToHexString(sourcePtr, digits / 2, targetPtr, false);
    }
    else
    {
        // The hexadecimal routine writes narrow characters, so wide targets get them through a
        // temporary string that is then widened to the target's encoding.
        std::string text(digits, '\0');
        TypeConverter::ConvertToHexString(sourcePtr, digits / 2, &text[0], false);
        SqlToSqlImpl::WidenText(text.data(), digits, in_target.GetBuffer(), in_target.GetLength(), encoding);
    }
    return result;
}

template <typename T>
AutoPtr<ConversionResult> VarLenToBinCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    if constexpr (IsNarrow<T>())
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsBinaryType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    SqlToSqlImpl::SourceText text;
    if (!text.Read<T>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    return ConvertToBinary(text.text, text.length, in_target);
}

template class BinaryCvt<char*>;
template class BinaryCvt<wchar_t*>;
template class VarLenToBinCvt<char*>;
template class VarLenToBinCvt<wchar_t*>;

}} // namespace Orvex::Support
