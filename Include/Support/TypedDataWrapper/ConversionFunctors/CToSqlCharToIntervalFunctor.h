// Character parameters (C CHAR and WCHAR) to the thirteen SQL interval types: an SQL interval
// literal of the target's kind or a bare value, read by CharToIntervalTypesConversion. Each
// functor keeps one interval-literal parser for its whole life, made on the first literal.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLCHARTOINTERVALFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLCHARTOINTERVALFUNCTOR_H

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"

namespace Orvex { namespace Support {

constexpr bool IsCToSqlCharToIntervalPair(TDWType in_c, TDWType in_sql)
{
    return ((TDW_C_CHAR == in_c) || (TDW_C_WCHAR == in_c)) && IsCToSqlIntervalTarget(in_sql);
}

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlCharToIntervalPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_sourceEncoding(in_cMetadata.GetEncoding()),
          m_fractionalPrecision(in_sqlMetadata.GetPrecision()),
          m_leadingPrecision(in_sqlMetadata.GetIntervalPrecision()),
          m_parser(new IntervalParserFacade())
    {
    }

    void operator()(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        io_targetLength = CToSqlFixedTargetSize(SQL);
        if constexpr (TDW_C_WCHAR == C)
        {
            CharToIntervalTypesConversion::ConvertWCharToSqlInterval<SQL>(in_source, in_sourceLength,
                m_sourceEncoding, io_target, io_targetLength, m_fractionalPrecision, m_leadingPrecision, in_listener,
                m_parser.get());
        }
        else
        {
            CharToIntervalTypesConversion::ConvertCharToSqlInterval<SQL>(static_cast<const char*>(in_source),
                in_sourceLength, io_target, io_targetLength, m_fractionalPrecision, m_leadingPrecision, in_listener,
                m_parser.get());
        }
    }

    std::int16_t GetFractionalPrecision() const { return m_fractionalPrecision; }
    std::int32_t GetLeadingPrecision() const { return m_leadingPrecision; }

private:
    // Read for WCHAR sources only.
    EncodingType m_sourceEncoding;
    std::int16_t m_fractionalPrecision;
    std::int32_t m_leadingPrecision;
    std::unique_ptr<IntervalParserFacade> m_parser;
};

}} // namespace Orvex::Support

#endif
