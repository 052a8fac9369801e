// Free helpers of interval text and the character length of C intervals as text.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALTEXT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALTEXT_H

#include <cstdint>

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

// Splits in_source at the in_count separator offsets in_indices into N unsigned 32-bit fields
// (strict reader; bad pieces raise its conversion error); outputs past the last piece become 0.
// Instantiated for N = 2, 3, 4 and 5.
template <int N>
void ConvertSlices(const char* in_source, std::uint32_t in_length, const std::uint32_t* in_indices,
    std::uint32_t in_count, std::uint32_t* (&out_fields)[N]);

// Writes in_value right-aligned to end before the NUL in the last byte of io_buffer, a "-"
// before it when in_isNegative, zeros up to in_leadingPrecision digits when in_pad; returns the
// first character written. in_leadingPrecision is at most in_bufferLength - 2.
char* GetLeadingIntervalField(std::uint32_t in_value, bool in_isNegative, std::int32_t in_leadingPrecision,
    char* io_buffer, std::uint16_t in_bufferLength, bool in_pad);

// Skips leading blanks and one sign; false when the sign was "-".
bool LTrimAndGetSign(const char*& io_text, std::uint32_t& io_length);

// Characters of a C interval of type T as text (sign and terminator included), L the leading
// and f the fraction precision; instantiated for the thirteen C interval types.
template <TDWType T>
unsigned int ComputeCIntervalToSqlCharSize(int in_leadingPrecision, short in_fractionPrecision);

}} // namespace Orvex::Support

#endif
