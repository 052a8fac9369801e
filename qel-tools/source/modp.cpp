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

U128 AbsDiff(U128 a, U128 b) { return Less(a, b) ? Sub(b, a) : Sub(a, b); }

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

// Writes "e", the sign and at least two digits of a decimal exponent.
char* WriteExponent(int32_t in_exponent, char* out_text) {
    *out_text++ = 'e';
    *out_text++ = in_exponent < 0 ? '-' : '+';
    uint32_t magnitude = static_cast<uint32_t>(in_exponent < 0 ? -in_exponent : in_exponent);
    if (magnitude >= 100) {
        *out_text++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    Orvex::WriteDigitPair(magnitude, out_text);
    return out_text + 2;
}

// Writes count digits as d.ddd and the exponent; gives the end.
char* WriteScientific(uint64_t in_digits, int32_t in_count, int32_t in_exponent, char* out_text) {
    // The digits one place on, then the first moved before the point.
    Orvex::WriteDecimalDigits(in_digits, out_text + 1, in_count);
    out_text[0] = out_text[1];
    if (in_count > 1) {
        out_text[1] = '.';
        out_text += in_count + 1;
    } else {
        ++out_text;
    }
    return WriteExponent(in_exponent, out_text);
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
        w = WriteScientific(digits, count, exponent, w);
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

// The fixed form's f fraction digits of a magnitude with the integer part given, by the double
// product rounded half to even (0 rounds up from a half).
inline uint64_t ProductFraction(double in_mag, uint64_t in_whole, int in_f) {
    const double t = (in_mag - static_cast<double>(in_whole)) * s_pow10[in_f];
    const uint64_t frac = static_cast<uint64_t>(static_cast<int64_t>(t));
    const double diff = t - static_cast<double>(frac);
    // Without a branch: the digits of neighbouring cells round either way alike often.
    const bool up = (diff > 0.5) | ((diff == 0.5) & ((frac == 0) | ((frac & 1) != 0)));
    return frac + (up ? 1 : 0);
}

// Writes whole.frac, frac at f digits (a whole unit of them carries into the integer part)
// without its trailing zeros and without the point when none are left; gives the terminator.
char* WriteFixedForm(uint64_t in_whole, uint64_t in_frac, uint64_t in_unit, int in_f, char* out_text) {
    if (in_frac >= in_unit) {
        in_frac -= in_unit;
        ++in_whole;
    }
    const int wholeDigits = Orvex::DecimalDigitCount(in_whole);
    Orvex::WriteDecimalDigits(in_whole, out_text, wholeDigits);
    char* w = out_text + wholeDigits;
    if (in_frac != 0) {
        int32_t count = in_f;
        Orvex::DropTrailingZeros(in_frac, count);
        *w++ = '.';
        Orvex::WriteDecimalDigits(in_frac, w, count);
        w += count;
    }
    *w = '\0';
    return w;
}

// modp_dtoa3's text at 17 digits of a normal value by exact integer arithmetic, as its general
// route writes it: the value times 10^(16 - E), E the decimal exponent of its first digit, is
// M * 5^k / 2^s for its 53-bit significand M, k = 16 - E (0 to 27) and a shift s. The fixed form
// takes its digits as the general route does (the double product, kept when the text reads back
// as the value, else rounded from the exact product with the same tie rule), the exponent form
// rounds the exact product to nearest, ties to even. -1 for any value outside that range, which
// the general route then writes.
int Dtoa17(double in_value, char* out_buf) {
    uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)
        return -1;
    const bool neg = (bits >> 63) != 0;
    const uint64_t significand = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const int q = biased - 1075;
    const double mag = std::fabs(in_value);
    bool fixed = mag <= s_threshold && !(mag < s_pow10neg[17]);
    uint64_t whole = 0;
    int32_t exponent = 0;
    if (fixed) {
        whole = static_cast<uint64_t>(static_cast<int64_t>(mag));
        if (whole == 0) {
            const int zeros = ZerosAfterPoint(mag);
            fixed = (neg ? 1 : 0) + 2 + zeros + 17 <= s_textMax - 1;
            exponent = -1 - zeros;
        } else {
            exponent = Orvex::DecimalDigitCount(whole) - 1;
        }
    }
    if (!fixed) {
        // floor(log10(2) * e) for the binary exponent e: the decimal exponent or one less.
        exponent = ((biased - 1023) * 78913) >> 18;
    }
    U128 product{0, 0};
    uint64_t floor = 0;
    int s = 0;
    for (int attempt = 0;; ++attempt) {
        const int k = 16 - exponent;
        if (k < 0 || k > 27)
            return -1;
        product = Mul64(significand, s_pow5[k]);
        s = -(q + k);
        if (s >= 128 || s <= -64)
            return -1;
        if (s > 0) {
            const U128 high = Shr(product, static_cast<unsigned>(s));
            if (high.hi != 0)
                return -1;
            floor = high.lo;
        } else {
            if (product.hi != 0 || (product.lo >> (63 + s)) != 0)
                return -1;
            floor = product.lo << -s;
        }
        if (fixed || floor < Orvex::DECIMAL_POWERS[17])
            break;
        if (attempt > 0)
            return -1;
        ++exponent;
    }
    // The fixed form's values are below 2^31 with at least 7 fraction digits: s is positive.
    if (fixed ? s <= 0 : floor < Orvex::DECIMAL_POWERS[16])
        return -1;
    // The part below the digits against half a unit of the last one: -1, 0 or 1.
    int aboveHalf = -1;
    if (s > 0) {
        const U128 rest = Sub(product, Shl(Shr(product, static_cast<unsigned>(s)), static_cast<unsigned>(s)));
        const U128 half = Shl(U128{0, 1}, static_cast<unsigned>(s - 1));
        aboveHalf = Less(half, rest) ? 1 : (Less(rest, half) ? -1 : 0);
    }
    char* w = out_buf;
    if (neg)
        *w++ = '-';
    if (fixed) {
        const int f = 16 - exponent;
        // Past 10^19 (f of 20 to 22, no integer part) the digits stay below 10^17: a unit they
        // never reach.
        const uint64_t unit = f <= 19 ? Orvex::DECIMAL_POWERS[f] : ~0ull;
        uint64_t frac = ProductFraction(mag, whole, f);
        // Kept when the text is within half a unit of the value's last place: 2 |D 2^s - x| < 5^f.
        const U128 scaled = Shl(U128{0, whole * unit + frac}, static_cast<unsigned>(s));
        const U128 off = AbsDiff(scaled, product);
        if (!(off.hi < (1ull << 63) && Less(Shl(off, 1), U128{0, s_pow5[f]}))) {
            frac = floor - whole * unit;
            if (aboveHalf > 0 || (aboveHalf == 0 && (frac == 0 || (frac & 1))))
                ++frac;
        }
        return static_cast<int>(WriteFixedForm(whole, frac, unit, f, w) - out_buf);
    }
    uint64_t digits = floor;
    if (aboveHalf > 0 || (aboveHalf == 0 && (digits & 1)))
        ++digits;
    if (digits == Orvex::DECIMAL_POWERS[17]) {
        digits = Orvex::DECIMAL_POWERS[16];
        ++exponent;
    }
    if (exponent >= 0 && exponent < 17) {
        // Below 10^17 the integer part is the value's own, less one when the digits rounded up
        // to the next integer: the fraction's digits then reach a whole unit.
        const int32_t f = 16 - exponent;
        const uint64_t unit = Orvex::DECIMAL_POWERS[f];
        const uint64_t integral = static_cast<uint64_t>(static_cast<int64_t>(mag));
        return static_cast<int>(WriteFixedForm(integral, digits - integral * unit, unit, f, w) - out_buf);
    }
    // Exponents -4 to -1 are the fixed form's; from 17 on (a carry from 16) and below -4 the
    // exponent form's.
    if (exponent < 0 && exponent >= -4)
        return -1;
    int32_t count = 17;
    Orvex::DropTrailingZeros(digits, count);
    w = WriteScientific(digits, count, exponent, w);
    *w = '\0';
    return static_cast<int>(w - out_buf);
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
        const int length = Dtoa17(in_value, out_buf);
        if (length >= 0)
            return length;
    }
    return modp_dtoa3_general(in_value, out_buf, in_precision);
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
    // From 2^53 on (the words among them) there is no fraction to tell from.
    if (biased >= 1023 + 53)
        return -1;
    const bool neg = (bits >> 63) != 0;
    const double mag = std::fabs(in_value);
    const uint64_t whole = static_cast<uint64_t>(static_cast<int64_t>(mag));
    // Below 10^-17, and where the fixed form below 1 would not fit, the formatter writes the
    // exponent form.
    int zeros = 0;
    if (whole == 0) {
        if (mag < s_pow10neg[17])
            return -1;
        zeros = ZerosAfterPoint(mag);
        if ((neg ? 1 : 0) + 2 + zeros + 17 > s_textMax - 1)
            return -1;
    }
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
    const size_t point = first + static_cast<size_t>(Orvex::DecimalDigitCount(whole));
    uint64_t fraction = 0;
    int fractionDigits = 0;
    uint64_t run = 0;
    if (point == length) {
        // A text without a point may have an exponent in as many characters.
        for (size_t at = first; !pointZero && at < length; at += 8) {
            if (static_cast<size_t>(DigitRun(TextWord(text, length, at), run)) < std::min<size_t>(8, length - at))
                return -1;
        }
    } else {
        if (point > length || text[point] != '.')
            return -1;
        for (size_t at = point + 1; at < length;) {
            // Past nineteen digits no fraction is the formatter's.
            if (fraction >= 100000000000ull)
                return -1;
            const int count = DigitRun(TextWord(text, length, at), run);
            if (count == 0)
                return -1;
            fraction = fraction * Orvex::DECIMAL_POWERS[count] + run;
            fractionDigits += count;
            at += static_cast<size_t>(count);
        }
        // Nor a final zero, nor a point without digits.
        if (fractionDigits == 0 || text[length - 1] == '0')
            return -1;
    }

    // The f fraction digits modp_dtoa3 writes, as its 17-digit route takes them.
    int f = 0;
    uint64_t frac = 0;
    if (mag <= s_threshold) {
        f = (whole == 0) ? 17 + zeros : 17 - Orvex::DecimalDigitCount(whole);
        // The double product's digits, which that route keeps when their text is within half a
        // unit in the last place of the value: a text that reads as the value is.
        frac = ProductFraction(mag, whole, f);
    } else {
        // Above 2^31 the digits are the value's, rounded half to even: below 2^53 its fraction
        // bits times 5^f (f of 1 to 7) fit 64 bits.
        f = 17 - Orvex::DecimalDigitCount(whole);
        const int shift = 1075 - biased;
        const uint64_t below = ((bits & 0xFFFFFFFFFFFFFull) | (1ull << 52)) & ((1ull << shift) - 1);
        const uint64_t scaled = below * s_pow5[f];
        const int s = shift - f;
        if (s <= 0) {
            frac = scaled << -s;
        } else {
            frac = scaled >> s;
            const uint64_t rest = scaled & ((1ull << s) - 1);
            const uint64_t half = 1ull << (s - 1);
            frac += ((rest > half) | ((rest == half) & ((frac & 1) != 0))) ? 1 : 0;
        }
    }
    // The same fraction at f digits (a carry into the integer part reaches no fraction the text
    // can have).
    if (fractionDigits > f)
        return -1;
    const int pad = f - fractionDigits;
    if (pad > 18 || fraction >= Orvex::DECIMAL_POWERS[19 - pad] || fraction * Orvex::DECIMAL_POWERS[pad] != frac)
        return -1;
    Orvex::CopyShort(out_buf, in_text, length);
    out_buf[length] = '\0';
    return static_cast<int>(length);
}

}  // extern "C"
