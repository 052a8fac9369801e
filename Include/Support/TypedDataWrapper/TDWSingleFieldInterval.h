// Year, month, day, hour or minute interval: one field and a sign.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSINGLEFIELDINTERVAL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWSINGLEFIELDINTERVAL_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/TDWIntervalBase.h"

namespace Orvex { namespace Support {

class TDWSingleFieldInterval : public TDWIntervalWholeText<TDWSingleFieldInterval>
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 5;

    // Zero, not negative.
    TDWSingleFieldInterval() : m_value(0), m_isNegative(false) {}
    // A value of 10^9 or more raises OV_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE; zero is not
    // negative.
    TDWSingleFieldInterval(std::uint32_t in_value, bool in_isNegative);
    // Any integer type for the leading field (a literal 0 is not taken for a text pointer).
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    TDWSingleFieldInterval(I in_value, bool in_isNegative)
        : TDWSingleFieldInterval(static_cast<std::uint32_t>(in_value), in_isNegative)
    {
    }
    ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(TDWSingleFieldInterval);
    // Zero, then the precision form.
    TDWSingleFieldInterval(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    static bool Validate(std::uint32_t in_value);

    using TDWIntervalCommon<TDWSingleFieldInterval>::operator-;
    // Signed sums, validated; += stores without a range check.
    TDWSingleFieldInterval operator+(const TDWSingleFieldInterval& in_other) const;
    TDWSingleFieldInterval operator-(const TDWSingleFieldInterval& in_other) const;
    TDWSingleFieldInterval& operator+=(const TDWSingleFieldInterval& in_other);
    // Products beyond 999,999,999 raise OV_ERR_INTERVAL_ARITH_OVERFLOW; a zero divisor raises
    // std::runtime_error.
    TDWSingleFieldInterval Multiply(long long in_value) const;
    TDWSingleFieldInterval Multiply(unsigned long long in_value) const;
    TDWSingleFieldInterval Multiply(double in_value) const;
    TDWSingleFieldInterval Divide(long long in_value) const;
    TDWSingleFieldInterval Divide(unsigned long long in_value) const;
    TDWSingleFieldInterval Divide(double in_value) const;
    TDWSingleFieldInterval operator*(const TDWExactNumericType& in_value) const;
    TDWSingleFieldInterval operator/(const TDWExactNumericType& in_value) const;

    // Magnitude; the sign is m_isNegative.
    std::uint32_t m_value;
    bool m_isNegative;
};

static_assert(sizeof(TDWSingleFieldInterval) == 8, "32-bit fields, the sign byte and padding");

}} // namespace Orvex::Support

#endif
