// Year-to-month interval.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWYEARMONTHINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWYEARMONTHINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWYearMonthInterval : public TDWWholeInterval<TDWYearMonthInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 9;

    // Zero, not negative.
    TDWYearMonthInterval() : m_year(0), m_month(0), m_isNegative(false) {}
    // Stores the fields; a value out of range raises the class's invalid-value error; a zero
    // value is not negative.
    TDWYearMonthInterval(std::uint32_t in_year, std::uint32_t in_month, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWYearMonthInterval(I in_year, std::uint32_t in_month, bool in_isNegative)
        : TDWYearMonthInterval(static_cast<std::uint32_t>(in_year), in_month, in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWYearMonthInterval);
    // Zero, then the precision form.
    TDWYearMonthInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    // The range check on given fields.
    static bool Validate(std::uint32_t in_year, std::uint32_t in_month);
    using TDWIntervalCommon<TDWYearMonthInterval>::operator-;
    using TDWWholeInterval<TDWYearMonthInterval>::operator-;

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_year;
    std::uint32_t m_month;
    bool m_isNegative;
};

static_assert(sizeof(TDWYearMonthInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
