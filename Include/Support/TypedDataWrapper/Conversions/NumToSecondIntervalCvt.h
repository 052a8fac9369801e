// An integer, BIT or exact number into a SECOND interval: the integer part as the seconds (22015
// beyond the leading precision or 999,999,999) and, for an exact number, its first fraction
// digits as the fraction (cut, never rounded: 01S07 when its scale exceeds the precision).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSECONDINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSECONDINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"

namespace Orvex { namespace Support {

template <typename S, typename D>
AutoPtr<ConversionResult> ConvertNumToSecondInterval(D& in_source, D& in_target)
{
    return SqlToSqlImpl::ConvertNumToInterval<S, D, TDWSecondInterval>(in_source, in_target);
}

template <typename S>
class NumToSecondIntervalCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if constexpr (std::is_integral<S>::value)
        {
            return ConvertNumToSecondInterval<S, SqlData>(in_source, in_target);
        }
        else
        {
            static_assert(std::is_same<S, TDWExactNumericType>::value, "an integer or an exact number");
            return SqlToSqlImpl::ConvertExactToSecondInterval(in_source, in_target);
        }
    }
};

}} // namespace Orvex::Support

#endif
