/*
 * Answers requests for binary data from a source of hexadecimal text, where one target byte takes
 * 2, 4 or 8 source bytes depending on the encoding. Target offsets and sizes are multiplied by
 * that factor to form the source request, and source counts are divided by it to report what
 * remains. Digits that a request jumps over are still fetched and converted first, so an invalid
 * digit is reported even when the caller skips it. m_sourceBytesValidated remembers how far that
 * check has come within the current value.
 */
#include "Support/TypedDataWrapper/HexToBinaryDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "HexSizes.h"

#include <algorithm>
#include <limits>

namespace Orvex { namespace Support {

HexToBinaryDataSource::HexToBinaryDataSource(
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
      m_hexBytesPerTargetByte(HexSizes::BytesPerBinaryByte(in_sourceMetadata.GetEncoding())),
      m_sourceBytesValidated(0)
{
    // Eight is the largest factor, and 2 and 4 divide it, so a full validation chunk never splits
    // a digit pair.
    static_assert(0 == VALIDATION_CHUNK_SIZE % 8, "whole digit pairs in every encoding");
}

HexToBinaryDataSource::~HexToBinaryDataSource() {}

void HexToBinaryDataSource::SetSourceDataRequestFromTargetDataRequest(
    DataRequest& io_sourceRequest,
    const DataRequest& in_targetRequest)
{
    if (IsNewValue())
    {
        m_sourceBytesValidated = 0;
    }
    const std::int32_t n = static_cast<std::int32_t>(m_hexBytesPerTargetByte);
    const std::int32_t targetMax = in_targetRequest.GetMaxSize();
    // -1 asks for everything and also replaces a product that would not fit 32 bits. In UTF-16 the
    // factor is 4, so a target size of 10 becomes 40 source bytes.
    const std::int32_t sourceMax =
        ((targetMax < 0) || (targetMax > std::numeric_limits<std::int32_t>::max() / n)) ? -1 : targetMax * n;
    const std::uint64_t sourceOffset =
        static_cast<std::uint64_t>(std::max<std::int32_t>(in_targetRequest.GetOffset(), 0)) * m_hexBytesPerTargetByte;

    // Validation moves m_dataRequest for its own fetches, so the offset and size of the real
    // request are written only afterwards.
    EnsureSourceValueValidatedUntil(sourceOffset, *in_targetRequest.GetSqlData());

    ORVEX_ASSERT_THROW(sourceOffset <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
    io_sourceRequest.SetOffset(static_cast<std::int32_t>(sourceOffset));
    io_sourceRequest.SetMaxSize(sourceMax);
}

// Converts the digits between the last validated position and in_sourceOffset in chunks. io_target
// serves as the conversion's output here, so its content is not the requested data yet.
void HexToBinaryDataSource::EnsureSourceValueValidatedUntil(std::uint64_t in_sourceOffset, SqlData& io_target)
{
    while (m_sourceBytesValidated < in_sourceOffset)
    {
        const std::uint64_t wanted =
            std::min<std::uint64_t>(in_sourceOffset - m_sourceBytesValidated, VALIDATION_CHUNK_SIZE);
        m_dataRequest.SetOffset(static_cast<std::int32_t>(m_sourceBytesValidated));
        m_dataRequest.SetMaxSize(static_cast<std::int32_t>(wanted));
        if (!FetchSourcePiece())
        {
            // A default or NULL value has no digits to validate.
            ORVEX_ASSERT_THROW(0 == m_sourceBytesValidated);
            return;
        }
        const std::uint32_t length = m_sourceSqlData->GetLength();
        if (0 == length)
        {
            // An empty piece is accepted only at the end of the source; the offset then lies
            // beyond the value.
            ORVEX_ASSERT_THROW((0 == m_remainingSourceData) || (SQL_NO_TOTAL == m_remainingSourceData));
            return;
        }
        // An invalid digit raises its conversion error here.
        ConvertInto(io_target);
        // Counts what was delivered, not what was wanted, so a short piece makes the loop ask
        // again from the right place.
        m_sourceBytesValidated += length;
    }
}

std::int64_t HexToBinaryDataSource::GetRemainingTargetData(
    std::uint32_t in_bytesReturned,
    std::uint64_t in_remainingSource)
{
    // With 3 bytes returned and 10 source bytes left at 2 per byte, the result is 3 + 5 = 8.
    return HexSizes::SumOrNoTotal(in_bytesReturned, in_remainingSource / m_hexBytesPerTargetByte, 1);
}

bool HexToBinaryDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    const std::int32_t n = static_cast<std::int32_t>(m_hexBytesPerTargetByte);
    // The data already fetched is usable only if it starts at the requested target byte.
    if ((m_dataRequest.GetOffset() / n) != in_targetRequest.GetOffset())
    {
        return false;
    }
    const std::int32_t maxSize = in_targetRequest.GetMaxSize();
    if (-1 == maxSize)
    {
        // A request for everything is met only when nothing remains in the source.
        return 0 == m_remainingSourceData;
    }
    // At 4 source bytes per target byte, a piece of 20 bytes satisfies a maximum size of up to 5.
    return (maxSize >= 0) &&
        ((m_sourceSqlData->GetLength() / m_hexBytesPerTargetByte) >= static_cast<std::uint32_t>(maxSize));
}

}} // namespace Orvex::Support
