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

    // The count is at most WORD_ARRAY_SIZE and every word from the count up is zero; the top used
    // word is not tested.
    bool IsValid() const;
    // SupportException "InvalidNumeric" unless IsValid().
    void Validate() const;

    // Decimal text, then a zero byte; returns the characters before it. With in_fracDigitCount
    // above 0 a point stands before the last that many digits, zeros filling up to them and no
    // zero before the point (123 with 5 gives ".00123"); zero is always "0". The buffer holds at
    // least 137 + in_fracDigitCount characters.
    std::int32_t ToString(char* out_string, std::int32_t in_fracDigitCount) const;

    // Against an unsigned 32-bit number: a value of two or more words is the larger.
    bool operator==(const std::uint32_t& in_value) const;
    bool operator!=(const std::uint32_t& in_value) const { return !(*this == in_value); }

private:
    // Words at m_wordCount and above are zero; the top used word is not.
    std::uint32_t m_wordArray[WORD_ARRAY_SIZE];
    std::uint16_t m_wordCount;
};

static_assert(sizeof(LargeInteger) == 60, "14 words, the count and 2 bytes of padding");

}} // namespace Orvex::Support

#endif
