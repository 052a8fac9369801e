#include "Driver/HandleGenerator.h"

#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"

#include <algorithm>
#include <new>

namespace Orvex
{
namespace ODBC
{
    HandleGenerator<void*>::HandleGenerator(std::uint32_t in_lowest, std::uint32_t in_highest) :
        m_inputVec(&m_firstList),
        m_outputVec(&m_secondList),
        m_highest(in_highest),
        m_next(in_lowest)
    {
    }

    std::uint32_t HandleGenerator<void*>::GenerateHandle()
    {
        Support::CriticalSectionLock lock(m_lock);
        if (m_firstList.empty() && m_secondList.empty())
        {
            const std::uint64_t v = m_next;
            if (v == static_cast<std::uint64_t>(m_highest) + 1)
            {
                throw Support::ErrorException(Support::DIAG_TOO_MANY_HANDLES, Support::ODBC_ERROR, L"TooManyHandles");
            }
            m_next = v + 1;
            // On a 32-bit build this value is SQL_INVALID_HANDLE; it is never issued.
            if ((sizeof(void*) == 4) && (v == 4294967294U))
            {
                if (m_next == static_cast<std::uint64_t>(m_highest) + 1)
                {
                    throw Support::ErrorException(Support::DIAG_TOO_MANY_HANDLES, Support::ODBC_ERROR, L"TooManyHandles");
                }
                return static_cast<std::uint32_t>(m_next++);
            }
            return static_cast<std::uint32_t>(v);
        }
        return Pop();
    }

    std::uint32_t HandleGenerator<void*>::Pop()
    {
        if (m_outputVec->empty())
        {
            ORVEX_ASSERT_THROW(!m_inputVec->empty());
            std::swap(m_inputVec, m_outputVec);
            std::reverse(m_outputVec->begin(), m_outputVec->end());
        }
        const std::uint32_t result = m_outputVec->back();
        m_outputVec->pop_back();
        ORVEX_ASSERT_THROW(result);
        return result;
    }

    void HandleGenerator<void*>::RemoveHandle(std::uint32_t in_value)
    {
        Support::CriticalSectionLock lock(m_lock);
        if (static_cast<std::uint64_t>(in_value) >= m_next)
        {
            ORVEX_ABORT("Freeing handle %u that was never generated", static_cast<unsigned>(in_value));
        }
        try
        {
            m_inputVec->push_back(in_value);
        }
        catch (const std::bad_alloc&)
        {
            // The value is simply not reused.
        }
    }
}
}
