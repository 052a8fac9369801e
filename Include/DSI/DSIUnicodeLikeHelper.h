#pragma once

#include "DSI/DSIUnicodeCollator.h"
#include "Support/orvex_wstring.h"

#include <unicode/ubrk.h>
#include <unicode/usearch.h>

namespace Orvex {
namespace DSI {

// The steps of the locale-aware LIKE matcher (see DSILikeMatcher) over UTF-16 text, positions
// in bytes: literals compare under the collator, searches go through a string search at the
// collator's strength, and "_" stands for one user-perceived character. One thread at a time:
// every step points the string search and the break iterator at its own texts.
class DSIUnicodeLikeHelper : public DSIUnicodeCollator
{
public:
    static const Support::orvex_wstring MULTIPLE_WILDCARD;
    static const Support::orvex_wstring SINGLE_WILDCARD;
    static const int CODE_UNIT_SIZE = 2;

    explicit DSIUnicodeLikeHelper(const DSICollatingSequence& in_collatingSequence);
    ~DSIUnicodeLikeHelper() override;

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

    // Only U+0020 counts; a position beyond the end fails.
    bool CheckForTrailingSpaces(const unsigned char* in_value, std::uint32_t in_length, std::uint32_t in_position);

private:
    // Points the break iterator and the string search at the value and the literal.
    void PrepareSearch(const UChar* in_literal, std::int32_t in_literalUnits, const UChar* in_value,
        std::int32_t in_valueUnits);

    // Whether a match found by the string search stands under the collator too: the string
    // search ignores a case level on top of the primary strength.
    bool IsMatch(const UChar* in_literal, std::int32_t in_literalUnits, const UChar* in_value, std::int32_t in_at);

    // Declared first, so that the string search that uses it closes before it.
    icu::LocalUBreakIteratorPointer m_breakIterator;
    icu::LocalUStringSearchPointer m_search;
    const bool m_checkCase;
};

} // namespace DSI
} // namespace Orvex
