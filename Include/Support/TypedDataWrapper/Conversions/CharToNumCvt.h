// Narrow text into an integer: blanks around dropped, the infinity and NaN words 22003, then an
// exact decimal read by the integer accessor of the target (the fraction cut toward zero, 01S07 by
// the sign; 22003 by the sign when it does not fit); text that is no decimal 22018.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H

#include <limits>

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/QELExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// An optional sign and 1 to 18 digits, which any 64-bit integer holds; false for any other text.
inline bool ReadPlainInteger(const char* in_text, std::uint32_t in_length, long long& out_value)
{
    std::uint32_t at = (('-' == in_text[0]) || ('+' == in_text[0])) ? 1 : 0;
    if ((at == in_length) || (in_length - at > 18))
    {
        return false;
    }
    long long value = 0;
    for (; at < in_length; ++at)
    {
        const unsigned digit = static_cast<unsigned char>(in_text[at]) - static_cast<unsigned>('0');
        if (digit > 9)
        {
            return false;
        }
        value = value * 10 + digit;
    }
    out_value = ('-' == in_text[0]) ? -value : value;
    return true;
}

// The integer conversion of narrow (Text char*) or wide (wchar_t*) text.
template <typename Text, typename T>
AutoPtr<ConversionResult> TextToInteger(SqlData& in_source, SqlData& io_target)
{
    if (IsNullSource(in_source, io_target))
    {
        return AutoPtr<ConversionResult>();
    }
    io_target.SetConvertedLength(sizeof(T));
    SourceText source;
    if (!source.Read<Text>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const char* text = source.text;
    std::uint32_t length = source.length;
    if (!TrimBlanks(text, length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    long long integer = 0;
    if (ReadPlainInteger(text, length, integer))
    {
        // Digits alone need no exact decimal: the same value, range and (no) fraction.
        if ((integer < static_cast<long long>(std::numeric_limits<T>::min())) ||
            ((integer > 0) && (static_cast<unsigned long long>(integer) >
                                  static_cast<unsigned long long>(std::numeric_limits<T>::max()))))
        {
            return OutOfRange(OverflowBySign(integer < 0));
        }
        WriteValue<T>(io_target, static_cast<T>(integer));
        return AutoPtr<ConversionResult>();
    }
    switch (StringTypesConversion::MatchKeyword(text, length))
    {
        case StringTypesConversion::KEYWORD_POS_INFINITY: return OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
        case StringTypesConversion::KEYWORD_NEG_INFINITY: return OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        case StringTypesConversion::KEYWORD_NAN: return OutOfRange(TypeConversionOverflowSpecifier::INVALID);
        default: break;
    }
    const TDWExactNumericType value(text, length, false);
    if (!value.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    return StoreExactNumeric<T>(value, io_target);
}

} // namespace SqlToSqlImpl

template <typename T>
class CharToNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType());
        return SqlToSqlImpl::TextToInteger<char*, T>(in_source, in_target);
    }
};

}} // namespace Orvex::Support

#endif
