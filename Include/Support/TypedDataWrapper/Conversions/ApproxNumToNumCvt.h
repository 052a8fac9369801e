// REAL, FLOAT or DOUBLE into an integer: both bounds tested exactly on the value itself, before
// its fraction is dropped (22003), then the value cut toward zero, a dropped fraction 01S07. A NaN
// has no integer: 22003 INVALID, the target unchanged.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTONUMCVT_H

#include <cmath>
#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// Whether v lies above the largest T, tested exactly: where S holds that maximum it is compared
// as it is; otherwise no S lies between it and the next power of two, 2^bits, which S holds.
template <typename S, typename T>
bool IsAboveMaximum(S in_value)
{
    constexpr int bits = std::numeric_limits<T>::digits;
    if constexpr (std::numeric_limits<S>::digits >= bits)
    {
        return in_value > static_cast<S>(std::numeric_limits<T>::max());
    }
    else
    {
        return in_value >= std::ldexp(static_cast<S>(1), bits);
    }
}

// Whether v lies below the smallest T (-2^bits, or 0 for an unsigned T; both exact in S).
template <typename S, typename T>
bool IsBelowMinimum(S in_value)
{
    return in_value < static_cast<S>(std::numeric_limits<T>::min());
}

} // namespace SqlToSqlImpl

template <typename S, typename T>
class ApproxNumToNumCvt final : public ISqlToSqlConverter
{
    static_assert(std::is_floating_point<S>::value && std::is_integral<T>::value, "an approximate number into an integer");

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsApproximateNumericType());
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        in_target.SetConvertedLength(sizeof(T));
        const S value = SqlToSqlImpl::ReadValue<S>(in_source);
        if (std::isnan(value))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
        }
        if (SqlToSqlImpl::IsAboveMaximum<S, T>(value))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        if (SqlToSqlImpl::IsBelowMinimum<S, T>(value))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        }
        SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(value));
        if (value != std::trunc(value))
        {
            return SqlToSqlImpl::Truncated(SqlToSqlImpl::TruncationBySign(value < 0));
        }
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
