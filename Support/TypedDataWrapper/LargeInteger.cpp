/*
 * Implements unsigned integer arithmetic on a fixed array of 32-bit words, least significant
 * first, with conversions to and from decimal text, built-in integers and binary floating point
 * parts. The class keeps m_wordCount at the highest non-zero word, zero having count 0, and keeps
 * the words above it zero; comparison, addition and the extraction functions rely on both. The
 * operators delegate to helpers on raw word arrays, which throw when a result does not fit or
 * would be negative. Scaling by powers of ten truncates unless the rounding variant is used, and
 * the floating point functions build on it.
 */
#include "Support/TypedDataWrapper/LargeInteger.h"

#include "Support/InvalidArgumentException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/UInt128.h"

#include "TDWErrors.h"

#include "orvextools/digits.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Orvex { namespace Support {

#include "LargeIntegerTables.inc"

namespace {

// The largest power of ten whose multiples below ten fit 32 bits is 10^9, so each group of nine
// digits fits one word.
const std::uint32_t GROUP_DIVISOR = 1000000000u;
const int GROUP_DIGITS = 9;
// 448 bits hold at most 135 digits: 15 groups of nine.
const int MAX_GROUPS = 15;
const int WORDS = LargeInteger::WORD_ARRAY_SIZE;

// Indexed by the exponent from 0 to 9, so a step of GROUP_DIGITS is a valid index.
const std::uint32_t s_smallPowersOfTen[10] = { 1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u,
    100000000u, 1000000000u };

[[noreturn]] void ThrowArithmetic(const char* in_operation)
{
    ORVEX_THROW(SupportException(
        SupportError(OV_ERR_TDW_NUMERIC_ARITHMETIC), std::vector<orvex_wstring>{ orvex_wstring(in_operation) }));
}

int BitLength(std::uint32_t in_word)
{
    // __builtin_clz is undefined for zero, hence the separate case. For 5 it returns 29, which
    // gives a length of 3.
    return (0 == in_word) ? 0 : 32 - __builtin_clz(in_word);
}

// Count of used words of a raw array of in_count words.
int UsedWords(const std::uint32_t* in_words, int in_count)
{
    while ((in_count > 0) && (0 == in_words[in_count - 1]))
    {
        --in_count;
    }
    return in_count;
}

// Both counts must be free of leading zero words, because a different count decides the order
// without looking at the words.
int CompareWords(const std::uint32_t* in_left, int in_leftCount, const std::uint32_t* in_right, int in_rightCount)
{
    if (in_leftCount != in_rightCount)
    {
        return (in_leftCount < in_rightCount) ? -1 : 1;
    }
    for (int i = in_leftCount - 1; i >= 0; --i)
    {
        if (in_left[i] != in_right[i])
        {
            return (in_left[i] < in_right[i]) ? -1 : 1;
        }
    }
    return 0;
}

// io_words (count io_count, array of WORDS) times a one-word factor; false on overflow.
bool MultiplySmall(std::uint32_t* io_words, int& io_count, std::uint32_t in_factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < io_count; ++i)
    {
        const std::uint64_t product = static_cast<std::uint64_t>(io_words[i]) * in_factor + carry;
        io_words[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    // A carry out of the top word has no place in a full array. The words then hold only the low
    // part of the product, so the caller must not use them as the result.
    if (0 != carry)
    {
        if (io_count >= WORDS)
        {
            return false;
        }
        io_words[io_count++] = static_cast<std::uint32_t>(carry);
    }
    io_count = UsedWords(io_words, io_count);
    return true;
}

// io_words divided by a one-word divisor; returns the remainder. A divisor given as a constant
// (std::integral_constant) lets the compiler multiply instead of divide.
template <typename Divisor>
std::uint32_t DivideWords(std::uint32_t* io_words, int& io_count, Divisor in_divisor)
{
    const std::uint64_t divisor = in_divisor;
    std::uint64_t remainder = 0;
    for (int i = io_count - 1; i >= 0; --i)
    {
        // The remainder is below the divisor, so each partial quotient fits 32 bits.
        const std::uint64_t current = (remainder << 32) | io_words[i];
        io_words[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    io_count = UsedWords(io_words, io_count);
    return static_cast<std::uint32_t>(remainder);
}

std::uint32_t DivideSmall(std::uint32_t* io_words, int& io_count, std::uint32_t in_divisor)
{
    return DivideWords(io_words, io_count, in_divisor);
}

// io_words divided by 10^9; returns the remainder.
std::uint32_t DivideByGroup(std::uint32_t* io_words, int& io_count)
{
    return DivideWords(io_words, io_count, std::integral_constant<std::uint32_t, GROUP_DIVISOR>());
}

// Knuth's algorithm D in base 2^32: out_quotient (m - n + 1 words, zeroed by the caller) and
// optionally out_remainder (n words).
void KnuthsDivision(std::uint32_t* out_quotient, std::uint32_t* out_remainder, const std::uint32_t* in_dividend,
    const std::uint32_t* in_divisor, std::int32_t in_dividendLen, std::int32_t in_divisorLen)
{
    if (in_dividendLen > WORDS)
    {
        ORVEX_THROW_ASSERTION("Invalid dividend length: %i", in_dividendLen);
    }
    if (in_divisorLen > WORDS)
    {
        ORVEX_THROW_ASSERTION("Invalid divisor length: %i", in_divisorLen);
    }
    const int m = in_dividendLen;
    const int n = in_divisorLen;
    // The divisor's top word must be non-zero, as its leading zeros are counted and it is divided
    // by below.
    if ((m < n) || (n <= 0) || (0 == in_divisor[n - 1]))
    {
        ORVEX_TRACE(1, "in_dividendLen=%d in_divisorLen=%d in_divisor[%d - 1]=%u", m, n, n,
            (n > 0) ? in_divisor[n - 1] : 0u);
        ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
            std::vector<orvex_wstring>{ TDWErrors::SourceName(__FILE__), orvex_wstring(std::to_string(__LINE__)) }));
    }
    // The main loop reads the second highest divisor word, v[n - 2], so a one-word divisor is
    // handled by plain short division.
    if (1 == n)
    {
        std::uint64_t remainder = 0;
        for (int i = m - 1; i >= 0; --i)
        {
            const std::uint64_t current = (remainder << 32) | in_dividend[i];
            out_quotient[i] = static_cast<std::uint32_t>(current / in_divisor[0]);
            remainder = current % in_divisor[0];
        }
        if (nullptr != out_remainder)
        {
            out_remainder[0] = static_cast<std::uint32_t>(remainder);
        }
        return;
    }

    // Both operands are shifted left until the divisor's top bit is set. This leaves the quotient
    // unchanged and keeps the estimate below at most two too large.
    const int s = __builtin_clz(in_divisor[n - 1]);
    std::uint32_t v[WORDS];
    // One extra word receives the bits that the shift pushes out of the dividend's top word.
    std::uint32_t u[WORDS + 1];
    for (int i = n - 1; i > 0; --i)
    {
        v[i] = (0 == s) ? in_divisor[i]
                        : ((in_divisor[i] << s) | static_cast<std::uint32_t>(
                               static_cast<std::uint64_t>(in_divisor[i - 1]) >> (32 - s)));
    }
    v[0] = in_divisor[0] << s;
    u[m] = (0 == s) ? 0u : static_cast<std::uint32_t>(static_cast<std::uint64_t>(in_dividend[m - 1]) >> (32 - s));
    for (int i = m - 1; i > 0; --i)
    {
        u[i] = (0 == s) ? in_dividend[i]
                        : ((in_dividend[i] << s) | static_cast<std::uint32_t>(
                               static_cast<std::uint64_t>(in_dividend[i - 1]) >> (32 - s)));
    }
    u[0] = in_dividend[0] << s;

    const std::uint64_t base = 0x100000000ull;
    for (int j = m - n; j >= 0; --j)
    {
        // Estimates a quotient word from the top two words of the current remainder and the top
        // word of the divisor.
        const std::uint64_t numerator = (static_cast<std::uint64_t>(u[j + n]) << 32) | u[j + n - 1];
        std::uint64_t q = numerator / v[n - 1];
        std::uint64_t r = numerator % v[n - 1];
        // Lowers the estimate while the second divisor word shows it to be too large. Testing q
        // against the base first means the product is formed only for q below 2^32, where it fits
        // 64 bits. The correction stops once r reaches the base, since the test can no longer
        // succeed.
        while ((q >= base) || (q * v[n - 2] > ((r << 32) | u[j + n - 2])))
        {
            --q;
            r += v[n - 1];
            if (r >= base)
            {
                break;
            }
        }
        // Subtracts q times the divisor from the matching part of the remainder. The borrow
        // combines the high half of the product with the sign of the last difference.
        std::int64_t borrow = 0;
        std::int64_t t = 0;
        for (int i = 0; i < n; ++i)
        {
            const std::uint64_t p = q * v[i];
            t = static_cast<std::int64_t>(u[i + j]) - borrow - static_cast<std::int64_t>(p & 0xFFFFFFFFull);
            u[i + j] = static_cast<std::uint32_t>(t);
            borrow = static_cast<std::int64_t>(p >> 32) - (t >> 32);
        }
        t = static_cast<std::int64_t>(u[j + n]) - borrow;
        u[j + n] = static_cast<std::uint32_t>(t);
        // A negative result means the estimate was still one too large, so the divisor is added
        // back once and the quotient word is reduced.
        if (t < 0)
        {
            out_quotient[j] = static_cast<std::uint32_t>(q - 1);
            std::uint64_t carry = 0;
            for (int i = 0; i < n; ++i)
            {
                const std::uint64_t sum = static_cast<std::uint64_t>(u[i + j]) + v[i] + carry;
                u[i + j] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
            u[j + n] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(u[j + n]) + carry);
        }
        else
        {
            out_quotient[j] = static_cast<std::uint32_t>(q);
        }
    }
    if (nullptr != out_remainder)
    {
        for (int i = 0; i < n; ++i)
        {
            // The remainder was computed on shifted operands, so it is shifted back, taking the
            // missing upper bits from the next word.
            out_remainder[i] = (0 == s) ? u[i]
                                        : ((u[i] >> s) | static_cast<std::uint32_t>(
                                               static_cast<std::uint64_t>(u[i + 1]) << (32 - s)));
        }
    }
}

}

// --- construction --------------------------------------------------------------------------

LargeInteger::LargeInteger(const std::uint32_t* in_words) : m_wordArray(), m_wordCount(0)
{
    // This form reads a full array of WORDS words whatever the value is, so the caller must supply
    // them all.
    std::memcpy(m_wordArray, in_words, sizeof(m_wordArray));
    m_wordCount = static_cast<std::uint16_t>(UsedWords(m_wordArray, WORDS));
}

LargeInteger::LargeInteger(const std::uint32_t* in_words, std::uint16_t in_wordCount) : m_wordArray(), m_wordCount(0)
{
    ORVEX_ASSERT_THROW(in_wordCount <= WORD_ARRAY_SIZE);
    // Leading zero words are accepted and dropped, so the stored count is correct even if
    // in_wordCount is too generous.
    const int count = UsedWords(in_words, in_wordCount);
    if (count > 0)
    {
        std::memcpy(m_wordArray, in_words, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    }
    m_wordCount = static_cast<std::uint16_t>(count);
}

LargeInteger::LargeInteger(const std::uint8_t& in_value) : LargeInteger(static_cast<std::uint32_t>(in_value)) {}
LargeInteger::LargeInteger(const std::uint16_t& in_value) : LargeInteger(static_cast<std::uint32_t>(in_value)) {}

LargeInteger::LargeInteger(const std::uint32_t& in_value) : m_wordArray(), m_wordCount(0)
{
    m_wordArray[0] = in_value;
    m_wordCount = (0 == in_value) ? 0 : 1;
}

LargeInteger::LargeInteger(const std::uint64_t& in_value) : m_wordArray(), m_wordCount(0)
{
    m_wordArray[0] = static_cast<std::uint32_t>(in_value);
    m_wordArray[1] = static_cast<std::uint32_t>(in_value >> 32);
    m_wordCount = (0 != m_wordArray[1]) ? 2 : ((0 != m_wordArray[0]) ? 1 : 0);
}

LargeInteger::LargeInteger(const std::string& in_text) : m_wordArray(), m_wordCount(0)
{
    FromString(in_text.data(), static_cast<std::int32_t>(in_text.size()));
}

LargeInteger::LargeInteger(const char* in_text, std::int32_t in_length) : m_wordArray(), m_wordCount(0)
{
    FromString(in_text, in_length);
}

LargeInteger& LargeInteger::operator=(const std::uint32_t& in_value)
{
    return *this = LargeInteger(in_value);
}

LargeInteger& LargeInteger::operator=(const std::uint64_t& in_value)
{
    return *this = LargeInteger(in_value);
}

LargeInteger& LargeInteger::operator=(const std::int32_t& in_value)
{
    // The sign is discarded and the magnitude stored, so -5 becomes 5. Subtracting in unsigned
    // arithmetic also works for the smallest value, whose magnitude 2147483648 has no signed
    // 32-bit form.
    const std::uint32_t magnitude =
        (in_value < 0) ? (0u - static_cast<std::uint32_t>(in_value)) : static_cast<std::uint32_t>(in_value);
    return *this = LargeInteger(magnitude);
}

LargeInteger& LargeInteger::operator=(const std::int64_t& in_value)
{
    const std::uint64_t magnitude =
        (in_value < 0) ? (0ull - static_cast<std::uint64_t>(in_value)) : static_cast<std::uint64_t>(in_value);
    return *this = LargeInteger(magnitude);
}

void LargeInteger::Clear()
{
    std::memset(m_wordArray, 0, sizeof(m_wordArray));
    m_wordCount = 0;
}

// Needed after code that writes m_wordArray directly. It scans from the top of the array, so stale
// words above the value would be counted.
void LargeInteger::Trim()
{
    m_wordCount = static_cast<std::uint16_t>(UsedWords(m_wordArray, WORDS));
}

// Checks that the count is in range and that the words above it are zero. It does not check that
// the top counted word is non-zero.
bool LargeInteger::IsValid() const
{
    if (m_wordCount > WORD_ARRAY_SIZE)
    {
        return false;
    }
    for (std::uint16_t i = m_wordCount; i < WORD_ARRAY_SIZE; ++i)
    {
        if (0 != m_wordArray[i])
        {
            return false;
        }
    }
    return true;
}

void LargeInteger::Validate() const
{
    if (!IsValid())
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_NUMERIC)));
    }
}

// --- comparison ----------------------------------------------------------------------------

int LargeInteger::Compare(const LargeInteger& in_other) const
{
    return CompareWords(m_wordArray, m_wordCount, in_other.m_wordArray, in_other.m_wordCount);
}

namespace {

// Two or more words mean a value of at least 2^32, which exceeds any 32-bit operand.
int CompareU32(const LargeInteger& in_left, std::uint32_t in_value)
{
    if (in_left.GetWordCount() >= 2)
    {
        return 1;
    }
    const std::uint32_t word = (0 == in_left.GetWordCount()) ? 0u : in_left.GetWords()[0];
    return (word < in_value) ? -1 : ((word > in_value) ? 1 : 0);
}

int CompareU64(const LargeInteger& in_left, std::uint64_t in_value)
{
    if (in_left.GetWordCount() >= 3)
    {
        return 1;
    }
    // Words 0 and 1 are read whatever the count is, which works because unused words are zero.
    const std::uint64_t word = (static_cast<std::uint64_t>(in_left.GetWords()[1]) << 32) | in_left.GetWords()[0];
    return (word < in_value) ? -1 : ((word > in_value) ? 1 : 0);
}

int CompareAny(const LargeInteger& in_left, const LargeInteger& in_right) { return in_left.Compare(in_right); }
int CompareAny(const LargeInteger& in_left, std::uint32_t in_right) { return CompareU32(in_left, in_right); }
int CompareAny(const LargeInteger& in_left, std::uint64_t in_right) { return CompareU64(in_left, in_right); }
// The stored value is unsigned, so it is greater than any negative operand.
int CompareAny(const LargeInteger& in_left, std::int32_t in_right)
{
    return (in_right < 0) ? 1 : CompareU32(in_left, static_cast<std::uint32_t>(in_right));
}
int CompareAny(const LargeInteger& in_left, std::int64_t in_right)
{
    return (in_right < 0) ? 1 : CompareU64(in_left, static_cast<std::uint64_t>(in_right));
}

}

// Gives each operand type its six operators, all decided by the CompareAny overload for that type,
// so they cannot disagree with one another.
#define ORVEX_LI_RELATIONAL_DEFINE(Type)                                                          \
    bool LargeInteger::operator<(const Type& in_value) const { return CompareAny(*this, in_value) < 0; }   \
    bool LargeInteger::operator>(const Type& in_value) const { return CompareAny(*this, in_value) > 0; }   \
    bool LargeInteger::operator<=(const Type& in_value) const { return CompareAny(*this, in_value) <= 0; } \
    bool LargeInteger::operator>=(const Type& in_value) const { return CompareAny(*this, in_value) >= 0; } \
    bool LargeInteger::operator==(const Type& in_value) const { return CompareAny(*this, in_value) == 0; } \
    bool LargeInteger::operator!=(const Type& in_value) const { return CompareAny(*this, in_value) != 0; }
ORVEX_LI_RELATIONAL_DEFINE(LargeInteger)
ORVEX_LI_RELATIONAL_DEFINE(std::uint32_t)
ORVEX_LI_RELATIONAL_DEFINE(std::int32_t)
ORVEX_LI_RELATIONAL_DEFINE(std::uint64_t)
ORVEX_LI_RELATIONAL_DEFINE(std::int64_t)
#undef ORVEX_LI_RELATIONAL_DEFINE

// --- extraction ----------------------------------------------------------------------------

namespace {

// Applies the sign to the magnitude and checks the range of T. On overflow the result is 0 and
// out_overflow is set; the flag is cleared otherwise.
template <typename T>
T SignedFromWord(const LargeInteger& in_value, bool in_isNegative, bool& out_overflow)
{
    typedef typename std::make_unsigned<T>::type U;
    const std::uint64_t limit = static_cast<std::uint64_t>(static_cast<U>(~U(0)) >> 1);
    out_overflow = false;
    if (in_value.GetWordCount() > 1)
    {
        out_overflow = true;
        return 0;
    }
    const std::uint64_t word = in_value.GetWords()[0];
    if (word <= limit)
    {
        return in_isNegative ? static_cast<T>(-static_cast<std::int64_t>(word)) : static_cast<T>(word);
    }
    // The negative range reaches one further than the positive one. For an 8-bit type the limit is
    // 127, so 128 is accepted only as -128, formed as -127 - 1.
    if (in_isNegative && (word == limit + 1))
    {
        return static_cast<T>(static_cast<std::int64_t>(-static_cast<std::int64_t>(limit)) - 1);
    }
    out_overflow = true;
    return 0;
}

}

std::int8_t LargeInteger::GetInt8(bool in_isNegative, bool& out_overflow) const
{
    return SignedFromWord<std::int8_t>(*this, in_isNegative, out_overflow);
}

std::int16_t LargeInteger::GetInt16(bool in_isNegative, bool& out_overflow) const
{
    return SignedFromWord<std::int16_t>(*this, in_isNegative, out_overflow);
}

std::int32_t LargeInteger::GetInt32(bool in_isNegative, bool& out_overflow) const
{
    return SignedFromWord<std::int32_t>(*this, in_isNegative, out_overflow);
}

std::int64_t LargeInteger::GetInt64(bool in_isNegative, bool& out_overflow) const
{
    out_overflow = false;
    if (m_wordCount > 2)
    {
        out_overflow = true;
        return 0;
    }
    // A set word above the count would be merged into the result below, so the invariant is
    // checked first.
    ORVEX_ASSERT_THROW((m_wordCount == 2) || !m_wordArray[1]);
    const std::uint64_t value = (static_cast<std::uint64_t>(m_wordArray[1]) << 32) | m_wordArray[0];
    const std::uint64_t limit = 0x7FFFFFFFFFFFFFFFull;
    if (value <= limit)
    {
        return in_isNegative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    }
    if (in_isNegative && (value == limit + 1))
    {
        return static_cast<std::int64_t>(-static_cast<std::int64_t>(limit) - 1);
    }
    out_overflow = true;
    return 0;
}

std::uint8_t LargeInteger::GetUInt8(bool& out_overflow) const
{
    // On overflow the low bits are still returned: 300 gives 44 with the flag set. The signed
    // functions return 0 instead.
    out_overflow = (m_wordCount > 1) || (m_wordArray[0] > 0xFFu);
    return static_cast<std::uint8_t>(m_wordArray[0]);
}

std::uint16_t LargeInteger::GetUInt16(bool& out_overflow) const
{
    out_overflow = (m_wordCount > 1) || (m_wordArray[0] > 0xFFFFu);
    return static_cast<std::uint16_t>(m_wordArray[0]);
}

std::uint32_t LargeInteger::GetUInt32(bool& out_overflow) const
{
    out_overflow = (m_wordCount > 1);
    return m_wordArray[0];
}

std::uint64_t LargeInteger::GetUInt64(bool& out_overflow) const
{
    out_overflow = (m_wordCount > 2);
    return (static_cast<std::uint64_t>(m_wordArray[1]) << 32) | m_wordArray[0];
}

// Counts decimal digits without converting. The bit length gives the largest possible count d, and
// one comparison with 10^(d - 1) decides between d and d - 1. The value 9 has 4 bits, for which
// two digits are possible, and as 9 is below 10 the result is 1. Zero counts as one digit.
std::uint16_t LargeInteger::DigitCount() const
{
    if (0 == m_wordCount)
    {
        return 1;
    }
    const int bits = 32 * (m_wordCount - 1) + BitLength(m_wordArray[m_wordCount - 1]);
    const int d = s_maxDigits[bits];
    if (d <= 1)
    {
        return static_cast<std::uint16_t>(d);
    }
    return static_cast<std::uint16_t>((*this < s_powersOfTen[d - 2]) ? d - 1 : d);
}

// io_size is in bytes, on entry the room and on return the amount copied. The result is true when
// the value was cut, in which case the low-order bytes were copied.
bool LargeInteger::CopyTo(std::uint32_t* out_words, std::uint64_t& io_size) const
{
    const std::uint64_t needed = 4ull * m_wordCount;
    const std::uint64_t copied = std::min(io_size, needed);
    if (copied > 0)
    {
        std::memcpy(out_words, m_wordArray, static_cast<std::size_t>(copied));
    }
    const bool cut = io_size < needed;
    io_size = copied;
    return cut;
}

std::vector<std::uint32_t> LargeInteger::GetWordArray() const
{
    return std::vector<std::uint32_t>(m_wordArray, m_wordArray + m_wordCount);
}

// Writes the value as 16 bytes, least significant first. With more than four words out_value and
// out_precision are left as they were.
void LargeInteger::GetAsSqlStructArr(std::uint8_t (&out_value)[16], std::uint8_t& out_precision, bool& out_overflow) const
{
    if (m_wordCount > 4)
    {
        out_overflow = true;
        return;
    }
    out_overflow = false;
    std::memset(out_value, 0, sizeof(out_value));
    for (int i = 0; i < m_wordCount; ++i)
    {
        for (int b = 0; b < 4; ++b)
        {
            out_value[4 * i + b] = static_cast<std::uint8_t>(m_wordArray[i] >> (8 * b));
        }
    }
    const std::uint16_t digits = DigitCount();
    out_precision = static_cast<std::uint8_t>(digits);
    // Four words can hold up to 39 digits, one more than the accepted precision, so this second
    // limit is needed. The bytes are already filled in when it applies.
    if (digits > 38)
    {
        out_overflow = true;
    }
}

// --- arithmetic ----------------------------------------------------------------------------

namespace {

void AddWords(std::uint32_t* io_words, std::uint16_t& io_count, const std::uint32_t* in_right, int in_rightCount)
{
    // Reads io_words up to the longer operand, which relies on the words above io_count being
    // zero.
    const int n = std::max<int>(io_count, in_rightCount);
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i)
    {
        const std::uint64_t sum = static_cast<std::uint64_t>(io_words[i]) + (i < in_rightCount ? in_right[i] : 0u) + carry;
        io_words[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (0 != carry)
    {
        if (n >= WORDS)
        {
            ThrowArithmetic("Add");
        }
        // The carry of a two-operand addition is at most 1. The word is free because n is below
        // WORDS.
        io_words[n] = 1;
        io_count = static_cast<std::uint16_t>(n + 1);
        return;
    }
    io_count = static_cast<std::uint16_t>(UsedWords(io_words, n));
}

// Works on magnitudes, so the right operand must not be larger. The file and line are those of the
// calling operator and end up in the error.
void SubtractWords(std::uint32_t* io_words, std::uint16_t& io_count, const std::uint32_t* in_right, int in_rightCount,
    const char* in_file, int in_line)
{
    // Comparing before the first write leaves the value unchanged when the error is thrown.
    if (CompareWords(io_words, io_count, in_right, in_rightCount) < 0)
    {
        TDWErrors::ThrowInvalidArgumentParam("Subtract", in_file, in_line);
    }
    std::int64_t borrow = 0;
    for (int i = 0; i < io_count; ++i)
    {
        const std::int64_t diff =
            static_cast<std::int64_t>(io_words[i]) - (i < in_rightCount ? in_right[i] : 0u) - borrow;
        io_words[i] = static_cast<std::uint32_t>(diff);
        borrow = (diff < 0) ? 1 : 0;
    }
    io_count = static_cast<std::uint16_t>(UsedWords(io_words, io_count));
}

void MultiplyWords(std::uint32_t* out_words, std::uint16_t& out_count, const std::uint32_t* in_left, int in_leftCount,
    const std::uint32_t* in_right, int in_rightCount)
{
    // The product is built in a local array of double width, so out_words may be one of the
    // operands and overflow is noticed before anything is overwritten.
    std::uint32_t result[2 * WORDS] = {};
    if ((0 != in_leftCount) && (0 != in_rightCount))
    {
        int lowLeft = 0;
        // Low zero words contribute nothing and are skipped. The search ends because a non-zero
        // count guarantees a non-zero top word.
        while (0 == in_left[lowLeft])
        {
            ++lowLeft;
        }
        int lowRight = 0;
        while (0 == in_right[lowRight])
        {
            ++lowRight;
        }
        for (int i = lowLeft; i < in_leftCount; ++i)
        {
            std::uint64_t carry = 0;
            const std::uint64_t left = in_left[i];
            for (int j = lowRight; j < in_rightCount; ++j)
            {
                // The largest case, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so the sum
                // cannot wrap.
                const std::uint64_t cell = left * in_right[j] + result[i + j] + carry;
                result[i + j] = static_cast<std::uint32_t>(cell);
                carry = cell >> 32;
            }
            // No earlier row has reached this word, so the carry is stored and not added.
            result[i + in_rightCount] = static_cast<std::uint32_t>(carry);
        }
    }
    const int used = UsedWords(result, 2 * WORDS);
    if (used > WORDS)
    {
        ThrowArithmetic("Multiply");
    }
    std::memset(out_words, 0, WORDS * sizeof(std::uint32_t));
    std::memcpy(out_words, result, static_cast<std::size_t>(used) * sizeof(std::uint32_t));
    out_count = static_cast<std::uint16_t>(used);
}

// Quotient and remainder of two word arrays; either output may be null.
void DivideWords(const std::uint32_t* in_left, int in_leftCount, const std::uint32_t* in_right, int in_rightCount,
    std::uint32_t* out_quotient, std::uint16_t* out_quotientCount, std::uint32_t* out_remainder,
    std::uint16_t* out_remainderCount, const char* in_operation, const char* in_file, int in_line)
{
    if (0 == in_rightCount)
    {
        TDWErrors::ThrowInvalidArgumentParam(in_operation, in_file, in_line);
    }
    // Results are collected locally because the operators pass their own array both as left
    // operand and as output.
    std::uint32_t quotient[WORDS] = {};
    std::uint32_t remainder[WORDS] = {};
    const int order = CompareWords(in_left, in_leftCount, in_right, in_rightCount);
    // A smaller left operand is itself the remainder and the quotient stays zero. The next case,
    // equal operands, gives quotient 1 and remainder zero.
    if (order < 0)
    {
        std::memcpy(remainder, in_left, static_cast<std::size_t>(in_leftCount) * sizeof(std::uint32_t));
    }
    else if (0 == order)
    {
        quotient[0] = 1;
    }
    else if (1 == in_rightCount)
    {
        std::memcpy(quotient, in_left, static_cast<std::size_t>(in_leftCount) * sizeof(std::uint32_t));
        int count = in_leftCount;
        remainder[0] = DivideSmall(quotient, count, in_right[0]);
    }
    else
    {
        KnuthsDivision(quotient, remainder, in_left, in_right, in_leftCount, in_rightCount);
    }
    if (nullptr != out_quotient)
    {
        std::memcpy(out_quotient, quotient, sizeof(quotient));
        *out_quotientCount = static_cast<std::uint16_t>(UsedWords(quotient, WORDS));
    }
    if (nullptr != out_remainder)
    {
        std::memcpy(out_remainder, remainder, sizeof(remainder));
        *out_remainderCount = static_cast<std::uint16_t>(UsedWords(remainder, WORDS));
    }
}

}

// Adding a value to itself works, since each word pair is read before the sum is stored. On
// overflow the words have already been changed when the exception is thrown.
LargeInteger& LargeInteger::operator+=(const LargeInteger& in_value)
{
    AddWords(m_wordArray, m_wordCount, in_value.m_wordArray, in_value.m_wordCount);
    return *this;
}

LargeInteger& LargeInteger::operator-=(const LargeInteger& in_value)
{
    SubtractWords(m_wordArray, m_wordCount, in_value.m_wordArray, in_value.m_wordCount, __FILE__, __LINE__);
    return *this;
}

LargeInteger& LargeInteger::operator*=(const LargeInteger& in_value)
{
    MultiplyWords(m_wordArray, m_wordCount, m_wordArray, m_wordCount, in_value.m_wordArray, in_value.m_wordCount);
    return *this;
}

// Division by zero is reported through DivideWords before any output is written, so the value
// survives the exception. The same holds for the modulus operator.
LargeInteger& LargeInteger::operator/=(const LargeInteger& in_value)
{
    DivideWords(m_wordArray, m_wordCount, in_value.m_wordArray, in_value.m_wordCount, m_wordArray, &m_wordCount,
        nullptr, nullptr, "Divide", __FILE__, __LINE__);
    return *this;
}

LargeInteger& LargeInteger::operator%=(const LargeInteger& in_value)
{
    DivideWords(m_wordArray, m_wordCount, in_value.m_wordArray, in_value.m_wordCount, nullptr, nullptr, m_wordArray,
        &m_wordCount, "Modulus", __FILE__, __LINE__);
    return *this;
}

// The built-in operand types are widened to a LargeInteger, so they share the overflow, underflow
// and zero checks of the main operators.
LargeInteger& LargeInteger::operator+=(const std::uint32_t& in_value) { return *this += LargeInteger(in_value); }
LargeInteger& LargeInteger::operator-=(const std::uint32_t& in_value) { return *this -= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator*=(const std::uint32_t& in_value) { return *this *= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator/=(const std::uint32_t& in_value) { return *this /= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator%=(const std::uint32_t& in_value) { return *this %= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator+=(const std::uint64_t& in_value) { return *this += LargeInteger(in_value); }
LargeInteger& LargeInteger::operator-=(const std::uint64_t& in_value) { return *this -= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator*=(const std::uint64_t& in_value) { return *this *= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator/=(const std::uint64_t& in_value) { return *this /= LargeInteger(in_value); }
LargeInteger& LargeInteger::operator%=(const std::uint64_t& in_value) { return *this %= LargeInteger(in_value); }

// Each binary operator works on a copy with the compound operator, so the left operand stays
// unchanged even when the operation throws.
#define ORVEX_LI_PLAIN_DEFINE(Type)                                                               \
    LargeInteger LargeInteger::operator+(const Type& in_value) const { LargeInteger r(*this); return r += in_value; } \
    LargeInteger LargeInteger::operator-(const Type& in_value) const { LargeInteger r(*this); return r -= in_value; } \
    LargeInteger LargeInteger::operator*(const Type& in_value) const { LargeInteger r(*this); return r *= in_value; } \
    LargeInteger LargeInteger::operator/(const Type& in_value) const { LargeInteger r(*this); return r /= in_value; } \
    LargeInteger LargeInteger::operator%(const Type& in_value) const { LargeInteger r(*this); return r %= in_value; }
ORVEX_LI_PLAIN_DEFINE(LargeInteger)
ORVEX_LI_PLAIN_DEFINE(std::uint32_t)
ORVEX_LI_PLAIN_DEFINE(std::uint64_t)
#undef ORVEX_LI_PLAIN_DEFINE

// --- decimal text --------------------------------------------------------------------------

std::int32_t LargeInteger::ToString(char* out_string, std::int32_t in_fracDigitCount) const
{
    // Base-10^9 groups, least significant first, by short division of a copy until the rest fits
    // 64 bits.
    int count = UsedWords(m_wordArray, std::min<int>(m_wordCount, WORD_ARRAY_SIZE));
    // Zero is written as a plain 0 whatever the number of fraction digits, without a decimal
    // point.
    if (0 == count)
    {
        out_string[0] = '0';
        out_string[1] = '\0';
        return 1;
    }
    std::uint32_t words[WORD_ARRAY_SIZE];
    std::memcpy(words, m_wordArray, static_cast<std::size_t>(count) * sizeof(words[0]));

    std::uint32_t groups[MAX_GROUPS];
    int groupCount = 0;
    // Each division takes nine digits off the low end. Stopping at two words lets the rest be
    // written as one 64-bit number.
    while ((count > 2) && (groupCount < MAX_GROUPS))
    {
        groups[groupCount++] = DivideByGroup(words, count);
    }
    const std::uint64_t top = (static_cast<std::uint64_t>((count > 1) ? words[1] : 0) << 32) | words[0];

    // All digits, most significant first, without leading zeros; in place when there is no point.
    char room[MAX_GROUPS * GROUP_DIGITS + 20];
    // Text with a point needs its digits moved, so they are first written to a separate area;
    // otherwise the caller's buffer is used directly. That buffer needs room for the digits, a
    // possible point and padding zeros, and the terminator.
    char* const digits = (in_fracDigitCount <= 0) ? out_string : room;
    int digitCount = DecimalDigitCount(top);
    WriteDecimalDigits(top, digits, digitCount);
    for (int g = groupCount - 1; g >= 0; --g)
    {
        // Inner groups are written with all nine digits, since their leading zeros belong to the
        // number.
        WriteDecimalDigits(groups[g], digits + digitCount, GROUP_DIGITS);
        digitCount += GROUP_DIGITS;
    }

    char* out = out_string;
    if (in_fracDigitCount <= 0)
    {
        out += digitCount;
    }
    else if (in_fracDigitCount < digitCount)
    {
        const int integral = digitCount - in_fracDigitCount;
        std::memcpy(out, digits, static_cast<std::size_t>(integral));
        out += integral;
        *out++ = '.';
        std::memcpy(out, digits + integral, static_cast<std::size_t>(in_fracDigitCount));
        out += in_fracDigitCount;
    }
    else
    {
        *out++ = '.';
        // No integral digits remain, so the text starts with the point: 45 with four fraction
        // digits becomes .0045.
        const int zeros = in_fracDigitCount - digitCount;
        std::memset(out, '0', static_cast<std::size_t>(zeros));
        out += zeros;
        std::memcpy(out, digits, static_cast<std::size_t>(digitCount));
        out += digitCount;
    }
    *out = '\0';
    return static_cast<std::int32_t>(out - out_string);
}

std::string LargeInteger::ToString() const
{
    // The largest value has 135 digits, so they fit together with the terminator.
    char buffer[140];
    const std::int32_t length = ToString(buffer, 0);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Accepts decimal digits only, with no sign, blank or point. A negative length sets the value to
// zero, while an empty text is an error.
void LargeInteger::FromString(const char* in_text, std::int32_t in_length)
{
    if (in_length < 0)
    {
        Clear();
        return;
    }
    if (0 == in_length)
    {
        ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("FromString");
    }
    // The whole text is checked before any conversion, and the result is built in a local array,
    // so a rejected text leaves the value unchanged.
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        if ((in_text[i] < '0') || (in_text[i] > '9'))
        {
            ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("FromString");
        }
    }
    // Leading zeros count towards the length, so a text of 136 digits is refused whatever its
    // value.
    const std::uint32_t groupCount = static_cast<std::uint32_t>((in_length + GROUP_DIGITS - 1) / GROUP_DIGITS);
    if (groupCount > MAX_GROUPS)
    {
        ORVEX_THROW_ASSERTION("Invalid length: %u", groupCount);
    }
    // Horner over groups of nine from the left, in a word array one word wider than the value.
    std::uint32_t words[WORDS + 1] = {};
    int count = 0;
    std::int32_t position = 0;
    // The first group takes the odd digits so that all later ones have nine. For 1234567890 the
    // first group is 1, and the second step computes 1 * 10^9 + 234567890.
    std::int32_t first = in_length % GROUP_DIGITS;
    if (0 == first)
    {
        first = GROUP_DIGITS;
    }
    while (position < in_length)
    {
        const std::int32_t take = (0 == position) ? first : GROUP_DIGITS;
        std::uint32_t group = 0;
        for (std::int32_t i = 0; i < take; ++i)
        {
            group = group * 10u + static_cast<std::uint32_t>(in_text[position + i] - '0');
        }
        position += take;
        std::uint64_t carry = group;
        const std::uint64_t factor = s_smallPowersOfTen[take];
        for (int i = 0; i < count; ++i)
        {
            const std::uint64_t cell = static_cast<std::uint64_t>(words[i]) * factor + carry;
            words[i] = static_cast<std::uint32_t>(cell);
            carry = cell >> 32;
        }
        if (0 != carry)
        {
            words[count++] = static_cast<std::uint32_t>(carry);
        }
        // 135 digits can exceed 448 bits, so passing the length check is not enough. The extra
        // word lets the excess be stored before it is detected here.
        if (count > WORDS)
        {
            ThrowArithmetic("RadixTwoConversion");
        }
        count = UsedWords(words, count);
    }
    // The words above count are still zero, so copying the full array also clears what the
    // previous value left there.
    std::memcpy(m_wordArray, words, sizeof(m_wordArray));
    m_wordCount = static_cast<std::uint16_t>(count);
}

// Multiplies by 10^in_exponent, or divides and truncates when it is negative. True means the
// product did not fit. For 12345 and -2 the value becomes 123 and the remainder 45.
bool LargeInteger::ScaleByPow10(std::int32_t in_exponent, LargeInteger* out_remainder)
{
    // Nothing is done for these cases, and out_remainder is not written either.
    if ((0 == in_exponent) || (0 == m_wordCount))
    {
        return false;
    }
    int count = m_wordCount;
    if (in_exponent > 0)
    {
        std::int32_t left = in_exponent;
        while (left > 0)
        {
            // Factors are limited to one word, so an exponent of 12 is applied as 10^9 and then
            // 10^3.
            const int step = std::min(left, GROUP_DIGITS);
            if (!MultiplySmall(m_wordArray, count, s_smallPowersOfTen[step]))
            {
                m_wordCount = static_cast<std::uint16_t>(count);
                // The array now holds a truncated product. Callers have to discard the value when
                // true is returned.
                return true;
            }
            left -= step;
        }
        m_wordCount = static_cast<std::uint16_t>(count);
        return false;
    }
    // Negating in 64 bits also covers the smallest 32-bit exponent.
    const std::int64_t drop = -static_cast<std::int64_t>(in_exponent);
    // The remainder is taken first, because the division below overwrites the value it depends on.
    if (nullptr != out_remainder)
    {
        // Dividing by a power of ten with more digits than the value leaves the whole value as
        // remainder. The test also keeps the index into s_powersOfTen, whose entry i is 10^(i +
        // 1), small.
        if (drop >= DigitCount())
        {
            *out_remainder = *this;
        }
        else
        {
            std::uint16_t remainderCount = 0;
            DivideWords(m_wordArray, m_wordCount, s_powersOfTen[drop - 1].m_wordArray,
                s_powersOfTen[drop - 1].m_wordCount, nullptr, nullptr, out_remainder->m_wordArray, &remainderCount,
                "Divide", __FILE__, __LINE__);
            out_remainder->m_wordCount = remainderCount;
        }
    }
    std::int64_t left = drop;
    // Truncating in several steps gives the same quotient as one division by the full power. The
    // loop also ends once the value is zero, however large the exponent.
    while ((left > 0) && (count > 0))
    {
        const int step = static_cast<int>(std::min<std::int64_t>(left, GROUP_DIGITS));
        DivideSmall(m_wordArray, count, s_smallPowersOfTen[step]);
        left -= step;
    }
    m_wordCount = static_cast<std::uint16_t>(count);
    return false;
}

// Rounds halves up when dividing; for exponents of zero or more it behaves like ScaleByPow10,
// including the overflow result.
bool LargeInteger::ScaleByPow10AndRound(std::int32_t in_exponent)
{
    if (in_exponent >= 0)
    {
        return ScaleByPow10(in_exponent, nullptr);
    }
    // Leaves one digit more than wanted, and that digit alone decides the rounding. For 1250 and
    // -2 this gives 125, then 12 with digit 5, and the result is 13.
    ScaleByPow10(in_exponent + 1, nullptr);
    int count = m_wordCount;
    const std::uint32_t digit = DivideSmall(m_wordArray, count, 10u);
    m_wordCount = static_cast<std::uint16_t>(count);
    if (digit >= 5)
    {
        *this += 1u;
    }
    return false;
}

// --- binary floating point -----------------------------------------------------------------

namespace {

// io_value shifted left by in_bits (the caller guarantees it fits).
void ShiftLeft(std::uint32_t* io_words, int in_bits)
{
    const int wordShift = in_bits / 32;
    const int bitShift = in_bits % 32;
    // Works from the top down, because each word is built from words at the same or a lower index,
    // which must not be overwritten yet.
    for (int i = WORDS - 1; i >= 0; --i)
    {
        // For a shift of 40 bits, word i combines word i - 1 shifted left by 8 with the top 8 bits
        // of word i - 2. Indexes below zero supply zeros.
        const int source = i - wordShift;
        std::uint32_t word = 0;
        if (source >= 0)
        {
            word = io_words[source] << bitShift;
            if ((0 != bitShift) && (source >= 1))
            {
                word |= static_cast<std::uint32_t>(static_cast<std::uint64_t>(io_words[source - 1]) >> (32 - bitShift));
            }
        }
        io_words[i] = word;
    }
}

}

// Stores in_significand * 2^in_exponent as a decimal: the value times 10 to the returned exponent.
// The result is exact unless the exponent is so large that intermediate values have to be rounded
// to 19 digits.
std::int16_t LargeInteger::SetValueScaleByPow2(std::uint64_t in_significand, std::int16_t in_exponent)
{
    Clear();
    if (0 == in_significand)
    {
        return 0;
    }
    *this = in_significand;
    if (0 == in_exponent)
    {
        return 0;
    }
    std::int32_t decimalExponent = 0;
    if (in_exponent > 0)
    {
        int h = in_exponent / 32;
        const int s = in_exponent % 32;
        while (h >= 12)
        {
            // Times 2^384: the value (at most 64 bits) moves to words 12 and 13.
            m_wordArray[12] = m_wordArray[0];
            m_wordArray[13] = m_wordArray[1];
            m_wordArray[0] = 0;
            m_wordArray[1] = 0;
            Trim();
            const int digits = DigitCount();
            // Nineteen digits, or 10^19 after rounding up, are below 2^64. The value is thus back
            // in two words for the next move, and the digits removed are added to the decimal
            // exponent.
            ScaleByPow10AndRound(19 - digits);
            decimalExponent += digits - 19;
            h -= 12;
        }
        // At most 11 whole words and 31 bits remain, 383 bits in all. With a value of at most 64
        // bits the result stays within 448.
        ShiftLeft(m_wordArray, 32 * h + s);
        Trim();
        return static_cast<std::int16_t>(decimalExponent);
    }
    // Uses 2^-k = 5^k * 10^-k, so multiplying by a power of five is enough. For 3 * 2^-2 the value
    // becomes 3 * 25 = 75 and the returned exponent is -2, which is 0.75.
    int k = -in_exponent;
    const int start = k;
    while (k > POWERS_OF_FIVE_COUNT)
    {
        *this *= s_powersOfFive[POWERS_OF_FIVE_COUNT - 1];
        // Reducing to 19 digits makes room for the next multiplication by a power of five.
        const int digits = DigitCount();
        ScaleByPow10AndRound(19 - digits);
        decimalExponent += digits - 19;
        k -= POWERS_OF_FIVE_COUNT;
    }
    if (k > 0)
    {
        *this *= s_powersOfFive[k - 1];
    }
    return static_cast<std::int16_t>(decimalExponent - start);
}

// Scales io_value by 10^in_exponent but keeps only its leading words. out_wordExponent is the word
// position of the top word in the full product, minus one, so the caller can derive the binary
// exponent. For 5 and exponent 1 the value is 50 in word 0, and the result is -1.
void LargeInteger::AdjustLargeIntegerToScale(LargeInteger& io_value, std::int32_t in_exponent, std::int16_t& out_wordExponent)
{
    out_wordExponent = 0;
    if (io_value.IsZero())
    {
        return;
    }
    std::int32_t x = in_exponent;
    int d = io_value.DigitCount();
    // Nineteen digits fit two words, which the moves below depend on. The digits cut off are made
    // up for in x.
    if (d >= 20)
    {
        io_value.ScaleByPow10(-(d - 19), nullptr);
        x += d - 19;
        d = 19;
    }
    if (0 == x)
    {
        return;
    }
    int q = 0;
    if (x < 0)
    {
        for (;;)
        {
            // Multiplying by 2^384 before dividing by a power of ten keeps significant bits that
            // the truncation would otherwise lose. The 12 words are taken back out through q.
            io_value.m_wordArray[12] = io_value.m_wordArray[0];
            io_value.m_wordArray[13] = io_value.m_wordArray[1];
            io_value.m_wordArray[0] = 0;
            io_value.m_wordArray[1] = 0;
            io_value.Trim();
            const int d2 = io_value.DigitCount();
            // Dividing by 10^-x leaves x + d2 digits. With at least 19 of them the division can be
            // done in one go; otherwise the value is cut to 19 digits and moved up again.
            if (x + d2 > 18)
            {
                break;
            }
            io_value.ScaleByPow10(-(d2 - 19), nullptr);
            q += io_value.m_wordCount - 14;
            x += d2 - 19;
        }
        io_value.ScaleByPow10(x, nullptr);
        // Fourteen is the 12 added words plus the two that correspond to a word exponent of zero.
        q += io_value.m_wordCount - 14;
    }
    else
    {
        std::int32_t f = d + x;
        // Every number of 134 digits fits 448 bits, while one of 135 may not, so larger products
        // are built in stages.
        while (f > 134)
        {
            const bool overflow = io_value.ScaleByPow10(134 - d, nullptr);
            ORVEX_ASSERT_THROW(!overflow);
            x = f - 134;
            const int used = io_value.m_wordCount;
            q += used - 2;
            // Keeps the two leading words and drops the rest as too small to matter for the
            // leading bits. Their position is already recorded in q.
            const std::uint32_t low = io_value.m_wordArray[used - 2];
            const std::uint32_t high = io_value.m_wordArray[used - 1];
            io_value.Clear();
            io_value.m_wordArray[0] = low;
            io_value.m_wordArray[1] = high;
            io_value.m_wordCount = 2;
            d = io_value.DigitCount();
            f = x + d;
        }
        const bool overflow = io_value.ScaleByPow10(x, nullptr);
        ORVEX_ASSERT_THROW(!overflow);
        q += io_value.m_wordCount - 2;
    }
    out_wordExponent = static_cast<std::int16_t>(q);
}

// Returns the leading BITS bits of this value times 10^in_exponent, with the top bit set for
// normal results, and the power of two of that top bit. For 3 and exponent 0 with 24 bits the
// result is 0xC00000 with exponent 1.
template <int BITS, typename R>
R LargeInteger::GetTopBits(std::int32_t in_exponent, std::int16_t& out_exponent) const
{
    const int minExponent = (24 == BITS) ? -126 : -1022;
    const int maxShift = (24 == BITS) ? 31 : 63;
    if (IsZero())
    {
        // One below the smallest normal exponent marks both zero and subnormal results.
        out_exponent = static_cast<std::int16_t>(minExponent - 1);
        return 0;
    }
    LargeInteger w(*this);
    int t = 0;
    if (0 != in_exponent)
    {
        std::int16_t q = 0;
        AdjustLargeIntegerToScale(w, in_exponent, q);
        // Undoes the offset of one in the word exponent, so t is the position of the top word,
        // which may be negative for fractions.
        t = q + 1;
    }
    else
    {
        t = w.m_wordCount - 1;
    }
    const int top = w.m_wordCount - 1;
    const int topBits = BitLength(w.m_wordArray[top]);
    int e = 32 * t + topBits - 1;
    // The BITS + 1 leading bits (the last one for rounding) from up to three words.
    UInt128 window = 0;
    for (int i = 0; i < 3; ++i)
    {
        window <<= 32;
        if (top - i >= 0)
        {
            window |= w.m_wordArray[top - i];
        }
    }
    // The top word is non-zero, so the window has at least 65 significant bits, more than the 54
    // needed at most.
    const int windowBits = 64 + topBits;
    const UInt128 leading = window >> (windowBits - (BITS + 1));
    std::uint64_t m = static_cast<std::uint64_t>(leading >> 1);
    const std::uint64_t roundBit = static_cast<std::uint64_t>(leading & 1u);
    if (e >= minExponent)
    {
        // A set round bit rounds up. If all bits were ones, m reaches 2^BITS and is halved while
        // the exponent grows by one, which keeps the width.
        m += roundBit;
        if (m >= (1ull << BITS))
        {
            m >>= 1;
            ++e;
        }
        out_exponent = static_cast<std::int16_t>(e);
        return static_cast<R>(m);
    }
    // Below the normal range the significand loses one bit for each step the exponent is too
    // small, until nothing is left.
    const int k = minExponent - e;
    out_exponent = static_cast<std::int16_t>(minExponent - 1);
    if (k > maxShift)
    {
        return 0;
    }
    // Shifts by one less than k, so that the last bit to be dropped can still round the result up.
    m >>= (k - 1);
    return static_cast<R>((m / 2) + (m % 2));
}

std::uint32_t LargeInteger::GetTop24Bits(std::int32_t in_exponent, std::int16_t& out_exponent) const
{
    return GetTopBits<24, std::uint32_t>(in_exponent, out_exponent);
}

std::uint64_t LargeInteger::GetTop53Bits(std::int32_t in_exponent, std::int16_t& out_exponent) const
{
    return GetTopBits<53, std::uint64_t>(in_exponent, out_exponent);
}

}} // namespace Orvex::Support
