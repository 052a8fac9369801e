// Second interval; the fraction counts 10^-p seconds, p the precision of its type.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSECONDINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSECONDINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWSecondInterval
{
public:
    // Zero, not negative.
    TDWSecondInterval() : m_second(0), m_fraction(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_second;
    std::uint32_t m_fraction;
    bool m_isNegative;
};

static_assert(sizeof(TDWSecondInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
