// SQL character text to the thirteen ODBC interval structures: an SQL interval literal of the
// target's kind or a bare value, read by the interval text readers. Folded fields and dropped
// fraction digits are 01S07; a leading field beyond the application's leading precision is 22015.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTOINTERVALFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTOINTERVALFUNCTOR_H

#include <memory>

#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl {

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::CHAR_TO_INTERVAL, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource*)
        : m_sourceEncoding(in_sqlMetadata.GetEncoding()),
          m_cLeadingPrecision(in_cMetadata.GetIntervalPrecision()),
          m_cSecondsPrecision(in_cMetadata.GetPrecision()),
          m_parserFacade(new IntervalParserFacade())
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        if constexpr (SqlToCTypes::IsWideChar(SQL))
        {
            CharToIntervalTypesConversion::ConvertWCharToCInterval(C, in_source, in_sourceLength, m_sourceEncoding,
                in_target, io_targetLength, m_cSecondsPrecision, m_cLeadingPrecision, in_listener,
                m_parserFacade.get());
        }
        else
        {
            CharToIntervalTypesConversion::ConvertCharToCInterval(C, static_cast<const char*>(in_source),
                in_sourceLength, in_target, io_targetLength, m_cSecondsPrecision, m_cLeadingPrecision, in_listener,
                m_parserFacade.get());
        }
    }

private:
    // Read for wide sources only.
    EncodingType m_sourceEncoding;
    std::int32_t m_cLeadingPrecision;
    std::int16_t m_cSecondsPrecision;
    std::unique_ptr<IntervalParserFacade> m_parserFacade;
};

}}} // namespace Orvex::Support::Impl

#endif
