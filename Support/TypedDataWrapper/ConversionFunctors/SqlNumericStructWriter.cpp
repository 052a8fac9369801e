#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericStructWriter.h"

#include <cstring>

namespace Orvex { namespace Support { namespace Impl {

namespace {

// Multiplies the 16-byte little-endian magnitude by 10 and adds a digit.
void MultiplyAddDigit(unsigned char (&io_value)[SQL_MAX_NUMERIC_LEN], unsigned int in_digit)
{
    unsigned int carry = in_digit;
    for (unsigned char& byte : io_value)
    {
        const unsigned int product = byte * 10u + carry;
        byte = static_cast<unsigned char>(product & 0xFFu);
        carry = product >> 8;
    }
}

}

NumericWriteOutcome WriteDecimalToNumericStruct(
    const char* in_digits,
    std::int32_t in_digitCount,
    std::int32_t in_exponent,
    bool in_isNegative,
    std::int16_t in_precision,
    std::int16_t in_scale,
    SQL_NUMERIC_STRUCT& out_numeric)
{
    const std::int32_t precision = (in_precision < 0) ? 0 : ((in_precision > 127) ? 127 : in_precision);
    const std::int32_t scale = (in_scale < -128) ? -128 : ((in_scale > 127) ? 127 : in_scale);
    std::memset(&out_numeric, 0, sizeof(out_numeric));
    out_numeric.precision = static_cast<SQLCHAR>(precision);
    out_numeric.scale = static_cast<SQLSCHAR>(scale);
    out_numeric.sign = in_isNegative ? 0 : 1;

    // Skip leading zeros; the digits kept are those above 10^-scale.
    std::int32_t first = 0;
    while ((first < in_digitCount) && ('0' == in_digits[first]))
    {
        ++first;
    }
    // Digit i (0-based from first) has the weight 10^(exponent + count - 1 - i); the written
    // magnitude counts units of 10^-scale.
    const std::int32_t count = in_digitCount - first;
    const std::int32_t shift = in_exponent + scale;
    std::int32_t kept = count;
    NumericWriteOutcome outcome = NumericWriteOutcome::EXACT;
    if (shift < 0)
    {
        kept = count + shift;
        if (kept < 0)
        {
            kept = 0;
        }
        for (std::int32_t i = kept; i < count; ++i)
        {
            if ('0' != in_digits[first + i])
            {
                // The weight of digit i is 10^(exponent + count - 1 - i): integral when >= 0.
                if ((in_exponent + count - 1 - i) >= 0)
                {
                    return NumericWriteOutcome::OVERFLOW;
                }
                outcome = NumericWriteOutcome::TRUNCATED;
            }
        }
    }
    // Digits of the written magnitude without leading zeros.
    std::int32_t start = 0;
    while ((start < kept) && ('0' == in_digits[first + start]))
    {
        ++start;
    }
    const std::int32_t zeros = (shift > 0) ? shift : 0;
    const std::int32_t written = (start < kept) ? (kept - start + zeros) : 0;
    const std::int32_t digits = (0 == written) ? 1 : written;
    const std::int32_t needed = (scale >= 0) ? ((scale > digits) ? scale : digits) : (digits - scale);
    if ((written > 38) || (needed > precision))
    {
        return NumericWriteOutcome::OVERFLOW;
    }
    if (written > 0)
    {
        for (std::int32_t i = start; i < kept; ++i)
        {
            MultiplyAddDigit(out_numeric.val, static_cast<unsigned int>(in_digits[first + i] - '0'));
        }
        for (std::int32_t i = 0; i < zeros; ++i)
        {
            MultiplyAddDigit(out_numeric.val, 0);
        }
    }
    return outcome;
}

}}} // namespace Orvex::Support::Impl
