/*
 * Re-encodes character data piece by piece while the caller reads it. RetrieveData brings the
 * converted stream to the requested offset and then lets ConversionLoop fill the target; both the
 * skipping and the filling call FetchSourcePiece when the converter needs input. The shared state
 * is the count of converted bytes produced for the current value, the flag that tells whether more
 * source can be fetched, and whatever the converter still holds. Reading onwards continues from
 * that state, while a new value or a smaller offset resets it and converts again from the first
 * source byte.
 */
#include "Support/TypedDataWrapper/EncodingConvertingDataSource.h"

#include "Support/IWStreamConverterFactory.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/StringHelpers.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Orvex { namespace Support {

namespace {

const char* TrueFalse(bool in_value)
{
    return in_value ? "True" : "False";
}

[[noreturn]] void ThrowSkipError(const std::string& in_text)
{
    ORVEX_THROW(std::runtime_error(in_text));
}

// Runs inside the constructor's initializer list, so a missing platform stops construction before
// the object exists.
AutoPtr<IWStreamConverter> MakeStreamConverter(EncodingType in_source, EncodingType in_target)
{
    Platform* const platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    return platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_source, in_target, false);
}

}

// The base class is built first, which is why m_dataRequest can already be given m_sourceSqlData
// here. Source pieces then arrive in that object.
EncodingConvertingDataSource::EncodingConvertingDataSource(
    DataSource& in_source,
    const std::uint64_t& in_rowCounter,
    const SqlTypeMetadata& in_sourceMetadata,
    const SqlTypeMetadata& in_targetMetadata,
    SqlDataFactory& in_dataFactory)
    : BaseConvertingDataSource(in_source, in_rowCounter, in_sourceMetadata, in_dataFactory),
      m_converter(MakeStreamConverter(in_sourceMetadata.GetEncoding(), in_targetMetadata.GetEncoding())),
      m_dataRequest(m_sourceSqlData.Get()),
      m_bytesReturnedInCurrentConversion(0),
      m_sourceHasMoreData(true)
{
    ORVEX_ASSERT_THROW(!m_converter.IsNull());
    m_dataRequest.SetMaxSize(CHUNK_SIZE);
}

EncodingConvertingDataSource::~EncodingConvertingDataSource() {}

// Loads the next source piece into the converter. False means the value is default or NULL and
// nothing was loaded; true can also come with an empty piece, so callers must test the converter
// again. It must not be called once m_sourceHasMoreData is false.
bool EncodingConvertingDataSource::FetchSourcePiece()
{
    ORVEX_ASSERT_THROW(m_sourceHasMoreData);
    SqlData& data = *m_sourceSqlData;
    // The flags left by the previous retrieval are cleared first, because they are read below to
    // recognise a NULL or default answer.
    data.SetNull(false);
    m_dataRequest.SetIsDefault(false);
    const std::int64_t bytesLeft = m_source.RetrieveData(m_dataRequest);
    RememberRowCounter();
    // A NULL or default answer must come with zero bytes left, and the only negative count
    // accepted is SQL_NO_TOTAL.
    if (!(((!m_dataRequest.IsDefault() && !data.IsNull()) || !bytesLeft) &&
          ((SQL_NO_TOTAL == bytesLeft) || (bytesLeft >= 0))))
    {
        ORVEX_THROW_ASSERTION(
            "%s",
            "((!m_dataRequest.IsDefault() && !data.IsNull()) || !bytesLeft) && "
            "((SQL_NO_TOTAL == bytesLeft) || (bytesLeft >= 0))");
    }
    if (m_dataRequest.IsDefault() || data.IsNull())
    {
        // NULL or default describes a whole value, so it cannot follow converted bytes that were
        // already handed out.
        ORVEX_ASSERT_THROW(!m_bytesReturnedInCurrentConversion);
        m_sourceHasMoreData = false;
        return false;
    }
    const std::uint32_t length = data.GetLength();
    if (SQL_NO_TOTAL != bytesLeft)
    {
        // The count includes the piece just delivered. With 100 bytes left and a piece of 40 there
        // is more to fetch; with 40 left and a piece of 40 this was the last one.
        m_sourceHasMoreData = bytesLeft > static_cast<std::int64_t>(length);
    }
    else if (0 == length)
    {
        // A source that cannot tell the total ends with an empty piece.
        m_sourceHasMoreData = false;
    }
    // Source offsets advance by source bytes, independently of the converted count, since both
    // encodings may need different sizes for the same text.
    m_dataRequest.SetOffset(
        ORVEX_NUMBER_CAST(std::int32_t, static_cast<std::int64_t>(m_dataRequest.GetOffset()) + length));
    // The converter is handed the buffer of m_sourceSqlData, which the next retrieval uses again.
    // Another piece is therefore fetched only after the converter has used up this one.
    m_converter->SetSource(data.GetBuffer(), static_cast<std::int32_t>(length));
    return true;
}

// Writes up to in_size converted bytes and returns how many were written. Fewer than in_size means
// that the value ended, was NULL or default, or that the converter made no progress in the space
// left.
std::size_t EncodingConvertingDataSource::ConversionLoop(unsigned char* io_target, std::size_t in_size)
{
    std::size_t filled = 0;
    while (filled < in_size)
    {
        if (!m_converter->HasTargetDataLeft())
        {
            if (!m_sourceHasMoreData || !FetchSourcePiece())
            {
                break;
            }
            // The new piece may be empty, so the converter is asked again before anything is
            // converted.
            continue;
        }
        const std::size_t remaining = in_size - filled;
        // The converter takes a signed 32-bit size, so a larger target is filled over several
        // rounds.
        m_converter->SetTarget(
            io_target + filled, static_cast<std::int32_t>(std::min<std::size_t>(remaining, INT32_MAX)));
        // The argument becomes true with the last piece, which tells the converter that no input
        // follows. A character split between two pieces must not be treated as final before that.
        std::int32_t converted = m_converter->Convert(!m_sourceHasMoreData);
        while (-1 == converted)
        {
            // The converter used up its source before the target filled.
            ORVEX_ASSERT_THROW(m_sourceHasMoreData);
            if (!FetchSourcePiece())
            {
                break;
            }
            converted = m_converter->Convert(!m_sourceHasMoreData);
        }
        if (-1 == converted)
        {
            break;
        }
        ORVEX_ASSERT_THROW(converted >= 0);
        ORVEX_ASSERT_THROW(static_cast<size_t>(converted) <= remaining);
        filled += static_cast<std::size_t>(converted);
        m_bytesReturnedInCurrentConversion += static_cast<std::uint64_t>(converted);
        // Going round again with the same free space would not end, so a round without output
        // leaves the loop.
        if (0 == converted)
        {
            break;
        }
    }
    // Returning nothing while data is still pending would look like the end of the value to the
    // caller, so it is raised as an error.
    if ((0 == filled) && (in_size > 0) && (m_converter->HasTargetDataLeft() || m_sourceHasMoreData))
    {
        ORVEX_THROW_ASSERTION(
            "ConversionLoop() => 0 && m_converter->HasTargetDataLeft()==%s m_sourceHasMoreData==%s",
            TrueFalse(m_converter->HasTargetDataLeft()),
            TrueFalse(m_sourceHasMoreData));
    }
    return filled;
}

// Converts and discards output until the count equals in_offset. Converted offsets cannot be
// mapped to source offsets by arithmetic, so the bytes in between have to be produced.
void EncodingConvertingDataSource::SkipToRequestedOffset(std::uint64_t in_offset)
{
    std::vector<unsigned char> scratch;
    while (m_bytesReturnedInCurrentConversion < in_offset)
    {
        if (m_converter->HasTargetDataLeft())
        {
            // Limiting the request to the distance left makes the count stop exactly at the
            // offset. With 30 bytes produced and offset 100, at most 70 are requested.
            const std::uint64_t wanted =
                std::min<std::uint64_t>(in_offset - m_bytesReturnedInCurrentConversion, CHUNK_SIZE);
            scratch.resize(CHUNK_SIZE);
            m_converter->SetTarget(scratch.data(), static_cast<std::int32_t>(wanted));
            std::int32_t converted = m_converter->Convert(!m_sourceHasMoreData);
            // The converter used up its piece before the scratch area filled: the count goes on
            // with the next piece, or with the end of the value.
            while ((-1 == converted) && m_sourceHasMoreData && FetchSourcePiece())
            {
                converted = m_converter->Convert(!m_sourceHasMoreData);
            }
            if (-1 == converted)
            {
                // No further piece could be loaded, so the converter is asked to finish with what
                // it holds.
                converted = m_converter->Convert(true);
            }
            if (0 == converted)
            {
                ThrowSkipError(FormatString(
                    "EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to offset %llu as attempted "
                    "conversion of %zu bytes failed to produce any output.",
                    static_cast<unsigned long long>(in_offset),
                    static_cast<std::size_t>(wanted)));
            }
            ORVEX_ASSERT_THROW((converted > 0) && (static_cast<std::uint64_t>(converted) <= wanted));
            m_bytesReturnedInCurrentConversion += static_cast<std::uint64_t>(converted);
            continue;
        }
        // An offset equal to the converted length is accepted, since the loop ends before this
        // test; an offset beyond it is an error.
        if (!m_sourceHasMoreData)
        {
            ThrowSkipError(FormatString(
                "EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to offset %llu as the entire "
                "converted value was only %llu bytes long",
                static_cast<unsigned long long>(in_offset),
                static_cast<unsigned long long>(m_bytesReturnedInCurrentConversion)));
        }
        if (!FetchSourcePiece())
        {
            ThrowSkipError(FormatString(
                m_dataRequest.IsDefault()
                    ? "EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to offset %llu as source "
                      "value was default."
                    : "EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to offset %llu as source "
                      "value was NULL.",
                static_cast<unsigned long long>(in_offset)));
        }
    }
    if (m_bytesReturnedInCurrentConversion > in_offset)
    {
        ORVEX_THROW_ASSERTION("%s", "in_offset == m_bytesReturnedInCurrentConversion");
    }
}

// Called when no bytes were produced, to tell a default or NULL value from an empty one. False
// leaves the target for the caller to set to length zero.
bool EncodingConvertingDataSource::AnswerDefaultOrNull(DataRequest& io_dataRequest)
{
    SqlData& target = *io_dataRequest.GetSqlData();
    if (m_dataRequest.IsDefault())
    {
        io_dataRequest.SetIsDefault(true);
        target.SetLength(0);
        return true;
    }
    if (m_sourceSqlData->IsNull())
    {
        target.SetNull(true);
        return true;
    }
    return false;
}

std::int64_t EncodingConvertingDataSource::RetrieveData(DataRequest& io_dataRequest)
{
    ORVEX_ASSERT_THROW(io_dataRequest.GetSqlData());
    ORVEX_ASSERT_THROW(io_dataRequest.GetOffset() >= 0);
    const std::uint64_t offset = static_cast<std::uint64_t>(io_dataRequest.GetOffset());
    // Output before the current position is not kept, so a smaller offset means starting over. The
    // request, the converter, the count and the flag are reset together, as they describe one
    // position.
    if (IsNewValue() || (offset < m_bytesReturnedInCurrentConversion))
    {
        m_dataRequest.SetOffset(0);
        m_dataRequest.SetIsDefault(false);
        m_sourceSqlData->SetNull(false);
        m_converter->ReInitialize();
        m_bytesReturnedInCurrentConversion = 0;
        m_sourceHasMoreData = true;
    }
    SkipToRequestedOffset(offset);
    if (offset != m_bytesReturnedInCurrentConversion)
    {
        ORVEX_THROW_ASSERTION(
            "%s", "static_cast<orvex_uint64>(io_dataRequest.GetOffset()) == m_bytesReturnedInCurrentConversion");
    }

    SqlData& target = *io_dataRequest.GetSqlData();
    const std::int32_t maxSize = io_dataRequest.GetMaxSize();
    // A maximum of -1 asks for the whole rest of the value. Its converted size is unknown
    // beforehand, so it is collected in m_tempBuffer, which doubles when full and keeps its size
    // for later calls.
    if (-1 == maxSize)
    {
        if (m_tempBuffer.empty())
        {
            m_tempBuffer.resize(CHUNK_SIZE);
        }
        std::size_t filled = 0;
        for (;;)
        {
            filled += ConversionLoop(m_tempBuffer.data() + filled, m_tempBuffer.size() - filled);
            if (IsExhausted())
            {
                break;
            }
            // The converter holds more than the free space takes.
            m_tempBuffer.resize(2 * m_tempBuffer.size());
        }
        if ((0 == filled) && AnswerDefaultOrNull(io_dataRequest))
        {
            return 0;
        }
        // The length is set before GetBuffer is called, so the copy goes into a buffer sized for
        // it.
        target.SetLength(static_cast<std::uint32_t>(filled));
        if (filled > 0)
        {
            std::memcpy(target.GetBuffer(), m_tempBuffer.data(), filled);
        }
        return static_cast<std::int64_t>(filled);
    }

    if (maxSize < -1)
    {
        ORVEX_THROW_ASSERTION("%s", "io_dataRequest.GetMaxSize() >= 0");
    }
    // The target is first sized for the largest possible result and cut to the produced length
    // after the conversion.
    target.SetLength(static_cast<std::uint32_t>(maxSize));
    const std::size_t produced = ConversionLoop(target.GetBuffer(), static_cast<std::size_t>(maxSize));
    if ((0 == produced) && AnswerDefaultOrNull(io_dataRequest))
    {
        return 0;
    }
    target.SetLength(static_cast<std::uint32_t>(produced));
    // The converted size of the rest is not known without converting it, so SQL_NO_TOTAL reports
    // that more follows.
    if (m_sourceHasMoreData || m_converter->HasTargetDataLeft())
    {
        return SQL_NO_TOTAL;
    }
    return static_cast<std::int64_t>(produced);
}

}} // namespace Orvex::Support
