/*
 * Converts C floating-point values to SQL text, bits, reals, single-field intervals and exact
 * numerics. Floats arrive widened to double, and where it matters in_isFloat tells them apart, so
 * that digits and arithmetic follow the original width. A value outside the target's range is
 * posted and in most paths leaves the target unwritten, but narrowing to real stores an infinity.
 * When only fraction digits are lost, the shortened value is stored first and the truncation
 * posted afterwards.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlApproxNumFunctor.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl { namespace CToSqlApproxNum {

namespace {

void PostOutOfRange(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}

// Dropping digits moves a value toward zero, which is up for a negative value and down for a
// positive one.
void PostFractionalTruncation(IConversionListener& in_listener, bool in_isNegative)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(in_isNegative
            ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
            : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
}

// How many characters of the text of in_length go into in_room characters: the whole text, a cut
// of its fraction digits (out_cut), or none (-1, 22003 posted).
std::int32_t FitText(std::int32_t in_length, std::int32_t in_integerWidth, std::int32_t in_room, bool& out_cut,
    IConversionListener& in_listener)
{
    // For "123.456" the integer width is 3: room for 5 characters keeps "123.4" and reports a cut,
    // while room for 2 gives -1, because "12" would be a different number.
    out_cut = false;
    if (in_length <= in_room)
    {
        return in_length;
    }
    // A special value, an integral part or an exponent form (all of whose text is its integer
    // width) that does not fit would change the value: nothing is written.
    if (in_room < in_integerWidth)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return -1;
    }
    out_cut = true;
    return in_room;
}

// The decimal value of a finite float or double: its shortest text that reads back as it, as the
// SQL-to-C direction takes it, not the binary expansion cut at 9 or 17 digits.
TDWExactNumericType ShortestDecimal(double in_value, bool in_isFloat)
{
    char digits[32];
    std::int32_t exponent = 0;
    const std::int32_t count = ApproxNumTypesConversion::ShortestDigits(in_value, in_isFloat, digits, exponent);
    unsigned long long magnitude = 0;
    // The digits are gathered into one integer and the exponent becomes the scale: 12.5 has digits
    // 125 and exponent -1, giving 125 at scale 1. The shortest text of a double has at most 17
    // significant digits, so 64 bits hold it.
    for (std::int32_t i = 0; i < count; ++i)
    {
        magnitude = magnitude * 10 + static_cast<unsigned long long>(digits[i] - '0');
    }
    return TDWExactNumericType(magnitude, -exponent, static_cast<std::int16_t>(std::signbit(in_value) ? -1 : 1));
}

} // namespace

// Writes at most in_limit characters without a terminator. io_length is only an output here: the
// characters kept, or 0 when the value was refused.
void ConvertToNarrowChar(double in_value, bool in_isFloat, char* out_target, std::int32_t in_limit,
    std::int32_t& io_length, IConversionListener& in_listener)
{
    char text[32];
    std::int32_t integerWidth = 0;
    const std::int32_t length = ApproxNumTypesConversion::FormatApproxNumber(in_value, in_isFloat, text, integerWidth);
    // The fit is judged also without a buffer: a limit of 0 leaves the converter none.
    bool cut = false;
    const std::int32_t kept = FitText(length, integerWidth, in_limit, cut, in_listener);
    if (kept < 0)
    {
        io_length = 0;
        return;
    }
    if (nullptr != out_target)
    {
        std::memcpy(out_target, text, static_cast<std::size_t>(kept));
    }
    // The bytes written, so that no reader goes past them.
    io_length = kept;
    if (cut)
    {
        PostFractionalTruncation(in_listener, in_value < 0);
    }
}

void ConvertToWideChar(double in_value, bool in_isFloat, void* out_target, std::int32_t in_limit,
    EncodingType in_encoding, std::int32_t& io_length, IConversionListener& in_listener)
{
    char text[32];
    std::int32_t integerWidth = 0;
    const std::int32_t length = ApproxNumTypesConversion::FormatApproxNumber(in_value, in_isFloat, text, integerWidth);
    const std::int32_t width = CToSqlCodeUnitWidth(in_encoding);
    bool cut = false;
    // The limit is in bytes while the fit is judged in characters. Rounding down avoids half a
    // code unit: 11 bytes at width 2 leave room for 5 characters.
    const std::int32_t kept = FitText(length, integerWidth, in_limit / width, cut, in_listener);
    if (kept < 0)
    {
        io_length = 0;
        return;
    }
    if (nullptr != out_target)
    {
        CToSqlWidenAscii(text, kept, out_target, kept * width, in_encoding);
    }
    io_length = width * kept;
    if (cut)
    {
        PostFractionalTruncation(in_listener, in_value < 0);
    }
}

void ConvertToBit(double in_value, void* out_target, IConversionListener& in_listener)
{
    unsigned char* target = static_cast<unsigned char*>(out_target);
    // NaN must be caught first: every later comparison with it is false, so it would fall through
    // and be stored as 1.
    if (NumberConverter::IsNan(in_value))
    {
        // NaN is no bit value.
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    if (in_value >= 2.0)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    // Negative zero is not below 0.0, so it passes here and is stored as 0.
    if (in_value < 0.0)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    // Exactly 0 and 1 are stored without a post. Other values in range lose their fraction, so 0.5
    // gives 0 and 1.5 gives 1, both with a truncation posted.
    if ((0.0 == in_value) || (1.0 == in_value))
    {
        *target = static_cast<unsigned char>(in_value);
        return;
    }
    *target = (in_value < 1.0) ? 0 : 1;
    in_listener.Post(
        ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
}

// The range is tested in double before the cast, since casting a value beyond the float range is
// undefined. NaN fails both comparisons, so it is stored as NaN and nothing is posted. The target
// is written even when an overflow is posted.
void ConvertDoubleToReal(double in_value, void* out_target, IConversionListener& in_listener)
{
    const double largest = static_cast<double>(FLT_MAX);
    // Beyond the float range the narrowed value is an infinity of the same sign.
    const float value = (in_value > largest) ? HUGE_VALF
        : ((in_value < -largest) ? -HUGE_VALF : static_cast<float>(in_value));
    std::memcpy(out_target, &value, sizeof(value));
    if (in_value > largest)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    else if (in_value < -largest)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
    }
}

void ConvertToSingleFieldInterval(double in_value, bool in_isFloat, TDWType in_sqlType,
    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* out_target,
    IConversionListener& in_listener)
{
    if (NumberConverter::IsNan(in_value))
    {
        // NaN has no field value.
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier::INVALID));
        return;
    }
    const bool negative = in_value < 0;
    const double magnitude = std::fabs(in_value);
    // This bound has to come before the cast to a 32-bit integer, which is undefined for larger
    // values or infinity. It works on the magnitude, so both signs are treated alike.
    const bool tooLarge = in_isFloat ? (static_cast<float>(magnitude) > 1000000000.0f) : (magnitude > 999999999.0);
    if (tooLarge)
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier::TOO_LARGE));
        return;
    }
    const std::uint32_t whole = static_cast<std::uint32_t>(magnitude);
    // The whole part must fit the leading precision: 100.5 has three whole digits and fails a
    // precision of 2.
    if (static_cast<std::int32_t>(NumberConverter::Integer_Only_Impl<unsigned int>::GetNumberOfDigits(whole)) >
        in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier::TOO_LARGE));
        return;
    }
    if (TDW_SQL_INTERVAL_SECOND != in_sqlType)
    {
        TDWSingleFieldInterval interval;
        interval.m_value = whole;
        interval.m_isNegative = negative;
        std::memcpy(out_target, &interval, sizeof(interval));
        // A unit other than seconds has no place for a fraction, so 1.5 hours are stored as 1 and
        // the loss is posted.
        if (magnitude != static_cast<double>(whole))
        {
            in_listener.Post(
                ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
        }
        return;
    }
    // The clamp keeps the table index between 0 and 9, and nine fraction digits still fit in 32
    // bits.
    const std::int32_t digits = (in_fractionPrecision < 0) ? 0 : ((in_fractionPrecision > 9) ? 9 : in_fractionPrecision);
    std::uint32_t fraction = 0;
    bool remainder = false;
    // A float is scaled in float arithmetic, so that its widening error does not look like lost
    // digits. For 0.1 at one digit the product rounds to exactly 1, whereas in double it would be
    // about 1.000000015 and leave a false remainder.
    if (in_isFloat)
    {
        const float single = static_cast<float>(magnitude);
        const float scaled = (single - static_cast<float>(whole)) * static_cast<float>(DECIMAL_POWERS[digits]);
        fraction = static_cast<std::uint32_t>(scaled);
        remainder = scaled != static_cast<float>(fraction);
    }
    else
    {
        const double scaled = (magnitude - static_cast<double>(whole)) * static_cast<double>(DECIMAL_POWERS[digits]);
        fraction = static_cast<std::uint32_t>(scaled);
        remainder = scaled != static_cast<double>(fraction);
    }
    TDWSecondInterval interval;
    interval.m_second = whole;
    interval.m_fraction = fraction;
    interval.m_isNegative = negative;
    std::memcpy(out_target, &interval, sizeof(interval));
    if (remainder)
    {
        in_listener.Post(
            ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier::ROUNDED_UP));
    }
}

// Takes the shortest decimal of the value, brings it to the target's scale, checks the precision
// and only then stores it. Each refusal returns before the target is touched.
void ConvertToExact(double in_value, bool in_isFloat, std::int16_t in_precision, std::int16_t in_scale,
    bool in_round, void* out_target, IConversionListener& in_listener)
{
    if (!std::isfinite(in_value))
    {
        // NaN and the infinities have no exact value.
        PostOutOfRange(in_listener, NumberConverter::IsNan(in_value)
                ? TypeConversionOverflowSpecifier::INVALID
                : ((in_value > 0) ? TypeConversionOverflowSpecifier::TOO_LARGE
                                  : TypeConversionOverflowSpecifier::TOO_SMALL));
        return;
    }
    TDWExactNumericType value = ShortestDecimal(in_value, in_isFloat);
    bool cut = false;
    if (value.GetScale() != in_scale)
    {
        try
        {
            // Rounding reports no loss, whereas SetScale tells whether digits were dropped, so a
            // truncation is posted only when in_round is false.
            if (in_round)
            {
                value.Round(in_scale);
            }
            else
            {
                cut = value.SetScale(in_scale);
            }
        }
        catch (const std::exception&)
        {
            PostOutOfRange(in_listener, value.IsPositive() ? TypeConversionOverflowSpecifier::TOO_LARGE
                                                           : TypeConversionOverflowSpecifier::TOO_SMALL);
            return;
        }
    }
    // The precision is checked after rescaling because rounding can add a digit: 9.99 at scale 1
    // becomes 10.0, which needs a precision of 3.
    if (in_precision < value.GetPrecision())
    {
        PostOutOfRange(in_listener, value.IsPositive() ? TypeConversionOverflowSpecifier::TOO_LARGE
                                                       : TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    *static_cast<TDWExactNumericType*>(out_target) = value;
    if (cut)
    {
        PostFractionalTruncation(in_listener, !value.IsPositive());
    }
}

}}}} // namespace Orvex::Support::Impl::CToSqlApproxNum
