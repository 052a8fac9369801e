#include "Support/CriticalSection.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace Orvex::Support;

namespace
{
    /// The attribute object shared by every critical section of the process: recursive type.
    class PThreadMutexAttr
    {
    public:
        PThreadMutexAttr()
        {
            const int rc = pthread_mutexattr_init(&m_attr);
            if (ENOMEM == rc)
            {
                ORVEX_THROW(std::bad_alloc());
            }
            if (0 != rc)
            {
                ORVEX_THROW_ASSERTION(
                    "pthread_mutexattr_init() failed: (%d) %s", rc, Orvex::orvex_strerror(rc).c_str());
            }
            ORVEX_ASSERT(!pthread_mutexattr_settype(&m_attr, PTHREAD_MUTEX_RECURSIVE));
        }

        ~PThreadMutexAttr()
        {
            ORVEX_ASSERT(!pthread_mutexattr_destroy(&m_attr));
        }

        PThreadMutexAttr(const PThreadMutexAttr&) = delete;
        PThreadMutexAttr& operator=(const PThreadMutexAttr&) = delete;

        pthread_mutexattr_t m_attr;
    };

    // Made on the first construction of any critical section; a failed attempt is retried by
    // the next one. Its destructor runs at process exit.
    const pthread_mutexattr_t* InitPThreadMutex()
    {
        static PThreadMutexAttr s_attr;
        return &s_attr.m_attr;
    }
}

namespace
{
#if defined(__linux__)
    const bool LIGHT_WAIT = true;
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
        "the kernel waits on the state word itself");

    long Futex(std::atomic<int>& in_word, int in_operation, int in_value)
    {
        return syscall(SYS_futex, reinterpret_cast<int*>(&in_word), in_operation, in_value, nullptr, nullptr, 0);
    }

    // The kernel reads the time of this call in the width of a long.
    static_assert(sizeof(timespec::tv_sec) == sizeof(long), "the futex call takes the native timespec");

    // Waits while the word holds in_value, until the absolute monotonic time in_until.
    long FutexWaitUntil(std::atomic<int>& in_word, int in_value, const timespec& in_until)
    {
        return syscall(SYS_futex, reinterpret_cast<int*>(&in_word), FUTEX_WAIT_BITSET_PRIVATE, in_value, &in_until,
            nullptr, FUTEX_BITSET_MATCH_ANY);
    }
#else
    const bool LIGHT_WAIT = false;
#endif
}

CriticalSection::CriticalSection(Light) : CriticalSection()
{
    m_light = LIGHT_WAIT;
}

void CriticalSection::WaitForLight() const
{
#if defined(__linux__)
    // Whoever leaves a contended section wakes one waiter, which marks it contended again when it
    // takes it: another waiter may still be asleep.
    while (FREE != m_state.exchange(CONTENDED, std::memory_order_acquire))
    {
        const long rc = Futex(m_state, FUTEX_WAIT_PRIVATE, CONTENDED);
        if ((0 != rc) && (EAGAIN != errno) && (EINTR != errno))
        {
            EnterFailed();
        }
    }
#endif
}

bool CriticalSection::WaitForLightUntil(const timespec& in_until) const
{
#if defined(__linux__)
    // As WaitForLight; a waiter that gives up leaves the section marked contended, which costs its
    // holder no more than one wake without a sleeper.
    while (FREE != m_state.exchange(CONTENDED, std::memory_order_acquire))
    {
        const long rc = FutexWaitUntil(m_state, CONTENDED, in_until);
        if (0 != rc)
        {
            if (ETIMEDOUT == errno)
            {
                return false;
            }
            if ((EAGAIN != errno) && (EINTR != errno))
            {
                EnterFailed();
            }
        }
    }
    return true;
#else
    return false;
#endif
}

namespace
{
    // The absolute time on in_clock at which in_until comes, by the time left until it.
    timespec ClockTimeOf(clockid_t in_clock, std::chrono::steady_clock::time_point in_until)
    {
        const std::int64_t left = std::max<std::int64_t>(0,
            std::chrono::duration_cast<std::chrono::nanoseconds>(in_until - std::chrono::steady_clock::now()).count());
        timespec now;
        ORVEX_ASSERT(!clock_gettime(in_clock, &now));
        const std::int64_t nanoseconds = static_cast<std::int64_t>(now.tv_nsec) + left % 1000000000;
        const std::int64_t seconds =
            static_cast<std::int64_t>(now.tv_sec) + left / 1000000000 + nanoseconds / 1000000000;
        timespec until;
        if (seconds > static_cast<std::int64_t>(std::numeric_limits<time_t>::max()))
        {
            until.tv_sec = std::numeric_limits<time_t>::max();
            until.tv_nsec = 999999999;
        }
        else
        {
            until.tv_sec = static_cast<time_t>(seconds);
            until.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        }
        return until;
    }
}

bool CriticalSection::TryEnterUntil(std::chrono::steady_clock::time_point in_until) const
{
    if (TryEnter())
    {
        return true;
    }
    if (m_light)
    {
        if (!WaitForLightUntil(ClockTimeOf(CLOCK_MONOTONIC, in_until)))
        {
            return false;
        }
        m_owner.store(pthread_self(), std::memory_order_relaxed);
        m_depth = 1;
        return true;
    }
    // ThreadSanitizer has no interceptor for pthread_mutex_clocklock: under it the mutex would seem
    // left without having been entered.
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 30) && !defined(__SANITIZE_THREAD__)
    const timespec until = ClockTimeOf(CLOCK_MONOTONIC, in_until);
    const int result = pthread_mutex_clocklock(&m_criticalSection, CLOCK_MONOTONIC, &until);
#else
    // The mutex waits on the wall clock: a step or slew of it during the wait moves the wait's end.
    const timespec until = ClockTimeOf(CLOCK_REALTIME, in_until);
    const int result = pthread_mutex_timedlock(&m_criticalSection, &until);
#endif
    if (ETIMEDOUT == result)
    {
        return false;
    }
    if (0 != result)
    {
        EnterFailed();
    }
    return true;
}

void CriticalSection::WakeLightWaiter() const
{
#if defined(__linux__)
    if (Futex(m_state, FUTEX_WAKE_PRIVATE, 1) < 0)
    {
        LeaveFailed();
    }
#endif
}

CriticalSection::CriticalSection() : m_light(false), m_state(FREE), m_owner(pthread_t()), m_depth(0)
{
    const int rc = pthread_mutex_init(&m_criticalSection, InitPThreadMutex());
    if (ENOMEM == rc)
    {
        ORVEX_THROW(std::bad_alloc());
    }
    if (0 != rc)
    {
        char text[512];
        std::snprintf(
            text,
            sizeof(text),
            "Orvex::Support::CriticalSection::CriticalSection(): pthread_mutex_init() failed: (%d) %s",
            rc,
            Orvex::orvex_strerror(rc).c_str());
        ORVEX_THROW(std::runtime_error(text));
    }
}

CriticalSection::~CriticalSection()
{
    // A held light section ends the process as the held mutex does, before its memory goes.
    if (m_light && (FREE != m_state.load(std::memory_order_relaxed)))
    {
        ORVEX_ABORT("Assertion Failed: %s", "!pthread_mutex_destroy(&m_criticalSection)");
    }
    ORVEX_ASSERT(!pthread_mutex_destroy(&m_criticalSection));
}

void CriticalSection::EnterFailed()
{
    ORVEX_ABORT("Assertion Failed: %s", "!pthread_mutex_lock(&m_criticalSection)");
}

void CriticalSection::LeaveFailed()
{
    ORVEX_ABORT("Assertion Failed: %s", "!pthread_mutex_unlock(&m_criticalSection)");
}
