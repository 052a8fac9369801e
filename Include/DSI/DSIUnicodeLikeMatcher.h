#pragma once

#include "DSI/DSILikeMatcher.h"
#include "DSI/DSILikePattern.h"
#include "DSI/DSIUnicodeLikeHelper.h"
#include "Support/EncodingType.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DSI {

// The LIKE matcher of the locale-aware collation: pattern and values are matched as UTF-16
// text, so a case- or accent-insensitive collation matches case- or accent-insensitively and
// "_" stands for one user-perceived character. One thread at a time.
class DSIUnicodeLikeMatcher : public DSILikeMatcher<DSIUnicodeLikeMatcher>, public DSIUnicodeLikeHelper
{
public:
    // Pattern, escape and values are text in the encoding. A null escape means none; any other
    // escape must be one UTF-16 code unit other than "%" and "_" (22019), and be followed by "%",
    // "_" or itself (22025).
    DSIUnicodeLikeMatcher(const DSICollatingSequence& in_collatingSequence, const unsigned char* in_pattern,
        std::uint32_t in_patternLength, const unsigned char* in_escape, std::uint32_t in_escapeLength,
        Support::EncodingType in_encoding);

    // A value in another encoding than UTF-16LE is converted first.
    bool ConvertAndMatch(const unsigned char* in_value, std::uint32_t in_length);

private:
    static DSILikePattern ParsePatternAndEscapeStrings(const unsigned char* in_pattern, std::uint32_t in_patternLength,
        const unsigned char* in_escape, std::uint32_t in_escapeLength, Support::EncodingType in_encoding);

    // The node literals point into it.
    const DSILikePattern m_pattern;
    const Support::EncodingType m_valueEncoding;
    Support::orvex_wstring m_convertedValue;
};

} // namespace DSI
} // namespace Orvex
