// Day-to-hour interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYHOURINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDAYHOURINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWDayHourInterval : public TDWWholeInterval<TDWDayHourInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 9;

    // Zero, not negative.
    TDWDayHourInterval() : m_day(0), m_hour(0), m_isNegative(false) {}
    // Stores the fields; a value out of range raises the class's invalid-value error; a zero
    // value is not negative.
    TDWDayHourInterval(std::uint32_t in_day, std::uint32_t in_hour, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWDayHourInterval(I in_day, std::uint32_t in_hour, bool in_isNegative)
        : TDWDayHourInterval(static_cast<std::uint32_t>(in_day), in_hour, in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWDayHourInterval);
    // Zero, then the precision form.
    TDWDayHourInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    // The range check on given fields.
    static bool Validate(std::uint32_t in_day, std::uint32_t in_hour);
    using TDWIntervalCommon<TDWDayHourInterval>::operator-;
    using TDWWholeInterval<TDWDayHourInterval>::operator-;

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_day;
    std::uint32_t m_hour;
    bool m_isNegative;
};

static_assert(sizeof(TDWDayHourInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
