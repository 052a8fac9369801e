#ifndef ORVEX_SUPPORT_FORKGENERATION_H
#define ORVEX_SUPPORT_FORKGENERATION_H

#include <atomic>

namespace Orvex
{
namespace Support
{
    /// The forks that led to this process: a count that the child of every fork() raises by one.
    /// An object that keeps the count of its creation tells whether this process made it or
    /// inherited it from a process that forked; an inherited one may hold threads, locks and
    /// sessions that exist only in that other process.
    class ForkGeneration
    {
    public:
        /// The count now; a load of one atomic value.
        static unsigned Current() { return s_generation.load(std::memory_order_relaxed); }

        /// Whether an object made at the given count was made in another process.
        static bool IsInherited(unsigned in_generation) { return in_generation != Current(); }

    private:
        // Run in the child alone, before fork() returns in it.
        static void RaiseInChild();

        static std::atomic<unsigned> s_generation;
        // The handler, registered when the library is loaded (before an application can fork with
        // one of its objects); glibc takes it back when the library is unloaded.
        static const bool s_registered;
    };
}
}

#endif
