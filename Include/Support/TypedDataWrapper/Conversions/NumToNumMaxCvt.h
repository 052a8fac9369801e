// An unsigned integer into a narrower integer or into the signed integer of its width: only the
// upper bound can fail (22003), by an unsigned comparison of the whole value. The converted length
// is written as by its siblings, so that a caller never reads a stale one.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMAXCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMAXCVT_H

#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename S, typename T>
class NumToNumMaxCvt final : public ISqlToSqlConverter
{
    static_assert(std::is_unsigned<S>::value, "an unsigned source");

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if (!SqlToSqlImpl::StartIntegerCast<T>(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        const S value = SqlToSqlImpl::ReadValue<S>(in_source);
        if (static_cast<unsigned long long>(value) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_LARGE);
        }
        SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(value));
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
