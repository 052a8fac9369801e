#include "Include/HandleHold.h"

#include "Include/ObjectWithHandle.h"

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        // The calling thread's releasing holds, innermost first.
        thread_local HandleHold* t_release = nullptr;
    }

    bool HandleHold::BeginRelease()
    {
        if ((nullptr == m_object) || m_releasing)
        {
            return false;
        }
        if (!m_object->BeginRelease())
        {
            m_object->EndRelease();
            return false;
        }
        m_releasing = true;
        m_outer = t_release;
        t_release = this;
        return true;
    }

    unsigned HandleHold::ReleasesHeldByThisThread(const ObjectWithHandle* in_object)
    {
        unsigned count = 0;
        for (const HandleHold* hold = t_release; nullptr != hold; hold = hold->m_outer)
        {
            count += (hold->m_object == in_object) ? 1U : 0U;
        }
        return count;
    }

    void HandleHold::ForgetDestroyed(const ObjectWithHandle* in_object)
    {
        for (HandleHold* hold = t_release; nullptr != hold; hold = hold->m_outer)
        {
            if (hold->m_object == in_object)
            {
                hold->m_object = nullptr;
            }
        }
    }

    void HandleHold::Leave()
    {
        m_object->LeaveCall();
    }

    void HandleHold::EndOwnRelease()
    {
        t_release = m_outer;
        if (nullptr != m_object)
        {
            m_object->EndRelease();
            m_object->LeaveCall();
        }
    }
}
}
