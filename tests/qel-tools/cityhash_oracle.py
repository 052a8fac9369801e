#!/usr/bin/python3
# Reference CityHash 1.1 (32, 64, 128 and the seeded forms) for the toolkit's hash tests.
# Reads lines "<hex bytes or ->" and prints "h32 h64 h64seed h64seeds h128lo h128hi s128lo s128hi".
import struct
import sys

M32 = (1 << 32) - 1
M64 = (1 << 64) - 1
K0 = 0xc3a5c85c97cb3127
K1 = 0xb492b66fbe98f273
K2 = 0x9ae16a3b2f90404f
C1 = 0xcc9e2d51
C2 = 0x1b873593
KMUL = 0x9ddfea08eb382d69


def f32(s, i):
    return struct.unpack_from('<I', s, i)[0]


def f64(s, i):
    return struct.unpack_from('<Q', s, i)[0]


def rot32(v, r):
    return v if r == 0 else ((v >> r) | (v << (32 - r))) & M32


def rot64(v, r):
    return v if r == 0 else ((v >> r) | (v << (64 - r))) & M64


def bswap32(v):
    return int.from_bytes(v.to_bytes(4, 'little'), 'big')


def bswap64(v):
    return int.from_bytes(v.to_bytes(8, 'little'), 'big')


def fmix(h):
    h ^= h >> 16
    h = (h * 0x85ebca6b) & M32
    h ^= h >> 13
    h = (h * 0xc2b2ae35) & M32
    return h ^ (h >> 16)


def mur(a, h):
    a = (a * C1) & M32
    a = rot32(a, 17)
    a = (a * C2) & M32
    h ^= a
    h = rot32(h, 19)
    return (h * 5 + 0xe6546b64) & M32


def city32(s):
    n = len(s)
    if n <= 4:
        b, c = 0, 9
        for x in s:
            v = x - 256 if x >= 128 else x
            b = (b * C1 + v) & M32
            c ^= b
        return fmix(mur(b, mur(n, c)))
    if n <= 12:
        a, b, c = n, n * 5, 9
        d = b
        a = (a + f32(s, 0)) & M32
        b = (b + f32(s, n - 4)) & M32
        c = (c + f32(s, (n >> 1) & 4)) & M32
        return fmix(mur(c, mur(b, mur(a, d))))
    if n <= 24:
        a = f32(s, (n >> 1) - 4)
        b = f32(s, 4)
        c = f32(s, n - 8)
        d = f32(s, n >> 1)
        e = f32(s, 0)
        f = f32(s, n - 4)
        return fmix(mur(f, mur(e, mur(d, mur(c, mur(b, mur(a, n)))))))

    def mix(x):
        return (rot32((x * C1) & M32, 17) * C2) & M32

    def step(h, x, r=19):
        return (rot32(h ^ x, r) * 5 + 0xe6546b64) & M32
    h = n
    g = (C1 * n) & M32
    f = g
    a0, a1, a2, a3, a4 = (mix(f32(s, n - k)) for k in (4, 8, 16, 12, 20))
    h = step(step(h, a0), a2)
    g = step(step(g, a1), a3)
    f = (rot32((f + a4) & M32, 19) * 5 + 0xe6546b64) & M32
    p = 0
    for _ in range((n - 1) // 20):
        b0 = mix(f32(s, p))
        b1 = f32(s, p + 4)
        b2 = mix(f32(s, p + 8))
        b3 = mix(f32(s, p + 12))
        b4 = f32(s, p + 16)
        h = step(h, b0, 18)
        f = (rot32((f + b1) & M32, 19) * C1) & M32
        g = (rot32((g + b2) & M32, 18) * 5 + 0xe6546b64) & M32
        h = step(h, (b3 + b1) & M32)
        g = (bswap32(g ^ b4) * 5) & M32
        h = bswap32((h + b4 * 5) & M32)
        f = (f + b0) & M32
        f, h, g = g, f, h
        p += 20
    g = (rot32((rot32(g, 11) * C1) & M32, 17) * C1) & M32
    f = (rot32((rot32(f, 11) * C1) & M32, 17) * C1) & M32
    h = (rot32((h + g) & M32, 19) * 5 + 0xe6546b64) & M32
    h = (rot32(h, 17) * C1) & M32
    h = (rot32((h + f) & M32, 19) * 5 + 0xe6546b64) & M32
    return (rot32(h, 17) * C1) & M32


def shiftmix(v):
    return v ^ (v >> 47)


def hash16(u, v, mul=KMUL):
    a = ((u ^ v) * mul) & M64
    a ^= a >> 47
    b = ((v ^ a) * mul) & M64
    b ^= b >> 47
    return (b * mul) & M64


def len0to16(s):
    n = len(s)
    if n >= 8:
        mul = (K2 + n * 2) & M64
        a = (f64(s, 0) + K2) & M64
        b = f64(s, n - 8)
        c = (rot64(b, 37) * mul + a) & M64
        d = (((rot64(a, 25) + b) & M64) * mul) & M64
        return hash16(c, d, mul)
    if n >= 4:
        mul = (K2 + n * 2) & M64
        return hash16((n + (f32(s, 0) << 3)) & M64, f32(s, n - 4), mul)
    if n > 0:
        y = s[0] + (s[n >> 1] << 8)
        z = n + (s[n - 1] << 2)
        return (shiftmix(((y * K2) ^ (z * K0)) & M64) * K2) & M64
    return K2


def len17to32(s):
    n = len(s)
    mul = (K2 + n * 2) & M64
    a = (f64(s, 0) * K1) & M64
    b = f64(s, 8)
    c = (f64(s, n - 8) * mul) & M64
    d = (f64(s, n - 16) * K2) & M64
    return hash16((rot64((a + b) & M64, 43) + rot64(c, 30) + d) & M64,
                  (a + rot64((b + K2) & M64, 18) + c) & M64, mul)


def weak32(s, p, a, b):
    w, x, y, z = f64(s, p), f64(s, p + 8), f64(s, p + 16), f64(s, p + 24)
    a = (a + w) & M64
    b = rot64((b + a + z) & M64, 21)
    c = a
    a = (a + x + y) & M64
    b = (b + rot64(a, 44)) & M64
    return [(a + z) & M64, (b + c) & M64]


def len33to64(s):
    n = len(s)
    mul = (K2 + n * 2) & M64
    a = (f64(s, 0) * K2) & M64
    b = f64(s, 8)
    c = f64(s, n - 24)
    d = f64(s, n - 32)
    e = (f64(s, 16) * K2) & M64
    f = (f64(s, 24) * 9) & M64
    g = f64(s, n - 8)
    h = (f64(s, n - 16) * mul) & M64
    u = (rot64((a + g) & M64, 43) + ((rot64(b, 30) + c) & M64) * 9) & M64
    v = (((a + g) & M64 ^ d) + f + 1) & M64
    w = (bswap64(((u + v) * mul) & M64) + h) & M64
    x = (rot64((e + f) & M64, 42) + c) & M64
    y = (((bswap64(((v + w) * mul) & M64) + g) & M64) * mul) & M64
    z = (e + f + c) & M64
    a = (bswap64(((x + z) * mul + y) & M64) + b) & M64
    b = (shiftmix(((z + a) * mul + d + h) & M64) * mul) & M64
    return (b + x) & M64


def round64(s, p, st):
    x, y, z, v, w = st
    x = (rot64((x + y + v[0] + f64(s, p + 8)) & M64, 37) * K1) & M64
    y = (rot64((y + v[1] + f64(s, p + 48)) & M64, 42) * K1) & M64
    x ^= w[1]
    y = (y + v[0] + f64(s, p + 40)) & M64
    z = (rot64((z + w[0]) & M64, 33) * K1) & M64
    v = weak32(s, p, (v[1] * K1) & M64, (x + w[0]) & M64)
    w = weak32(s, p + 32, (z + w[1]) & M64, (y + f64(s, p + 16)) & M64)
    return [z, y, x, v, w]


def city64(s):
    n = len(s)
    if n <= 16:
        return len0to16(s)
    if n <= 32:
        return len17to32(s)
    if n <= 64:
        return len33to64(s)
    x = f64(s, n - 40)
    y = (f64(s, n - 16) + f64(s, n - 56)) & M64
    z = hash16((f64(s, n - 48) + n) & M64, f64(s, n - 24))
    v = weak32(s, n - 64, n, z)
    w = weak32(s, n - 32, (y + K1) & M64, x)
    x = (x * K1 + f64(s, 0)) & M64
    st = [x, y, z, v, w]
    for p in range(0, (n - 1) & ~63, 64):
        st = round64(s, p, st)
    x, y, z, v, w = st
    return hash16((hash16(v[0], w[0]) + shiftmix(y) * K1 + z) & M64,
                  (hash16(v[1], w[1]) + x) & M64)


def city64seeds(s, s0, s1):
    return hash16((city64(s) - s0) & M64, s1)


def murmur(s, seed):
    n = len(s)
    a, b = seed
    if n <= 16:
        a = (shiftmix((a * K1) & M64) * K1) & M64
        c = (b * K1 + len0to16(s)) & M64
        d = shiftmix((a + (f64(s, 0) if n >= 8 else c)) & M64)
    else:
        c = hash16((f64(s, n - 8) + K1) & M64, a)
        d = hash16((b + n) & M64, (c + f64(s, n - 16)) & M64)
        a = (a + d) & M64
        p = 0
        while p < n - 16:
            a ^= (shiftmix((f64(s, p) * K1) & M64) * K1) & M64
            a = (a * K1) & M64
            b ^= a
            c ^= (shiftmix((f64(s, p + 8) * K1) & M64) * K1) & M64
            c = (c * K1) & M64
            d ^= c
            p += 16
    a = hash16(a, c)
    b = hash16(d, b)
    return (a ^ b, hash16(b, a))


def city128seed(s, seed):
    n = len(s)
    if n < 128:
        return murmur(s, seed)
    x, y = seed
    z = (n * K1) & M64
    v0 = (rot64(y ^ K1, 49) * K1 + f64(s, 0)) & M64
    v = [v0, (rot64(v0, 42) * K1 + f64(s, 8)) & M64]
    w = [(rot64((y + z) & M64, 35) * K1 + x) & M64, (rot64((x + f64(s, 88)) & M64, 53) * K1) & M64]
    st = [x, y, z, v, w]
    p = 0
    while n - p >= 128:
        st = round64(s, p, st)
        st = round64(s, p + 64, st)
        p += 128
    x, y, z, v, w = st
    tail = s[p:]
    t = len(tail)
    x = (x + rot64((v[0] + z) & M64, 49) * K0) & M64
    y = (y * K0 + rot64(w[1], 37)) & M64
    z = (z * K0 + rot64(w[0], 27)) & M64
    w[0] = (w[0] * 9) & M64
    v[0] = (v[0] * K0) & M64
    done = 0
    while done < t:
        done += 32
        y = (rot64((x + y) & M64, 42) * K0 + v[1]) & M64
        w[0] = (w[0] + f64(s, p + t - done + 16)) & M64
        x = (x * K0 + w[0]) & M64
        z = (z + w[1] + f64(s, p + t - done)) & M64
        w[1] = (w[1] + v[0]) & M64
        v = weak32(s, p + t - done, (v[0] + z) & M64, v[1])
        v[0] = (v[0] * K0) & M64
    x = hash16(x, v[0])
    y = hash16((y + z) & M64, w[0])
    return ((hash16((x + v[1]) & M64, w[1]) + y) & M64, hash16((x + w[1]) & M64, (y + v[1]) & M64))


def city128(s):
    if len(s) >= 16:
        return city128seed(s[16:], (f64(s, 0), (f64(s, 8) + K0) & M64))
    return city128seed(s, (K0, K1))


SEED = 0x0123456789abcdef
SEEDS = (0x1111222233334444, 0xfedcba9876543210)
for line in sys.stdin:
    t = line.strip()
    s = b'' if t == '-' else bytes.fromhex(t)
    h128 = city128(s)
    s128 = city128seed(s, SEEDS)
    print('%x %x %x %x %x %x %x %x' % (city32(s), city64(s), city64seeds(s, K2, SEED),
                                       city64seeds(s, SEEDS[0], SEEDS[1]), h128[0], h128[1],
                                       s128[0], s128[1]))
