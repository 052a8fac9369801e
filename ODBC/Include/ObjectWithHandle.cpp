#include "Include/ObjectWithHandle.h"

#include "Include/HandleHold.h"
#include "Support/OrvexAbort.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        // Releases wait here for the calls they wait for to leave; never destroyed, so that a call
        // that ends during the process's exit still finds them.
        std::mutex& ReleaseMutex()
        {
            static std::mutex* const s_mutex = new std::mutex();
            return *s_mutex;
        }

        std::condition_variable& CallsLeft()
        {
            static std::condition_variable* const s_condition = new std::condition_variable();
            return *s_condition;
        }
    }

    SQLHANDLE ObjectWithHandle::InvalidHandleValue()
    {
        return reinterpret_cast<SQLHANDLE>(static_cast<std::intptr_t>(SQL_INVALID_HANDLE));
    }

    ObjectWithHandle::ObjectWithHandle() :
        m_handle(InvalidHandleValue()), m_calls(0), m_forkGeneration(Support::ForkGeneration::Current())
    {
    }

    ObjectWithHandle::~ObjectWithHandle()
    {
        HandleHold::ForgetDestroyed(this);
    }

    void ObjectWithHandle::SetHandle(SQLHANDLE in_handle)
    {
        if (InvalidHandleValue() == in_handle)
        {
            ORVEX_THROW_ASSERTION("%s", "Can't set SQL_INVALID_HANDLE as handle value.");
        }
        m_handle = in_handle;
        OnHandleSet();
    }

    void ObjectWithHandle::OnHandleSet()
    {
    }

    bool ObjectWithHandle::BeginRelease()
    {
        return 0 == (m_calls.fetch_add(RELEASE_UNIT, std::memory_order_acq_rel) & RELEASERS);
    }

    void ObjectWithHandle::EndRelease()
    {
        m_calls.fetch_sub(RELEASE_UNIT, std::memory_order_acq_rel);
    }

    void ObjectWithHandle::WaitForCallsToLeave() const
    {
        const std::uint32_t own = HandleHold::ReleasesHeldByThisThread(this);
        std::unique_lock<std::mutex> lock(ReleaseMutex());
        CallsLeft().wait(lock, [&]() { return (m_calls.load(std::memory_order_acquire) & CALLS) <= own; });
    }

    void ObjectWithHandle::WakeReleases() const
    {
        // Under the lock: a release between its test and its wait cannot miss the call's end.
        std::lock_guard<std::mutex> lock(ReleaseMutex());
        CallsLeft().notify_all();
    }
}
}
