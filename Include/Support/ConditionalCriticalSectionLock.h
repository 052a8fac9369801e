#ifndef ORVEX_SUPPORT_CONDITIONALCRITICALSECTIONLOCK_H
#define ORVEX_SUPPORT_CONDITIONALCRITICALSECTIONLOCK_H

#include "Support/CriticalSection.h"

namespace Orvex
{
namespace Support
{
    /// Holds a critical section for the life of the scope, but only when the condition given at
    /// construction was true.
    class ConditionalCriticalSectionLock
    {
    public:
        ConditionalCriticalSectionLock(const CriticalSection& in_criticalSection, bool in_condition) :
            m_criticalSection(in_criticalSection),
            m_isLocked(in_condition)
        {
            if (m_isLocked)
            {
                m_criticalSection.Enter();
            }
        }

        /// Takes over a critical section the caller has entered, when in_entered is true.
        struct Adopt {};
        ConditionalCriticalSectionLock(const CriticalSection& in_criticalSection, bool in_entered, Adopt) :
            m_criticalSection(in_criticalSection),
            m_isLocked(in_entered)
        {
        }

        ~ConditionalCriticalSectionLock()
        {
            if (m_isLocked)
            {
                m_criticalSection.Leave();
            }
        }

        ConditionalCriticalSectionLock(const ConditionalCriticalSectionLock&) = delete;
        ConditionalCriticalSectionLock& operator=(const ConditionalCriticalSectionLock&) = delete;

        bool IsLocked() const
        {
            return m_isLocked;
        }

    private:
        const CriticalSection& m_criticalSection;
        const bool m_isLocked;
    };
}
}

#endif
