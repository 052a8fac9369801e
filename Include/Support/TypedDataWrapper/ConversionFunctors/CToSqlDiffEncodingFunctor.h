// Character data to a character SQL type of another encoding: re-encoded through a stream
// converter kept from one value to the next; a value that does not fit the target's octet
// capacity, or of more characters than its column size, is 22001 with a produced length of 0.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLDIFFENCODINGFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLDIFFENCODINGFUNCTOR_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h"

namespace Orvex { namespace Support {

class CToSqlDiffEncodingFunctor
{
public:
    CToSqlDiffEncodingFunctor(
        std::uint64_t in_targetOctetCapacity,
        EncodingType in_sourceEncoding,
        EncodingType in_targetEncoding,
        std::int32_t in_maxTargetSize,
        std::uint64_t in_columnSize);

    CToSqlDiffEncodingFunctor(
        const SqlCTypeMetadata& in_cMetadata,
        const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource* in_flagsSource);

    CToSqlDiffEncodingFunctor(CToSqlDiffEncodingFunctor&&) = default;
    CToSqlDiffEncodingFunctor& operator=(CToSqlDiffEncodingFunctor&&) = default;

    // The worst-case size of the source after conversion (beyond 32 bits: unlimited), capped by
    // the octet capacity when it is not 0.
    std::int32_t UpdateMaxTargetSize(std::int32_t in_sourceLength);

    void operator()(
        const void* in_source,
        std::int32_t in_sourceLength,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener);

    std::uint64_t GetTargetOctetCapacity() const { return m_targetOctetCapacity; }
    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }
    EncodingType GetSourceEncoding() const { return m_sourceEncoding; }
    EncodingType GetTargetEncoding() const { return m_targetEncoding; }

private:
    std::uint64_t m_targetOctetCapacity;
    EncodingType m_sourceEncoding;
    EncodingType m_targetEncoding;
    std::int32_t m_maxTargetSize;
    std::uint64_t m_columnSize;
    AutoPtr<IWStreamConverter> m_converter;
};

}} // namespace Orvex::Support

#endif
