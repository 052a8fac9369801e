#pragma once

#include "DSI/DSIBinaryCollator.h"

#include <array>

namespace Orvex {
namespace DSI {

// The steps of the byte-wise LIKE matcher (see DSILikeMatcher), over code units of the encoding:
// literals compare through the collator (trailing blanks aside), searches byte for byte at
// code-unit boundaries, and "_" stands for one character (a whole UTF-8 sequence or UTF-16
// surrogate pair; one code unit in the other encodings).
class DSIBinaryLikeHelper : public DSIBinaryCollator
{
public:
    explicit DSIBinaryLikeHelper(Support::EncodingType in_encoding);

    bool StartsWith(const unsigned char* in_literal, int in_literalLength, const unsigned char* in_value,
        std::uint32_t in_length, std::uint32_t in_position, std::uint32_t& out_matched);

    bool Search(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
        const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
        std::uint32_t& out_foundPosition);

    bool SearchLast(std::uint32_t in_start, const unsigned char* in_literal, int in_literalLength,
        const unsigned char* in_value, std::uint32_t in_length, std::uint32_t& out_foundLength,
        std::uint32_t& out_foundPosition);

    bool SkipN(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position, int in_count,
        std::uint32_t& out_skipped);

    // Tabs do not count; a position beyond the end fails.
    bool CheckForTrailingSpaces(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position);

protected:
    // "%", "_" and " " in the encoding, one code unit each.
    std::array<unsigned char, 4> m_percent;
    std::array<unsigned char, 4> m_underscore;
    std::array<unsigned char, 4> m_space;
    // Bytes per code unit: 2 for UTF-16, 4 for UTF-32, else 1.
    int m_codeUnitWidth;

private:
    void IntializeEncoding();

    // The bytes of the character at the position, within the value.
    std::uint32_t CharacterLength(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position) const;
};

} // namespace DSI
} // namespace Orvex
