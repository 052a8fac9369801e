#include "VNumericSqlData.h"

#include <cstring>

namespace Orvex {
namespace Vantu {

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

void VNumericSqlData::SetCorvantaValue(std::string_view in_text)
{
    m_textLength = 0;
    const Support::TDWExactNumericType& value = GetValue();
    const std::int32_t scale = value.GetScale();
    const Support::LargeInteger& magnitude = value.GetMagnitude();
    if ((scale < 0) || (scale > MAX_SCALE) || (magnitude.GetWordCount() > MAX_WORDS))
    {
        return;
    }
    const std::size_t size = in_text.size();
    const bool negative = (0 != size) && ('-' == in_text[0]);
    std::size_t position = negative ? 1 : 0;
    if ((position == size) || (in_text[position] < '1') || (in_text[position] > '9'))
    {
        return;
    }
    const std::size_t start = position;
    while ((position < size) && (static_cast<unsigned>(in_text[position]) - '0' <= 9))
    {
        ++position;
    }
    const std::size_t integerDigits = position - start;
    std::size_t fraction = 0;
    if (position < size)
    {
        if ('.' != in_text[position])
        {
            return;
        }
        const std::size_t point = ++position;
        while ((position < size) && (static_cast<unsigned>(in_text[position]) - '0' <= 9))
        {
            ++position;
        }
        fraction = position - point;
        if ((position < size) || (0 == fraction))
        {
            return;
        }
    }
    if ((fraction > static_cast<std::size_t>(scale)) || (integerDigits + scale > 38) ||
        ((-1 == value.GetSign()) != negative))
    {
        return;
    }
    // The digits as given, then the point and the scale's zeros that the text leaves out.
    std::memcpy(m_text, in_text.data(), size);
    std::size_t length = size;
    if (scale > 0)
    {
        if (0 == fraction)
        {
            m_text[length++] = '.';
        }
        for (; fraction < static_cast<std::size_t>(scale); ++fraction)
        {
            m_text[length++] = '0';
        }
    }
    else if (0 != fraction)
    {
        return;
    }
    m_textLength = static_cast<std::int32_t>(length);
    m_integerDigits = static_cast<std::int32_t>(integerDigits);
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
