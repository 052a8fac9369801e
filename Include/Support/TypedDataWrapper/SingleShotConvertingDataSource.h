// Fetches the whole source value once per value and converts it on every request; character
// and binary targets are then cut to the requested piece.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SINGLESHOTCONVERTINGDATASOURCE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SINGLESHOTCONVERTINGDATASOURCE_H

#include "Support/TypedDataWrapper/SqlToSqlConverterDataSource.h"

namespace Orvex { namespace Support {

class SingleShotConvertingDataSource : public SqlToSqlConverterDataSource
{
public:
    SingleShotConvertingDataSource(
        DataSource& in_source,
        const std::uint64_t& in_rowCounter,
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        SqlDataFactory& in_dataFactory,
        SqlConverterFactory& in_converterFactory,
        IWarningListener& in_warningListener);
    ~SingleShotConvertingDataSource() override;

    std::int64_t RetrieveData(DataRequest& io_dataRequest) override;

private:
    // The target is a character, wide-character or binary type.
    bool m_limit;
    bool m_sourceWasDefault;
};

}} // namespace Orvex::Support

#endif
