/*
 * Computes the 128-bit x64 form of MurmurHash3 and returns its first 64 bits. Whole 16-byte blocks
 * are mixed into two running halves, then up to 15 remaining bytes, then the length. Input is read
 * byte by byte, so alignment and the machine's byte order do not affect the result.
 */
#include "Support/TypedDataWrapper/TDWHash.h"

#include <cstring>

namespace Orvex { namespace Support { namespace TDWHash {

namespace {

// in_bits must lie between 1 and 63, since a shift by 64 is undefined.
inline std::uint64_t Rotl(std::uint64_t in_value, int in_bits)
{
    return (in_value << in_bits) | (in_value >> (64 - in_bits));
}

inline std::uint64_t Mix(std::uint64_t in_value)
{
    in_value ^= in_value >> 33;
    in_value *= 0xff51afd7ed558ccdull;
    in_value ^= in_value >> 33;
    in_value *= 0xc4ceb9fe1a85ec53ull;
    in_value ^= in_value >> 33;
    return in_value;
}

// Little-endian 64-bit read of up to eight bytes.
inline std::uint64_t Load(const unsigned char* in_bytes, std::size_t in_count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < in_count; ++i)
    {
        value |= static_cast<std::uint64_t>(in_bytes[i]) << (8 * i);
    }
    return value;
}

}

std::uint64_t Murmur3Low64(const void* in_data, std::size_t in_length, std::uint32_t in_seed)
{
    const unsigned char* data = static_cast<const unsigned char*>(in_data);
    const std::size_t blocks = in_length / 16;
    std::uint64_t h1 = in_seed;
    std::uint64_t h2 = in_seed;
    const std::uint64_t c1 = 0x87c37b91114253d5ull;
    const std::uint64_t c2 = 0x4cf5ad432745937full;

    for (std::size_t i = 0; i < blocks; ++i)
    {
        std::uint64_t k1 = Load(data + 16 * i, 8);
        std::uint64_t k2 = Load(data + 16 * i + 8, 8);
        k1 *= c1;
        k1 = Rotl(k1, 31);
        k1 *= c2;
        h1 ^= k1;
        h1 = Rotl(h1, 27);
        h1 += h2;
        h1 = h1 * 5 + 0x52dce729;
        k2 *= c2;
        k2 = Rotl(k2, 33);
        k2 *= c1;
        h2 ^= k2;
        h2 = Rotl(h2, 31);
        h2 += h1;
        h2 = h2 * 5 + 0x38495ab5;
    }

    const unsigned char* tail = data + 16 * blocks;
    // For 29 bytes there is one block and a rest of 13: five bytes go into k2 and the first eight
    // into k1.
    const std::size_t rest = in_length & 15;
    if (rest > 8)
    {
        std::uint64_t k2 = Load(tail + 8, rest - 8);
        k2 *= c2;
        k2 = Rotl(k2, 33);
        k2 *= c1;
        h2 ^= k2;
    }
    if (rest > 0)
    {
        std::uint64_t k1 = Load(tail, (rest > 8) ? 8 : rest);
        k1 *= c1;
        k1 = Rotl(k1, 31);
        k1 *= c2;
        h1 ^= k1;
    }

    h1 ^= in_length;
    h2 ^= in_length;
    h1 += h2;
    h2 += h1;
    h1 = Mix(h1);
    h2 = Mix(h2);
    // h2 is not updated again after this, because just h1 is returned.
    h1 += h2;
    return h1;
}

}}} // namespace Orvex::Support::TDWHash
