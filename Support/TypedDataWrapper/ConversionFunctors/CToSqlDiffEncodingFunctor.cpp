/*
 * Converts character data from one encoding to another for a SQL column and refuses a result that
 * exceeds the column. A limit in bytes for the output is worked out first, in the constructor or
 * through UpdateMaxTargetSize when the source length changes, and the call operator passes that
 * stored limit to the converter as the target's size. The limit must therefore be current for the
 * source before the call operator runs.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h"

#include <limits>

#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

namespace Orvex { namespace Support {

namespace {

// The worst case is clamped before the narrowing, so 3,000,000,000 bytes go on as 2,147,483,647
// instead of wrapping to a negative size.
std::int32_t MaxAfterConversion(std::int32_t in_length, EncodingType in_source, EncodingType in_target,
    std::uint64_t in_octetCapacity)
{
    // A negative length raises the number-cast error.
    const std::uint64_t worst = EncodingInfo::GetMaxBytesAfterConversion(in_length, in_source, in_target);
    const std::int64_t size = (worst > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        ? std::numeric_limits<std::int32_t>::max()
        : static_cast<std::int64_t>(worst);
    return Impl::CToSqlCapBy(size, in_octetCapacity);
}

} // namespace

CToSqlDiffEncodingFunctor::CToSqlDiffEncodingFunctor(
    std::uint64_t in_targetOctetCapacity,
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    std::int32_t in_maxTargetSize,
    std::uint64_t in_columnSize)
    : m_targetOctetCapacity(in_targetOctetCapacity),
      m_sourceEncoding(in_sourceEncoding),
      m_targetEncoding(in_targetEncoding),
      m_maxTargetSize(in_maxTargetSize),
      m_columnSize(in_columnSize)
{
}

// The initializer of m_maxTargetSize reads m_targetOctetCapacity, so that member must stay
// declared ahead of it: members are initialized in the order of their declaration.
CToSqlDiffEncodingFunctor::CToSqlDiffEncodingFunctor(
    const SqlCTypeMetadata& in_cMetadata,
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource*)
    : m_targetOctetCapacity(Impl::CToSqlTargetOctetCapacity(in_sqlMetadata, in_sqlMetadata.GetEncoding())),
      m_sourceEncoding(in_cMetadata.GetEncoding()),
      m_targetEncoding(in_sqlMetadata.GetEncoding()),
      m_maxTargetSize(MaxAfterConversion(Impl::CToSqlSourceCapacity(in_cMetadata), in_cMetadata.GetEncoding(),
          in_sqlMetadata.GetEncoding(), m_targetOctetCapacity)),
      m_columnSize(Impl::CToSqlTargetColumnSize(in_sqlMetadata))
{
}

std::int32_t CToSqlDiffEncodingFunctor::UpdateMaxTargetSize(std::int32_t in_sourceLength)
{
    m_maxTargetSize = MaxAfterConversion(in_sourceLength, m_sourceEncoding, m_targetEncoding, m_targetOctetCapacity);
    return m_maxTargetSize;
}

void CToSqlDiffEncodingFunctor::operator()(
    const void* in_source,
    std::int32_t in_sourceLength,
    void* io_target,
    std::int32_t& io_targetLength,
    IConversionListener& in_listener)
{
    std::int32_t written = 0;
    std::int64_t total = 0;
    StringTypesConversion::ConvertCharHelper(in_source, in_sourceLength, m_sourceEncoding, io_target,
        m_maxTargetSize, m_targetEncoding, written, &total, false, true, m_converter, in_listener);
    // Without a target there are no converted bytes to measure, so just the length is reported.
    if ((nullptr != io_target) && (0 != total) &&
        Impl::CToSqlExceedsColumn(io_target, written, m_targetEncoding, m_columnSize))
    {
        // The converted bytes are already in io_target here; only the length is reset.
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        io_targetLength = 0;
        return;
    }
    io_targetLength = (total > std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                          : static_cast<std::int32_t>(total);
}

}} // namespace Orvex::Support
