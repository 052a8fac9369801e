// A converting source whose target pieces map to source pieces by arithmetic: it fetches only
// the source piece a request needs and reuses it while it covers later requests of the value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_MULTIPARTCONVERTINGDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_MULTIPARTCONVERTINGDATASOURCE_H

#include "Support/TypedDataWrapper/DataRequest.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterDataSource.h"

namespace Orvex { namespace Support {

class MultiPartConvertingDataSource : public SqlToSqlConverterDataSource
{
public:
    ~MultiPartConvertingDataSource() override;

    std::int64_t RetrieveData(DataRequest& io_dataRequest) override;

protected:
    MultiPartConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);

    // The source piece for a target piece.
    virtual void SetSourceDataRequestFromTargetDataRequest(
        DataRequest& io_sourceRequest,
        const DataRequest& in_targetRequest) = 0;
    // The target bytes from the request's offset to the end of the value; SQL_NO_TOTAL on
    // overflow.
    virtual std::int64_t GetRemainingTargetData(std::uint32_t in_bytesReturned, std::uint64_t in_remainingSource) = 0;
    // Whether the source holder already holds what the request needs.
    virtual bool HasRequestedData(const DataRequest& in_targetRequest) = 0;

    // Fetches the piece that m_dataRequest describes (offset and maximum size set) and updates
    // m_remainingSourceData. False when the value is default or NULL.
    bool FetchSourcePiece();

    DataRequest m_dataRequest;
    std::int64_t m_remainingSourceData;
};

}} // namespace Orvex::Support

#endif
