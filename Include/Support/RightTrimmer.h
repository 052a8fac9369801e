// Removes trailing blanks (U+0020 and U+0009, nothing else) from encoded character data.
#ifndef ORVEX_SUPPORT_RIGHTTRIMMER_H
#define ORVEX_SUPPORT_RIGHTTRIMMER_H

#include <cstdint>
#include <utility>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

namespace Orvex { namespace Support {

class IWStringConverter;

class RightTrimmer
{
public:
    // The trimmed bytes and their byte count.
    typedef std::pair<const unsigned char*, std::uint32_t> TrimResult;

    virtual ~RightTrimmer();

    virtual TrimResult RightTrim(const unsigned char* in_bytes, std::uint32_t in_length) = 0;

    // The trimmer for an encoding: one that only shortens the length where a blank is one fixed
    // code unit, else one that decodes and re-encodes through in_converter (which must outlive it).
    static AutoPtr<RightTrimmer> CreateRightTrimmer(EncodingType in_encoding, IWStringConverter& in_converter);
};

}}

#endif
