// Unsigned integer of up to 448 bits in fourteen 32-bit words, least significant first; no heap.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_LARGEINTEGER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_LARGEINTEGER_H

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvex { namespace Support {

class LargeInteger
{
public:
    static const std::uint16_t WORD_ARRAY_SIZE = 14;
    // Number of entries of the power tables: 10^1 to 10^134, 5^1 to 5^165.
    static const int POWERS_OF_TEN_COUNT = 134;
    static const int POWERS_OF_FIVE_COUNT = 165;

    // Zero.
    constexpr LargeInteger() : m_wordArray(), m_wordCount(0) {}
    // Fourteen words; the count is the index of the highest non-zero word plus one.
    explicit LargeInteger(const std::uint32_t* in_words);
    // The first in_wordCount words (at most 14, asserted), zero words at the top dropped.
    LargeInteger(const std::uint32_t* in_words, std::uint16_t in_wordCount);
    LargeInteger(const std::uint8_t& in_value);
    LargeInteger(const std::uint16_t& in_value);
    LargeInteger(const std::uint32_t& in_value);
    LargeInteger(const std::uint64_t& in_value);
    // unsigned long and unsigned long long where they are not one of the fixed-width types.
    template <typename T,
        typename std::enable_if<(std::is_same<T, unsigned long>::value || std::is_same<T, unsigned long long>::value) &&
                !std::is_same<T, std::uint64_t>::value && !std::is_same<T, std::uint32_t>::value,
            int>::type = 0>
    LargeInteger(const T& in_value) : LargeInteger(static_cast<std::uint64_t>(in_value))
    {
    }
    // The count as given, words 0 to count - 1 from the arguments; neither trims nor checks.
    constexpr LargeInteger(std::uint16_t in_count, std::uint32_t in_w0, std::uint32_t in_w1, std::uint32_t in_w2,
        std::uint32_t in_w3, std::uint32_t in_w4, std::uint32_t in_w5, std::uint32_t in_w6, std::uint32_t in_w7,
        std::uint32_t in_w8, std::uint32_t in_w9, std::uint32_t in_w10, std::uint32_t in_w11,
        std::uint32_t in_w12, std::uint32_t in_w13)
        : m_wordArray{ (in_count > 0) ? in_w0 : 0u, (in_count > 1) ? in_w1 : 0u, (in_count > 2) ? in_w2 : 0u,
              (in_count > 3) ? in_w3 : 0u, (in_count > 4) ? in_w4 : 0u, (in_count > 5) ? in_w5 : 0u,
              (in_count > 6) ? in_w6 : 0u, (in_count > 7) ? in_w7 : 0u, (in_count > 8) ? in_w8 : 0u,
              (in_count > 9) ? in_w9 : 0u, (in_count > 10) ? in_w10 : 0u, (in_count > 11) ? in_w11 : 0u,
              (in_count > 12) ? in_w12 : 0u, (in_count > 13) ? in_w13 : 0u },
          m_wordCount(in_count)
    {
        // A count above 14 keeps all words zero.
        if (in_count > WORD_ARRAY_SIZE)
        {
            for (std::uint32_t& word : m_wordArray)
            {
                word = 0;
            }
        }
    }
    // Zero, then FromString.
    explicit LargeInteger(const std::string& in_text);
    LargeInteger(const char* in_text, std::int32_t in_length);

    LargeInteger(const LargeInteger&) = default;
    LargeInteger& operator=(const LargeInteger&) = default;
    LargeInteger& Copy(const LargeInteger& in_other) { return *this = in_other; }

    // Clears and stores the value; the signed forms store the magnitude.
    LargeInteger& operator=(const std::uint32_t& in_value);
    LargeInteger& operator=(const std::uint64_t& in_value);
    LargeInteger& operator=(const std::int32_t& in_value);
    LargeInteger& operator=(const std::int64_t& in_value);

    // Count 0, all words 0.
    void Clear();

    // The count is at most WORD_ARRAY_SIZE and every word from the count up is zero; the top used
    // word is not tested.
    bool IsValid() const;
    // SupportException "InvalidNumeric" unless IsValid().
    void Validate() const;

    bool IsZero() const { return 0 == m_wordCount; }
    std::uint16_t GetWordCount() const { return m_wordCount; }
    const std::uint32_t* GetWords() const { return m_wordArray; }

    // -1, 0 or +1.
    int Compare(const LargeInteger& in_other) const;

#define ORVEX_LI_RELATIONAL(Type)                                                                 \
    bool operator<(const Type& in_value) const;                                                   \
    bool operator>(const Type& in_value) const;                                                   \
    bool operator<=(const Type& in_value) const;                                                  \
    bool operator>=(const Type& in_value) const;                                                  \
    bool operator==(const Type& in_value) const;                                                  \
    bool operator!=(const Type& in_value) const;
    ORVEX_LI_RELATIONAL(LargeInteger)
    ORVEX_LI_RELATIONAL(std::uint32_t)
    ORVEX_LI_RELATIONAL(std::int32_t)
    ORVEX_LI_RELATIONAL(std::uint64_t)
    ORVEX_LI_RELATIONAL(std::int64_t)
#undef ORVEX_LI_RELATIONAL

    // Signed extraction: the value negated when in_isNegative; overflow gives 0 and sets the flag.
    std::int8_t GetInt8(bool in_isNegative, bool& out_overflow) const;
    std::int16_t GetInt16(bool in_isNegative, bool& out_overflow) const;
    std::int32_t GetInt32(bool in_isNegative, bool& out_overflow) const;
    std::int64_t GetInt64(bool in_isNegative, bool& out_overflow) const;
    // Unsigned extraction: on overflow the flag is set and the low bits are still returned.
    std::uint8_t GetUInt8(bool& out_overflow) const;
    std::uint16_t GetUInt16(bool& out_overflow) const;
    std::uint32_t GetUInt32(bool& out_overflow) const;
    std::uint64_t GetUInt64(bool& out_overflow) const;

    // Decimal digits, 1 for zero.
    std::uint16_t DigitCount() const;

    // Copies min(io_size, 4 x count) bytes of the used words; io_size becomes the bytes copied;
    // true when the copy was cut short.
    bool CopyTo(std::uint32_t* out_words, std::uint64_t& io_size) const;
    std::vector<std::uint32_t> GetWordArray() const;

    // The 16 little-endian magnitude bytes of the ODBC numeric structure and the digit count.
    // More than four words: overflow, outputs untouched; more than 38 digits: overflow, written.
    void GetAsSqlStructArr(std::uint8_t (&out_value)[16], std::uint8_t& out_precision, bool& out_overflow) const;

    // Arithmetic. Overflow past 14 words raises "TDWNumericArithmeticError"; a negative
    // difference and a zero divisor raise "InvalidArgumentParam".
#define ORVEX_LI_ARITHMETIC(Type)                                                                 \
    LargeInteger& operator+=(const Type& in_value);                                               \
    LargeInteger& operator-=(const Type& in_value);                                               \
    LargeInteger& operator*=(const Type& in_value);                                               \
    LargeInteger& operator/=(const Type& in_value);                                               \
    LargeInteger& operator%=(const Type& in_value);                                               \
    LargeInteger operator+(const Type& in_value) const;                                           \
    LargeInteger operator-(const Type& in_value) const;                                           \
    LargeInteger operator*(const Type& in_value) const;                                           \
    LargeInteger operator/(const Type& in_value) const;                                           \
    LargeInteger operator%(const Type& in_value) const;
    ORVEX_LI_ARITHMETIC(LargeInteger)
    ORVEX_LI_ARITHMETIC(std::uint32_t)
    ORVEX_LI_ARITHMETIC(std::uint64_t)
#undef ORVEX_LI_ARITHMETIC

    // Decimal text, then a zero byte; returns the characters before it. With in_fracDigitCount
    // above 0 a point stands before the last that many digits, zeros filling up to them and no
    // zero before the point (123 with 5 gives ".00123"); zero is always "0". The buffer holds at
    // least 137 + in_fracDigitCount characters.
    std::int32_t ToString(char* out_string, std::int32_t in_fracDigitCount) const;
    std::string ToString() const;

    // Replaces the value with the number spelled by exactly in_length digits (at most 135); a
    // negative length gives zero. Length 0 or a non-digit: "InvalidArgumentParam"; 2^448 or
    // more: "TDWNumericArithmeticError".
    void FromString(const char* in_text, std::int32_t in_length);

    // Multiplies by 10^e (e > 0) or divides by 10^-e (e < 0, digits cut); true on overflow.
    // out_remainder, when given and e < 0, receives the dropped digits' value.
    bool ScaleByPow10(std::int32_t in_exponent, LargeInteger* out_remainder = nullptr);
    // As ScaleByPow10, a division rounding half up on the first dropped digit.
    bool ScaleByPow10AndRound(std::int32_t in_exponent);

    // Stores m x 2^e as this value x 10^D and returns D: exact for e in -165..383, 19 significant
    // digits beyond. The object is zero on entry.
    std::int16_t SetValueScaleByPow2(std::uint64_t in_significand, std::int16_t in_exponent);
    // Prepares io_value x 10^in_exponent for leading-bit extraction; out_wordExponent is the word
    // weight below the top used word.
    static void AdjustLargeIntegerToScale(
        LargeInteger& io_value, std::int32_t in_exponent, std::int16_t& out_wordExponent);
    // Leading 24 (53) bits of value x 10^in_exponent rounded to nearest (ties up), with the
    // power-of-two exponent of the leading bit; -127 (-1023) for zero and subnormals.
    std::uint32_t GetTop24Bits(std::int32_t in_exponent, std::int16_t& out_exponent) const;
    std::uint64_t GetTop53Bits(std::int32_t in_exponent, std::int16_t& out_exponent) const;

    // 10^(k+1) at entry k; 5^(k+1) at entry k.
    static const LargeInteger s_powersOfTen[POWERS_OF_TEN_COUNT];
    static const LargeInteger s_powersOfFive[POWERS_OF_FIVE_COUNT];

private:
    // Words at m_wordCount and above are zero; the top used word is not.
    std::uint32_t m_wordArray[WORD_ARRAY_SIZE];
    std::uint16_t m_wordCount;

    void Trim();
    template <int BITS, typename R>
    R GetTopBits(std::int32_t in_exponent, std::int16_t& out_exponent) const;
};

static_assert(sizeof(LargeInteger) == 60, "14 words, the count and 2 bytes of padding");

}} // namespace Orvex::Support

#endif
