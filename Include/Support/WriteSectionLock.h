#ifndef ORVEX_SUPPORT_WRITESECTIONLOCK_H
#define ORVEX_SUPPORT_WRITESECTIONLOCK_H

#include "Support/RWLock.h"

namespace Orvex
{
namespace Support
{
    /// Holds exclusive (write) ownership of a read-write lock for the life of the scope.
    class WriteSectionLock
    {
    public:
        explicit WriteSectionLock(const RWLock& in_lock) : m_lock(in_lock)
        {
            m_lock.AcquireWrite();
        }

        ~WriteSectionLock()
        {
            m_lock.ReleaseWrite();
        }

        WriteSectionLock(const WriteSectionLock&) = delete;
        WriteSectionLock& operator=(const WriteSectionLock&) = delete;

    private:
        const RWLock& m_lock;
    };
}
}

#endif
