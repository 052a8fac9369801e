#include "Support/UsableProcessors.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Orvex {
namespace Support {

unsigned UsableProcessors()
{
    unsigned processors = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if ((0 == ::sched_getaffinity(0, sizeof(usable), &usable)) && (CPU_COUNT(&usable) > 0))
    {
        processors = static_cast<unsigned>(CPU_COUNT(&usable));
    }
#endif
    return (0 == processors) ? 1 : processors;
}

} // namespace Support
} // namespace Orvex
