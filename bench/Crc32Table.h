// CRC-32 (zlib's polynomial) eight bytes a step by tables: the portable road of the peer fetch
// program's checksum (zlib's own costs some 30 ns for a short cell, more than the fetch of it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class Crc32Table
{
public:
    Crc32Table()
    {
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
            {
                c = (c >> 1) ^ ((0 != (c & 1)) ? 0xEDB88320u : 0);
            }
            m_table[0][i] = c;
        }
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            for (int t = 1; t < 8; ++t)
            {
                m_table[t][i] = (m_table[t - 1][i] >> 8) ^ m_table[0][m_table[t - 1][i] & 0xFF];
            }
        }
    }

    // The running register after in_length more bytes (it starts at 0xFFFFFFFF and is inverted at
    // the end). The first in_length % 8 bytes go as one word behind zero bytes, which leave a zero
    // register as it is: the register's bytes past them are shifted out and the others folded in,
    // so that a cell takes no branch per byte.
    std::uint32_t Update(std::uint32_t in_c, const char* in_data, std::size_t in_length) const
    {
        const unsigned char* at = reinterpret_cast<const unsigned char*>(in_data);
        std::uint64_t c = in_c;
        const unsigned head = static_cast<unsigned>(in_length % 8);
        if (0 != head)
        {
            const std::uint64_t mask = (std::uint64_t(1) << (8 * head)) - 1;
            const std::uint64_t bytes = (in_length >= 8) ? Load64(at) : Short(at, head);
            c = (c >> (8 * head)) ^ Slice8(((bytes ^ c) & mask) << (8 * (8 - head)));
            at += head;
            in_length -= head;
        }
        for (; 0 != in_length; in_length -= 8, at += 8)
        {
            c = Slice8(Load64(at) ^ c);
        }
        return static_cast<std::uint32_t>(c);
    }

    // The register after in_length (at most 7) bytes, a byte a step.
    std::uint32_t UpdateBytes(std::uint32_t in_c, const char* in_data, std::size_t in_length) const
    {
        const unsigned char* at = reinterpret_cast<const unsigned char*>(in_data);
        for (std::size_t i = 0; i < in_length; ++i)
        {
            in_c = (in_c >> 8) ^ m_table[0][(in_c ^ at[i]) & 0xFF];
        }
        return in_c;
    }

    std::uint32_t operator()(const char* in_data, std::size_t in_length) const
    {
        return Update(0xFFFFFFFFu, in_data, in_length) ^ 0xFFFFFFFFu;
    }

    // Eight bytes as a little-endian word.
    static std::uint64_t Load64(const void* in_at)
    {
        std::uint64_t word;
        std::memcpy(&word, in_at, sizeof(word));
        return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? word : __builtin_bswap64(word);
    }

    // One to seven bytes as a little-endian word, by loads within them.
    static std::uint64_t Short(const unsigned char* in_at, unsigned in_count)
    {
        if (in_count >= 4)
        {
            return Load32(in_at) | (Load32(in_at + in_count - 4) << (8 * (in_count - 4)));
        }
        return in_at[0] | (std::uint64_t(in_at[in_count / 2]) << (8 * (in_count / 2))) |
            (std::uint64_t(in_at[in_count - 1]) << (8 * (in_count - 1)));
    }

private:
    static std::uint64_t Load32(const unsigned char* in_bytes)
    {
        return std::uint64_t(in_bytes[0] | (in_bytes[1] << 8) | (in_bytes[2] << 16) |
            (static_cast<std::uint32_t>(in_bytes[3]) << 24));
    }

    // The register after the eight bytes of a word (the register folded in) from a zero register.
    std::uint32_t Slice8(std::uint64_t in_word) const
    {
        return m_table[7][in_word & 0xFF] ^ m_table[6][(in_word >> 8) & 0xFF] ^ m_table[5][(in_word >> 16) & 0xFF] ^
            m_table[4][(in_word >> 24) & 0xFF] ^ m_table[3][(in_word >> 32) & 0xFF] ^
            m_table[2][(in_word >> 40) & 0xFF] ^ m_table[1][(in_word >> 48) & 0xFF] ^ m_table[0][in_word >> 56];
    }

    std::uint32_t m_table[8][256];
};
