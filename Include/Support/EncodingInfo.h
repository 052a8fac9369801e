// Sizes of the encodings: code-unit widths, worst cases per code point and after a conversion,
// and the length of null-terminated text.
#ifndef ORVEX_SUPPORT_ENCODINGINFO_H
#define ORVEX_SUPPORT_ENCODINGINFO_H

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "Support/EncodingType.h"
#include "Support/NumberCast.h"

namespace Orvex { namespace Support {

namespace Impl {
// Whether every ASCII character is the same single byte, by encoding number.
extern const bool s_isAsciiCompatible[ENC_COUNT];

}

class EncodingInfo
{
public:
    // The converter name; a number outside 0 to ENC_MAX fails an assertion.
    static const char* GetEncodingName(EncodingType in_encType);

    static EncodingType GetEncodingEnum(const std::string& in_name);

    // 2 for UTF-16, 4 for UTF-32, 1 for every other encoding.
    static int GetNumBytesInCodeUnit(EncodingType in_encType)
    {
        switch (in_encType)
        {
            case ENC_UTF16_LE:
            case ENC_UTF16_BE:
                return 2;
            case ENC_UTF32_LE:
            case ENC_UTF32_BE:
                return 4;
            default:
                return 1;
        }
    }

    // From the catalogue; 2 for a number outside 0 to ENC_MAX.
    static int GetMaxCodeUnitsInCodePoint(EncodingType in_encType);

    static int GetMaxBytesInCodePoint(EncodingType in_encType)
    {
        return GetMaxCodeUnitsInCodePoint(in_encType) * GetNumBytesInCodeUnit(in_encType);
    }

    // The largest number of bytes in_length bytes of in_source text can become in in_target.
    template <class T>
    static std::uint64_t GetMaxBytesAfterConversion(T in_length, EncodingType in_source, EncodingType in_target)
    {
        static_assert(std::is_integral<T>::value, "integer length expected");
        return DoGetMaxBytesAfterConversion(
            orvex_number_cast_throw<std::uint64_t>(in_length, __func__, __FILE__, __LINE__), in_source, in_target);
    }

    static std::uint64_t DoGetMaxBytesAfterConversion(
        std::uint64_t in_length, EncodingType in_source, EncodingType in_target);

    // in_length times the worst case per code point of in_target, saturated at 2^64-1.
    static std::uint64_t DoGetMaxCodeUnitsAfterConversion(std::uint64_t in_length, EncodingType in_target);

    // Code points (characters) in in_length bytes of in_encType text; a UTF-8 continuation byte
    // that no lead byte announced and a lone UTF-16 surrogate count as one each.
    static std::int32_t CountCodePoints(const void* in_data, std::int32_t in_length, EncodingType in_encType);

    // Bytes at the end of in_length bytes of in_encType text that begin a character the text does
    // not complete, as the conversion library reads the text: 0 when it ends on a whole character.
    static std::int32_t CountIncompleteTailBytes(const void* in_data, std::int32_t in_length, EncodingType in_encType);

    // Byte length, without the terminator, of null-terminated text in in_encType.
    static int GetNullTerminatedStringLength(const void* in_data, EncodingType in_encType);

    // Raises "EncodingNotRecog" for a number outside 0 to ENC_MAX.
    static void CheckEncodingType(int in_encType);

};

}}

#endif
