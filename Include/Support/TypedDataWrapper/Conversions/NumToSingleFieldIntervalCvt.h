// An integer, BIT or exact number into a YEAR, MONTH, DAY, HOUR or MINUTE interval T: the integer
// part's magnitude and the sign, held to the target's leading precision and to 999,999,999
// (22015); an exact number's dropped fraction 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSINGLEFIELDINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSINGLEFIELDINTERVALCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlIntervals.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

namespace Orvex { namespace Support {

class TDWExactNumericType;

namespace SqlToSqlImpl {

// The magnitude of an integer or BIT value into the single field or the seconds; the sign into
// the negative flag.
template <typename S, typename D, typename Interval>
AutoPtr<ConversionResult> ConvertNumToInterval(D& in_source, D& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsIntegerType() || in_source.GetMetadata()->GetTDWType() == TDW_C_BIT ||
        in_source.GetMetadata()->GetTDWType() == TDW_SQL_BIT);
    ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntervalType());
    in_target.SetConvertedLength(sizeof(Interval));
    if (IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    Interval* targetValue = reinterpret_cast<Interval*>(in_target.GetBuffer());
    ORVEX_ASSERT_THROW(targetValue);
    const S value = ReadValue<S>(in_source);
    const bool isNegative = IsNegativeValue(value);
    const std::uint64_t magnitude = isNegative ? (0 - static_cast<std::uint64_t>(value)) : static_cast<std::uint64_t>(value);
    if ((static_cast<std::int64_t>(DigitCount(magnitude)) > in_target.GetMetadata()->GetIntervalPrecision()) ||
        ((sizeof(S) >= 4) && (magnitude > INTERVAL_LEADING_LIMIT)))
    {
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(OverflowBySign(isNegative));
    }
    if constexpr (std::is_same<Interval, TDWSecondInterval>::value)
    {
        targetValue->m_second = static_cast<std::uint32_t>(magnitude);
        targetValue->m_fraction = 0;
    }
    else
    {
        targetValue->m_value = static_cast<std::uint32_t>(magnitude);
    }
    targetValue->m_isNegative = isNegative;
    return AutoPtr<ConversionResult>();
}

// The bodies of the exact-number sources.
AutoPtr<ConversionResult> ConvertExactToSingleFieldInterval(SqlData& in_source, SqlData& in_target);
AutoPtr<ConversionResult> ConvertExactToSecondInterval(SqlData& in_source, SqlData& in_target);

} // namespace SqlToSqlImpl

template <typename S, typename D>
AutoPtr<ConversionResult> ConvertNumToSingleFieldInterval(D& in_source, D& in_target)
{
    return SqlToSqlImpl::ConvertNumToInterval<S, D, TDWSingleFieldInterval>(in_source, in_target);
}

template <typename S, TDWType T>
class NumToSingleFieldIntervalCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if constexpr (std::is_integral<S>::value)
        {
            return ConvertNumToSingleFieldInterval<S, SqlData>(in_source, in_target);
        }
        else
        {
            static_assert(std::is_same<S, TDWExactNumericType>::value, "an integer or an exact number");
            return SqlToSqlImpl::ConvertExactToSingleFieldInterval(in_source, in_target);
        }
    }
};

}} // namespace Orvex::Support

#endif
