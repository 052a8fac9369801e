#ifndef ORVEX_SUPPORT_RWLOCK_H
#define ORVEX_SUPPORT_RWLOCK_H

#include <pthread.h>

namespace Orvex
{
namespace Support
{
    /// A read-write lock: any number of readers or one writer; not recursive for writers, no
    /// upgrade from read to write. A creation failure throws std::bad_alloc; a failure to lock,
    /// unlock or destroy it afterwards ends the process with an abort report.
    class RWLock
    {
    public:
        RWLock();

        ~RWLock();

        RWLock(const RWLock&) = delete;
        RWLock& operator=(const RWLock&) = delete;

        void AcquireRead() const;

        void ReleaseRead() const;

        void AcquireWrite() const;

        void ReleaseWrite() const;

    private:
        mutable pthread_rwlock_t m_rwLock;
    };
}
}

#endif
