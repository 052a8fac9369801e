// Writes one value into a result cell, piece by piece: from a byte offset, at most a maximum
// number of bytes, converted into the cell's encoding. Offsets and maximums count bytes of the
// cell's encoding. Also hexadecimal text of bytes and the default names of SQL types.
#ifndef ORVEX_DSI_DSITYPEUTILITIES_H
#define ORVEX_DSI_DSITYPEUTILITIES_H

#include <cstdint>
#include <string>

#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"
#include "Support/tcb_span.h"

namespace Orvex {
namespace Support {
class SqlData;
}
namespace DSI {
class ConvertedStringCursor;

class DSITypeUtilities
{
public:
    typedef orvex_thirdparty_tcb::span<const unsigned char> ConstByteSpan;
    typedef orvex_thirdparty_tcb::span<const char> ConstCharSpan;

    // A maximum size without limit.
    static const std::int32_t RETRIEVE_ALL_DATA = -1;
    // The result when the bytes left cannot be told (the ODBC SQL_NO_TOTAL, -4).
    static const std::uint64_t NO_TOTAL = static_cast<std::uint64_t>(-4);

    DSITypeUtilities() = delete;

    // The current shape. Each returns the bytes of the value from the offset to its end, or
    // NO_TOTAL; a NULL value (null pointer, null data, null wide string) sets the cell NULL and
    // returns 0. The cell must own its buffer (the attached form: must be attached); text in
    // another encoding needs a character cell. The cell receives at most in_maxSize bytes
    // (RETRIEVE_ALL_DATA: all); converted text comes in whole characters. Caller errors
    // (negative maximum other than RETRIEVE_ALL_DATA, offset beyond the value, wrong cell) are
    // assertion errors (std::runtime_error).
    static std::uint64_t OutputVarBinaryData(
        ConstByteSpan in_value, Support::SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize);
    static std::uint64_t OutputVarCharStringData(
        const std::string* in_value, Support::SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize);
    static std::uint64_t OutputVarCharStringData(
        const std::string& in_value, Support::SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize);
    static std::uint64_t OutputVarCharStringData(
        ConstCharSpan in_value, Support::SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize);
    // Text in in_sourceEnc into the cell's encoding.
    static std::uint64_t OutputConvertedStringData(
        ConstByteSpan in_value,
        Support::EncodingType in_sourceEnc,
        Support::SqlData& out_data,
        std::uint64_t in_offset,
        std::int32_t in_maxSize);
    // The same for a value read in parts: a part that starts where the cursor's last part ended
    // goes on converting from there; any other part converts from the value's start.
    static std::uint64_t OutputConvertedStringData(
        ConstByteSpan in_value,
        Support::EncodingType in_sourceEnc,
        Support::SqlData& out_data,
        std::uint64_t in_offset,
        std::int32_t in_maxSize,
        ConvertedStringCursor& io_cursor);
    // UTF-16LE wide text into the cell's encoding.
    static std::uint64_t OutputWVarCharStringData(
        const Support::orvex_wstring* in_value,
        Support::SqlData& out_data,
        std::uint64_t in_offset,
        std::int32_t in_maxSize);
    static std::uint64_t OutputWVarCharStringData(
        const Support::orvex_wstring& in_value,
        Support::SqlData& out_data,
        std::uint64_t in_offset,
        std::int32_t in_maxSize);
    // Points the attached cell into the value without copying: the value must outlive the
    // cell's use of it.
    static std::uint64_t OutputAttachedVarBinaryData(
        ConstByteSpan in_value, Support::SqlData& out_data, std::uint64_t in_offset, std::int32_t in_maxSize);

    // The older shape: a cell pointer (null is an assertion error) and a 32-bit offset (a
    // negative one raises the number-cast error). True when the cell holds less than the rest of
    // the value; false for a complete or NULL value.
    static bool OutputVarCharStringData(
        const std::string* in_value, Support::SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize);
    static bool OutputVarCharStringData(
        const std::string& in_value, Support::SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize);
    static bool OutputVarCharStringData(
        const char* in_value,
        std::uint32_t in_length,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);
    static bool OutputVarBinaryData(
        const void* in_value,
        std::uint32_t in_length,
        Support::SqlData* in_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);
    static bool OutputConvertedStringData(
        const void* in_value,
        std::uint32_t in_length,
        Support::EncodingType in_sourceEnc,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);
    static bool OutputConvertedStringData(
        const void* in_value,
        std::uint32_t in_length,
        Support::EncodingType in_sourceEnc,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize,
        ConvertedStringCursor& io_cursor);
    static bool OutputWVarCharStringData(
        const Support::orvex_wstring* in_value,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);
    static bool OutputWVarCharStringData(
        const Support::orvex_wstring& in_value,
        Support::SqlData* in_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);
    static bool OutputAttachedVarBinaryData(
        const void* in_value,
        std::uint32_t in_length,
        Support::SqlData& io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);

    // Text into an attached character cell. Text in the cell's encoding is attached as it is;
    // other text is converted whole into io_convertedData, which grows when too small and is
    // kept by the caller for as long as the cell points into it. The result is that of the
    // older shape.
    static bool OutputAttachedStringData(
        ConstByteSpan in_value,
        Support::EncodingType in_sourceEnc,
        Support::SqlData& io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize,
        Support::AutoArrayPtr<unsigned char>& io_convertedData);

    // Two upper-case digits per byte, high half first; no terminator.
    static void BinaryToHexString(const unsigned char* in_buffer, std::uint32_t in_length, char* out_buffer);
    // in_length digits (even) into in_length / 2 bytes; bytes are written as they are made.
    // DSIException "DSIHexToBinaryConversionInvalidCharacterError" for a character that is not a
    // hexadecimal digit.
    static void HexStringToBinary(const char* in_hexString, std::size_t in_length, unsigned char* out_buffer);

    // The ODBC symbolic name of the SQL type code ("UNKNOWN" for any other code), from the
    // process-wide SQL data-type utilities.
    static void GetDefaultTypeName(std::int16_t in_sqlType, Support::orvex_wstring& out_typeName);
};

}} // namespace Orvex::DSI

#endif
