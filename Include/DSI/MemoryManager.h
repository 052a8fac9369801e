#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// The process-wide memory budget of the data-store layer. Only the strategy check exists so far:
// nothing on the warehouse driver's roads creates the budget itself.
class MemoryManager
{
public:
    // 1 keeps temporary data in memory, 2 and 3 may swap it to disk.
    static bool IsValidMemoryStrategy(std::uint16_t in_strategy)
    {
        return (1 <= in_strategy) && (in_strategy <= 3);
    }
};

} // namespace DSI
} // namespace Orvex
