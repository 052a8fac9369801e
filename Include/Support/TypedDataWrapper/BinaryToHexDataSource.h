// Binary values read as hexadecimal text: each source byte becomes two digits, which take 2, 4
// or 8 bytes in the target's encoding.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_BINARYTOHEXDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_BINARYTOHEXDATASOURCE_H

#include "Support/TypedDataWrapper/MultiPartConvertingDataSource.h"

namespace Orvex { namespace Support {

class BinaryToHexDataSource : public MultiPartConvertingDataSource
{
public:
    BinaryToHexDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);
    ~BinaryToHexDataSource() override;

protected:
    // The target offset must be a multiple of the bytes of two digits (assertion).
    void SetSourceDataRequestFromTargetDataRequest(
        DataRequest& io_sourceRequest,
        const DataRequest& in_targetRequest) override;
    std::int64_t GetRemainingTargetData(std::uint32_t in_bytesReturned, std::uint64_t in_remainingSource) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;

private:
    std::uint32_t m_hexBytesPerSourceByte;
};

}} // namespace Orvex::Support

#endif
