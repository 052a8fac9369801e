/*
 * Keeps, beside an exact numeric value, the decimal text it came from, padded to the value's
 * scale. The text is stored with the exponent, sign and magnitude words of the value held at that
 * moment, and it is handed out only while the held value still has the same ones. The value
 * therefore has to be set before its text is offered.
 */
#include "VNumericSqlData.h"

#include <cstdint>
#include <cstring>

namespace Orvex {
namespace Vantu {

// A text length of 0 stands for "no text kept"; m_text has no meaning until the length is set.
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

// "-12.5" at scale 3 has 2 integer digits and 1 fraction digit and becomes "-12.500", length 7.
std::int32_t VNumericSqlData::ShapeText(
    std::string_view in_text, std::int32_t in_scale, char* out_text, std::int32_t& out_integerDigits)
{
    std::int32_t fraction = 0;
    if (!ReadShape(in_text, in_scale, out_integerDigits, fraction))
    {
        return 0;
    }
    return PadText(in_text, fraction, in_scale, out_text);
}

std::int32_t VNumericSqlData::PadText(
    std::string_view in_text, std::int32_t in_fractionDigits, std::int32_t in_scale, char* out_text)
{
    // The digits as given, then the point and the scale's zeros that the text leaves out.
    std::memcpy(out_text, in_text.data(), in_text.size());
    std::size_t length = in_text.size();
    // ReadShape refuses a trailing point, so no fraction digits means that the text has no point
    // yet: "7" at scale 2 becomes "7.00".
    if ((in_scale > 0) && (0 == in_fractionDigits))
    {
        out_text[length++] = '.';
    }
    for (std::int32_t fraction = in_fractionDigits; fraction < in_scale; ++fraction)
    {
        out_text[length++] = '0';
    }
    // No terminator is written; the length alone bounds the text.
    return static_cast<std::int32_t>(length);
}

void VNumericSqlData::NarrowScale(Support::TDWExactNumericType& io_value, std::int32_t in_scale)
{
    if ((in_scale < 0) || (in_scale >= io_value.GetScale()))
    {
        return;
    }
    // The scale is changed on a copy, so a refused change leaves io_value as it was.
    Support::TDWExactNumericType narrowed(io_value);
    bool outOfRange = false;
    if (!narrowed.SetScale(static_cast<std::int16_t>(in_scale), outOfRange) && !outOfRange)
    {
        io_value = narrowed;
    }
}

void VNumericSqlData::SetCorvantaValue(std::string_view in_text)
{
    // Cleared first, so that no early return leaves the text of an earlier value in place.
    m_textLength = 0;
    const Support::TDWExactNumericType& value = GetValue();
    const Support::LargeInteger& magnitude = value.GetMagnitude();
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    // m_words has room for MAX_WORDS words. The digits are not compared with the value; only the
    // sign is, so the caller must pass the text of the held value.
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
    // Any difference means the value was changed after the text was kept. The output parameters
    // are then left untouched.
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
