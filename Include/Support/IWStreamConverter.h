// Piecewise conversion of character data between two encodings. For one value: SetSource, then
// SetTarget and Convert for each target buffer. A source may come in several pieces (each its own
// SetSource, converted with Convert(false) until it returns -1); the last piece is converted
// with Convert(true). Whatever lies between pieces (a character cut off at the end of a source
// piece, output that did not fit a target) is kept by the converter.
#ifndef ORVEX_SUPPORT_IWSTREAMCONVERTER_H
#define ORVEX_SUPPORT_IWSTREAMCONVERTER_H

#include <cstdint>

#include "Support/EncodingType.h"

namespace Orvex { namespace Support {

class IWStreamConverter
{
public:
    virtual ~IWStreamConverter();

    // The next source piece; in_length in bytes or ORVEX_NTS. Returns the length taken.
    virtual std::int32_t SetSource(const void* in_buffer, std::int32_t in_length) = 0;

    // The next target buffer; in_length in bytes or ORVEX_NTS. Returns the length taken.
    virtual std::int32_t SetTarget(void* in_buffer, std::int32_t in_length) = 0;

    // Whether this converter is for exactly this pair.
    virtual bool CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding) const = 0;

    // Converts into the current target. Returns the bytes written into it (a terminator not
    // counted), or -1 when the source piece is used up and more may follow.
    virtual std::int32_t Convert(bool in_isLastChunk) = 0;

    // Whether output remains that no target buffer has received.
    virtual bool HasTargetDataLeft() const = 0;

    // Prepares a kept converter for a new value of the same pair.
    virtual void ReInitialize() = 0;

    // Whether the converter holds input it has not yet turned into output.
    virtual bool HasUnflushedData() const;

    // Converts a whole value of in_sourceLength bytes at once into a null-terminated target of
    // in_targetLength bytes, on a converter just reinitialized. Returns the bytes written (the
    // terminator not counted) when all of it fitted, converted as the piecewise road does, or -1
    // when it must take that road (too long, a character cut off, input the road replaces or
    // rejects); a -1 leaves the converter's state untouched.
    virtual std::int32_t ConvertWhole(
        const void* in_source, std::int32_t in_sourceLength, void* in_target, std::int32_t in_targetLength);
};

}}

#endif
