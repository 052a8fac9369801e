#pragma once

#include "DSI/DSIBinaryHasher.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace DSI {

// Hashes the LENGTH bytes of an integer or bit as they lie in memory, so signed and unsigned
// values of one width hash alike when their bytes do.
template <std::uint32_t LENGTH>
class IntegerTypeHasher : public DSIBinaryHasher
{
public:
    // A non-null value of another length fails an assertion; a null one gives the seed.
    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override
    {
        ORVEX_ASSERT_THROW(!in_buffer || (in_length == LENGTH));
        return DSIBinaryHasher::Hash(in_buffer, in_length);
    }
};

} // namespace DSI
} // namespace Orvex
