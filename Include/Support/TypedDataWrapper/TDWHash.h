#pragma once

// Seeded hash of the value types: the first 64-bit half of MurmurHash3 x64 128 over the bytes,
// both lanes seeded with the 32-bit seed.

#include <cstddef>
#include <cstdint>

namespace Orvex { namespace Support { namespace TDWHash {

std::uint64_t Murmur3Low64(const void* in_data, std::size_t in_length, std::uint32_t in_seed);

}}} // namespace Orvex::Support::TDWHash
