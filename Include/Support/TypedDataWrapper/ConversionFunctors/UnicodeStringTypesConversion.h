// Narrowing of wide text for the text readers.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_UNICODESTRINGTYPESCONVERSION_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_UNICODESTRINGTYPESCONVERSION_H

#include <cstdint>

#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"

namespace Orvex { namespace Support {

class UnicodeStringTypesConversion
{
public:
    // Each code unit becomes its low-order byte, NUL-terminated (array length: text length plus
    // one). An empty array when a unit is above 0xFF. A trailing partial unit is dropped.
    static AutoArrayPtr<char> ConvertToChar(const void* in_text, std::int32_t in_byteLength, EncodingType in_encoding);
};

}} // namespace Orvex::Support

#endif
