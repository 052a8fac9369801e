// Binary values read as binary: the source piece of a request is the requested piece itself.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_BINARYTOBINARYDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_BINARYTOBINARYDATASOURCE_H

#include "Support/TypedDataWrapper/MultiPartConvertingDataSource.h"

namespace Orvex { namespace Support {

// Serves binary values piece by piece through three overrides: one turns a target request into a
// source request, the others report what remains and whether a request has data. Bytes correspond
// one to one, so the class adds no scaling field of its own.
class BinaryToBinaryDataSource : public MultiPartConvertingDataSource
{
public:
    BinaryToBinaryDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);
    ~BinaryToBinaryDataSource() override;

protected:
    void SetSourceDataRequestFromTargetDataRequest(
        DataRequest& io_sourceRequest,
        const DataRequest& in_targetRequest) override;
    // A returned piece is counted in 32 bits but the remaining source in 64, so arithmetic mixing
    // them must stay 64 bits wide.
    std::int64_t GetRemainingTargetData(std::uint32_t in_bytesReturned, std::uint64_t in_remainingSource) override;
    bool HasRequestedData(const DataRequest& in_targetRequest) override;
};

}} // namespace Orvex::Support

#endif
