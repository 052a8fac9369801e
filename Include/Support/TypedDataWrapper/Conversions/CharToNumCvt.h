// Narrow text into an integer: blanks around dropped, the infinity and NaN words 22003, then an
// exact decimal read by the integer accessor of the target (the fraction cut toward zero, 01S07 by
// the sign; 22003 by the sign when it does not fit); text that is no decimal 22018.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/QELExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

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
