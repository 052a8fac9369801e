// SQL character data into C character buffers: an identity copy when the encodings agree byte
// for byte, a fast transcoder for 30 encoding pairs, and a stream converter for every other pair.
// All three terminate the text, cut it with 01004 on a character boundary when it does not fit,
// and report the byte length of the whole converted text.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTOCFUNCTOR_H

#include <cstdint>
#include <type_traits>
#include <utility>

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

// The 30 fast pairs, as X(source, target).
#define ORVEX_SQLTOC_OPTIMIZED_ENCODING_PAIRS(X)                                                      \
    X(ENC_UTF8, ENC_UTF16_LE) X(ENC_UTF8, ENC_UTF16_BE) X(ENC_UTF8, ENC_UTF32_LE) X(ENC_UTF8, ENC_UTF32_BE) \
    X(ENC_UTF8, ENC_LATIN1) X(ENC_UTF8, ENC_CP1252) X(ENC_UTF8, ENC_IBM_5348)                            \
    X(ENC_UTF16_LE, ENC_UTF8) X(ENC_UTF16_LE, ENC_LATIN1) X(ENC_UTF16_LE, ENC_CP1252)                   \
    X(ENC_UTF16_LE, ENC_IBM_5348)                                                                        \
    X(ENC_UTF16_BE, ENC_UTF8) X(ENC_UTF16_BE, ENC_LATIN1) X(ENC_UTF16_BE, ENC_CP1252)                   \
    X(ENC_UTF16_BE, ENC_IBM_5348)                                                                        \
    X(ENC_LATIN1, ENC_UTF8) X(ENC_LATIN1, ENC_UTF16_LE) X(ENC_LATIN1, ENC_UTF16_BE)                     \
    X(ENC_LATIN1, ENC_UTF32_LE) X(ENC_LATIN1, ENC_UTF32_BE) X(ENC_LATIN1, ENC_CP1252)                   \
    X(ENC_LATIN1, ENC_IBM_5348)                                                                          \
    X(ENC_CP1252, ENC_UTF8) X(ENC_CP1252, ENC_UTF16_LE) X(ENC_CP1252, ENC_UTF16_BE)                     \
    X(ENC_CP1252, ENC_LATIN1)                                                                            \
    X(ENC_IBM_5348, ENC_UTF8) X(ENC_IBM_5348, ENC_UTF16_LE) X(ENC_IBM_5348, ENC_UTF16_BE)               \
    X(ENC_IBM_5348, ENC_LATIN1)

struct OptimizedEncodingPair
{
    EncodingType source;
    EncodingType target;
};
extern const OptimizedEncodingPair OPTIMIZED_ENCODING_PAIRS[30];

// Whether the two encodings store the same bytes for every text of the source.
bool IsIdentityEncodingPair(EncodingType in_source, EncodingType in_target);

namespace Impl {

// Bytes per code unit of character data: 2 for UTF-16, 4 for UTF-32, 1 otherwise.
constexpr int CharCodeUnitWidth(EncodingType in_encoding)
{
    return ((ENC_UTF16_LE == in_encoding) || (ENC_UTF16_BE == in_encoding))   ? 2
        : ((ENC_UTF32_LE == in_encoding) || (ENC_UTF32_BE == in_encoding)) ? 4
                                                                           : 1;
}

} // namespace Impl

// in_creator.Create<source, target>(in_args...) when (source, target) is one of the 30 fast pairs,
// else in_fallback.
template <typename R, typename F, typename... Args>
R AttemptToInvokeFunctorForOptimizedConverterPair(
    EncodingType in_source,
    EncodingType in_target,
    R&& in_fallback,
    F&& in_creator,
    Args&&... in_args)
{
#define ORVEX_SQLTOC_TRY_OPTIMIZED_PAIR(s, t)                                                           \
    if (((s) == in_source) && ((t) == in_target))                                                      \
    {                                                                                                  \
        return in_creator.template Create<s, t>(in_args...);                                           \
    }
    ORVEX_SQLTOC_OPTIMIZED_ENCODING_PAIRS(ORVEX_SQLTOC_TRY_OPTIMIZED_PAIR)
#undef ORVEX_SQLTOC_TRY_OPTIMIZED_PAIR
    return std::forward<R>(in_fallback);
}

// The converter of a character-to-character cell, chosen by the two encodings: an identity copy
// of the target's code-unit width when the encodings agree byte for byte, else the fast
// transcoder of the pair, else the general transcoder. in_creator makes a converter around a
// functor, Make<functor>(functor arguments...) -> Result, and around a fast pair's functor,
// Create<source, target>(in_args...) -> Result.
template <template <int> class IdentFunctor, class GenericFunctor, class Creator, typename... Args>
typename std::decay<Creator>::type::Result ChooseSqlToCCharConverter(
    const SqlTypeMetadata& in_sqlMetadata,
    const SqlCTypeMetadata& in_cMetadata,
    Creator&& in_creator,
    Args&&... in_args)
{
    typedef typename std::decay<Creator>::type::Result Result;
    const EncodingType source = in_sqlMetadata.GetEncoding();
    const EncodingType target = in_cMetadata.GetEncoding();
    if (IsIdentityEncodingPair(source, target))
    {
        const std::int32_t capacity = Impl::GetTargetCapacity(in_cMetadata);
        switch (Impl::CharCodeUnitWidth(target))
        {
            case 2: return in_creator.template Make<IdentFunctor<2>>(capacity, target);
            case 4: return in_creator.template Make<IdentFunctor<4>>(capacity, target);
            default: return in_creator.template Make<IdentFunctor<1>>(capacity, source);
        }
    }
    Result optimized = AttemptToInvokeFunctorForOptimizedConverterPair(
        source, target, Result(), in_creator, std::forward<Args>(in_args)...);
    if (nullptr != optimized.Get())
    {
        return optimized;
    }
    return in_creator.template Make<GenericFunctor>(source, target);
}

}} // namespace Orvex::Support

#endif
