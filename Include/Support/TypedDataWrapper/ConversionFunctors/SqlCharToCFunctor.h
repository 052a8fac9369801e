// SQL character data into C character buffers: an identity copy when the encodings agree byte
// for byte, a fast transcoder for 30 encoding pairs, and a stream converter for every other pair.
// All three terminate the text, cut it with 01004 on a character boundary when it does not fit,
// and report the byte length of the whole converted text.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTOCFUNCTOR_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Orvex { namespace Support {

// Copies character data whose encoding the target shares; W is the target's code-unit width.
template <int W>
class CharToCharIdentEncCvtFunctor
{
    static_assert((1 == W) || (2 == W) || (4 == W), "code units of 1, 2 or 4 bytes");

public:
    CharToCharIdentEncCvtFunctor(std::int32_t in_targetLength, EncodingType in_encoding)
        : m_targetLength(in_targetLength), m_encoding(in_encoding)
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener);

    std::int32_t GetTargetLength() const { return m_targetLength; }

private:
    std::int32_t m_targetLength;
    // The encoding of the bytes, to cut only between characters.
    EncodingType m_encoding;
};

// One of the 30 fast transcoding pairs.
template <EncodingType SourceEnc, EncodingType TargetEnc>
class OptimizedSqlToCEncodingConverter
{
public:
    // The descriptions must carry exactly the two encodings (assertion).
    OptimizedSqlToCEncodingConverter(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata);

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener);
};

// Any pair of encodings, through a stream converter made on the first call and kept.
class CharToFromWCharCvtFunctor
{
public:
    CharToFromWCharCvtFunctor(EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
        : m_sourceEncoding(in_sourceEncoding), m_targetEncoding(in_targetEncoding)
    {
    }
    CharToFromWCharCvtFunctor(CharToFromWCharCvtFunctor&&) = default;

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener);

    bool HasConverter() const { return nullptr != m_converter.Get(); }

private:
    EncodingType m_sourceEncoding;
    EncodingType m_targetEncoding;
    AutoPtr<IWStreamConverter> m_converter;
};

// The 30 fast pairs.
struct OptimizedEncodingPair
{
    EncodingType source;
    EncodingType target;
};
extern const OptimizedEncodingPair OPTIMIZED_ENCODING_PAIRS[30];

// Whether the two encodings store the same bytes for every text of the source.
bool IsIdentityEncodingPair(EncodingType in_source, EncodingType in_target);

// The converter of the fast pair (source, target), or in_default when the pair is not one of the 30.
AutoPtr<ISqlToCConverter> AttemptToInvokeFunctorForOptimizedConverterPair(
    EncodingType in_source,
    EncodingType in_target,
    AutoPtr<ISqlToCConverter> in_default,
    const SqlTypeMetadata& in_sqlMetadata,
    const SqlCTypeMetadata& in_cMetadata);

}} // namespace Orvex::Support

#endif
