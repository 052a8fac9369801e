// An integer, REAL, FLOAT or DOUBLE into NUMERIC or DECIMAL. An integer lands exactly at scale 0,
// the target's precision and scale not applied. A floating value becomes its decimal (9 or 17
// significant digits), cut to the target's scale (01S07) and held to its precision (22003); NaN
// is 22003 INVALID and an infinity 22003 by its sign.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOQELEXACTNUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOQELEXACTNUMCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

// The whole conversion of a float or double into the exact-numeric target.
template <typename T>
AutoPtr<ConversionResult> ApproxNumToNumeric(const T& in_value, SqlData& io_target);

extern template AutoPtr<ConversionResult> ApproxNumToNumeric<float>(const float&, SqlData&);
extern template AutoPtr<ConversionResult> ApproxNumToNumeric<double>(const double&, SqlData&);

template <typename T>
class NumToQELExactNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if constexpr (std::is_floating_point<T>::value)
        {
            ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsApproximateNumericType());
        }
        else if constexpr (sizeof(T) == 8)
        {
            ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType());
        }
        else
        {
            ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsApproximateNumericType());
        }
        if constexpr (!std::is_floating_point<T>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsExactNumericType());
        }
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        // Written as every sibling writes it, so that a caller never reads a stale length.
        in_target.SetConvertedLength(sizeof(TDWExactNumericType));
        const T value = SqlToSqlImpl::ReadValue<T>(in_source);
        if constexpr (std::is_floating_point<T>::value)
        {
            return ApproxNumToNumeric<T>(value, in_target);
        }
        else
        {
            *reinterpret_cast<TDWExactNumericType*>(in_target.GetBuffer()) = value;
            return AutoPtr<ConversionResult>();
        }
    }
};

}} // namespace Orvex::Support

#endif
