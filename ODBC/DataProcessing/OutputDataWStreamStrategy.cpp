#include "DataProcessing/OutputDataWStreamStrategy.h"

#include "DataProcessing/OutputDataMultipartConverter.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Exceptions/ODBCInternalException.h"

#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/WideStreamConverterFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <limits>

namespace Orvex {
namespace ODBC {

namespace {

// Terminated targets are parts that the application joins: each is filled to its last whole code
// unit, a character (a surrogate pair, a UTF-8 sequence) split when that is where the room ends.
Support::AutoPtr<Support::IWStreamConverter> MakeStreamConverter(Support::EncodingType in_source,
    Support::EncodingType in_target, bool in_terminate)
{
    Support::Platform* platform = Support::Platform::GetPlatform();
    Support::WideStreamConverterFactory fallback(false);
    Support::IWStreamConverterFactory* factory =
        ((nullptr != platform) && (nullptr != platform->GetWStreamConverterFactory()))
        ? platform->GetWStreamConverterFactory()
        : &fallback;
    return in_terminate ? factory->MakeNewPartsWStreamConverter(in_source, in_target)
                        : factory->MakeNewWStreamConverter(in_source, in_target, false);
}

[[noreturn]] void ThrowInvalidSrcData()
{
    throw ODBCInternalException(Support::orvex_wstring("InvalidSrcData"));
}

std::int32_t ToInt32(SQLLEN in_length)
{
    if (in_length <= 0)
    {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(in_length, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

OutputDataWStreamStrategy::OutputDataWStreamStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_targetType, bool in_fetchExtraDataForLength,
    Support::EncodingType in_targetEncoding) :
    OutputDataMultipartStrategy(in_converter, in_adaptor, in_targetType, in_fetchExtraDataForLength),
    m_chunkSize(OutputDataSettings::GetChunkSize()),
    m_sourceEncoding(in_adaptor.GetMetadata()->GetEncoding()),
    m_streamConverter(MakeStreamConverter(
        m_sourceEncoding, in_targetEncoding, (SQL_C_CHAR == in_targetType) || (SQL_C_WCHAR == in_targetType)))
{
}

OutputDataWStreamStrategy::~OutputDataWStreamStrategy() {}

void OutputDataWStreamStrategy::ChildReInitialize()
{
    m_streamConverter->ReInitialize();
}

std::int32_t OutputDataWStreamStrategy::ConvertWhole(
    const void* in_source, std::int32_t in_length, void* in_target, SQLLEN in_targetLength)
{
    return m_streamConverter->ConvertWhole(in_source, in_length, in_target, ToInt32(in_targetLength));
}

int OutputDataWStreamStrategy::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    m_target->SetNull(false);
    m_streamConverter->SetTarget(m_target->GetBufferAtOffset(), ToInt32(m_target->GetMetadata()->GetOctetLength()));
    if (nullptr != out_indicator)
    {
        *out_indicator = 0;
    }
    bool flushing = false;
    for (;;)
    {
        if (flushing || m_streamConverter->HasTargetDataLeft())
        {
            const std::int32_t placed = m_streamConverter->Convert(flushing);
            if (-1 == placed)
            {
                if (!m_adaptor->DataRemaining())
                {
                    flushing = true;
                }
                else if (!m_streamConverter->HasTargetDataLeft())
                {
                    // Input used up: read the next chunk below.
                }
                if (flushing || m_streamConverter->HasTargetDataLeft())
                {
                    continue;
                }
            }
            else
            {
                if (m_adaptor->DataRemaining() || m_streamConverter->HasTargetDataLeft())
                {
                    m_hasMoreData = true;
                    m_target->SetProducedLength(placed);
                    const SQLLEN toEnd = CalculateLengthToEnd(placed);
                    if (nullptr != out_length)
                    {
                        *out_length = toEnd;
                    }
                    return OUTPUT_TRUNCATED;
                }
                if (!flushing && m_streamConverter->HasUnflushedData())
                {
                    flushing = true;
                    continue;
                }
                m_hasMoreData = false;
                m_target->SetProducedLength(placed);
                if (nullptr != out_length)
                {
                    *out_length = placed;
                }
                return OUTPUT_DONE;
            }
        }
        if (!m_adaptor->DataRemaining())
        {
            flushing = true;
            continue;
        }
        Support::SqlData* data = m_adaptor->GetData(m_retrievedLength, m_chunkSize);
        if (data->IsNull())
        {
            if (0 != m_retrievedLength)
            {
                ThrowInvalidSrcData();
            }
            m_target->SetNull(true);
            const int outcome = m_converter->SetTargetNull(out_indicator);
            if (OUTPUT_NULL_NO_INDICATOR != outcome)
            {
                m_hasMoreData = false;
            }
            return outcome;
        }
        if ((0 == m_retrievedLength) && !m_adaptor->DataRemaining())
        {
            // The whole value came in one piece: a value that fits goes over in one step.
            const std::int32_t whole = ConvertWhole(data->GetBuffer(), static_cast<std::int32_t>(data->GetLength()),
                m_target->GetBufferAtOffset(), m_target->GetMetadata()->GetOctetLength());
            if (whole >= 0)
            {
                m_retrievedLength = data->GetLength();
                m_hasMoreData = false;
                m_target->SetProducedLength(whole);
                if (nullptr != out_length)
                {
                    *out_length = whole;
                }
                return OUTPUT_DONE;
            }
        }
        m_retrievedLength += data->GetLength();
        m_streamConverter->SetSource(data->GetBuffer(), static_cast<std::int32_t>(data->GetLength()));
        if ((0 == data->GetLength()) && m_adaptor->DataRemaining())
        {
            ThrowInvalidSrcData();
        }
    }
}

SQLLEN OutputDataWStreamStrategy::CalculateLengthToEnd(std::int64_t in_placed)
{
    if (!m_fetchExtraDataForLength)
    {
        return SQL_NO_TOTAL;
    }
    unsigned char scratch[8096];
    const std::int64_t limit = OutputDataSettings::GetReadAheadLimit();
    std::int64_t total = in_placed;
    std::int64_t readAhead = 0;
    m_streamConverter->SetTarget(scratch, sizeof(scratch));
    for (;;)
    {
        if (m_streamConverter->HasTargetDataLeft())
        {
            const std::int32_t produced = m_streamConverter->Convert(false);
            if (SQL_NO_TOTAL == produced)
            {
                return SQL_NO_TOTAL;
            }
            if (-1 != produced)
            {
                total += produced;
                m_streamConverter->SetTarget(scratch, sizeof(scratch));
                continue;
            }
        }
        if (m_adaptor->DataRemaining())
        {
            if (readAhead >= limit)
            {
                return SQL_NO_TOTAL;
            }
            const std::int32_t ask = static_cast<std::int32_t>(std::min<std::int64_t>(m_chunkSize, limit - readAhead));
            Support::SqlData* data = m_adaptor->GetData(m_retrievedLength + readAhead, ask);
            if (data->IsNull())
            {
                ThrowInvalidSrcData();
            }
            if (0 == data->GetLength())
            {
                return SQL_NO_TOTAL;
            }
            readAhead += data->GetLength();
            m_streamConverter->SetSource(data->GetBuffer(), static_cast<std::int32_t>(data->GetLength()));
            continue;
        }
        const std::int32_t flushed = m_streamConverter->Convert(true);
        if (flushed < 0)
        {
            return SQL_NO_TOTAL;
        }
        return CapLength(total + flushed);
    }
}

} // namespace ODBC
} // namespace Orvex
