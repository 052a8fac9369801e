// Hexadecimal text read as binary: every digit before a requested piece is validated once per
// value, so that a bad digit fails the first request that passes it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_HEXTOBINARYDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_HEXTOBINARYDATASOURCE_H

#include "Support/TypedDataWrapper/MultiPartConvertingDataSource.h"

namespace Orvex { namespace Support {

class HexToBinaryDataSource : public MultiPartConvertingDataSource
{
public:
    // Validation reads at most this many source bytes at a time.
    static constexpr std::int32_t VALIDATION_CHUNK_SIZE = 33554432;

    // The target must have owned buffers.
    HexToBinaryDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);
    ~HexToBinaryDataSource() override;

protected:
    void SetSourceDataRequestFromTargetDataRequest(
        DataRequest& io_sourceRequest,
        const DataRequest& in_targetRequest) override;
    std::int64_t GetRemainingTargetData(std::uint32_t in_bytesReturned, std::uint64_t in_remainingSource) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;

private:
    // Converts, piece by piece into io_target, every source byte before in_sourceOffset not yet
    // validated for this value.
    void EnsureSourceValueValidatedUntil(std::uint64_t in_sourceOffset, SqlData& io_target);

    std::uint32_t m_hexBytesPerTargetByte;
    std::uint64_t m_sourceBytesValidated;
};

}} // namespace Orvex::Support

#endif
