// CityHash 1.1: non-cryptographic 32-, 64- and 128-bit hashes of byte strings (little-endian,
// portable variant). Pure functions; a zero length does not read the bytes.
#pragma once

#include <cstdint>
#include <utility>

typedef std::pair<uint64_t, uint64_t> uint128;  // first: low half, second: high half

uint32_t CityHash32(const unsigned char* s, uint32_t len);
uint64_t CityHash64(const unsigned char* s, uint32_t len);
uint64_t CityHash64WithSeed(const unsigned char* s, uint32_t len, uint64_t seed);
uint64_t CityHash64WithSeeds(const unsigned char* s, uint32_t len, uint64_t seed0, uint64_t seed1);
uint128 CityHash128WithSeed(const unsigned char* s, uint32_t len, uint128 seed);
uint128 CityHash128(const unsigned char* s, uint32_t len);
