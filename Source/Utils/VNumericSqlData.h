// A SQL NUMERIC value that may also keep its text in the form the text conversion writes it.
#pragma once

#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvex {
namespace Vantu {

class VNumericSqlData : public Support::SqlFixedLengthType<Support::TDWExactNumericType>
{
public:
    explicit VNumericSqlData(const Support::SqlTypeMetadata& in_metadata);
    ~VNumericSqlData() override;

    // The scale of a value read from a plain text at the page: the texts of a run are shaped at it.
    static const std::int32_t PLAIN_SCALE = 9;
    // Room for a shaped text: sign, 38 digits, point, terminator.
    static const std::size_t TEXT_ROOM = 48;

    // Shapes a plain text (an optional minus, digits that start with 1 to 9, an optional point
    // with at most in_scale digits, at most 38 digits with the scale's) into out_text with the
    // scale's digits after its point: its length and the digits before the point; 0 for any other
    // text or a scale above 9.
    static std::int32_t ShapeText(
        std::string_view in_text, std::int32_t in_scale, char* out_text, std::int32_t& out_integerDigits);

    // The digits before and after the point of a text ShapeText takes at in_scale; false for a
    // text it refuses. Inline: a run reads one per cell.
    static bool ReadShape(std::string_view in_text, std::int32_t in_scale, std::int32_t& out_integerDigits,
        std::int32_t& out_fractionDigits);

    // ShapeText's text from a text ReadShape took with in_fractionDigits after its point.
    static std::int32_t PadText(
        std::string_view in_text, std::int32_t in_fractionDigits, std::int32_t in_scale, char* out_text);

    // Gives the value the smaller scale where only zeros go; else leaves it as it is.
    static void NarrowScale(Support::TDWExactNumericType& io_value, std::int32_t in_scale);

    // Keeps the text of the held value when it is a plain text (an optional minus, digits that
    // start with 1 to 9, an optional point with at most as many digits as the value's scale) of a
    // value of at most four words and a scale below 10; else keeps none.
    void SetCorvantaValue(std::string_view in_text);

    // The text with the scale's digits after its point, while the held value is still the one it
    // was kept for; null otherwise.
    const char* GetValueText(std::int32_t& out_length, std::int32_t& out_integerDigits) const;

private:
    static const std::int32_t MAX_SCALE = 9;
    static const std::uint16_t MAX_WORDS = 4;

    char m_text[TEXT_ROOM];
    std::int32_t m_textLength;
    std::int32_t m_integerDigits;
    // The held value the text was kept for.
    std::int32_t m_exponent;
    std::int8_t m_sign;
    std::uint16_t m_wordCount;
    std::uint32_t m_words[MAX_WORDS];
};

namespace NumericTextDetail {

// The position past the digits from in_position on, eight bytes a step while eight remain.
inline std::size_t SkipDigits(std::string_view in_text, std::size_t in_position)
{
    const std::size_t size = in_text.size();
    while (size - in_position >= 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, in_text.data() + in_position, sizeof(word));
        // A byte below '0' sets its top bit in the difference, one above '9' in the sum, in either
        // byte order; digits carry and borrow nothing, so the first byte that is not one is marked.
        const std::uint64_t marks =
            ((word + 0x4646464646464646ULL) | (word - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
        if (0 != marks)
        {
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            return in_position + static_cast<std::size_t>(__builtin_ctzll(marks) >> 3);
#else
            break;
#endif
        }
        in_position += 8;
    }
    while ((in_position < size) && (static_cast<unsigned>(in_text[in_position]) - '0' <= 9))
    {
        ++in_position;
    }
    return in_position;
}

#if defined(__SSE2__)
// Bit i set where byte i of the 8 to 48 bytes is no digit: windows of 8 or 16 bytes, the last
// ending at the last byte.
inline std::uint64_t NonDigits(const char* in_text, std::size_t in_size)
{
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8('9');
    const auto marks = [&](__m128i in_bytes) {
        // Bytes from 0x80 on compare below '0'.
        const __m128i others = _mm_or_si128(_mm_cmplt_epi8(in_bytes, zero), _mm_cmpgt_epi8(in_bytes, nine));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(others)));
    };
    if (in_size < 16)
    {
        const std::uint64_t head = marks(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in_text))) & 0xFF;
        const std::uint64_t tail =
            marks(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in_text + in_size - 8))) & 0xFF;
        return head | (tail << (in_size - 8));
    }
    std::uint64_t found = marks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_text))) |
        (marks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_text + in_size - 16))) << (in_size - 16));
    if (in_size > 32)
    {
        found |= marks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_text + 16))) << 16;
    }
    return found;
}
#endif

} // namespace NumericTextDetail

inline bool VNumericSqlData::ReadShape(
    std::string_view in_text, std::int32_t in_scale, std::int32_t& out_integerDigits, std::int32_t& out_fractionDigits)
{
    if ((in_scale < 0) || (in_scale > MAX_SCALE))
    {
        return false;
    }
    const std::size_t size = in_text.size();
    const bool negative = (0 != size) && ('-' == in_text[0]);
    const std::size_t start = negative ? 1 : 0;
    if ((start == size) || (in_text[start] < '1') || (in_text[start] > '9'))
    {
        return false;
    }
    // The first byte after the sign that is no digit, and the next one.
    std::size_t point = size;
    std::size_t end = size;
#if defined(__SSE2__)
    if ((size >= 8) && (size <= 48))
    {
        std::uint64_t others =
            NumericTextDetail::NonDigits(in_text.data(), size) & ~static_cast<std::uint64_t>(start);
        if (0 != others)
        {
            point = static_cast<std::size_t>(__builtin_ctzll(others));
            others &= others - 1;
            end = (0 != others) ? static_cast<std::size_t>(__builtin_ctzll(others)) : size;
        }
    }
    else
#endif
    {
        point = NumericTextDetail::SkipDigits(in_text, start);
        end = (point < size) ? NumericTextDetail::SkipDigits(in_text, point + 1) : size;
    }
    std::size_t fraction = 0;
    if (point < size)
    {
        fraction = size - point - 1;
        if (('.' != in_text[point]) || (end < size) || (0 == fraction))
        {
            return false;
        }
    }
    const std::size_t integerDigits = point - start;
    if ((fraction > static_cast<std::size_t>(in_scale)) || (integerDigits + static_cast<std::size_t>(in_scale) > 38))
    {
        return false;
    }
    out_integerDigits = static_cast<std::int32_t>(integerDigits);
    out_fractionDigits = static_cast<std::int32_t>(fraction);
    return true;
}

} // namespace Vantu
} // namespace Orvex
