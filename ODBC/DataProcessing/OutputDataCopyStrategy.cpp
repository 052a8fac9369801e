#include "DataProcessing/OutputDataCopyStrategy.h"

#include "DataProcessing/OutputDataMultipartConverter.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Exceptions/ODBCInternalException.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"

#include "Support/EncodingInfo.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Orvex {
namespace ODBC {

namespace {

[[noreturn]] void ThrowInvalidSrcData()
{
    throw ODBCInternalException(Support::orvex_wstring("InvalidSrcData"));
}

} // namespace

template <int N>
OutputDataCopyStrategy<N>::OutputDataCopyStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_targetType, bool in_fetchExtraDataForLength) :
    OutputDataMultipartStrategy(in_converter, in_adaptor, in_targetType, in_fetchExtraDataForLength),
    m_pendingLength(0),
    m_sourceHasMoreData(true)
{
}

template <int N>
void OutputDataCopyStrategy<N>::ChildReInitialize()
{
    m_pendingLength = 0;
    m_sourceHasMoreData = true;
}

template <int N>
unsigned char* OutputDataCopyStrategy<N>::PendingBytes() const
{
    Support::SqlData* data = m_adaptor->GetSqlData();
    return data->GetBuffer() + (data->GetLength() - static_cast<std::uint32_t>(m_pendingLength));
}

template <int N>
int OutputDataCopyStrategy<N>::HandleNull(SQLLEN* out_indicator)
{
    m_target->SetNull(true);
    const int outcome = m_converter->SetTargetNull(out_indicator);
    if (OUTPUT_NULL_NO_INDICATOR != outcome)
    {
        m_hasMoreData = false;
        m_sourceHasMoreData = false;
    }
    return outcome;
}

template <int N>
int OutputDataCopyStrategy<N>::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    const SQLLEN bufferLength = std::max<SQLLEN>(0, m_target->GetMetadata()->GetOctetLength());
    const SQLLEN usable = bufferLength - (bufferLength % N);
    unsigned char* target = m_target->GetBufferAtOffset();
    m_target->SetNull(false);

    if (usable <= N)
    {
        if (0 == m_retrievedLength)
        {
            Support::SqlData* data = m_adaptor->GetData(0, N);
            m_sourceHasMoreData = m_adaptor->DataRemaining();
            if (data->IsNull())
            {
                return HandleNull(out_indicator);
            }
            m_pendingLength = static_cast<std::int32_t>(data->GetLength());
            m_retrievedLength += data->GetLength();
        }
        // With no room for its terminator even an empty value is cut: its terminator is still owed.
        m_hasMoreData = (m_pendingLength > 0) || m_sourceHasMoreData || (usable < N);
        if ((usable == N) && (nullptr != target))
        {
            std::memset(target, 0, N);
        }
        m_target->SetProducedLength(0);
        SetLengthAndIndicatorPointers(out_length, out_indicator, 0);
        // An empty value fits beside its terminator: it is complete, not truncated.
        if (!m_hasMoreData && (usable == N))
        {
            return OUTPUT_DONE;
        }
        return OUTPUT_TRUNCATED;
    }

    std::int64_t room = usable - N;
    std::int64_t delivered = 0;
    bool read = true;
    if (m_pendingLength > 0)
    {
        const unsigned char* pending = PendingBytes();
        if (room < m_pendingLength)
        {
            std::memcpy(target, pending, static_cast<std::size_t>(room));
            m_pendingLength -= static_cast<std::int32_t>(room);
            delivered = room;
            room = 0;
            m_hasMoreData = true;
            read = false;
        }
        else
        {
            std::memcpy(target, pending, static_cast<std::size_t>(m_pendingLength));
            delivered = m_pendingLength;
            room -= m_pendingLength;
            m_pendingLength = 0;
            m_hasMoreData = m_sourceHasMoreData;
            read = (room > 0) && m_sourceHasMoreData;
        }
    }
    while (read)
    {
        const std::int32_t ask = static_cast<std::int32_t>(
            std::max<std::int64_t>(std::min<std::int64_t>(room, OutputDataSettings::GetChunkSize()), 16));
        Support::SqlData* data = m_adaptor->GetData(m_retrievedLength, ask);
        if (data->IsNull())
        {
            if (0 != m_retrievedLength)
            {
                ERROR_LOG(m_converter->GetConnection().GetLog(), "Orvex::ODBC", "OutputDataCopyStrategy", "Convert",
                    "%s", "DSII returned NULL data _after_ initial retrieval.");
                ThrowInvalidSrcData();
            }
            return HandleNull(out_indicator);
        }
        const std::uint32_t got = data->GetLength();
        m_retrievedLength += got;
        m_sourceHasMoreData = m_adaptor->DataRemaining();
        if ((0 == got) && m_sourceHasMoreData)
        {
            ERROR_LOG(m_converter->GetConnection().GetLog(), "Orvex::ODBC", "OutputDataCopyStrategy", "Convert",
                "DSII returned no data, and claimed there was more. MaxSize=%zu", static_cast<std::size_t>(ask));
            ThrowInvalidSrcData();
        }
        if (static_cast<std::int64_t>(got) > room)
        {
            std::memcpy(target + delivered, data->GetBuffer(), static_cast<std::size_t>(room));
            delivered += room;
            m_pendingLength = static_cast<std::int32_t>(got - room);
            room = 0;
            m_hasMoreData = true;
            break;
        }
        if (0 != got)
        {
            std::memcpy(target + delivered, data->GetBuffer(), got);
        }
        delivered += got;
        room -= got;
        m_hasMoreData = m_sourceHasMoreData;
        read = m_sourceHasMoreData && (room > 0);
    }
    std::memset(target + delivered, 0, N);
    m_target->SetProducedLength(static_cast<SQLLEN>(delivered));
    SetLengthAndIndicatorPointers(out_length, out_indicator, delivered);
    return m_hasMoreData ? OUTPUT_TRUNCATED : OUTPUT_DONE;
}

template <int N>
void OutputDataCopyStrategy<N>::SetLengthAndIndicatorPointers(SQLLEN* out_length, SQLLEN* out_indicator,
    std::int64_t in_delivered)
{
    if (nullptr != out_indicator)
    {
        *out_indicator = 0;
    }
    if (nullptr == out_length)
    {
        return;
    }
    std::int64_t length = in_delivered;
    if (m_hasMoreData)
    {
        length += m_pendingLength;
        if (!m_adaptor->IsRemainingLengthKnown())
        {
            if (!m_fetchExtraDataForLength)
            {
                *out_length = SQL_NO_TOTAL;
                return;
            }
            const std::int64_t limit = OutputDataSettings::GetReadAheadLimit();
            const std::int64_t chunk = OutputDataSettings::GetChunkSize();
            std::int64_t used = 0;
            while (!m_adaptor->IsRemainingLengthKnown() && m_adaptor->DataRemaining() && (used < limit))
            {
                const std::int32_t allowed = static_cast<std::int32_t>(std::min(chunk, limit - used));
                Support::SqlData* data = m_adaptor->GetData(m_retrievedLength, allowed);
                if (data->IsNull())
                {
                    ORVEX_THROW_ASSERTION("%s", "!remainingData.IsNull()");
                }
                if (data->GetLength() > static_cast<std::uint32_t>(allowed))
                {
                    ORVEX_THROW_ASSERTION("%s",
                        "remainingData.GetLength() <= static_cast<orvex_uint32>(allowedToRetrieve)");
                }
                if (0 == data->GetLength())
                {
                    break;
                }
                m_retrievedLength += data->GetLength();
                used += data->GetLength();
                length += data->GetLength();
            }
            if (!m_adaptor->IsRemainingLengthKnown())
            {
                *out_length = SQL_NO_TOTAL;
                return;
            }
        }
        length += m_adaptor->GetRemainingLength();
    }
    *out_length = CapLength(length);
}

template class OutputDataCopyStrategy<1>;
template class OutputDataCopyStrategy<2>;
template class OutputDataCopyStrategy<4>;

Support::AutoPtr<OutputDataMultipartStrategy> CreateNewOutputDataCopyStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_cType, bool in_fetchExtraDataForLength)
{
    if (SQL_C_WCHAR == in_cType)
    {
        const Support::EncodingType wide = OutputDataSettings::GetWideEncoding();
        if ((Support::ENC_UTF16_LE == wide) || (Support::ENC_UTF16_BE == wide))
        {
            return Support::AutoPtr<OutputDataMultipartStrategy>(
                new OutputDataCopyStrategy<2>(in_converter, in_adaptor, in_cType, in_fetchExtraDataForLength));
        }
        if ((Support::ENC_UTF32_LE == wide) || (Support::ENC_UTF32_BE == wide))
        {
            return Support::AutoPtr<OutputDataMultipartStrategy>(
                new OutputDataCopyStrategy<4>(in_converter, in_adaptor, in_cType, in_fetchExtraDataForLength));
        }
    }
    return Support::AutoPtr<OutputDataMultipartStrategy>(
        new OutputDataCopyStrategy<1>(in_converter, in_adaptor, in_cType, in_fetchExtraDataForLength));
}

bool CanCopy(OutputDataSourceAdaptor& in_adaptor, std::int16_t in_cType, DSI::IConnection& in_connection)
{
    const Support::SqlTypeMetadata* source = in_adaptor.GetMetadata();
    if (!source->IsCharacterType() && !source->IsWideCharacterType())
    {
        return false;
    }
    int target = -1;
    if (SQL_C_CHAR == in_cType)
    {
        target = OutputDataSettings::GetAppCharEncoding(in_connection);
    }
    else if (SQL_C_WCHAR == in_cType)
    {
        target = OutputDataSettings::GetWideEncoding();
    }
    else
    {
        return false;
    }
    const int sourceEncoding = source->GetEncoding();
    if (sourceEncoding == target)
    {
        return true;
    }
    return (Support::ENC_US_ASCII == sourceEncoding) && (target >= 0) && (target <= 140) &&
        (target < static_cast<int>(Support::ENC_COUNT)) && Support::Impl::s_isAsciiCompatible[target];
}

} // namespace ODBC
} // namespace Orvex
