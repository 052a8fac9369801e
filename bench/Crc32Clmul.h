// CRC-32 (zlib's polynomial) by carry-less multiplication on x86-64 processors that have it
// (PCLMULQDQ and SSSE3, asked at run time): 16 bytes a fold, then a Barrett reduction. The
// functions that use it carry ORVEX_CRC32_CLMUL; elsewhere Available() is false and Crc32Table is
// the road.
//
// A 16-byte register holds a polynomial over GF(2) bit-reflected: byte 0's low bit is the highest
// power. The constants are x^k mod P (P = 0x104C11DB7) reflected over 33 bits, so that the
// carry-less product of a quadword and a constant lands in the register's frame.
#pragma once

#include "Crc32Table.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVEX_CRC32_HAS_CLMUL 1
#include <immintrin.h>
#define ORVEX_CRC32_CLMUL __attribute__((target("pclmul,ssse3")))
#else
#define ORVEX_CRC32_HAS_CLMUL 0
#define ORVEX_CRC32_CLMUL
#endif

class Crc32Clmul
{
public:
    explicit Crc32Clmul(const Crc32Table& in_table) : m_table(in_table) {}

    // Whether this build and processor take this road.
    static bool Available()
    {
#if ORVEX_CRC32_HAS_CLMUL
        static const bool available =
            (__builtin_cpu_init(), __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3"));
        return available;
#else
        return false;
#endif
    }

#if ORVEX_CRC32_HAS_CLMUL
    // The CRC of in_length bytes (loads stay within them).
    ORVEX_CRC32_CLMUL std::uint32_t operator()(const char* in_data, std::size_t in_length) const
    {
        if (in_length < 4)
        {
            return m_table.UpdateBytes(0xFFFFFFFFu, in_data, in_length) ^ 0xFFFFFFFFu;
        }
        // The initial register goes into the first four bytes; the message is taken behind zero
        // bytes up to a multiple of 16, which leave a zero register as it is.
        const std::uint64_t ones = 0xFFFFFFFFu;
        if (in_length < 16)
        {
            std::uint64_t low = 0;
            std::uint64_t high;
            if (in_length >= 8)
            {
                // The last eight bytes in the high quadword, the ones before them above the zeros.
                low = ((Crc32Table::Load64(in_data) ^ ones) << (8 * (15 - in_length))) << 8;
                high = Crc32Table::Load64(in_data + in_length - 8) ^ (ones >> (8 * (in_length - 8)));
            }
            else
            {
                high = (Crc32Table::Short(reinterpret_cast<const unsigned char*>(in_data),
                            static_cast<unsigned>(in_length)) ^ ones)
                    << (8 * (8 - in_length));
            }
            return ~Reduce(_mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
        }
        const __m128i fold = _mm_set_epi64x(0xccaa009e /* x^96 */, 0x1751997d0 /* x^160 */);
        const char* const end = in_data + in_length;
        __m128i x = _mm_xor_si128(Load(in_data), _mm_cvtsi32_si128(-1));
        for (in_data += 16; end - in_data >= 16; in_data += 16)
        {
            x = _mm_xor_si128(Fold(x, fold), Load(in_data));
        }
        const std::size_t tail = static_cast<std::size_t>(end - in_data);
        if (0 != tail)
        {
            // The register times x^(8 * tail) plus the tail: its first tail bytes are folded over
            // the others, moved down, with the tail (the top of the last 16 bytes) above them.
            const __m128i over = _mm_shuffle_epi8(x, Load(SHIFTS + tail));
            const __m128i under = _mm_shuffle_epi8(x, Load(SHIFTS + 16 + tail));
            const __m128i last = _mm_and_si128(Load(end - 16), Load(MASKS + tail));
            x = _mm_xor_si128(_mm_xor_si128(Fold(over, fold), under), last);
        }
        return ~Reduce(x);
    }
#else
    std::uint32_t operator()(const char* in_data, std::size_t in_length) const
    {
        return m_table(in_data, in_length);
    }
#endif

private:
#if ORVEX_CRC32_HAS_CLMUL
    ORVEX_CRC32_CLMUL static __m128i Load(const void* in_at)
    {
        return _mm_loadu_si128(static_cast<const __m128i*>(in_at));
    }

    // The register times x^128, in fewer than 96 bits.
    ORVEX_CRC32_CLMUL static __m128i Fold(__m128i in_x, __m128i in_constants)
    {
        return _mm_xor_si128(
            _mm_clmulepi64_si128(in_x, in_constants, 0x00), _mm_clmulepi64_si128(in_x, in_constants, 0x11));
    }

    // The CRC register of a zero-started message whose last 16 bytes gave in_x.
    ORVEX_CRC32_CLMUL static std::uint32_t Reduce(__m128i in_x)
    {
        const __m128i low32 = _mm_cvtsi32_si128(-1);
        const __m128i fold = _mm_set_epi64x(0x163cd6124 /* x^64 */, 0xccaa009e /* x^96 */);
        // 128 bits to 96: the first quadword times x^96 over the second.
        __m128i x = _mm_xor_si128(_mm_clmulepi64_si128(in_x, fold, 0x00), _mm_srli_si128(in_x, 8));
        // 96 bits to 64: the first 32 bits times x^64 over the rest.
        x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), fold, 0x10), _mm_srli_si128(x, 4));
        // 64 bits to 32 (Barrett): the quotient by floor(x^64 / P), then the remainder.
        const __m128i barrett = _mm_set_epi64x(0x1db710641 /* P */, 0x1f7011641 /* x^64 / P */);
        const __m128i quotient = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x00), low32);
        x = _mm_xor_si128(x, _mm_clmulepi64_si128(quotient, barrett, 0x10));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x, 4)));
    }

    // At SHIFTS + n: the shuffle that moves a register's first n bytes to its top; at
    // SHIFTS + 16 + n: the one that moves its bytes from n down to 0. At MASKS + n: the top n bytes.
    alignas(16) static constexpr signed char SHIFTS[48] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1};
    alignas(16) static constexpr signed char MASKS[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
#endif

    const Crc32Table& m_table;
};
