// A signed integer into a narrower integer: both bounds of the target, compared at the source's
// full width (22003).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMRANGECVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMRANGECVT_H

#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename S, typename T>
class NumToNumRangeCvt final : public ISqlToSqlConverter
{
    static_assert(std::is_signed<S>::value && (sizeof(T) < sizeof(S)), "a signed integer into a narrower one");

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if (!SqlToSqlImpl::StartIntegerCast<T>(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        const S value = SqlToSqlImpl::ReadValue<S>(in_source);
        if (value < static_cast<S>(std::numeric_limits<T>::min()))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        }
        if (value > static_cast<S>(std::numeric_limits<T>::max()))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(value));
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
