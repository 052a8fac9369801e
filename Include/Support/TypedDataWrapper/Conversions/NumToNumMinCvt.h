// A signed integer into an unsigned integer at least as wide: only a negative value fails (22003).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMINCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMINCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

template <typename S, typename T>
class NumToNumMinCvt final : public ISqlToSqlConverter
{
    static_assert(std::is_signed<S>::value && std::is_unsigned<T>::value && (sizeof(T) >= sizeof(S)),
        "a signed integer into an unsigned one at least as wide");

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if (!SqlToSqlImpl::StartIntegerCast<T>(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        const S value = SqlToSqlImpl::ReadValue<S>(in_source);
        if (value < 0)
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::TOO_SMALL);
        }
        SqlToSqlImpl::WriteValue<T>(in_target, static_cast<T>(value));
        return AutoPtr<ConversionResult>();
    }
};

}} // namespace Orvex::Support

#endif
