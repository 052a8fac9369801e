// What one SQL interval literal declares.
#ifndef ORVEX_SUPPORT_INTERVALPARSER_INTERVALDATA_H
#define ORVEX_SUPPORT_INTERVALPARSER_INTERVALDATA_H

#include <cstdint>

#include "Support/tcb_span.h"

namespace Orvex { namespace Support {

// The interval type named by a qualifier; -1 when its two fields do not pair.
enum IntervalType : std::int32_t
{
    INTERVAL_TYPE_NONE = -1,
    INTERVAL_MONTH = 0,
    INTERVAL_YEAR = 1,
    INTERVAL_YEAR_TO_MONTH = 2,
    INTERVAL_DAY = 3,
    INTERVAL_HOUR = 4,
    INTERVAL_MINUTE = 5,
    INTERVAL_SECOND = 6,
    INTERVAL_DAY_TO_HOUR = 7,
    INTERVAL_DAY_TO_MINUTE = 8,
    INTERVAL_DAY_TO_SECOND = 9,
    INTERVAL_HOUR_TO_MINUTE = 10,
    INTERVAL_HOUR_TO_SECOND = 11,
    INTERVAL_MINUTE_TO_SECOND = 12
};

struct IntervalData
{
    IntervalType m_intervalType = INTERVAL_TYPE_NONE;
    // The text between the quotes; points into the parser's copy of the literal, valid until
    // its next parse. Null data when empty.
    orvex_thirdparty_tcb::span<const char> m_valueString;
    bool m_isNegative = false;
    std::int32_t m_leadingPrecision = 2;
    std::int16_t m_fractionalPrecision = 6;
    bool m_isLeadingPrecisionSet = false;
    bool m_isFractionalPrecisionSet = false;
};

}} // namespace Orvex::Support

#endif
