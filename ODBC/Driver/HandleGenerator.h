#ifndef ORVEX_ODBC_HANDLEGENERATOR_H
#define ORVEX_ODBC_HANDLEGENERATOR_H

#include "Support/CriticalSection.h"

#include <cstdint>
#include <vector>

namespace Orvex
{
namespace ODBC
{
    // Source of small handle values shared by all generated registries of one driver:
    // returned values are reused first, oldest returned first, before a new value is drawn.
    template <class THandle>
    class HandleGenerator;

    template <>
    class HandleGenerator<void*>
    {
    public:
        HandleGenerator(std::uint32_t in_lowest, std::uint32_t in_highest);

        HandleGenerator(const HandleGenerator&) = delete;
        HandleGenerator& operator=(const HandleGenerator&) = delete;

        // A value for a new handle; HY014 "TooManyHandles" when every value is in use.
        std::uint32_t GenerateHandle();

        // Gives a withdrawn value back. A value never issued stops the process.
        void RemoveHandle(std::uint32_t in_value);

        static void* ToHandle(std::uint32_t in_value)
        {
            return reinterpret_cast<void*>(static_cast<std::uintptr_t>(in_value));
        }

        static std::uint32_t FromHandle(const void* in_handle)
        {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_handle));
        }

    private:
        std::uint32_t Pop();

        Support::CriticalSection m_lock;
        std::vector<std::uint32_t> m_firstList;
        std::vector<std::uint32_t> m_secondList;
        std::vector<std::uint32_t>* m_inputVec;
        std::vector<std::uint32_t>* m_outputVec;
        std::uint32_t m_highest;
        // Next never-issued value, one wider than the values so that the wrap after the
        // highest value is seen.
        std::uint64_t m_next;
    };
}
}

#endif
