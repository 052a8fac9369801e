// SQL intervals to C intervals: the value carried into the C kind's fields (copied, folded into
// a finer leading field or split over coarser ones), dropped parts posted as 01S07 and a leading
// field beyond the C leading precision as 22015.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOCFUNCTOR_H

#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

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
