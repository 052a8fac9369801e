#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include <string>
#include <vector>

#include "orvextools/digits.h"

namespace Orvex { namespace Support { namespace Impl { namespace NumericTypesConversion {

namespace {

// The value's text: "-", the integer digits, the point and the scale's digits; a value below 1
// starts with the point unless in_keepLeadingZero; zero is "0" unless it shows scale zeros.
void FormatExactNumeric(const TDWExactNumericType& in_value, bool in_keepLeadingZero, bool in_truncateZero,
    std::string& out_text, std::int32_t& out_integerDigits, bool& out_isNegative)
{
    const std::int32_t scale = in_value.GetScale();
    out_isNegative = false;
    if (in_value.IsZero())
    {
        out_integerDigits = 1;
        if (in_truncateZero || (scale <= 0))
        {
            out_text = "0";
            return;
        }
        out_text = in_keepLeadingZero ? "0." : ".";
        out_text.append(static_cast<std::size_t>(scale), '0');
        out_integerDigits = in_keepLeadingZero ? 1 : 0;
        return;
    }
    // Most values fit a stack buffer; longer ones take the allocating form.
    const std::uint32_t size = in_value.GetCharArraySize(true);
    char buffer[192];
    if (size <= sizeof(buffer))
    {
        const std::uint32_t length = in_value.ToCharArray(orvex_thirdparty_tcb::span<char>(buffer, sizeof(buffer)), true);
        out_text.assign(buffer, length);
    }
    else
    {
        out_text = in_value.ToString(true);
    }
    out_isNegative = ('-' == out_text[0]);
    const std::size_t start = out_isNegative ? 1 : 0;
    if (!in_keepLeadingZero && (out_text.compare(start, 2, "0.") == 0))
    {
        out_text.erase(start, 1);
    }
    const std::size_t point = out_text.find('.');
    out_integerDigits = static_cast<std::int32_t>(((std::string::npos == point) ? out_text.size() : point) - start);
}

} // namespace

void ConvertExactNumericToText(const TDWExactNumericType& in_value, unsigned char* in_target,
    std::int32_t& io_targetLength, EncodingType in_encoding, bool in_keepLeadingZero, bool in_truncateZero,
    IConversionListener& in_listener)
{
    std::string text;
    std::int32_t integerDigits = 0;
    bool negative = false;
    FormatExactNumeric(in_value, in_keepLeadingZero, in_truncateZero, text, integerDigits, negative);
    const std::int32_t unit = CodeUnitSize(in_encoding);
    const std::int32_t capacity = io_targetLength;
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    // The full length in every outcome.
    io_targetLength = length * unit;
    if (nullptr == in_target)
    {
        return;
    }
    const std::int32_t room = capacity / unit;
    const bool belowOne = in_value.IsMagnitudeLessthan1();
    const std::int32_t minimum = ((integerDigits < 1) ? 1 : integerDigits) + ((negative && !belowOne) ? 1 : 0) + 1;
    if (room < minimum)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    std::int32_t kept = length;
    const char* written = text.c_str();
    if (length + 1 > room)
    {
        PostStringTruncation(in_listener);
        kept = room - 1;
        if (!in_value.IsZero() && belowOne && (room < (negative ? 1 : 0) + 3 + 1))
        {
            written = "0";
            kept = 1;
        }
        else if ((kept > 0) && ('.' == text[static_cast<std::size_t>(kept - 1)]))
        {
            --kept;
        }
        if ((1 == kept) && in_value.IsZero())
        {
            written = "0";
        }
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
    const double wide = in_isDouble ? in_value.GetDouble(overflow) : 0.0;
    const float single = in_isDouble ? 0.0f : in_value.GetSingle(overflow);
    if (overflow && in_value.IsMagnitudeLessthan1())
    {
        // Too small for the type: zero, as the floating-point sources give it.
        overflow = false;
    }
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
    if (nullptr != in_target)
    {
        std::memset(in_target, 0, INTERVAL_STRUCT_SIZE);
        const std::int16_t sign = positive ? 0 : 1;
        std::memcpy(in_target + 4, &sign, sizeof(sign));
    }
    bool overflow = false;
    const std::int64_t integral = in_value.GetInt32(overflow);
    const std::uint64_t magnitude = (integral < 0) ? static_cast<std::uint64_t>(-integral) : static_cast<std::uint64_t>(integral);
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
