#pragma once

// Sizes shared by the binary and hexadecimal converting data sources.

#include <cstdint>
#include <limits>

#include <sqlext.h>

#include "Support/EncodingType.h"

namespace Orvex { namespace Support { namespace HexSizes {

// The bytes of two hexadecimal digits in a character encoding.
inline std::uint32_t BytesPerBinaryByte(EncodingType in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
        case ENC_UTF16_BE:
            return 4;
        case ENC_UTF32_LE:
        case ENC_UTF32_BE:
            return 8;
        default:
            return 2;
    }
}

// in_bytes + in_factor * in_units, or SQL_NO_TOTAL when it does not fit a signed 64-bit count.
inline std::int64_t SumOrNoTotal(std::uint64_t in_bytes, std::uint64_t in_units, std::uint64_t in_factor)
{
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if ((in_bytes > limit) || ((0 != in_factor) && (in_units > (limit - in_bytes) / in_factor)))
    {
        return SQL_NO_TOTAL;
    }
    return static_cast<std::int64_t>(in_bytes + in_units * in_factor);
}

}}} // namespace Orvex::Support::HexSizes
