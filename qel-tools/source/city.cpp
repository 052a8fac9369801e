// CityHash 1.1, portable little-endian variant.
#include "orvextools/city.h"

#include <cstring>

namespace {

// These multipliers are odd, and multiplying by an odd number modulo a power of two can be undone,
// so such a step loses no bits. Changing one of them changes the hash values, and stored hashes
// would no longer match.
const uint64_t k0 = 0xc3a5c85c97cb3127ULL;
const uint64_t k1 = 0xb492b66fbe98f273ULL;
const uint64_t k2 = 0x9ae16a3b2f90404fULL;
const uint32_t c1 = 0xcc9e2d51;
const uint32_t c2 = 0x1b873593;

// memcpy permits a read at any alignment. The bytes are taken in the machine's own order, so equal
// hashes across machines need equal byte order.
inline uint64_t Fetch64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t Fetch32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A shift of 0 is handled apart because shifting a 32-bit value by 32 is undefined.
inline uint32_t Rotate32(uint32_t v, int shift) {
    return 0 == shift ? v : ((v >> shift) | (v << (32 - shift)));
}

inline uint64_t Rotate(uint64_t v, int shift) {
    return 0 == shift ? v : ((v >> shift) | (v << (64 - shift)));
}

// Each step can be undone, so different inputs give different outputs; the right shifts carry high
// bits down, where the multiplications alone would never bring them.
inline uint32_t Fmix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

// Scrambles a and folds it into h. The result depends on the order of nested calls, so the chains
// below must keep theirs.
inline uint32_t Mur(uint32_t a, uint32_t h) {
    a *= c1;
    a = Rotate32(a, 17);
    a *= c2;
    h ^= a;
    h = Rotate32(h, 19);
    return h * 5 + 0xe6546b64;
}

uint32_t Hash32Len0to4(const unsigned char* s, uint32_t len) {
    uint32_t b = 0;
    uint32_t c = 9;
    for (uint32_t i = 0; i < len; ++i) {
        // Bytes count as signed whatever the platform's plain char is: 0xFF adds -1, not 255.
        // Dropping the cast would change the hash of bytes from 0x80 up.
        const signed char v = static_cast<signed char>(s[i]);
        b = b * c1 + static_cast<uint32_t>(static_cast<int32_t>(v));
        c ^= b;
    }
    return Fmix(Mur(b, Mur(len, c)));
}

uint32_t Hash32Len5to12(const unsigned char* s, uint32_t len) {
    uint32_t a = len, b = len * 5, c = 9, d = b;
    a += Fetch32(s);
    b += Fetch32(s + len - 4);
    // The offset is 0 for lengths 5 to 7 and 4 for 8 to 12, so the third read stays inside the
    // input and fills the middle of the longer ones.
    c += Fetch32(s + ((len >> 1) & 4));
    return Fmix(Mur(c, Mur(b, Mur(a, d))));
}

uint32_t Hash32Len13to24(const unsigned char* s, uint32_t len) {
    // Six reads cover the input and overlap when it is short. At length 24 they meet exactly, at
    // offsets 0, 4, 8, 12, 16 and 20; at length 13 this one starts at offset 2.
    const uint32_t a = Fetch32(s - 4 + (len >> 1));
    const uint32_t b = Fetch32(s + 4);
    const uint32_t c = Fetch32(s + len - 8);
    const uint32_t d = Fetch32(s + (len >> 1));
    const uint32_t e = Fetch32(s);
    const uint32_t f = Fetch32(s + len - 4);
    const uint32_t h = len;
    return Fmix(Mur(f, Mur(e, Mur(d, Mur(c, Mur(b, Mur(a, h)))))));
}

inline uint64_t ShiftMix(uint64_t v) { return v ^ (v >> 47); }

// Reduces two words to one, with the high bits folded down after each of the first two
// multiplications. Callers that pass their own mul derive it from the length, which brings the
// length into the result.
inline uint64_t HashLen16(uint64_t u, uint64_t v, uint64_t mul) {
    uint64_t a = (u ^ v) * mul;
    a ^= (a >> 47);
    uint64_t b = (v ^ a) * mul;
    b ^= (b >> 47);
    return b * mul;
}

// The 128-to-64 mix.
inline uint64_t HashLen16(uint64_t u, uint64_t v) { return HashLen16(u, v, 0x9ddfea08eb382d69ULL); }

uint64_t HashLen0to16(const unsigned char* s, uint32_t len) {
    if (len >= 8) {
        // k2 is odd and twice the length is even, so mul stays odd for any length.
        const uint64_t mul = k2 + static_cast<uint64_t>(len) * 2;
        const uint64_t a = Fetch64(s) + k2;
        // The second read ends at the last byte and overlaps the first below 16 bytes: at length
        // 10 they cover bytes 0 to 7 and 2 to 9.
        const uint64_t b = Fetch64(s + len - 8);
        const uint64_t c = Rotate(b, 37) * mul + a;
        const uint64_t d = (Rotate(a, 25) + b) * mul;
        return HashLen16(c, d, mul);
    }
    if (len >= 4) {
        const uint64_t mul = k2 + static_cast<uint64_t>(len) * 2;
        const uint64_t a = Fetch32(s);
        return HashLen16(len + (a << 3), Fetch32(s + len - 4), mul);
    }
    if (len > 0) {
        // First, middle and last byte cover lengths 1 to 3 completely. At length 1 all three are
        // the same byte, and at length 2 the middle one is also the last.
        const uint8_t a = s[0];
        const uint8_t b = s[len >> 1];
        const uint8_t c = s[len - 1];
        const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
        const uint32_t z = len + (static_cast<uint32_t>(c) << 2);
        return ShiftMix(y * k2 ^ z * k0) * k2;
    }
    // Empty input gives a constant, and s is not read.
    return k2;
}

uint64_t HashLen17to32(const unsigned char* s, uint32_t len) {
    const uint64_t mul = k2 + static_cast<uint64_t>(len) * 2;
    const uint64_t a = Fetch64(s) * k1;
    const uint64_t b = Fetch64(s + 8);
    // The two reads from the end overlap the two from the start below 32 bytes: at length 17 they
    // begin at offsets 9 and 1.
    const uint64_t c = Fetch64(s + len - 8) * mul;
    const uint64_t d = Fetch64(s + len - 16) * k2;
    return HashLen16(Rotate(a + b, 43) + Rotate(c, 30) + d, a + Rotate(b + k2, 18) + c, mul);
}

uint128 WeakHashLen32WithSeeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z, uint64_t a,
                               uint64_t b) {
    a += w;
    b = Rotate(b + a + z, 21);
    // Keeps a as it is after w alone was added, since it goes into the second result without x and
    // y.
    const uint64_t c = a;
    a += x;
    a += y;
    b += Rotate(a, 44);
    return uint128(a + z, b + c);
}

uint128 WeakHashLen32WithSeeds(const unsigned char* s, uint64_t a, uint64_t b) {
    return WeakHashLen32WithSeeds(Fetch64(s), Fetch64(s + 8), Fetch64(s + 16), Fetch64(s + 24), a,
                                  b);
}

uint64_t HashLen33to64(const unsigned char* s, uint32_t len) {
    const uint64_t mul = k2 + static_cast<uint64_t>(len) * 2;
    uint64_t a = Fetch64(s) * k2;
    uint64_t b = Fetch64(s + 8);
    const uint64_t c = Fetch64(s + len - 24);
    const uint64_t d = Fetch64(s + len - 32);
    const uint64_t e = Fetch64(s + 16) * k2;
    const uint64_t f = Fetch64(s + 24) * 9;
    const uint64_t g = Fetch64(s + len - 8);
    const uint64_t h = Fetch64(s + len - 16) * mul;
    const uint64_t u = Rotate(a + g, 43) + (Rotate(b, 30) + c) * 9;
    const uint64_t v = ((a + g) ^ d) + f + 1;
    // Carries in a multiplication move only upwards, so the low bytes are the least mixed.
    // Swapping the byte order puts the well-mixed high bytes there before the next step.
    const uint64_t w = __builtin_bswap64((u + v) * mul) + h;
    const uint64_t x = Rotate(e + f, 42) + c;
    const uint64_t y = (__builtin_bswap64((v + w) * mul) + g) * mul;
    const uint64_t z = e + f + c;
    a = __builtin_bswap64((x + z) * mul + y) + b;
    b = ShiftMix((z + a) * mul + d + h) * mul;
    return b + x;
}

// One 64-byte round of the long-input loops of CityHash64 and CityHash128WithSeed.
inline void Round64(const unsigned char* s, uint64_t& x, uint64_t& y, uint64_t& z, uint128& v,
                    uint128& w) {
    // x and y must take in the old v and w before both are replaced, and v is replaced before w.
    // Reordering these lines changes the hash.
    x = Rotate(x + y + v.first + Fetch64(s + 8), 37) * k1;
    y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
    x ^= w.second;
    y += v.first + Fetch64(s + 40);
    z = Rotate(z + w.first, 33) * k1;
    v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
    w = WeakHashLen32WithSeeds(s + 32, z + w.second, y + Fetch64(s + 16));
    std::swap(z, x);
}

uint128 CityMurmur(const unsigned char* s, uint32_t len, uint128 seed) {
    uint64_t a = seed.first;
    uint64_t b = seed.second;
    uint64_t c = 0;
    uint64_t d = 0;
    if (len <= 16) {
        a = ShiftMix(a * k1) * k1;
        c = b * k1 + HashLen0to16(s, len);
        d = ShiftMix(a + (len >= 8 ? Fetch64(s) : c));
    } else {
        c = HashLen16(Fetch64(s + len - 8) + k1, a);
        d = HashLen16(b + len, c + Fetch64(s + len - 16));
        a += d;
        // The last 16 bytes went into c and d above, so the loop needs to cover only the rest. At
        // length 40, l starts at 24 and two passes read bytes 0 to 31, while the tail was 24 to
        // 39. The signed type lets l drop below zero and end the loop.
        int64_t l = static_cast<int64_t>(len) - 16;
        do {
            a ^= ShiftMix(Fetch64(s) * k1) * k1;
            a *= k1;
            b ^= a;
            c ^= ShiftMix(Fetch64(s + 8) * k1) * k1;
            c *= k1;
            d ^= c;
            s += 16;
            l -= 16;
        } while (l > 0);
    }
    a = HashLen16(a, c);
    b = HashLen16(d, b);
    return uint128(a ^ b, HashLen16(b, a));
}

}  // namespace

uint32_t CityHash32(const unsigned char* s, uint32_t len) {
    if (len <= 24) {
        return len <= 12 ? (len <= 4 ? Hash32Len0to4(s, len) : Hash32Len5to12(s, len))
                         : Hash32Len13to24(s, len);
    }
    uint32_t h = len, g = c1 * len, f = g;
    // The last 20 bytes are mixed in ahead of the loop, so that the loop can work in whole blocks
    // and leave a partial one to these reads.
    const uint32_t a0 = Rotate32(Fetch32(s + len - 4) * c1, 17) * c2;
    const uint32_t a1 = Rotate32(Fetch32(s + len - 8) * c1, 17) * c2;
    const uint32_t a2 = Rotate32(Fetch32(s + len - 16) * c1, 17) * c2;
    const uint32_t a3 = Rotate32(Fetch32(s + len - 12) * c1, 17) * c2;
    const uint32_t a4 = Rotate32(Fetch32(s + len - 20) * c1, 17) * c2;
    h ^= a0;
    h = Rotate32(h, 19);
    h = h * 5 + 0xe6546b64;
    h ^= a2;
    h = Rotate32(h, 19);
    h = h * 5 + 0xe6546b64;
    g ^= a1;
    g = Rotate32(g, 19);
    g = g * 5 + 0xe6546b64;
    g ^= a3;
    g = Rotate32(g, 19);
    g = g * 5 + 0xe6546b64;
    f += a4;
    f = Rotate32(f, 19);
    f = f * 5 + 0xe6546b64;
    // Subtracting 1 leaves a final full block to the tail reads: length 40 takes one pass and
    // length 41 two. Input here has at least 25 bytes, so the count is never zero, which the do
    // loop depends on.
    uint32_t iters = (len - 1) / 20;
    do {
        const uint32_t b0 = Rotate32(Fetch32(s) * c1, 17) * c2;
        const uint32_t b1 = Fetch32(s + 4);
        const uint32_t b2 = Rotate32(Fetch32(s + 8) * c1, 17) * c2;
        const uint32_t b3 = Rotate32(Fetch32(s + 12) * c1, 17) * c2;
        const uint32_t b4 = Fetch32(s + 16);
        h ^= b0;
        h = Rotate32(h, 18);
        h = h * 5 + 0xe6546b64;
        f += b1;
        f = Rotate32(f, 19);
        f = f * c1;
        g += b2;
        g = Rotate32(g, 18);
        g = g * 5 + 0xe6546b64;
        h ^= b3 + b1;
        h = Rotate32(h, 19);
        h = h * 5 + 0xe6546b64;
        g ^= b4;
        g = __builtin_bswap32(g) * 5;
        h += b4 * 5;
        h = __builtin_bswap32(h);
        f += b0;
        // (f, h, g) = (g, f, h)
        std::swap(f, h);
        std::swap(f, g);
        s += 20;
    } while (--iters != 0);
    g = Rotate32(g, 11) * c1;
    g = Rotate32(g, 17) * c1;
    f = Rotate32(f, 11) * c1;
    f = Rotate32(f, 17) * c1;
    h = Rotate32(h + g, 19);
    h = h * 5 + 0xe6546b64;
    h = Rotate32(h, 17) * c1;
    h = Rotate32(h + f, 19);
    h = h * 5 + 0xe6546b64;
    h = Rotate32(h, 17) * c1;
    return h;
}

uint64_t CityHash64(const unsigned char* s, uint32_t len) {
    if (len <= 32) {
        return len <= 16 ? HashLen0to16(s, len) : HashLen17to32(s, len);
    }
    if (len <= 64) {
        return HashLen33to64(s, len);
    }
    // The state is seeded from the last 64 bytes, so the rounds below can run on whole blocks from
    // the start and no tail step is needed.
    uint64_t x = Fetch64(s + len - 40);
    uint64_t y = Fetch64(s + len - 16) + Fetch64(s + len - 56);
    uint64_t z = HashLen16(Fetch64(s + len - 48) + len, Fetch64(s + len - 24));
    uint128 v = WeakHashLen32WithSeeds(s + len - 64, len, z);
    uint128 w = WeakHashLen32WithSeeds(s + len - 32, y + k1, x);
    // Has to follow the line above, which seeds w with the earlier x.
    x = x * k1 + Fetch64(s);
    // Rounds down to whole blocks after taking off 1: length 65 and length 128 both give 64 and
    // one round, 129 gives 128 and two. Lengths up to 64 have returned already, so left is at
    // least 64.
    uint32_t left = (len - 1) & ~static_cast<uint32_t>(63);
    do {
        Round64(s, x, y, z, v, w);
        s += 64;
        left -= 64;
    } while (left != 0);
    return HashLen16(HashLen16(v.first, w.first) + ShiftMix(y) * k1 + z,
                     HashLen16(v.second, w.second) + x);
}

uint64_t CityHash64WithSeed(const unsigned char* s, uint32_t len, uint64_t seed) {
    return CityHash64WithSeeds(s, len, k2, seed);
}

uint64_t CityHash64WithSeeds(const unsigned char* s, uint32_t len, uint64_t seed0, uint64_t seed1) {
    // The seeds enter only after the bytes are hashed, so a stored CityHash64 value is enough to
    // derive the seeded one.
    return HashLen16(CityHash64(s, len) - seed0, seed1);
}

uint128 CityHash128WithSeed(const unsigned char* s, uint32_t len, uint128 seed) {
    if (len < 128) {
        return CityMurmur(s, len, seed);
    }
    uint128 v, w;
    uint64_t x = seed.first;
    uint64_t y = seed.second;
    // Must use the full length, which the loop below counts down.
    uint64_t z = len * k1;
    v.first = Rotate(y ^ k1, 49) * k1 + Fetch64(s);
    v.second = Rotate(v.first, 42) * k1 + Fetch64(s + 8);
    w.first = Rotate(y + z, 35) * k1 + x;
    w.second = Rotate(x + Fetch64(s + 88), 53) * k1;
    do {
        Round64(s, x, y, z, v, w);
        s += 64;
        Round64(s, x, y, z, v, w);
        s += 64;
        len -= 128;
    } while (len >= 128);
    x += Rotate(v.first + z, 49) * k0;
    y = y * k0 + Rotate(w.second, 37);
    z = z * k0 + Rotate(w.first, 27);
    w.first *= 9;
    v.first *= k0;
    // Takes the remaining 0 to 127 bytes in 32-byte pieces from the end. With 40 left, the first
    // piece starts at s + 8 and the second at s - 24, reaching back into bytes already hashed; at
    // least 128 bytes lie before s, so the read stays inside the input.
    for (uint32_t tailDone = 0; tailDone < len;) {
        tailDone += 32;
        y = Rotate(x + y, 42) * k0 + v.second;
        w.first += Fetch64(s + len - tailDone + 16);
        x = x * k0 + w.first;
        z += w.second + Fetch64(s + len - tailDone);
        w.second += v.first;
        v = WeakHashLen32WithSeeds(s + len - tailDone, v.first + z, v.second);
        v.first *= k0;
    }
    x = HashLen16(x, v.first);
    y = HashLen16(y + z, w.first);
    return uint128(HashLen16(x + v.second, w.second) + y, HashLen16(x + w.second, y + v.second));
}

uint128 CityHash128(const unsigned char* s, uint32_t len) {
    // With 16 bytes or more, the first 16 become the seed and only the rest is hashed, so the
    // block loop starts at a total length of 144. At exactly 16 the remaining length is 0, which
    // CityMurmur accepts.
    return len >= 16 ? CityHash128WithSeed(s + 16, len - 16, uint128(Fetch64(s), Fetch64(s + 8) + k0))
                     : CityHash128WithSeed(s, len, uint128(k0, k1));
}
