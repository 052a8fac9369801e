#include "Support/RWLock.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools.h"

#include <cerrno>
#include <new>

using namespace Orvex::Support;

RWLock::RWLock()
{
    const int rc = pthread_rwlock_init(&m_rwLock, nullptr);
    if (0 != rc)
    {
        errno = rc;
        ORVEX_TRACE(1, "pthread_rwlock_init() failed:");
        ORVEX_THROW(std::bad_alloc());
    }
}

RWLock::~RWLock()
{
    const int rc = pthread_rwlock_destroy(&m_rwLock);
    if (0 != rc)
    {
        ORVEX_ABORT("pthread_rwlock_destroy() failed with %d", rc);
    }
}

void RWLock::AcquireRead() const
{
    const int rc = pthread_rwlock_rdlock(&m_rwLock);
    if (0 != rc)
    {
        ORVEX_ABORT("pthread_rwlock_rdlock() failed with %d", rc);
    }
}

void RWLock::ReleaseRead() const
{
    const int rc = pthread_rwlock_unlock(&m_rwLock);
    if (0 != rc)
    {
        ORVEX_ABORT("pthread_rwlock_unlock() failed with %d", rc);
    }
}

void RWLock::AcquireWrite() const
{
    const int rc = pthread_rwlock_wrlock(&m_rwLock);
    if (0 != rc)
    {
        ORVEX_ABORT("pthread_rwlock_wrlock() failed with %d", rc);
    }
}

void RWLock::ReleaseWrite() const
{
    const int rc = pthread_rwlock_unlock(&m_rwLock);
    if (0 != rc)
    {
        ORVEX_ABORT("pthread_rwlock_unlock() failed with %d", rc);
    }
}
