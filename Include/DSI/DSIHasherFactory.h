#pragma once

#include "Support/AutoPtr.h"
#include "Support/IHasher.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class IColumn;

// Picks the hasher of a column from its SQL type.
class DSIHasherFactory
{
public:
    // Character columns get their collation's hasher for the column's encoding; null for the
    // floating-point types, custom types (a user data type) and types without one. A hasher
    // returned is seeded.
    static Support::AutoPtr<Support::IHasher> CreateHasher(IColumn& in_column, std::uint32_t in_seed);
};

} // namespace DSI
} // namespace Orvex
