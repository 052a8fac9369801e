// Numbers into BIT: 0 and 1 pass, values between are cut to 0 or 1 with 01S07 ROUNDED_DOWN, and
// anything below 0 or from 2 up is 22003. NumToBitCvt takes the integers and the exact numbers,
// ApproxNumToBitCvt REAL, FLOAT and DOUBLE (a NaN is 22003 INVALID).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOBITCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOBITCVT_H

#include <cmath>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

class TDWExactNumericType;

// The exact value's BIT, compared exactly with 0, 1 and 2; the scale does not enter.
template <typename T>
AutoPtr<ConversionResult> NumToBitHelper(const T& in_value, std::int16_t in_scale, unsigned char& out_bit);

template <>
AutoPtr<ConversionResult> NumToBitHelper<TDWExactNumericType>(const TDWExactNumericType& in_value, std::int16_t,
    unsigned char& out_bit);

template <typename T>
class NumToBitCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsExactNumericType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        in_target.SetConvertedLength(1);
        unsigned char& bit = *in_target.GetBuffer();
        if constexpr (std::is_integral<T>::value)
        {
            const T value = SqlToSqlImpl::ReadValue<T>(in_source);
            if (value > 1)
            {
                return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
            }
            if (SqlToSqlImpl::IsNegativeValue(value))
            {
                return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
            }
            bit = static_cast<unsigned char>(value);
            return AutoPtr<ConversionResult>();
        }
        else
        {
            return NumToBitHelper<T>(*reinterpret_cast<const T*>(in_source.GetBuffer()),
                in_source.GetMetadata()->GetScale(), bit);
        }
    }
};

template <typename T>
class ApproxNumToBitCvt final : public ISqlToSqlConverter
{
public:
    ApproxNumToBitCvt() {}

    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsApproximateNumericType());
        ORVEX_ASSERT_THROW(TDW_SQL_BIT == in_target.GetMetadata()->GetTDWType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        in_target.SetConvertedLength(1);
        const T value = SqlToSqlImpl::ReadValue<T>(in_source);
        if (std::isnan(value))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
        }
        if (value >= 2)
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        if (value < 0)
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        }
        unsigned char& bit = *in_target.GetBuffer();
        bit = (value < 1) ? 0 : 1;
        if ((0 == value) || (1 == value))
        {
            return AutoPtr<ConversionResult>();
        }
        return SqlToSqlImpl::Truncated(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
};

}} // namespace Orvex::Support

#endif
