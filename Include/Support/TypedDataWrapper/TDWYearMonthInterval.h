// Year-to-month interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWYEARMONTHINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWYEARMONTHINTERVAL_H

#include <cstdint>

namespace Orvex { namespace Support {

class TDWYearMonthInterval
{
public:
    // Zero, not negative.
    TDWYearMonthInterval() : m_year(0), m_month(0), m_isNegative(false) {}

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_year;
    std::uint32_t m_month;
    bool m_isNegative;
};

static_assert(sizeof(TDWYearMonthInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
