#pragma once

#include "DSI/DSIBinaryHasher.h"

namespace Orvex {
namespace DSI {

// Hashes an exact numeric value structure with its own Hash.
class ExactNumericHasher : public DSIBinaryHasher
{
public:
    // A non-null value of another length fails an assertion; a null one gives the seed.
    std::uint64_t Hash(const unsigned char* in_buffer, std::uint32_t in_length) override;
};

} // namespace DSI
} // namespace Orvex
