#pragma once

#include "DSI/LikeNode.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

// A LIKE pattern with its escape characters removed and its wildcards found, read code unit by
// code unit (width bytes each; whole units compare).
class DSILikePattern
{
public:
    // in_escape null: no escape. Otherwise it must be one code unit other than "%" and "_", else
    // 22019 "InvalidEscapeChar" with in_escapeText as parameter; an escape must be followed by
    // "%", "_" or itself, else 22025 "InvalidEscapeSequence". Escaped units are literal.
    DSILikePattern(
        const unsigned char* in_pattern,
        std::uint32_t in_length,
        int in_width,
        const unsigned char* in_escape,
        std::uint32_t in_escapeLength,
        const Support::orvex_wstring& in_escapeText,
        const unsigned char* in_percent,
        const unsigned char* in_underscore);

    const std::vector<unsigned char>& GetText() const { return m_text; }

    // Ascending positions in the text.
    const std::vector<LikeWildCard>& GetWildCards() const { return m_wildCards; }

private:
    std::vector<unsigned char> m_text;
    std::vector<LikeWildCard> m_wildCards;
};

} // namespace DSI
} // namespace Orvex
