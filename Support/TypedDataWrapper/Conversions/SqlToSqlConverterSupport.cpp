/*
 * Moves text between the narrow form the conversions work on and the encoding of a source or
 * target. Wide input is narrowed into a fresh zero-ended copy, which SourceText keeps alive;
 * output is widened or copied into the target's buffer. The functions that write a target record
 * the converted length first, then ask for room and test what they got, so on failure the length
 * needed stays recorded while the target's own length becomes 0.
 */
#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/Platform.h"

namespace Orvex { namespace Support {

namespace {

IWStringConverter& StringConverter()
{
    Platform* platform = Platform::GetPlatform();
    ORVEX_ASSERT_THROW(platform);
    return *platform->GetWStringConverter();
}

}

// An empty source gives an array holding just the zero, while a null array means the conversion
// failed, so callers can tell the two apart. Ten bytes in a two-byte encoding give 5 units and a
// copy of 6.
AutoArrayPtr<char> ToAsciiString(const void* in_sourceBuffer, std::uint32_t in_byteLength, EncodingType in_encoding)
{
    ORVEX_ASSERT_THROW(in_sourceBuffer || (0 == in_byteLength));
    const std::uint32_t units = in_byteLength / SqlToSqlImpl::CodeUnitWidth(in_encoding);
    AutoArrayPtr<char> copy(units + 1);
    copy[units] = '\0';
    if ((units > 0) &&
        !StringConverter().ConvertToASCIIString(in_sourceBuffer, static_cast<std::int32_t>(in_byteLength), in_encoding,
            copy.Get(), static_cast<std::int32_t>(units + 1)))
    {
        return AutoArrayPtr<char>();
    }
    return copy;
}

bool ToUnicodeString(const char* in_text, std::uint32_t in_length, SqlData& io_target)
{
    const EncodingType encoding = io_target.GetMetadata()->GetEncoding();
    const std::uint32_t width = SqlToSqlImpl::CodeUnitWidth(encoding);
    const std::uint32_t length = in_length * width;
    io_target.SetConvertedLength(length);
    // One extra unit is asked for so that WidenText can add a closing zero: 5 characters of width
    // 2 ask for 12 bytes, and the length then goes back to 10.
    io_target.SetLength(length + width);
    const bool fits = SqlToSqlImpl::WidenText(in_text, in_length, io_target.GetBuffer(), io_target.GetLength(), encoding);
    io_target.SetLength(fits ? length : 0);
    return fits;
}

namespace SqlToSqlImpl {

std::uint32_t CodeUnitWidth(EncodingType in_encoding)
{
    return static_cast<std::uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
}

bool WidenText(const char* in_text, std::uint32_t in_length, unsigned char* out_buffer, std::uint32_t in_room,
    EncodingType in_encoding)
{
    const std::uint32_t length = in_length * CodeUnitWidth(in_encoding);
    if (in_room < length)
    {
        return false;
    }
    // Empty text succeeds without calling the converter, so no closing zero is written.
    if (0 == length)
    {
        return true;
    }
    // With room for a zero unit after the text, one is written, as wide text is kept.
    return StringConverter().ConvertFromASCIIString(in_text, static_cast<std::int32_t>(in_length), out_buffer,
        static_cast<std::int32_t>(in_room), in_encoding, in_room >= length + CodeUnitWidth(in_encoding));
}

bool SourceText::Narrow(const unsigned char* in_buffer, std::uint32_t in_byteLength, EncodingType in_encoding)
{
    ORVEX_ASSERT_THROW(in_buffer || (0 == in_byteLength));
    m_copy = ToAsciiString(in_buffer, in_byteLength, in_encoding);
    if (m_copy.IsNull())
    {
        return false;
    }
    // text points into m_copy, so it is good until the next call of Narrow or the end of this
    // object.
    text = m_copy.Get();
    // The copy's closing zero is not part of the text.
    length = m_copy.GetLength() - 1;
    return true;
}

bool WriteNarrowText(const char* in_text, std::uint32_t in_length, SqlData& io_target)
{
    io_target.SetConvertedLength(in_length);
    io_target.SetLength(in_length);
    if (io_target.GetLength() < in_length)
    {
        io_target.SetLength(0);
        return false;
    }
    if (in_length > 0)
    {
        std::memcpy(io_target.GetBuffer(), in_text, in_length);
    }
    return true;
}

} // namespace SqlToSqlImpl

}} // namespace Orvex::Support
