// Readable text of single SQL values given as raw buffers and their ODBC SQL type codes, for
// messages and logs (no ODBC truncation or rounding rules), and hexadecimal text of bytes.
#ifndef ORVEX_SUPPORT_TYPECONVERTER_H
#define ORVEX_SUPPORT_TYPECONVERTER_H

#include <cstdint>
#include <string>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class SqlData;
class SqlDataTypeUtilities;

class TypeConverter
{
public:
    TypeConverter() = delete;

    // Two upper-case digits per byte, high half first; from the last byte to the first when
    // in_reverse is set. Writes 2 x in_count characters and no terminator; returns the position
    // after the last one.
    static char* ConvertToHexString(const void* in_bytes, std::uint32_t in_count, char* out_chars, bool in_reverse);

    // The value in in_buffer (laid out as the ODBC C type of in_sqlType) as wide text; a null
    // buffer gives the null string. Character data: the first min(length, maximum) bytes decoded
    // in in_encoding (ENC_INVALID: the process's database encoding of the kind). Binary data:
    // hexadecimal, cut to min(maximum, 2 x length) characters. Times without fraction,
    // timestamps with in_precision fraction digits. InvalidArgumentException "in_sqlType" for a
    // code without a text form.
    static orvex_wstring ConvertToWString(
        const SqlDataTypeUtilities& in_sqlTypeUtilities,
        const void* in_buffer,
        std::int16_t in_sqlType,
        std::uint32_t in_length,
        std::uint32_t in_maxLength,
        std::int16_t in_precision,
        std::int16_t in_scale,
        bool in_isUnsigned,
        EncodingType in_encoding);

    // As ConvertToWString, as narrow text: a null buffer gives an empty string; character bytes
    // are copied as they are; wide characters come out as UTF-8; times keep in_precision
    // fraction digits; binary data gives all the digits of its first min(length, maximum / 2 + 1)
    // bytes.
    static std::string ConvertToString(
        const SqlDataTypeUtilities& in_sqlTypeUtilities,
        const void* in_buffer,
        std::int16_t in_sqlType,
        std::uint32_t in_length,
        std::uint32_t in_maxLength,
        std::int16_t in_precision,
        std::int16_t in_scale,
        bool in_isUnsigned,
        EncodingType in_encoding);

    // The holder's value as UTF-8 text; empty for a NULL or empty value. Character data is
    // decoded from the type's encoding, everything else goes through ConvertToString.
    static void ConvertToUTF8String(
        const SqlDataTypeUtilities& in_sqlTypeUtilities,
        SqlData* in_source,
        std::string& out_string);
};

}} // namespace Orvex::Support

#endif
