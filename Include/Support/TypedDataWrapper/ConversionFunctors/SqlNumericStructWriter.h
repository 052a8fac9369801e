// Writes a decimal value into an ODBC SQL_NUMERIC_STRUCT at a precision and scale.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMERICSTRUCTWRITER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMERICSTRUCTWRITER_H

#include <cstdint>

#include <sqltypes.h>

namespace Orvex { namespace Support { namespace Impl {

enum class NumericWriteOutcome
{
    EXACT,
    // Fraction digits were dropped (truncation toward zero).
    TRUNCATED,
    // The value needs more digits than the precision, more than 38, or lost an integral digit.
    OVERFLOW
};

// The value is the decimal digits in_digits (most significant first, ASCII) times 10^in_exponent.
// The precision is taken within 0 to 127 and the scale within -128 to 127; the struct receives
// them, the sign (1 for zero and positive values) and the magnitude in 16 little-endian bytes.
NumericWriteOutcome WriteDecimalToNumericStruct(
    const char* in_digits,
    std::int32_t in_digitCount,
    std::int32_t in_exponent,
    bool in_isNegative,
    std::int16_t in_precision,
    std::int16_t in_scale,
    SQL_NUMERIC_STRUCT& out_numeric);

}}} // namespace Orvex::Support::Impl

#endif
