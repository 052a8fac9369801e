#include "DSI/DSIBinaryLikeHelper.h"

#include "DSICollationConverter.h"
#include "Support/EncodingInfo.h"

#include <cstring>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

DSIBinaryLikeHelper::DSIBinaryLikeHelper(EncodingType in_encoding) :
    DSIBinaryCollator(in_encoding), m_percent(), m_underscore(), m_space(), m_codeUnitWidth(EncodingInfo::GetNumBytesInCodeUnit(in_encoding))
{
    IntializeEncoding();
}

void DSIBinaryLikeHelper::IntializeEncoding()
{
    IWStringConverter& converter = DSICollationConverter();
    converter.ConvertFromASCIIString("%", 1, m_percent.data(), m_codeUnitWidth, m_encoding, false);
    converter.ConvertFromASCIIString("_", 1, m_underscore.data(), m_codeUnitWidth, m_encoding, false);
    converter.ConvertFromASCIIString(" ", 1, m_space.data(), m_codeUnitWidth, m_encoding, false);
}

bool DSIBinaryLikeHelper::StartsWith(const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position, std::uint32_t& out_matched)
{
    const std::uint32_t literalLength = static_cast<std::uint32_t>(in_literalLength);
    if ((in_position > in_length) || (in_length - in_position < literalLength))
    {
        return false;
    }
    if (0 != Compare(in_value + in_position, literalLength, in_literal, literalLength))
    {
        return false;
    }
    out_matched = literalLength;
    return true;
}

bool DSIBinaryLikeHelper::Search(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
    std::uint32_t& out_foundPosition)
{
    const std::uint32_t literalLength = static_cast<std::uint32_t>(in_literalLength);
    if ((in_start > in_length) || (in_length - in_start < literalLength))
    {
        return false;
    }
    if (0 == literalLength)
    {
        out_foundPosition = in_start;
        out_foundLength = 0;
        return true;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(m_codeUnitWidth);
    const unsigned char* const end = in_value + (in_length - literalLength);
    for (const unsigned char* at = in_value + in_start; at <= end; at += width)
    {
        if (1 == width)
        {
            // Straight to the next byte that can begin the literal.
            at = static_cast<const unsigned char*>(std::memchr(at, in_literal[0], static_cast<std::size_t>(end - at) + 1));
            if (!at)
            {
                return false;
            }
        }
        if (0 == std::memcmp(at, in_literal, literalLength))
        {
            out_foundPosition = static_cast<std::uint32_t>(at - in_value);
            out_foundLength = literalLength;
            return true;
        }
    }
    return false;
}

bool DSIBinaryLikeHelper::SearchLast(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
    std::uint32_t& out_foundPosition)
{
    const std::uint32_t literalLength = static_cast<std::uint32_t>(in_literalLength);
    if ((in_start > in_length) || (in_length - in_start < literalLength))
    {
        return false;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(m_codeUnitWidth);
    // The last code-unit boundary from which the literal still fits.
    std::uint32_t at = in_start + ((in_length - literalLength - in_start) / width) * width;
    for (;;)
    {
        if (0 == std::memcmp(in_value + at, in_literal, literalLength))
        {
            out_foundPosition = at;
            out_foundLength = literalLength;
            return true;
        }
        if (at < in_start + width)
        {
            return false;
        }
        at -= width;
    }
}

std::uint32_t DSIBinaryLikeHelper::CharacterLength(
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position) const
{
    const std::uint32_t left = in_length - in_position;
    std::uint32_t length = static_cast<std::uint32_t>(m_codeUnitWidth);
    const unsigned char* at = in_value + in_position;
    switch (m_encoding)
    {
        case ENC_UTF8:
            // The lead byte tells; a stray continuation byte counts alone.
            length = (at[0] < 0xC0) ? 1 : (at[0] < 0xE0) ? 2 : (at[0] < 0xF0) ? 3 : 4;
            break;
        case ENC_UTF16_LE:
        case ENC_UTF16_BE:
        {
            const unsigned int high = (ENC_UTF16_LE == m_encoding) ? at[1] : at[0];
            if ((0xD8 <= high) && (high <= 0xDB) && (4 <= left))
            {
                const unsigned int next = (ENC_UTF16_LE == m_encoding) ? at[3] : at[2];
                length = ((0xDC <= next) && (next <= 0xDF)) ? 4 : 2;
            }
            break;
        }
        default:
            break;
    }
    return (length <= left) ? length : left;
}

bool DSIBinaryLikeHelper::SkipN(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position,
    int in_count, std::uint32_t& out_skipped)
{
    std::uint32_t at = in_position;
    for (int i = 0; i < in_count; ++i)
    {
        if (in_length < at + static_cast<std::uint32_t>(m_codeUnitWidth))
        {
            return false;
        }
        at += CharacterLength(in_value, in_length, at);
    }
    out_skipped = at - in_position;
    return true;
}

bool DSIBinaryLikeHelper::CheckForTrailingSpaces(
    const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position)
{
    if (in_position > in_length)
    {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(m_codeUnitWidth);
    for (std::uint32_t at = in_position; at < in_length; at += m_codeUnitWidth)
    {
        if ((in_length - at < width) || (0 != std::memcmp(in_value + at, m_space.data(), width)))
        {
            return false;
        }
    }
    return true;
}

} // namespace DSI
} // namespace Orvex
