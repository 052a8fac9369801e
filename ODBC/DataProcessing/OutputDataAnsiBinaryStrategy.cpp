#include "DataProcessing/OutputDataAnsiBinaryStrategy.h"

#include "DataProcessing/OutputDataMultipartConverter.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"

#include "DSI/IConnection.h"

#include "Support/EncodingInfo.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Orvex {
namespace ODBC {

namespace {

int WideUnitSize()
{
    const Support::EncodingType wide = OutputDataSettings::GetWideEncoding();
    if ((Support::ENC_UTF16_LE == wide) || (Support::ENC_UTF16_BE == wide))
    {
        return 2;
    }
    if ((Support::ENC_UTF32_LE == wide) || (Support::ENC_UTF32_BE == wide))
    {
        return 4;
    }
    return 1;
}

// Writes one hexadecimal digit of in_value's low four bits as one code unit of in_unit bytes.
void WriteHexDigit(unsigned in_value, std::int64_t in_unit, unsigned char* out_target)
{
    static const char s_digits[] = "0123456789ABCDEF";
    std::memset(out_target, 0, static_cast<std::size_t>(in_unit));
    const Support::EncodingType wide = OutputDataSettings::GetWideEncoding();
    const bool bigEndian = (1 < in_unit) && ((Support::ENC_UTF16_BE == wide) || (Support::ENC_UTF32_BE == wide));
    out_target[bigEndian ? (in_unit - 1) : 0] = static_cast<unsigned char>(s_digits[in_value & 0x0F]);
}

} // namespace

OutputDataAnsiBinaryStrategy::OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter& in_converter,
    OutputDataSourceAdaptor& in_adaptor, std::int16_t in_targetType, bool in_fetchExtraDataForLength) :
    OutputDataMultipartStrategy(in_converter, in_adaptor, in_targetType, in_fetchExtraDataForLength),
    m_elementSize(-1),
    m_window(new Support::SqlCData(*in_converter.GetConnection().GetSqlCTypeMetadataFactory(), in_targetType)),
    m_hex(((SQL_C_CHAR == in_targetType) || (SQL_C_WCHAR == in_targetType)) && in_adaptor.GetMetadata()->IsBinaryType()),
    m_lowDigitOwed(false)
{
}

void OutputDataAnsiBinaryStrategy::ChildReInitialize()
{
    m_lowDigitOwed = false;
    m_pending.clear();
}

std::int64_t OutputDataAnsiBinaryStrategy::DigitUnit() const
{
    return (SQL_C_CHAR == m_targetType) ? 1 : WideUnitSize();
}

bool OutputDataAnsiBinaryStrategy::PutHalfByte(unsigned char* out_target, std::int64_t in_room, bool in_high)
{
    const std::int64_t unit = DigitUnit();
    // One digit and the terminator.
    if ((nullptr == m_target->GetBufferAtOffset()) || (in_room < 2 * unit))
    {
        return false;
    }
    Support::SqlData* data = m_adaptor->GetData(m_retrievedLength, 1);
    if (data->IsNull() || (0 == data->GetLength()))
    {
        return false;
    }
    const unsigned value = *data->GetBuffer();
    WriteHexDigit(in_high ? (value >> 4) : value, unit, out_target);
    std::memset(out_target + unit, 0, static_cast<std::size_t>(unit));
    return true;
}

OutputDataAnsiBinaryStrategy::~OutputDataAnsiBinaryStrategy() {}

std::int64_t OutputDataAnsiBinaryStrategy::SourceBytesForBuffer(SQLLEN in_bufferLength) const
{
    const std::int64_t b = in_bufferLength;
    if (SQL_C_CHAR == m_targetType)
    {
        return (b > 0) ? (b - 1) / 2 : 0;
    }
    if (SQL_C_WCHAR == m_targetType)
    {
        switch (WideUnitSize())
        {
        case 2:
            return (b > 2) ? (b - 2) / 4 : 0;
        case 4:
            return (b > 4) ? (b - 4) / 8 : 0;
        default:
            return (b > 1) ? (b - 1) / 2 : 0;
        }
    }
    return std::max<std::int64_t>(b, 0);
}

std::int64_t OutputDataAnsiBinaryStrategy::Expansion() const
{
    if (!m_hex)
    {
        return 1;
    }
    return 2 * ((SQL_C_CHAR == m_targetType) ? 1 : WideUnitSize());
}

int OutputDataAnsiBinaryStrategy::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    Support::SqlCTypeMetadata* targetMeta = m_target->GetMetadata();
    const SQLLEN bufferLength = targetMeta->GetOctetLength();
    unsigned char* target = m_target->GetBufferAtOffset();
    std::int64_t written = 0;
    if (m_lowDigitOwed)
    {
        // The byte whose first digit the last call gave: its second digit first.
        if (PutHalfByte(target, bufferLength, false))
        {
            m_lowDigitOwed = false;
            written = DigitUnit();
            ++m_retrievedLength;
            m_hasMoreData = m_adaptor->DataRemaining();
        }
        else if ((nullptr != target) && (bufferLength >= DigitUnit()))
        {
            // No room for the digit: the terminator alone.
            std::memset(target, 0, static_cast<std::size_t>(DigitUnit()));
        }
    }
    if (!m_pending.empty() && (nullptr != target))
    {
        // The end of the character that the last part cut.
        const std::size_t count = std::min<std::size_t>(m_pending.size(), static_cast<std::size_t>(
            std::max<SQLLEN>(0, bufferLength)));
        std::memcpy(target, m_pending.data(), count);
        m_pending.erase(0, count);
        written = static_cast<std::int64_t>(count);
        m_hasMoreData = !m_pending.empty() || m_adaptor->DataRemaining();
    }
    const std::int64_t allowed = SourceBytesForBuffer(bufferLength - static_cast<SQLLEN>(written));
    if (m_window->GetMetadata()->GetCType() != m_target->GetMetadata()->GetCType())
    {
        m_window->SetSqlCType(m_target->GetMetadata()->GetCType());
        m_chunkConverter = nullptr;
    }
    const std::int64_t expansion = Expansion();
    const std::int64_t chunk = OutputDataSettings::GetChunkSize();
    m_target->SetNull(false);
    std::int64_t readThisCall = 0;
    while (m_hasMoreData && !m_lowDigitOwed && m_pending.empty())
    {
        const std::int32_t ask = static_cast<std::int32_t>(std::min(chunk, allowed - readThisCall));
        Support::SqlData* data = m_adaptor->GetData(m_retrievedLength, ask);
        if (data->IsNull())
        {
            if (0 != m_retrievedLength)
            {
                throw ODBCInternalException(Support::orvex_wstring("InvalidSrcData"));
            }
            m_target->SetNull(true);
            const int outcome = m_converter->SetTargetNull(out_indicator);
            if (OUTPUT_NULL_NO_INDICATOR != outcome)
            {
                m_hasMoreData = false;
            }
            return outcome;
        }
        m_window->SetBuffer(target);
        m_window->SetOffset(static_cast<SQLULEN>(written));
        const SQLLEN room = std::max<SQLLEN>(0, bufferLength - static_cast<SQLLEN>(written));
        m_window->GetMetadata()->SetOctetLength(room);
        m_window->SetNull(false);
        const SQLLEN elementSize = targetMeta->IsFixedLength() ? targetMeta->GetFixedCapacity() : room;
        // A converter takes the room of its target when it is made: made after the room is set,
        // and again when the room changes.
        if (m_chunkConverter.IsNull() || (elementSize != m_elementSize))
        {
            m_chunkConverter = m_converter->GetConnection().GetSqlConverterFactory()->CreateNewSqlToCConverter(
                *data, *m_window, m_converter->GetDiagManager());
            m_elementSize = room;
        }
        Support::AutoPtr<Support::ConversionResult> result = m_chunkConverter->Convert(*data, *m_window);
        const std::int64_t produced = std::max<SQLLEN>(0, m_window->GetProducedLength());
        const std::int64_t placed = std::min<std::int64_t>(produced, expansion * data->GetLength());
        written += placed;
        m_retrievedLength += static_cast<std::uint32_t>(placed / expansion);
        readThisCall += placed / expansion;
        m_hasMoreData = m_adaptor->DataRemaining();
        // A part cut while data remains is reported by the caller, with its row and column.
        if (!result.IsNull() &&
            ((Support::CONV_STRING_TRUNCATION_ERR == result->GetConversionState()) ||
                ((Support::CONV_STRING_TRUNCATION == result->GetConversionState()) && !m_hasMoreData)))
        {
            result->Check(*m_converter->GetDiagManager(), m_converter->GetColumn(),
                static_cast<std::int32_t>(m_converter->GetRow()), true);
        }
        if ((0 == placed) && m_hasMoreData && !m_hex && (readThisCall < allowed) && (nullptr != target))
        {
            // Character data comes in whole characters, and the next one is longer than the room
            // left: it is read whole, its first bytes fill the part and the others wait.
            const std::int64_t left = allowed - readThisCall;
            Support::SqlData* next = m_adaptor->GetData(m_retrievedLength, static_cast<std::int32_t>(
                Support::EncodingInfo::GetMaxBytesInCodePoint(data->GetMetadata()->GetEncoding())));
            const std::int64_t length = next->IsNull() ? 0 : static_cast<std::int64_t>(next->GetLength());
            const std::int64_t count = std::min(left, length);
            if (0 != count)
            {
                std::memcpy(target + written, next->GetBuffer(), static_cast<std::size_t>(count));
                m_pending.assign(reinterpret_cast<const char*>(next->GetBuffer()) + count,
                    static_cast<std::size_t>(length - count));
                written += count;
                m_retrievedLength += static_cast<std::uint32_t>(length);
                readThisCall += count;
            }
            m_hasMoreData = !m_pending.empty() || m_adaptor->DataRemaining();
            break;
        }
        if ((0 == placed) || (readThisCall >= allowed))
        {
            break;
        }
    }
    if (m_hex && m_hasMoreData && !m_lowDigitOwed &&
        PutHalfByte(target + written, bufferLength - static_cast<SQLLEN>(written), true))
    {
        // Room for one digit only: the first of the next byte, the second on the next call.
        m_lowDigitOwed = true;
        written += DigitUnit();
    }
    // The second digit of a byte half given, or the end of a character cut.
    const std::int64_t owed = (m_lowDigitOwed ? DigitUnit() : 0) + static_cast<std::int64_t>(m_pending.size());
    m_target->SetProducedLength(static_cast<SQLLEN>(written));
    if (nullptr != out_indicator)
    {
        *out_indicator = 0;
    }
    if (!m_hasMoreData)
    {
        if (nullptr != out_length)
        {
            *out_length = static_cast<SQLLEN>(written);
        }
        return OUTPUT_DONE;
    }
    if (nullptr != out_length)
    {
        if (m_adaptor->IsRemainingLengthKnown())
        {
            *out_length = CapLength(written + owed + m_adaptor->GetRemainingLength() * expansion);
        }
        else if (m_fetchExtraDataForLength)
        {
            const std::int64_t from = m_retrievedLength + (m_lowDigitOwed ? 1 : 0);
            std::int64_t readAhead = 0;
            while (!m_adaptor->IsRemainingLengthKnown() && m_adaptor->DataRemaining())
            {
                Support::SqlData* ahead = m_adaptor->GetData(from + readAhead, static_cast<std::int32_t>(chunk));
                if (ahead->IsNull())
                {
                    ORVEX_THROW_ASSERTION("%s", "!retrieved.IsNull()");
                }
                if (0 == ahead->GetLength())
                {
                    break;
                }
                readAhead += ahead->GetLength();
            }
            *out_length = m_adaptor->IsRemainingLengthKnown()
                ? CapLength(written + owed + (readAhead + m_adaptor->GetRemainingLength()) * expansion)
                : SQL_NO_TOTAL;
        }
        else
        {
            *out_length = SQL_NO_TOTAL;
        }
    }
    return OUTPUT_TRUNCATED;
}

} // namespace ODBC
} // namespace Orvex
