// Year, month, day, hour or minute interval: one field and a sign.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSINGLEFIELDINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSINGLEFIELDINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWSingleFieldInterval
{
public:
    // Zero, not negative.
    TDWSingleFieldInterval() : m_value(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_value;
    bool m_isNegative;
};

static_assert(sizeof(TDWSingleFieldInterval) == 8, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
