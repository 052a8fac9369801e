// Fast transcoder between UTF-8, UTF-16, UTF-32 (both byte orders), Latin-1 and cp1252.
//
// A converter reads the unread bytes [get, put) of an input BUF and appends the converted bytes
// at put of an output BUF, never growing the output. It stops on a character boundary when the
// output is full (OVCONV_OUTPUT_FULL) or when the input ends inside a character and more may
// follow (OVCONV_INCOMPLETE), so a caller can convert a stream piece by piece. Malformed input
// is always replaced (U+FFFD, or 0x1A in Latin-1 and cp1252). The bytes between the new put and
// size of the output may be overwritten with scratch. A UTF-16BE source with an odd last byte
// leaves that byte unread and reports OVCONV_OK; a UTF-16LE one reports OVCONV_INCOMPLETE.
#ifndef ORVEXTOOLS_OVCONV_H
#define ORVEXTOOLS_OVCONV_H

#include "orvextools.h"

#include <cstdint>

namespace Orvex {

// The encodings, numbered as EncodingType 0 to 6.
enum OVCONV_TYPE : int32_t {
    OVCONV_UTF8 = 0,
    OVCONV_UTF16LE = 1,
    OVCONV_UTF16BE = 2,
    OVCONV_UTF32LE = 3,
    OVCONV_UTF32BE = 4,
    OVCONV_LATIN1 = 5,
    OVCONV_CP1252 = 6,
    OVCONV_TYPE_COUNT = 7  // no encoding: every lookup with it yields none
};

// Result codes of a converter; ovconv_errname is indexed by the negated code.
constexpr int32_t OVCONV_OK = 0;
constexpr int32_t OVCONV_BAD_INPUT = -1;    // reserved: malformed input is replaced, never reported
constexpr int32_t OVCONV_INCOMPLETE = -2;   // the input ends inside a character; its bytes stay unread
constexpr int32_t OVCONV_OUTPUT_FULL = -3;  // no room for the next character; input read up to it

// Converter flags.
constexpr uint32_t OVCONV_FLAG_FINAL = 1;  // the input is complete: a cut-off character is replaced
constexpr uint32_t OVCONV_FLAG_ICU69 = 2;  // UTF-8 errors: one U+FFFD per maximal valid prefix, else legacy

extern const char* const ovconv_name[OVCONV_TYPE_COUNT];
extern const uint32_t ovconv_unit[OVCONV_TYPE_COUNT];  // bytes per code unit
extern const char* const ovconv_errname[4];

typedef int32_t (*OVCONV_FUNC)(BUF* in_src, BUF* io_dst, uint32_t in_flags);

// True for the 22 pairs that have a converter.
constexpr bool ovconv_has_proc(int32_t in_src, int32_t in_dst)
{
    // Bit d of entry s: a converter from s to d exists.
    constexpr uint32_t targets[OVCONV_TYPE_COUNT] = {0x7E, 0x61, 0x61, 0x00, 0x00, 0x5F, 0x27};
    return in_src >= 0 && in_src < OVCONV_TYPE_COUNT && in_dst >= 0 && in_dst < OVCONV_TYPE_COUNT &&
           ((targets[in_src] >> in_dst) & 1u) != 0;
}

// The converter for a pair, or null when the pair has none (src == dst, UTF-32 sources, type
// OVCONV_TYPE_COUNT...). A source above OVCONV_TYPE_COUNT, or a valid source with a target above
// it, is a broken caller invariant and aborts.
OVCONV_FUNC ovconv_proc(OVCONV_TYPE in_src, OVCONV_TYPE in_dst);

// The implementations behind ovconv_proc: the character loop alone, and the loop with 128-bit
// block steps using SSE2, or SSSE3 (byte shuffles). All give identical results; ovconv_proc hands
// out the best one that the build and the processor offer. Null when the pair has none or the
// implementation is not available here. This exists to check the block steps against the loop.
enum OVCONV_IMPL : int32_t { OVCONV_IMPL_LOOP = 0, OVCONV_IMPL_SSE2 = 1, OVCONV_IMPL_SSSE3 = 2, OVCONV_IMPL_COUNT = 3 };
OVCONV_FUNC ovconv_proc_impl(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, OVCONV_IMPL in_impl);

// One-shot forms: the pair's converter with OVCONV_FLAG_FINAL and, for UTF-8 sources,
// OVCONV_FLAG_ICU69. Instantiated for the 22 pairs of ovconv_has_proc only.
template <OVCONV_TYPE Src, OVCONV_TYPE Dst>
int32_t ovconv_proc_icu69_final(BUF* in_src, BUF* io_dst);

// Upper bound of the output bytes for in_n input bytes, malformed input included;
// 0xFFFFFFFF when no bound is known (a type above 6, or the bound does not fit 32 bits).
uint32_t ovconv_size(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, uint32_t in_n);

// Appends the substitution character of in_dst (U+FFFD, or 0x1A for Latin-1 and cp1252),
// growing the buffer when needed. Returns 0.
int32_t ovconv_sub(OVCONV_TYPE in_dst, BUF* io_dst);

// The type for an encoding name (ASCII case ignored), or -1. Names without a byte-order
// suffix mean little-endian.
int32_t str2ovconv(const char* in_name);

}  // namespace Orvex

#endif
