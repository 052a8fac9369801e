// Text into BIT, exact numbers into BIT, and the cells of the BIT converters.
#include "Support/TypedDataWrapper/Conversions/CharToBitCvt.h"

#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

// Reduces an exact number to a bit. Exactly 0 and 1 pass without a warning, so "1.0" is clean; the
// unnamed scale argument is not used. On a range error out_bit is left untouched.
template <>
AutoPtr<ConversionResult> NumToBitHelper<TDWExactNumericType>(const TDWExactNumericType& in_value, std::int16_t,
    unsigned char& out_bit)
{
    if (in_value == 0)
    {
        out_bit = 0;
        return AutoPtr<ConversionResult>();
    }
    if (in_value == 1)
    {
        out_bit = 1;
        return AutoPtr<ConversionResult>();
    }
    // Tested before the fractional case, so -0.5 is too small and is not cut to 0.
    if (in_value < 0)
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
    }
    if (in_value >= 2)
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    // Only fractions between 0 and 2 get here: 0.5 stores 0 and 1.9 stores 1, both with a
    // rounded-down warning.
    out_bit = (in_value < 1) ? 0 : 1;
    return SqlToSqlImpl::Truncated(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
}

namespace {

AutoPtr<ConversionResult> StringToBit(const char* in_strValue, std::uint32_t in_length, unsigned char& out_bit)
{
    ORVEX_ASSERT_THROW(in_strValue || (0 == in_length));
    const char* text = in_strValue;
    std::uint32_t length = in_length;
    // Text that the trim rejects is reported as out of range here, whereas StringToApproxNum calls
    // it an invalid character value.
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    // A lone digit 0 or 1 is answered without building an exact number.
    if ((1 == length) && (('0' == text[0]) || ('1' == text[0])))
    {
        out_bit = static_cast<unsigned char>(text[0] - '0');
        return AutoPtr<ConversionResult>();
    }
    // Infinity and NaN keywords have no exact form, so they are reported as out of range before
    // the numeric parser could call them malformed.
    if (StringTypesConversion::KEYWORD_NONE != StringTypesConversion::MatchKeyword(text, length))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    const TDWExactNumericType value(text, length, false);
    if (!value.IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The value is already in the exact number, so the helper's ignored scale is passed as 0.
    return NumToBitHelper<TDWExactNumericType>(value, 0, out_bit);
}

}

template <typename T>
AutoPtr<ConversionResult> CharToBitCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(TDW_SQL_BIT == in_target.GetMetadata()->GetTDWType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(1);
    SqlToSqlImpl::SourceText text;
    if (!text.Read<T>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The first byte of the target's buffer is passed by reference, so the bit is stored in place.
    return StringToBit(text.text, text.length, *in_target.GetBuffer());
}

template class CharToBitCvt<char*>;
template class CharToBitCvt<wchar_t*>;

namespace {

// The order of the tests decides the converter: text sources first, then a BIT source, whose
// converter depends on the target type. The remaining sources are numbers going into BIT, and
// whatever is not approximate is taken as exact.
template <TDWType S, TDWType T>
struct BitCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsText(S))
        {
            return &SqlToSqlBuilder<CharToBitCvt<SqlReprOf<S>>>;
        }
        else if constexpr (TDW_SQL_BIT == S)
        {
            return &SqlToSqlBuilder<BitCvt<SqlReprOf<T>>>;
        }
        else if constexpr (IsApprox(S))
        {
            return &SqlToSqlBuilder<ApproxNumToBitCvt<SqlReprOf<S>>>;
        }
        else
        {
            return &SqlToSqlBuilder<NumToBitCvt<SqlReprOf<S>>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

// Covers both directions in one pass, since the family's cells include pairs that start from BIT
// as well as pairs that end in it.
void FillSqlToSqlBitCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::BIT>, BitCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
