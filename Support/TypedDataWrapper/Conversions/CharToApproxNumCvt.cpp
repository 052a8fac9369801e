// Text into numbers, and the cells of the text-to-number converters.
#include "Support/TypedDataWrapper/Conversions/CharToApproxNumCvt.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/CharToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/Conversions/WCharToNumCvt.h"

namespace Orvex { namespace Support {

// Reads text as a keyword or a number and stores it as T. Parsing is done in double even for
// float, so the range is checked before narrowing. The output is written only on success, and a
// null out_value turns the call into a pure check.
template <typename T>
AutoPtr<ConversionResult> StringToApproxNum(const char* in_strValue, std::uint32_t in_length, T* out_value)
{
    ORVEX_ASSERT_THROW(in_strValue || (0 == in_length));
    const char* text = in_strValue;
    std::uint32_t length = in_length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    T value = 0;
    // Keywords are matched before parsing, so a spelled-out infinity or NaN is stored as such and
    // does not reach the overflow test below.
    switch (StringTypesConversion::MatchKeyword(text, length))
    {
        case StringTypesConversion::KEYWORD_POS_INFINITY: value = std::numeric_limits<T>::infinity(); break;
        case StringTypesConversion::KEYWORD_NEG_INFINITY: value = -std::numeric_limits<T>::infinity(); break;
        case StringTypesConversion::KEYWORD_NAN: value = std::numeric_limits<T>::quiet_NaN(); break;
        default:
        {
            bool failed = false;
            const double parsed =
                NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text, length, false, &failed);
            if (failed)
            {
                return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
            }
            const double smallest = std::numeric_limits<T>::min();
            const double largest = std::numeric_limits<T>::max();
            // Magnitudes below the smallest normal T become plain zero without a warning. For
            // float, "1e-40" gives 0, and "-1e-40" gives 0 without its sign.
            if ((-smallest < parsed) && (parsed < smallest))
            {
                value = 0;
            }
            else if (std::is_same<T, float>::value ? !(std::fabs(parsed) <= largest) : std::isinf(parsed))
            {
                return SqlToSqlImpl::OutOfRange(('-' == text[0]) ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                                 : TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            else
            {
                value = static_cast<T>(parsed);
            }
            break;
        }
    }
    if (nullptr != out_value)
    {
        // Copying bytes avoids assuming that the caller's buffer is aligned for T.
        std::memcpy(out_value, &value, sizeof(T));
    }
    return AutoPtr<ConversionResult>();
}

// The template's body lives in this source file, so other sources can link only to the forms
// instantiated here.
template AutoPtr<ConversionResult> StringToApproxNum<float>(const char*, std::uint32_t, float*);
template AutoPtr<ConversionResult> StringToApproxNum<double>(const char*, std::uint32_t, double*);

namespace {

// Text selects how the source is read and T what is stored. The fixed converted length is set
// before parsing, so it is in place even when the text is rejected.
template <typename Text, typename T>
AutoPtr<ConversionResult> TextToApproxNum(SqlData& in_source, SqlData& io_target)
{
    if (SqlToSqlImpl::IsNullSource(in_source, io_target))
    {
        return AutoPtr<ConversionResult>();
    }
    io_target.SetConvertedLength(sizeof(T));
    SqlToSqlImpl::SourceText text;
    if (!text.Read<Text>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The number is written straight into the target's buffer, which must therefore have room for
    // sizeof(T) bytes.
    return StringToApproxNum<T>(text.text, text.length, reinterpret_cast<T*>(io_target.GetBuffer()));
}

}

template <typename T>
AutoPtr<ConversionResult> CharToApproxNumCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsApproximateNumericType());
    return TextToApproxNum<char*, T>(in_source, in_target);
}

template <typename T>
AutoPtr<ConversionResult> WCharToApproxNumCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsApproximateNumericType());
    return TextToApproxNum<wchar_t*, T>(in_source, in_target);
}

template class CharToApproxNumCvt<float>;
template class CharToApproxNumCvt<double>;
template class WCharToApproxNumCvt<float>;
template class WCharToApproxNumCvt<double>;

namespace {

// Picks the converter for one pair of types. The source matters only for its text width, the
// target for its C++ representation.
template <TDWType S, TDWType T>
struct TextToNumberCellBuilder
{
    typedef SqlReprOf<T> Target;

    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        constexpr bool wide = IsWideText(S);
        // The compile-time branch keeps approximate converters from being instantiated for exact
        // targets and the reverse. Inside a branch both text widths are instantiated and one
        // address is kept.
        if constexpr (IsApprox(T))
        {
            return wide ? &SqlToSqlBuilder<WCharToApproxNumCvt<Target>> : &SqlToSqlBuilder<CharToApproxNumCvt<Target>>;
        }
        else
        {
            return wide ? &SqlToSqlBuilder<WCharToNumCvt<Target>> : &SqlToSqlBuilder<CharToNumCvt<Target>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

// Fills the cells of this family alone. The builder does not check that S is text, so the cell set
// must contain only text sources.
void FillSqlToSqlTextToNumberCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::TEXT_TO_NUMBER>, TextToNumberCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
