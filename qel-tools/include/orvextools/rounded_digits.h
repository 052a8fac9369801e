// The leading decimal digits of a double, correctly rounded, through 64-bit long double arithmetic.
#pragma once

#include <cstdint>

namespace Orvex {

// The in_precision (1 to 17) significant digits of in_magnitude (positive and finite) rounded to
// nearest, as an integer of exactly that many digits, and the decimal exponent of the first. False
// when the arithmetic comes too close to a tie to tell, for a subnormal, and where long double has
// not the 64-bit significand this needs: the caller then asks the library.
bool RoundedDigits(double in_magnitude, std::int32_t in_precision, std::uint64_t& out_digits, std::int32_t& out_exponent);

} // namespace Orvex
