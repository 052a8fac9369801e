// The millisecond wall clock of the driver.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Vantu {

class VantuClock
{
public:
    // Milliseconds since the epoch, truncated.
    static std::int64_t NowInMillis();
};

} // namespace Vantu
} // namespace Orvex
