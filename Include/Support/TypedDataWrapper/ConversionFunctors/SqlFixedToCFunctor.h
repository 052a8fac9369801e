// Fixed-size SQL values to C BINARY: the value's memory image, or 22003 when it does not fit.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLFIXEDTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLFIXEDTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

// Size of the image of a fixed-size SQL value.
constexpr std::int32_t FixedImageSize(TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_STINYINT:
        case TDW_SQL_UTINYINT: return 1;
        case TDW_SQL_SSMALLINT:
        case TDW_SQL_USMALLINT: return 2;
        case TDW_SQL_SINTEGER:
        case TDW_SQL_UINTEGER:
        case TDW_SQL_REAL: return 4;
        case TDW_SQL_SBIGINT:
        case TDW_SQL_UBIGINT:
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE: return 8;
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL: return 68;
        case TDW_SQL_GUID: return 20;
        case TDW_SQL_TYPE_DATE: return 6;
        case TDW_SQL_TYPE_TIME: return 10;
        case TDW_SQL_TYPE_TIMESTAMP: return 16;
        case TDW_SQL_INTERVAL_YEAR:
        case TDW_SQL_INTERVAL_MONTH:
        case TDW_SQL_INTERVAL_DAY:
        case TDW_SQL_INTERVAL_HOUR:
        case TDW_SQL_INTERVAL_MINUTE: return 8;
        case TDW_SQL_INTERVAL_SECOND:
        case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        case TDW_SQL_INTERVAL_DAY_TO_HOUR:
        case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return 12;
        case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
        case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return 16;
        case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return 20;
        case TDW_SQL_INTERVAL_DAY_TO_SECOND: return 24;
        default: return 0;
    }
}

// The bytes of an image that no field of the value holds, its alignment padding: the three after
// the flag of a GUID and the sign of an interval, the two after an exact number's word count and
// the two after its sign and mark. They are written as zeros, not as they stand in memory.
struct FixedImageGap
{
    std::int32_t at;
    std::int32_t length;
};

constexpr FixedImageGap FixedImageGapOf(TDWType in_sql, int in_index)
{
    if (SqlToCTypes::IsExact(in_sql))
    {
        return (0 == in_index) ? FixedImageGap{62, 2} : FixedImageGap{66, 2};
    }
    if (((TDW_SQL_GUID == in_sql) || SqlToCTypes::IsSqlInterval(in_sql)) && (0 == in_index))
    {
        return FixedImageGap{FixedImageSize(in_sql) - 3, 3};
    }
    return FixedImageGap{0, 0};
}

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::FIXED_TO_BINARY, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata, IConversionFlagsSource*)
        : m_targetLength(GetTargetCapacity(in_cMetadata))
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        constexpr std::int32_t size = FixedImageSize(SQL);
        static_assert(size > 0, "a fixed-size SQL type");
        if (m_targetLength < size)
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            io_targetLength = m_targetLength;
            return;
        }
        io_targetLength = size;
        if (nullptr == in_target)
        {
            return;
        }
        unsigned char* target = static_cast<unsigned char*>(in_target);
        const unsigned char* source = static_cast<const unsigned char*>(in_source);
        if constexpr (TDW_SQL_TYPE_TIME == SQL)
        {
            // Hour, minute, second, then the fraction without the value's alignment bytes.
            std::memcpy(target, source, 6);
            std::memcpy(target + 6, source + 8, 4);
        }
        else
        {
            std::memcpy(target, source, size);
            for (int i = 0; i < 2; ++i)
            {
                const FixedImageGap gap = FixedImageGapOf(SQL, i);
                std::memset(target + gap.at, 0, static_cast<std::size_t>(gap.length));
            }
        }
    }

private:
    std::int32_t m_targetLength;
};

}}} // namespace Orvex::Support::Impl

#endif
