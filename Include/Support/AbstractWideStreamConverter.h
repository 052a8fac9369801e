// The buffer bookkeeping and the Convert protocol shared by the stream converters. Subclasses
// convert into the current target in byte-stream mode (DoConvert) or null-terminated mode
// (DoConvertWithNul).
#ifndef ORVEX_SUPPORT_ABSTRACTWIDESTREAMCONVERTER_H
#define ORVEX_SUPPORT_ABSTRACTWIDESTREAMCONVERTER_H

#include "Support/IWStreamConverter.h"

namespace Orvex { namespace Support {

class AbstractWideStreamConverter : public IWStreamConverter
{
public:
    std::int32_t SetSource(const void* in_buffer, std::int32_t in_length) override;
    std::int32_t SetTarget(void* in_buffer, std::int32_t in_length) override;
    bool CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding) const override;
    std::int32_t Convert(bool in_isLastChunk) override;
    bool HasTargetDataLeft() const override;
    void ReInitialize() override;

protected:
    // in_fillsCodeUnits: see m_fillsCodeUnits.
    AbstractWideStreamConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
        bool in_isTargetNulTerminated, bool in_fillsCodeUnits);

    virtual void DoConvert() = 0;
    virtual void DoConvertWithNul() = 0;

    // Unread bytes of the source piece, and the end of the target buffer.
    std::int64_t GetSourceRemaining() const { return (m_sourceBuffer + m_sourceLength) - m_sourcePtr; }
    const unsigned char* GetSourceEnd() const { return m_sourceBuffer + m_sourceLength; }
    unsigned char* GetTargetEnd() const { return m_targetBuffer + m_targetLength; }

    // Null-terminated mode: the end of the room before the terminator, in whole code units. The
    // target holds at least one code unit.
    unsigned char* GetRoomEndBeforeNul() const
    {
        return m_targetBuffer + ((m_targetLength - m_targetCodeUnitSize) / m_targetCodeUnitSize) * m_targetCodeUnitSize;
    }

    // The target is full and output waits for the next target buffer.
    void SetTargetFullWithPendingOutput()
    {
        m_isTargetFull = true;
        m_hasPendingOutput = true;
    }

    const EncodingType m_sourceEnc;
    const EncodingType m_targetEnc;
    const bool m_isTargetNulTerminated;
    bool m_finishedSource;
    bool m_isTargetFull;
    bool m_hasPendingOutput;
    const unsigned char* m_sourceBuffer;
    const unsigned char* m_sourcePtr;
    std::int32_t m_sourceLength;
    unsigned char* m_targetBuffer;
    unsigned char* m_targetPtr;
    std::int32_t m_targetLength;
    std::int32_t m_bytesWritten;
    const std::uint8_t m_targetCodeUnitSize;
    const std::uint8_t m_maxBytesInTargetCodePoint;
    // Null-terminated mode for parts that join: a target takes every whole code unit that fits
    // before its terminator, so a character at its end (a UTF-16 surrogate pair, a UTF-8
    // sequence) is split and the next target begins with the rest of it. Otherwise a
    // null-terminated target receives whole characters.
    const bool m_fillsCodeUnits;
    bool m_isLastChunk;

private:
    static std::int32_t CheckBuffer(const void* in_buffer, std::int32_t in_length, EncodingType in_encoding);
};

}}

#endif
