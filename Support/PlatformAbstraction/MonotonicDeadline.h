#ifndef ORVEX_SUPPORT_PLATFORMABSTRACTION_MONOTONICDEADLINE_H
#define ORVEX_SUPPORT_PLATFORMABSTRACTION_MONOTONICDEADLINE_H

#include "Support/OrvexAbort.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace Orvex
{
namespace Support
{
namespace Impl
{
    /// The absolute time on the monotonic clock in_milliseconds from now, for timed waits that a
    /// step of the wall clock must not stretch or cut. Computed in 64 bits.
    inline timespec MonotonicDeadline(unsigned int in_milliseconds)
    {
        timespec now;
        ORVEX_ASSERT(!clock_gettime(CLOCK_MONOTONIC, &now));

        std::int64_t seconds = static_cast<std::int64_t>(now.tv_sec) + in_milliseconds / 1000;
        std::int64_t nanoseconds =
            static_cast<std::int64_t>(now.tv_nsec) + static_cast<std::int64_t>(in_milliseconds % 1000) * 1000000;
        seconds += nanoseconds / 1000000000;
        nanoseconds %= 1000000000;

        timespec deadline;
        if (seconds > static_cast<std::int64_t>(std::numeric_limits<time_t>::max()))
        {
            deadline.tv_sec = std::numeric_limits<time_t>::max();
            deadline.tv_nsec = 999999999;
        }
        else
        {
            deadline.tv_sec = static_cast<time_t>(seconds);
            deadline.tv_nsec = static_cast<long>(nanoseconds);
        }
        return deadline;
    }
}
}
}

#endif
