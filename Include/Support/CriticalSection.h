#ifndef ORVEX_SUPPORT_CRITICALSECTION_H
#define ORVEX_SUPPORT_CRITICALSECTION_H

#include <cerrno>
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

        virtual ~CriticalSection();

        CriticalSection(const CriticalSection&) = delete;
        CriticalSection& operator=(const CriticalSection&) = delete;

        /// Locks. A thread that holds the section may enter again; every Enter needs its Leave.
        void Enter() const
        {
            if (0 != pthread_mutex_lock(&m_criticalSection))
            {
                EnterFailed();
            }
        }

        /// Locks when no other thread holds the section, without waiting; true when it locked
        /// (the lock then needs its Leave).
        bool TryEnter() const
        {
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

        /// Unlocks once.
        void Leave() const
        {
            if (0 != pthread_mutex_unlock(&m_criticalSection))
            {
                LeaveFailed();
            }
        }

    protected:
        mutable pthread_mutex_t m_criticalSection;

    private:
        [[noreturn]] static void EnterFailed();
        [[noreturn]] static void LeaveFailed();
    };
}
}

#endif
