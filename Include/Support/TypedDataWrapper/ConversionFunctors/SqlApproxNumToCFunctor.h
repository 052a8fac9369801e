// SQL REAL, FLOAT and DOUBLE to C numbers, single-field intervals and text. A value is compared
// with the target's range before anything is cut: out of range is 22003 (22015 for intervals),
// a lost fraction 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLAPPROXNUMTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLAPPROXNUMTOCFUNCTOR_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericStructWriter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl {

namespace ApproxNumTypesConversion {

// Cutting toward zero makes a negative value larger and a positive one smaller, so the direction
// depends on the sign alone: -2.7 becomes -2 (ROUNDED_UP), 2.7 becomes 2 (ROUNDED_DOWN).
inline TypeConversionFractionalTruncationSpecifier FractionSpecifier(bool in_isNegative)
{
    return in_isNegative ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                         : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN;
}

// Writes the value truncated toward zero into an integer of type I, or posts 22003 when it is
// outside I's range (NaN included) and answers false.
template <typename F, typename I>
bool ConvertToInt(F in_value, I& out_value, IConversionListener& in_listener)
{
    // NaN has to be caught first. Its comparisons with the limits below are false, so it would
    // pass both range checks and reach the integer cast, which is undefined for it.
    if (std::isnan(in_value))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return false;
    }
    // The number of value bits without the sign: 31 for a signed 32-bit integer, 32 for an
    // unsigned one. It decides which form of the upper limit can be compared exactly.
    constexpr int bits = std::numeric_limits<I>::digits;
    // When I's maximum fits the mantissa of F it is compared directly, so 255.5 is already too
    // large for an unsigned byte. Otherwise the maximum would round up when cast to F: 2147483647
    // becomes 2147483648 as a float, and a value of 2147483648 would pass a test with >. The power
    // of two just above the maximum is exact in F, so >= against 2^31 refuses it.
    const bool tooLarge = (bits <= std::numeric_limits<F>::digits)
        ? (in_value > static_cast<F>(std::numeric_limits<I>::max()))
        : (in_value >= std::ldexp(F(1), bits));
    if (tooLarge)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return false;
    }
    // A signed minimum is a negative power of two and therefore exact in F, so one comparison
    // serves any width. For unsigned targets -0.5 is refused although it would cut to 0, while
    // -0.0 is not below zero and converts to 0.
    const bool tooSmall = std::is_signed<I>::value ? (in_value < static_cast<F>(std::numeric_limits<I>::min()))
                                                   : (in_value < F(0));
    if (tooSmall)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
        return false;
    }
    const F whole = std::trunc(in_value);
    // The loss is reported but the conversion still succeeds: 12.75 posts the truncation, stores
    // 12 and answers true.
    if (whole != in_value)
    {
        PostFractionalTruncation(in_listener, FractionSpecifier(in_value < F(0)));
    }
    out_value = static_cast<I>(whole);
    return true;
}

// The double rounded to the nearest single; 22003 for a value beyond the single range.
inline void ConvertDoubleToSingle(const double* in_value, float* out_value, IConversionListener& in_listener)
{
    if (nullptr != out_value)
    {
        *out_value = static_cast<float>(*in_value);
    }
    const double largest = std::numeric_limits<float>::max();
    // Infinities fail these comparisons like any other value beyond the limit. NaN fails neither,
    // so it reaches the target as a NaN without a result being posted.
    if (*in_value > largest)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
    }
    else if (*in_value < -largest)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
    }
}

// The shortest decimal digits that read back as the value, and the power of ten of the last one.
// Answers the digit count; the value must be finite.
std::int32_t ShortestDigits(double in_value, bool in_isSingle, char (&out_digits)[32], std::int32_t& out_exponent);

// The value's text for a character buffer: "NaN", "INFINITY", "-INFINITY", or the number at P
// digits with a three-digit exponent. Answers the length; out_integerWidth gets the characters
// that may not be cut (the whole text for the special texts and the exponent form).
std::int32_t FormatApproxNumber(double in_value, bool in_isSingle, char (&out_text)[32], std::int32_t& out_integerWidth);

} // namespace ApproxNumTypesConversion

// The target type selects one branch of operator() at compile time. The branches set
// io_targetLength before converting, so the length is known even when the value is refused, and a
// null target suppresses the write but not the posted results.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::APPROX_TO_NUMBER, SQL, C>
{
    typedef typename SqlNumberType<SQL>::type Source;

public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_cPrecision(in_cMetadata.GetPrecision()),
          m_cScale(in_cMetadata.GetScale()),
          m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        using namespace ApproxNumTypesConversion;
        // The source is copied bytewise because the buffer is untyped and need not be aligned for
        // a float or double.
        Source value;
        std::memcpy(&value, in_source, sizeof(value));
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (TDW_C_BIT == C)
        {
            io_targetLength = 1;
            if (std::isnan(value))
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            }
            else if (value >= Source(2))
            {
                // The upper bound is 2 and not 1 because a fraction may be dropped: 1.5 is stored
                // as 1 with a truncation, 0.5 as 0 with a truncation, and 2.0 is out of range.
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            else if (value < Source(0))
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
            }
            else
            {
                if ((Source(0) != value) && (Source(1) != value))
                {
                    PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
                }
                if (nullptr != target)
                {
                    *target = (value < Source(1)) ? 0 : 1;
                }
            }
        }
        else if constexpr (TDW_C_FLOAT == C)
        {
            io_targetLength = sizeof(float);
            // The source may be single or double, and widening a single is exact, so one helper
            // taking a double serves both.
            const double wide = value;
            float single = 0.0f;
            ConvertDoubleToSingle(&wide, (nullptr != target) ? &single : nullptr, in_listener);
            if (nullptr != target)
            {
                std::memcpy(target, &single, sizeof(single));
            }
        }
        else if constexpr (TDW_C_DOUBLE == C)
        {
            io_targetLength = sizeof(double);
            const double wide = value;
            if (nullptr != target)
            {
                std::memcpy(target, &wide, sizeof(wide));
            }
        }
        else if constexpr (TDW_C_NUMERIC == C)
        {
            io_targetLength = sizeof(SQL_NUMERIC_STRUCT);
            ConvertToNumeric(value, target, in_listener);
        }
        else if constexpr (SqlToCTypes::IsCInterval(C))
        {
            io_targetLength = INTERVAL_STRUCT_SIZE;
            ConvertToInterval(value, target, in_listener);
        }
        else
        {
            typedef typename CNumberType<C>::type Target;
            io_targetLength = sizeof(Target);
            Target converted = 0;
            // The conversion stands first in the condition so that it runs, and posts its range or
            // truncation result, even when there is no target to store into.
            if (ConvertToInt(value, converted, in_listener) && (nullptr != target))
            {
                std::memcpy(target, &converted, sizeof(converted));
            }
        }
    }

private:
    void ConvertToNumeric(Source in_value, unsigned char* in_target, IConversionListener& in_listener) const
    {
        using namespace ApproxNumTypesConversion;
        // The sign bit is also set for -0.0, which has to give a plain zero, so zero is excluded
        // explicitly.
        const bool negative = std::signbit(in_value) && (Source(0) != in_value);
        // ShortestDigits requires a finite value, so NaN and the infinities must leave here. NaN
        // is tested before the sign because it may carry a sign bit that means nothing.
        if (!std::isfinite(in_value))
        {
            PostOutOfRange(in_listener,
                std::isnan(in_value) ? TypeConversionOverflowSpecifier::INVALID
                                     : (negative ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                 : TypeConversionOverflowSpecifier::TOO_LARGE));
            return;
        }
        char digits[32];
        std::int32_t exponent = 0;
        // The decimal digits come from the shortest text that reads back as the value, not from
        // the exact binary expansion. 12.5 gives the digits 125 with exponent -1. Whether the
        // source is a single matters: 0.1 held as a float needs one digit, but many more if
        // treated as a double.
        const std::int32_t count = ShortestDigits(in_value, std::is_same<Source, float>::value, digits, exponent);
        SQL_NUMERIC_STRUCT numeric;
        const NumericWriteOutcome outcome =
            WriteDecimalToNumericStruct(digits, count, exponent, negative, m_cPrecision, m_cScale, numeric);
        // An overflow returns before the copy, so the target is left untouched. A truncated result
        // carries on and is stored with its warning.
        if (NumericWriteOutcome::OVERFLOW == outcome)
        {
            PostOutOfRange(in_listener,
                negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
            return;
        }
        if (NumericWriteOutcome::TRUNCATED == outcome)
        {
            PostFractionalTruncation(in_listener, FractionSpecifier(negative));
        }
        if (nullptr != in_target)
        {
            std::memcpy(in_target, &numeric, sizeof(numeric));
        }
    }

    void ConvertToInterval(Source in_value, unsigned char* in_target, IConversionListener& in_listener) const
    {
        using namespace ApproxNumTypesConversion;
        const bool negative = in_value < Source(0);
        // The structure is started before the checks, so a value refused below still leaves the
        // interval type and sign set up by StartInterval, with no leading field stored by this
        // method.
        if (nullptr != in_target)
        {
            StartInterval(in_target, C, negative);
        }
        const TypeConversionOverflowSpecifier bound =
            negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE;
        if (std::isnan(in_value))
        {
            PostIntervalOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        // The sign has gone to StartInterval, so the fields are computed from the magnitude and
        // stored unsigned.
        const Source magnitude = std::fabs(in_value);
        // This limit keeps the cast to a 32-bit unsigned integer below within range, and has to
        // come before it. It also refuses infinities, whereas NaN would slip through the
        // comparison and is therefore handled earlier.
        if (static_cast<double>(magnitude) > 999999999.0)
        {
            PostIntervalOverflow(in_listener, bound);
            return;
        }
        const Source whole = std::trunc(magnitude);
        const std::uint32_t field = static_cast<std::uint32_t>(whole);
        // The whole part must fit the leading precision of the target: with precision 2, 99.5
        // passes with field 99, while 123.4 has three digits and is an interval overflow.
        if (m_cLeadingPrecision < DecimalDigitCount(field))
        {
            PostIntervalOverflow(in_listener, bound);
            return;
        }
        if (nullptr != in_target)
        {
            StoreUInt32(in_target, CIntervalFieldOffset(C), field);
        }
        if constexpr (TDW_C_INTERVAL_SECOND == C)
        {
            // The fraction is scaled to units of the seconds precision and cut: 12.75 at precision
            // 2 gives 0.75 x 100 = 75 with nothing lost, at precision 1 it gives 7.5, stored as 7
            // with a truncation.
            const Source scaled = (magnitude - whole) * static_cast<Source>(std::pow(10.0, m_cPrecision));
            const Source scaledWhole = std::trunc(scaled);
            if (nullptr != in_target)
            {
                // Offset 24 is the fraction member of the ODBC interval structure, directly after
                // the seconds field at offset 20.
                StoreUInt32(in_target, 24, static_cast<std::uint32_t>(scaledWhole));
            }
            if (scaledWhole != scaled)
            {
                PostFractionalTruncation(in_listener, FractionSpecifier(negative));
            }
        }
        else if (whole != magnitude)
        {
            PostFractionalTruncation(in_listener, FractionSpecifier(negative));
        }
    }

    // Serves two purposes: the decimal precision for a numeric target and the number of fraction
    // digits for an interval with seconds.
    std::int16_t m_cPrecision;
    std::int16_t m_cScale;
    std::int32_t m_cLeadingPrecision;
};

// On entry io_targetLength is the capacity of the target in bytes, on return the length of the
// whole text in bytes without the terminator, so the capacity must be read before the length is
// set.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::APPROX_TO_TEXT, SQL, C>
{
    typedef typename SqlNumberType<SQL>::type Source;

public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetEncoding((TDW_C_WCHAR == C) ? in_cMetadata.GetEncoding() : ENC_US_ASCII)
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Source value;
        std::memcpy(&value, in_source, sizeof(value));
        std::int32_t width = 0;
        if constexpr (TDW_C_CHAR == C)
        {
            // The in-place path needs 32 bytes because the formatter takes a reference to an array
            // of that size. Smaller buffers go through the local array below, where the text can
            // be measured and cut.
            if ((nullptr != in_target) && (io_targetLength >= 32))
            {
                // Room for any text and its terminator: written in place, and nothing past them.
                io_targetLength = ApproxNumTypesConversion::FormatApproxNumber(
                    value, std::is_same<Source, float>::value, *static_cast<char(*)[32]>(in_target), width);
                return;
            }
        }
        char text[32];
        const std::int32_t length = ApproxNumTypesConversion::FormatApproxNumber(
            value, std::is_same<Source, float>::value, text, width);
        const std::int32_t unit = CodeUnitSize(m_targetEncoding);
        const std::int32_t capacity = io_targetLength;
        // The full length in every outcome.
        io_targetLength = length * unit;
        if (nullptr == in_target)
        {
            return;
        }
        // One code unit is kept back for the terminator: 20 bytes of two-byte units leave room for
        // 9 characters. A capacity of zero gives -1, which the width check below refuses.
        const std::int32_t room = (capacity / unit) - 1;
        // Cutting inside the integer part or an exponent would change the value, so a buffer too
        // short for those characters is out of range and nothing is written.
        if (room < width)
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        std::int32_t kept = length;
        // Past the width check just fraction digits can be lost: a 13-character text with room for
        // 11 drops its last two, and the direction follows the sign.
        if (length > room)
        {
            kept = room;
            PostFractionalTruncation(in_listener, ApproxNumTypesConversion::FractionSpecifier(value < Source(0)));
        }
        // The formatter writes 31 characters at most; clamped so, the copy is known to stay in the array.
        kept = std::clamp<std::int32_t>(kept, 0, sizeof(text) - 1);
        WriteAsciiAsCodeUnits(text, kept, static_cast<unsigned char*>(in_target), capacity, m_targetEncoding, true);
    }

private:
    EncodingType m_targetEncoding;
};

}}} // namespace Orvex::Support::Impl

#endif
