// Unsigned integer of up to 448 bits in fourteen 32-bit words, least significant first; no heap.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_LARGEINTEGER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_LARGEINTEGER_H

#include <cstdint>

namespace Orvex { namespace Support {

class LargeInteger
{
public:
    static const std::uint16_t WORD_ARRAY_SIZE = 14;

    // Zero.
    LargeInteger() : m_wordArray(), m_wordCount(0) {}

private:
    // Words at m_wordCount and above are zero; the top used word is not.
    std::uint32_t m_wordArray[WORD_ARRAY_SIZE];
    std::uint16_t m_wordCount;
};

static_assert(sizeof(LargeInteger) == 60, "14 words, the count and 2 bytes of padding");

}} // namespace Orvex::Support

#endif
