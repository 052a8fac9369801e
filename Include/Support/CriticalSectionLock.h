#ifndef ORVEX_SUPPORT_CRITICALSECTIONLOCK_H
#define ORVEX_SUPPORT_CRITICALSECTIONLOCK_H

#include "Support/CriticalSection.h"

namespace Orvex
{
namespace Support
{
    /// Holds a critical section for the life of the scope.
    class CriticalSectionLock
    {
    public:
        explicit CriticalSectionLock(const CriticalSection& in_criticalSection) :
            m_criticalSection(in_criticalSection)
        {
            m_criticalSection.Enter();
        }

        ~CriticalSectionLock()
        {
            m_criticalSection.Leave();
        }

        CriticalSectionLock(const CriticalSectionLock&) = delete;
        CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

    private:
        const CriticalSection& m_criticalSection;
    };
}
}

#endif
