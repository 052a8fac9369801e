#include "Support/TypedDataWrapper/SingleShotConvertingDataSource.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/DataRequest.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

namespace Orvex { namespace Support {

SingleShotConvertingDataSource::SingleShotConvertingDataSource(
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
      m_limit(in_targetMetadata.IsAnyCharacterType() || in_targetMetadata.IsBinaryType()),
      m_sourceWasDefault(false)
{
}

SingleShotConvertingDataSource::~SingleShotConvertingDataSource() {}

std::int64_t SingleShotConvertingDataSource::RetrieveData(DataRequest& io_dataRequest)
{
    ORVEX_ASSERT_THROW(io_dataRequest.GetSqlData());
    if (IsNewValue())
    {
        // The whole value, once per value.
        m_sourceSqlData->SetNull(false);
        DataRequest whole(m_sourceSqlData.Get());
        whole.SetMaxSize(-1);
        m_source.RetrieveData(whole);
        m_sourceWasDefault = whole.IsDefault();
        RememberRowCounter();
    }
    if (m_sourceWasDefault)
    {
        io_dataRequest.SetIsDefault(true);
        return 0;
    }

    SqlData& target = *io_dataRequest.GetSqlData();
    ConvertInto(target);
    if (target.IsNull())
    {
        return 0;
    }
    const std::uint32_t length = target.GetLength();
    if (!m_limit)
    {
        return length;
    }

    const std::int32_t maxSize = io_dataRequest.GetMaxSize();
    const std::int32_t offset = io_dataRequest.GetOffset();
    if (offset <= 0)
    {
        if (maxSize >= 0)
        {
            target.SetLength(std::min<std::uint32_t>(length, static_cast<std::uint32_t>(maxSize)));
        }
        return length;
    }
    const std::uint32_t start = static_cast<std::uint32_t>(offset);
    if (start >= length)
    {
        // Nothing lies at or after the offset: the holder holds no bytes either.
        target.SetLength(0);
        return 0;
    }
    std::uint32_t count = length - start;
    if ((maxSize >= 0) && (static_cast<std::uint32_t>(maxSize) < count))
    {
        count = static_cast<std::uint32_t>(maxSize);
    }
    unsigned char* const buffer = target.GetBuffer();
    std::memmove(buffer, buffer + start, count);
    target.SetLength(count);
    return length - start;
}

}} // namespace Orvex::Support
