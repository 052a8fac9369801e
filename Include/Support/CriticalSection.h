#ifndef ORVEX_SUPPORT_CRITICALSECTION_H
#define ORVEX_SUPPORT_CRITICALSECTION_H

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <pthread.h>

namespace Orvex
{
namespace Support
{
    /// A recursive mutex. Creation failures throw (std::bad_alloc or std::runtime_error); a
    /// failure to lock, unlock or destroy it afterwards ends the process with an abort report.
    class CriticalSection
    {
    public:
        CriticalSection();

        /// Chooses the light form: entered and left without a call into the thread library while
        /// no other thread holds it (an owner word, a depth, one atomic operation per entry and per
        /// exit); a contended entry waits in the kernel. The section of a ConditionVariable is never
        /// light. Where the platform has no such wait, the section is the recursive mutex.
        struct Light
        {
        };
        explicit CriticalSection(Light);

        virtual ~CriticalSection();

        CriticalSection(const CriticalSection&) = delete;
        CriticalSection& operator=(const CriticalSection&) = delete;

        /// Locks. A thread that holds the section may enter again; every Enter needs its Leave.
        void Enter() const
        {
            Enter(m_light ? pthread_self() : pthread_t());
        }

        /// As Enter, by the thread in_self names (its pthread_self()), for a caller that needs its
        /// own id too; Leave(in_self) then leaves.
        __attribute__((always_inline)) void Enter(pthread_t in_self) const
        {
            if (m_light)
            {
                if (m_owner.load(std::memory_order_relaxed) == in_self)
                {
                    ++m_depth;
                    return;
                }
                int free = FREE;
                if (!m_state.compare_exchange_strong(free, HELD, std::memory_order_acquire, std::memory_order_relaxed))
                {
                    WaitForLight();
                }
                m_owner.store(in_self, std::memory_order_relaxed);
                m_depth = 1;
                return;
            }
            if (0 != pthread_mutex_lock(&m_criticalSection))
            {
                EnterFailed();
            }
        }

        /// Locks when no other thread holds the section, without waiting; true when it locked
        /// (the lock then needs its Leave).
        bool TryEnter() const
        {
            if (m_light)
            {
                const pthread_t self = pthread_self();
                if (m_owner.load(std::memory_order_relaxed) == self)
                {
                    ++m_depth;
                    return true;
                }
                int free = FREE;
                if (!m_state.compare_exchange_strong(free, HELD, std::memory_order_acquire, std::memory_order_relaxed))
                {
                    return false;
                }
                m_owner.store(self, std::memory_order_relaxed);
                m_depth = 1;
                return true;
            }
            const int result = pthread_mutex_trylock(&m_criticalSection);
            if (EBUSY == result)
            {
                return false;
            }
            if (0 != result)
            {
                EnterFailed();
            }
            return true;
        }

        /// Locks, waiting until the given time at most; true when it locked (the lock then needs its
        /// Leave), false when another thread still held the section then.
        bool TryEnterUntil(std::chrono::steady_clock::time_point in_until) const;

        /// Unlocks once.
        void Leave() const
        {
            Leave(m_light ? pthread_self() : pthread_t());
        }

        /// As Leave, by the thread in_self names.
        __attribute__((always_inline)) void Leave(pthread_t in_self) const
        {
            if (m_light)
            {
                if (m_owner.load(std::memory_order_relaxed) != in_self)
                {
                    LeaveFailed();
                }
                if (0 != --m_depth)
                {
                    return;
                }
                m_owner.store(pthread_t(), std::memory_order_relaxed);
                if (CONTENDED == m_state.exchange(FREE, std::memory_order_release))
                {
                    WakeLightWaiter();
                }
                return;
            }
            if (0 != pthread_mutex_unlock(&m_criticalSection))
            {
                LeaveFailed();
            }
        }

    protected:
        mutable pthread_mutex_t m_criticalSection;

    private:
        // The light form's states: free, held, held with a thread that may be waiting.
        enum : int
        {
            FREE = 0,
            HELD = 1,
            CONTENDED = 2
        };

        // A contended light entry: marks the section contended and waits until it is taken free.
        void WaitForLight() const;
        // As WaitForLight until the given monotonic time; false when it passed first.
        bool WaitForLightUntil(const timespec& in_until) const;
        void WakeLightWaiter() const;

        [[noreturn]] static void EnterFailed();
        [[noreturn]] static void LeaveFailed();

        bool m_light;
        mutable std::atomic<int> m_state;
        // The holder of the light form (a value no thread has while free), and its entries.
        mutable std::atomic<pthread_t> m_owner;
        mutable unsigned int m_depth;
    };
}
}

#endif
