#include "Support/RightTrimmer.h"

#include "Support/CopyingRightTrimmer.h"
#include "Support/InplaceRightTrimmer.h"

namespace Orvex { namespace Support {

namespace {

// Encodings in which a blank and a tab are the single bytes 0x20 and 0x09.
bool IsSingleByteBlankEncoding(EncodingType in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF8: case ENC_LATIN1: case ENC_CP1252: case ENC_US_ASCII:
        case ENC_ISO_8859_2: case ENC_ISO_8859_3: case ENC_ISO_8859_4: case ENC_ISO_8859_5: case ENC_ISO_8859_6:
        case ENC_ISO_8859_7: case ENC_ISO_8859_8: case ENC_ISO_8859_9: case ENC_ISO_8859_10:
        case ENC_ISO_646_IRV: case ENC_ISO_8859_13: case ENC_ISO_8859_14: case ENC_ISO_8859_15:
        case ENC_HP_ROMAN8: case ENC_CP850: case ENC_IBM852: case ENC_IBM437: case ENC_MACINTOSH:
        case ENC_IBM855: case ENC_IBM857: case ENC_IBM860: case ENC_IBM861: case ENC_IBM863: case ENC_IBM864:
        case ENC_IBM865: case ENC_IBM869: case ENC_IBM866: case ENC_IBM775: case ENC_IBM00858:
        case ENC_CP1250: case ENC_CP1251: case ENC_CP1254: case ENC_CP1255: case ENC_CP1256: case ENC_CP1257:
        case ENC_CP1258:
            return true;
        default:
            return false;
    }
}

}

RightTrimmer::~RightTrimmer()
{
}

AutoPtr<RightTrimmer> RightTrimmer::CreateRightTrimmer(EncodingType in_encoding, IWStringConverter& in_converter)
{
    if (IsSingleByteBlankEncoding(in_encoding))
    {
        return AutoPtr<RightTrimmer>(new InplaceRightTrimmer<std::uint8_t, 32, 9>());
    }
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
            return AutoPtr<RightTrimmer>(new InplaceRightTrimmer<std::uint16_t, 32, 9>());
        case ENC_UTF16_BE:
            return AutoPtr<RightTrimmer>(new InplaceRightTrimmer<std::uint16_t, 8192, 2304>());
        case ENC_UTF32_LE:
            return AutoPtr<RightTrimmer>(new InplaceRightTrimmer<std::uint32_t, 32, 9>());
        case ENC_UTF32_BE:
            return AutoPtr<RightTrimmer>(new InplaceRightTrimmer<std::uint32_t, 536870912u, 150994944u>());
        default:
            return AutoPtr<RightTrimmer>(new CopyingRightTrimmer(in_converter, in_encoding));
    }
}

}}
