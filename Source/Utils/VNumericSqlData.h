// A SQL NUMERIC value that may also keep its text in the form the text conversion writes it.
#pragma once

#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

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

} // namespace Vantu
} // namespace Orvex
