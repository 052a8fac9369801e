// Fast number-to-text writers: integers and modp_dtoa3 write their digits from the left, modp_dtoa and
// modp_dtoa2 least significant first and then reverse the text in place.
#include "orvextools/modp.h"

#include "orvextools/digits.h"
#include "orvextools/rounded_digits.h"
#include "orvextools/shortcopy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MODP_WIDE_LANES 1
#endif


namespace {

const double s_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const double s_pow10neg[] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                             1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                             1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
const double s_threshold = 2147483647.0;

const int s_textMax = 25;  // buffer size of modp_dtoa3

void strreverse(char* begin, char* end) {
    while (end > begin) {
        char c = *end;
        *end-- = *begin;
        *begin++ = c;
    }
}

template <typename U>
char* WriteDigits(U value, char* out) {
    do {
        *out++ = static_cast<char>('0' + value % 10);
    } while (value /= 10);
    return out;
}

// ---- exact arithmetic for the round-trip guard (portable: no 128-bit type needed) -----------

struct U128 {
    uint64_t hi;
    uint64_t lo;
};

#if defined(__SIZEOF_INT128__)
// The compiler's 128-bit integer where it has one; the portable forms below otherwise.
typedef unsigned __int128 Native128;

inline Native128 ToNative(U128 x) { return (static_cast<Native128>(x.hi) << 64) | x.lo; }
inline U128 FromNative(Native128 x) { return U128{static_cast<uint64_t>(x >> 64), static_cast<uint64_t>(x)}; }

inline U128 Mul64(uint64_t a, uint64_t b) { return FromNative(static_cast<Native128>(a) * b); }
// Shifts of 0 to 127 places.
inline U128 Shl(U128 x, unsigned s) { return FromNative(ToNative(x) << s); }
inline U128 Shr(U128 x, unsigned s) { return FromNative(ToNative(x) >> s); }
inline bool Less(U128 a, U128 b) { return ToNative(a) < ToNative(b); }
inline U128 Sub(U128 a, U128 b) { return FromNative(ToNative(a) - ToNative(b)); }
#else
U128 Mul64(uint64_t a, uint64_t b) {
    uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    U128 r;
    r.lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
    r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    return r;
}

U128 Shl(U128 x, unsigned s) {
    if (s == 0)
        return x;
    if (s >= 64)
        return U128{x.lo << (s - 64), 0};
    return U128{(x.hi << s) | (x.lo >> (64 - s)), x.lo << s};
}

U128 Shr(U128 x, unsigned s) {
    if (s == 0)
        return x;
    if (s >= 64)
        return U128{0, x.hi >> (s - 64)};
    return U128{x.hi >> s, (x.lo >> s) | (x.hi << (64 - s))};
}

bool Less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

U128 Sub(U128 a, U128 b) {
    U128 r{a.hi - b.hi, a.lo - b.lo};
    if (a.lo < b.lo)
        --r.hi;
    return r;
}
#endif

// Both differences, then the one that did not wrap.
U128 AbsDiff(U128 a, U128 b) {
    const U128 up = Sub(b, a);
    const U128 down = Sub(a, b);
    return Less(a, b) ? up : down;
}

const uint64_t s_pow5[] = {1ull,
                           5ull,
                           25ull,
                           125ull,
                           625ull,
                           3125ull,
                           15625ull,
                           78125ull,
                           390625ull,
                           1953125ull,
                           9765625ull,
                           48828125ull,
                           244140625ull,
                           1220703125ull,
                           6103515625ull,
                           30517578125ull,
                           152587890625ull,
                           762939453125ull,
                           3814697265625ull,
                           19073486328125ull,
                           95367431640625ull,
                           476837158203125ull,
                           2384185791015625ull,
                           11920928955078125ull,
                           59604644775390625ull,
                           298023223876953125ull,
                           1490116119384765625ull,
                           7450580596923828125ull};

int BiasedExponent(double in_value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return static_cast<int>((bits >> 52) & 0x7FF);
}

// The fraction digits of `r` (0 <= r < 1, a fraction part of `v`) scaled by 10^f, when the
// double product moved them so far that the text would no longer read back as `v`: then the
// correctly rounded digits (same tie rule), else `in_frac` unchanged.
uint64_t GuardRoundTrip(double in_v, double in_r, int in_f, uint64_t in_frac) {
    // v is normal: its unit in the last place is 2^(biased exponent - 1075).
    const int vBiased = BiasedExponent(in_v);
    int ulpExp = vBiased - 1075;
    // r is a multiple of v's unit in the last place: r = mr * 2^ulpExp exactly, its significand
    // shifted by the exponents' difference (r < v, and r is normal or 0).
    uint64_t mr = 0;
    if (in_r != 0) {
        uint64_t bits = 0;
        std::memcpy(&bits, &in_r, sizeof(bits));
        mr = ((bits & 0xFFFFFFFFFFFFFull) | (1ull << 52)) >> (vBiased - BiasedExponent(in_r));
    }
    int s = -(ulpExp + in_f);  // x = r * 10^f = (mr * 5^f) / 2^s
    if (s <= 0 || s >= 127)
        return in_frac;
    U128 n = Mul64(mr, s_pow5[in_f]);
    // Text and value differ by less than half a unit of v: |frac * 2^s - n| * 2 < 5^f.
    U128 diff = AbsDiff(Shl(U128{0, in_frac}, static_cast<unsigned>(s)), n);
    if (diff.hi < (1ull << 63) && Less(Shl(diff, 1), U128{0, s_pow5[in_f]}))
        return in_frac;
    U128 q = Shr(n, static_cast<unsigned>(s));
    U128 rem = Sub(n, Shl(q, static_cast<unsigned>(s)));
    U128 half = Shl(U128{0, 1}, static_cast<unsigned>(s - 1));
    uint64_t frac = q.lo;
    if (Less(half, rem) || (!Less(rem, half) && !Less(half, rem) && (frac == 0 || (frac & 1))))
        ++frac;
    return frac;
}

// printf's "%.*g" (general) or "%.*e" (scientific) as the C locale has it, whatever the process's
// locale.
int CFormat(double in_value, char* out_buf, std::chars_format in_format, int in_precision) {
    const std::to_chars_result end = std::to_chars(out_buf, out_buf + s_textMax - 1, in_value, in_format, in_precision);
    if (std::errc() != end.ec) {
        *out_buf = '\0';
        return -1;
    }
    *end.ptr = '\0';
    return static_cast<int>(end.ptr - out_buf);
}

// Writes count digits as d.ddd and the exponent of at least in_exponentDigits (2 or 3) digits;
// gives the end.
char* WriteScientific(uint64_t in_digits, int32_t in_count, int32_t in_exponent, int in_exponentDigits, char* out_text) {
    // The digits one place on, then the first moved before the point.
    Orvex::WriteDecimalDigits(in_digits, out_text + 1, in_count);
    out_text[0] = out_text[1];
    if (in_count > 1) {
        out_text[1] = '.';
        out_text += in_count + 1;
    } else {
        ++out_text;
    }
    *out_text++ = 'e';
    *out_text++ = in_exponent < 0 ? '-' : '+';
    const uint32_t magnitude = static_cast<uint32_t>(in_exponent < 0 ? -in_exponent : in_exponent);
    if (magnitude >= 100 || in_exponentDigits > 2)
        *out_text++ = static_cast<char>('0' + magnitude / 100);
    Orvex::WriteDigitPair(magnitude % 100, out_text);
    return out_text + 2;
}

// "%.*g" of a finite value other than zero from its rounded digits; -1 when they cannot be had so.
int GeneralFromDigits(double in_value, char* out_buf, int in_precision) {
    uint64_t digits = 0;
    int32_t exponent = 0;
    if (!Orvex::RoundedDigits(std::fabs(in_value), in_precision, digits, exponent))
        return -1;
    int32_t count = in_precision;
    Orvex::DropTrailingZeros(digits, count);
    char* w = out_buf;
    if (in_value < 0)
        *w++ = '-';
    if (exponent < -4 || exponent >= in_precision) {
        w = WriteScientific(digits, count, exponent, 2, w);
    } else if (exponent >= 0) {
        // exponent + 1 integer digits, the zeros the digits leave out among them.
        const int32_t integral = exponent + 1;
        const int32_t written = count < integral ? count : integral;
        char text[24];
        Orvex::WriteDecimalDigits(digits, text, count);
        std::memcpy(w, text, static_cast<size_t>(written));
        std::memset(w + written, '0', static_cast<size_t>(integral - written));
        w += integral;
        if (count > integral) {
            *w++ = '.';
            std::memcpy(w, text + integral, static_cast<size_t>(count - integral));
            w += count - integral;
        }
    } else {
        *w++ = '0';
        *w++ = '.';
        std::memset(w, '0', static_cast<size_t>(-exponent - 1));
        w += -exponent - 1;
        Orvex::WriteDecimalDigits(digits, w, count);
        w += count;
    }
    *w = '\0';
    return static_cast<int>(w - out_buf);
}

int GFormat(double in_value, char* out_buf, int in_precision) {
    if (in_value != 0 && in_precision >= 1) {
        const int length = GeneralFromDigits(in_value, out_buf, in_precision);
        if (length >= 0)
            return length;
    }
    return CFormat(in_value, out_buf, std::chars_format::general, in_precision);
}


// The zeros after the point of a magnitude below 1 (up to 22), against the table of powers.
int ZerosAfterPoint(double in_mag) {
    int zeros = 0;
    while (zeros < 22 && in_mag < s_pow10neg[zeros + 1])
        ++zeros;
    return zeros;
}

// Where a fraction part rounds up: past a half (the least double above it), and from it.
const double s_roundingFrom[] = {0x1.0000000000001p-1, 0.5};

// The powers 10^-6 to 10^16 as doubles, those below 1 as s_pow10neg has them.
constexpr double s_fixedPowers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                    1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// The biased exponents of the fixed route's magnitudes, 2^-20 to 2^31, and of the magnitudes
// below 2^53 whose texts modp_dtoa17_from_text tells.
constexpr int FIXED_BIASED_MIN = 1023 - 20;
constexpr int FIXED_BIASED_MAX = 1023 + 30;
constexpr int TOLD_BIASED_MAX = 1023 + 52;

// For each of those exponents, with the estimate E = floor(log10(2) e) of its binary exponent e:
// 16 - E, and the power 10^(E + 1) from which a magnitude has one fraction digit less.
struct FixedScale {
    double from[TOLD_BIASED_MAX - FIXED_BIASED_MIN + 1];
    int8_t digits[TOLD_BIASED_MAX - FIXED_BIASED_MIN + 1];
};

constexpr FixedScale MakeFixedScale() {
    FixedScale scale{};
    for (int biased = FIXED_BIASED_MIN; biased <= TOLD_BIASED_MAX; ++biased) {
        const int estimate = ((biased - 1023) * 78913) >> 18;
        scale.from[biased - FIXED_BIASED_MIN] = s_fixedPowers[estimate + 7];
        scale.digits[biased - FIXED_BIASED_MIN] = static_cast<int8_t>(16 - estimate);
    }
    return scale;
}

constexpr FixedScale s_fixedScale = MakeFixedScale();

// The fixed form's fraction digits of a magnitude of 10^-6 to 2^53 of the biased exponent given:
// 16 less the decimal exponent of its first digit, 16 - E or one less (below 1 as
// ZerosAfterPoint counts the zeros after the point, against the inexact powers: a magnitude from
// the double 10^-k on, which may lie below 10^-k, has an estimate of -k - 1 at least). Both from
// one look-up by the exponent, without a branch on the magnitude's side of 1.
inline int FixedFractionDigits(double in_mag, int in_biased) {
    const int at = in_biased - FIXED_BIASED_MIN;
    return s_fixedScale.digits[at] - static_cast<int>(in_mag >= s_fixedScale.from[at]);
}

// The fixed form's f fraction digits of a magnitude with the integer part given, by the double
// product rounded half to even (0 rounds up from a half).
inline uint64_t ProductFraction(double in_mag, uint64_t in_whole, int in_f) {
    // The integer part (below 2^53) converted as a signed one, which needs no test of its top bit.
    const double t = (in_mag - static_cast<double>(static_cast<int64_t>(in_whole))) * s_pow10[in_f];
    // The digits (below 10^17) by signed conversions, which need no range test.
    const int64_t digits = static_cast<int64_t>(t);
    const uint64_t frac = static_cast<uint64_t>(digits);
    const double diff = t - static_cast<double>(digits);
    // Without a branch (the digits of neighbouring cells round either way alike often), by one
    // comparison: from a half where a tie rounds up, else from the least double above it.
    const double from = s_roundingFrom[static_cast<unsigned>((frac == 0) | (frac & 1))];
    return frac + (diff >= from ? 1 : 0);
}

// ProductFraction's digits by a shorter way for a product that lies the same side of 2^52 from
// value to value (a column's told texts; the fixed route's products below 1 lie either side):
// below 2^52 the sum with 2^52 is the product rounded to a whole number, half to even, and from
// 2^52 on it is whole. Then one signed conversion, not a conversion and its way back for the part
// below the digits.
inline uint64_t ProductFractionNearest(double in_mag, uint64_t in_whole, int in_f) {
    const double t = (in_mag - static_cast<double>(static_cast<int64_t>(in_whole))) * s_pow10[in_f];
    constexpr double WHOLE_FROM = 4503599627370496.0;
    const double nearest = t < WHOLE_FROM ? (t + WHOLE_FROM) - WHOLE_FROM : t;
    return static_cast<uint64_t>(static_cast<int64_t>(nearest)) + (t == 0.5 ? 1 : 0);
}

// ---- the 17-digit route --------------------------------------------------------------------

// 10^k = (hi 2^64 + lo + d) 2^exp2 with 2^127 <= hi 2^64 + lo and 0 <= d < 1; d = 0 where exact.
struct PowerOfTen {
    uint64_t hi;
    uint64_t lo;
    int32_t exp2;
    bool exact;
};

// 10^(16 - E) for the decimal exponent E of any double but zero, or one less than it.
constexpr int POWER_MIN = -292;
constexpr int POWER_MAX = 341;

// A number of 1280 bits in 32-bit limbs, the lowest first: the table is made when compiled.
struct WideNumber {
    uint32_t limbs[40];
};
constexpr int WIDE_LIMBS = 40;

constexpr void MultiplyByTen(WideNumber& io_number) {
    uint64_t carry = 0;
    for (int i = 0; i < WIDE_LIMBS; ++i) {
        const uint64_t product = uint64_t{io_number.limbs[i]} * 10 + carry;
        io_number.limbs[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
}

// The quotient by ten, rounded down.
constexpr void DivideByTen(WideNumber& io_number) {
    uint64_t rest = 0;
    for (int i = WIDE_LIMBS - 1; i >= 0; --i) {
        const uint64_t part = (rest << 32) | io_number.limbs[i];
        io_number.limbs[i] = static_cast<uint32_t>(part / 10);
        rest = part % 10;
    }
}

constexpr uint64_t BitAt(const WideNumber& in_number, int in_at) {
    return in_at < 0 ? 0 : (in_number.limbs[in_at / 32] >> (in_at % 32)) & 1u;
}

// The number's leading 128 bits (those below its lowest bit zeros), as a power of ten that is the
// number times 2^in_scale.
constexpr PowerOfTen Leading(const WideNumber& in_number, int in_scale) {
    int top = WIDE_LIMBS - 1;
    while (in_number.limbs[top] == 0)
        --top;
    int length = top * 32 + 32;
    while (BitAt(in_number, length - 1) == 0)
        --length;
    const int from = length - 128;
    PowerOfTen power{0, 0, from + in_scale, true};
    for (int i = 0; i < 128; ++i) {
        if (i < 64)
            power.lo |= BitAt(in_number, from + i) << i;
        else
            power.hi |= BitAt(in_number, from + i) << (i - 64);
    }
    for (int limb = 0; limb * 32 < from; ++limb) {
        const int below = from - limb * 32;
        const uint32_t mask = below >= 32 ? ~0u : (1u << below) - 1;
        if ((in_number.limbs[limb] & mask) != 0)
            power.exact = false;
    }
    return power;
}

struct PowerTable {
    PowerOfTen at[POWER_MAX - POWER_MIN + 1];
};

// Ten's powers from 1 up by exact products; 10^-j as floor(2^1279 / 10^j), which dividing by ten j
// times gives (each quotient rounded down), times 2^-1279.
constexpr PowerTable MakePowers() {
    PowerTable table{};
    WideNumber up{};
    up.limbs[0] = 1;
    for (int k = 0; k <= POWER_MAX; ++k) {
        table.at[k - POWER_MIN] = Leading(up, 0);
        MultiplyByTen(up);
    }
    WideNumber down{};
    down.limbs[WIDE_LIMBS - 1] = 0x80000000u;
    for (int j = 1; j <= -POWER_MIN; ++j) {
        DivideByTen(down);
        table.at[-j - POWER_MIN] = Leading(down, -(WIDE_LIMBS * 32 - 1));
        table.at[-j - POWER_MIN].exact = false;
    }
    return table;
}

constexpr PowerTable s_powers = MakePowers();
static_assert(s_powers.at[0 - POWER_MIN].hi == (1ull << 63) && s_powers.at[0 - POWER_MIN].exp2 == -127, "10^0");
static_assert(s_powers.at[55 - POWER_MIN].exact && !s_powers.at[56 - POWER_MIN].exact, "exact to 5^55");

// By the biased exponent of a normal value, the 17-digit route's power of ten, 10^(16 - E) for
// the estimate E of its decimal exponent: its high word, and the shift that leaves the digits in
// the top word of the product with the significand moved to the top bit. One look-up by the
// exponent itself, which does not wait for the estimate.
struct PowerHead {
    uint64_t hi;
    int64_t shift;
};

struct PowerHeads {
    PowerHead at[2047];
};

constexpr PowerHeads MakePowerHeads() {
    PowerHeads heads{};
    for (int biased = 1; biased <= 2046; ++biased) {
        const int q = biased - 1075;
        const int estimate = ((q + 52) * 78913) >> 18;
        const PowerOfTen& power = s_powers.at[16 - estimate - POWER_MIN];
        heads.at[biased] = PowerHead{power.hi, (-128 - q + 11) - power.exp2};
    }
    return heads;
}

constexpr PowerHeads s_powerHeads = MakePowerHeads();

// The exponent form's exponents, -324 to 308: each as "e", its sign and digits, at least two
// (the first table) or three (the second): its first four characters, its last and the
// terminator, and its length.
constexpr int EXPONENT_MIN = -324;
constexpr int EXPONENT_MAX = 308;

struct alignas(8) ExponentText {
    char head[4];
    char tail[2];
    uint8_t length;
};

struct ExponentTexts {
    ExponentText at[2][EXPONENT_MAX - EXPONENT_MIN + 1];
};

constexpr ExponentTexts MakeExponentTexts() {
    ExponentTexts texts{};
    for (int three = 0; three < 2; ++three) {
        for (int e = EXPONENT_MIN; e <= EXPONENT_MAX; ++e) {
            const int magnitude = e < 0 ? -e : e;
            const int length = (three != 0 || magnitude >= 100) ? 5 : 4;
            char text[6] = {'e', e < 0 ? '-' : '+', 0, 0, 0, 0};
            if (length == 5)
                text[2] = static_cast<char>('0' + magnitude / 100);
            text[length - 2] = static_cast<char>('0' + magnitude / 10 % 10);
            text[length - 1] = static_cast<char>('0' + magnitude % 10);
            ExponentText& entry = texts.at[three][e - EXPONENT_MIN];
            for (int i = 0; i < 4; ++i)
                entry.head[i] = text[i];
            entry.tail[0] = text[length - 1];
            entry.tail[1] = '\0';
            entry.length = static_cast<uint8_t>(length);
        }
    }
    return texts;
}

constexpr ExponentTexts s_exponentTexts = MakeExponentTexts();

// The texts of exponents of at least in_exponentDigits digits, indexed by the exponent.
inline const ExponentText* ExponentTextsOf(int in_exponentDigits) {
    return s_exponentTexts.at[in_exponentDigits > 2 ? 1 : 0] - EXPONENT_MIN;
}

#ifdef __SSE2__
// The fixed form's lanes from 16 bytes at s_pointLanes + 32 - W for W integer digits (0 to 17):
// those below W set; from 1 byte before, those up to W; from 48 bytes on, the point in lane W.
alignas(16) const char s_pointLanes[96] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
#endif

// Copies in_count (0 to 17) of the 17 digits of a text from digit in_first: in_low holds digits 0
// to 15 and in_high digits 1 to 16, each stored in one block, and every block read here lies in
// one of them (so that the stores hand their bytes on to the reads).
__attribute__((always_inline)) inline void CopyDigits(
    char* out_text, const char* in_low, const char* in_high, int32_t in_first, int32_t in_count) {
    const auto from = [in_low, in_high](int32_t in_at) { return in_at == 0 ? in_low : in_high + in_at - 1; };
    const auto copy = [&](size_t in_block) {
        const int32_t back = in_first + in_count - static_cast<int32_t>(in_block);
        char front[16];
        char last[16];
        std::memcpy(front, from(in_first), in_block);
        std::memcpy(last, from(back), in_block);
        std::memcpy(out_text, front, in_block);
        std::memcpy(out_text + in_count - static_cast<int32_t>(in_block), last, in_block);
    };
    if (in_count >= 16)
        copy(16);
    else if (in_count >= 8)
        copy(8);
    else if (in_count >= 4)
        copy(4);
    else if (in_count > 0)
        Orvex::CopyShort(out_text, from(in_first), static_cast<size_t>(in_count));
}

// The texts of D 10^(E - 16) for 17 digits D (10^16 <= D < 10^17) with their terminators from the
// digits' blocks (as WriteSeventeenDigitBlocks writes them; in_count digits are left without the
// trailing zeros): the exponent form with the exponents' texts in_exponents (ExponentTextsOf's), the
// fixed form of E of 0 to 16 and that of E of -7 to -1. The trailing zeros of the digits are left
// out (and the point where none are left); each gives the terminator. Nothing is written past it.
__attribute__((always_inline)) inline char* ExponentText17(const char* in_low, const char* in_high, int32_t in_count,
    char in_first, int32_t in_exponent, const ExponentText* in_exponents, char* out_text) {
    char* w = out_text;
    // The point goes in either way, the exponent over it where no digit follows. From 12
    // digits on the exponent (of four characters at least) ends past the block of the
    // digits after the point, which then goes whole.
    w[0] = in_first;
    w[1] = '.';
    if (in_count >= 12) {
        std::memcpy(w + 2, in_high, 16);
        w += in_count + 1;
    } else {
        CopyDigits(w + 2, in_low, in_high, 1, in_count - 1);
        w += in_count + (in_count > 1 ? 1 : 0);
    }
    // The first four characters, then the last and the terminator over or past the fourth.
    const ExponentText text = in_exponents[in_exponent];
    std::memcpy(w, text.head, 4);
    std::memcpy(w + text.length - 1, text.tail, 2);
    return w + text.length;
}

__attribute__((always_inline)) inline char* WholeText17(
    const char* in_low, const char* in_high, int32_t in_count, int32_t in_exponent, char* out_text) {
    char* w = out_text;
    const int32_t whole = in_exponent + 1;
#ifdef __SSE2__
    // A text of 16 to 18 bytes without a branch on where its point is: its first 16 bytes as
    // one block of lanes (the digits before the point, the point, those after it one lane on),
    // then its last three and the terminator as one word, which ends at the terminator. The
    // lanes are told by the integer digits alone, not by the digits' count: a text of 16
    // bytes or more without a point has at least 16 integer digits, which fill the block.
    const bool point = in_count > whole;
    const int32_t length = point ? in_count + 1 : whole;
    if (length >= 16) {
        const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_low));
        const char* const at = s_pointLanes + 32 - whole;
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i through = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
        const __m128i dot = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48));
        const __m128i front = _mm_or_si128(_mm_or_si128(_mm_and_si128(before, digits), dot),
            _mm_andnot_si128(through, _mm_slli_si128(digits, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), front);
        // Bytes 12 to 17 of the text: byte 16 is the point after 16 integer digits, the 17th
        // digit after 17, else the 16th digit; byte 17 (where there is one) the 17th digit.
        // Bytes from the text's end on are left out.
        const uint64_t last = static_cast<unsigned char>(in_high[15]);
        const uint64_t sixteenth = whole == 16 ? static_cast<uint64_t>('.')
                                               : (whole == 17 ? last
                                                              : static_cast<uint64_t>(static_cast<unsigned char>(in_low[15])));
        const uint64_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(front, 12))) |
            (sixteenth << 32) | (last << 40);
        const uint32_t end = static_cast<uint32_t>(tail >> (8 * (length - 15))) & 0xFFFFFFu;
        std::memcpy(w + length - 3, &end, 4);
        return w + length;
    }
#endif
    // A text of 16 bytes at least with digits after the point takes the first 16 digits as
    // one block, the point and those after it over them.
    if (in_count >= 15 && in_count > whole)
        std::memcpy(w, in_low, 16);
    else
        CopyDigits(w, in_low, in_high, 0, whole);
    w += whole;
    if (in_count > whole) {
        *w++ = '.';
        CopyDigits(w, in_low, in_high, whole, in_count - whole);
        w += in_count - whole;
    }
    *w = '\0';
    return w;
}

__attribute__((always_inline)) inline char* FractionText17(
    const char* in_low, const char* in_high, int32_t in_count, int32_t in_exponent, char* out_text) {
    char* w = out_text;
    // "0." and the zeros after the point, then the digits.
    const int32_t lead = 1 - in_exponent;
    if (in_count >= 16) {
        // The first 16 digits and the last 16 one place on, as the blocks have them: where
        // the 16th is the last, the terminator goes over the 17th.
        std::memcpy(w, "0.000000", 8);
        std::memcpy(w + lead, in_low, 16);
        std::memcpy(w + lead + 1, in_high, 16);
        w[lead + in_count] = '\0';
        return w + lead + in_count;
    }
    if (lead + in_count >= 8) {
        std::memcpy(w, "0.000000", 8);
    } else {
        w[0] = '0';
        w[1] = '.';
        std::memset(w + 2, '0', static_cast<size_t>(lead - 2));
    }
    CopyDigits(w + lead, in_low, in_high, 0, in_count);
    w += lead + in_count;
    *w = '\0';
    return w;
}

// Writes D 10^(E - 16) for 17 digits D (10^16 <= D < 10^17) with its terminator, in the fixed form
// (E of -7 to 16) or the exponent form with the exponents' texts in_exponents, the
// trailing zeros of the digits left out (and the point where none are left); gives the terminator.
// Nothing is written past it. SOON: the digits' blocks as for a value written alone.
template <bool SOON>
__attribute__((always_inline)) inline char* WriteSeventeen(
    uint64_t in_digits, int32_t in_exponent, bool in_fixed, const ExponentText* in_exponents, char* out_text) {
    char low[16];
    char high[16];
    const int32_t count = 17 - Orvex::WriteSeventeenDigitBlocks<SOON>(in_digits, low, high);
    if (!in_fixed) {
        return ExponentText17(low, high, count, static_cast<char>('0' + in_digits / Orvex::DECIMAL_POWERS[16]),
            in_exponent, in_exponents, out_text);
    }
    if (in_exponent >= 0)
        return WholeText17(low, high, count, in_exponent, out_text);
    return FractionText17(low, high, count, in_exponent, out_text);
}

// WriteSeventeen for the few texts whose form is told late.
__attribute__((noinline)) char* WriteSeventeenOutOfLine(
    uint64_t in_digits, int32_t in_exponent, bool in_fixed, const ExponentText* in_exponents, char* out_text) {
    return WriteSeventeen<true>(in_digits, in_exponent, in_fixed, in_exponents, out_text);
}

// 17 digits, the decimal exponent of the first, and whether they were told.
struct Digits17 {
    uint64_t digits;
    int32_t exponent;
    bool told;
};

// The 17 digits of a value M 2^q (M of in_leading leading zero bits) rounded to nearest, ties to
// even, and the decimal exponent of the first, from M 10^(16 - E) for E = in_estimate or one more,
// with ten's power to 128 bits (exact to 10^55; truncated past it, the product below its true value
// by less than M' units of its last bit, a quarter of the 64-bit fraction's last unit); not told
// where that cannot tell a value that near a tie.
__attribute__((noinline)) Digits17 ExactDigitsInFull(uint64_t in_significand, int in_q, int in_leading, int in_estimate) {
    const int k = 16 - in_estimate;
    const PowerOfTen& power = s_powers.at[k - POWER_MIN];
    // X = M' P for the significand moved to the top bit: 2^190 <= X < 2^192, and the value times
    // 10^k is X 2^-(128 + t), t of 2 to 11.
    const uint64_t m = in_significand << in_leading;
    const U128 high = Mul64(m, power.hi);
    const int t = -(in_q - in_leading + power.exp2) - 128;
    const U128 low = Mul64(m, power.lo);
    const uint64_t x1 = low.hi + high.lo;
    const uint64_t x2 = high.hi + (x1 < low.hi ? 1 : 0);
    const uint64_t integral = x2 >> t;
    // The fraction's leading 64 bits, whether any below them are set or-ed into the last: at half
    // it stays only where none are, and just below half also takes one unit less with some set
    // (false there, which costs only the slow route).
    const uint64_t sticky = ((x1 << (64 - t)) | low.lo) != 0 ? 1 : 0;
    const uint64_t below = (x2 << (64 - t)) | (x1 >> t) | sticky;
    // The part below the last digit kept against half its unit: the fraction against 2^63, or
    // where eighteen digits drop the last into it, the dropped digit over the fraction's leading
    // 60 bits against 5 2^60 (the last four or-ed into the last kept).
    uint64_t digits = integral;
    uint64_t part = below;
    uint64_t half = 1ull << 63;
    const bool eighteen = integral >= Orvex::DECIMAL_POWERS[17];
    if (eighteen) {
        digits = integral / 10;
        part = ((integral - digits * 10) << 60) | (below >> 4) | static_cast<uint64_t>((below & 15) != 0);
        half = 5ull << 60;
    }
    int32_t exponent = in_estimate + static_cast<int32_t>(eighteen);
    // Just below half, the true value may be at it or past it where the power is not exact.
    if (!power.exact & (part == half - 1))
        return Digits17{0, 0, false};
    // Where it is not, a tie is a value above it. Up from above half, and at it where the digits
    // are odd or the power is not exact: where part + (2^64 - 1 - half) + that carries.
    const uint64_t tieUp = (digits & 1) | static_cast<uint64_t>(!power.exact);
    uint64_t sum = 0;
    digits += static_cast<uint64_t>(__builtin_add_overflow(part, ~half + tieUp, &sum));
    if (digits == Orvex::DECIMAL_POWERS[17]) {
        digits = Orvex::DECIMAL_POWERS[16];
        ++exponent;
    }
    return Digits17{digits, exponent, true};
}

// ExactDigitsInFull's digits and exponent, and whether it told them.
inline bool ExactDigitsOutOfLine(
    uint64_t in_significand, int in_q, int in_leading, int in_estimate, uint64_t& out_digits, int32_t& out_exponent) {
    const Digits17 full = ExactDigitsInFull(in_significand, in_q, in_leading, in_estimate);
    out_digits = full.digits;
    out_exponent = full.exponent;
    return full.told;
}

// ExactDigitsInFull's digits and exponent, from the product with the power's high word alone where
// that tells them; in_moved is the significand moved to the top bit, M', in_power that word and
// in_shift the shift that leaves the digits in the product's top word (as s_powerHeads has them).
__attribute__((always_inline)) inline bool ExactDigits(uint64_t in_moved, uint64_t in_power, int in_shift, int in_q,
    int in_leading, int in_estimate, uint64_t& out_digits, int32_t& out_exponent) {
    const uint64_t high = Mul64(in_moved, in_power).hi;
    const int t = in_shift;
    // M' times the high word is X less M' times the low word, below 2^128: its top word is X's or
    // one less. The bits below the digits tell the rounding except where they lie within two
    // units of half the last digit's (a carry into the digits rounds them the same).
    const uint64_t top = high >> t;
    const uint64_t unit = 1ull << t;
    const uint64_t rest = high & (unit - 1);
    // 17 digits (17 nines among them), or eighteen with the last dropped into the part below
    // them: one way for both, as the estimate's miss by one is not foreseen.
    const bool eighteen = top >= Orvex::DECIMAL_POWERS[17];
    const uint64_t tenth = top / 10;
    uint64_t digits = eighteen ? tenth : top;
    const uint64_t part = eighteen ? (((top - tenth * 10) << t) | rest) : rest;
    const uint64_t half = eighteen ? 5 * unit : unit >> 1;
    if (part - half + 2 <= 2)
        return ExactDigitsOutOfLine(in_moved >> in_leading, in_q, in_leading, in_estimate, out_digits, out_exponent);
    digits += static_cast<uint64_t>(part > half);
    int32_t exponent = in_estimate + static_cast<int32_t>(eighteen);
    if (digits == Orvex::DECIMAL_POWERS[17]) {
        digits = Orvex::DECIMAL_POWERS[16];
        ++exponent;
    }
    out_digits = digits;
    out_exponent = exponent;
    return true;
}

// The bits of the fixed form's least magnitudes, 10^-6 and for a negative value 10^-5 (the doubles
// s_pow10neg[6] and s_pow10neg[5]: below them the text would not fit), and of s_threshold, 2^31 - 1.
constexpr uint64_t FIXED_LOW_BITS = 0x3EB0C6F7A0B5ED8Dull;
constexpr uint64_t FIXED_LOW_NEGATIVE_BITS = 0x3EE4F8B588E368F1ull;
constexpr uint64_t FIXED_HIGH_BITS = 0x41DFFFFFFFC00000ull;

// By sign, the least bits of the fixed route's magnitudes, then how far the most lie above them,
// each moved one bit up.
const uint64_t s_fixedBounds[4] = {FIXED_LOW_BITS << 1, FIXED_LOW_NEGATIVE_BITS << 1,
    (FIXED_HIGH_BITS - FIXED_LOW_BITS) << 1, (FIXED_HIGH_BITS - FIXED_LOW_NEGATIVE_BITS) << 1};

// 10^f for the fixed route's f of 0 to 16, and 0 for 17 to 22.
const uint64_t s_fractionUnits[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
    100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 0, 0, 0, 0, 0, 0};

// The fixed route's 17 digits D and the decimal exponent E of the first (D 10^(E - 16)) of a
// magnitude M 2^q of 10^-17 to 2^31 - 1, its integer part in_whole and f fraction digits (its
// text fits), from in_product, the double product's f fraction digits (ProductFraction's).
__attribute__((always_inline)) inline void FixedDigits(uint64_t in_significand, int in_q, uint64_t in_whole, int in_f,
    uint64_t in_product, uint64_t& out_digits, int32_t& out_exponent) {
    // The integer part is 0 from 17 fraction digits on, which take no unit.
    uint64_t digits = in_whole * s_fractionUnits[in_f] + in_product;
    // From 1 on the product's digits are always kept. The fraction part times 10^f is below 10^f;
    // the product errs by at most half its last bit, and its digits round it by at most a half
    // below 2^52 (from 2^52 on they are the product's). Binade by binade, that stays below half a
    // unit of the value, 2^(k - 53) 10^f for the binade [2^k, 2^(k + 1)): by 11% at least, at
    // [1, 2), where a product from 2^53 on errs by 1 at most against 1.11. Below 1 the text is
    // checked against the exact product.
    if (in_whole == 0) {
        // s of 15 to 51: the digits below 2^64, the part below them in the low word.
        const U128 exact = Mul64(in_significand, s_pow5[in_f]);
        const int s = -(in_q + in_f);
        const uint64_t floor = (exact.hi << (64 - s)) | (exact.lo >> s);
        const uint64_t rest = exact.lo & ((1ull << s) - 1);
        const uint64_t half = 1ull << (s - 1);
        // Kept when 2 |D 2^s - M 5^f| < 5^f: half a unit of the value is below 12 units of the
        // last digit, so only a D within 16 of the floor can be, and for those the difference
        // D 2^s - M 5^f = (D - floor) 2^s - rest fits a signed 64-bit word.
        const uint64_t near = digits - floor + 16;
        const uint64_t gap = ((near - 16) << s) - rest;
        const uint64_t off = (gap >> 63) != 0 ? 0 - gap : gap;
        if (near > 32 || off > (s_pow5[in_f] >> 1))
            digits = floor + ((rest > half || (rest == half && (floor == 0 || (floor & 1)))) ? 1 : 0);
    }
    // D 10^-f as 17 digits: below 1 a first zero after the point the table's powers did not count
    // leaves 16, and a carry makes 10^17.
    int32_t exponent = 16 - in_f;
    if (digits < Orvex::DECIMAL_POWERS[16]) {
        digits *= 10;
        --exponent;
    } else if (digits == Orvex::DECIMAL_POWERS[17]) {
        digits = Orvex::DECIMAL_POWERS[16];
        ++exponent;
    }
    out_digits = digits;
    out_exponent = exponent;
}

// The length of a text written from in_begin, which is never negative (so that a caller's test for
// -1 folds away on the routes that write one).
inline int TextLength(const char* in_end, const char* in_begin) {
    const int length = static_cast<int>(in_end - in_begin);
    if (length < 0)
        __builtin_unreachable();
    return length;
}

// modp_dtoa3's text at 17 digits of the finite value of the bits in_bits other than zero (the
// exponents' texts in_exponents, ExponentTextsOf's), by exact integer arithmetic; -1 where that
// arithmetic cannot tell the digits (a value too near a tie), which the general route then writes.
//
// A magnitude of 10^-17 to 2^31 takes the fixed form where it fits, with f = 16 - E fraction
// digits (E the decimal exponent of the first digit, as the zeros after the point against the
// table of double powers tell it below 1): the digits of the double product, kept when the text is
// within half a unit in the last place of the value, else the value times 10^f rounded from the
// exact product M 5^f 2^-s of the 53-bit significand M (a tie rounds up where the fraction is 0 or
// odd, as the double product's digits do). Any other value: its exact digits, in the fixed form
// for E of 0 to 16, else the exponent form.
//
// NORMAL: for a normal value (its significand's top bit and place known), else for a subnormal.
// SOON: as WriteSeventeen takes it.
template <bool NORMAL, bool SOON>
__attribute__((always_inline)) inline int Dtoa17Of(uint64_t in_bits, char* out_buf, const ExponentText* in_exponents) {
    const uint64_t bits = in_bits;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // The sign's place, taken only by a negative value (a digit goes there otherwise).
    const int neg = static_cast<int>(bits >> 63);
    out_buf[0] = '-';
    char* const w = out_buf + neg;
    const uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    const uint64_t significand = NORMAL ? (fraction | (1ull << 52)) : fraction;
    const int q = (NORMAL ? biased : 1) - 1075;
    const int leading = NORMAL ? 11 : __builtin_clzll(significand);
    // floor(log10(2) * e) for e = floor(log2(mag)): the decimal exponent or one less.
    const int binary = q + 63 - leading;
    const int estimate = (binary * 78913) >> 18;
    uint64_t digits = 0;
    int32_t exponent = 0;
    // The fixed route's magnitudes, those of 10^-6 (10^-5 for a negative value, for its sign) to
    // 2^31 - 1 whose text fits (at most five zeros after the point, four after a sign), by one
    // unsigned test of the magnitude's bits, which order as the magnitudes do (moved past the sign).
    const uint64_t doubled = bits << 1;
    if (doubled - s_fixedBounds[neg] <= s_fixedBounds[2 + neg]) {
        const uint64_t magnitudeBits = doubled >> 1;
        double mag = 0;
        std::memcpy(&mag, &magnitudeBits, sizeof(mag));
        const uint64_t whole = static_cast<uint64_t>(static_cast<int64_t>(mag));
        const int f = FixedFractionDigits(mag, biased);
        FixedDigits(significand, q, whole, f, ProductFraction(mag, whole, f), digits, exponent);
        return TextLength(WriteSeventeen<SOON>(digits, exponent, true, in_exponents, w), out_buf);
    }
    // The significand at the top bit: for a normal value the bits moved past the sign and exponent
    // but the lowest exponent bit, which the leading bit takes.
    const uint64_t moved = NORMAL ? ((bits << 11) | (1ull << 63)) : (significand << leading);
    uint64_t power = 0;
    int shift = 0;
    if (NORMAL) {
        const PowerHead& head = s_powerHeads.at[biased];
        power = head.hi;
        shift = static_cast<int>(head.shift);
    } else {
        const PowerOfTen& full = (s_powers.at + (16 - POWER_MIN))[-static_cast<ptrdiff_t>(estimate)];
        power = full.hi;
        shift = (-128 - q + leading) - full.exp2;
    }
    if (!ExactDigits(moved, power, shift, q, leading, estimate, digits, exponent))
        return -1;
    // The form is told by the estimate, known long before the digits. Here it is 9 or more (above
    // 2^31 - 1) or -6 or less (below 10^-5): up to 15 (below 2^54) the exponent is 9 to 16, the
    // fixed form's; from 17 on it is 17 or more, and from -6 down -5 or less (a carry into 10^-5
    // at most), the exponent form's; at 16 it is 16 or 17.
    if (static_cast<uint32_t>(estimate + 5) > 21)
        return TextLength(WriteSeventeen<SOON>(digits, exponent, false, in_exponents, w), out_buf);
    if (static_cast<uint32_t>(estimate) <= 15)
        return TextLength(WriteSeventeen<SOON>(digits, exponent, true, in_exponents, w), out_buf);
    // Exponents -4 to -1 are the fixed form's, which takes every value that has them.
    if (static_cast<uint32_t>(exponent + 4) < 4)
        return -1;
    return TextLength(WriteSeventeenOutOfLine(digits, exponent, static_cast<uint32_t>(exponent) < 17,
        in_exponents, w), out_buf);
}

// Dtoa17Of's text of zero, a subnormal, NaN or an infinity (-1 for the last two), apart from the
// normal values' code.
__attribute__((noinline)) int Dtoa17Rare(uint64_t in_bits, char* out_buf, const ExponentText* in_exponents) {
    if (((in_bits >> 52) & 0x7FF) == 0x7FF)
        return -1;
    if ((in_bits << 1) == 0) {
        // Either zero.
        out_buf[0] = '0';
        out_buf[1] = '\0';
        return 1;
    }
    return Dtoa17Of<false, true>(in_bits, out_buf, in_exponents);
}

// Dtoa17Of's text of any value of the bits given, "0" of either zero; -1 for NaN and the infinities.
template <bool SOON>
__attribute__((always_inline)) inline int Dtoa17OfBits(uint64_t in_bits, char* out_buf, const ExponentText* in_exponents) {
    // Biased exponents 1 to 2046.
    if (static_cast<unsigned>(((in_bits >> 52) & 0x7FF) - 1) >= 0x7FEu)
        return Dtoa17Rare(in_bits, out_buf, in_exponents);
    return Dtoa17Of<true, SOON>(in_bits, out_buf, in_exponents);
}

__attribute__((always_inline)) inline int Dtoa17(double in_value, char* out_buf, const ExponentText* in_exponents) {
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return Dtoa17OfBits<true>(bits, out_buf, in_exponents);
}

// The eight bytes from in_at of a text of in_length bytes (in_at < in_length) as a word, the
// first in the low byte, zeros past the text's end; no byte outside the text is read.
inline uint64_t TextWord(const unsigned char* in_text, size_t in_length, size_t in_at) {
    const auto load = [](const unsigned char* in_bytes) {
        uint64_t word = 0;
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
        std::memcpy(&word, in_bytes, sizeof(word));
#else
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | in_bytes[i];
#endif
        return word;
    };
    if (in_length >= 8) {
        // The text's last eight bytes where fewer than eight are left, moved down to in_at.
        const size_t start = std::min(in_at, in_length - 8);
        return load(in_text + start) >> (8 * (in_at - start));
    }
    uint64_t word = 0;
    for (size_t i = in_length; i-- > in_at;)
        word = (word << 8) | in_text[i];
    return word;
}

// The count of the digits that start a word (0 to 8) and their value.
inline int DigitRun(uint64_t in_word, uint64_t& out_value) {
    // A byte below '0' sets its top bit in the difference, one above '9' in the sum; a carry or a
    // borrow moves only into the bytes after the first such byte.
    const uint64_t others =
        ((in_word + 0x4646464646464646ull) | (in_word - 0x3030303030303030ull)) & 0x8080808080808080ull;
    const int count = others == 0 ? 8 : (__builtin_ctzll(others) >> 3);
    if (count == 0) {
        out_value = 0;
        return 0;
    }
    // The digits moved to the word's end, zeros before them; pairs, then quads, then the eight.
    uint64_t word = (in_word - 0x3030303030303030ull) << (8 * (8 - count));
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000FF000000FFull) * 0x000F424000000064ull) +
            (((word >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >> 32;
    out_value = static_cast<uint32_t>(word);
    return count;
}

#ifdef __SSE2__
// The value of the last in_count (1 to 17) bytes of the 16 at in_last16 and the one before them
// (read only for 17), when all are digits: in vector lanes, the bytes before them as zeros.
inline bool SignificantDigits(const unsigned char* in_last16, int in_count, uint64_t& out_value) {
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const int inVector = in_count < 16 ? in_count : 16;
    const __m128i kept = _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(15 - inVector)));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_last16));
    const __m128i digits = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), kept);
    if (Orvex::NonDigitLanes(digits) != 0)
        return false;
    uint64_t value = Orvex::SixteenDigitValue(digits);
    if (in_count > 16) {
        const unsigned first = static_cast<unsigned>(in_last16[-1] - '0');
        if (first > 9)
            return false;
        value += first * Orvex::DECIMAL_POWERS[16];
    }
    out_value = value;
    return true;
}
#endif

// Shared body of modp_dtoa and modp_dtoa2; `in_keepZeros` selects the fixed-width fraction.
int FixedPrecision(double in_value, char* out_buf, int in_precision, bool in_keepZeros) {
    int prec = in_precision < 0 ? 0 : (in_precision > 17 ? 17 : in_precision);
    double value = in_value;
    double mag = std::fabs(value);
    if (!(mag <= s_threshold) || mag < s_pow10neg[prec]) {
        if (in_keepZeros)
            return CFormat(value, out_buf, std::chars_format::scientific, 6);
        return GFormat(value, out_buf, prec);
    }
    bool neg = value < 0;
    uint64_t whole = static_cast<uint64_t>(mag);
    double tmp = (mag - static_cast<double>(whole)) * s_pow10[prec];
    uint64_t frac = static_cast<uint64_t>(tmp);
    double diff = tmp - static_cast<double>(frac);
    bool rolled = false;
    if (prec > 0) {
        if (diff > 0.5 || (diff == 0.5 && (frac == 0 || (frac & 1)))) {
            ++frac;
            if (frac >= Orvex::DECIMAL_POWERS[prec]) {
                frac = 0;
                ++whole;
                rolled = true;
            }
        }
    } else {
        diff = mag - static_cast<double>(whole);
        if (diff > 0.5 || (diff == 0.5 && (whole & 1)))
            ++whole;
    }
    char* w = out_buf;
    if (prec > 0) {
        if (in_keepZeros) {
            int count = prec;
            do {
                --count;
                *w++ = static_cast<char>('0' + frac % 10);
            } while (frac /= 10);
            while (count-- > 0)
                *w++ = '0';
            *w++ = '.';
        } else if (frac && !rolled) {
            int count = prec;
            while (frac % 10 == 0) {
                --count;
                frac /= 10;
            }
            do {
                --count;
                *w++ = static_cast<char>('0' + frac % 10);
            } while (frac /= 10);
            while (count-- > 0)
                *w++ = '0';
            *w++ = '.';
        }
    }
    w = WriteDigits(whole, w);
    if (neg)
        *w++ = '-';
    *w = '\0';
    strreverse(out_buf, w - 1);
    return static_cast<int>(w - out_buf);
}

// The fixed route's integer part, fraction digits f and the double product's f fraction digits.
struct FixedFraction {
    uint64_t whole;
    int f;
    uint64_t product;
    bool known;
};

// modp_dtoa17_from_text's text. The value's fraction digits are had before the text is looked at:
// where the value takes the fixed route they are left in out_fixed, for the formatter's own text
// when the text is refused.
__attribute__((always_inline)) inline int FromText(
    double in_value, const char* in_text, size_t in_length, char* out_buf, FixedFraction& out_fixed) {
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0) {
        // Either zero is written "0"; subnormals take the exponent form.
        if ((bits << 1) != 0)
            return -1;
        out_buf[0] = '0';
        out_buf[1] = '\0';
        return 1;
    }
    if (!modp_dtoa17_may_tell(in_value))
        return -1;
    const bool neg = (bits >> 63) != 0;
    const double mag = std::fabs(in_value);
    const uint64_t whole = static_cast<uint64_t>(static_cast<int64_t>(mag));
    // The f fraction digits modp_dtoa3 writes, as its 17-digit route takes them: 17 less the
    // integer part's digits, or below 1 17 and the zeros after the point. Told by the exponent
    // (as the fixed route tells them), not by the integer part, which comes later.
    const int f = FixedFractionDigits(mag, biased);
    // Where the fixed form below 1 would not fit (from six zeros after the point on), the
    // formatter writes the exponent form.
    int zeros = 0;
    if (whole == 0) {
        zeros = f - 17;
        if ((neg ? 1 : 0) + 2 + zeros + 17 > s_textMax - 1)
            return -1;
    }
    const int wholeDigits = (whole == 0) ? 1 : 17 - f;
    // The double product's digits, which the fixed route (up to 2^31 - 1) keeps when their text is
    // within half a unit in the last place of the value: a text that reads as the value is. Above
    // it the digits are the value's, rounded half to even, and so are the product's: below 2^53
    // the fraction has at most 22 bits, and times 10^f (f of 1 to 7) at most 39, which the product
    // holds exactly; its one other rounding, of a half above digits 0, has no such fraction
    // (0.5 10^-f is no binary one). One way for both sides, which a column's values take alike
    // often: a branch between them would not be foreseen.
    const uint64_t frac = ProductFractionNearest(mag, whole, f);
    out_fixed = FixedFraction{whole, f, frac, mag <= s_threshold};
    const unsigned char* const text = reinterpret_cast<const unsigned char*>(in_text);
    size_t length = in_length;
    const bool pointZero = length >= 2 && text[length - 2] == '.' && text[length - 1] == '0';
    if (pointZero)
        length -= 2;
    const size_t first = neg ? 1 : 0;
    if (length <= first || length > static_cast<size_t>(s_textMax - 1) || neg != (text[0] == '-') ||
        static_cast<unsigned>(text[first] - '0') > 9)
        return -1;

    // A text that reads as the value and whose fraction at the formatter's digits is the
    // formatter's has the value's integer part, being nearer it than a unit: where that part's
    // digits end, the text's point is, or the text ends. Before its point (or a final ".0") a
    // number's text that starts with a digit has nothing but digits.
    const size_t point = first + static_cast<size_t>(wholeDigits);
    if (point > length || (point < length && text[point] != '.'))
        return -1;
    // The digits after the point, told by the length: nor a final zero, nor a point without
    // digits.
    const int fractionDigits = point == length ? 0 : static_cast<int>(length - point - 1);
    if (point < length && (fractionDigits == 0 || text[length - 1] == '0'))
        return -1;

    // The same fraction at f digits (a carry into the integer part reaches no fraction the text
    // can have): a text of fewer digits needs as many final zeros in those digits, which most
    // values' digits have not, so that their texts are not read.
    const int pad = f - fractionDigits;
    if (pad < 0 || pad > 18 || (pad > 0 && frac % 10 != 0))
        return -1;

    uint64_t fraction = 0;
    uint64_t run = 0;
    if (point == length) {
        // A text without a point may have an exponent in as many characters.
        for (size_t at = first; !pointZero && at < length; at += 8) {
            if (static_cast<size_t>(DigitRun(TextWord(text, length, at), run)) < std::min<size_t>(8, length - at))
                return -1;
        }
    } else {
        // Below 1 the formatter's zeros after the point lead its fraction, and a text without
        // them is not its text. The at most 17 digits after them (pad is not negative) fit 64
        // bits.
        if (fractionDigits <= zeros)
            return -1;
        size_t at = point + 1;
        for (const size_t end = at + static_cast<size_t>(zeros); at < end; ++at) {
            if (text[at] != '0')
                return -1;
        }
#ifdef __SSE2__
        if (length >= 16) {
            // The text's last 16 bytes at once, those before its last digits (at most 16) as zeros.
            if (!SignificantDigits(text + length - 16, static_cast<int>(length - at), fraction))
                return -1;
            at = length;
        }
#endif
        while (at < length) {
            const int count = DigitRun(TextWord(text, length, at), run);
            if (count == 0)
                return -1;
            fraction = fraction * Orvex::DECIMAL_POWERS[count] + run;
            at += static_cast<size_t>(count);
        }
    }
    if (fraction >= Orvex::DECIMAL_POWERS[19 - pad] || fraction * Orvex::DECIMAL_POWERS[pad] != frac)
        return -1;
    Orvex::CopyShort(out_buf, in_text, length);
    out_buf[length] = '\0';
    return static_cast<int>(length);
}

// modp_dtoa17_told's text, 1 added to io_told where the text told it.
__attribute__((always_inline)) inline int Told(
    double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits, unsigned& io_told) {
    {
        FixedFraction fixed{0, 0, 0, false};
        const int told = FromText(in_value, in_text, in_length, out_buf, fixed);
        if (told >= 0) {
            ++io_told;
            return told;
        }
        if (fixed.known) {
            // The rest of the fixed route from the digits had: a normal value of 2^-20 to 2^31.
            uint64_t bits = 0;
            std::memcpy(&bits, &in_value, sizeof(bits));
            const int neg = static_cast<int>(bits >> 63);
            const int biased = static_cast<int>((bits >> 52) & 0x7FF);
            uint64_t digits = 0;
            int32_t exponent = 0;
            FixedDigits((bits & 0xFFFFFFFFFFFFFull) | (1ull << 52), biased - 1075, fixed.whole, fixed.f, fixed.product,
                digits, exponent);
            out_buf[0] = '-';
            return static_cast<int>(
                WriteSeventeen<true>(digits, exponent, true, ExponentTextsOf(in_exponentDigits), out_buf + neg) - out_buf);
        }
    }
    return modp_dtoa17(in_value, out_buf, in_exponentDigits);
}

// modp_dtoa17's text of a value Dtoa17 does not write (NaN, the infinities, a value too near a tie):
// -1 for the first two, else the general route's text with the exponent widened to
// in_exponentDigits digits.
__attribute__((noinline)) int GeneralText17(double in_value, char* out_buf, int in_exponentDigits) {
    if (!std::isfinite(in_value))
        return -1;
    int length = modp_dtoa3_general(in_value, out_buf, 17);
    if (in_exponentDigits > 2 && length > 4 && out_buf[length - 4] == 'e') {
        // e+20 becomes e+020: the two digits and the terminator move one place on.
        std::memmove(out_buf + length - 1, out_buf + length - 2, 3);
        out_buf[length - 2] = '0';
        ++length;
    }
    return length;
}

#ifdef MODP_WIDE_LANES
// ---- Dtoa17 eight values at a time, in 512-bit lanes --------------------------------------------

#define MODP_WIDE __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl,avx512cd")))

// GCC 12 takes the intrinsics' own undefined operands for uninitialised reads.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

static_assert(sizeof(PowerOfTen) == 24, "a power of ten is three words: hi, lo, then exp2 and exact");

// s_fixedScale's digits as words, for the lanes' look-ups.
struct WideFixedDigits {
    int64_t at[FIXED_BIASED_MAX - FIXED_BIASED_MIN + 1];
};

constexpr WideFixedDigits MakeWideFixedDigits() {
    WideFixedDigits digits{};
    for (int i = 0; i <= FIXED_BIASED_MAX - FIXED_BIASED_MIN; ++i)
        digits.at[i] = s_fixedScale.digits[i];
    return digits;
}

constexpr WideFixedDigits s_wideFixedDigits = MakeWideFixedDigits();

MODP_WIDE inline __m512i Words(uint64_t in_value) {
    return _mm512_set1_epi64(static_cast<long long>(in_value));
}

struct WideProduct {
    __m512i hi;
    __m512i lo;
};

// The 128-bit products of each lane's 64-bit words, from four 32-bit products.
MODP_WIDE inline WideProduct WideMul(__m512i a, __m512i b) {
    const __m512i low32 = Words(0xFFFFFFFFu);
    const __m512i ah = _mm512_srli_epi64(a, 32);
    const __m512i bh = _mm512_srli_epi64(b, 32);
    const __m512i p00 = _mm512_mul_epu32(a, b);
    const __m512i p01 = _mm512_mul_epu32(a, bh);
    const __m512i p10 = _mm512_mul_epu32(ah, b);
    const __m512i p11 = _mm512_mul_epu32(ah, bh);
    const __m512i mid = _mm512_add_epi64(_mm512_srli_epi64(p00, 32),
        _mm512_add_epi64(_mm512_and_si512(p01, low32), _mm512_and_si512(p10, low32)));
    WideProduct product;
    product.lo = _mm512_or_si512(_mm512_and_si512(p00, low32), _mm512_slli_epi64(mid, 32));
    product.hi = _mm512_add_epi64(_mm512_add_epi64(p11, _mm512_srli_epi64(mid, 32)),
        _mm512_add_epi64(_mm512_srli_epi64(p01, 32), _mm512_srli_epi64(p10, 32)));
    return product;
}

// SixteenDigits in each lane: the eight digit characters of the lane's value below 10^8.
MODP_WIDE inline __m512i WideEightDigits(__m512i in_values) {
    const __m512i fours = _mm512_srli_epi64(_mm512_mul_epu32(in_values, _mm512_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
    const __m512i quads = _mm512_or_si512(
        fours, _mm512_slli_epi64(_mm512_sub_epi32(in_values, _mm512_mul_epu32(fours, _mm512_set1_epi32(10000))), 32));
    const __m512i twos = _mm512_srli_epi16(_mm512_mulhi_epu16(quads, _mm512_set1_epi32(5243)), 3);
    const __m512i pairs = _mm512_or_si512(
        twos, _mm512_slli_epi32(_mm512_sub_epi16(quads, _mm512_mullo_epi16(twos, _mm512_set1_epi32(100))), 16));
    const __m512i tens = _mm512_mulhi_epu16(pairs, _mm512_set1_epi16(6554));
    const __m512i digits = _mm512_or_si512(
        tens, _mm512_slli_epi16(_mm512_sub_epi16(pairs, _mm512_mullo_epi16(tens, _mm512_set1_epi16(10))), 8));
    return _mm512_add_epi8(digits, _mm512_set1_epi8('0'));
}

// The biased exponents and Dtoa17's estimates of the decimal exponents of the values in_bits.
MODP_WIDE inline __m512i WideBiased(__m512i in_bits) {
    return _mm512_and_si512(_mm512_srli_epi64(in_bits, 52), Words(0x7FF));
}

MODP_WIDE inline __m512i WideEstimate(__m512i in_biased) {
    return _mm512_srai_epi64(_mm512_mul_epi32(_mm512_sub_epi64(in_biased, Words(1023)), Words(78913)), 18);
}

// Dtoa17's routes, of the lanes of in_valid: the fixed route's magnitudes (out_fixed), and the
// other normal values but those whose estimate is -5 to -1 (out_exact), which Dtoa17 writes from
// their exact digits.
MODP_WIDE inline void WideRoutes(__m512i in_bits, __mmask8 in_valid, __mmask8& out_fixed, __mmask8& out_exact) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i biased = WideBiased(in_bits);
    const __mmask8 normal = in_valid & _mm512_cmpneq_epi64_mask(biased, zero) & _mm512_cmpneq_epi64_mask(biased, Words(0x7FF));
    // Dtoa17's unsigned test of the bits.
    const __m512i lowBits =
        _mm512_mask_blend_epi64(_mm512_cmplt_epi64_mask(in_bits, zero), Words(FIXED_LOW_BITS), Words(FIXED_LOW_NEGATIVE_BITS));
    const __m512i magnitude = _mm512_and_si512(in_bits, Words(0x7FFFFFFFFFFFFFFFull));
    out_fixed = in_valid &
        _mm512_cmple_epu64_mask(_mm512_sub_epi64(magnitude, lowBits), _mm512_sub_epi64(Words(FIXED_HIGH_BITS), lowBits));
    out_exact = normal & static_cast<__mmask8>(~out_fixed) &
        _mm512_cmpgt_epu64_mask(_mm512_add_epi64(WideEstimate(biased), Words(5)), Words(4));
}

// A lane's 17 digits D (10^16 <= D < 10^17) and the exponent E of the first.
struct WideValue {
    __m512i digits;
    __m512i exponent;
};

// ExactDigits in each lane of in_take (of the exact route), and the lanes of the fixed form (Dtoa17's
// for estimates to 15, and at 16 for exponents below 17): the lanes done; those too near a tie for
// the exact digits are left.
MODP_WIDE inline __mmask8 WideExactDigits(__m512i in_bits, __mmask8 in_take, WideValue& out_value, __mmask8& out_fixedForm) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = Words(1);
    const __m512i biased = WideBiased(in_bits);
    const __m512i estimate = WideEstimate(biased);
    // 10^(16 - estimate) as its three words.
    const __m512i row = _mm512_sub_epi64(Words(16 - POWER_MIN), estimate);
    const __m512i word = _mm512_add_epi64(row, _mm512_add_epi64(row, row));
    const long long* const table = reinterpret_cast<const long long*>(&s_powers.at[0]);
    const __m512i powerHi = _mm512_mask_i64gather_epi64(zero, in_take, word, table, 8);
    const __m512i powerLo = _mm512_mask_i64gather_epi64(zero, in_take, _mm512_add_epi64(word, one), table, 8);
    const __m512i powerRest = _mm512_mask_i64gather_epi64(zero, in_take, _mm512_add_epi64(word, Words(2)), table, 8);
    const __m512i exp2 = _mm512_srai_epi64(_mm512_slli_epi64(powerRest, 32), 32);
    const __mmask8 inexact = _mm512_cmpeq_epi64_mask(_mm512_and_si512(_mm512_srli_epi64(powerRest, 32), Words(0xFF)), zero);
    const __m512i m = _mm512_slli_epi64(_mm512_or_si512(_mm512_and_si512(in_bits, Words(0xFFFFFFFFFFFFFull)), Words(1ull << 52)), 11);
    const WideProduct high = WideMul(m, powerHi);
    const WideProduct low = WideMul(m, powerLo);
    const __m512i x1 = _mm512_add_epi64(low.hi, high.lo);
    const __m512i x2 = _mm512_mask_add_epi64(high.hi, _mm512_cmplt_epu64_mask(x1, low.hi), high.hi, one);
    // t = -(q - 11 + exp2) - 128 for q = biased - 1075.
    const __m512i t = _mm512_sub_epi64(_mm512_sub_epi64(Words(958), biased), exp2);
    const __m512i up = _mm512_sub_epi64(Words(64), t);
    const __m512i integral = _mm512_srlv_epi64(x2, t);
    const __m512i sticky =
        _mm512_maskz_mov_epi64(_mm512_cmpneq_epi64_mask(_mm512_or_si512(_mm512_sllv_epi64(x1, up), low.lo), zero), one);
    const __m512i below = _mm512_or_si512(_mm512_or_si512(_mm512_sllv_epi64(x2, up), _mm512_srlv_epi64(x1, t)), sticky);
    const __mmask8 eighteen = _mm512_cmpge_epu64_mask(integral, Words(Orvex::DECIMAL_POWERS[17]));
    const __m512i tenth = _mm512_srli_epi64(WideMul(integral, Words(0xCCCCCCCCCCCCCCCDull)).hi, 3);
    const __m512i dropped = _mm512_sub_epi64(integral, _mm512_add_epi64(_mm512_slli_epi64(tenth, 3), _mm512_slli_epi64(tenth, 1)));
    const __m512i below15 = _mm512_maskz_mov_epi64(_mm512_cmpneq_epi64_mask(_mm512_and_si512(below, Words(15)), zero), one);
    const __m512i part18 = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi64(dropped, 60), _mm512_srli_epi64(below, 4)), below15);
    __m512i digits = _mm512_mask_blend_epi64(eighteen, integral, tenth);
    const __m512i part = _mm512_mask_blend_epi64(eighteen, below, part18);
    const __m512i half = _mm512_mask_blend_epi64(eighteen, Words(1ull << 63), Words(5ull << 60));
    __m512i exponent = _mm512_mask_add_epi64(estimate, eighteen, estimate, one);
    const __mmask8 done = in_take & static_cast<__mmask8>(~(inexact & _mm512_cmpeq_epi64_mask(part, _mm512_sub_epi64(half, one))));
    const __m512i tieUp = _mm512_or_si512(_mm512_and_si512(digits, one), _mm512_maskz_mov_epi64(inexact, one));
    const __m512i sum = _mm512_add_epi64(part, _mm512_add_epi64(_mm512_xor_si512(half, Words(~0ull)), tieUp));
    digits = _mm512_mask_add_epi64(digits, _mm512_cmplt_epu64_mask(sum, part), digits, one);
    const __mmask8 wrap = _mm512_cmpeq_epi64_mask(digits, Words(Orvex::DECIMAL_POWERS[17]));
    out_value.digits = _mm512_mask_mov_epi64(digits, wrap, Words(Orvex::DECIMAL_POWERS[16]));
    out_value.exponent = _mm512_mask_add_epi64(exponent, wrap, exponent, one);
    out_fixedForm = _mm512_cmple_epu64_mask(estimate, Words(15)) |
        (_mm512_cmpeq_epi64_mask(estimate, Words(16)) & _mm512_cmplt_epi64_mask(out_value.exponent, Words(17)));
    return done;
}

// The fixed route's digits in each lane of in_take (FixedFractionDigits, ProductFraction and
// FixedDigits).
MODP_WIDE inline void WideFixedRoute(__m512i in_bits, __mmask8 in_take, WideValue& out_value) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = Words(1);
    const __m512i magnitudeBits = _mm512_and_si512(in_bits, Words(0x7FFFFFFFFFFFFFFFull));
    const __m512d mag = _mm512_castsi512_pd(magnitudeBits);
    const __m512i whole = _mm512_cvttpd_epi64(mag);
    const __m512i biased = WideBiased(in_bits);
    const __m512i at = _mm512_sub_epi64(biased, Words(FIXED_BIASED_MIN));
    const __m512i scaleDigits = _mm512_mask_i64gather_epi64(zero, in_take, at, s_wideFixedDigits.at, 8);
    const __m512d from = _mm512_mask_i64gather_pd(_mm512_setzero_pd(), in_take, at, s_fixedScale.from, 8);
    const __m512i f = _mm512_mask_sub_epi64(scaleDigits, _mm512_cmp_pd_mask(mag, from, _CMP_GE_OQ), scaleDigits, one);
    // ProductFraction.
    const __m512d power = _mm512_mask_i64gather_pd(_mm512_setzero_pd(), in_take, f, s_pow10, 8);
    const __m512d t = _mm512_mul_pd(_mm512_sub_pd(mag, _mm512_cvtepi64_pd(whole)), power);
    const __m512i truncated = _mm512_cvttpd_epi64(t);
    const __m512d diff = _mm512_sub_pd(t, _mm512_cvtepi64_pd(truncated));
    const __mmask8 halfUp = _mm512_cmpeq_epi64_mask(truncated, zero) | _mm512_test_epi64_mask(truncated, one);
    const __m512d roundingFrom = _mm512_mask_blend_pd(halfUp, _mm512_set1_pd(s_roundingFrom[0]), _mm512_set1_pd(s_roundingFrom[1]));
    const __m512i product = _mm512_mask_add_epi64(truncated, _mm512_cmp_pd_mask(diff, roundingFrom, _CMP_GE_OQ), truncated, one);
    // FixedDigits.
    const __m512i units = _mm512_mask_i64gather_epi64(zero, in_take, f, reinterpret_cast<const long long*>(s_fractionUnits), 8);
    __m512i digits = _mm512_add_epi64(_mm512_mullo_epi64(whole, units), product);
    const __mmask8 belowOne = in_take & _mm512_cmpeq_epi64_mask(whole, zero);
    if (belowOne != 0) {
        const __m512i pow5 = _mm512_mask_i64gather_epi64(zero, belowOne, f, reinterpret_cast<const long long*>(s_pow5), 8);
        const __m512i significand = _mm512_or_si512(_mm512_and_si512(in_bits, Words(0xFFFFFFFFFFFFFull)), Words(1ull << 52));
        const WideProduct exact = WideMul(significand, pow5);
        // s = -(q + f) for q = biased - 1075.
        const __m512i s = _mm512_sub_epi64(_mm512_sub_epi64(Words(1075), biased), f);
        const __m512i floor = _mm512_or_si512(
            _mm512_sllv_epi64(exact.hi, _mm512_sub_epi64(Words(64), s)), _mm512_srlv_epi64(exact.lo, s));
        const __m512i rest = _mm512_and_si512(exact.lo, _mm512_sub_epi64(_mm512_sllv_epi64(one, s), one));
        const __m512i half = _mm512_sllv_epi64(one, _mm512_sub_epi64(s, one));
        const __m512i near = _mm512_add_epi64(_mm512_sub_epi64(digits, floor), Words(16));
        const __m512i gap = _mm512_sub_epi64(_mm512_sllv_epi64(_mm512_sub_epi64(near, Words(16)), s), rest);
        const __m512i off = _mm512_abs_epi64(gap);
        const __mmask8 replace = _mm512_cmpgt_epu64_mask(near, Words(32)) |
            _mm512_cmpgt_epu64_mask(off, _mm512_srli_epi64(pow5, 1));
        const __mmask8 roundUp = _mm512_cmpgt_epu64_mask(rest, half) |
            (_mm512_cmpeq_epi64_mask(rest, half) &
                (_mm512_cmpeq_epi64_mask(floor, zero) | _mm512_test_epi64_mask(floor, one)));
        digits = _mm512_mask_mov_epi64(digits, belowOne & replace, _mm512_mask_add_epi64(floor, roundUp, floor, one));
    }
    // D 10^-f as 17 digits.
    __m512i exponent = _mm512_sub_epi64(Words(16), f);
    const __mmask8 sixteen = _mm512_cmplt_epu64_mask(digits, Words(Orvex::DECIMAL_POWERS[16]));
    digits = _mm512_mask_mov_epi64(digits, sixteen, _mm512_add_epi64(_mm512_slli_epi64(digits, 3), _mm512_slli_epi64(digits, 1)));
    exponent = _mm512_mask_sub_epi64(exponent, sixteen, exponent, one);
    const __mmask8 wrap = _mm512_cmpeq_epi64_mask(digits, Words(Orvex::DECIMAL_POWERS[17]));
    out_value.digits = _mm512_mask_mov_epi64(digits, wrap, Words(Orvex::DECIMAL_POWERS[16]));
    out_value.exponent = _mm512_mask_add_epi64(exponent, wrap, exponent, one);
}

constexpr uint32_t WIDE_BLOCK = 128;
// Room for the routes' lists, each from a multiple of eight.
constexpr uint32_t WIDE_ROOM = WIDE_BLOCK + 16;
// WideBlock's count where no value took the vector lanes: all are the others, in order.
constexpr uint32_t WIDE_NONE = ~0u;

// A block's texts as the lanes leave them, value by value: the digits' blocks (digits 0 to 15
// and 1 to 16, as WriteSeventeenDigitBlocks writes them), the count of digits without the
// trailing zeros, the exponent and the sign.
struct WideTexts {
    alignas(64) char low[WIDE_ROOM][16];
    alignas(64) char high[WIDE_ROOM][16];
    alignas(64) int64_t count[WIDE_ROOM];
    alignas(64) int64_t exponent[WIDE_ROOM];
    alignas(64) int64_t negative[WIDE_ROOM];
};

// The digits' blocks, counts, exponents and signs of the eight values from in_at.
MODP_WIDE inline void WideStore(__m512i in_bits, const WideValue& in_value, WideTexts& io_texts, uint32_t in_at) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = Words(1);
    const __m512i hundredMillion = Words(100000000);
    // The quotient by 10^8 from the double nearest the digits is off by one at most, which the
    // remainder corrects.
    const __m512i digits = in_value.digits;
    __m512i head = _mm512_cvttpd_epu64(_mm512_mul_pd(_mm512_cvtepu64_pd(digits), _mm512_set1_pd(1e-8)));
    __m512i tail = _mm512_sub_epi64(digits, _mm512_mul_epu32(head, hundredMillion));
    const __mmask8 under = _mm512_cmplt_epi64_mask(tail, zero);
    head = _mm512_mask_sub_epi64(head, under, head, one);
    tail = _mm512_mask_add_epi64(tail, under, tail, hundredMillion);
    const __mmask8 over = _mm512_cmpge_epi64_mask(tail, hundredMillion);
    head = _mm512_mask_add_epi64(head, over, head, one);
    tail = _mm512_mask_sub_epi64(tail, over, tail, hundredMillion);
    // head < 10^9: head times ceil(2^57 / 10^8) over 2^57 is its quotient by 10^8.
    const __m512i first = _mm512_srli_epi64(_mm512_mul_epu32(head, Words(1441151881)), 57);
    const __m512i front = WideEightDigits(_mm512_sub_epi64(head, _mm512_mul_epu32(first, hundredMillion)));
    const __m512i back = WideEightDigits(tail);
    // The trailing zeros: eight bits a lane of the digits that are not zeros, the last of them
    // counted from the top.
    const __m512i ones = _mm512_set1_epi8(-1);
    const __m512i frontDigits = _mm512_maskz_mov_epi8(_mm512_cmpneq_epi8_mask(front, _mm512_set1_epi8('0')), ones);
    const __m512i backDigits = _mm512_maskz_mov_epi8(_mm512_cmpneq_epi8_mask(back, _mm512_set1_epi8('0')), ones);
    const __m512i frontZeros = _mm512_srli_epi64(_mm512_lzcnt_epi64(frontDigits), 3);
    const __m512i backZeros = _mm512_srli_epi64(_mm512_lzcnt_epi64(backDigits), 3);
    const __m512i zeros = _mm512_mask_add_epi64(backZeros, _mm512_cmpeq_epi64_mask(backDigits, zero), backZeros, frontZeros);
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.count + in_at), _mm512_sub_epi64(Words(17), zeros));
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.exponent + in_at), in_value.exponent);
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.negative + in_at), _mm512_srli_epi64(in_bits, 63));
    // The blocks of values 0 to 3 and 4 to 7: digits 1 to 16, and the first digit before 1 to 15.
    const __m512i firstDigit = _mm512_add_epi64(first, Words('0'));
    const __m512i lowerHalf = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i upperHalf = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    const __m512i firstsLower = _mm512_set_epi64(8, 3, 8, 2, 8, 1, 8, 0);
    const __m512i firstsUpper = _mm512_set_epi64(8, 7, 8, 6, 8, 5, 8, 4);
    const __m512i high0 = _mm512_permutex2var_epi64(front, lowerHalf, back);
    const __m512i high1 = _mm512_permutex2var_epi64(front, upperHalf, back);
    const __m512i low0 = _mm512_or_si512(_mm512_bslli_epi128(high0, 1), _mm512_permutex2var_epi64(firstDigit, firstsLower, zero));
    const __m512i low1 = _mm512_or_si512(_mm512_bslli_epi128(high1, 1), _mm512_permutex2var_epi64(firstDigit, firstsUpper, zero));
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.high[in_at]), high0);
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.high[in_at + 4]), high1);
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.low[in_at]), low0);
    _mm512_store_si512(reinterpret_cast<__m512i*>(io_texts.low[in_at + 4]), low1);
}

// Where a block's texts go: each place's value, and the forms' lists of places (the exponent
// form, the fixed form from 1 on and below 1).
struct WidePlaces {
    alignas(64) int64_t position[WIDE_ROOM];
    alignas(64) int64_t forms[3][WIDE_ROOM];
    uint32_t count[3] = {0, 0, 0};
};

// The texts' parts of the in_length values of a route at the positions in_list, eight at a time
// into io_texts from in_place, and the places into io_places by form; the positions of those too
// near a tie for the exact digits into out_single.
MODP_WIDE void WideRoute(const double* in_values, const int64_t* in_list, uint32_t in_length, uint32_t in_place,
    bool in_fixed, WideTexts& io_texts, WidePlaces& io_places, int64_t* out_single, uint32_t& io_singles) {
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    for (uint32_t at = 0; at < in_length; at += 8) {
        const __mmask8 valid = static_cast<__mmask8>((1u << std::min<uint32_t>(in_length - at, 8)) - 1);
        const __m512i index = _mm512_maskz_loadu_epi64(valid, in_list + at);
        const __m512i bits = _mm512_mask_i64gather_epi64(_mm512_setzero_si512(), valid, index, in_values, 8);
        WideValue value;
        __mmask8 done = valid;
        __mmask8 fixedForm = valid;
        if (in_fixed) {
            WideFixedRoute(bits, valid, value);
        } else {
            done = WideExactDigits(bits, valid, value, fixedForm);
        }
        const uint32_t place = in_place + at;
        WideStore(bits, value, io_texts, place);
        _mm512_store_si512(reinterpret_cast<__m512i*>(io_places.position + place), index);
        const __m512i places = _mm512_add_epi64(lanes, _mm512_set1_epi64(place));
        const __mmask8 whole = _mm512_cmpge_epi64_mask(value.exponent, _mm512_setzero_si512());
        const __mmask8 form[3] = {static_cast<__mmask8>(done & ~fixedForm), static_cast<__mmask8>(done & fixedForm & whole),
            static_cast<__mmask8>(done & fixedForm & ~whole)};
        for (int k = 0; k < 3; ++k) {
            _mm512_storeu_si512(io_places.forms[k] + io_places.count[k], _mm512_maskz_compress_epi64(form[k], places));
            io_places.count[k] += static_cast<uint32_t>(__builtin_popcount(form[k]));
        }
        for (unsigned left = valid & ~done; left != 0; left &= left - 1)
            out_single[io_singles++] = in_list[at + static_cast<uint32_t>(__builtin_ctz(left))];
    }
}

// The texts of a form's places, each by in_write(place, where its text goes after the sign's
// place) with its sign and length.
template <typename Write>
__attribute__((always_inline)) inline void LayOut(const WideTexts& in_texts, const WidePlaces& in_places, int in_form,
    char* const* out_bufs, int* out_lengths, Write in_write) {
    for (uint32_t k = 0; k < in_places.count[in_form]; ++k) {
        const int64_t j = in_places.forms[in_form][k];
        const int64_t position = in_places.position[j];
        char* const out = out_bufs[position];
        out[0] = '-';
        out_lengths[position] = static_cast<int>(in_write(j, out + in_texts.negative[j]) - out);
    }
}

// The texts of up to WIDE_BLOCK values from in_values as Dtoa17 writes them. Their routes are told
// apart first, and each route's values worked out eight at a time in vector lanes; then the texts
// are laid out form by form, so that no loop branches on a value's route or form. The positions
// of the values Dtoa17 writes otherwise (zero, subnormals, NaN, the infinities, those too near a
// tie) go into out_single, for modp_dtoa17 one by one outside the vector code. Gives their count,
// or WIDE_NONE.
MODP_WIDE uint32_t WideBlock(const double* in_values, uint32_t in_count, char* const* out_bufs, int* out_lengths,
    int in_exponentDigits, int64_t* out_single) {
    alignas(64) int64_t exact[WIDE_ROOM];
    alignas(64) int64_t fixed[WIDE_ROOM];
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    uint32_t exacts = 0;
    uint32_t fixeds = 0;
    uint32_t singles = 0;
    for (uint32_t at = 0; at < in_count; at += 8) {
        const __mmask8 valid = static_cast<__mmask8>((1u << std::min<uint32_t>(in_count - at, 8)) - 1);
        const __m512i bits = _mm512_maskz_loadu_epi64(valid, in_values + at);
        __mmask8 fixedLanes = 0;
        __mmask8 exactLanes = 0;
        WideRoutes(bits, valid, fixedLanes, exactLanes);
        const __mmask8 singleLanes = valid & static_cast<__mmask8>(~(fixedLanes | exactLanes));
        const __m512i index = _mm512_add_epi64(lanes, _mm512_set1_epi64(at));
        _mm512_storeu_si512(exact + exacts, _mm512_maskz_compress_epi64(exactLanes, index));
        _mm512_storeu_si512(fixed + fixeds, _mm512_maskz_compress_epi64(fixedLanes, index));
        _mm512_storeu_si512(out_single + singles, _mm512_maskz_compress_epi64(singleLanes, index));
        exacts += static_cast<uint32_t>(__builtin_popcount(exactLanes));
        fixeds += static_cast<uint32_t>(__builtin_popcount(fixedLanes));
        singles += static_cast<uint32_t>(__builtin_popcount(singleLanes));
    }
    if (exacts + fixeds == 0)
        return WIDE_NONE;
    // Each route's values, its texts' parts at the same places in texts (the fixed route's from
    // a multiple of eight); the forms' lists of places.
    WideTexts texts;
    WidePlaces places;
    const uint32_t fixedFrom = (exacts + 7) & ~7u;
    WideRoute(in_values, exact, exacts, 0, false, texts, places, out_single, singles);
    WideRoute(in_values, fixed, fixeds, fixedFrom, true, texts, places, out_single, singles);
    const ExponentText* const exponents = ExponentTextsOf(in_exponentDigits);
    LayOut(texts, places, 0, out_bufs, out_lengths, [&](int64_t in_j, char* out_text) {
        return ExponentText17(texts.low[in_j], texts.high[in_j], static_cast<int32_t>(texts.count[in_j]),
            texts.low[in_j][0], static_cast<int32_t>(texts.exponent[in_j]), exponents, out_text);
    });
    LayOut(texts, places, 1, out_bufs, out_lengths, [&](int64_t in_j, char* out_text) {
        return WholeText17(texts.low[in_j], texts.high[in_j], static_cast<int32_t>(texts.count[in_j]),
            static_cast<int32_t>(texts.exponent[in_j]), out_text);
    });
    LayOut(texts, places, 2, out_bufs, out_lengths, [&](int64_t in_j, char* out_text) {
        return FractionText17(texts.low[in_j], texts.high[in_j], static_cast<int32_t>(texts.count[in_j]),
            static_cast<int32_t>(texts.exponent[in_j]), out_text);
    });
    return singles;
}

bool HasWideLanes() {
    static const bool s_wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd");
    return s_wide;
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef MODP_WIDE
#endif

}  // namespace

extern "C" {

void modp_itoa10(int32_t in_value, char* out_buf) {
    modp_litoa10(in_value, out_buf);
}

void modp_uitoa10(uint32_t in_value, char* out_buf) {
    modp_ulitoa10(in_value, out_buf);
}

void modp_litoa10(int64_t in_value, char* out_buf) {
    if (in_value < 0)
        *out_buf++ = '-';
    modp_ulitoa10(in_value < 0 ? 0u - static_cast<uint64_t>(in_value) : static_cast<uint64_t>(in_value), out_buf);
}

void modp_ulitoa10(uint64_t in_value, char* out_buf) {
    const int count = Orvex::DecimalDigitCount(in_value);
    Orvex::WriteDecimalDigits(in_value, out_buf, count);
    out_buf[count] = '\0';
}

int modp_dtoa(double in_value, char* out_buf, int in_precision) {
    return FixedPrecision(in_value, out_buf, in_precision, true);
}

int modp_dtoa2(double in_value, char* out_buf, int in_precision) {
    return FixedPrecision(in_value, out_buf, in_precision, false);
}

int modp_dtoa3(double in_value, char* out_buf, uint16_t in_precision) {
    if (in_precision >= 17) {
        const int length = Dtoa17(in_value, out_buf, ExponentTextsOf(2));
        if (length >= 0)
            return length;
    }
    return modp_dtoa3_general(in_value, out_buf, in_precision);
}

int modp_dtoa17(double in_value, char* out_buf, int in_exponentDigits) {
    const int length = Dtoa17(in_value, out_buf, ExponentTextsOf(in_exponentDigits));
    return length >= 0 ? length : GeneralText17(in_value, out_buf, in_exponentDigits);
}

uint32_t modp_dtoa17_run(
    const double* in_values, uint32_t in_count, char* const* out_bufs, int* out_lengths, int in_exponentDigits) {
#ifdef MODP_WIDE_LANES
    if (HasWideLanes()) {
        uint32_t inLanes = 0;
        // A block's other values one by one here, outside the vector code.
        alignas(64) int64_t single[WIDE_BLOCK + 8];
        for (uint32_t from = 0; from < in_count; from += WIDE_BLOCK) {
            const uint32_t count = std::min(in_count - from, WIDE_BLOCK);
            const uint32_t singles = WideBlock(in_values + from, count, out_bufs + from, out_lengths + from,
                in_exponentDigits, single);
            if (singles == WIDE_NONE) {
                for (uint32_t i = from; i < from + count; ++i)
                    out_lengths[i] = modp_dtoa17(in_values[i], out_bufs[i], in_exponentDigits);
                continue;
            }
            inLanes += count - singles;
            for (uint32_t i = 0; i < singles; ++i) {
                const uint32_t at = from + static_cast<uint32_t>(single[i]);
                out_lengths[at] = modp_dtoa17(in_values[at], out_bufs[at], in_exponentDigits);
            }
        }
        return inLanes;
    }
#endif
    // One by one, the writer inline in the loop (its tables and constants had once for the run), the
    // values read as their bits.
    const ExponentText* const exponents = ExponentTextsOf(in_exponentDigits);
    uint32_t general = 0;
    for (uint32_t i = 0; i < in_count; ++i) {
        uint64_t bits = 0;
        std::memcpy(&bits, in_values + i, sizeof(bits));
        int length = Dtoa17OfBits<false>(bits, out_bufs[i], exponents);
        if (length < 0) {
            length = GeneralText17(in_values[i], out_bufs[i], in_exponentDigits);
            ++general;
        }
        out_lengths[i] = length;
    }
    return in_count - general;
}

int modp_dtoa3_general(double in_value, char* out_buf, uint16_t in_precision) {
    int p = in_precision > 17 ? 17 : in_precision;
    if (in_value == 0)
        return GFormat(+0.0, out_buf, p);
    double mag = std::fabs(in_value);
    if (!(mag <= s_threshold) || mag < s_pow10neg[p])
        return GFormat(in_value, out_buf, p);
    bool neg = in_value < 0;
    // Below the threshold both parts fit a signed conversion, which needs no range test.
    uint64_t whole = static_cast<uint64_t>(static_cast<int64_t>(mag));
    int f;
    if (whole == 0) {
        // p significant digits: skip the zeros after the point. A text that would not fit
        // takes the exponent form.
        const int zeros = ZerosAfterPoint(mag);
        if ((neg ? 1 : 0) + 2 + zeros + p > s_textMax - 1)
            return GFormat(in_value, out_buf, p);
        f = p + zeros;
    } else {
        const int d = Orvex::DecimalDigitCount(whole);
        f = d <= p ? p - d : 0;
    }
    const double r = mag - static_cast<double>(whole);
    uint64_t frac = ProductFraction(mag, whole, f);
    if (p == 17 && f > 0)
        frac = GuardRoundTrip(mag, r, f, frac);
    // With leading zeros (f > p) the digits cannot reach 10^f.
    if (f <= 17 && frac >= Orvex::DECIMAL_POWERS[f]) {
        frac = 0;
        ++whole;
    }
    // Sign, integer digits, and the fraction at f digits without its trailing zeros.
    char* w = out_buf;
    if (neg)
        *w++ = '-';
    const int wholeDigits = Orvex::DecimalDigitCount(whole);
    Orvex::WriteDecimalDigits(whole, w, wholeDigits);
    w += wholeDigits;
    if (f > 0 && frac != 0) {
        // The trailing zeros go before the digits are written, so nothing is written past the
        // text's end.
        Orvex::DropTrailingZeros(frac, f);
        *w++ = '.';
        Orvex::WriteDecimalDigits(frac, w, f);
        w += f;
    }
    *w = '\0';
    return static_cast<int>(w - out_buf);
}

int modp_dtoa17_from_text(double in_value, const char* in_text, size_t in_length, char* out_buf) {
    FixedFraction fixed{0, 0, 0, false};
    return FromText(in_value, in_text, in_length, out_buf, fixed);
}

int modp_dtoa17_told(double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits) {
    unsigned told = 0;
    return Told(in_value, in_text, in_length, out_buf, in_exponentDigits, told);
}

int modp_dtoa17_told_counted(
    double in_value, const char* in_text, size_t in_length, char* out_buf, int in_exponentDigits, unsigned* io_told) {
    return Told(in_value, in_text, in_length, out_buf, in_exponentDigits, *io_told);
}

}  // extern "C"
