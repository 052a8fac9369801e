// Decimal digits of unsigned integers, written straight to where they go: two digits per table
// look-up, eight-digit groups of a 64-bit value in 32-bit arithmetic. And runs of digits read
// eight at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orvex {

constexpr char DECIMAL_DIGIT_PAIRS[] =
    "00010203040506070809"
    "10111213141516171819"
    "20212223242526272829"
    "30313233343536373839"
    "40414243444546474849"
    "50515253545556575859"
    "60616263646566676869"
    "70717273747576777879"
    "80818283848586878889"
    "90919293949596979899";

// 10^0 to 10^19.
constexpr std::uint64_t DECIMAL_POWERS[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
    10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull,
    10000000000000000000ull};

// The number of decimal digits of the value (1 for 0).
inline std::int32_t DecimalDigitCount(std::uint64_t in_value)
{
    // log10 from the bit width (1233 / 4096 is just above log10(2)), then one correction.
    // (Or-ing the lowest bit changes no digit count and makes 0 count as one digit.)
    const std::uint64_t value = in_value | 1u;
    const std::int32_t bits = 64 - __builtin_clzll(value);
    const std::int32_t estimate = (bits * 1233) >> 12;
    return estimate + ((value >= DECIMAL_POWERS[estimate]) ? 1 : 0);
}

// The two digits of a value below 100 at out_text.
inline void WriteDigitPair(std::uint32_t in_pair, char* out_text)
{
    std::memcpy(out_text, DECIMAL_DIGIT_PAIRS + 2 * in_pair, 2);
}

// Writes the value's in_count digits at out_text, leading zeros kept (in_value is below
// 10^in_count; in_count = DecimalDigitCount(in_value) writes it without them); nothing after them.
inline void WriteDecimalDigits(std::uint64_t in_value, char* out_text, std::int32_t in_count)
{
    char* end = out_text + in_count;
    while (in_value >= 100000000u)
    {
        const std::uint32_t group = static_cast<std::uint32_t>(in_value % 100000000u);
        in_value /= 100000000u;
        const std::uint32_t high = group / 10000u;
        const std::uint32_t low = group % 10000u;
        end -= 8;
        WriteDigitPair(high / 100u, end);
        WriteDigitPair(high % 100u, end + 2);
        WriteDigitPair(low / 100u, end + 4);
        WriteDigitPair(low % 100u, end + 6);
    }
    std::uint32_t rest = static_cast<std::uint32_t>(in_value);
    while (rest >= 100u)
    {
        end -= 2;
        WriteDigitPair(rest % 100u, end);
        rest /= 100u;
    }
    if (rest >= 10u)
    {
        end -= 2;
        WriteDigitPair(rest, end);
    }
    else
    {
        *--end = static_cast<char>('0' + rest);
    }
    while (end > out_text)
    {
        *--end = '0';
    }
}

#ifdef __SSE2__
// The eight digits of a value below 10^8 in the eight 16-bit lanes, most significant first: its
// first and last four digits (the quotient and remainder by 10^4) each in four lanes, which
// multiplications by reciprocals divide by 10^3, 10^2, 10 and 1; a quotient less ten times the
// one before it is a digit.
inline __m128i EightDigitLanes(std::uint32_t in_value)
{
    const __m128i value = _mm_cvtsi32_si128(static_cast<int>(in_value));
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(value, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
    const __m128i low = _mm_sub_epi32(value, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);
    const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
    const __m128i spread = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i quotients = _mm_mulhi_epu16(
        _mm_mulhi_epu16(spread, _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768)),
        _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768));
    return _mm_sub_epi16(quotients, _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16));
}

// The lanes of 16 bytes less '0' each that were not digits (those above 9 as unsigned), as bits.
inline std::uint32_t NonDigitLanes(__m128i in_digits)
{
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(in_digits, _mm_set1_epi8(9)), in_digits))) &
        0xFFFFu;
}

// The value of 16 digits (0 to 9) in byte lanes, the first lane the most significant: digit pairs
// by one multiplication of 16-bit lanes ((first + 256 second) 2561 is 256 (10 first + second) +
// first modulo 2^16), then quads and eights by multiply-adds.
inline std::uint64_t SixteenDigitValue(__m128i in_digits)
{
    const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(in_digits, _mm_set1_epi16(2561)), 8);
    const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(quads, quads), _mm_set1_epi32(0x00012710));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights)) * 100000000ull +
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}

// The 16 digit characters of four groups of four digits (each below 10^4) in the 32-bit lanes of
// a vector, the most significant group first: halved into quotient and remainder twice (by 10^2
// in 16-bit lanes, 10 in bytes), each quotient the lane before its remainder. Each reciprocal is
// exact over its lanes' range (below 10^4 and 10^2).
inline __m128i DigitsOfQuads(__m128i in_quads)
{
    const __m128i quads = in_quads;
    const __m128i twos = _mm_srli_epi16(_mm_mulhi_epu16(quads, _mm_set1_epi32(5243)), 3);
    const __m128i pairs =
        _mm_or_si128(twos, _mm_slli_epi32(_mm_sub_epi16(quads, _mm_mullo_epi16(twos, _mm_set1_epi32(100))), 16));
    // Each pair P's tens, then its units from the fraction of P 6554 2^-16, P / 10 + P 2^-16 0.4:
    // ten times that fraction is the units and less than 0.01 more.
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i units = _mm_mulhi_epu16(_mm_mullo_epi16(pairs, _mm_set1_epi16(6554)), _mm_set1_epi16(10));
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(units, 8));
    return _mm_add_epi8(digits, _mm_set1_epi8('0'));
}

// The digits of two values below 10^8 as the 16 digit characters of a vector, in_high's first:
// both values at once, one in each 64-bit lane, halved by 10^4 in 32-bit lanes (the reciprocal
// exact below 10^8) into DigitsOfQuads' groups.
inline __m128i SixteenDigits(std::uint32_t in_high, std::uint32_t in_low)
{
    const __m128i values = _mm_unpacklo_epi64(
        _mm_cvtsi32_si128(static_cast<int>(in_high)), _mm_cvtsi32_si128(static_cast<int>(in_low)));
    const __m128i fours = _mm_srli_epi64(_mm_mul_epu32(values, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
    const __m128i quads = _mm_or_si128(
        fours, _mm_slli_epi64(_mm_sub_epi32(values, _mm_mul_epu32(fours, _mm_set1_epi32(10000))), 32));
    return DigitsOfQuads(quads);
}

// The last in_count (1 to 8) of the eight digit characters in the low half of a vector at
// out_text, nothing after them.
inline void StoreLastDigits(__m128i in_digits, std::int32_t in_count, char* out_text)
{
    std::uint64_t word;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&word), in_digits);
    word >>= 8 * (8 - in_count);
    if (in_count >= 4)
    {
        const std::uint32_t front = static_cast<std::uint32_t>(word);
        const std::uint32_t back = static_cast<std::uint32_t>(word >> (8 * (in_count - 4)));
        std::memcpy(out_text, &front, 4);
        std::memcpy(out_text + in_count - 4, &back, 4);
    }
    else if (in_count >= 2)
    {
        const std::uint16_t front = static_cast<std::uint16_t>(word);
        const std::uint16_t back = static_cast<std::uint16_t>(word >> (8 * (in_count - 2)));
        std::memcpy(out_text, &front, 2);
        std::memcpy(out_text + in_count - 2, &back, 2);
    }
    else
    {
        out_text[0] = static_cast<char>(word);
    }
}
#endif

// Writes the value's in_count = DecimalDigitCount(in_value) digits at out_text, nothing after
// them; with SSE2, eight digits at a time in vector lanes.
inline void WriteDecimalValue(std::uint64_t in_value, char* out_text, std::int32_t in_count)
{
#ifdef __SSE2__
    if (in_count <= 8)
    {
        const __m128i lanes = EightDigitLanes(static_cast<std::uint32_t>(in_value));
        StoreLastDigits(_mm_add_epi8(_mm_packus_epi16(lanes, lanes), _mm_set1_epi8('0')), in_count, out_text);
        return;
    }
    const std::uint64_t top = in_value / 100000000u;
    const std::uint32_t low = static_cast<std::uint32_t>(in_value - top * 100000000u);
    if (in_count <= 16)
    {
        const __m128i digits = SixteenDigits(static_cast<std::uint32_t>(top), low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out_text + in_count - 8), _mm_srli_si128(digits, 8));
        StoreLastDigits(digits, in_count - 8, out_text);
        return;
    }
    const std::uint32_t high = static_cast<std::uint32_t>(top / 100000000u);
    const std::uint32_t middle = static_cast<std::uint32_t>(top - std::uint64_t(high) * 100000000u);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out_text + in_count - 16), SixteenDigits(middle, low));
    WriteDecimalDigits(high, out_text, in_count - 16);
#else
    WriteDecimalDigits(in_value, out_text, in_count);
#endif
}

// The 17 digits of 10^16 <= in_value < 10^17 as two blocks of 16 bytes, each stored whole:
// out_low gets digits 0 to 15, out_high digits 1 to 16; gives the count of their trailing zeros (0
// to 16). Digit pairs here, eight digits at a time in vector lanes below where SSE2 is there.
// SOON: by more steps that wait less for each other, for a value written alone (a run of values
// takes the fewer steps, as the next value's steps fill the wait).
inline std::int32_t WriteSeventeenDigitBlocksPortable(std::uint64_t in_value, char* out_low, char* out_high);

#ifdef __SSE2__
// The place of the highest bit set of a word other than 0: the processor's bit scan, which takes
// no step past it.
inline std::int32_t HighestBit(std::uint32_t in_word)
{
#if defined(__GNUC__) && !defined(__clang__)
    return __builtin_ia32_bsrsi(static_cast<int>(in_word));
#else
    return 31 - __builtin_clz(in_word);
#endif
}

template <bool SOON>
inline std::int32_t WriteSeventeenDigitBlocks(std::uint64_t in_value, char* out_low, char* out_high)
{
    __m128i digits;
    std::uint32_t first;
    std::uint32_t last;
#if defined(__x86_64__)
    if constexpr (SOON)
    {
        // The first digit and the four groups of four after it, each quotient divided from the
        // value itself, so that none waits for another, and each group a quotient less 10^4 times
        // the next: the lanes take the groups as they are, one halving less to wait for.
        const std::uint64_t by4 = in_value / 10000u;
        const std::uint64_t by8 = in_value / 100000000u;
        const std::uint64_t by12 = in_value / 1000000000000u;
        const std::uint64_t by16 = in_value / 10000000000000000u;
        first = static_cast<std::uint32_t>(by16);
        const std::uint64_t front = (by12 - by16 * 10000u) | ((by8 - by12 * 10000u) << 32);
        const std::uint64_t back = (by4 - by8 * 10000u) | ((in_value - by4 * 10000u) << 32);
        digits = DigitsOfQuads(_mm_unpacklo_epi64(
            _mm_cvtsi64_si128(static_cast<long long>(front)), _mm_cvtsi64_si128(static_cast<long long>(back))));
        last = static_cast<std::uint32_t>(in_value % 10);
    }
    else
#endif
    {
        // The first nine digits and the last eight, and the first digit, each divided from the
        // value itself, so that neither quotient waits for the other: fewer steps.
        const std::uint64_t head = in_value / 100000000u;
        const std::uint32_t low = static_cast<std::uint32_t>(in_value - head * 100000000u);
        first = static_cast<std::uint32_t>(in_value / 10000000000000000u);
        const std::uint32_t high = static_cast<std::uint32_t>(head) - first * 100000000u;
        digits = SixteenDigits(high, low);
        last = low % 10;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out_high), digits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out_low),
        _mm_or_si128(_mm_slli_si128(digits, 1), _mm_cvtsi32_si128(static_cast<int>('0' + first))));
    // Most values end in a digit other than 0, which the value itself tells long before the
    // lanes do.
    if (__builtin_expect(0 != last, 1))
    {
        return 0;
    }
    // The zeros' lanes from the last: 16 less the place of the last lane that is not one, one
    // bit on with the first digit (never a zero) below it.
    const std::uint32_t others =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_set1_epi8('0')))) ^ 0xFFFFu;
    return 16 - HighestBit((others << 1) | 1u);
}
#else
template <bool SOON>
inline std::int32_t WriteSeventeenDigitBlocks(std::uint64_t in_value, char* out_low, char* out_high)
{
    return WriteSeventeenDigitBlocksPortable(in_value, out_low, out_high);
}
#endif

// Drops the trailing zero digits of a value and counts them off io_count (its digits
// with any leading zeros): eight at a time, then four, two and one; 0 is left as it is. Each
// divisor is a constant, so no step divides.
inline void DropTrailingZeros(std::uint64_t& io_value, std::int32_t& io_count)
{
    if (0 == io_value)
    {
        return;
    }
    while (0 == io_value % 100000000u)
    {
        io_value /= 100000000u;
        io_count -= 8;
    }
    if (0 == io_value % 10000u)
    {
        io_value /= 10000u;
        io_count -= 4;
    }
    if (0 == io_value % 100u)
    {
        io_value /= 100u;
        io_count -= 2;
    }
    if (0 == io_value % 10u)
    {
        io_value /= 10u;
        io_count -= 1;
    }
}

inline std::int32_t WriteSeventeenDigitBlocksPortable(std::uint64_t in_value, char* out_low, char* out_high)
{
    char all[17];
    WriteDecimalDigits(in_value, all, 17);
    std::memcpy(out_low, all, 16);
    std::memcpy(out_high, all + 1, 16);
    std::int32_t count = 17;
    DropTrailingZeros(in_value, count);
    return 17 - count;
}

// Eight bytes from in_at in a word, the first in its low byte whatever the machine's byte order
// (one load where it is little-endian).
inline std::uint64_t LoadEightBytes(const char* in_at)
{
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    std::uint64_t word;
    std::memcpy(&word, in_at, sizeof(word));
    return word;
#else
    const unsigned char* const at = reinterpret_cast<const unsigned char*>(in_at);
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i)
    {
        word = (word << 8) | at[i];
    }
    return word;
#endif
}

// The top bits of the word's bytes that are not digits: a byte below '0' sets it in the
// difference, one above '9' in the sum. The lowest one set is exact (no carry crosses the digits
// below it); those above it may not be.
inline std::uint64_t NonDigitBytes(std::uint64_t in_word)
{
    return ((in_word + 0x4646464646464646ull) | (in_word - 0x3030303030303030ull)) & 0x8080808080808080ull;
}

// The value of eight digit bytes, the first (most significant) in the low byte: pairs, then
// quads, then the eight.
inline std::uint32_t EightDigitValue(std::uint64_t in_word)
{
    std::uint64_t word = in_word - 0x3030303030303030ull;
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000FF000000FFull) * 0x000F424000000064ull) +
            (((word >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
    return static_cast<std::uint32_t>(word);
}

// Up to eight bytes of [in_first, in_last) from in_at in a word, as LoadEightBytes gives them;
// the bytes from in_last on read as 0. Reads nothing outside the text.
inline std::uint64_t DigitWindow(const char* in_first, const char* in_at, const char* in_last)
{
    const std::ptrdiff_t left = in_last - in_at;
    if (left >= 8)
    {
        return LoadEightBytes(in_at);
    }
    if (left <= 0)
    {
        return 0;
    }
    if (in_last - in_first >= 8)
    {
        return LoadEightBytes(in_last - 8) >> (8 * (8 - left));
    }
    std::uint64_t word = 0;
    for (std::ptrdiff_t i = 0; i < left; ++i)
    {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_at[i])) << (8 * i);
    }
    return word;
}

// Reads the run of digits from in_at in [in_first, in_last) onto io_value (io_value * 10^n plus
// the run's value, which wraps for runs too long for 64 bits: the caller bounds their count) and
// gives the run's end. Eight digits a step; inline where it is used, as a call costs about as
// much as a step.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const char* ReadDigitRun(const char* in_first, const char* in_at, const char* in_last, std::uint64_t& io_value)
{
    for (;;)
    {
        const std::uint64_t word = DigitWindow(in_first, in_at, in_last);
        const std::uint64_t others = NonDigitBytes(word);
        if (0 == others)
        {
            io_value = io_value * 100000000u + EightDigitValue(word);
            in_at += 8;
            continue;
        }
        const unsigned count = static_cast<unsigned>(__builtin_ctzll(others)) / 8;
        if (0 != count)
        {
            // The digits moved to the top bytes behind '0's.
            const unsigned shift = 8 * (8 - count);
            io_value = io_value * DECIMAL_POWERS[count] +
                EightDigitValue((word << shift) | (0x3030303030303030ull >> (64 - shift)));
        }
        return in_at + count;
    }
}

}  // namespace Orvex
