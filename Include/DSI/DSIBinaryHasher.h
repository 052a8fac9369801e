#pragma once

#include "Support/IHasher.h"

namespace Orvex {
namespace DSI {

// The first 64-bit half of MurmurHash3 x64 128 over the bytes, both halves of its state seeded
// with the seed (0 until Seed).
class DSIBinaryHasher : public Support::IHasher
{
public:
    DSIBinaryHasher() : m_seed(0) {}

    // A null value gives the seed.
    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override;

    void Seed(std::uint32_t in_seed) override { m_seed = in_seed; }

protected:
    std::uint32_t m_seed;
};

} // namespace DSI
} // namespace Orvex
