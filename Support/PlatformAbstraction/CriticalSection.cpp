#include "Support/CriticalSection.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools.h"

#include <cerrno>
#include <cstdio>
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
