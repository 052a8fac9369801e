#ifndef ORVEX_SUPPORT_READSECTIONLOCK_H
#define ORVEX_SUPPORT_READSECTIONLOCK_H

#include "Support/RWLock.h"

namespace Orvex
{
namespace Support
{
    /// Holds shared (read) ownership of a read-write lock for the life of the scope.
    class ReadSectionLock
    {
    public:
        explicit ReadSectionLock(const RWLock& in_lock) : m_lock(in_lock)
        {
            m_lock.AcquireRead();
        }

        ~ReadSectionLock()
        {
            m_lock.ReleaseRead();
        }

        ReadSectionLock(const ReadSectionLock&) = delete;
        ReadSectionLock& operator=(const ReadSectionLock&) = delete;

    private:
        const RWLock& m_lock;
    };
}
}

#endif
