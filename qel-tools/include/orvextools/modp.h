// Fast number-to-text writers into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {

// Buffer sizes: 12 bytes for modp_itoa10, 11 for modp_uitoa10, 21 for the 64-bit writers.
void modp_itoa10(int32_t in_value, char* out_buf);
void modp_uitoa10(uint32_t in_value, char* out_buf);
void modp_litoa10(int64_t in_value, char* out_buf);
void modp_ulitoa10(uint64_t in_value, char* out_buf);

// Fixed precision (digits after the point, 0 ... 17); buffer of 30 bytes. modp_dtoa keeps
// trailing zeros, modp_dtoa2 drops them.
int modp_dtoa(double in_value, char* out_buf, int in_precision);
int modp_dtoa2(double in_value, char* out_buf, int in_precision);
// `in_precision` significant digits (at most 17); buffer of 25 bytes. Returns the length, or -1
// when the text does not fit.
int modp_dtoa3(double in_value, char* out_buf, uint16_t in_precision);
// The same text by the general route, which modp_dtoa3 takes for what its 17-digit route does
// not cover (values too near a tie to tell by its arithmetic).
int modp_dtoa3_general(double in_value, char* out_buf, uint16_t in_precision);
// modp_dtoa3(in_value, out_buf, 17)'s text with exponents of at least in_exponentDigits (2 or 3)
// digits, into a buffer of 25 bytes: its length, or -1 with nothing written for NaN and the
// infinities.
int modp_dtoa17(double in_value, char* out_buf, int in_exponentDigits);
// modp_dtoa17(in_values[i], out_bufs[i], in_exponentDigits) for each of in_count values, its
// length into out_lengths[i]: the same texts and lengths. Where the processor has 512-bit vector
// lanes, most texts are worked out eight values at a time, else one by one in the run's own loop:
// gives how many were so, the others (NaN and the infinities among them) written by the
// single-value writer's other routes.
uint32_t modp_dtoa17_run(
    const double* in_values, uint32_t in_count, char* const* out_bufs, int* out_lengths, int in_exponentDigits);
// modp_dtoa3's text of in_value at 17 digits where in_text tells it, written with its terminator
// into a buffer of 25 bytes: its length, or -1 with nothing written. in_text reads as in_value
// exactly (in_value is the double nearest its value); it tells the text where it is that text
// (but for a final ".0"), in the fixed form of a magnitude below 2^53, and either zero's, "0".
int modp_dtoa17_from_text(double in_value, const char* in_text, size_t in_length, char* out_buf);
// Whether modp_dtoa17_from_text may tell a text of in_value: it tells none from 2^53 on (the
// words among them), where there is no fraction to tell from, nor below 2^-20 (under 10^-6),
// where the formatter writes the exponent form; false for either zero too, whose "0" modp_dtoa17
// writes as well. Inline, so that a caller leaves out the call for those values.
inline bool modp_dtoa17_may_tell(double in_value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return static_cast<unsigned>(((bits >> 52) & 0x7FF) - (1023 - 20)) < 20 + 53;
}

// modp_dtoa17_of_text's text of a value modp_dtoa17_from_text may tell.
int modp_dtoa17_told(double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits);
// modp_dtoa17_told's text and length, 1 added to *io_told where in_text told it.
int modp_dtoa17_told_counted(
    double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits, unsigned* io_told);
// modp_dtoa17(in_value, out_buf, in_exponentDigits)'s text and length, told from in_text (as
// modp_dtoa17_from_text tells it) where it can be, else written, the fixed form's digits that were
// had for the text serving for it. in_text reads as in_value exactly. Inline, so that a value
// whose text cannot be told goes straight to modp_dtoa17.
inline int modp_dtoa17_of_text(double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits) {
    return modp_dtoa17_may_tell(in_value) ? modp_dtoa17_told(in_value, in_text, in_length, out_buf, in_exponentDigits)
                                          : modp_dtoa17(in_value, out_buf, in_exponentDigits);
}

}
