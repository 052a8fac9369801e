// Decimal digits of unsigned integers, written straight to where they go: two digits per table
// look-up, eight-digit groups of a 64-bit value in 32-bit arithmetic.
#pragma once

#include <cstdint>
#include <cstring>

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

}  // namespace Orvex
