// Conversions between UTF-16 wide text and encoded byte buffers, and the lengths of wide text in
// an encoding. Lengths of encoded text count bytes; lengths of raw wide text count UTF-16 units.
#ifndef ORVEX_SUPPORT_IWSTRINGCONVERTER_H
#define ORVEX_SUPPORT_IWSTRINGCONVERTER_H

#include <cstdint>

#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class IWStringConverter
{
public:
    virtual ~IWStringConverter();

    // Fills out_string from in_lengthInBytes bytes (or ORVEX_NTS) of in_encType text. A null
    // source gives the null string, length 0 an empty one. An odd last byte of UTF-16LE text is
    // dropped.
    virtual void ConvertToWString(
        const void* in_source,
        std::int32_t in_lengthInBytes,
        EncodingType in_encType,
        orvex_wstring& out_string) = 0;

    // An upper bound of the encoded byte length (no terminator).
    virtual std::int32_t GetUpperBoundLengthAsEncoding(const orvex_wstring& in_source, EncodingType in_encType);
    virtual std::int32_t GetUpperBoundLengthAsEncoding(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        EncodingType in_encType) = 0;

    // The exact encoded byte length (no terminator).
    virtual std::uint32_t GetLengthAsEncoding(const orvex_wstring& in_source, EncodingType in_encType);
    virtual std::uint32_t GetLengthAsEncoding(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        EncodingType in_encType) = 0;

    // Encodes the text into out_buffer (in_bufferLength bytes). Returns the number of bytes
    // written, never counting a terminator. When the text does not fit, out_isTruncated is set
    // and the buffer holds the longest prefix of whole characters that fits; the full length
    // comes from GetLengthAsEncoding.
    virtual std::uint32_t ConvertFromWString(
        const orvex_wstring& in_source,
        void* out_buffer,
        std::int32_t in_bufferLength,
        EncodingType in_encType,
        bool& out_isTruncated);
    virtual std::uint32_t ConvertFromWString(
        const char16_t* in_source,
        std::int32_t in_numUnits,
        void* out_buffer,
        std::int32_t in_bufferLength,
        EncodingType in_encType,
        bool& out_isTruncated) = 0;

    // Byte length of null-terminated in_encType text, terminator excluded.
    virtual std::int32_t GetNulTerminatedStringLength(const void* in_source, EncodingType in_encType) = 0;

    // Widens narrow text byte by byte into the code units of in_encType (no check that it is
    // ASCII), with a zero unit after it when in_addTerminator is set. False, with the whole
    // buffer zeroed, when it does not fit; true without writing for a negative length.
    virtual bool ConvertFromASCIIString(
        const char* in_source,
        std::int32_t in_length,
        void* out_buffer,
        std::int32_t in_bufferLength,
        EncodingType in_encType,
        bool in_addTerminator) = 0;

    // Narrows in_encType code units to their character byte, followed by a zero byte. False when
    // a unit has other non-zero bytes (copying goes on), or, without writing, when there is no
    // room for the terminator.
    virtual bool ConvertToASCIIString(
        const void* in_source,
        std::int32_t in_lengthInBytes,
        EncodingType in_encType,
        char* out_buffer,
        std::int32_t in_bufferLength) = 0;
};

}}

#endif
