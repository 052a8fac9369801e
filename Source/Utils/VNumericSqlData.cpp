#include "VNumericSqlData.h"

#include <cstdint>
#include <cstring>

namespace Orvex {
namespace Vantu {

namespace {

// The position past the digits from in_position on, eight bytes a step while eight remain.
std::size_t SkipDigits(std::string_view in_text, std::size_t in_position)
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

} // namespace

VNumericSqlData::VNumericSqlData(const Support::SqlTypeMetadata& in_metadata) :
    SqlFixedLengthType<Support::TDWExactNumericType>(in_metadata),
    m_textLength(0),
    m_integerDigits(0),
    m_exponent(0),
    m_sign(0),
    m_wordCount(0),
    m_words()
{
}

VNumericSqlData::~VNumericSqlData() = default;

std::int32_t VNumericSqlData::ShapeText(
    std::string_view in_text, std::int32_t in_scale, char* out_text, std::int32_t& out_integerDigits)
{
    if ((in_scale < 0) || (in_scale > MAX_SCALE))
    {
        return 0;
    }
    const std::size_t scale = static_cast<std::size_t>(in_scale);
    const std::size_t size = in_text.size();
    const bool negative = (0 != size) && ('-' == in_text[0]);
    std::size_t position = negative ? 1 : 0;
    if ((position == size) || (in_text[position] < '1') || (in_text[position] > '9'))
    {
        return 0;
    }
    const std::size_t start = position;
    position = SkipDigits(in_text, position);
    const std::size_t integerDigits = position - start;
    std::size_t fraction = 0;
    if (position < size)
    {
        if ('.' != in_text[position])
        {
            return 0;
        }
        const std::size_t point = ++position;
        position = SkipDigits(in_text, position);
        fraction = position - point;
        if ((position < size) || (0 == fraction))
        {
            return 0;
        }
    }
    if ((fraction > scale) || (integerDigits + scale > 38))
    {
        return 0;
    }
    // The digits as given, then the point and the scale's zeros that the text leaves out.
    std::memcpy(out_text, in_text.data(), size);
    std::size_t length = size;
    if (scale > 0)
    {
        if (0 == fraction)
        {
            out_text[length++] = '.';
        }
        for (; fraction < scale; ++fraction)
        {
            out_text[length++] = '0';
        }
    }
    out_integerDigits = static_cast<std::int32_t>(integerDigits);
    return static_cast<std::int32_t>(length);
}

void VNumericSqlData::SetCorvantaValue(std::string_view in_text)
{
    m_textLength = 0;
    const Support::TDWExactNumericType& value = GetValue();
    const Support::LargeInteger& magnitude = value.GetMagnitude();
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    if ((magnitude.GetWordCount() > MAX_WORDS) || ((-1 == value.GetSign()) != negative))
    {
        return;
    }
    m_textLength = ShapeText(in_text, value.GetScale(), m_text, m_integerDigits);
    if (0 == m_textLength)
    {
        return;
    }
    m_exponent = value.GetExponent();
    m_sign = value.GetSign();
    m_wordCount = magnitude.GetWordCount();
    std::memcpy(m_words, magnitude.GetWords(), sizeof(m_words));
}

const char* VNumericSqlData::GetValueText(std::int32_t& out_length, std::int32_t& out_integerDigits) const
{
    const Support::TDWExactNumericType& value = GetValue();
    const Support::LargeInteger& magnitude = value.GetMagnitude();
    if ((0 == m_textLength) || (value.GetExponent() != m_exponent) || (value.GetSign() != m_sign) ||
        (magnitude.GetWordCount() != m_wordCount) ||
        (0 != std::memcmp(magnitude.GetWords(), m_words, sizeof(m_words))))
    {
        return nullptr;
    }
    out_length = m_textLength;
    out_integerDigits = m_integerDigits;
    return m_text;
}

} // namespace Vantu
} // namespace Orvex
