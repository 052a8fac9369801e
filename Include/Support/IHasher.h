// Turns one column value into a 64-bit hash, equal values alike.
#ifndef ORVEX_SUPPORT_IHASHER_H
#define ORVEX_SUPPORT_IHASHER_H

#include <cstdint>

namespace Orvex { namespace Support {

// One thread at a time: Seed changes what the following calls return.
class IHasher
{
public:
    virtual ~IHasher() {}

    virtual std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) = 0;

    virtual void Seed(std::uint32_t in_seed) = 0;
};

}}

#endif
