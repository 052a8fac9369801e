/*
 * Copies bytes unchanged from source to target, for encoding pairs that need no conversion. Each
 * pass measures the room, and CopyStep takes the smaller of room and unread bytes, then advances
 * both pointers and sets the state flags. A terminated pass keeps one code unit back for the zero
 * it writes last.
 */
#include "Support/WideStreamBlitter.h"

#include <cstring>

#include "ConverterSupport.h"

namespace Orvex { namespace Support {

WideStreamBlitter::WideStreamBlitter(
    EncodingType in_sourceEncoding,
    EncodingType in_targetEncoding,
    bool in_isTargetNulTerminated) :
    AbstractWideStreamConverter(in_sourceEncoding, in_targetEncoding, in_isTargetNulTerminated, false)
{
}

std::int64_t WideStreamBlitter::GetTargetRoom() const
{
    const std::int64_t room = GetTargetEnd() - m_targetPtr;
    if (room < 0)
    {
        Impl::ThrowGeneralError("InvalidBuffPos");
    }
    return room;
}

void WideStreamBlitter::CopyStep(std::int64_t in_room)
{
    const std::int64_t unread = GetSourceRemaining();
    if (unread < 0)
    {
        Impl::ThrowGeneralError("InvalidBuffPos");
    }
    std::int64_t count = unread;
    // With 10 bytes unread and room for 4, 4 are copied and 6 wait for the next pass.
    if (unread > in_room)
    {
        count = in_room;
        m_finishedSource = false;
        SetTargetFullWithPendingOutput();
    }
    else
    {
        m_finishedSource = true;
        m_hasPendingOutput = false;
        // An exact fit finishes the source yet still reports a full target.
        m_isTargetFull = (unread == in_room);
    }
    if (count > 0)
    {
        std::memcpy(m_targetPtr, m_sourcePtr, static_cast<std::size_t>(count));
    }
    m_targetPtr += count;
    m_sourcePtr += count;
    m_bytesWritten += static_cast<std::int32_t>(count);
}

void WideStreamBlitter::DoConvert()
{
    CopyStep(GetTargetRoom());
}

void WideStreamBlitter::DoConvertWithNul()
{
    if (GetTargetRoom() < m_targetCodeUnitSize)
    {
        SetTargetFullWithPendingOutput();
        return;
    }
    CopyStep(GetRoomEndBeforeNul() - m_targetPtr);
    std::memset(m_targetPtr, 0, m_targetCodeUnitSize);
}

}}
