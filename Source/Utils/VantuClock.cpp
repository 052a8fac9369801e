#include "VantuClock.h"

#include <chrono>

namespace Orvex {
namespace Vantu {

std::int64_t VantuClock::NowInMillis()
{
    const auto nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::int64_t>(nanos.count() / 1000000);
}

} // namespace Vantu
} // namespace Orvex
