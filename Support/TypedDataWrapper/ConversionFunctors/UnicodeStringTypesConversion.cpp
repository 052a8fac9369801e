#include "Support/TypedDataWrapper/ConversionFunctors/UnicodeStringTypesConversion.h"

namespace Orvex { namespace Support {

AutoArrayPtr<char> UnicodeStringTypesConversion::ConvertToChar(
    const void* in_text,
    std::int32_t in_byteLength,
    EncodingType in_encoding)
{
    std::uint32_t width = 1;
    bool isBigEndian = false;
    switch (in_encoding)
    {
        case ENC_UTF16_LE: width = 2; break;
        case ENC_UTF16_BE: width = 2; isBigEndian = true; break;
        case ENC_UTF32_LE: width = 4; break;
        case ENC_UTF32_BE: width = 4; isBigEndian = true; break;
        default: break;
    }
    const std::uint32_t units =
        ((in_byteLength > 0) && (nullptr != in_text)) ? static_cast<std::uint32_t>(in_byteLength) / width : 0;
    AutoArrayPtr<char> narrow(units + 1);
    const unsigned char* bytes = static_cast<const unsigned char*>(in_text);
    for (std::uint32_t i = 0; i < units; ++i)
    {
        const unsigned char* unit = bytes + static_cast<std::size_t>(i) * width;
        const std::uint32_t low = isBigEndian ? (width - 1) : 0;
        for (std::uint32_t b = 0; b < width; ++b)
        {
            if ((b != low) && (0 != unit[b]))
            {
                return AutoArrayPtr<char>();
            }
        }
        narrow[i] = static_cast<char>(unit[low]);
    }
    narrow[units] = '\0';
    return narrow;
}

}} // namespace Orvex::Support
