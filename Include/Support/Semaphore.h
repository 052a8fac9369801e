#ifndef ORVEX_SUPPORT_SEMAPHORE_H
#define ORVEX_SUPPORT_SEMAPHORE_H

#include <semaphore.h>

namespace Orvex
{
namespace Support
{
    /// A counting semaphore private to the process. Timed waits run on the monotonic clock; every
    /// Down form returns true only when it took a unit.
    class Semaphore
    {
    public:
        /// Starts with the count 0.
        Semaphore();

        /// Starts with in_initialCount; a count above 2147483647 raises "ErrSemaphoreMaxValue".
        explicit Semaphore(unsigned int in_initialCount);

        ~Semaphore();

        Semaphore(const Semaphore&) = delete;
        Semaphore& operator=(const Semaphore&) = delete;

        /// Takes one unit, waiting without limit. False only when the wait failed.
        bool Down() const;

        /// Takes one unit, waiting at most in_milliseconds (0: only a unit available at once).
        /// False when the time ran out or the wait failed.
        bool Down(unsigned int in_milliseconds) const;

        /// Takes one unit when one is available at once.
        bool TryDown() const;

        /// Gives one unit back and wakes one waiter.
        void Up() const;

    private:
        void Initialize(unsigned int in_initialCount);

        mutable sem_t m_semaphore;
    };
}
}

#endif
