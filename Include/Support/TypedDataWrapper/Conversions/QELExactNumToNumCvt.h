// NUMERIC or DECIMAL into an integer, REAL, FLOAT or DOUBLE: the accessor of the target's width
// (the fraction dropped toward zero), 22003 by the sign on overflow, and for integers a dropped
// non-zero fraction 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELEXACTNUMTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELEXACTNUMTONUMCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// The exact value read as T by the accessor of its width and signedness.
template <typename T>
T ExactNumericAs(const TDWExactNumericType& in_value, bool& out_overflow)
{
    if constexpr (std::is_same<T, float>::value) return in_value.GetSingle(out_overflow);
    else if constexpr (std::is_same<T, double>::value) return in_value.GetDouble(out_overflow);
    else if constexpr (std::is_signed<T>::value && (1 == sizeof(T))) return in_value.GetInt8(out_overflow);
    else if constexpr (std::is_signed<T>::value && (2 == sizeof(T))) return in_value.GetInt16(out_overflow);
    else if constexpr (std::is_signed<T>::value && (4 == sizeof(T))) return in_value.GetInt32(out_overflow);
    else if constexpr (std::is_signed<T>::value) return in_value.GetInt64(out_overflow);
    else if constexpr (1 == sizeof(T)) return in_value.GetUInt8(out_overflow);
    else if constexpr (2 == sizeof(T)) return in_value.GetUInt16(out_overflow);
    else if constexpr (4 == sizeof(T)) return in_value.GetUInt32(out_overflow);
    else return in_value.GetUInt64(out_overflow);
}

// Stores the value into the integer or approximate target; the result of the range test and, for
// integers, of the fraction test.
template <typename T>
AutoPtr<ConversionResult> StoreExactNumeric(const TDWExactNumericType& in_value, SqlData& io_target)
{
    bool overflow = false;
    WriteValue<T>(io_target, ExactNumericAs<T>(in_value, overflow));
    const bool isNegative = !in_value.IsPositive();
    if (overflow)
    {
        return OutOfRange(OverflowBySign(isNegative));
    }
    if (std::is_integral<T>::value && in_value.HasFraction())
    {
        return Truncated(TruncationBySign(isNegative));
    }
    return AutoPtr<ConversionResult>();
}

} // namespace SqlToSqlImpl

template <typename T>
class QELExactNumToNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsExactNumericType());
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        in_target.SetConvertedLength(sizeof(T));
        const TDWExactNumericType* numeric = reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer());
        ORVEX_ASSERT_THROW(numeric);
        return SqlToSqlImpl::StoreExactNumeric<T>(*numeric, in_target);
    }
};

}} // namespace Orvex::Support

#endif
