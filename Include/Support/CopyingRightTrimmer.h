// Trims text in encodings where a blank is not one fixed code unit: decodes it into a wide
// string, trims that and encodes it again into a buffer of its own, which only grows. One thread
// at a time.
#ifndef ORVEX_SUPPORT_COPYINGRIGHTTRIMMER_H
#define ORVEX_SUPPORT_COPYINGRIGHTTRIMMER_H

#include "Support/AutoArrayPtr.h"
#include "Support/IWStringConverter.h"
#include "Support/RightTrimmer.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class CopyingRightTrimmer : public RightTrimmer
{
public:
    CopyingRightTrimmer(IWStringConverter& in_converter, EncodingType in_encoding);

    // The result points into this trimmer's buffer, valid until the next trim or its destruction.
    TrimResult RightTrim(const unsigned char* in_bytes, std::uint32_t in_length) override;

private:
    IWStringConverter& m_converter;
    orvex_wstring m_workString;
    AutoArrayPtr<unsigned char> m_buffer;
    const EncodingType m_encoding;
};

}}

#endif
