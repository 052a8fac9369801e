/*
 * Serves binary data as binary in parts, so target offsets and sizes are also source offsets and
 * sizes. The request is passed on unchanged, and the check for data already held compares it
 * directly with the last source request.
 */
#include "Support/TypedDataWrapper/BinaryToBinaryDataSource.h"

#include "HexSizes.h"

namespace Orvex { namespace Support {

BinaryToBinaryDataSource::BinaryToBinaryDataSource(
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
          in_warningListener)
{
}

BinaryToBinaryDataSource::~BinaryToBinaryDataSource() {}

void BinaryToBinaryDataSource::SetSourceDataRequestFromTargetDataRequest(
    DataRequest& io_sourceRequest,
    const DataRequest& in_targetRequest)
{
    // A maximum size of -1, meaning no limit, passes through as it is.
    io_sourceRequest.SetOffset(in_targetRequest.GetOffset());
    io_sourceRequest.SetMaxSize(in_targetRequest.GetMaxSize());
}

std::int64_t BinaryToBinaryDataSource::GetRemainingTargetData(
    std::uint32_t in_bytesReturned,
    std::uint64_t in_remainingSource)
{
    // One source byte gives one target byte, hence the factor 1.
    return HexSizes::SumOrNoTotal(in_bytesReturned, in_remainingSource, 1);
}

bool BinaryToBinaryDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    if (m_dataRequest.GetOffset() != in_targetRequest.GetOffset())
    {
        return false;
    }
    const std::int32_t maxSize = in_targetRequest.GetMaxSize();
    // An unlimited request is met only when the source has nothing left beyond the held bytes.
    if (-1 == maxSize)
    {
        return 0 == m_remainingSourceData;
    }
    return (maxSize >= 0) && (m_sourceSqlData->GetLength() >= static_cast<std::uint32_t>(maxSize));
}

}} // namespace Orvex::Support
