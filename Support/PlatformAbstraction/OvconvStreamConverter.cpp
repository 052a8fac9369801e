#include "Support/OvconvStreamConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ConverterSupport.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support {

namespace {

void EmptyBuf(BUF& io_buf)
{
    io_buf.get = 0;
    io_buf.put = 0;
}

// Moves the unread bytes to the front.
void PackBuf(BUF& io_buf)
{
    const std::size_t length = buf_leng(&io_buf);
    if (io_buf.get && length)
    {
        std::memmove(io_buf.data, io_buf.data + io_buf.get, length);
    }
    io_buf.get = 0;
    io_buf.put = length;
}

// Whether every byte is below 0x80: eight bytes a step (the last step overlapping the one
// before), then four, then one.
bool IsAscii(const unsigned char* in_bytes, std::size_t in_length)
{
    std::uint64_t seen = 0;
    if (in_length >= 8)
    {
        for (std::size_t at = 0; at + 8 <= in_length; at += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, in_bytes + at, 8);
            seen |= word;
        }
        std::uint64_t last;
        std::memcpy(&last, in_bytes + in_length - 8, 8);
        seen |= last;
    }
    else if (in_length >= 4)
    {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, in_bytes, 4);
        std::memcpy(&last, in_bytes + in_length - 4, 4);
        seen = first | last;
    }
    else
    {
        for (std::size_t i = 0; i < in_length; ++i)
        {
            seen |= in_bytes[i];
        }
    }
    return 0 == (seen & 0x8080808080808080ULL);
}

}

OvconvStreamConverter::OvconvStreamConverter(
    OVCONV_FUNC in_ovconvConv,
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated,
    bool in_fillsCodeUnits) :
    AbstractWideStreamConverter(
        in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated, in_fillsCodeUnits),
    m_ovconvConv(in_ovconvConv),
    m_targetType(Impl::GetOvconvType(in_targetEncoding)),
    m_widensAscii((ENC_UTF8 == in_sourceEncoding) && (ENC_UTF16_LE == in_targetEncoding)),
    m_unconvertedBuff(Impl::MakeFixedBuf(m_unconvertedStorage, sizeof(m_unconvertedStorage), 0)),
    m_convertedBuff(Impl::MakeFixedBuf(m_convertedStorage, sizeof(m_convertedStorage), 0))
{
    if (!m_ovconvConv)
    {
        ORVEX_THROW_ASSERTION("%s", "m_ovconvConv");
    }
}

void OvconvStreamConverter::ReInitialize()
{
    AbstractWideStreamConverter::ReInitialize();
    EmptyBuf(m_unconvertedBuff);
    EmptyBuf(m_convertedBuff);
}

bool OvconvStreamConverter::HasUnflushedData() const
{
    return buf_leng(&m_unconvertedBuff) > 0;
}

std::int32_t OvconvStreamConverter::ConvertWhole(
    const void* in_source, std::int32_t in_sourceLength, void* in_target, std::int32_t in_targetLength)
{
    if (!m_isTargetNulTerminated || (in_sourceLength < 0) || (in_targetLength < m_targetCodeUnitSize) ||
        (nullptr == in_target) || ((nullptr == in_source) && (0 != in_sourceLength)))
    {
        return -1;
    }
    // ASCII widens unit for unit, as the transcoder would write it.
    if (m_widensAscii && (static_cast<std::int64_t>(in_sourceLength) * 2 + 2 <= in_targetLength) &&
        IsAscii(static_cast<const unsigned char*>(in_source), static_cast<std::size_t>(in_sourceLength)))
    {
        Impl::WidenAsciiToUtf16Le(static_cast<const char*>(in_source), in_sourceLength,
            static_cast<unsigned char*>(in_target));
        std::memset(static_cast<unsigned char*>(in_target) + 2 * static_cast<std::size_t>(in_sourceLength), 0, 2);
        return 2 * in_sourceLength;
    }
    // The piecewise road's first pass: the same flags and the same room before the terminator.
    BUF source = Impl::MakeFixedBuf(in_source, static_cast<std::size_t>(in_sourceLength),
        static_cast<std::size_t>(in_sourceLength));
    BUF target = Impl::MakeFixedBuf(in_target, static_cast<std::size_t>(in_targetLength - m_targetCodeUnitSize), 0);
    if ((OVCONV_OK != m_ovconvConv(&source, &target, OVCONV_FLAG_ICU69)) || (0 != buf_leng(&source)))
    {
        return -1;
    }
    std::memset(static_cast<unsigned char*>(in_target) + target.put, 0, m_targetCodeUnitSize);
    return static_cast<std::int32_t>(target.put);
}

void OvconvStreamConverter::ThrowBadInputError(const BUF& in_view) const
{
    const std::size_t shown = std::min<std::size_t>(buf_leng(&in_view), 2);
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("ICUBadInputErr"),
        { orvex_wstring(ICUUtils::s_encodings[m_sourceEnc]),
          orvex_wstring(Impl::ToHexString(reinterpret_cast<const unsigned char*>(in_view.data + in_view.get), shown)) }));
}

bool OvconvStreamConverter::SubstituteHeldBytes(BUF* io_target)
{
    char substitute[8];
    BUF sub = Impl::MakeFixedBuf(substitute, sizeof(substitute), 0);
    ovconv_sub(m_targetType, &sub);
    if (buf_left(io_target) < buf_leng(&sub))
    {
        return false;
    }
    std::memcpy(io_target->data + io_target->put, substitute, buf_leng(&sub));
    io_target->put += buf_leng(&sub);
    EmptyBuf(m_unconvertedBuff);
    return true;
}

bool OvconvStreamConverter::DoOvconvConvert(BUF* io_target)
{
    const std::int64_t sourceRemaining = GetSourceRemaining();
    if (!(0 <= sourceRemaining))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= sourceRemaining");
    }
    BUF source = Impl::MakeFixedBuf(m_sourcePtr, static_cast<std::size_t>(sourceRemaining),
        static_cast<std::size_t>(sourceRemaining));
    BUF& held = m_unconvertedBuff;

    for (;;)
    {
        if (buf_leng(&held))
        {
            // Complete the character cut off at the end of an earlier piece.
            const std::size_t heldLength = held.put;
            const std::size_t appended = std::min(buf_leng(&source), buf_left(&held));
            std::memcpy(held.data + held.put, source.data + source.get, appended);
            held.put += appended;
            // The end of the value is signalled only when the held bytes reach it: a cut-off
            // sequence at the end of the small buffer may go on in the source.
            const std::uint32_t flags = (appended == buf_leng(&source)) ? GetFlags() : OVCONV_FLAG_ICU69;
            const std::int32_t result = m_ovconvConv(&held, io_target, flags);
            if (OVCONV_BAD_INPUT == result)
            {
                ThrowBadInputError(held);
            }
            const std::size_t consumed = held.get;
            if (OVCONV_OUTPUT_FULL == result)
            {
                // Keep what is left of the held bytes; give back the appended ones not used.
                const std::size_t keep = std::max(consumed, heldLength);
                source.get += keep - heldLength;
                held.put = keep;
                PackBuf(held);
                m_sourcePtr = reinterpret_cast<const unsigned char*>(source.data + source.get);
                m_finishedSource = (0 == buf_leng(&source));
                return true;
            }
            if (consumed < heldLength)
            {
                // The transcoder stopped inside the held bytes: the rest is still not a whole
                // character, and it took the whole source piece to find that out. Everything it
                // did not use stays held.
                if (!(appended == buf_leng(&source)))
                {
                    ORVEX_THROW_ASSERTION("%s", "!buf_len(&source)");
                }
                source.get += appended;
                PackBuf(held);
                m_sourcePtr = reinterpret_cast<const unsigned char*>(source.data + source.get);
                m_finishedSource = true;
                // At the end of the value the fragment can never complete: it is replaced.
                return m_isLastChunk && !SubstituteHeldBytes(io_target);
            }
            source.get += consumed - heldLength;
            EmptyBuf(held);
            if (0 == buf_leng(&source))
            {
                m_sourcePtr = reinterpret_cast<const unsigned char*>(source.data + source.get);
                m_finishedSource = true;
                return false;
            }
        }

        const std::int32_t result = m_ovconvConv(&source, io_target, GetFlags());
        if (OVCONV_BAD_INPUT == result)
        {
            ThrowBadInputError(source);
        }
        if (OVCONV_INCOMPLETE == result || (OVCONV_OK == result && buf_leng(&source)))
        {
            // A character cut off by the end of the piece waits for the next one.
            const std::size_t srcLeft = buf_leng(&source);
            if (!(srcLeft < buf_left(&held)))
            {
                ORVEX_THROW_ASSERTION("%s", "srcLeft < buf_left(&m_unconvertedBuff)");
            }
            std::memcpy(held.data + held.put, source.data + source.get, srcLeft);
            held.put += srcLeft;
            source.get += srcLeft;
            if (m_isLastChunk)
            {
                // No piece follows: settle it now.
                continue;
            }
        }
        m_sourcePtr = reinterpret_cast<const unsigned char*>(source.data + source.get);
        if (buf_leng(&source))
        {
            return true;
        }
        m_finishedSource = true;
        return false;
    }
}

bool OvconvStreamConverter::ConvertIntoTarget(unsigned char* in_limit)
{
    BUF target = Impl::MakeFixedBuf(m_targetPtr, static_cast<std::size_t>(in_limit - m_targetPtr), 0);
    const bool outOfRoom = DoOvconvConvert(&target);
    m_targetPtr += target.put;
    m_bytesWritten += static_cast<std::int32_t>(target.put);
    m_isTargetFull = outOfRoom || (target.put == target.size);
    return outOfRoom;
}

void OvconvStreamConverter::DoConvert()
{
    ConvertSplitting(GetTargetEnd());
}

void OvconvStreamConverter::ConvertSplitting(unsigned char* in_end)
{
    if (!(in_end >= m_targetPtr))
    {
        ORVEX_THROW_ASSERTION("%s", "in_targetEndPtr >= m_targetPtr");
    }
    BUF& split = m_convertedBuff;
    if (buf_leng(&split))
    {
        // The rest of a character split by the end of the previous target.
        const std::size_t count = std::min(buf_leng(&split), static_cast<std::size_t>(in_end - m_targetPtr));
        std::memcpy(m_targetPtr, split.data + split.get, count);
        m_targetPtr += count;
        m_bytesWritten += static_cast<std::int32_t>(count);
        split.get += count;
        m_hasPendingOutput = (buf_leng(&split) > 0);
        m_isTargetFull = (m_targetPtr == in_end);
        if (m_isTargetFull)
        {
            return;
        }
    }

    bool outOfRoom = ConvertIntoTarget(in_end);
    if (outOfRoom && m_targetPtr != in_end)
    {
        // The next character is longer than the room left: split it.
        const std::size_t targetRemaining = static_cast<std::size_t>(in_end - m_targetPtr);
        if (!(targetRemaining < m_maxBytesInTargetCodePoint))
        {
            ORVEX_THROW_ASSERTION("%s", "targetRemaining < m_maxBytesInTargetCodePoint");
        }
        EmptyBuf(split);
        DoOvconvConvert(&split);
        if (!(buf_leng(&split) > targetRemaining))
        {
            ORVEX_THROW_ASSERTION("%s", "buf_len(&m_convertedBuff) > targetRemaining");
        }
        std::memcpy(m_targetPtr, split.data, targetRemaining);
        m_targetPtr += targetRemaining;
        m_bytesWritten += static_cast<std::int32_t>(targetRemaining);
        split.get += targetRemaining;
    }
    if (outOfRoom)
    {
        SetTargetFullWithPendingOutput();
    }
    else
    {
        m_hasPendingOutput = false;
        m_isTargetFull = (m_targetPtr == in_end);
    }
}

void OvconvStreamConverter::DoConvertWithNul()
{
    if (m_targetLength < m_targetCodeUnitSize)
    {
        SetTargetFullWithPendingOutput();
        return;
    }
    unsigned char* const end = GetRoomEndBeforeNul();
    if (m_fillsCodeUnits)
    {
        // Every code unit that fits: a character at the end is split as in a byte stream.
        ConvertSplitting(end);
    }
    else
    {
        // The transcoder stops before a character that does not fit, so the target holds whole ones.
        m_hasPendingOutput = ConvertIntoTarget(end);
    }
    std::memset(m_targetPtr, 0, m_targetCodeUnitSize);
}

}}
