// NUMERIC and DECIMAL among themselves, with text and with the other numbers, and the cells of
// the exact-numeric converters.
#include "Support/TypedDataWrapper/Conversions/QELExactNumToQELExactNumCvt.h"

#include <cmath>
#include <type_traits>

#include <sqlext.h>

#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "Support/TypedDataWrapper/Conversions/NumToQELExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/QELExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// Cuts the value to in_scale (toward zero): 22003 when the magnitude overflows, 01S07 by the sign
// of the cut value when a non-zero digit was dropped.
AutoPtr<ConversionResult> FitScale(TDWExactNumericType& io_value, std::int16_t in_scale)
{
    // With equal scales there is nothing to cut, and the value is left as it is.
    if (io_value.GetScale() == in_scale)
    {
        return AutoPtr<ConversionResult>();
    }
    // The sign is saved before SetScale changes the value in place, so an overflow is reported by
    // the sign of the input.
    const bool wasNegative = !io_value.IsPositive();
    bool outOfRange = false;
    const bool dropped = io_value.SetScale(in_scale, outOfRange);
    if (outOfRange)
    {
        return SqlToSqlImpl::OutOfRange(SqlToSqlImpl::OverflowBySign(wasNegative));
    }
    return dropped ? SqlToSqlImpl::Truncated(SqlToSqlImpl::TruncationBySign(!io_value.IsPositive()))
                   : AutoPtr<ConversionResult>();
}

// Views the target's buffer as an exact value. The assertion catches a missing buffer, not a
// target of another type, so callers check the metadata first.
TDWExactNumericType& ExactTarget(SqlData& io_target)
{
    TDWExactNumericType* target = reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer());
    ORVEX_ASSERT_THROW(target);
    return *target;
}

}

// Assigns the number to the target, cuts it to the target's scale and then checks the precision.
// For NUMERIC(4,2), 12.375 becomes 12.37 with a truncation warning, while 123.5 becomes 123.50,
// whose five digits exceed 4 and give 22003. The target is the working storage, so its content is
// no usable result after an error.
template <typename T>
AutoPtr<ConversionResult> ApproxNumToNumeric(const T& in_value, SqlData& io_target)
{
    ORVEX_ASSERT_THROW(io_target.GetMetadata()->IsExactNumericType());
    // A NaN has no decimal value and an infinity none in range.
    if (std::isnan(in_value))
    {
        return SqlToSqlImpl::OutOfRange(Overflow::INVALID);
    }
    if (std::isinf(in_value))
    {
        return SqlToSqlImpl::OutOfRange(SqlToSqlImpl::OverflowBySign(in_value < 0));
    }
    TDWExactNumericType& target = ExactTarget(io_target);
    target = in_value;
    AutoPtr<ConversionResult> result = FitScale(target, io_target.GetMetadata()->GetScale());
    // Only an overflow ends the conversion here. A truncation is kept aside, because the cut value
    // must still pass the precision test, whose error takes the place of the warning.
    if (!result.IsNull() && (CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState()))
    {
        return result;
    }
    // Has to come after FitScale, since changing the scale changes the number of digits.
    if (target.GetPrecision() > io_target.GetMetadata()->GetPrecision())
    {
        return SqlToSqlImpl::OutOfRange(SqlToSqlImpl::OverflowBySign(!target.IsPositive()));
    }
    return result;
}

template AutoPtr<ConversionResult> ApproxNumToNumeric<float>(const float&, SqlData&);
template AutoPtr<ConversionResult> ApproxNumToNumeric<double>(const double&, SqlData&);

// Checks the types and buffers and hands the raw values to ConvertNumeric, which the text
// converter uses as well. A null source returns before either buffer is required.
AutoPtr<ConversionResult> QELExactNumToQELExactNumCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsExactNumericType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsExactNumericType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(sizeof(TDWExactNumericType));
    ORVEX_ASSERT_THROW(in_source.GetBuffer());
    ORVEX_ASSERT_THROW(in_target.GetBuffer());
    return ConvertNumeric(reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer()),
        in_source.GetMetadata()->GetPrecision(), reinterpret_cast<TDWExactNumericType*>(in_target.GetBuffer()),
        in_target.GetMetadata());
}

// Copies the source and fits the copy to the target's scale and precision, leaving the source
// untouched. The unnamed parameter, the source's precision, has no effect, so a caller without one
// can pass 0.
AutoPtr<ConversionResult> QELExactNumToQELExactNumCvt::ConvertNumeric(const TDWExactNumericType* in_sourceData,
    std::int16_t, TDWExactNumericType* io_targetData, const SqlTypeMetadata* in_targetMeta)
{
    ORVEX_ASSERT_THROW(in_sourceData);
    ORVEX_ASSERT_THROW(io_targetData);
    ORVEX_ASSERT_THROW(in_targetMeta);
    ORVEX_ASSERT_THROW(in_targetMeta->IsExactNumericType());
    *io_targetData = *in_sourceData;
    // Read from the source, because the copy's sign may no longer tell once its digits have been
    // cut.
    const bool isNegative = !in_sourceData->IsPositive();
    AutoPtr<ConversionResult> result = FitScale(*io_targetData, in_targetMeta->GetScale());
    // A scale overflow is returned for both types. A DECIMAL target also leaves here with success
    // or a truncation, as SQL lets DECIMAL hold more digits than declared: 123.45 is accepted for
    // DECIMAL(4,2) but gives 22003 for NUMERIC(4,2).
    if ((!result.IsNull() && (CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState())) ||
        (SQL_DECIMAL == in_targetMeta->GetSqlType()))
    {
        return result;
    }
    if (io_targetData->GetPrecision() > in_targetMeta->GetPrecision())
    {
        return SqlToSqlImpl::OutOfRange(SqlToSqlImpl::OverflowBySign(isNegative));
    }
    return result;
}

namespace {

// The text of the value written into the narrow or wide target, sized for all of it.
template <bool WIDE>
AutoPtr<ConversionResult> ExactToText(SqlData& in_source, SqlData& io_target, bool in_keepLeadingZero,
    bool in_truncateZero)
{
    const TDWExactNumericType& value = *reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer());
    // The estimate in characters comes from the value's own precision, not from the metadata. A
    // value of precision 5 asks for 8 characters.
    const std::int32_t room = value.GetPrecision() + 3;
    ORVEX_ASSERT_THROW(room >= 0);
    SingleRowConversionListener listener;
    int length = 0;
    if constexpr (WIDE)
    {
        const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
        // Wide lengths are counted in bytes, so the estimate is multiplied by the unit's width: 8
        // characters at two bytes each ask for 16.
        length = room * static_cast<std::int32_t>(SqlToSqlImpl::CodeUnitWidth(encoding));
        io_target.SetLength(static_cast<std::uint32_t>(length));
        // The granted length replaces the requested one, so the converter is told the real room.
        // The same variable supplies the text's length after the call.
        length = static_cast<int>(io_target.GetLength());
        if (!NumericTypesConversion::ConvertExactNumericToWChar(&value, static_cast<int>(in_source.GetLength()),
                io_target.GetBuffer(), length, encoding, listener, in_keepLeadingZero, in_truncateZero, false))
        {
            // A failed conversion leaves no text, so the room still held in the variable must not
            // be published as a length.
            length = 0;
        }
    }
    else
    {
        io_target.SetLength(static_cast<std::uint32_t>(room));
        length = static_cast<int>(io_target.GetLength());
        if (!NumericTypesConversion::ConvertExactNumericToChar(&value, static_cast<int>(in_source.GetLength()),
                reinterpret_cast<char*>(io_target.GetBuffer()), length, listener, in_keepLeadingZero, in_truncateZero,
                false))
        {
            length = 0;
        }
    }
    // Shrinks the target from the estimate to the text produced, or to 0 after a failure.
    io_target.SetLength(static_cast<std::uint32_t>(length));
    io_target.SetConvertedLength(static_cast<std::uint32_t>(length));
    // The conversion's warnings and errors reach the caller through the listener; the boolean
    // above affects the length alone.
    return listener.TakeResult();
}

}

AutoPtr<ConversionResult> QELExactNumToCharCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsExactNumericType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    return ExactToText<false>(in_source, in_target, m_keepLeadingZero, m_truncateZero);
}

// Asks for both settings once and stores them. The narrow and wide converters read the stored
// values in Convert, so the source must be set before the conversion it is meant to influence.
void SqlToSqlImpl::ExactTextFlags::SetConversionFlagsSource(IConversionFlagsSource* in_flagsSource)
{
    m_keepLeadingZero = AskFlag(in_flagsSource, &IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero);
    m_truncateZero = AskFlag(in_flagsSource, &IConversionFlagsSource::ShouldNumericToStringTruncateZero);
}

AutoPtr<ConversionResult> QELExactNumToWCharCvt::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsExactNumericType());
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsWideCharacterType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    return ExactToText<true>(in_source, in_target, m_keepLeadingZero, m_truncateZero);
}

namespace {

// The trimmed text as an exact value.
AutoPtr<ConversionResult> ReadExactNumeric(const char* in_text, std::uint32_t in_length, TDWExactNumericType& out_value)
{
    // Trimming moves these copies of the pointer and length, so the caller's text stays unchanged.
    const char* text = in_text;
    std::uint32_t length = in_length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // The words for infinity and NaN are recognised before the digits are parsed. They yield 22003
    // with a matching specifier, where the parser's failure could be reported as an invalid
    // character value.
    switch (StringTypesConversion::MatchKeyword(text, length))
    {
        case StringTypesConversion::KEYWORD_POS_INFINITY: return SqlToSqlImpl::OutOfRange(Overflow::TOO_LARGE);
        case StringTypesConversion::KEYWORD_NEG_INFINITY: return SqlToSqlImpl::OutOfRange(Overflow::TOO_SMALL);
        case StringTypesConversion::KEYWORD_NAN: return SqlToSqlImpl::OutOfRange(Overflow::INVALID);
        default: break;
    }
    // The parser signals bad text by an exception. It is turned into a conversion result here, so
    // one malformed value, such as "12x", is reported like any other failed conversion.
    try
    {
        out_value.Set(text, length, true);
    }
    catch (const ErrorException&)
    {
        // The reader marks the value invalid only for too many significant digits.
        return out_value.IsValid() ? ConversionResult::INVALID_CHAR_VAL_FOR_CAST() : SqlToSqlImpl::OutOfRange(Overflow::INVALID);
    }
    return AutoPtr<ConversionResult>();
}

}

// Works in two stages: the text becomes an exact value of its own scale, which ConvertNumeric then
// fits to the target. " 12.345 " into NUMERIC(5,2) gives 12.34 with a truncation warning; into
// NUMERIC(3,2) the four digits left give 22003.
template <typename T>
AutoPtr<ConversionResult> CharToExactNumCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsExactNumericType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    in_target.SetConvertedLength(sizeof(TDWExactNumericType));
    // Holds the narrow form of the source for both template variants, so one parser serves char
    // and wchar_t. It must stay alive until parsing is done.
    SqlToSqlImpl::SourceText text;
    if (!text.Read<T>(in_source))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // Parsing goes into a local value, so text that cannot be read leaves the target's buffer
    // untouched.
    TDWExactNumericType value;
    AutoPtr<ConversionResult> result = ReadExactNumeric(text.text, text.length, value);
    if (!result.IsNull())
    {
        return result;
    }
    return QELExactNumToQELExactNumCvt::ConvertNumeric(&value, 0, &ExactTarget(in_target), in_target.GetMetadata());
}

// T is a tag for the text's width, and these are the two variants Convert distinguishes.
template class CharToExactNumCvt<char*>;
template class CharToExactNumCvt<wchar_t*>;

namespace {

// Sorts the pairs of the exact family by narrowing steps. Text sources come first and are taken to
// have an exact target. Exact sources are then split by target, with other numbers as the
// remainder, and the last branch assumes an exact target for any other source. A pair that breaks
// these assumptions would get the wrong converter, so the tests must keep their order.
template <TDWType S, TDWType T>
struct ExactCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsText(S))
        {
            return &SqlToSqlBuilder<CharToExactNumCvt<SqlReprOf<S>>>;
        }
        else if constexpr (IsExact(S) && IsExact(T))
        {
            return &SqlToSqlBuilder<QELExactNumToQELExactNumCvt>;
        }
        else if constexpr (IsExact(S) && IsNarrowText(T))
        {
            return &SqlToSqlBuilder<QELExactNumToCharCvt>;
        }
        else if constexpr (IsExact(S) && IsWideText(T))
        {
            return &SqlToSqlBuilder<QELExactNumToWCharCvt>;
        }
        else if constexpr (IsExact(S))
        {
            return &SqlToSqlBuilder<QELExactNumToNumCvt<SqlReprOf<T>>>;
        }
        else
        {
            return &SqlToSqlBuilder<NumToQELExactNumCvt<SqlReprOf<S>>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

// Registers the exact family, covering both directions between exact values and text or other
// numbers, through ExactCellBuilder.
void FillSqlToSqlExactCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::EXACT>, ExactCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
