// Intervals into intervals of their own group, one family per source type over the target type
// T: the value re-expressed in the target's fields, a part the target has no field for 22015
// INVALID, the leading field held to the target's leading precision (22015 by the sign), and
// where both sides have seconds the fraction rescaled to the target's precision (cut, 01S07).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALTOINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALTOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/Conversions/SqlToSqlIntervals.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

template <TDWType S, TDWType T>
class STSIntervalToIntervalCvtBase : public ISqlToSqlConverter
{
    static_assert(SqlToSqlTypes::IsYearMonth(S) == SqlToSqlTypes::IsYearMonth(T), "intervals of one group");

public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override
    {
        ORVEX_ASSERT_THROW(S == in_source.GetMetadata()->GetTDWType());
        ORVEX_ASSERT_THROW(T == in_target.GetMetadata()->GetTDWType());
        if (IsNullSource(in_source, in_target))
        {
            return AutoPtr<ConversionResult>();
        }
        if constexpr (SqlToSqlTypes::HasSeconds(S) && SqlToSqlTypes::HasSeconds(T))
        {
            return ConvertIntervalWithSeconds(in_source, in_target);
        }
        else
        {
            return ConvertInterval(in_source, in_target);
        }
    }
};

} // namespace SqlToSqlImpl

#define ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(Name, Source)                                   \
    template <TDWType T>                                                                          \
    class Name final : public SqlToSqlImpl::STSIntervalToIntervalCvtBase<Source, T>               \
    {                                                                                             \
    };
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalDayToIntervalCvt, TDW_SQL_INTERVAL_DAY)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalDayHourToIntervalCvt, TDW_SQL_INTERVAL_DAY_TO_HOUR)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalDayMinuteToIntervalCvt, TDW_SQL_INTERVAL_DAY_TO_MINUTE)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalDaySecondToIntervalCvt, TDW_SQL_INTERVAL_DAY_TO_SECOND)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalHourToIntervalCvt, TDW_SQL_INTERVAL_HOUR)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalHourMinuteToIntervalCvt, TDW_SQL_INTERVAL_HOUR_TO_MINUTE)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalHourSecondToIntervalCvt, TDW_SQL_INTERVAL_HOUR_TO_SECOND)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalMinuteToIntervalCvt, TDW_SQL_INTERVAL_MINUTE)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalMinuteSecondToIntervalCvt, TDW_SQL_INTERVAL_MINUTE_TO_SECOND)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalSecondToIntervalCvt, TDW_SQL_INTERVAL_SECOND)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalMonthToIntervalCvt, TDW_SQL_INTERVAL_MONTH)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalYearToIntervalCvt, TDW_SQL_INTERVAL_YEAR)
ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS(STSIntervalYearMonthToIntervalCvt, TDW_SQL_INTERVAL_YEAR_TO_MONTH)
#undef ORVEX_SQLTOSQL_INTERVAL_TO_INTERVAL_CLASS

}} // namespace Orvex::Support

#endif
