/*
 * Converts exact numerics to text, bit, floating-point, numeric struct and single-field interval
 * targets, and registers those cells. Text goes in two steps: FormatExactNumeric makes the full
 * text and counts its integer digits, then WriteExactNumericText decides from those counts how
 * much may be cut. Fraction digits may go with a truncation, but a text whose integer digits do
 * not fit is out of range. A null target suppresses the store; the text path then posts nothing,
 * while the others still report their outcome.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include <string>
#include <vector>

#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl { namespace NumericTypesConversion {

namespace {

// Room for the text of every value whose magnitude fits four words (38 digits) at any scale the
// column types allow; longer texts are made in a string.
const std::uint32_t TEXT_ROOM = 192;

// The value's text: "-", the integer digits, the point and the scale's digits; a value below 1
// starts with the point unless in_keepLeadingZero; zero is "0" unless it shows scale zeros. The
// text goes to io_room when it fits, else to io_long; the result points at it.
const char* FormatExactNumeric(const TDWExactNumericType& in_value, bool in_keepLeadingZero, bool in_truncateZero,
    char (&io_room)[TEXT_ROOM], std::string& io_long, std::int32_t& out_length, std::int32_t& out_integerDigits,
    bool& out_isNegative)
{
    const std::int32_t scale = in_value.GetScale();
    out_isNegative = false;
    if (in_value.IsZero())
    {
        // Zero at scale 2 gives 0.00 or .00, the latter with no integer digit; with
        // in_truncateZero or no positive scale it is a lone 0.
        out_integerDigits = 1;
        if (in_truncateZero || (scale <= 0))
        {
            out_length = 1;
            return "0";
        }
        io_long = in_keepLeadingZero ? "0." : ".";
        io_long.append(static_cast<std::size_t>(scale), '0');
        out_integerDigits = in_keepLeadingZero ? 1 : 0;
        out_length = static_cast<std::int32_t>(io_long.size());
        return io_long.c_str();
    }
    // Ten digits a word bound the magnitude's digits without counting them.
    const std::int64_t exponent = in_value.GetExponent();
    // The 4 leaves space for the sign, the point and a leading zero. Four words at exponent -38
    // give 40 + 38 + 4 = 82, so io_room serves; from exponent 149 on such a value goes to io_long.
    const std::uint64_t bound =
        10u * static_cast<std::uint64_t>(in_value.GetMagnitude().GetWordCount()) +
        static_cast<std::uint64_t>((exponent < 0) ? -exponent : exponent) + 4u;
    const char* text = io_room;
    if (bound <= TEXT_ROOM)
    {
        out_length = static_cast<std::int32_t>(in_value.ToCharArray(
            orvex_thirdparty_tcb::span<char>(io_room, TEXT_ROOM), in_keepLeadingZero));
    }
    else
    {
        io_long = in_value.ToString(in_keepLeadingZero);
        out_length = static_cast<std::int32_t>(io_long.size());
        text = io_long.c_str();
    }
    // For -12.34 at scale 2 the count below is 6 - 1 - 3 = 2 integer digits; for .50 it is 3 - 0 -
    // 3 = 0.
    out_isNegative = ('-' == text[0]);
    // A positive scale writes the point and exactly that many digits after it.
    out_integerDigits = out_length - (out_isNegative ? 1 : 0) - ((scale > 0) ? scale + 1 : 0);
    return text;
}

} // namespace

void ConvertExactNumericToText(const TDWExactNumericType& in_value, unsigned char* in_target,
    std::int32_t& io_targetLength, EncodingType in_encoding, bool in_keepLeadingZero, bool in_truncateZero,
    IConversionListener& in_listener)
{
    // Both buffers live here because the formatted text may point into either of them until it has
    // been written.
    char room[TEXT_ROOM];
    std::string longText;
    std::int32_t length = 0;
    std::int32_t integerDigits = 0;
    bool negative = false;
    const char* const text = FormatExactNumeric(in_value, in_keepLeadingZero, in_truncateZero, room, longText, length,
        integerDigits, negative);
    WriteExactNumericText(text, length, integerDigits, negative, in_value.IsZero(), in_target, io_targetLength,
        in_encoding, in_listener);
}

// On entry io_targetLength is the capacity in bytes; on return it is the full text length in
// bytes, whether or not the text fitted.
void WriteExactNumericText(const char* in_text, std::int32_t in_length, std::int32_t in_integerDigits,
    bool in_isNegative, bool in_isZero, unsigned char* in_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, IConversionListener& in_listener)
{
    const std::int32_t unit = CodeUnitSize(in_encoding);
    const std::int32_t capacity = io_targetLength;
    // The full length in every outcome.
    io_targetLength = in_length * unit;
    if (nullptr == in_target)
    {
        return;
    }
    const std::int32_t room32 = capacity / unit;
    // Below 1 the text has no integer digit but a lone 0.
    const bool belowOne =
        in_isZero || (0 == in_integerDigits) || ((1 == in_integerDigits) && ('0' == in_text[in_isNegative ? 1 : 0]));
    // The shortest acceptable result is the integer digits, a sign where it is kept, and the
    // terminator: -12.34 needs 2 + 1 + 1 = 4 units, while -0.5 needs 2 because it may shrink to 0.
    const std::int32_t minimum =
        ((in_integerDigits < 1) ? 1 : in_integerDigits) + ((in_isNegative && !belowOne) ? 1 : 0) + 1;
    if (room32 < minimum)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    std::int32_t kept = in_length;
    const char* written = in_text;
    if (in_length + 1 > room32)
    {
        PostStringTruncation(in_listener);
        kept = room32 - 1;
        // A value such as 0.25 needs four units to show one fraction digit as 0.2; with three it
        // becomes a plain 0. A negative value loses its sign here as well.
        if (!in_isZero && belowOne && (room32 < (in_isNegative ? 1 : 0) + 3 + 1))
        {
            written = "0";
            kept = 1;
        }
        else if ((kept > 0) && ('.' == in_text[kept - 1]))
        {
            // When the cut falls right after the point, the point goes too: 12.34 in four units
            // becomes 12.
            --kept;
        }
        if ((1 == kept) && in_isZero)
        {
            written = "0";
        }
        // Reached by a zero written as .00 in two units: dropping the point leaves nothing, so 0
        // is written instead.
        if (0 == kept)
        {
            written = "0";
            kept = 1;
        }
    }
    WriteAsciiAsCodeUnits(written, kept, in_target, capacity, in_encoding, true);
}

void ConvertExactNumericToBit(const TDWExactNumericType& in_value, unsigned char* in_target,
    IConversionListener& in_listener)
{
    std::uint8_t bit = 0;
    // The exact matches come first, so the later branches see no 0 or 1: 0.4 stores 0 and 1.5
    // stores 1, both with a truncation, while negatives and values from 2 up are rejected.
    if (in_value == 0)
    {
        bit = 0;
    }
    else if (in_value == 1)
    {
        bit = 1;
    }
    else if (in_value < 0)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    else if (in_value >= 2)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    else if (in_value < 1)
    {
        bit = 0;
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_UP);
    }
    else
    {
        bit = 1;
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
    if (nullptr != in_target)
    {
        *in_target = bit;
    }
}

void ConvertExactNumericToApprox(const TDWExactNumericType& in_value, unsigned char* in_target, bool in_isDouble,
    IConversionListener& in_listener)
{
    bool overflow = false;
    // Just one of the two getters runs, since both report through the same overflow flag.
    const double wide = in_isDouble ? in_value.GetDouble(overflow) : 0.0;
    const float single = in_isDouble ? 0.0f : in_value.GetSingle(overflow);
    if (overflow && in_value.IsMagnitudeLessthan1())
    {
        // Too small for the type: zero, as the floating-point sources give it.
        overflow = false;
    }
    // There is no return after the post: an overflowing value still sets the target to zero below.
    if (overflow)
    {
        PostOutOfRange(in_listener, in_value.IsPositive() ? TypeConversionOverflowSpecifier::TOO_LARGE
                                                          : TypeConversionOverflowSpecifier::TOO_SMALL);
    }
    if (nullptr == in_target)
    {
        return;
    }
    if (in_isDouble)
    {
        const double value = overflow ? 0.0 : wide;
        std::memcpy(in_target, &value, sizeof(value));
    }
    else
    {
        const float value = overflow ? 0.0f : single;
        std::memcpy(in_target, &value, sizeof(value));
    }
}

void ConvertToExactNumeric(const TDWExactNumericType& in_value, unsigned char* in_target, std::int16_t in_precision,
    std::int16_t in_scale, IConversionListener& in_listener)
{
    SQL_NUMERIC_STRUCT numeric;
    bool outOfRange = false;
    bool truncated = false;
    in_value.ToSqlNumericStruct(numeric, in_precision, in_scale, outOfRange, truncated);
    const bool positive = in_value.IsPositive();
    if (outOfRange)
    {
        PostOutOfRange(in_listener,
            positive ? TypeConversionOverflowSpecifier::TOO_LARGE : TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    if (nullptr != in_target)
    {
        std::memcpy(in_target, &numeric, sizeof(numeric));
    }
    if (truncated)
    {
        PostFractionalTruncation(in_listener, positive ? TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN
                                                       : TypeConversionFractionalTruncationSpecifier::ROUNDED_UP);
    }
}

void ConvertExactNumericToInterval(const TDWExactNumericType& in_value, TDWType in_c, std::int32_t in_leadingPrecision,
    std::int16_t in_secondsPrecision, unsigned char* in_target, IConversionListener& in_listener)
{
    const bool positive = in_value.IsPositive();
    // The struct is cleared and signed before the range test, so on overflow it holds zeros and
    // the sign but no code or field.
    if (nullptr != in_target)
    {
        std::memset(in_target, 0, INTERVAL_STRUCT_SIZE);
        const std::int16_t sign = positive ? 0 : 1;
        std::memcpy(in_target + 4, &sign, sizeof(sign));
    }
    bool overflow = false;
    // A 32-bit read kept in 64 bits, so negating -2147483648 cannot overflow.
    const std::int64_t integral = in_value.GetInt32(overflow);
    const std::uint64_t magnitude = (integral < 0) ? static_cast<std::uint64_t>(-integral) : static_cast<std::uint64_t>(integral);
    // At most nine digits pass, and no more than the leading precision: 123 with precision 2
    // overflows.
    if (overflow || (magnitude > 999999999u) || (in_leadingPrecision < DecimalDigitCount(magnitude)))
    {
        PostIntervalOverflow(in_listener,
            positive ? TypeConversionOverflowSpecifier::TOO_LARGE : TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    if (nullptr != in_target)
    {
        const std::int32_t code = CIntervalCode(in_c);
        std::memcpy(in_target, &code, sizeof(code));
        StoreUInt32(in_target, CIntervalFieldOffset(in_c), static_cast<std::uint32_t>(magnitude));
    }
    // Other interval types do not carry the fraction into smaller units: 1.5 for a minute target
    // stores 1 and posts a truncation.
    if (TDW_C_INTERVAL_SECOND != in_c)
    {
        if (in_value.HasFraction())
        {
            PostFractionalTruncation(in_listener, positive ? TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN
                                                           : TypeConversionFractionalTruncationSpecifier::ROUNDED_UP);
        }
        return;
    }
    if (in_value.GetScale() <= 0)
    {
        return;
    }
    TDWExactNumericType copy(in_value);
    if (!positive)
    {
        -copy;
    }
    bool truncated = false;
    bool fractionOverflow = false;
    // A negative precision is taken as 0 before the unsigned cast, which would turn -1 into 65535.
    const std::uint16_t digits = static_cast<std::uint16_t>((in_secondsPrecision < 0) ? 0 : in_secondsPrecision);
    const std::uint32_t fraction = copy.GetFraction(truncated, fractionOverflow, digits);
    if (nullptr != in_target)
    {
        StoreUInt32(in_target, 24, fraction);
    }
    if (truncated)
    {
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
}

} // namespace NumericTypesConversion

void FillSqlToCExactCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::EXACT_TO_C>(io_table);
}

}}} // namespace Orvex::Support::Impl
