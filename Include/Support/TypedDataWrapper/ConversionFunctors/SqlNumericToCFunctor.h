// SQL NUMERIC and DECIMAL to C text, bit, integers, floating point, NUMERIC and single-field
// intervals. Text keeps the scale's digits and is cut with 01004 (the full length reported);
// numbers out of range are 22003, dropped fractions 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMERICTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMERICTOCFUNCTOR_H

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support { namespace Impl { namespace NumericTypesConversion {

// The value as text into a character buffer of the encoding (see the header comment).
void ConvertExactNumericToText(const TDWExactNumericType& in_value, unsigned char* in_target,
    std::int32_t& io_targetLength, EncodingType in_encoding, bool in_keepLeadingZero, bool in_truncateZero,
    IConversionListener& in_listener);

// Writes a value's text as ConvertExactNumericToText made it (in_integerDigits before the point,
// none for a value below 1 that starts with the point), with the same length and outcomes.
void WriteExactNumericText(const char* in_text, std::int32_t in_length, std::int32_t in_integerDigits,
    bool in_isNegative, bool in_isZero, unsigned char* in_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, IConversionListener& in_listener);

// Takes no length, as do the three declarations after it: the caller sets the fixed size of the
// target first.
void ConvertExactNumericToBit(const TDWExactNumericType& in_value, unsigned char* in_target,
    IConversionListener& in_listener);

// in_isDouble selects between a double and a float target, matching the 8 or 4 bytes the caller
// reports.
void ConvertExactNumericToApprox(const TDWExactNumericType& in_value, unsigned char* in_target, bool in_isDouble,
    IConversionListener& in_listener);

// The precision and scale are those of the C target, taken from its metadata.
void ConvertToExactNumeric(const TDWExactNumericType& in_value, unsigned char* in_target, std::int16_t in_precision,
    std::int16_t in_scale, IConversionListener& in_listener);

// The C type is an ordinary argument here, not a template parameter, so one function serves the
// interval kinds.
void ConvertExactNumericToInterval(const TDWExactNumericType& in_value, TDWType in_c, std::int32_t in_leadingPrecision,
    std::int16_t in_secondsPrecision, unsigned char* in_target, IConversionListener& in_listener);

// The integral part at the width of T, 22003 or 01S07 by the value's sign.
template <typename T>
void ConvertExactNumericToInteger(const TDWExactNumericType& in_value, unsigned char* in_target,
    IConversionListener& in_listener)
{
    // Starts as false because it is tested below whatever the getter does with it.
    bool overflow = false;
    T value = 0;
    // The getter is chosen by the exact type of T, so overflow is judged at the target's own
    // width. The last branch takes whatever is not listed, which is right for std::uint64_t only:
    // a new T needs a branch of its own.
    if constexpr (std::is_same<T, std::int8_t>::value) value = in_value.GetInt8(overflow);
    else if constexpr (std::is_same<T, std::uint8_t>::value) value = in_value.GetUInt8(overflow);
    else if constexpr (std::is_same<T, std::int16_t>::value) value = in_value.GetInt16(overflow);
    else if constexpr (std::is_same<T, std::uint16_t>::value) value = in_value.GetUInt16(overflow);
    else if constexpr (std::is_same<T, std::int32_t>::value) value = in_value.GetInt32(overflow);
    else if constexpr (std::is_same<T, std::uint32_t>::value) value = in_value.GetUInt32(overflow);
    else if constexpr (std::is_same<T, std::int64_t>::value) value = in_value.GetInt64(overflow);
    else value = in_value.GetUInt64(overflow);
    // The store comes before the overflow test, so on 22003 the target has already been
    // overwritten with what the getter returned. Callers must go by the posted error, not by the
    // bytes.
    if (nullptr != in_target)
    {
        std::memcpy(in_target, &value, sizeof(value));
    }
    const bool positive = in_value.IsPositive();
    // Overflow hides a lost fraction: 300.5 into std::int8_t posts only TOO_LARGE. In range, 12.5
    // is posted as ROUNDED_DOWN and -12.5 as ROUNDED_UP, since the integral part lies nearer zero.
    if (overflow)
    {
        PostOutOfRange(in_listener,
            positive ? TypeConversionOverflowSpecifier::TOO_LARGE : TypeConversionOverflowSpecifier::TOO_SMALL);
    }
    else if (in_value.HasFraction())
    {
        PostFractionalTruncation(in_listener, positive ? TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN
                                                       : TypeConversionFractionalTruncationSpecifier::ROUNDED_UP);
    }
}

} // namespace NumericTypesConversion

// The call operator picks one NumericTypesConversion function from the C type at compile time. For
// targets of fixed size it sets the length itself; for text it leaves the length to the function.
// The null test is left to the functions as well, so the target is passed on unchecked.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::EXACT_TO_C, SQL, C>
{
public:
    // The two zero-handling flags matter to text alone, so the flags source is not consulted for
    // other targets and both stay false. The metadata's encoding is used for wide text only.
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_targetEncoding((TDW_C_WCHAR == C) ? in_cMetadata.GetEncoding() : ENC_US_ASCII),
          m_cPrecision(in_cMetadata.GetPrecision()),
          m_cScale(in_cMetadata.GetScale()),
          m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision()),
          m_keepLeadingZero(SqlToCTypes::IsCText(C) &&
              ReadConversionFlag(in_sqlMetadata, in_flagsSource,
                  &IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
          m_truncateZero(SqlToCTypes::IsCText(C) &&
              ReadConversionFlag(in_sqlMetadata, in_flagsSource,
                  &IConversionFlagsSource::ShouldNumericToStringTruncateZero))
    {
    }

    // The source must point to a living TDWExactNumericType object, not to raw number bytes as in
    // the integer functors.
    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        using namespace NumericTypesConversion;
        // The holder keeps the value object itself.
        const TDWExactNumericType& value = *static_cast<const TDWExactNumericType*>(in_source);
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (SqlToCTypes::IsCText(C))
        {
            // No capacity is stored in this class, so the length passed by reference is the only
            // size the function gets. It must reach the call unchanged.
            ConvertExactNumericToText(value, target, io_targetLength, m_targetEncoding, m_keepLeadingZero,
                m_truncateZero, in_listener);
        }
        else if constexpr (TDW_C_BIT == C)
        {
            io_targetLength = 1;
            ConvertExactNumericToBit(value, target, in_listener);
        }
        else if constexpr ((TDW_C_FLOAT == C) || (TDW_C_DOUBLE == C))
        {
            // These sizes must agree with the flag passed on the next line, which decides how wide
            // a value is written.
            io_targetLength = (TDW_C_DOUBLE == C) ? 8 : 4;
            ConvertExactNumericToApprox(value, target, TDW_C_DOUBLE == C, in_listener);
        }
        else if constexpr (TDW_C_NUMERIC == C)
        {
            io_targetLength = sizeof(SQL_NUMERIC_STRUCT);
            ConvertToExactNumeric(value, target, m_cPrecision, m_cScale, in_listener);
        }
        else if constexpr (SqlToCTypes::IsCInterval(C))
        {
            io_targetLength = INTERVAL_STRUCT_SIZE;
            // The C precision is handed over as the seconds precision here; the leading field has
            // its own.
            ConvertExactNumericToInterval(value, C, m_cLeadingPrecision, m_cPrecision, target, in_listener);
        }
        else
        {
            // Only the C integer types are left. TDW_C_BINARY does not get here, as SqlToCFamilyOf
            // sends it to FIXED_TO_BINARY, and CNumberType has no entry for it.
            typedef typename CNumberType<C>::type Target;
            io_targetLength = sizeof(Target);
            ConvertExactNumericToInteger<Target>(value, target, in_listener);
        }
    }

private:
    EncodingType m_targetEncoding;
    // Has two meanings by target: the decimal precision for TDW_C_NUMERIC and the seconds
    // precision for intervals.
    std::int16_t m_cPrecision;
    std::int16_t m_cScale;
    std::int32_t m_cLeadingPrecision;
    bool m_keepLeadingZero;
    bool m_truncateZero;
};

}}} // namespace Orvex::Support::Impl

#endif
