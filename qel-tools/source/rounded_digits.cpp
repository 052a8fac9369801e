#include "orvextools/rounded_digits.h"

#include "orvextools/digits.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>

namespace Orvex {

namespace {

// 10^0 to 10^31 in long double, each correctly rounded (exact up to 10^27).
const long double SMALL_POWERS_OF_TEN[32] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L,
    1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
    1e28L, 1e29L, 1e30L, 1e31L};

// Ten to the power in_exponent (-352 to 351) in long double: a power of 10^32 times one of 10^0 to
// 10^31, each correctly rounded.
long double PowerOfTen(std::int32_t in_exponent)
{
    static const long double s_large[22] = {1e-352L, 1e-320L, 1e-288L, 1e-256L, 1e-224L, 1e-192L, 1e-160L, 1e-128L,
        1e-96L, 1e-64L, 1e-32L, 1e0L, 1e32L, 1e64L, 1e96L, 1e128L, 1e160L, 1e192L, 1e224L, 1e256L, 1e288L, 1e320L};
    const std::uint32_t biased = static_cast<std::uint32_t>(in_exponent + 352);
    return s_large[biased >> 5] * SMALL_POWERS_OF_TEN[biased & 31u];
}

// The x87 extended format: a 64-bit significand with its leading bit, stored first.
constexpr bool EXTENDED_LONG_DOUBLE = (64 == std::numeric_limits<long double>::digits) &&
    (16384 == std::numeric_limits<long double>::max_exponent) && (sizeof(long double) >= 10);

// Whether long double sums keep that significand when they run: an emulator may store the format
// but compute in double.
bool ExtendedArithmetic()
{
    volatile long double one = 1.0L;
    volatile long double least = 1.0L / 9223372036854775808.0L;
    return EXTENDED_LONG_DOUBLE && (one + least != one);
}

} // namespace

bool RoundedDigits(double in_magnitude, std::int32_t in_precision, std::uint64_t& out_digits, std::int32_t& out_exponent)
{
    static const bool s_extended = ExtendedArithmetic();
    if (!s_extended || (in_precision < 1) || (in_precision > 17))
    {
        return false;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_magnitude, sizeof(bits));
    const std::int32_t biasedBinary = static_cast<std::int32_t>(bits >> 52);
    if ((0 == biasedBinary) || (biasedBinary >= 2047))
    {
        // Subnormal (rare enough for the library), or not finite.
        return false;
    }
    // floor(log10(2) * e) for the binary exponent e, from 78913 / 2^18 (exact for |e| < 1650);
    // the decimal exponent is this or one more.
    std::int32_t exponent = ((biasedBinary - 1023) * 78913) >> 18;
    const long double high = SMALL_POWERS_OF_TEN[in_precision];
    long double scaled = static_cast<long double>(in_magnitude) * PowerOfTen(in_precision - 1 - exponent);
    if (scaled >= high)
    {
        ++exponent;
        scaled = static_cast<long double>(in_magnitude) * PowerOfTen(in_precision - 1 - exponent);
    }
    // Adding 2^63 leaves no fraction bit in the 64-bit significand, so the sum is rounded to the
    // nearest integer, and the significand's low 63 bits hold it: no rounding-mode switch, no call.
    // Four roundings of 2^-64 each move the scaled value by less than 2.2e-19 of it (0.022 at
    // 10^17): a fraction that near a half may be either side.
    const long double margin = std::max(0.001L, high * 3e-19L);
    const long double shifted = scaled + 9223372036854775808.0L;
    const long double fraction = scaled - (shifted - 9223372036854775808.0L);
    if (std::fabs(fraction) > 0.5L - margin)
    {
        return false;
    }
    std::uint64_t significand = 0;
    std::memcpy(&significand, &shifted, sizeof(significand));
    std::uint64_t digits = significand & 0x7FFFFFFFFFFFFFFFull;
    if (digits >= DECIMAL_POWERS[in_precision])
    {
        digits /= 10;
        ++exponent;
    }
    if (digits < DECIMAL_POWERS[in_precision - 1])
    {
        return false;
    }
    out_digits = digits;
    out_exponent = exponent;
    return true;
}

} // namespace Orvex
