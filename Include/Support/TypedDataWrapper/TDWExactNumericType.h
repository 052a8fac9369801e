// Exact decimal: sign x magnitude x 10^exponent, not normalised; a fixed-size value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H

#include <cstdint>
#include <string>

#include "Support/TypedDataWrapper/LargeInteger.h"

namespace Orvex { namespace Support {

class TDWExactNumericType
{
public:
    // Zero: magnitude 0, sign +1, exponent 0, valid.
    TDWExactNumericType() : m_exponent(0), m_magnitude(), m_sign(1), m_isInvalid(false) {}

    // Checks a raw value of in_length bytes at in_data; the first argument is ignored. Assertion
    // errors for a null value or a length other than the value's size; SupportException
    // "InvalidNumeric" for a malformed magnitude or a sign other than +1 and -1.
    static void Validate(const void* in_metadata, const void* in_data, unsigned int in_length);

    // No word of the magnitude is non-zero.
    bool IsZero() const;

    // Plain decimal text: a "-" for a negative value, the digits with a point before the last
    // scale digits (no exponent form; trailing zeros kept), or the digits followed by the
    // exponent's zeros. Zero has no sign: "0", or "0." and scale zeros. A value below 1 starts
    // with the point, or with "0." when in_keepLeadingZero is set.
    std::string ToString(bool in_keepLeadingZero) const;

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
