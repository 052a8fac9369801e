// Intervals into text, integers and exact numbers, one family per source value type over the
// target's representation T (char*, wchar_t*, an integer type or TDWExactNumericType). Text is the
// body of the interval literal ("3 04:05:06.250", "-1-02", "12.5"), the leading field zero-padded
// to the leading precision when the builder's flags source asks for it. A single-field or SECOND
// interval converts into a number; the multi-field ones refuse every number with 07006.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALCVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

namespace Orvex { namespace Support {

class TDWDayHourInterval;
class TDWDayMinuteInterval;
class TDWDaySecondInterval;
class TDWHourMinuteInterval;
class TDWHourSecondInterval;
class TDWMinuteSecondInterval;
class TDWSecondInterval;
class TDWSingleFieldInterval;
class TDWYearMonthInterval;

namespace SqlToSqlImpl {

// The text of the interval in the source holder into the narrow or wide target.
AutoPtr<ConversionResult> IntervalToText(SqlData& in_source, SqlData& io_target, bool in_isWide, bool in_pad);
// The single field's or the seconds' value into the integer target.
template <typename T>
AutoPtr<ConversionResult> IntervalToInteger(SqlData& in_source, SqlData& io_target);
AutoPtr<ConversionResult> IntervalToExact(SqlData& in_source, SqlData& io_target);

template <typename D, typename T>
class STSIntervalCvtBase : public ISqlToSqlConverter
{
    static constexpr bool IS_TEXT = std::is_same<T, char*>::value || std::is_same<T, wchar_t*>::value;
    static constexpr bool IS_SECOND = std::is_same<D, TDWSecondInterval>::value;
    static constexpr bool HAS_NUMBER = IS_SECOND || std::is_same<D, TDWSingleFieldInterval>::value;

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        if constexpr (IS_TEXT)
        {
            if constexpr (std::is_same<T, char*>::value)
            {
                ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType());
            }
            else
            {
                ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsWideCharacterType());
            }
            if constexpr (IS_SECOND)
            {
                ORVEX_ASSERT_THROW(TDW_SQL_INTERVAL_SECOND == in_source.GetMetadata()->GetTDWType());
            }
            if (IsNullSource(in_source, in_target))
            {
                return AutoPtr<ConversionResult>();
            }
            return IntervalToText(in_source, in_target, std::is_same<T, wchar_t*>::value, m_pad);
        }
        else if constexpr (!HAS_NUMBER)
        {
            // No single value: refused whatever the source holds, NULL included.
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType() || in_target.GetMetadata()->IsExactNumericType());
            in_target.SetConvertedLength(sizeof(T));
            return ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
        }
        else
        {
            if constexpr (IS_SECOND)
            {
                ORVEX_ASSERT_THROW(TDW_SQL_INTERVAL_SECOND == in_source.GetMetadata()->GetTDWType());
            }
            if constexpr (std::is_same<T, TDWExactNumericType>::value)
            {
                ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsExactNumericType());
            }
            else
            {
                ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsIntegerType());
            }
            if (IsNullSource(in_source, in_target))
            {
                return AutoPtr<ConversionResult>();
            }
            if constexpr (std::is_same<T, TDWExactNumericType>::value)
            {
                return IntervalToExact(in_source, in_target);
            }
            else
            {
                return IntervalToInteger<T>(in_source, in_target);
            }
        }
    }

    // Text targets only: the pad flag from the flags source.
    template <typename U = T, typename std::enable_if<std::is_same<U, char*>::value || std::is_same<U, wchar_t*>::value,
                                  int>::type = 0>
    void SetConversionFlagsSource(IConversionFlagsSource* in_flagsSource)
    {
        m_pad = AskFlag(in_flagsSource, &IConversionFlagsSource::IsPaddingIntervalLeadingField);
    }

private:
    bool m_pad = false;
};

} // namespace SqlToSqlImpl

#define ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(Name, Value)                                            \
    template <typename T>                                                                         \
    class Name final : public SqlToSqlImpl::STSIntervalCvtBase<Value, T>                          \
    {                                                                                             \
    };
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalSingleFieldCvt, TDWSingleFieldInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalSecondCvt, TDWSecondInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalYearMonthCvt, TDWYearMonthInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalDayHourCvt, TDWDayHourInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalDayMinuteCvt, TDWDayMinuteInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalDaySecondCvt, TDWDaySecondInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalHourMinuteCvt, TDWHourMinuteInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalHourSecondCvt, TDWHourSecondInterval)
ORVEX_SQLTOSQL_STS_INTERVAL_CLASS(STSIntervalMinuteSecondCvt, TDWMinuteSecondInterval)
#undef ORVEX_SQLTOSQL_STS_INTERVAL_CLASS

}} // namespace Orvex::Support

#endif
