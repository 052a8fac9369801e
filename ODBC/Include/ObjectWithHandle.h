#ifndef ORVEX_ODBC_OBJECTWITHHANDLE_H
#define ORVEX_ODBC_OBJECTWITHHANDLE_H

#include "Support/ForkGeneration.h"

#include <sql.h>

#include <atomic>
#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    class HandleHold;

    // Base of every handle object: the handle value the driver issued for it, and the calls that
    // found it and still run.
    class ObjectWithHandle
    {
    public:
        ObjectWithHandle();
        virtual ~ObjectWithHandle();

        ObjectWithHandle(const ObjectWithHandle&) = delete;
        ObjectWithHandle& operator=(const ObjectWithHandle&) = delete;

        // The handle; SQL_INVALID_HANDLE (as a pointer value) until registered.
        SQLHANDLE GetHandle() const { return m_handle; }

        // Stores the handle, then calls OnHandleSet(). Refuses SQL_INVALID_HANDLE.
        void SetHandle(SQLHANDLE in_handle);

        // The value of SQL_INVALID_HANDLE carried in a handle.
        static SQLHANDLE InvalidHandleValue();

        // Counts a call that found the handle; false, nothing counted, once the object is being
        // released. A registry calls it under its lock, so that the object cannot go meanwhile.
        __attribute__((always_inline)) bool EnterCall()
        {
            if (0 == (m_calls.fetch_add(1, std::memory_order_acquire) & RELEASERS))
            {
                return true;
            }
            LeaveCall();
            return false;
        }

        // The end of a counted call; wakes a release that waits for it.
        __attribute__((always_inline)) void LeaveCall()
        {
            if (0 != (m_calls.fetch_sub(1, std::memory_order_release) & RELEASERS))
            {
                WakeReleases();
            }
        }

        // Marks the object as being released: calls that look for it from now on are refused.
        // True when no other release had marked it. Every mark needs its EndRelease unless the
        // object is destroyed.
        bool BeginRelease();

        // Takes back a mark of BeginRelease (a release that did not destroy the object).
        void EndRelease();

        // Whether a release has marked the object.
        bool IsReleasing() const { return 0 != (m_calls.load(std::memory_order_acquire) & RELEASERS); }

        // Blocks until the counted calls have ended but the one the calling thread releases the
        // object in (HandleHold::BeginRelease). Called by a release, holding no lock that such a
        // call may wait for.
        void WaitForCallsToLeave() const;

        // The calls counted now.
        std::uint32_t GetCallCount() const { return m_calls.load(std::memory_order_acquire) & CALLS; }

        // Whether the object came with a fork from the process that made it, where its threads,
        // locks and sessions stay: this process may let it go (Abandon) but not use it.
        bool IsInherited() const { return Support::ForkGeneration::IsInherited(m_forkGeneration); }

        // Marks an inherited object released for good, so that no later call finds it; it is never
        // destroyed here, as that would wait for threads and locks of the other process.
        void Abandon() { static_cast<void>(BeginRelease()); }

    protected:
        virtual void OnHandleSet();

    private:
        // The low bits count the calls; the high bits the releases that marked the object.
        static constexpr std::uint32_t RELEASE_UNIT = 1U << 24;
        static constexpr std::uint32_t CALLS = RELEASE_UNIT - 1;
        static constexpr std::uint32_t RELEASERS = ~CALLS;

        void WakeReleases() const;

        SQLHANDLE m_handle;
        std::atomic<std::uint32_t> m_calls;
        const unsigned m_forkGeneration;
    };
}
}

#endif
