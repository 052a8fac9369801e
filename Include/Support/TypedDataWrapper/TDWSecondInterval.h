// Second interval; the fraction counts 10^-p seconds, p the precision of its type.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSECONDINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSECONDINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWSecondInterval : public TDWSecondsInterval<TDWSecondInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 9;

    // Zero, not negative.
    TDWSecondInterval() : m_second(0), m_fraction(0), m_isNegative(false) {}
    // Stores the fields; a value out of range raises the class's invalid-value error; a zero
    // value is not negative.
    TDWSecondInterval(std::uint32_t in_second, std::uint32_t in_fraction, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWSecondInterval(I in_second, std::uint32_t in_fraction, bool in_isNegative)
        : TDWSecondInterval(static_cast<std::uint32_t>(in_second), in_fraction, in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWSecondInterval);
    // Zero, then the precision form.
    TDWSecondInterval(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision, std::uint32_t in_fractionalPrecision,
        bool in_throwOnError);

    // The range check on given fields (the fraction below 10^9).
    static bool Validate(std::uint32_t in_second, std::uint32_t in_fraction);

    // Magnitudes; the sign is m_isNegative.
    std::uint32_t m_second;
    std::uint32_t m_fraction;
    bool m_isNegative;
};

static_assert(sizeof(TDWSecondInterval) == 12, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
