// Fast transcoder: character loops per encoding pair, with 128-bit block steps in front of them.
#include "orvextools/ovconv.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace Orvex {

const char* const ovconv_name[OVCONV_TYPE_COUNT] = {"UTF-8",    "UTF-16LE", "UTF-16BE", "UTF-32LE",
                                                    "UTF-32BE", "LATIN1",   "CP1252"};
const uint32_t ovconv_unit[OVCONV_TYPE_COUNT] = {1, 2, 2, 4, 4, 1, 1};
const char* const ovconv_errname[4] = {"", "BAD_INPUT", "INCOMPLETE", "OUTPUT_FULL"};

namespace {

typedef unsigned char u8;

#define OV_INLINE inline __attribute__((always_inline))
#define OV_NOINLINE __attribute__((noinline))
#define OV_SSSE3 __attribute__((target("ssse3")))
#define OV_FLATTEN __attribute__((flatten))

constexpr int U8 = OVCONV_UTF8;
constexpr int U16LE = OVCONV_UTF16LE;
constexpr int U16BE = OVCONV_UTF16BE;
constexpr int U32LE = OVCONV_UTF32LE;
constexpr int U32BE = OVCONV_UTF32BE;
constexpr int L1 = OVCONV_LATIN1;
constexpr int CP = OVCONV_CP1252;

constexpr uint32_t kSubCp = 0xFFFD;
constexpr uint32_t kSubByte = 0x1A;

// ---------------------------------------------------------------------------------------------
// cp1252 tables

// Bytes 0x80-0x9F to Unicode; the five unassigned bytes stand for the C1 controls.
constexpr uint32_t ms2u[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inverse of ms2u over [Base, Base + N); code points without a byte give 0x1A.
template <uint32_t Base, uint32_t N>
struct MsInverse {
    uint32_t v[N];
    constexpr MsInverse() : v()
    {
        for (uint32_t i = 0; i < N; ++i) v[i] = kSubByte;
        for (uint32_t b = 0; b < 32; ++b)
            if (ms2u[b] >= Base && ms2u[b] < Base + N) v[ms2u[b] - Base] = 0x80 + b;
    }
};

constexpr MsInverse<0x0080, 32> u0080_ms;
constexpr MsInverse<0x0150, 47> u0150_ms;
constexpr MsInverse<0x2010, 43> u2010_ms;

inline uint32_t cp1252_from(uint32_t cp)
{
    if (cp < 0x80) return cp;
    if (cp < 0xA0) return u0080_ms.v[cp - 0x80];
    if (cp < 0x100) return cp;
    if (cp - 0x150 < 47) return u0150_ms.v[cp - 0x150];
    if (cp - 0x2010 < 43) return u2010_ms.v[cp - 0x2010];
    switch (cp) {
        case 0x0192: return 0x83;
        case 0x02C6: return 0x88;
        case 0x02DC: return 0x98;
        case 0x20AC: return 0x80;
        case 0x2122: return 0x99;
        default: return kSubByte;
    }
}

// ---------------------------------------------------------------------------------------------
// UTF-8 lead bytes: sequence length and the range of the second byte (valid forms only).

struct Utf8Lead {
    u8 len;  // 1-4, 0 for a byte that starts no valid sequence
    u8 lo;   // range of the second byte
    u8 hi;
};

struct Utf8Leads {
    Utf8Lead at[256];
    constexpr Utf8Leads() : at()
    {
        for (int b = 0; b < 256; ++b) {
            int n = 0, l = 0x80, h = 0xBF;
            if (b < 0x80) n = 1;
            else if (b >= 0xC2 && b <= 0xDF) n = 2;
            else if (b >= 0xE0 && b <= 0xEF) n = 3;
            else if (b >= 0xF0 && b <= 0xF4) n = 4;
            if (b == 0xE0) l = 0xA0;
            if (b == 0xED) h = 0x9F;
            if (b == 0xF0) l = 0x90;
            if (b == 0xF4) h = 0x8F;
            at[b].len = static_cast<u8>(n);
            at[b].lo = static_cast<u8>(l);
            at[b].hi = static_cast<u8>(h);
        }
    }
};

constexpr Utf8Leads kLeads;

inline bool is_cont(u8 b) { return (b & 0xC0) == 0x80; }

inline uint32_t utf8_value(const u8* s, size_t n)
{
    uint32_t v = s[0] & (0x7Fu >> n);
    for (size_t i = 1; i < n; ++i) v = (v << 6) | (s[i] & 0x3Fu);
    return v;
}

// Malformed or cut-off UTF-8: one U+FFFD per maximal valid prefix.
OV_NOINLINE size_t utf8_bad_icu69(const u8* s, size_t r, uint32_t flags, uint32_t& cp)
{
    const u8 b0 = s[0];
    const size_t len = kLeads.at[b0].len;
    cp = kSubCp;
    if (len < 2) return 1;
    const size_t a = len < r ? len : r;
    if (a > 1 && (s[1] < kLeads.at[b0].lo || s[1] > kLeads.at[b0].hi)) return 1;
    for (size_t i = 2; i < a; ++i)
        if (!is_cont(s[i])) return i;
    if (a < len) return (flags & OVCONV_FLAG_FINAL) ? r : 0;
    cp = utf8_value(s, len);  // a valid sequence (normally decoded before this is called)
    return len;
}

// Malformed or cut-off UTF-8, legacy rules: the lead and its continuation bytes as one unit.
OV_NOINLINE size_t utf8_bad_legacy(const u8* s, size_t r, uint32_t flags, uint32_t& cp)
{
    const u8 b0 = s[0];
    cp = kSubCp;
    if (b0 < 0xC0 || b0 == 0xFF) return 1;
    const size_t n = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : b0 < 0xF8 ? 4 : b0 < 0xFC ? 5 : b0 < 0xFE ? 6 : 7;
    size_t k = 0;
    while (k < n - 1 && 1 + k < r && is_cont(s[1 + k])) ++k;
    if (k == n - 1) {
        if (n <= 4) {
            const uint32_t v = utf8_value(s, n);
            const bool ok = n == 2   ? v >= 0x80
                            : n == 3 ? v >= 0x800 && (v < 0xD800 || v > 0xDFFF)
                                     : v >= 0x10000 && v <= 0x10FFFF;
            if (ok) cp = v;
        }
        return n;
    }
    if (1 + k == r && !(flags & OVCONV_FLAG_FINAL)) return 0;
    return 1 + k;
}

constexpr bool kLittleHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

inline void wr32(u8* d, uint32_t w)
{
    if (kLittleHost) {
        std::memcpy(d, &w, 4);
        return;
    }
    d[0] = static_cast<u8>(w);
    d[1] = static_cast<u8>(w >> 8);
    d[2] = static_cast<u8>(w >> 16);
    d[3] = static_cast<u8>(w >> 24);
}

// Decoders return the bytes the character at s covers (s < se), with its code point, or 0 when
// the input ends inside it and more input may follow.

template <int Src>
struct Dec;

template <>
struct Dec<U8> {
    static OV_INLINE size_t get(const u8* s, const u8* se, uint32_t flags, uint32_t& cp)
    {
        const u8 b0 = s[0];
        if (b0 < 0x80) {
            cp = b0;
            return 1;
        }
        const size_t r = static_cast<size_t>(se - s);
        const size_t len = kLeads.at[b0].len;
        if (len && len <= r && s[1] >= kLeads.at[b0].lo && s[1] <= kLeads.at[b0].hi) {
            if (len == 2) {
                cp = ((b0 & 0x1Fu) << 6) | (s[1] & 0x3Fu);
                return 2;
            }
            if (is_cont(s[2])) {
                if (len == 3) {
                    cp = ((b0 & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
                    return 3;
                }
                if (is_cont(s[3])) {
                    cp = ((b0 & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) |
                         (s[3] & 0x3Fu);
                    return 4;
                }
            }
        }
        return (flags & OVCONV_FLAG_ICU69) ? utf8_bad_icu69(s, r, flags, cp)
                                           : utf8_bad_legacy(s, r, flags, cp);
    }
};

// 16-bit units in the byte order of a UTF-16 encoding.
template <int E>
inline uint32_t rd16(const u8* s)
{
    if (kLittleHost) {
        uint16_t u;
        std::memcpy(&u, s, 2);
        return E == U16LE ? u : static_cast<uint16_t>((u >> 8) | (u << 8));
    }
    return E == U16LE ? (s[0] | (uint32_t(s[1]) << 8)) : ((uint32_t(s[0]) << 8) | s[1]);
}

template <int Src>
struct Dec16 {
    static OV_INLINE size_t get(const u8* s, const u8* se, uint32_t flags, uint32_t& cp)
    {
        const size_t r = static_cast<size_t>(se - s);
        if (r < 2) return 0;
        const uint32_t u = rd16<Src>(s);
        if ((u & 0xF800) != 0xD800) {
            cp = u;
            return 2;
        }
        cp = kSubCp;
        if (u >= 0xDC00) return 2;
        if (r < 4) return (flags & OVCONV_FLAG_FINAL) ? 2 : 0;
        const uint32_t u2 = rd16<Src>(s + 2);
        if ((u2 & 0xFC00) != 0xDC00) return 2;
        cp = 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00);
        return 4;
    }
};

template <>
struct Dec<U16LE> : Dec16<U16LE> {};
template <>
struct Dec<U16BE> : Dec16<U16BE> {};

template <>
struct Dec<L1> {
    static OV_INLINE size_t get(const u8* s, const u8*, uint32_t, uint32_t& cp)
    {
        cp = s[0];
        return 1;
    }
};

template <>
struct Dec<CP> {
    static OV_INLINE size_t get(const u8* s, const u8*, uint32_t, uint32_t& cp)
    {
        const u8 b = s[0];
        cp = (b >= 0x80 && b < 0xA0) ? ms2u[b - 0x80] : b;
        return 1;
    }
};

// Encoders: len gives the bytes of a code point, write stores them at d and advances it.

template <int Dst>
struct Enc;

template <>
struct Enc<U8> {
    static OV_INLINE size_t len(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }
    static OV_INLINE void write(u8*& d, uint32_t cp)
    {
        if (cp < 0x80) {
            *d++ = static_cast<u8>(cp);
        } else if (cp < 0x800) {
            d[0] = static_cast<u8>(0xC0 | (cp >> 6));
            d[1] = static_cast<u8>(0x80 | (cp & 0x3F));
            d += 2;
        } else if (cp < 0x10000) {
            d[0] = static_cast<u8>(0xE0 | (cp >> 12));
            d[1] = static_cast<u8>(0x80 | ((cp >> 6) & 0x3F));
            d[2] = static_cast<u8>(0x80 | (cp & 0x3F));
            d += 3;
        } else {
            d[0] = static_cast<u8>(0xF0 | (cp >> 18));
            d[1] = static_cast<u8>(0x80 | ((cp >> 12) & 0x3F));
            d[2] = static_cast<u8>(0x80 | ((cp >> 6) & 0x3F));
            d[3] = static_cast<u8>(0x80 | (cp & 0x3F));
            d += 4;
        }
    }
};

template <int E>
inline void wr16(u8* d, uint32_t u)
{
    if (kLittleHost) {
        const uint16_t v = static_cast<uint16_t>(E == U16LE ? u : (u >> 8) | (u << 8));
        std::memcpy(d, &v, 2);
        return;
    }
    d[E == U16LE ? 0 : 1] = static_cast<u8>(u);
    d[E == U16LE ? 1 : 0] = static_cast<u8>(u >> 8);
}

template <int Dst>
struct Enc16 {
    static OV_INLINE size_t len(uint32_t cp) { return cp < 0x10000 ? 2 : 4; }
    static OV_INLINE void write(u8*& d, uint32_t cp)
    {
        if (cp < 0x10000) {
            wr16<Dst>(d, cp);
            d += 2;
        } else {
            wr16<Dst>(d, 0xD800 + ((cp - 0x10000) >> 10));
            wr16<Dst>(d + 2, 0xDC00 + (cp & 0x3FF));
            d += 4;
        }
    }
};

template <>
struct Enc<U16LE> : Enc16<U16LE> {};
template <>
struct Enc<U16BE> : Enc16<U16BE> {};

template <int Dst>
struct Enc32 {
    static OV_INLINE size_t len(uint32_t) { return 4; }
    static OV_INLINE void write(u8*& d, uint32_t cp)
    {
        for (int i = 0; i < 4; ++i) d[Dst == U32LE ? i : 3 - i] = static_cast<u8>(cp >> (8 * i));
        d += 4;
    }
};

template <>
struct Enc<U32LE> : Enc32<U32LE> {};
template <>
struct Enc<U32BE> : Enc32<U32BE> {};

template <>
struct Enc<L1> {
    static OV_INLINE size_t len(uint32_t) { return 1; }
    static OV_INLINE void write(u8*& d, uint32_t cp) { *d++ = static_cast<u8>(cp < 0x100 ? cp : kSubByte); }
};

template <>
struct Enc<CP> {
    static OV_INLINE size_t len(uint32_t) { return 1; }
    static OV_INLINE void write(u8*& d, uint32_t cp) { *d++ = static_cast<u8>(cp1252_from(cp)); }
};

// ---------------------------------------------------------------------------------------------
// Block steps. Each one starts at a character boundary, converts a run of characters 8 or 16
// input bytes at a time and returns whether it advanced. A vector store may leave scratch bytes
// after the new output position, but only while the whole store lies before de; the bytes up to
// the new position, and the new positions, are exactly those of the character loop.
//
// Implementation levels: the character loop alone, SSE2 steps, and SSSE3 steps (byte shuffles
// for text that mixes character sizes), chosen at run time.

enum Level { kLoop = OVCONV_IMPL_LOOP, kSse2 = OVCONV_IMPL_SSE2, kSsse3 = OVCONV_IMPL_SSSE3 };

template <int Src, int Dst, int L>
struct Steps {
    static constexpr ptrdiff_t kRetry = 0;
    static OV_INLINE bool run(const u8*&, const u8*, u8*&, u8*) { return false; }
};

#ifdef __SSE2__

constexpr size_t width(int dst)
{
    return (dst == U16LE || dst == U16BE) ? 2 : (dst == U32LE || dst == U32BE) ? 4 : 1;
}

inline unsigned ctz(unsigned m) { return static_cast<unsigned>(__builtin_ctz(m)); }

OV_INLINE __m128i load16(const u8* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
OV_INLINE __m128i load8(const u8* s) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)); }
OV_INLINE void store16(u8* d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v); }
OV_INLINE void store8(u8* d, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v); }
OV_INLINE __m128i swap16(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }
OV_INLINE __m128i set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
OV_INLINE __m128i set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
OV_INLINE unsigned mask8(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }

// Stores the 8 low byte values of v (Half) or all 16 as code units of Dst: 8 * width or 16 * width bytes.
template <int Dst, bool Half>
OV_INLINE void store_bytes(u8* d, __m128i v)
{
    const __m128i z = _mm_setzero_si128();
    if constexpr (width(Dst) == 1) {
        if (Half) store8(d, v);
        else store16(d, v);
    } else if constexpr (width(Dst) == 2) {
        const bool le = Dst == U16LE;
        store16(d, le ? _mm_unpacklo_epi8(v, z) : _mm_unpacklo_epi8(z, v));
        if (!Half) store16(d + 16, le ? _mm_unpackhi_epi8(v, z) : _mm_unpackhi_epi8(z, v));
    } else {
        const bool le = Dst == U32LE;
        const __m128i lo = le ? _mm_unpacklo_epi8(v, z) : _mm_unpacklo_epi8(z, v);
        store16(d, le ? _mm_unpacklo_epi16(lo, z) : _mm_unpacklo_epi16(z, lo));
        store16(d + 16, le ? _mm_unpackhi_epi16(lo, z) : _mm_unpackhi_epi16(z, lo));
        if (!Half) {
            const __m128i hi = le ? _mm_unpackhi_epi8(v, z) : _mm_unpackhi_epi8(z, v);
            store16(d + 32, le ? _mm_unpacklo_epi16(hi, z) : _mm_unpacklo_epi16(z, hi));
            store16(d + 48, le ? _mm_unpackhi_epi16(hi, z) : _mm_unpackhi_epi16(z, hi));
        }
    }
}

// Stores the 8 16-bit values of v as code units of Dst (values below 0x100 for 1-byte targets).
template <int Dst>
OV_INLINE void store_units(u8* d, __m128i v)
{
    const __m128i z = _mm_setzero_si128();
    if constexpr (width(Dst) == 1) {
        store8(d, _mm_packus_epi16(v, v));
    } else if constexpr (Dst == U16LE) {
        store16(d, v);
    } else if constexpr (Dst == U16BE) {
        store16(d, swap16(v));
    } else if constexpr (Dst == U32LE) {
        store16(d, _mm_unpacklo_epi16(v, z));
        store16(d + 16, _mm_unpackhi_epi16(v, z));
    } else {
        const __m128i w = swap16(v);
        store16(d, _mm_unpacklo_epi16(z, w));
        store16(d + 16, _mm_unpackhi_epi16(z, w));
    }
}

// Byte classes, as movemasks.
OV_INLINE unsigned high_mask(__m128i v) { return mask8(v); }
OV_INLINE unsigned no_mask(__m128i) { return 0; }
OV_INLINE unsigned c1_mask(__m128i v) { return mask8(_mm_cmplt_epi8(v, set8(0xA0))); }  // 80-9F

// Runs of single-byte characters copied or widened 16, then 8, at a time. Bad(v) gives the
// movemask of the bytes that the run must stop before.
template <int Dst, unsigned (*Bad)(__m128i)>
OV_INLINE bool byte_run(const u8*& s, const u8* se, u8*& d, u8* de)
{
    constexpr size_t w = width(Dst);
    bool moved = false;
    while (se - s >= 16 && static_cast<size_t>(de - d) >= 16 * w) {
        const __m128i v = load16(s);
        const unsigned bad = Bad(v);
        store_bytes<Dst, false>(d, v);
        if (!bad) {
            s += 16;
            d += 16 * w;
            moved = true;
            continue;
        }
        const unsigned k = ctz(bad);
        s += k;
        d += k * w;
        return moved || k;
    }
    if (se - s >= 8 && static_cast<size_t>(de - d) >= 8 * w) {
        const __m128i v = load8(s);
        const unsigned bad = Bad(v) & 0xFF;
        store_bytes<Dst, true>(d, v);
        const unsigned k = bad ? ctz(bad) : 8;
        s += k;
        d += k * w;
        return moved || k;
    }
    return moved;
}

// UTF-8 two-byte sequences, 8 at a time, into UTF-16, UTF-32 (leads C2-DF), Latin-1 (leads C2,
// C3) and cp1252 (U+00A0-U+00FF).
template <int Dst>
OV_INLINE bool utf8_pairs(const u8*& s, const u8* se, u8*& d, u8* de)
{
    constexpr size_t w = width(Dst);
    const __m128i base = set16(0x80C2);
    const __m128i lim = set16(w == 1 ? 0x3F01 : 0x3F1D);
    bool moved = false;
    while (se - s >= 16 && static_cast<size_t>(de - d) >= 8 * w) {
        const __m128i v = load16(s);
        const __m128i off = _mm_sub_epi8(v, base);
        unsigned m = mask8(_mm_cmpeq_epi8(_mm_min_epu8(off, lim), off));
        m &= m >> 1;
        const __m128i cp = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, set16(0x1F)), 6),
                                        _mm_and_si128(_mm_srli_epi16(v, 8), set16(0x3F)));
        if (Dst == CP) m &= mask8(_mm_cmpgt_epi16(cp, set16(0x9F)));
        m &= 0x5555;
        store_units<Dst>(d, cp);
        if (m == 0x5555) {
            s += 16;
            d += 8 * w;
            moved = true;
            continue;
        }
        const unsigned k = ctz(~m & 0x5555) / 2;
        s += 2 * k;
        d += k * w;
        return moved || k;
    }
    return moved;
}

template <int Src>
OV_INLINE __m128i load_units(const u8* s)
{
    const __m128i v = load16(s);
    return Src == U16LE ? v : swap16(v);
}

// Unit classes, as 16-bit lane masks.
OV_INLINE __m128i below(__m128i u, int in_bits)
{
    return _mm_cmpeq_epi16(_mm_and_si128(u, set16(0xFFFF << in_bits)), _mm_setzero_si128());
}
OV_INLINE __m128i below80(__m128i u) { return below(u, 7); }
OV_INLINE __m128i below100(__m128i u) { return below(u, 8); }
OV_INLINE __m128i cp1252_same(__m128i u)  // below U+0100 but not U+0080-U+009F
{
    return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(u, set16(0xFFE0)), set16(0x80)), below100(u));
}

// UTF-16 units narrowed to one byte each, 16 then 8 at a time. Ok(u) marks the units that narrow.
template <int Src, __m128i (*Ok)(__m128i)>
OV_INLINE bool unit_run(const u8*& s, const u8* se, u8*& d, u8* de)
{
    bool moved = false;
    while (se - s >= 32 && de - d >= 16) {
        const __m128i a = load_units<Src>(s), b = load_units<Src>(s + 16);
        if (mask8(_mm_and_si128(Ok(a), Ok(b))) != 0xFFFF) break;
        store16(d, _mm_packus_epi16(a, b));
        s += 32;
        d += 16;
        moved = true;
    }
    while (se - s >= 16 && de - d >= 8) {
        const __m128i a = load_units<Src>(s);
        const unsigned m = mask8(Ok(a));
        store8(d, _mm_packus_epi16(a, a));
        if (m == 0xFFFF) {
            s += 16;
            d += 8;
            moved = true;
            continue;
        }
        const unsigned k = ctz(~m) / 2;
        s += 2 * k;
        d += k;
        return moved || k;
    }
    return moved;
}

// The SSSE3 packing of unit_window (defined with the shuffle tables).
OV_SSSE3 inline __m128i pack_units(__m128i in_words, unsigned in_m);
inline unsigned unit_bytes(unsigned in_m);

// The UTF-8 bytes of 8 UTF-16 units outside the surrogates, one 32-bit lane per unit (four units
// per vector), given the units below U+0080 and below U+0800 as lane masks: the first two bytes of
// every form are made in 16-bit lanes for the 8 units at once, and the last byte of the two- and
// three-byte forms beside them (a byte past the form's length is scratch).
OV_INLINE void unit_words(__m128i u, __m128i lt80, __m128i lt800, __m128i (&words)[2])
{
    const __m128i x3F = set16(0x3F), x80 = set16(0x80);
    const __m128i u6 = _mm_srli_epi16(u, 6);
    const __m128i last = _mm_or_si128(_mm_and_si128(u, x3F), x80);
    const __m128i two = _mm_or_si128(_mm_or_si128(u6, set16(0xC0)), _mm_slli_epi16(last, 8));
    const __m128i three = _mm_or_si128(_mm_or_si128(_mm_srli_epi16(u, 12), set16(0xE0)),
                                       _mm_slli_epi16(_mm_or_si128(_mm_and_si128(u6, x3F), x80), 8));
    const __m128i first = _mm_or_si128(_mm_and_si128(lt80, u),
                                       _mm_andnot_si128(lt80, _mm_or_si128(_mm_and_si128(lt800, two),
                                                                            _mm_andnot_si128(lt800, three))));
    words[0] = _mm_unpacklo_epi16(first, last);
    words[1] = _mm_unpackhi_epi16(first, last);
}

// The classes of 8 units outside the surrogates: the lane masks of the units below U+0080 and
// below U+0800, and the pack3 indexes of the first and of the last four units.
struct UnitClasses {
    __m128i lt80;
    __m128i lt800;
    unsigned lo;
    unsigned hi;
};

OV_INLINE UnitClasses unit_classes(__m128i u)
{
    UnitClasses c;
    c.lt80 = below80(u);
    c.lt800 = below(u, 11);
    const unsigned m = mask8(_mm_packs_epi16(c.lt80, c.lt800));
    c.lo = (m & 0xF) | (((m >> 8) & 0xF) << 4);
    c.hi = ((m >> 4) & 0xF) | (((m >> 12) & 0xF) << 4);
    return c;
}

// The UTF-8 bytes of 8 units outside the surrogates packed by two shuffles (four units each):
// 16 bytes stored at d and 16 after the first four units' bytes (up to 28 in all). Returns the
// bytes of the 8 units.
OV_SSSE3 inline unsigned unit_pack(__m128i u, u8* d)
{
    // Not by unit_classes: with the movemask after the words, the block loop runs fewer instructions.
    const __m128i lt80 = below80(u);
    const __m128i lt800 = below(u, 11);
    __m128i words[2];
    unit_words(u, lt80, lt800, words);
    const unsigned m = mask8(_mm_packs_epi16(lt80, lt800));
    const unsigned lo = (m & 0xF) | (((m >> 8) & 0xF) << 4);
    const unsigned hi = ((m >> 4) & 0xF) | (((m >> 12) & 0xF) << 4);
    store16(d, pack_units(words[0], lo));
    store16(d + unit_bytes(lo), pack_units(words[1], hi));
    return unit_bytes(lo) + unit_bytes(hi);
}

// The first k of 8 units, the others made zero units (ASCII, one byte each).
OV_INLINE __m128i first_units(__m128i u, unsigned k)
{
    return _mm_and_si128(u, _mm_cmpgt_epi16(set16(static_cast<int>(k)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
}

// Exactly in_n (up to 16) low bytes of v at d.
OV_SSSE3 inline void store_short(u8* d, __m128i v, unsigned in_n);

// The UTF-8 bytes of the first k of 8 units (the others zero units) at d: by the stores of
// unit_pack when the room takes the 28 bytes they cover, else the bytes alone. False, with
// nothing written, when the room does not take them.
OV_SSSE3 inline bool unit_pack_into(__m128i u, unsigned k, u8*& d, const u8* de)
{
    const size_t room = static_cast<size_t>(de - d);
    if (room >= 28) {
        d += unit_pack(u, d) - (8 - k);
        return true;
    }
    const UnitClasses c = unit_classes(u);
    __m128i words[2];
    unit_words(u, c.lt80, c.lt800, words);
    const unsigned first = unit_bytes(c.lo);
    const unsigned bytes = first + unit_bytes(c.hi) - (8 - k);  // the zero units come last
    if (bytes > room) return false;
    if (bytes <= first) {
        store_short(d, pack_units(words[0], c.lo), bytes);
    } else {
        store_short(d, pack_units(words[0], c.lo), first);
        store_short(d + first, pack_units(words[1], c.hi), bytes - first);
    }
    d += bytes;
    return true;
}

// The lane masks of the UTF-16 surrogates among 8 units, as a movemask.
OV_INLINE unsigned surrogates(__m128i u)
{
    return mask8(_mm_cmpeq_epi16(_mm_and_si128(u, set16(0xF800)), set16(0xD800)));
}

// Any UTF-16 units outside the surrogates into one- to three-byte UTF-8, 8 at a time: the bytes
// of each unit are formed in a 32-bit lane, then packed four units at a time by a shuffle (with
// Pack) or stored one unit after the other.
template <int Src, bool Pack>
OV_INLINE bool unit_window(const u8*& s, const u8* se, u8*& d, u8* de)
{
    if (se - s < 16 || (!Pack && de - d < 28)) return false;
    const __m128i u = load_units<Src>(s);
    const unsigned sur = surrogates(u);
    const unsigned k = sur ? ctz(sur) / 2 : 8;
    if (!k) return false;
    if constexpr (Pack) {
        if (!unit_pack_into(k < 8 ? first_units(u, k) : u, k, d, de)) return false;
        s += 2 * k;
        return true;
    }
    const __m128i lt80 = below80(u);
    const __m128i lt800 = below(u, 11);
    __m128i words[2];
    unit_words(u, lt80, lt800, words);
    alignas(16) uint16_t lens[8];
    alignas(16) uint32_t stored[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lens), _mm_add_epi16(set16(3), _mm_add_epi16(lt80, lt800)));
    _mm_store_si128(reinterpret_cast<__m128i*>(stored), words[0]);
    _mm_store_si128(reinterpret_cast<__m128i*>(stored + 4), words[1]);
    for (unsigned i = 0; i < k; ++i) {
        wr32(d, stored[i]);
        d += lens[i];
    }
    s += 2 * k;
    return true;
}

// Shuffle tables of the SSSE3 steps, most of them indexed by an 8-bit mask.
struct ShuffleTables {
    // UTF-8 to 16-bit units, by the mask of character starts among 8 bytes: for character j, the
    // first two of its bytes into lane j (first) and its third byte into lane j (third); and the
    // number of characters.
    u8 first[256][16];
    u8 third[256][16];
    u8 count[256];
    // The UTF-8 bytes of four units, one per 32-bit lane, by the mask of units below U+0080 (low
    // four bits) and below U+0800 (high four bits): the bytes to keep, and their number.
    u8 pack3[256][16];
    u8 bytes3[256];
    // Fewer than 16 bytes gathered into the low bytes of a vector, zero above: by their number n,
    // from the first and last 8 of them (n from 8 to 16), from the first and last 4 (n from 4
    // to 7), and from the last n of 16.
    u8 tail8[17][16];
    u8 tail4[8][16];
    u8 shr[17][16];
    // The bytes of a vector n places up, zero below.
    u8 shl[17][16];
    constexpr ShuffleTables() : first(), third(), count(), pack3(), bytes3(), tail8(), tail4(), shr(), shl()
    {
        for (int n = 0; n < 17; ++n)
            for (int i = 0; i < 16; ++i) {
                tail8[n][i] = static_cast<u8>(i < 8 ? i : i < n ? 16 + i - n : 0x80);
                if (n < 8) tail4[n][i] = static_cast<u8>(i < 4 ? i : i < n ? 8 + i - n : 0x80);
                shr[n][i] = static_cast<u8>(i < n ? 16 - n + i : 0x80);
                shl[n][i] = static_cast<u8>(i >= n ? i - n : 0x80);
            }
        for (int m = 0; m < 256; ++m) {
            int k = 0;
            for (int i = 0; i < 4; ++i) {
                const int len = ((m >> i) & 1) ? 1 : ((m >> (4 + i)) & 1) ? 2 : 3;
                for (int j = 0; j < len; ++j) pack3[m][k++] = static_cast<u8>(4 * i + j);
            }
            bytes3[m] = static_cast<u8>(k);
            for (; k < 16; ++k) pack3[m][k] = 0x80;
        }
        for (int m = 0; m < 256; ++m) {
            int j = 0;
            for (int i = 0; i < 8; ++i) {
                if (m & (1 << i)) {
                    first[m][2 * j] = static_cast<u8>(i);
                    first[m][2 * j + 1] = static_cast<u8>(i + 1);
                    third[m][2 * j] = static_cast<u8>(i + 2);
                    third[m][2 * j + 1] = 0x80;
                    ++j;
                }
            }
            count[m] = static_cast<u8>(j);
            for (; j < 8; ++j) first[m][2 * j] = first[m][2 * j + 1] = third[m][2 * j] = third[m][2 * j + 1] = 0x80;
        }
    }
};

constexpr ShuffleTables kShuffle;

OV_INLINE __m128i table(const u8 (&in_row)[16]) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_row)); }

// The in_n (up to 16) bytes at s in the low bytes of a vector, zero above, by loads within them.
OV_SSSE3 inline __m128i load_short(const u8* s, unsigned in_n)
{
    if (in_n >= 8)
        return _mm_shuffle_epi8(_mm_unpacklo_epi64(load8(s), load8(s + in_n - 8)), table(kShuffle.tail8[in_n]));
    if (in_n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + in_n - 4, 4);
        const __m128i v =
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
        return _mm_shuffle_epi8(v, table(kShuffle.tail4[in_n]));
    }
    if (!in_n) return _mm_setzero_si128();
    const uint32_t x = s[0] | (uint32_t(s[in_n / 2]) << (8 * (in_n / 2))) | (uint32_t(s[in_n - 1]) << (8 * (in_n - 1)));
    return _mm_cvtsi32_si128(static_cast<int>(x));
}

// The in_n (up to N) bytes at s as N / 16 vectors, zero after them, by loads within them.
template <unsigned N>
OV_SSSE3 inline void load_padded(const u8* s, unsigned in_n, __m128i (&v)[N / 16])
{
    const unsigned full = in_n / 16, r = in_n % 16;
    for (unsigned i = 0; i < N / 16; ++i) {
        if (i < full) v[i] = load16(s + 16 * i);
        else if (i > full || !r) v[i] = _mm_setzero_si128();
        else if (full) v[i] = _mm_shuffle_epi8(load16(s + in_n - 16), table(kShuffle.shr[r]));
        else v[i] = load_short(s, in_n);
    }
}

OV_SSSE3 inline void store_short(u8* d, __m128i v, unsigned in_n)
{
    if (in_n >= 8) {
        store8(d, v);
        store8(d + in_n - 8, _mm_shuffle_epi8(v, table(kShuffle.shr[24 - in_n])));  // bytes in_n - 8 on
    } else if (in_n >= 4) {
        const uint32_t a = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        const uint32_t b = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(v, table(kShuffle.shr[20 - in_n]))));
        std::memcpy(d, &a, 4);
        std::memcpy(d + in_n - 4, &b, 4);
    } else {
        const uint32_t a = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        for (unsigned i = 0; i < in_n; ++i) d[i] = static_cast<u8>(a >> (8 * i));
    }
}

OV_SSSE3 inline __m128i pack_units(__m128i in_words, unsigned in_m)
{
    return _mm_shuffle_epi8(in_words, table(kShuffle.pack3[in_m]));
}

inline unsigned unit_bytes(unsigned in_m) { return kShuffle.bytes3[in_m]; }

// Character classes of N (32, 48 or 64) bytes of UTF-8, as bit masks, and the valid prefix: the
// bytes before the first one that is neither a valid start of a sequence nor a continuation
// byte that such a start covers. Sequences of four bytes count only with Four (UTF-16 targets):
// their third byte is then taken as the start of a pseudo character, the low surrogate.
template <unsigned N, bool Four>
struct Utf8Block {
    uint64_t high;    // not ASCII
    uint64_t starts;  // character starts within the valid prefix (pseudo ones included)
    uint64_t pseudo;  // starts of low surrogates
    int kind;         // longest sequence present: 0 up to two bytes, 1 three, 2 four
    unsigned n;       // length of the valid prefix

    // The leads E0, ED (and with F, F0 and F4) whose next byte is a continuation byte out of
    // their range: E0 then 80-9F, ED then A0-BF, F0 then 80-8F, F4 then 90-BF. Other next bytes
    // may be marked too; the leads then fail on their continuation bytes anyway.
    template <bool F>
    static OV_SSSE3 OV_INLINE uint64_t second_out_of_range(const __m128i (&v)[N / 16])
    {
        uint64_t m = 0;
        for (unsigned i = 0; i < N / 16; ++i) {
            const __m128i x = v[i];
            const __m128i next = i + 1 < N / 16 ? _mm_alignr_epi8(v[i + 1], x, 1) : _mm_srli_si128(x, 1);
            const __m128i belowA0 = _mm_cmplt_epi8(next, set8(0xA0));  // 80-9F
            __m128i bad = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(x, set8(0xE0)), belowA0),
                                       _mm_andnot_si128(belowA0, _mm_cmpeq_epi8(x, set8(0xED))));
            if (F) {
                const __m128i below90 = _mm_cmplt_epi8(next, set8(0x90));  // 80-8F
                bad = _mm_or_si128(bad, _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(x, set8(0xF0)), below90),
                                                     _mm_andnot_si128(below90, _mm_cmpeq_epi8(x, set8(0xF4)))));
            }
            m |= uint64_t(mask8(bad)) << (16 * i);
        }
        return m;
    }

    OV_SSSE3 OV_INLINE explicit Utf8Block(const u8* s) : high(0), starts(0), pseudo(0), kind(0), n(0)
    {
        __m128i v[N / 16];
        for (unsigned i = 0; i < N / 16; ++i) v[i] = load16(s + 16 * i);
        classify(v);
    }

    OV_SSSE3 OV_INLINE explicit Utf8Block(const __m128i (&v)[N / 16]) : high(0), starts(0), pseudo(0), kind(0), n(0)
    {
        classify(v);
    }

    OV_SSSE3 OV_INLINE void classify(const __m128i (&v)[N / 16])
    {
        const auto bits = [&](__m128i (*in_test)(__m128i)) {
            uint64_t m = 0;
            for (unsigned i = 0; i < N / 16; ++i) m |= uint64_t(mask8(in_test(v[i]))) << (16 * i);
            return m;
        };
        const uint64_t all = ~uint64_t(0) >> (64 - N);
        if (N == 64) {
            // The block of the last bytes (see utf8_last): ASCII is common there and costs a test alone.
            __m128i any = v[0];
            for (unsigned i = 1; i < N / 16; ++i) any = _mm_or_si128(any, v[i]);
            if (!mask8(any)) return;
        }
        high = bits([](__m128i x) { return x; });
        if (!high) return;
        const uint64_t ascii = ~high & all;
        const uint64_t cont = bits([](__m128i x) { return _mm_cmplt_epi8(x, set8(0xC0)); });          // 80-BF
        const uint64_t geC2 = high & bits([](__m128i x) { return _mm_cmpgt_epi8(x, set8(0xC1)); });  // C2-FF
        const uint64_t geE0 = geC2 ? high & bits([](__m128i x) { return _mm_cmpgt_epi8(x, set8(0xDF)); }) : 0;
        const uint64_t lead2 = geC2 & ~geE0;
        uint64_t valid = ascii | (lead2 & (cont >> 1)) | (cont & (lead2 << 1));
        uint64_t lead3 = 0, lead4 = 0;
        if (geE0) {
            kind = 1;
            const uint64_t geF0 = high & bits([](__m128i x) { return _mm_cmpgt_epi8(x, set8(0xEF)); });  // F0-FF
            const bool four = Four && geF0;
            const uint64_t bad = four ? second_out_of_range<true>(v) : second_out_of_range<false>(v);
            lead3 = geE0 & ~geF0;
            valid |= (lead3 & (cont >> 1) & (cont >> 2) & ~bad) | (cont & ((lead3 << 1) | (lead3 << 2)));
            if (four) {
                kind = 2;
                const uint64_t geF5 = high & bits([](__m128i x) { return _mm_cmpgt_epi8(x, set8(0xF4)); });
                lead4 = geF0 & ~geF5;
                valid |= (lead4 & (cont >> 1) & (cont >> 2) & (cont >> 3) & ~bad) |
                         (cont & ((lead4 << 1) | (lead4 << 2) | (lead4 << 3)));
            }
        }
        const uint64_t invalid = ~valid & all;
        n = invalid ? static_cast<unsigned>(__builtin_ctzll(invalid)) : N;
        const uint64_t prefix = n < 64 ? (uint64_t(1) << n) - 1 : ~uint64_t(0);
        pseudo = (lead4 << 2) & prefix;
        starts = ((ascii | lead2 | lead3 | lead4) & prefix) | pseudo;
    }
};

// The 16-bit units of the characters that start in the 8 bytes at v (by the start mask m), for
// sequences of up to two (Kind 0), three (1) or four (2) bytes. A four-byte sequence gives the
// high surrogate at its lead and the low surrogate at its third byte.
template <int Kind>
OV_SSSE3 inline __m128i utf8_chunk(__m128i v, unsigned m)
{
    const __m128i b01 = _mm_shuffle_epi8(v, table(kShuffle.first[m]));
    const __m128i b0 = _mm_and_si128(b01, set16(0xFF));
    const auto pick = [](__m128i in_mask, __m128i in_yes, __m128i in_no) {
        return _mm_or_si128(_mm_and_si128(in_mask, in_yes), _mm_andnot_si128(in_mask, in_no));
    };
    // The two-byte form: the low five bits of the first byte times 64 plus the low six of the second.
    __m128i u = _mm_maddubs_epi16(_mm_and_si128(b01, set16(0x3F1F)), set16(0x0140));
    if (Kind >= 1) {
        // The three-byte form shifts it by six bits (the lead's fifth bit is then out of the lane).
        const __m128i b2 = _mm_and_si128(_mm_shuffle_epi8(v, table(kShuffle.third[m])), set16(0x3F));
        __m128i u3 = _mm_or_si128(_mm_slli_epi16(u, 6), b2);
        if (Kind >= 2) {
            // A four-byte lead: u3 holds bits 6-20 of the code point; the low surrogate takes the
            // two-byte form of the third and fourth bytes.
            const __m128i hi = _mm_add_epi16(set16(0xD7C0), _mm_srli_epi16(u3, 4));
            const __m128i lo = _mm_or_si128(set16(0xDC00), _mm_and_si128(u, set16(0x3FF)));
            u3 = pick(_mm_cmpgt_epi16(b0, set16(0xEF)), hi, u3);
            u = pick(_mm_cmplt_epi16(b0, set16(0xC0)), lo, u);
        }
        u = pick(_mm_cmpgt_epi16(b0, set16(0xDF)), u3, u);
    }
    return pick(_mm_cmplt_epi16(b0, set16(0x80)), b0, u);
}

// The chunks of a block from its start up to byte last or the end n of its valid prefix; returns
// the offset past the last chunk's last character.
template <int Dst, int Kind>
OV_SSSE3 inline unsigned utf8_chunks(const u8* s, uint64_t starts, unsigned n, unsigned last, u8*& d)
{
    constexpr size_t w = width(Dst);
    unsigned off = 0;
    while (off <= last && off < n) {
        const unsigned m = static_cast<unsigned>(starts >> off) & 0xFF;
        const uint64_t later = starts & ~((uint64_t(2) << (off + 7)) - 1);
        store_units<Dst>(d, utf8_chunk<Kind>(load16(s + off), m));
        d += kShuffle.count[m] * w;
        off = later ? static_cast<unsigned>(__builtin_ctzll(later)) : n;  // past the chunk's last character
    }
    return off;
}

// Any mix of UTF-8 sequences in N (32 to 64) bytes into 16-bit units, by chunks: the characters that start
// in 8 bytes, gathered by one shuffle per byte position of them. The classes are found for all
// N bytes at once, so that the chunks do not wait on one another. Chunks start at character
// starts up to byte N - 10, so that the bytes of their characters (up to 10) lie in the
// classified bytes, and one 16-byte load within the input covers them. Returns the bytes
// taken, 0 before a byte that starts no sequence the step takes.
template <int Dst, unsigned N>
OV_SSSE3 inline unsigned utf8_mixed_block(const u8* s, const u8* se, u8*& d)
{
    constexpr size_t w = width(Dst);
    const Utf8Block<N, w == 2> blk(s);
    if (!blk.high) {
        for (unsigned i = 0; i < N; i += 16) store_bytes<Dst, false>(d + i * w, load16(s + i));
        d += N * w;
        return N;
    }
    const unsigned last = se - s >= static_cast<ptrdiff_t>(N + 6) ? N - 10 : static_cast<unsigned>(se - s) - 16;
    const unsigned off = blk.kind == 0   ? utf8_chunks<Dst, 0>(s, blk.starts, blk.n, last, d)
                         : blk.kind == 1 ? utf8_chunks<Dst, 1>(s, blk.starts, blk.n, last, d)
                                         : utf8_chunks<Dst, 2>(s, blk.starts, blk.n, last, d);
    if (off < N && ((blk.pseudo >> off) & 1)) {
        // Stopped inside a four-byte sequence: take back its high surrogate.
        d -= w;
        return off - 2;
    }
    return off;
}

template <int Dst>
OV_SSSE3 inline bool utf8_mixed(const u8*& s, const u8* se, u8*& d, u8* de)
{
    constexpr size_t w = width(Dst);
    bool moved = false;
    for (;;) {
        unsigned used;
        const u8* const before = d;
        if (se - s >= 48 && static_cast<size_t>(de - d) >= 48 * w) used = utf8_mixed_block<Dst, 48>(s, se, d);
        else if (se - s >= 32 && static_cast<size_t>(de - d) >= 32 * w) used = utf8_mixed_block<Dst, 32>(s, se, d);
        else break;
        if (!used) break;
        s += used;
        moved = true;
        // After a block of single bytes, ASCII 64 bytes at a time, widened from the loads that
        // test them.
        if (static_cast<size_t>(d - before) == used * w) {
            while (se - s >= 64 && static_cast<size_t>(de - d) >= 64 * w) {
                const __m128i a = load16(s), b = load16(s + 16), c = load16(s + 32), e = load16(s + 48);
                if (mask8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e)))) break;
                store_bytes<Dst, false>(d, a);
                store_bytes<Dst, false>(d + 16 * w, b);
                store_bytes<Dst, false>(d + 32 * w, c);
                store_bytes<Dst, false>(d + 48 * w, e);
                s += 64;
                d += 64 * w;
            }
        }
    }
    return moved;
}

// The last 64 to 79 bytes of UTF-8 input as one block of 64, which takes nearly all of them at
// once (out of line: on longer text, blocks of 48 are as fast).
template <int Dst>
OV_SSSE3 OV_NOINLINE bool utf8_last(const u8*& s, const u8* se, u8*& d)
{
    const unsigned used = utf8_mixed_block<Dst, 64>(s, se, d);
    s += used;
    return used != 0;
}

// Stores the 4 low byte values of v as 16- or 32-bit code units of Dst: 4 * width bytes.
template <int Dst>
OV_INLINE void store_bytes4(u8* d, __m128i v)
{
    static_assert(width(Dst) > 1, "16- or 32-bit units only");
    const __m128i z = _mm_setzero_si128();
    if constexpr (width(Dst) == 2) {
        store8(d, Dst == U16LE ? _mm_unpacklo_epi8(v, z) : _mm_unpacklo_epi8(z, v));
    } else {
        store16(d, Dst == U32LE ? _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, z), z)
                                : _mm_unpacklo_epi16(z, _mm_unpacklo_epi8(z, v)));
    }
}

// The in_n (up to 64) bytes at s, when all of them are ASCII, as code units of Dst at d, with
// overlapping loads and stores that write exactly in_n * width bytes. False, with nothing
// written, when a byte is not ASCII.
template <int Dst>
OV_INLINE bool ascii_exact(const u8* s, unsigned in_n, u8* d)
{
    constexpr size_t w = width(Dst);
    if (in_n >= 16) {
        const __m128i last = load16(s + in_n - 16);
        __m128i any = last;
        for (unsigned i = 0; i + 16 <= in_n; i += 16) any = _mm_or_si128(any, load16(s + i));
        if (mask8(any)) return false;
        for (unsigned i = 0; i + 16 <= in_n; i += 16) store_bytes<Dst, false>(d + i * w, load16(s + i));
        if (in_n % 16) store_bytes<Dst, false>(d + (in_n - 16) * w, last);
        return true;
    }
    if (in_n >= 8) {
        const __m128i a = load8(s), b = load8(s + in_n - 8);
        if (mask8(_mm_or_si128(a, b))) return false;
        store_bytes<Dst, true>(d, a);
        store_bytes<Dst, true>(d + (in_n - 8) * w, b);
        return true;
    }
    if (in_n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + in_n - 4, 4);
        if ((a | b) & 0x80808080u) return false;
        store_bytes4<Dst>(d, _mm_cvtsi32_si128(static_cast<int>(a)));
        store_bytes4<Dst>(d + (in_n - 4) * w, _mm_cvtsi32_si128(static_cast<int>(b)));
        return true;
    }
    for (unsigned i = 0; i < in_n; ++i)
        if (s[i] & 0x80) return false;
    for (unsigned i = 0; i < in_n; ++i) Enc<Dst>::write(d, s[i]);
    return true;
}

// The chunks of the valid prefix n of a padded block while the room takes a chunk's store;
// returns the offset past the last chunk's last character.
template <int Dst, int Kind>
OV_SSSE3 inline unsigned padded_chunks(const u8* pad, uint64_t starts, unsigned n, u8*& d, const u8* de)
{
    constexpr size_t w = width(Dst);
    unsigned off = 0;
    while (off < n && static_cast<size_t>(de - d) >= 8 * w) {
        const unsigned m = static_cast<unsigned>(starts >> off) & 0xFF;
        store_units<Dst>(d, utf8_chunk<Kind>(load16(pad + off), m));
        d += kShuffle.count[m] * w;
        const uint64_t later = off + 8 < 64 ? starts & (~uint64_t(0) << (off + 8)) : 0;
        off = later ? static_cast<unsigned>(__builtin_ctzll(later)) : n;
    }
    return off;
}

// The last in_n (1 to N) bytes of UTF-8 input as one block of N, padded with zero bytes and
// stored to a buffer so that every load of the chunks lies within it: the padding is ASCII, and
// a sequence cut off by the end of the input is invalid there and left to the character loop.
// Returns the bytes taken.
template <int Dst, unsigned N>
OV_SSSE3 inline unsigned utf8_padded(const u8* s, unsigned in_n, u8*& d, const u8* de)
{
    constexpr size_t w = width(Dst);
    __m128i v[N / 16];
    load_padded<N>(s, in_n, v);
    alignas(16) u8 pad[N + 16];
    for (unsigned i = 0; i < N / 16; ++i) store16(pad + 16 * i, v[i]);
    store16(pad + N, _mm_setzero_si128());
    const Utf8Block<N, w == 2> blk(v);
    const unsigned n = blk.high ? (blk.n < in_n ? blk.n : in_n) : in_n;
    const uint64_t prefix = n < 64 ? (uint64_t(1) << n) - 1 : ~uint64_t(0);
    const uint64_t starts = blk.high ? blk.starts & prefix : prefix;
    unsigned off = blk.kind == 0   ? padded_chunks<Dst, 0>(pad, starts, n, d, de)
                   : blk.kind == 1 ? padded_chunks<Dst, 1>(pad, starts, n, d, de)
                                   : padded_chunks<Dst, 2>(pad, starts, n, d, de);
    if (off < n && ((blk.pseudo >> off) & 1)) {
        // The room ended inside a four-byte sequence: take back its high surrogate.
        d -= w;
        off -= 2;
    }
    return off;
}

// Up to 64 bytes of UTF-8 as one padded block.
template <int Dst>
OV_SSSE3 inline unsigned utf8_short(const u8* s, unsigned in_n, u8*& d, const u8* de)
{
    return in_n <= 16   ? utf8_padded<Dst, 16>(s, in_n, d, de)
           : in_n <= 32 ? utf8_padded<Dst, 32>(s, in_n, d, de)
           : in_n <= 48 ? utf8_padded<Dst, 48>(s, in_n, d, de)
                        : utf8_padded<Dst, 64>(s, in_n, d, de);
}

// The last 64 bytes of UTF-8 input or fewer: ASCII straight into the room when it takes them
// all, else as one padded block.
template <int Dst>
OV_SSSE3 inline bool utf8_tail(const u8*& s, const u8* se, u8*& d, u8* de)
{
    constexpr size_t w = width(Dst);
    const unsigned n = static_cast<unsigned>(se - s);
    if (static_cast<size_t>(de - d) >= n * w && ascii_exact<Dst>(s, n, d)) {
        s = se;
        d += n * w;
        return true;
    }
    const unsigned used = utf8_short<Dst>(s, n, d, de);
    s += used;
    return used != 0;
}

// The UTF-8 bytes of the first k of 8 units (the others zero units) at d by two 16-byte stores
// that stay within the room: the first 16 bytes, and the 16 that end with the last byte (or the
// first 16 again). False, with nothing written, when the room does not take the bytes or is
// under 16 bytes.
OV_SSSE3 inline bool unit_pack_within(__m128i u, unsigned k, u8*& d, const u8* de)
{
    const size_t room = static_cast<size_t>(de - d);
    const UnitClasses c = unit_classes(u);
    const unsigned first = unit_bytes(c.lo);
    const unsigned bytes = first + unit_bytes(c.hi) - (8 - k);  // the zero units come last
    if (room < 16 || bytes > room) return false;
    __m128i words[2];
    unit_words(u, c.lt80, c.lt800, words);
    const __m128i a = pack_units(words[0], c.lo), b = pack_units(words[1], c.hi);
    store16(d, _mm_or_si128(a, _mm_shuffle_epi8(b, table(kShuffle.shl[first]))));
    // The last 16 bytes start before b's (b holds 12 bytes at most).
    const unsigned from = bytes > 16 ? bytes - 16 : 0;
    store16(d + from, _mm_or_si128(_mm_shuffle_epi8(a, table(kShuffle.shr[16 - from])),
                                   _mm_shuffle_epi8(b, table(kShuffle.shl[first - from]))));
    d += bytes;
    return true;
}

// The last 7 UTF-16 units of the input or fewer, padded with zero units, as one window of 8 (up
// to the first surrogate). The padding and the units after a surrogate are made zero units, one
// byte each, that the output position does not count. When the input from in_lo holds 16 bytes
// before the last unit's end, the units come from those 16 by one shift.
template <int Src>
OV_SSSE3 inline bool unit_tail(const u8*& s, const u8* se, u8*& d, u8* de, const u8* in_lo)
{
    const unsigned units = static_cast<unsigned>(se - s) / 2;
    if (!units) return false;
    const u8* const end = s + 2 * units;
    const __m128i v = end - in_lo >= 16 ? _mm_shuffle_epi8(load16(end - 16), table(kShuffle.shr[2 * units]))
                                        : load_short(s, 2 * units);
    const __m128i u = Src == U16LE ? v : swap16(v);
    const unsigned sur = surrogates(u);
    unsigned k = sur ? ctz(sur) / 2 : 8;
    if (k > units) k = units;
    if (!k) return false;
    const __m128i units_k = first_units(u, k);
    if (!(de - d >= 16 ? unit_pack_within(units_k, k, d, de) : unit_pack_into(units_k, k, d, de))) return false;
    s += 2 * k;
    return true;
}

// UTF-8 sources. A step that stops early sends the next kRetry bytes to the character loop: on
// text that changes kind every few characters a vector attempt per character costs more than
// it saves.
template <int Dst>
struct Steps<U8, Dst, kSse2> {
    static constexpr ptrdiff_t kRetry = 16;
    static OV_INLINE bool run(const u8*& s, const u8* se, u8*& d, u8* de)
    {
        if (se - s < 8) return false;
        const u8 b0 = *s;
        if (b0 < 0x80) return byte_run<Dst, high_mask>(s, se, d, de);
        if (b0 >= 0xC2 && b0 <= (width(Dst) == 1 ? 0xC3 : 0xDF)) return utf8_pairs<Dst>(s, se, d, de);
        return false;
    }
};

template <int Dst>
struct Steps<U8, Dst, kSsse3> {
    static constexpr bool kMixed = width(Dst) > 1;
    static constexpr ptrdiff_t kRetry = kMixed ? 4 : Steps<U8, Dst, kSse2>::kRetry;
    static OV_SSSE3 inline bool run(const u8*& s, const u8* se, u8*& d, u8* de)
    {
        if constexpr (kMixed) {
            if (se - s <= 64) return utf8_tail<Dst>(s, se, d, de);
            if (se - s < 80 && static_cast<size_t>(de - d) >= 64 * width(Dst))
                return utf8_last<Dst>(s, se, d);
            // Stops before a four-byte or malformed sequence, or 48 bytes or fewer before the end.
            return utf8_mixed<Dst>(s, se, d, de);
        } else {
            return Steps<U8, Dst, kSse2>::run(s, se, d, de);
        }
    }
};

// UTF-16 sources.
template <int Src, int Dst, int L>
struct Steps16 {
    static constexpr ptrdiff_t kRetry = Dst == U8 ? 0 : 16;
    static OV_INLINE bool run(const u8*& s, const u8* se, u8*& d, u8* de)
    {
        if (se - s < 16) return false;
        const uint32_t u0 = rd16<Src>(s);
        if constexpr (Dst == U8) {
            if (u0 < 0x80 && mask8(below80(load_units<Src>(s))) == 0xFFFF && unit_run<Src, below80>(s, se, d, de))
                return true;
            return unit_window<Src, false>(s, se, d, de);
        } else if constexpr (Dst == L1) {
            return u0 < 0x100 && unit_run<Src, below100>(s, se, d, de);
        } else {
            return (u0 < 0x80 || (u0 >= 0xA0 && u0 < 0x100)) && unit_run<Src, cp1252_same>(s, se, d, de);
        }
    }
};

template <int Src>
struct Steps16<Src, U8, kSsse3> {
    static constexpr ptrdiff_t kRetry = 0;
    // in_lo: where the input starts, or s.
    static OV_SSSE3 inline bool run(const u8*& s, const u8* se, u8*& d, u8* de, const u8* in_lo = nullptr)
    {
        if (se - s < 16) return unit_tail<Src>(s, se, d, de, in_lo ? in_lo : s);
        // Runs of ASCII of 16 units or more narrowed alone; else any units outside the surrogates.
        if (se - s >= 32 &&
            mask8(_mm_and_si128(below80(load_units<Src>(s)), below80(load_units<Src>(s + 16)))) == 0xFFFF &&
            unit_run<Src, below80>(s, se, d, de))
            return true;
        return unit_window<Src, true>(s, se, d, de);
    }
};

template <int Dst, int L>
struct Steps<U16LE, Dst, L> : Steps16<U16LE, Dst, L> {};
template <int Dst, int L>
struct Steps<U16BE, Dst, L> : Steps16<U16BE, Dst, L> {};

// Latin-1 and cp1252 sources: runs of bytes that map to themselves.
template <int Src, int Dst>
struct StepsBytes {
    static constexpr ptrdiff_t kRetry = 16;
    // Bytes that are not copied or widened unchanged.
    static constexpr bool kHigh = Dst == U8;
    static constexpr bool kC1 = !kHigh && (Src == CP || Dst == CP);

    static OV_INLINE bool run(const u8*& s, const u8* se, u8*& d, u8* de)
    {
        if (se - s < 8) return false;
        const u8 b0 = *s;
        if constexpr (kHigh) return b0 < 0x80 && byte_run<Dst, high_mask>(s, se, d, de);
        else if constexpr (kC1) return (b0 < 0x80 || b0 >= 0xA0) && byte_run<Dst, c1_mask>(s, se, d, de);
        else return byte_run<Dst, no_mask>(s, se, d, de);
    }
};

template <int Dst, int L>
struct Steps<L1, Dst, L> : StepsBytes<L1, Dst> {};
template <int Dst, int L>
struct Steps<CP, Dst, L> : StepsBytes<CP, Dst> {};

#endif  // __SSE2__

// ---------------------------------------------------------------------------------------------
// The common loop.

// The unread input [s, se) (a UTF-16BE source without an odd last byte) and the room [d, de)
// of a conversion as pointers; done() stores the new positions.
template <int Src>
struct Cursor {
    const u8* base;
    const u8* s;
    const u8* se;
    u8* obase;
    u8* d;
    u8* de;

    OV_INLINE Cursor(const BUF* in, const BUF* out)
        : base(reinterpret_cast<const u8*>(in->data)), s(base + in->get), se(base + in->put),
          obase(reinterpret_cast<u8*>(out->data)), d(obase ? obase + out->put : nullptr),
          de(obase && out->size > out->put ? obase + out->size : d)
    {
        if (Src == U16BE) se -= (se - s) & 1;  // an odd last byte stays unread; the result is 0
    }

    OV_INLINE void done(BUF* in, BUF* out) const
    {
        in->get = static_cast<size_t>(s - base);
        if (obase) out->put = static_cast<size_t>(d - obase);
    }
};

// One character with every check; false, with the result code, when the input ends inside it
// or the room does not take it.
template <int Src, int Dst>
OV_INLINE bool checked_char(const u8*& s, const u8* se, u8*& d, const u8* de, uint32_t flags, int32_t& rc)
{
    uint32_t cp;
    const size_t n = Dec<Src>::get(s, se, flags, cp);
    if (!n) {
        rc = OVCONV_INCOMPLETE;
        return false;
    }
    if (static_cast<size_t>(de - d) < Enc<Dst>::len(cp)) {
        rc = OVCONV_OUTPUT_FULL;
        return false;
    }
    Enc<Dst>::write(d, cp);
    s += n;
    return true;
}

// Output bytes per 4 input bytes: a bound for every character, malformed ones included.
constexpr uint8_t kSizeFactor[OVCONV_TYPE_COUNT][OVCONV_TYPE_COUNT] = {
    {4, 8, 8, 16, 16, 4, 4},  {6, 4, 4, 8, 8, 2, 2},    {6, 4, 4, 8, 8, 2, 2}, {4, 4, 4, 4, 4, 1, 1},
    {4, 4, 4, 4, 4, 1, 1},    {12, 8, 8, 16, 16, 4, 4}, {12, 8, 8, 16, 16, 4, 4}};

template <int Src, int Dst, int L>
inline int32_t loop_body(BUF* in, BUF* out, uint32_t flags)
{
    typedef Steps<Src, Dst, L> S;
    constexpr size_t f = kSizeFactor[Src][Dst];
    if (in->get >= in->put) return OVCONV_OK;
    Cursor<Src> c(in, out);
    const u8*& s = c.s;
    const u8* const se = c.se;
    u8*& d = c.d;
    u8* const de = c.de;

    int32_t rc = OVCONV_OK;
    for (;;) {
        // While the room left covers the worst case of every character that starts before fe
        // (up to 7 bytes long), characters go without room checks.
        const size_t left = static_cast<size_t>(se - s);
        const size_t covered = (static_cast<size_t>(de - d) / f) * 4;
        const size_t fast = covered > 6 ? covered - 6 : 0;
        const u8* fe = s + (left < fast ? left : fast);
        while (s < fe) {
            if constexpr (L != kLoop) {
                const u8* s0 = s;
                if (S::run(s, se, d, de) && s - s0 >= S::kRetry) continue;
                if (s >= fe) break;
            }
            // Characters up to the next block attempt (at least one): after a step that stopped
            // early, kRetry bytes.
            const u8* stop = L == kLoop ? fe : (S::kRetry < fe - s ? s + S::kRetry : fe);
            size_t n;
            do {
                uint32_t cp;
                n = Dec<Src>::get(s, se, flags, cp);
                if (!n) break;
                Enc<Dst>::write(d, cp);
                s += n;
            } while (s < stop);
            if (!n) break;
        }
        if (s >= se) break;
        // Near the end of the input or of the room: one character with every check.
        if (L != kLoop && S::run(s, se, d, de)) continue;
        if (!checked_char<Src, Dst>(s, se, d, de, flags, rc)) break;
    }
    c.done(in, out);
    return rc;
}

// Block steps from the first byte while each one takes at least kRetry bytes, then the
// character loop for what they leave.
template <int Src, int Dst, int L>
inline int32_t steps_body(BUF* in, BUF* out, uint32_t flags)
{
    typedef Steps<Src, Dst, L> S;
    if constexpr (L != kLoop) {
        if (in->get < in->put && out->data) {
            Cursor<Src> c(in, out);
            while (c.s < c.se) {
                const u8* s0 = c.s;
                if (!S::run(c.s, c.se, c.d, c.de) || c.s - s0 < S::kRetry) break;
            }
            c.done(in, out);
            if (c.s == c.se) return OVCONV_OK;
        }
    }
    return loop_body<Src, Dst, L>(in, out, flags);
}

// A whole cell in one step. ascii: an ASCII cell of up to 64 UTF-8 bytes whose 16- or 32-bit
// units fit the room (SSE2 alone, and no stack frame). run: any other cell of up to 64 UTF-8
// bytes as one padded block, or UTF-16 into UTF-8 by block steps and single characters. Both
// return true (run with the result in rc) when they finished the conversion.
template <int Src, int Dst, int L>
struct Cell {
    static constexpr bool kAscii = false;
    static constexpr bool kHas = false;
    static OV_INLINE bool ascii(BUF*, BUF*) { return false; }
    static OV_INLINE bool run(BUF*, BUF*, uint32_t, int32_t&) { return false; }
};

#ifdef __SSE2__
template <int Src, int Dst>
struct CellBody {
    static constexpr bool kAscii = Src == U8 && width(Dst) > 1;
    static constexpr bool kHas = kAscii || ((Src == U16LE || Src == U16BE) && Dst == U8);

    static OV_INLINE bool ascii(BUF* in, BUF* out)
    {
        const size_t n = in->put - in->get;
        if (n - 1 >= 64 || !out->data || out->size < out->put || out->size - out->put < n * width(Dst)) return false;
        u8* d = reinterpret_cast<u8*>(out->data) + out->put;
        if (!ascii_exact<Dst>(reinterpret_cast<const u8*>(in->data) + in->get, static_cast<unsigned>(n), d))
            return false;
        in->get = in->put;
        out->put += n * width(Dst);
        return true;
    }

    static OV_SSSE3 inline bool run(BUF* in, BUF* out, uint32_t flags, int32_t& rc)
    {
        const size_t n = in->put - in->get;
        if (!out->data || in->get >= in->put || (Src == U8 && n > 64)) return false;
        Cursor<Src> c(in, out);
        rc = OVCONV_OK;
        if constexpr (Src == U8) {
            c.s += utf8_short<Dst>(c.s, static_cast<unsigned>(n), c.d, c.de);
        } else {
            // As the character loop goes for this pair: a block step, else one character with
            // every check.
            const u8* const lo = c.s;
            while (c.s < c.se) {
                if (Steps<Src, Dst, kSsse3>::run(c.s, c.se, c.d, c.de, lo)) continue;
                if (!checked_char<Src, Dst>(c.s, c.se, c.d, c.de, flags, rc)) break;
            }
        }
        c.done(in, out);
        return Src != U8 || c.s == c.se;
    }
};

// The SSE2 level has the ASCII step alone.
template <int Src, int Dst>
struct Cell<Src, Dst, kSse2> : Cell<Src, Dst, kLoop> {
    static constexpr bool kAscii = CellBody<Src, Dst>::kAscii;
    static OV_INLINE bool ascii(BUF* in, BUF* out) { return CellBody<Src, Dst>::ascii(in, out); }
};
template <int Src, int Dst>
struct Cell<Src, Dst, kSsse3> : CellBody<Src, Dst> {};
#endif

// The cell step, then block steps and the character loop, out of line so that an ASCII cell
// that Cell::ascii takes skips their setup.
template <int Src, int Dst, int L>
inline int32_t rest_body(BUF* in, BUF* out, uint32_t flags)
{
    if constexpr (Cell<Src, Dst, L>::kHas) {
        int32_t rc;
        if (Cell<Src, Dst, L>::run(in, out, flags, rc)) return rc;
    }
    return steps_body<Src, Dst, L>(in, out, flags);
}

template <int Src, int Dst, int L>
OV_NOINLINE OV_FLATTEN int32_t convert_rest(BUF* in, BUF* out, uint32_t flags)
{
    return rest_body<Src, Dst, L>(in, out, flags);
}

#ifdef __SSE2__
template <int Src, int Dst>
OV_SSSE3 OV_NOINLINE OV_FLATTEN int32_t convert_rest_ssse3(BUF* in, BUF* out, uint32_t flags)
{
    return rest_body<Src, Dst, kSsse3>(in, out, flags);
}
#endif

template <int Src, int Dst, int L>
inline int32_t convert_body(BUF* in, BUF* out, uint32_t flags)
{
    if constexpr (Cell<Src, Dst, L>::kAscii) {
        if (Cell<Src, Dst, L>::ascii(in, out)) return OVCONV_OK;
    }
#ifdef __SSE2__
    if constexpr (L == kSsse3) return convert_rest_ssse3<Src, Dst>(in, out, flags);
    else
#endif
        return convert_rest<Src, Dst, L>(in, out, flags);
}

template <int Src, int Dst, int L>
OV_FLATTEN int32_t convert(BUF* in, BUF* out, uint32_t flags)
{
    return convert_body<Src, Dst, L>(in, out, flags);
}

#ifdef __SSE2__
template <int Src, int Dst>
OV_SSSE3 OV_FLATTEN int32_t convert_ssse3(BUF* in, BUF* out, uint32_t flags)
{
    return convert_body<Src, Dst, kSsse3>(in, out, flags);
}
#endif

template <int Src, int Dst, int L>
constexpr OVCONV_FUNC pick()
{
    if constexpr (!ovconv_has_proc(Src, Dst)) return nullptr;
#ifdef __SSE2__
    else if constexpr (L == kSsse3) return &convert_ssse3<Src, Dst>;
    else return &convert<Src, Dst, L>;
#else
    else if constexpr (L == kLoop) return &convert<Src, Dst, L>;
    else return nullptr;
#endif
}

#define ORVEX_OVCONV_ROW(S)                                                                       \
    {                                                                                             \
        pick<S, U8, L>(), pick<S, U16LE, L>(), pick<S, U16BE, L>(), pick<S, U32LE, L>(),          \
            pick<S, U32BE, L>(), pick<S, L1, L>(), pick<S, CP, L>()                               \
    }

template <int L>
constexpr OVCONV_FUNC kProcs[OVCONV_TYPE_COUNT][OVCONV_TYPE_COUNT] = {
    ORVEX_OVCONV_ROW(U8),    ORVEX_OVCONV_ROW(U16LE), ORVEX_OVCONV_ROW(U16BE), ORVEX_OVCONV_ROW(U32LE),
    ORVEX_OVCONV_ROW(U32BE), ORVEX_OVCONV_ROW(L1),    ORVEX_OVCONV_ROW(CP)};
#undef ORVEX_OVCONV_ROW

// The best level this build and processor offer (also when asked during static initialisation).
int best_level()
{
#ifdef __SSE2__
    static const int level = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3")) ? kSsse3 : kSse2;
    return level;
#else
    return kLoop;
#endif
}

// A type pair as table indexes; null for none. Invalid types are a broken caller invariant.
bool indexes(OVCONV_TYPE src, OVCONV_TYPE dst, uint32_t& s, uint32_t& d)
{
    s = static_cast<uint32_t>(src);
    d = static_cast<uint32_t>(dst);
    if (s == OVCONV_TYPE_COUNT) return false;
    if (s > OVCONV_TYPE_COUNT || d > OVCONV_TYPE_COUNT)
        TABORT("Should never get here! src=%d dst=%d", static_cast<int>(src), static_cast<int>(dst));
    return d != OVCONV_TYPE_COUNT;
}

OVCONV_FUNC lookup(int level, uint32_t s, uint32_t d)
{
    switch (level) {
        case kLoop: return kProcs<kLoop>[s][d];
        case kSse2: return kProcs<kSse2>[s][d];
        default: return kProcs<kSsse3>[s][d];
    }
}

struct Sub {
    const char* bytes;
    size_t len;
};

const Sub subs[OVCONV_TYPE_COUNT] = {{"\xEF\xBF\xBD", 3}, {"\xFD\xFF", 2}, {"\xFF\xFD", 2},
                                     {"\xFD\xFF\x00\x00", 4}, {"\x00\x00\xFF\xFD", 4}, {"\x1A", 1},
                                     {"\x1A", 1}};

inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
    return *a == *b;
}

#undef OV_INLINE
#undef OV_NOINLINE
#undef OV_SSSE3
#undef OV_FLATTEN

}  // namespace

OVCONV_FUNC ovconv_proc(OVCONV_TYPE in_src, OVCONV_TYPE in_dst)
{
    uint32_t s, d;
    return indexes(in_src, in_dst, s, d) ? lookup(best_level(), s, d) : nullptr;
}

OVCONV_FUNC ovconv_proc_impl(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, OVCONV_IMPL in_impl)
{
    uint32_t s, d;
    if (static_cast<uint32_t>(in_impl) > static_cast<uint32_t>(best_level()) || !indexes(in_src, in_dst, s, d))
        return nullptr;
    return lookup(in_impl, s, d);
}

namespace {

// The converter of each pair for the one-shot forms, looked up on first use: the processor's
// level does not change, so threads that race on the first use store the same value. It is the
// converter past the ASCII cell step, which the one-shot form takes itself where the pair has one.
template <int Src, int Dst>
std::atomic<OVCONV_FUNC> g_final{nullptr};

template <int Src, int Dst>
__attribute__((noinline)) OVCONV_FUNC final_lookup()
{
#ifdef __SSE2__
    const OVCONV_FUNC f = best_level() == kSsse3 ? &convert_rest_ssse3<Src, Dst> : &convert_rest<Src, Dst, kSse2>;
#else
    const OVCONV_FUNC f = &convert_rest<Src, Dst, kLoop>;
#endif
    g_final<Src, Dst>.store(f, std::memory_order_relaxed);
    return f;
}

}  // namespace

template <OVCONV_TYPE Src, OVCONV_TYPE Dst>
int32_t ovconv_proc_icu69_final(BUF* in_src, BUF* io_dst)
{
    static_assert(ovconv_has_proc(Src, Dst), "no converter for this pair");
#ifdef __SSE2__
    if constexpr (Cell<Src, Dst, kSse2>::kAscii) {
        if (Cell<Src, Dst, kSse2>::ascii(in_src, io_dst)) return OVCONV_OK;
    }
#endif
    OVCONV_FUNC f = g_final<Src, Dst>.load(std::memory_order_relaxed);
    if (__builtin_expect(!f, 0)) f = final_lookup<Src, Dst>();
    return f(in_src, io_dst, OVCONV_FLAG_FINAL | OVCONV_FLAG_ICU69);
}

#define ORVEX_OVCONV_FINAL(S, D) template int32_t ovconv_proc_icu69_final<S, D>(BUF*, BUF*);
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_UTF16LE)
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_UTF16BE)
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_UTF32LE)
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_UTF32BE)
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_LATIN1)
ORVEX_OVCONV_FINAL(OVCONV_UTF8, OVCONV_CP1252)
ORVEX_OVCONV_FINAL(OVCONV_UTF16LE, OVCONV_UTF8)
ORVEX_OVCONV_FINAL(OVCONV_UTF16LE, OVCONV_LATIN1)
ORVEX_OVCONV_FINAL(OVCONV_UTF16LE, OVCONV_CP1252)
ORVEX_OVCONV_FINAL(OVCONV_UTF16BE, OVCONV_UTF8)
ORVEX_OVCONV_FINAL(OVCONV_UTF16BE, OVCONV_LATIN1)
ORVEX_OVCONV_FINAL(OVCONV_UTF16BE, OVCONV_CP1252)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_UTF8)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_UTF16LE)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_UTF16BE)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_UTF32LE)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_UTF32BE)
ORVEX_OVCONV_FINAL(OVCONV_LATIN1, OVCONV_CP1252)
ORVEX_OVCONV_FINAL(OVCONV_CP1252, OVCONV_UTF8)
ORVEX_OVCONV_FINAL(OVCONV_CP1252, OVCONV_UTF16LE)
ORVEX_OVCONV_FINAL(OVCONV_CP1252, OVCONV_UTF16BE)
ORVEX_OVCONV_FINAL(OVCONV_CP1252, OVCONV_LATIN1)
#undef ORVEX_OVCONV_FINAL

uint32_t ovconv_size(OVCONV_TYPE in_src, OVCONV_TYPE in_dst, uint32_t in_n)
{
    const uint32_t s = static_cast<uint32_t>(in_src), d = static_cast<uint32_t>(in_dst);
    if (s >= OVCONV_TYPE_COUNT || d >= OVCONV_TYPE_COUNT) return 0xFFFFFFFFu;
    const uint32_t f = kSizeFactor[s][d];
    if (0xFFFFFFFCu / f < in_n) return 0xFFFFFFFFu;
    return (in_n * f + 3) / 4;
}

int32_t ovconv_sub(OVCONV_TYPE in_dst, BUF* io_dst)
{
    if (static_cast<uint32_t>(in_dst) >= OVCONV_TYPE_COUNT)
        TABORT("Assertion failed: %s", "(uint)dst < OVCONV_TYPE_COUNT");
    const Sub& sub = subs[in_dst];
    _buf_fit(io_dst, sub.len);
    std::memcpy(io_dst->data + io_dst->put, sub.bytes, sub.len);
    io_dst->put += sub.len;
    return 0;
}

int32_t str2ovconv(const char* in_name)
{
    static const struct {
        const char* name;
        int32_t type;
    } names[] = {{"utf-8", U8},       {"utf8", U8},         {"utf-16", U16LE},    {"utf16", U16LE},
                 {"utf-16le", U16LE}, {"utf16le", U16LE},   {"utf-16be", U16BE},  {"utf16be", U16BE},
                 {"utf-32", U32LE},   {"utf32", U32LE},     {"utf-32le", U32LE},  {"utf32le", U32LE},
                 {"utf-32be", U32BE}, {"utf32be", U32BE},   {"latin1", L1},       {"iso-8859-1", L1},
                 {"iso8859-1", L1},   {"cp1252", CP},       {"ms-ansi", CP},      {"msansi", CP}};
    if (!in_name) return -1;
    for (const auto& n : names)
        if (same_name(in_name, n.name)) return n.type;
    return -1;
}

}  // namespace Orvex
