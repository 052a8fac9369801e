#include "Support/ForkGeneration.h"

#include <pthread.h>

namespace Orvex
{
namespace Support
{
    std::atomic<unsigned> ForkGeneration::s_generation{0};

    const bool ForkGeneration::s_registered = (0 == pthread_atfork(nullptr, nullptr, &ForkGeneration::RaiseInChild));

    void ForkGeneration::RaiseInChild()
    {
        s_generation.fetch_add(1, std::memory_order_relaxed);
    }
}
}
