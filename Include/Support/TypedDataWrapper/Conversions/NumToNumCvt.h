// A number into a type that holds every value of its type: integer widening, any integer into
// REAL, FLOAT or DOUBLE (rounded to nearest), REAL into FLOAT or DOUBLE. Never fails.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename S, typename T>
class NumToNumCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->IsApproximateNumericType());
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsApproximateNumericType());
        if (SqlToSqlImpl::IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        in_target.SetConvertedLength(sizeof(T));
        SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(SqlToSqlImpl::ReadValue<S>(in_source)));
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
