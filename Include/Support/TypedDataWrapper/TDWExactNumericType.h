// Exact decimal: sign x magnitude x 10^exponent, not normalised; a fixed-size value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H

#include <cstdint>

#include "Support/TypedDataWrapper/LargeInteger.h"

namespace Orvex { namespace Support {

class TDWExactNumericType
{
public:
    // Zero: magnitude 0, sign +1, exponent 0, valid.
    TDWExactNumericType() : m_exponent(0), m_magnitude(), m_sign(1), m_isInvalid(false) {}

private:
    // The scale is the negated exponent.
    std::int32_t m_exponent;
    LargeInteger m_magnitude;
    // +1 or -1.
    std::int8_t m_sign;
    // Set by a failed non-throwing parse.
    bool m_isInvalid;
};

static_assert(sizeof(TDWExactNumericType) == 68, "exponent, magnitude, sign, flag, padding");

}} // namespace Orvex::Support

#endif
