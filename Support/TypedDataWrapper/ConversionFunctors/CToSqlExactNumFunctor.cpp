/*
 * Converts exact numeric and integer values into the exact numeric, bit, floating-point and
 * second-interval forms of a SQL parameter. Results go straight into out_target and problems go to
 * the listener. A diagnostic does not by itself mean that the target was left alone: some paths
 * refuse the value before writing, while others write first and then report, so both effects have
 * to be kept when a path is changed.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlExactNumFunctor.h"

#include <cstring>
#include <exception>

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"

namespace Orvex { namespace Support { namespace Impl { namespace CToSqlExactNum {

namespace {

TypeConversionOverflowSpecifier BySign(bool in_isNegative)
{
    return in_isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE;
}

// Zero is ruled out first, so it counts as not negative whatever IsPositive says of it.
bool IsNegative(const TDWExactNumericType& in_value)
{
    return !in_value.IsZero() && !in_value.IsPositive();
}

// Copied as bytes, so out_target needs room for a TDWSecondInterval but no particular alignment.
void WriteSecond(std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative, void* out_target)
{
    TDWSecondInterval interval;
    interval.m_second = in_second;
    interval.m_fraction = in_fraction;
    interval.m_isNegative = in_isNegative;
    std::memcpy(out_target, &interval, sizeof(interval));
}

} // namespace

// The value is taken by copy because rescaling changes it in place.
void ConvertNumericToExact(TDWExactNumericType in_value, std::int16_t in_cPrecision, std::int16_t in_sqlPrecision,
    std::int16_t in_sqlScale, bool in_checkPrecision, void* out_target, IConversionListener& in_listener)
{
    if (in_value.GetScale() != in_sqlScale)
    {
        bool outOfRange = false;
        const bool dropped = in_value.SetScale(in_sqlScale, outOfRange);
        // Digits lost to the column's scale are an error here, just like an overflow, and nothing
        // is written.
        if (dropped || outOfRange)
        {
            in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(BySign(IsNegative(in_value))));
            return;
        }
    }
    // Measured after rescaling. With a C precision of 10 and a column precision of 5, a value of
    // precision 7 is refused; with a column precision of 10 or more the value's own precision is
    // not looked at.
    if (in_checkPrecision && (in_sqlPrecision < in_cPrecision) && (in_sqlPrecision < in_value.GetPrecision()))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(BySign(IsNegative(in_value))));
        return;
    }
    *static_cast<TDWExactNumericType*>(out_target) = in_value;
}

// The value is stored before its precision is checked, so the target is filled even when the
// diagnostic is posted.
void ConvertIntegerToExact(const TDWExactNumericType& in_value, std::int16_t in_sqlPrecision, void* out_target,
    IConversionListener& in_listener)
{
    *static_cast<TDWExactNumericType*>(out_target) = in_value;
    if (in_value.GetPrecision() > in_sqlPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
    }
}

// The order of the tests matters: exact 0 and 1 leave first, then the values out of range, so the
// last two branches see just fractions. 0.5 is stored as 0 and 1.5 as 1, both with a truncation
// posted; -0.5 and 2 are refused and leave the target as it was.
void ConvertNumericToBit(const TDWExactNumericType& in_value, void* out_target, IConversionListener& in_listener)
{
    unsigned char* target = static_cast<unsigned char*>(out_target);
    if (in_value == 0)
    {
        *target = 0;
    }
    else if (in_value == 1)
    {
        *target = 1;
    }
    else if (in_value < 0)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_SMALL));
    }
    else if (in_value >= 2)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_LARGE));
    }
    else if (in_value < 1)
    {
        *target = 0;
        in_listener.Post(
            ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier::ROUNDED_UP));
    }
    else
    {
        *target = 1;
        in_listener.Post(
            ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
    }
}

void ConvertNumericToApprox(const TDWExactNumericType& in_value, bool in_isDouble, void* out_target,
    IConversionListener& in_listener)
{
    bool overflow = false;
    if (in_isDouble)
    {
        const double value = in_value.GetDouble(overflow);
        std::memcpy(out_target, &value, sizeof(value));
    }
    else
    {
        const float value = in_value.GetSingle(overflow);
        std::memcpy(out_target, &value, sizeof(value));
    }
    // The result has already been copied to the target when an overflow is posted.
    if (overflow)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(BySign(IsNegative(in_value))));
    }
}

void ConvertNumericToSecond(TDWExactNumericType in_value, std::int32_t in_leadingPrecision,
    std::int16_t in_fractionPrecision, void* out_target, IConversionListener& in_listener)
{
    const bool negative = IsNegative(in_value);
    if (negative)
    {
        -in_value;
    }
    bool overflow = false;
    const std::uint32_t whole = in_value.GetUInt32(overflow);
    // Two limits apply: nine digits at most, and no more digits than the leading precision. With a
    // leading precision of 4, 12345 is refused.
    if (overflow || (whole > 999999999u) ||
        (static_cast<std::int32_t>(NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(whole)) >
            in_leadingPrecision))
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(BySign(negative)));
        return;
    }
    std::uint32_t fraction = 0;
    bool truncated = false;
    if (in_value.GetScale() > 0)
    {
        bool fractionOverflow = false;
        const std::uint16_t digits = static_cast<std::uint16_t>(
            (in_fractionPrecision < 0) ? 0 : ((in_fractionPrecision > 9) ? 9 : in_fractionPrecision));
        fraction = in_value.GetFraction(truncated, fractionOverflow, digits);
    }
    WriteSecond(whole, fraction, negative, out_target);
    if (truncated)
    {
        // Dropping digits moves a value towards zero, which is upwards for a negative one: -1.25
        // becomes -1.2.
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(negative
                ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
    }
}

// The sign comes apart from the magnitude. When in_isWide is false just the digit count is
// checked, so the magnitude must fit 32 bits for the narrowing at the end to keep it.
void ConvertIntegerToSecond(bool in_isNegative, std::uint64_t in_magnitude, bool in_isWide,
    std::int32_t in_leadingPrecision, void* out_target, IConversionListener& in_listener)
{
    const std::int32_t digits = static_cast<std::int32_t>(
        NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(in_magnitude));
    if ((digits > in_leadingPrecision) || (in_isWide && (in_magnitude > 999999999u)))
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(BySign(in_isNegative)));
        return;
    }
    WriteSecond(static_cast<std::uint32_t>(in_magnitude), 0, in_isNegative, out_target);
}

}}}} // namespace Orvex::Support::Impl::CToSqlExactNum
