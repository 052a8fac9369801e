// SQL intervals to C intervals: the value carried into the C kind's fields (copied, folded into
// a finer leading field or split over coarser ones), dropped parts posted as 01S07 and a leading
// field beyond the C leading precision as 22015.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

// The fields of an interval kind: the first and last of day, hour, minute, second (0 to 3), or of
// year, month (0 to 1).
struct IntervalKind
{
    bool isYearMonth;
    std::int32_t first;
    std::int32_t last;
};

constexpr IntervalKind SqlIntervalKind(TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_INTERVAL_YEAR: return {true, 0, 0};
        case TDW_SQL_INTERVAL_MONTH: return {true, 1, 1};
        case TDW_SQL_INTERVAL_YEAR_TO_MONTH: return {true, 0, 1};
        case TDW_SQL_INTERVAL_DAY: return {false, 0, 0};
        case TDW_SQL_INTERVAL_DAY_TO_HOUR: return {false, 0, 1};
        case TDW_SQL_INTERVAL_DAY_TO_MINUTE: return {false, 0, 2};
        case TDW_SQL_INTERVAL_DAY_TO_SECOND: return {false, 0, 3};
        case TDW_SQL_INTERVAL_HOUR: return {false, 1, 1};
        case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return {false, 1, 2};
        case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return {false, 1, 3};
        case TDW_SQL_INTERVAL_MINUTE: return {false, 2, 2};
        case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return {false, 2, 3};
        default: return {false, 3, 3};
    }
}

constexpr IntervalKind CIntervalKind(TDWType in_c)
{
    switch (in_c)
    {
        case TDW_C_INTERVAL_YEAR: return {true, 0, 0};
        case TDW_C_INTERVAL_MONTH: return {true, 1, 1};
        case TDW_C_INTERVAL_YEAR_TO_MONTH: return {true, 0, 1};
        case TDW_C_INTERVAL_DAY: return {false, 0, 0};
        case TDW_C_INTERVAL_DAY_TO_HOUR: return {false, 0, 1};
        case TDW_C_INTERVAL_DAY_TO_MINUTE: return {false, 0, 2};
        case TDW_C_INTERVAL_DAY_TO_SECOND: return {false, 0, 3};
        case TDW_C_INTERVAL_HOUR: return {false, 1, 1};
        case TDW_C_INTERVAL_HOUR_TO_MINUTE: return {false, 1, 2};
        case TDW_C_INTERVAL_HOUR_TO_SECOND: return {false, 1, 3};
        case TDW_C_INTERVAL_MINUTE: return {false, 2, 2};
        case TDW_C_INTERVAL_MINUTE_TO_SECOND: return {false, 2, 3};
        default: return {false, 3, 3};
    }
}

// A SQL interval value read from its image: the fields as 32-bit words, then the negative flag.
struct IntervalFields
{
    // By field index: day, hour, minute, second (or year, month).
    std::uint32_t field[4] = {0, 0, 0, 0};
    std::uint32_t fraction = 0;
    bool isNegative = false;
};

IntervalFields ReadSqlInterval(const void* in_source, IntervalKind in_kind);

// The whole conversion of one value (see the header comment); in_target may be null.
void ConvertIntervalToInterval(const IntervalFields& in_value, IntervalKind in_source, IntervalKind in_target,
    std::int32_t in_code, std::int16_t in_sqlSecondsPrecision, std::int16_t in_cSecondsPrecision,
    std::int32_t in_cLeadingPrecision, unsigned char* out_target, IConversionListener& in_listener);

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::INTERVAL_TO_INTERVAL, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource*)
        : m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision()),
          m_sqlSecondsPrecision(in_sqlMetadata.GetPrecision()),
          m_cSecondsPrecision(in_cMetadata.GetPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        io_targetLength = INTERVAL_STRUCT_SIZE;
        ConvertIntervalToInterval(ReadSqlInterval(in_source, SqlIntervalKind(SQL)), SqlIntervalKind(SQL),
            CIntervalKind(C), CIntervalCode(C), m_sqlSecondsPrecision, m_cSecondsPrecision, m_cLeadingPrecision,
            static_cast<unsigned char*>(in_target), in_listener);
    }

private:
    std::int32_t m_cLeadingPrecision;
    std::int16_t m_sqlSecondsPrecision;
    std::int16_t m_cSecondsPrecision;
};

}}} // namespace Orvex::Support::Impl

#endif
