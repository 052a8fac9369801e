/*
 * Moves text between SQLCHAR or SQLWCHAR buffers and orvex_wstring. Inbound calls settle the input
 * length in bytes and hand the work to m_wideStringConverter; outbound calls drive the ICU
 * converter m_converter, which is opened for the driver manager's encoding. That converter carries
 * state from call to call, so outbound calls hold m_converterLock, call FlushConverter first and
 * record in m_needsReset whether the next call has to reset it. Lengths may count bytes or code
 * units, and m_codeUnitSize links the two.
 */
#include "Support/ODBCStringConverter.h"

#include <cstring>
#include <limits>

#include <unicode/ucnv.h>

#include "ConverterSupport.h"
#include "Support/CriticalSectionLock.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberCast.h"
#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

namespace {

// Throws when the length does not fit in 32 bits instead of wrapping to a negative value.
std::int32_t NarrowLength(const SQLCHAR* in_buffer)
{
    return orvex_number_cast_throw<std::int32_t>(
        std::strlen(reinterpret_cast<const char*>(in_buffer)), __func__, __FILE__, __LINE__);
}

}

// Members are initialized in the order the header declares them, so m_encoding, m_codeUnitSize and
// m_maxCodeUnitsInCodePoint must stay declared ahead of the values computed from them. With 2-byte
// units and at most 2 units per code point, m_maxBytesInCodePoint is 4.
ODBCStringConverter::ODBCStringConverter(IWStringConverter& in_wideStringConverter) :
    m_encoding(orvex_wstring::s_driverManagerEncoding),
    m_codeUnitSize(static_cast<std::uint8_t>(EncodingInfo::GetNumBytesInCodeUnit(m_encoding))),
    m_maxCodeUnitsInCodePoint(static_cast<std::uint8_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(m_encoding))),
    m_maxBytesInCodePoint(static_cast<std::uint8_t>(m_codeUnitSize * m_maxCodeUnitsInCodePoint)),
    m_converter(nullptr),
    m_needsReset(false),
    m_wideStringConverter(in_wideStringConverter)
{
    m_converter = Impl::OpenConverter(m_encoding);
}

ODBCStringConverter::~ODBCStringConverter()
{
    if (m_converter)
    {
        ucnv_close(m_converter);
    }
}

// Must be called with m_converterLock held, because it changes both the converter and
// m_needsReset. The reset is skipped after a conversion that ended cleanly.
void ODBCStringConverter::FlushConverter()
{
    ORVEX_ASSERT_THROW(m_converter);
    if (m_needsReset)
    {
        ucnv_reset(m_converter);
        m_needsReset = false;
    }
}

std::int32_t ODBCStringConverter::GetSQLWCHARStringLength(const SQLWCHAR* in_buffer)
{
    return m_wideStringConverter.GetNulTerminatedStringLength(in_buffer, m_encoding);
}

// Into wide strings ---------------------------------------------------------------------------

void ODBCStringConverter::ConvertSQLCHARCharsToWString(
    const SQLCHAR* in_buffer,
    EncodingType in_encType,
    std::int32_t in_lengthInBytes,
    bool /* in_reserved */,
    orvex_wstring& out_string)
{
    if (!in_buffer)
    {
        out_string.Clear();
        return;
    }
    // SQL_NTS is itself negative, so it has to be recognized before the test that rejects negative
    // lengths.
    if (SQL_NTS == in_lengthInBytes)
    {
        in_lengthInBytes = NarrowLength(in_buffer);
    }
    else if (in_lengthInBytes < 0)
    {
        Impl::ThrowInvalidStrOrBuffLen();
    }
    if (0 == in_lengthInBytes)
    {
        out_string = orvex_wstring::Empty();
        return;
    }
    m_wideStringConverter.ConvertToWString(in_buffer, in_lengthInBytes, in_encType, out_string);
}

void ODBCStringConverter::ConvertSQLWCHARCharsToWString(
    const SQLWCHAR* in_buffer,
    std::int32_t in_length,
    bool in_isLengthInBytes,
    orvex_wstring& out_string,
    bool in_useWholeLength)
{
    if (!in_buffer)
    {
        out_string.Clear();
        return;
    }
    if (0 == in_length)
    {
        out_string = orvex_wstring::Empty();
        return;
    }
    std::int32_t byteLength = 0;
    if (SQL_NTS == in_length)
    {
        // The measured length is used as a byte count, without the scaling by m_codeUnitSize
        // applied below.
        byteLength = GetSQLWCHARStringLength(in_buffer);
    }
    else
    {
        if (in_length < 0)
        {
            Impl::ThrowInvalidStrOrBuffLen();
        }
        // The product is formed in 64 bits so the range check sees the true size: 1,500,000,000
        // units of 2 bytes make 3,000,000,000, which is refused and not wrapped.
        const std::int64_t bytes =
            in_isLengthInBytes ? in_length : static_cast<std::int64_t>(in_length) * m_codeUnitSize;
        if (bytes > std::numeric_limits<std::int32_t>::max())
        {
            Impl::ThrowInvalidStrOrBuffLen();
        }
        byteLength = static_cast<std::int32_t>(bytes);
        if (0 != byteLength % m_codeUnitSize)
        {
            Impl::ThrowGeneralError("StrByteAlignErr");
        }
        // Unless the caller wants the whole length, text ends at the first zero code unit. Whole
        // units are compared, so a single zero byte does not count: for 2-byte units 41 00 42 00
        // 00 00 the loop stops at offset 4.
        if (!in_useWholeLength)
        {
            static const unsigned char s_zeroUnit[4] = { 0, 0, 0, 0 };
            const unsigned char* bytesIn = reinterpret_cast<const unsigned char*>(in_buffer);
            for (std::int32_t offset = 0; offset < byteLength; offset += m_codeUnitSize)
            {
                if (0 == std::memcmp(bytesIn + offset, s_zeroUnit, m_codeUnitSize))
                {
                    byteLength = offset;
                    break;
                }
            }
        }
    }
    m_wideStringConverter.ConvertToWString(in_buffer, byteLength, m_encoding, out_string);
}

// Gives an upper bound without converting, by counting one code point for each input byte. Five
// bytes plus the terminator make 6; at 2 units and 4 bytes per code point that is 12 units or 24
// bytes.
std::int64_t ODBCStringConverter::GetSQLCHARToSQLWCHARMaxBufferLength(
    const SQLCHAR* in_buffer,
    std::int32_t in_lengthInBytes,
    bool in_isLengthInBytes,
    bool in_countTerminator)
{
    if (!in_buffer)
    {
        Impl::ThrowGeneralError("InvalidNullParam");
    }
    std::int64_t codePoints = in_countTerminator ? 1 : 0;
    if (SQL_NTS == in_lengthInBytes)
    {
        codePoints += NarrowLength(in_buffer);
    }
    else if (in_lengthInBytes < 0)
    {
        Impl::ThrowInvalidStrOrBuffLen();
    }
    else
    {
        codePoints += in_lengthInBytes;
    }
    return codePoints * (in_isLengthInBytes ? m_maxBytesInCodePoint : m_maxCodeUnitsInCodePoint);
}

// Out to SQLWCHAR buffers ------------------------------------------------------------------------

std::int32_t ODBCStringConverter::GetLengthAsSQLWCHARString(const orvex_wstring& in_source, bool in_isLengthInBytes)
{
    if (in_source.IsNull())
    {
        return 0;
    }
    CriticalSectionLock lock(m_converterLock);
    FlushConverter();
    UErrorCode status = U_ZERO_ERROR;
    // With no target buffer ICU only counts the bytes needed and reports U_BUFFER_OVERFLOW_ERROR,
    // which is therefore the expected outcome and not a failure. It still marks the converter for
    // a reset.
    const std::int32_t byteLength =
        ucnv_fromUChars(m_converter, nullptr, 0, in_source.GetConstBuffer(), in_source.GetLength(), &status);
    m_needsReset = (U_ZERO_ERROR != status);
    if (U_FAILURE(status) && U_BUFFER_OVERFLOW_ERROR != status)
    {
        Impl::ThrowICUConvError(status);
    }
    if (0 != byteLength % m_codeUnitSize)
    {
        Impl::ThrowGeneralError("StrByteAlignErr");
    }
    return in_isLengthInBytes ? byteLength : byteLength / m_codeUnitSize;
}

// Returns the length written without the terminator, in the unit the caller chose. Wherever
// anything is written, a zero code unit follows the text, also when the text was cut.
std::int32_t ODBCStringConverter::ConvertWStringToSQLWCHARString(
    const orvex_wstring& in_source,
    SQLWCHAR* out_buffer,
    std::int32_t in_bufferLength,
    bool in_isLengthInBytes,
    bool& out_isTruncated)
{
    if (0 == in_bufferLength)
    {
        out_isTruncated = true;
        return 0;
    }
    if (SQL_NTS == in_bufferLength)
    {
        // An output buffer has no null-terminated length to measure.
        Impl::ThrowInvalidStrOrBuffLen();
    }
    if (in_bufferLength < 0)
    {
        Impl::ThrowGeneralError("ICUBadInputLength");
    }

    std::int64_t capacity = in_isLengthInBytes ? in_bufferLength : static_cast<std::int64_t>(in_bufferLength) * m_codeUnitSize;
    // Capacity beyond the longest possible result is ignored; the added 1 keeps room for the
    // terminator. Three characters at 4 bytes each give a cap of 16.
    const std::int64_t worstCase = (static_cast<std::int64_t>(in_source.GetLength()) + 1) * m_maxBytesInCodePoint;
    if (capacity >= worstCase)
    {
        capacity = worstCase;
    }
    // Not even the terminator fits, so the buffer stays untouched and the result counts as
    // truncated.
    if (capacity < m_codeUnitSize)
    {
        out_isTruncated = true;
        return 0;
    }
    char* const buffer = reinterpret_cast<char*>(out_buffer);
    if (in_source.IsNull())
    {
        std::memset(buffer, 0, m_codeUnitSize);
        out_isTruncated = false;
        return 0;
    }

    CriticalSectionLock lock(m_converterLock);
    FlushConverter();
    // Stays set unless the conversion ends clean, so a failure or a cut leaves no state behind.
    m_needsReset = true;
    const UChar* source = in_source.GetConstBuffer();
    char* target = buffer;
    // The limit holds back one code unit for the terminator: of 20 bytes with 2-byte units, 18 are
    // open to text. The call moves target to the end of what it wrote, and both the terminator and
    // the returned length depend on that.
    const bool complete = Impl::FromUnicodeWholeCodePoints(m_converter, source, source + in_source.GetLength(), target,
        buffer + capacity - m_codeUnitSize, m_maxBytesInCodePoint);
    std::memset(target, 0, m_codeUnitSize);
    m_needsReset = !complete;
    out_isTruncated = !complete;
    const std::int32_t written = static_cast<std::int32_t>(target - buffer);
    return in_isLengthInBytes ? written : written / m_codeUnitSize;
}

}}
