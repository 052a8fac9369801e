#include "Support/TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

#include <cstring>
#include <vector>

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

namespace Orvex { namespace Support { namespace NumericTypesConversion {

namespace {

// Scratch space on the stack up to this many characters, on the heap beyond.
const std::uint32_t STACK_SCRATCH = 1024;

std::int32_t CodeUnitWidth(EncodingType in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
        case ENC_UTF16_BE: return 2;
        case ENC_UTF32_LE:
        case ENC_UTF32_BE: return 4;
        default: return 1;
    }
}

void PostTruncation(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}

} // namespace

bool ConvertExactNumericToChar(const TDWExactNumericType* in_value, int, char* out_target, int& io_length,
    IConversionListener& in_listener, bool in_keepLeadingZero, bool in_truncateZero, bool in_terminate)
{
    const TDWExactNumericType& value = *in_value;
    const std::int32_t precision = value.GetPrecision();
    const std::int32_t scale = value.GetScale();
    const std::int32_t terminator = in_terminate ? 1 : 0;
    const std::int32_t room = io_length;
    const bool isZero = value.IsZero();
    const bool negative = !isZero && !value.IsPositive();
    const std::int32_t sign = negative ? 1 : 0;

    // The integral part's room, the sign included (a value below one needs one character).
    std::int32_t integral = 1;
    if (!isZero)
    {
        if (scale <= 0)
        {
            integral = precision + sign;
        }
        else if (precision > scale)
        {
            integral = precision - scale + sign;
        }
    }
    if (room < integral + terminator)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return false;
    }
    if (nullptr == out_target)
    {
        io_length = integral + terminator;
        return true;
    }

    std::int32_t written = 0;
    if (isZero)
    {
        std::int32_t left = room - terminator;
        const bool fraction = (scale > 0) && !in_truncateZero;
        if (!fraction)
        {
            out_target[written++] = '0';
        }
        else
        {
            if (in_keepLeadingZero || (1 == left))
            {
                out_target[written++] = '0';
                --left;
            }
            if (0 == left)
            {
                PostTruncation(in_listener);
            }
            else
            {
                out_target[written++] = '.';
                --left;
                const std::int32_t zeros = (scale <= left) ? scale : left;
                std::memset(out_target + written, '0', static_cast<std::size_t>(zeros));
                written += zeros;
                if (scale > left)
                {
                    PostTruncation(in_listener);
                }
            }
        }
        if (in_terminate)
        {
            out_target[written] = '\0';
        }
        io_length = written;
        return true;
    }

    if (value.IsMagnitudeLessthan1() && (room < 3 + terminator + sign))
    {
        // No room for a sign, a point and a digit: the single digit 0.
        out_target[0] = '0';
        if (in_terminate)
        {
            out_target[1] = '\0';
        }
        io_length = 1;
        PostTruncation(in_listener);
        return true;
    }

    const std::uint32_t size = value.GetCharArraySize(in_keepLeadingZero) + 16;
    char stackBuffer[STACK_SCRATCH];
    std::vector<char> heapBuffer;
    char* scratch = stackBuffer;
    if (size > STACK_SCRATCH)
    {
        heapBuffer.resize(size);
        scratch = heapBuffer.data();
    }
    const std::int32_t length = static_cast<std::int32_t>(
        value.ToCharArray(orvex_thirdparty_tcb::span<char>(scratch, size), in_keepLeadingZero));
    if (length + terminator <= room)
    {
        std::memcpy(out_target, scratch, static_cast<std::size_t>(length));
        if (in_terminate)
        {
            out_target[length] = '\0';
        }
        io_length = length;
        return true;
    }
    std::int32_t kept = room - terminator;
    if (kept == integral + 1)
    {
        // No cut ends with the decimal point.
        --kept;
    }
    std::memcpy(out_target, scratch, static_cast<std::size_t>(kept));
    if (in_terminate)
    {
        out_target[kept] = '\0';
    }
    io_length = kept;
    PostTruncation(in_listener);
    return true;
}

bool ConvertExactNumericToWChar(const TDWExactNumericType* in_value, int in_unused, void* out_target, int& io_length,
    EncodingType in_encoding, IConversionListener& in_listener, bool in_keepLeadingZero, bool in_truncateZero,
    bool in_terminate)
{
    const std::int32_t width = CodeUnitWidth(in_encoding);
    const std::int32_t bytes = io_length;
    const std::int32_t room = (bytes < 0) ? 0 : (bytes / width);
    const std::size_t size = static_cast<std::size_t>(room) + 16;
    char stackBuffer[STACK_SCRATCH];
    std::vector<char> heapBuffer;
    char* scratch = stackBuffer;
    if (size > STACK_SCRATCH)
    {
        heapBuffer.resize(size);
        scratch = heapBuffer.data();
    }
    int characters = room;
    if (!ConvertExactNumericToChar(in_value, in_unused, scratch, characters, in_listener, in_keepLeadingZero,
            in_truncateZero, in_terminate))
    {
        return false;
    }
    io_length = characters * width;
    if (nullptr == out_target)
    {
        return true;
    }
    const std::int32_t units = characters + (in_terminate ? 1 : 0);
    if (static_cast<std::int64_t>(units) * width > bytes)
    {
        if (bytes > 0)
        {
            std::memset(out_target, 0, static_cast<std::size_t>(bytes));
        }
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return true;
    }
    unsigned char* target = static_cast<unsigned char*>(out_target);
    const std::int32_t high = ((ENC_UTF16_BE == in_encoding) || (ENC_UTF32_BE == in_encoding)) ? (width - 1) : 0;
    std::memset(target, 0, static_cast<std::size_t>(units) * width);
    for (std::int32_t i = 0; i < characters; ++i)
    {
        target[i * width + high] = static_cast<unsigned char>(scratch[i]);
    }
    return true;
}

void ConvertCNumToSqlSingleFieldInterval(TDWExactNumericType in_value, TDWSingleFieldInterval* out_target,
    int& out_length, std::int32_t in_leadingPrecision, IConversionListener& in_listener)
{
    out_length = static_cast<int>(sizeof(TDWSingleFieldInterval));
    const bool negative = !in_value.IsZero() && !in_value.IsPositive();
    if (negative)
    {
        -in_value;
    }
    bool overflow = false;
    const std::uint32_t whole = in_value.GetUInt32(overflow);
    if (overflow || (whole > 999999999u) || (in_value.GetPrecision() > in_leadingPrecision))
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(
            negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE));
        return;
    }
    TDWSingleFieldInterval interval;
    interval.m_value = whole;
    interval.m_isNegative = negative;
    std::memcpy(static_cast<void*>(out_target), &interval, sizeof(interval));
    if (in_value.HasFraction())
    {
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(negative
                ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
    }
}

}}} // namespace Orvex::Support::NumericTypesConversion
