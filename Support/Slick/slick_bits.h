// Bit packing and integer coding shared by the column-block encoder and decoder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvex {

inline uint32_t slick_bitlen64(uint64_t v) { return 0 == v ? 0 : 64 - static_cast<uint32_t>(__builtin_clzll(v)); }

// Signed values are negated, then zigzag-mapped: 0, 1, -1, 2, -2 become 0, 1, 2, 3, 4.
inline uint32_t slick_zigzag32(int32_t t) {
    const uint32_t u = 0u - static_cast<uint32_t>(t);
    return (u << 1) ^ (0u - (u >> 31));
}
inline uint64_t slick_zigzag64(int64_t t) {
    const uint64_t u = 0u - static_cast<uint64_t>(t);
    return (u << 1) ^ (0u - (u >> 63));
}
inline uint32_t slick_unzigzag32(uint32_t z) { return 0u - ((z >> 1) ^ (0u - (z & 1))); }
inline uint64_t slick_unzigzag64(uint64_t z) { return 0u - ((z >> 1) ^ (0u - (z & 1))); }

// Least significant bit first; Finish pads the last byte with zero bits.
class SlickBitWriter {
public:
    explicit SlickBitWriter(unsigned char* out) : m_out(out) {}
    void Put(uint64_t v, uint32_t n) {
        if (n > 32) {
            Put(v & 0xFFFFFFFFu, 32);
            Put(v >> 32, n - 32);
            return;
        }
        m_acc |= (v & ((uint64_t(1) << n) - 1)) << m_nb;
        m_nb += n;
        while (m_nb >= 8) {
            *m_out++ = static_cast<unsigned char>(m_acc);
            m_acc >>= 8;
            m_nb -= 8;
        }
    }
    unsigned char* Finish() {
        if (m_nb > 0)
            *m_out++ = static_cast<unsigned char>(m_acc);
        m_acc = 0;
        m_nb = 0;
        return m_out;
    }

private:
    unsigned char* m_out;
    uint64_t m_acc = 0;
    uint32_t m_nb = 0;
};

// Reads what a SlickBitWriter wrote; the caller has checked that the bytes are there.
class SlickBitReader {
public:
    explicit SlickBitReader(const unsigned char* inp) : m_inp(inp) {}
    uint64_t Get(uint32_t n) {
        if (n > 32) {
            const uint64_t lo = Get(32);
            return lo | (Get(n - 32) << 32);
        }
        while (m_nb < n) {
            m_acc |= uint64_t(*m_inp++) << m_nb;
            m_nb += 8;
        }
        const uint64_t v = m_acc & ((uint64_t(1) << n) - 1);
        m_acc >>= n;
        m_nb -= n;
        return v;
    }
private:
    const unsigned char* m_inp;
    uint64_t m_acc = 0;
    uint32_t m_nb = 0;
};

}  // namespace Orvex
