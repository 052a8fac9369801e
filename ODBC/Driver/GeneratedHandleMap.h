#ifndef ORVEX_ODBC_GENERATEDHANDLEMAP_H
#define ORVEX_ODBC_GENERATEDHANDLEMAP_H

#include "Driver/HandleGenerator.h"
#include "Driver/HandleMap.h"
#include "Support/OrvexAbort.h"
#include "Support/RWLock.h"

#include <algorithm>
#include <vector>

namespace Orvex
{
namespace ODBC
{
    // Registry with validation: handles are small values from the shared generator, resolved
    // by an index into a table under a read lock.
    template <class T>
    class GeneratedHandleMap : public HandleMap<T>
    {
    public:
        explicit GeneratedHandleMap(HandleGenerator<void*>* in_generator) : m_generator(in_generator) {}

        void RemoveHandle(SQLHANDLE in_handle) override
        {
            const std::uint32_t value = HandleGenerator<void*>::FromHandle(in_handle);
            const std::uint32_t handleAsIndex = value;
            ORVEX_ASSERT_THROW(handleAsIndex);
            m_tableLock.AcquireWrite();
            if (value - 1 < m_handleMap.size())
            {
                m_handleMap[value - 1] = nullptr;
            }
            m_tableLock.ReleaseWrite();
            m_generator->RemoveHandle(value);
        }

        T* MapHandle(SQLHANDLE in_handle) override
        {
            if (nullptr == in_handle)
            {
                return nullptr;
            }
            const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(in_handle);
            T* result = nullptr;
            m_tableLock.AcquireRead();
            if (raw - 1 < m_handleMap.size())
            {
                result = m_handleMap[raw - 1];
            }
            m_tableLock.ReleaseRead();
            return result;
        }

        // Counted under the read lock: an object is destroyed only after its handle was removed
        // under the write lock.
        T* EnterCall(SQLHANDLE in_handle, HandleHold& io_hold) override
        {
            const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(in_handle);
            T* result = nullptr;
            m_tableLock.AcquireRead();
            if (raw - 1 < m_handleMap.size())
            {
                result = m_handleMap[raw - 1];
                if ((nullptr != result) && !result->EnterCall())
                {
                    result = nullptr;
                }
            }
            m_tableLock.ReleaseRead();
            io_hold.Adopt(result);
            return result;
        }

    protected:
        SQLHANDLE DoGenerateHandle(T* in_object) override
        {
            const std::uint32_t value = m_generator->GenerateHandle();
            m_tableLock.AcquireWrite();
            try
            {
                const std::size_t handleAsIndex = static_cast<std::size_t>(value) - 1;
                if (handleAsIndex >= m_handleMap.size())
                {
                    const std::size_t grown = std::max<std::size_t>(2 * m_handleMap.capacity(), value);
                    m_handleMap.resize(grown, nullptr);
                }
                ORVEX_ASSERT_THROW(!m_handleMap[handleAsIndex]);
                m_handleMap[handleAsIndex] = in_object;
            }
            catch (...)
            {
                m_tableLock.ReleaseWrite();
                m_generator->RemoveHandle(value);
                throw;
            }
            m_tableLock.ReleaseWrite();
            return HandleGenerator<void*>::ToHandle(value);
        }

    private:
        std::vector<T*> m_handleMap;
        Support::RWLock m_tableLock;
        HandleGenerator<void*>* m_generator;
    };
}
}

#endif
