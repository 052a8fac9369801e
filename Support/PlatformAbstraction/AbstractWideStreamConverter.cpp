/*
 * Keeps the state of a chunk-by-chunk conversion between two encodings and decides on each call
 * whether a conversion step is due; the step itself is left to DoConvert or DoConvertWithNul. A
 * caller supplies input with SetSource and room with SetTarget, then calls Convert. Without the
 * last-chunk flag, -1 means that the source is used up and more input is wanted. Each setter
 * rewinds its own side only, so a full target can be replaced in the middle of a source chunk.
 */
#include "Support/AbstractWideStreamConverter.h"

#include <cstdint>

#include "Support/EncodingInfo.h"
#include "Support/OrvexAbort.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

// m_finishedSource starts out true, so a Convert call for a chunk that is not the last returns -1
// until SetSource has supplied input.
AbstractWideStreamConverter::AbstractWideStreamConverter(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated,
    bool in_fillsCodeUnits) :
    m_sourceEnc(in_sourceEncoding),
    m_targetEnc(in_targetEncoding),
    m_isTargetNulTerminated(in_isTargetNulTerminated),
    m_finishedSource(true),
    m_isTargetFull(false),
    m_hasPendingOutput(false),
    m_sourceBuffer(nullptr),
    m_sourcePtr(nullptr),
    m_sourceLength(0),
    m_targetBuffer(nullptr),
    m_targetPtr(nullptr),
    m_targetLength(0),
    m_bytesWritten(0),
    m_targetCodeUnitSize(static_cast<std::uint8_t>(EncodingInfo::GetNumBytesInCodeUnit(in_targetEncoding))),
    m_maxBytesInTargetCodePoint(static_cast<std::uint8_t>(
        EncodingInfo::GetNumBytesInCodeUnit(in_targetEncoding) * EncodingInfo::GetMaxCodeUnitsInCodePoint(in_targetEncoding))),
    m_fillsCodeUnits(in_fillsCodeUnits && in_isTargetNulTerminated),
    m_isLastChunk(false)
{
}

std::int32_t AbstractWideStreamConverter::CheckBuffer(const void* in_buffer, std::int32_t in_length, EncodingType in_encoding)
{
    // A null buffer is accepted only together with length 0.
    if (!(in_buffer || !in_length))
    {
        ORVEX_THROW_ASSERTION("%s", "in_buffer || !in_length");
    }
    if (ORVEX_NTS == in_length)
    {
        in_length = EncodingInfo::GetNullTerminatedStringLength(in_buffer, in_encoding);
    }
    if (!(0 <= in_length))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= in_length");
    }
    // The end address must not wrap around. For a buffer 16 bytes below UINTPTR_MAX, length 16
    // passes and 17 fails.
    if (!((UINTPTR_MAX - reinterpret_cast<std::uintptr_t>(in_buffer)) >= static_cast<std::uintptr_t>(in_length)))
    {
        ORVEX_THROW_ASSERTION("%s", "(ORVEX_UNSIGNED_NATIVE_MAX - reinterpret_cast<orvex_unsigned_native>(in_buffer)) >= "
                                    "static_cast<orvex_unsigned_native>(in_length)");
    }
    return in_length;
}

std::int32_t AbstractWideStreamConverter::SetSource(const void* in_buffer, std::int32_t in_length)
{
    in_length = CheckBuffer(in_buffer, in_length, m_sourceEnc);
    m_sourceBuffer = static_cast<const unsigned char*>(in_buffer);
    m_sourcePtr = m_sourceBuffer;
    m_sourceLength = in_length;
    m_finishedSource = false;
    return in_length;
}

std::int32_t AbstractWideStreamConverter::SetTarget(void* in_buffer, std::int32_t in_length)
{
    in_length = CheckBuffer(in_buffer, in_length, m_targetEnc);
    m_targetBuffer = static_cast<unsigned char*>(in_buffer);
    m_targetPtr = m_targetBuffer;
    m_targetLength = in_length;
    // The count that Convert returns is therefore per target buffer, not a total.
    m_bytesWritten = 0;
    m_isTargetFull = false;
    return in_length;
}

bool AbstractWideStreamConverter::CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding) const
{
    return (m_sourceEnc == in_sourceEncoding) && (m_targetEnc == in_targetEncoding);
}

std::int32_t AbstractWideStreamConverter::Convert(bool in_isLastChunk)
{
    m_isLastChunk = in_isLastChunk;
    // A full target yields the same count again until SetTarget clears the flag.
    if (m_isTargetFull)
    {
        return m_bytesWritten;
    }
    if (in_isLastChunk || HasTargetDataLeft())
    {
        if (m_isTargetNulTerminated)
        {
            DoConvertWithNul();
        }
        else
        {
            DoConvert();
        }
        if (m_isTargetFull || in_isLastChunk)
        {
            return m_bytesWritten;
        }
    }
    if (m_finishedSource)
    {
        return -1;
    }
    ORVEX_THROW_ASSERTION("%s", "m_finishedSource");
}

bool AbstractWideStreamConverter::HasTargetDataLeft() const
{
    if (!m_finishedSource || m_hasPendingOutput)
    {
        return true;
    }
    // Unflushed data counts only on the last chunk; before that, more source may still follow.
    return m_isLastChunk && HasUnflushedData();
}

// Target buffer, byte count and full flag stay as they are.
void AbstractWideStreamConverter::ReInitialize()
{
    m_hasPendingOutput = false;
    m_finishedSource = true;
}

}}
