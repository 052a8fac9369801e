#include "Support/TypedDataWrapper/MultiPartConvertingDataSource.h"

#include "Support/OrvexAbort.h"

#include <sqlext.h>

namespace Orvex { namespace Support {

MultiPartConvertingDataSource::MultiPartConvertingDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory,
    SqlConverterFactory& in_converterFactory,
    IWarningListener& in_warningListener)
    : SqlToSqlConverterDataSource(
          in_source,
          in_rowCounter,
          in_sourceMetadata,
          in_targetMetadata,
          in_dataFactory,
          in_converterFactory,
          in_warningListener),
      m_dataRequest(m_sourceSqlData.Get()),
      m_remainingSourceData(0)
{
}

MultiPartConvertingDataSource::~MultiPartConvertingDataSource() {}

bool MultiPartConvertingDataSource::FetchSourcePiece()
{
    m_dataRequest.SetIsDefault(false);
    m_sourceSqlData->SetNull(false);
    m_remainingSourceData = m_source.RetrieveData(m_dataRequest);
    RememberRowCounter();

    if (SQL_NO_TOTAL != m_remainingSourceData)
    {
        ORVEX_ASSERT_THROW(m_remainingSourceData >= 0);
    }
    if (m_dataRequest.IsDefault() || m_sourceSqlData->IsNull())
    {
        return false;
    }
    if (SQL_NO_TOTAL != m_remainingSourceData)
    {
        ORVEX_ASSERT_THROW(m_remainingSourceData >= m_dataRequest.GetSqlData()->GetLength());
        m_remainingSourceData -= m_dataRequest.GetSqlData()->GetLength();
    }
    return true;
}

std::int64_t MultiPartConvertingDataSource::RetrieveData(DataRequest& io_dataRequest)
{
    ORVEX_ASSERT_THROW(io_dataRequest.GetSqlData());
    SqlData& target = *io_dataRequest.GetSqlData();

    bool covered = false;
    if (!IsNewValue())
    {
        if (m_dataRequest.IsDefault())
        {
            io_dataRequest.SetIsDefault(true);
            return 0;
        }
        if (m_sourceSqlData->IsNull())
        {
            target.SetNull(true);
            return 0;
        }
        covered = HasRequestedData(io_dataRequest);
    }
    if (!covered)
    {
        SetSourceDataRequestFromTargetDataRequest(m_dataRequest, io_dataRequest);
        if (!FetchSourcePiece())
        {
            if (m_dataRequest.IsDefault())
            {
                io_dataRequest.SetIsDefault(true);
            }
            else
            {
                target.SetNull(true);
            }
            return 0;
        }
    }

    ConvertInto(target);
    ORVEX_ASSERT_THROW(!io_dataRequest.GetSqlData()->IsNull());
    if (SQL_NO_TOTAL == m_remainingSourceData)
    {
        return SQL_NO_TOTAL;
    }
    return GetRemainingTargetData(target.GetLength(), static_cast<std::uint64_t>(m_remainingSourceData));
}

}} // namespace Orvex::Support
