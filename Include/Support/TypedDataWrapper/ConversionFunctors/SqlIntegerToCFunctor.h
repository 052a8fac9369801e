// SQL integers to C numbers, text and single-field intervals. Values are refused with 22003 (or
// 22015) when the target cannot hold them, never clipped; text is never delivered cut.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTEGERTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTEGERTOCFUNCTOR_H

#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericStructWriter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "orvextools/digits.h"
#include "orvextools/shortcopy.h"

namespace Orvex { namespace Support { namespace Impl {

// Posts 22003 and answers false when the integer value is outside the range of T.
template <typename T, typename S>
bool CheckIntegerRange(S in_value, IConversionListener& in_listener)
{
    // Unsigned sources skip this block and need only the upper bound below.
    if constexpr (std::is_signed<S>::value)
    {
        if (in_value < 0)
        {
            // An unsigned T refuses every negative value. A signed T is compared at 64 bits, so
            // nothing narrows before the test: for std::int8_t, -129 is below -128 and refused,
            // while -128 passes.
            if (!std::is_signed<T>::value ||
                (static_cast<std::int64_t>(in_value) < static_cast<std::int64_t>(std::numeric_limits<T>::min())))
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
                return false;
            }
            // Negative values must leave here. In the unsigned comparison below, -1 would turn
            // into 18446744073709551615 and be refused as too large.
            return true;
        }
    }
    // Both sides are non-negative here, so widening them to 64 unsigned bits keeps their values
    // and allows mixed signedness: 128 into std::int8_t is compared as 128 > 127 and refused.
    if (static_cast<std::uint64_t>(in_value) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return false;
    }
    return true;
}

// The magnitude of an integer, the most negative values included.
template <typename S>
std::uint64_t Magnitude(S in_value)
{
    if constexpr (std::is_signed<S>::value)
    {
        // The subtraction is unsigned and wraps, so it is defined for the lowest value too:
        // -9223372036854775808 gives 9223372036854775808, which a signed negation could not
        // represent. For -5 the cast gives 2^64 - 5, and zero minus that is 5.
        return (in_value < 0) ? (std::uint64_t(0) - static_cast<std::uint64_t>(static_cast<std::int64_t>(in_value)))
                              : static_cast<std::uint64_t>(in_value);
    }
    else
    {
        return in_value;
    }
}

// Each branch sets the length first and then checks the value, so a null target still gets the
// length and the posted errors. A refused value leaves the target bytes unwritten. Floating-point
// targets are the one branch without a range check.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::INTEGER_TO_NUMBER, SQL, C>
{
    typedef typename SqlNumberType<SQL>::type Source;

public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_cPrecision(in_cMetadata.GetPrecision()), m_cScale(in_cMetadata.GetScale())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Source value;
        // Copied by bytes, so the source address needs no particular alignment.
        std::memcpy(&value, in_source, sizeof(value));
        if constexpr (TDW_C_BIT == C)
        {
            io_targetLength = 1;
            // Only 0 and 1 fit a bit: -1 is posted as TOO_SMALL and 2 as TOO_LARGE, and neither is
            // stored.
            if (value < 0)
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
            }
            else if (value > 1)
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            else if (nullptr != in_target)
            {
                *static_cast<unsigned char*>(in_target) = static_cast<unsigned char>(value);
            }
        }
        else if constexpr (TDW_C_NUMERIC == C)
        {
            io_targetLength = sizeof(SQL_NUMERIC_STRUCT);
            // The largest 64-bit magnitude has 20 digits, so std::to_chars cannot run out of room
            // here. It writes no NUL, which is why the digit count comes from end.ptr.
            char digits[24];
            const std::uint64_t magnitude = Magnitude(value);
            const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), magnitude);
            const bool negative = value < 0;
            SQL_NUMERIC_STRUCT numeric;
            // The digits hold the magnitude alone, with exponent 0, and the sign travels
            // separately. Writing into a local struct lets overflow be found with a null target
            // and keeps a refused value out of the caller's buffer.
            const NumericWriteOutcome outcome = WriteDecimalToNumericStruct(digits,
                static_cast<std::int32_t>(end.ptr - digits), 0, negative, m_cPrecision, m_cScale, numeric);
            if (NumericWriteOutcome::OVERFLOW == outcome)
            {
                PostOutOfRange(in_listener,
                    negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            else if (nullptr != in_target)
            {
                std::memcpy(in_target, &numeric, sizeof(numeric));
            }
        }
        else
        {
            typedef typename CNumberType<C>::type Target;
            io_targetLength = sizeof(Target);
            if constexpr (std::is_floating_point<Target>::value)
            {
                // The range of float and double covers every 64-bit integer, so the cast cannot
                // overflow. Large values may be rounded to the nearest representable one, and
                // nothing is posted for that.
                const Target converted = static_cast<Target>(value);
                if (nullptr != in_target)
                {
                    std::memcpy(in_target, &converted, sizeof(converted));
                }
            }
            else if (CheckIntegerRange<Target>(value, in_listener) && (nullptr != in_target))
            {
                // CheckIntegerRange has passed by now, so the cast keeps the value. It stands
                // before the null test in the condition, so an out-of-range value is posted even
                // when there is no target.
                const Target converted = static_cast<Target>(value);
                std::memcpy(in_target, &converted, sizeof(converted));
            }
        }
    }

private:
    // Read only for TDW_C_NUMERIC targets, as is the scale.
    std::int16_t m_cPrecision;
    std::int16_t m_cScale;
};

// Interval targets go to ConvertToInterval. Text targets go to WriteText, which both the call
// operator and ConvertText use, so a number and a cell's ready text meet the same length checks
// and get the same reported lengths.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::INTEGER_TO_TEXT_OR_INTERVAL, SQL, C>
{
    typedef typename SqlNumberType<SQL>::type Source;

public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding(in_cMetadata.GetEncoding()),
          m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Source value;
        std::memcpy(&value, in_source, sizeof(value));
        if constexpr (SqlToCTypes::IsCInterval(C))
        {
            ConvertToInterval(value, static_cast<unsigned char*>(in_target), io_targetLength, in_listener);
        }
        else
        {
            const bool negative = value < 0;
            const std::uint64_t magnitude = Magnitude(value);
            const std::int32_t digits = DecimalDigitCount(magnitude);
            // The length is worked out before any character is written, so a value that does not
            // fit a CHAR buffer is refused without touching it. For -42 there are two digits plus
            // the minus, so the length is 3.
            WriteText(digits + (negative ? 1 : 0), in_target, io_targetLength, in_listener,
                [negative, magnitude, digits](char* out_room) {
                    // The minus is stored without a test. For 42 the digits start at index 0 and
                    // overwrite it; for -42 they start at index 1 and it stays.
                    out_room[0] = '-';
                    WriteDecimalValue(magnitude, out_room + (negative ? 1 : 0), digits);
                    return static_cast<const char*>(out_room);
                });
        }
    }

    // Text targets take a cell's text in place of its value where the text is the value's plain
    // decimal form (an optional minus, no leading zero, no "-0"): the bytes are those the value
    // would be written as.
    static constexpr bool TAKES_CELL_TEXT = !SqlToCTypes::IsCInterval(C);

    void ConvertText(const char* in_text, std::int32_t in_length, const void*, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        // The writer ignores the room it is offered and returns the cell's own text, which makes
        // WriteText copy it.
        WriteText(in_length, in_target, io_targetLength, in_listener, [in_text](char*) { return in_text; });
    }

private:
    void ConvertToInterval(Source in_value, unsigned char* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener) const
    {
        io_targetLength = INTERVAL_STRUCT_SIZE;
        const bool negative = in_value < 0;
        const std::uint64_t magnitude = Magnitude(in_value);
        if (nullptr != in_target)
        {
            // Started before the checks, so after an overflow the target has been started with its
            // kind and sign but its field has not been stored.
            StartInterval(in_target, C, negative);
        }
        // The precision counts decimal digits: with a leading precision of 2, 99 passes and 100 is
        // refused.
        if (m_cLeadingPrecision < DecimalDigitCount(magnitude))
        {
            PostIntervalOverflow(in_listener,
                (0 == magnitude) ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        else if (magnitude > 999999999u)
        {
            // Nine digits is the ceiling whatever the leading precision: 1000000000 is refused
            // even at precision 10.
            PostIntervalOverflow(in_listener,
                negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        else if (nullptr != in_target)
        {
            // At most 999999999 here, so the narrowing to 32 bits loses nothing. The sign was
            // already given to StartInterval.
            StoreUInt32(in_target, CIntervalFieldOffset(C), static_cast<std::uint32_t>(magnitude));
        }
    }

    // The in_length characters in_write gives (written into the room it is given, at most 20, or
    // elsewhere): into a CHAR buffer that holds them and the NUL, never cut.
    template <typename Write>
    void WriteText(std::int32_t in_length, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener, const Write& in_write) const
    {
        if constexpr (TDW_C_CHAR == C)
        {
            if (nullptr == in_target)
            {
                // With no buffer the needed length is reported and the capacity is not looked at.
                io_targetLength = in_length;
            }
            else if (in_length >= m_targetLength)
            {
                // Equality is refused as well because the NUL needs a byte: three characters need
                // a capacity of 4. The length reported is then the capacity, not the length of the
                // text.
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
                io_targetLength = m_targetLength;
            }
            else
            {
                char* text = static_cast<char*>(in_target);
                // The writer may fill the caller's buffer directly or return text held elsewhere.
                // Comparing the returned pointer with the buffer tells which, and only the second
                // case is copied.
                const char* const given = in_write(text);
                if ((given != text) && (in_length <= 32))
                {
                    // Inline: a call of the library's copy costs more than these few bytes.
                    CopyShort(text, given, static_cast<std::size_t>(in_length));
                }
                else if (given != text)
                {
                    std::memcpy(text, given, static_cast<std::size_t>(in_length));
                }
                // The writers do not terminate their text, so the NUL is added here for both.
                text[in_length] = 0;
                io_targetLength = in_length;
            }
        }
        else
        {
            // Set before the fit is known, so a refused wide text still reports its full byte
            // length, unlike the CHAR branch, which reports the capacity.
            io_targetLength = in_length * CodeUnitSize(m_targetEncoding);
            if (nullptr != in_target)
            {
                // Wide targets cannot take the characters directly: they are built here and then
                // widened. No NUL is needed, as the length is passed along.
                char room[24];
                if (!WriteAsciiAsCodeUnits(in_write(room), in_length, static_cast<unsigned char*>(in_target),
                        m_targetLength, m_targetEncoding, true))
                {
                    PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
                }
            }
        }
    }

    std::int32_t m_targetLength;
    EncodingType m_targetEncoding;
    std::int32_t m_cLeadingPrecision;
};

}}} // namespace Orvex::Support::Impl

#endif
