#include "Support/ConditionVariable.h"

#include "MonotonicDeadline.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools.h"

#include <cerrno>
#include <cstdint>
#include <new>

using namespace Orvex::Support;

namespace
{
    void IncreaseCount(std::uint32_t& in_toModify)
    {
        if (UINT32_MAX == in_toModify)
        {
            ORVEX_ABORT("Assertion Failed: %s", "in_toModify != ORVEX_UINT32_MAX");
        }
        ++in_toModify;
    }

    void DecreaseCount(std::uint32_t& m_toModify)
    {
        if (0 == m_toModify)
        {
            ORVEX_ABORT("Assertion Failed: %s", "m_toModify");
        }
        --m_toModify;
    }

    [[noreturn]] void ThrowCreationFailure(int in_error)
    {
        errno = in_error;
        ORVEX_TRACE(1, "pthread_cond_init() failed:");
        ORVEX_THROW(std::bad_alloc());
    }
}

ConditionVariable::ConditionVariable() : m_waitCount(0), m_notifyCount(0)
{
    pthread_condattr_t attr;
    int rc = pthread_condattr_init(&attr);
    if (0 != rc)
    {
        ThrowCreationFailure(rc);
    }
    rc = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    if (0 == rc)
    {
        rc = pthread_cond_init(&m_condVariable, &attr);
    }
    pthread_condattr_destroy(&attr);
    if (0 != rc)
    {
        ThrowCreationFailure(rc);
    }
}

ConditionVariable::~ConditionVariable()
{
    if (0 != m_waitCount)
    {
        ORVEX_ABORT("Assertion Failed: %s", "!m_waitCount");
    }
    ORVEX_ASSERT(!pthread_cond_destroy(&m_condVariable));
}

void ConditionVariable::Wait() const
{
    IncreaseCount(m_waitCount);
    do
    {
        const int rc = pthread_cond_wait(&m_condVariable, &m_criticalSection);
        if (0 != rc)
        {
            ORVEX_ABORT("pthread_cond_wait() failed: (%d) %s", rc, Orvex::orvex_strerror(rc).c_str());
        }
    } while (0 == m_notifyCount);
    --m_notifyCount;
    DecreaseCount(m_waitCount);
}

bool ConditionVariable::Wait(unsigned int in_milliseconds) const
{
    if (0 == in_milliseconds)
    {
        Wait();
        return true;
    }

    IncreaseCount(m_waitCount);
    const timespec deadline = Impl::MonotonicDeadline(in_milliseconds);
    bool result = false;
    for (;;)
    {
        const int rc = pthread_cond_timedwait(&m_condVariable, &m_criticalSection, &deadline);
        if (0 == rc)
        {
            if (0 < m_notifyCount)
            {
                --m_notifyCount;
                result = true;
                break;
            }
            continue;
        }
        if (ETIMEDOUT == rc)
        {
            break;
        }
        ORVEX_ABORT("pthread_cond_timedwait() failed: (%d) %s", rc, Orvex::orvex_strerror(rc).c_str());
    }
    DecreaseCount(m_waitCount);

    // A wake-up granted to this waiter as it timed out stays for the others, but never more
    // wake-ups than there are waiters left: a later waiter must not return without a notification.
    if (m_notifyCount > m_waitCount)
    {
        m_notifyCount = m_waitCount;
    }
    return result;
}

void ConditionVariable::Notify() const
{
    if (m_waitCount > m_notifyCount)
    {
        if (UINT32_MAX == m_notifyCount)
        {
            ORVEX_ABORT("Assertion Failed: %s", "m_notifyCount != ORVEX_UINT32_MAX");
        }
        ++m_notifyCount;
    }
    ORVEX_ASSERT(!pthread_cond_signal(&m_condVariable));
}

void ConditionVariable::NotifyAll() const
{
    m_notifyCount = m_waitCount;
    ORVEX_ASSERT(!pthread_cond_broadcast(&m_condVariable));
}
