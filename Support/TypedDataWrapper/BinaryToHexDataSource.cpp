/*
 * Serves binary data as hex text in parts, where each source byte becomes two hexits in the target
 * encoding. Requests are divided by the size of such a pair on the way to the source, and lengths
 * are multiplied by it on the way back.
 */
#include "Support/TypedDataWrapper/BinaryToHexDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "HexSizes.h"

namespace Orvex { namespace Support {

BinaryToHexDataSource::BinaryToHexDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    SqlConverterFactory& in_converterFactory,
    IWarningListener& in_warningListener)
    : MultiPartConvertingDataSource(
          in_source,
          in_rowCounter,
          in_sourceMetadata,
          in_targetMetadata,
          in_dataFactory,
          in_converterFactory,
          in_warningListener),
      m_hexBytesPerSourceByte(HexSizes::BytesPerBinaryByte(in_targetMetadata.GetEncoding()))
{
}

BinaryToHexDataSource::~BinaryToHexDataSource() {}

void BinaryToHexDataSource::SetSourceDataRequestFromTargetDataRequest(
    DataRequest& io_sourceRequest,
    const DataRequest& in_targetRequest)
{
    const std::int32_t offset = in_targetRequest.GetOffset();
    const std::int32_t n = static_cast<std::int32_t>(m_hexBytesPerSourceByte);
    // An offset inside a pair has no matching source byte. With 4 bytes per pair, offset 8 maps to
    // source byte 2, while offset 6 is refused.
    if (0 != (offset % n))
    {
        ORVEX_THROW_ASSERTION(
            "Fetch offset (= %zd) not a multiple of the size of two hexits in the target encoding (= %zu bytes)!",
            static_cast<std::ptrdiff_t>(offset),
            static_cast<std::size_t>(n));
    }
    io_sourceRequest.SetOffset(offset / n);
    const std::int32_t maxSize = in_targetRequest.GetMaxSize();
    // Division rounds down to whole pairs: 10 bytes at 4 per pair ask for 2 source bytes. The -1
    // must bypass it, since -1 / 4 is 0.
    io_sourceRequest.SetMaxSize((-1 == maxSize) ? -1 : maxSize / n);
}

std::int64_t BinaryToHexDataSource::GetRemainingTargetData(
    std::uint32_t in_bytesReturned,
    std::uint64_t in_remainingSource)
{
    ORVEX_ASSERT_THROW(0 == (in_bytesReturned % m_hexBytesPerSourceByte));
    return HexSizes::SumOrNoTotal(in_bytesReturned, in_remainingSource, m_hexBytesPerSourceByte);
}

bool BinaryToHexDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    // The held request counts source bytes, so it is scaled up before comparing. The 64-bit factor
    // keeps the products from overflowing 32 bits.
    const std::int64_t n = m_hexBytesPerSourceByte;
    if (in_targetRequest.GetOffset() != n * m_dataRequest.GetOffset())
    {
        return false;
    }
    const std::int32_t maxSize = in_targetRequest.GetMaxSize();
    if (-1 == maxSize)
    {
        return 0 == m_remainingSourceData;
    }
    return (maxSize >= 0) && (n * m_sourceSqlData->GetLength() >= maxSize);
}

}} // namespace Orvex::Support
