#ifndef ORVEX_SUPPORT_CONDITIONVARIABLE_H
#define ORVEX_SUPPORT_CONDITIONVARIABLE_H

#include "Support/CriticalSection.h"

#include <cstdint>

namespace Orvex
{
namespace Support
{
    /// A condition variable that is its own critical section, so a guarded state and its condition
    /// share one lock. Every operation but construction and destruction needs the caller to hold
    /// the section exactly once. Waits count waiters and granted wake-ups, so a spurious wake-up
    /// never ends a wait. Timed waits run on the monotonic clock.
    class ConditionVariable : public CriticalSection
    {
    public:
        ConditionVariable();

        virtual ~ConditionVariable();

        /// Waits until a wake-up is granted to this thread.
        void Wait() const;

        /// Waits at most in_milliseconds (0: no limit). True when woken by a notification, false
        /// when the time ran out.
        bool Wait(unsigned int in_milliseconds) const;

        /// Grants one wake-up when a thread waits that has none yet.
        void Notify() const;

        /// Grants a wake-up to every thread waiting now.
        void NotifyAll() const;

    protected:
        mutable pthread_cond_t m_condVariable;

    private:
        mutable std::uint32_t m_waitCount;
        mutable std::uint32_t m_notifyCount;
    };
}
}

#endif
